#!/usr/bin/env bash
# Installs the package built by scripts/package on a new minimal Debian 12 made for the purpose, and shows
# that it works there, then that an upgrade keeps a teacher's entries and settings:
#   1. debootstrap (minbase) into a new folder; nothing else is installed by hand;
#   2. apt-get install ./lumo_<version>_<arch>.deb, Recommends left out: the package's Depends alone must bring
#      everything Lumo needs;
#   3. as an ordinary user: lumo-pinyin reads a word, lumo-worksheet writes a sheet, and lumo (offscreen,
#      ended by SIGTERM, on which it ends normally) lays down ~/.local/share/lumo with the programs, Custom/
#      and the database, and leaves the settings file after the run;
#   4. two entries go into the database and a setting is changed; a newer package (the same one, its version
#      raised and a file added to Custom/) is installed over it and lumo runs again: the entries and the
#      changed setting are still there, and the folder holds the newer Custom/.
# Needs root, the network (a Debian mirror) and a few minutes; it is run by hand, not by scripts/test.
# Usage: tests/package/check-in-fresh-debian.sh [PACKAGE.deb]
#   (default: the newest build/lumo_*.deb; LUMO_DEBIAN_MIRROR picks the mirror, LUMO_KEEP_ROOT=1 keeps the
#   new system's folder for a look afterwards)
set -euo pipefail
cd "$(dirname "$0")/../.."

started=$(date +%s)
step() { echo "== [$(($(date +%s) - started)) s] $*"; }
fail() { echo "FAILED: $*" >&2; exit 1; }

[ "$(id -u)" -eq 0 ] || fail "run as root (debootstrap and chroot)"
deb=${1:-$(ls -t build/lumo_*.deb 2>/dev/null | head -n 1)}
[ -n "$deb" ] && [ -f "$deb" ] || fail "no package: run scripts/package first, or name the .deb"
mirror=${LUMO_DEBIAN_MIRROR:-http://deb.debian.org/debian}
command -v debootstrap >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap
command -v python3 >/dev/null || fail "python3 is needed on this machine to read the database"

work=$(mktemp -d "${TMPDIR:-/var/tmp}/lumo-fresh-debian.XXXXXX")
root=$work/root
# The processes this check started inside the new system (found by their root folder).
processes_in_root() {
    local p
    for p in /proc/[0-9]*; do
        [ "$(readlink "$p/root" 2>/dev/null)" = "$root" ] && echo "${p#/proc/}"
    done
    return 0
}
cleanup() {
    set +e
    local pids
    pids=$(processes_in_root)
    [ -z "$pids" ] || { kill -KILL $pids; sleep 1; }
    # Unmount before anything is deleted; anything still mounted keeps the folder where it is.
    for m in "$root/dev" "$root/proc"; do
        mountpoint -q "$m" 2>/dev/null && umount -R "$m"
    done
    if findmnt -rn -o TARGET | grep -q "^$work/"; then
        echo "left $work in place: something is still mounted in it" >&2
    elif [ "${LUMO_KEEP_ROOT:-0}" = 1 ]; then
        echo "the new system stays in $root"
    else
        rm -rf "$work"
    fi
}
trap cleanup EXIT

step "debootstrap bookworm (minbase) into $root"
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$work/debootstrap.log" 2>&1 ||
    { tail -n 30 "$work/debootstrap.log"; fail "debootstrap"; }
mount -t proc proc "$root/proc"
# The host's /dev (with /dev/shm, which the embedded browser needs), mounted so that nothing done inside
# reaches back to the host's mounts.
mount --rbind /dev "$root/dev"
mount --make-rslave "$root/dev"
in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 "$@"; }
user=teacher
home=/home/$user
as_user() {
    chroot --userspec="$user:$user" "$root" /usr/bin/env -i PATH=/usr/bin:/bin HOME="$home" USER="$user" \
        LANG=C.UTF-8 XDG_RUNTIME_DIR="/tmp/runtime-$user" QT_QPA_PLATFORM=offscreen LUMO_NO_OPEN=1 "$@"
}
in_root useradd --create-home --shell /bin/sh "$user"
in_root install -d -m 0700 -o "$user" -g "$user" "/tmp/runtime-$user"
echo "packages in the new system before Lumo: $(in_root dpkg-query -W | wc -l)"

