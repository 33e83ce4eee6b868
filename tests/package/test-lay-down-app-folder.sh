#!/bin/sh
# The rule by which scripts/run and the package's launcher lay down a user's application folder
# (packaging/lay-down-app-folder): the database and the settings file are never overwritten, the programs
# and Custom/ follow the source, the user's other files stay, a folder already up to date is left untouched.
# Usage: test-lay-down-app-folder.sh PATH/TO/lay-down-app-folder
set -eu
laydown=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

# A source laid out like /usr/lib/lumo: the rule's own script sits beside the programs and is not copied.
src=$work/source
mkdir -p "$src/Custom"
printf '#!/bin/sh\necho one\n' >"$src/lumo"
printf 'worksheet one\n' >"$src/lumo-worksheet"
chmod 0755 "$src/lumo" "$src/lumo-worksheet"
printf 'help one\n' >"$src/Custom/Help.mht"
printf 'old page\n' >"$src/Custom/Old.mht"
printf 'empty database\n' >"$src/Pavex_Lumo.db"
chmod 0444 "$src/Pavex_Lumo.db"
cp "$laydown" "$src/lay-down-app-folder"

dst="$work/home/my apps/lumo"

# 1. A first lay-down copies everything, the database writable by the user.
sh "$laydown" "$src" "$dst"
[ "$(cat "$dst/Custom/Help.mht")" = "help one" ] || fail "Custom/ was not laid down"
[ -x "$dst/lumo" ] || fail "the program is not executable"
[ "$(cat "$dst/Pavex_Lumo.db")" = "empty database" ] || fail "the database was not laid down"
[ -w "$dst/Pavex_Lumo.db" ] || fail "the database is not writable"
[ ! -e "$dst/lay-down-app-folder" ] || fail "the rule's own script was copied"
[ ! -e "$dst/Lumo_Config.ini" ] || fail "a settings file appeared from nowhere"

# 2. The user's entries, settings and own files; a newer source.
printf 'entries\n' >"$dst/Pavex_Lumo.db"
printf '[System]\nSkin=mine\n' >"$dst/Lumo_Config.ini"
printf 'mine\n' >"$dst/notes.txt"
printf '#!/bin/sh\necho two\n' >"$src/lumo"
printf 'help two\n' >"$src/Custom/Help.mht"
rm "$src/Custom/Old.mht"
printf 'page\n' >"$src/Custom/New.mht"
printf '[System]\nSkin=default\n' >"$src/Lumo_Config.ini"
sh "$laydown" "$src" "$dst"
[ "$(cat "$dst/Pavex_Lumo.db")" = "entries" ] || fail "the database was overwritten"
[ "$(cat "$dst/Lumo_Config.ini")" = "$(printf '[System]\nSkin=mine')" ] || fail "the settings were overwritten"
[ "$(cat "$dst/notes.txt")" = "mine" ] || fail "the user's own file was touched"
[ "$("$dst/lumo")" = "two" ] || fail "the program was not brought up to date"
diff -r "$src/Custom" "$dst/Custom" >/dev/null || fail "Custom/ does not match the source"

# 3. Nothing changed: nothing is copied.
before=$(ls -i "$dst/lumo" "$dst/lumo-worksheet" "$dst/Custom/Help.mht")
sh "$laydown" "$src" "$dst"
[ "$(ls -i "$dst/lumo" "$dst/lumo-worksheet" "$dst/Custom/Help.mht")" = "$before" ] ||
    fail "an up-to-date folder was copied again"

# 4. No scratch folder is left behind; a folder that is not Lumo's is refused.
[ -z "$(find "$dst" -name '.lay-down.*')" ] || fail "a scratch folder was left behind"
if sh "$laydown" "$work/home" "$work/elsewhere" 2>/dev/null; then fail "a folder without Lumo was accepted"; fi
echo "lay-down-app-folder: all cases passed"
