#!/usr/bin/env bash
# Renders the worksheets for the sample lists beside this script to PNG pictures, the way a teacher sees
# them printed: lumo-worksheet -> .docx -> LibreOffice (headless) -> PDF -> pdftoppm (NAME.png), and Lumo's own
# PDF of the same sheet, made without an office suite: lumo-worksheet -> .pdf -> pdftoppm (NAME-pdf.png).
# Needs: apt-get install -y libreoffice-writer poppler-utils fonts-noto-cjk fonts-arphic-ukai fonts-sil-andika
# Usage: docs/worksheets/render.sh [build folder]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-build}
tool="$build/app/lumo-worksheet"
[ -x "$tool" ] || { echo "no $tool: build the lumo-worksheet target first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Word's Chinese fonts are not on a Linux machine: LibreOffice shows them in the Simplified Chinese Noto faces
# (fonts.conf), the faces Lumo's own PDF draws them in, rather than whatever the fallback picks.
export FONTCONFIG_FILE="$here/fonts.conf"
sheets=(
    "words 0 words.txt 1-pinyin-to-characters"
    "words 1 words.txt 2-characters-to-pinyin"
    "words 2 words.txt 3-word-review"
    "polyphonic 0 polyphonic.txt 4-polyphonic-test"
    "polyphonic 1 polyphonic.txt 5-polyphonic-review"
    "words 3 words.txt 6-pinyin-grid"
    "words 4 words.txt 7-tracing"
    "words 3 words.txt 6-pinyin-grid-12 --box=12"
    "words 3 words.txt 6-pinyin-grid-18 --box=18"
    "words 4 words.txt 7-tracing-12 --box=12"
    "words 4 words.txt 7-tracing-18 --box=18"
    "words 3 words.txt 6-pinyin-grid-lines --band=lines"
    "words 4 words.txt 7-tracing-lines --band=lines"
    "words 3 words.txt 6-pinyin-grid-mi --guide=mi"
    "words 4 words.txt 7-tracing-mi --guide=mi"
    "words 3 wide.txt 6-pinyin-grid-wide-12-lines --box=12 --band=lines"
)
for sheet in "${sheets[@]}"; do
    read -r model kind input name style <<< "$sheet"
    LUMO_NO_OPEN=1 "$tool" --model "$model" --kind "$kind" --input "$here/$input" --output "$work/$name.docx" $style
    "$tool" --model "$model" --kind "$kind" --input "$here/$input" --output "$work/$name-lumo.pdf" $style
done
HOME="$work" soffice --headless --convert-to pdf --outdir "$work" "$work"/*.docx > /dev/null
for sheet in "${sheets[@]}"; do
    read -r model kind input name style <<< "$sheet"
    pdftoppm -png -r 72 -f 1 -l 1 -singlefile "$work/$name.pdf" "$here/$name"
    pdftoppm -png -r 72 -f 1 -l 1 -singlefile "$work/$name-lumo.pdf" "$here/$name-pdf"
done
ls -l "$here"/*.png