install_package() {
    cp "$1" "$root/tmp/"
    in_root apt-get update -qq
    in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        "/tmp/$(basename "$1")" >"$work/apt.log" 2>&1 || { tail -n 30 "$work/apt.log"; fail "apt-get install"; }
    echo "installed: $(in_root dpkg-query -W -f '${Package} ${Version}' lumo);" \
        "packages now: $(in_root dpkg-query -W | wc -l)"
}

folder=$root$home/.local/share/lumo
# SIGTERM ends Lumo normally (settings written) once its handler is in place: wait until the process catches
# the signal, then send it until Lumo has ended. A signal that lands while the start-up is still under way may
# go unanswered, hence the repeats; none of them can kill the program, which catches every one.
catches_term() { local mask; mask=$(sed -n 's/^SigCgt:[[:space:]]*//p' "/proc/$1/status" 2>/dev/null); [ -n "$mask" ] && (((0x$mask >> 14) & 1)); }
running() { [ -e "/proc/$1" ] && [ "$(cut -d ' ' -f 3 "/proc/$1/stat" 2>/dev/null)" != Z ]; }
run_lumo() {
    # In a subshell replaced by lumo itself, so that $! is Lumo's process and the signal goes to Lumo.
    (exec chroot --userspec="$user:$user" "$root" /usr/bin/env -i PATH=/usr/bin:/bin HOME="$home" USER="$user" \
        LANG=C.UTF-8 XDG_RUNTIME_DIR="/tmp/runtime-$user" QT_QPA_PLATFORM=offscreen LUMO_NO_OPEN=1 lumo) \
        >"$work/lumo.log" 2>&1 &
    local pid=$! polls=0
    until catches_term "$pid"; do
        running "$pid" || { cat "$work/lumo.log"; fail "lumo ended before it was up"; }
        [ $polls -lt 600 ] || { kill -KILL "$pid"; fail "lumo did not come up in 5 minutes"; }
        sleep 0.5
        polls=$((polls + 1))
    done
    sleep 3 # the window is shown, the pages start loading
    local sent=0
    while running "$pid"; do
        kill -TERM "$pid" 2>/dev/null || true
        sent=$((sent + 1))
        for _ in 1 2 3 4 5 6 7 8 9 10; do running "$pid" && sleep 0.5; done
    done
    local rc=0
    wait "$pid" || rc=$?
    echo "lumo ended with status $rc after $sent SIGTERM"
    [ $rc -eq 0 ] || { cat "$work/lumo.log"; fail "lumo ended with status $rc after SIGTERM"; }
    # Its web pages' helper processes end with it; wait for them so the system can be unmounted.
    while [ -n "$(processes_in_root)" ]; do sleep 0.5; done
}

step "apt-get install $(basename "$deb")"
install_package "$deb"
# xdg-open hands the worksheets to the desktop; the package's Depends must bring it.
for f in /usr/bin/lumo /usr/bin/lumo-worksheet /usr/bin/lumo-pinyin /usr/lib/lumo/lumo /usr/lib/lumo/lumo-window \
    /usr/lib/lumo/lumo-worksheet-pages \
    /usr/share/applications/lumo.desktop /usr/share/icons/hicolor/48x48/apps/lumo.png /usr/bin/xdg-open; do
    [ -e "$root$f" ] || fail "$f is not installed"
done

step "lumo-pinyin and lumo-worksheet"
reading=$(echo 长大 | as_user lumo-pinyin)
echo "长大 → $reading"
[ "$reading" = "zhǎng dà" ] || fail "lumo-pinyin read 长大 as '$reading'"
printf '长大\n快乐\n' >"$root$home/words.txt"
as_user lumo-worksheet --model words --kind 1 --input "$home/words.txt" --output "$home/sheet.docx"
[ "$(head -c 2 "$root$home/sheet.docx")" = PK ] || fail "the worksheet is not a .docx (zip) file"
echo "worksheet: $(stat -c %s "$root$home/sheet.docx") bytes"

step "lumo, first start"
[ ! -e "$folder" ] || fail "$folder exists before the first start"
run_lumo
for f in lumo lumo-worksheet lumo-pinyin Custom/face.png Custom/Help.mht Pavex_Lumo.db Lumo_Config.ini; do
    [ -e "$folder/$f" ] || fail "$folder/$f was not laid down"
done
# By number: the new system's users are not this machine's.
[ "$(stat -c %u "$folder/Pavex_Lumo.db")" = "$(in_root id -u "$user")" ] || fail "the database does not belong to the user"
ls -la "$folder"

step "entries and a changed setting, then a newer package"
python3 - "$folder/Pavex_Lumo.db" <<'EOF'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.executemany("INSERT INTO lumo (ID, RiQi, BiaoTi, FenLei, LumoNR) VALUES (?, ?, ?, ?, ?)", [
    ("{7d3c1a52-0b1e-4c5e-9a61-2f0a1c9e0001}", "2026-12-01", "第一课 词语", 0, "长大\r\n快乐"),
    ("{7d3c1a52-0b1e-4c5e-9a61-2f0a1c9e0002}", "2026-12-02", "多音字 长", 1, "长：长大 长短"),
])
db.commit()
EOF
settings=$folder/Lumo_Config.ini
echo "settings after the first run:"
sed 's/^/    /' "$settings"
# The term, a setting Lumo reads and writes back, changed from the first (上) to the second (下); and a line of
# a section of our own, which the settings file keeps exactly as it was.
# The file's lines end in CR LF as Lumo writes them; the lines added here do too.
has_line() { tr -d '\r' <"$settings" | grep -qx "$1"; }
has_line 'XueQi=上' || fail "the settings file has no XueQi=上 line"
sed -i 's/^XueQi=上\(\r\?\)$/XueQi=下\1/' "$settings"
printf '\r\n[Teacher]\r\nNote=三年级二班\r\n' >>"$settings"

newer_version="$(dpkg-deb -f "$deb" Version)+upgrade1"
unpacked=$work/newer
dpkg-deb -R "$deb" "$unpacked"
sed -i "s/^Version: .*/Version: $newer_version/" "$unpacked/DEBIAN/control"
echo "Custom/ of $newer_version" >"$unpacked/usr/lib/lumo/Custom/upgrade-check.txt"
(cd "$unpacked" && find usr -type f | LC_ALL=C sort | xargs md5sum) >"$unpacked/DEBIAN/md5sums"
newer_deb=$work/lumo_${newer_version}_$(dpkg-deb -f "$deb" Architecture).deb
dpkg-deb --root-owner-group -b "$unpacked" "$newer_deb" >/dev/null

step "apt-get install $(basename "$newer_deb") over it, lumo again"
install_package "$newer_deb"
run_lumo
[ -e "$folder/Custom/upgrade-check.txt" ] || fail "Custom/ was not brought up to $newer_version"
entries=$(python3 - "$folder/Pavex_Lumo.db" <<'EOF'
import sqlite3, sys
for row in sqlite3.connect(sys.argv[1]).execute("SELECT BiaoTi FROM lumo ORDER BY RiQi"):
    print(row[0])
EOF
)
echo "entries after the upgrade: $(echo "$entries" | paste -sd '|')"
[ "$entries" = "$(printf '第一课 词语\n多音字 长')" ] || fail "the entries did not survive the upgrade"
has_line 'XueQi=下' || fail "the changed term did not survive the upgrade"
has_line 'Note=三年级二班' || fail "the added settings line did not survive the upgrade"
echo "settings after the upgrade and the second run:"
sed 's/^/    /' "$settings"

step "all passed; package $(basename "$deb"): $(du -k "$deb" | cut -f 1) KiB," \
    "$(dpkg-deb -f "$deb" Installed-Size) KiB installed"
