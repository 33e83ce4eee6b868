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
# 生字描红's stroke order, close up: the top of the first page at 80 dots an inch, 田字格 and 米字格.
closeUps=(
    "words 4 strokes.txt 8-stroke-order"
    "words 4 strokes.txt 8-stroke-order-mi --guide=mi"
)
sheets+=("${closeUps[@]}")
for sheet in "${sheets[@]}"; do
    read -r model kind input name style <<< "$sheet"
    LUMO_NO_OPEN=1 "$tool" --model "$model" --kind "$kind" --input "$here/$input" --output "$work/$name.docx" $style
    "$tool" --model "$model" --kind "$kind" --input "$here/$input" --output "$work/$name-lumo.pdf" $style
done
# LibreOffice keeps the first face it loads under a name for the rest of its run: a later document's own cut-down Kai
# face would be shown with the first one's characters. The close-ups, of other characters, get a run each.
mkdir "$work/closeUps"
for sheet in "${closeUps[@]}"; do
    read -r model kind input name style <<< "$sheet"
    mv "$work/$name.docx" "$work/closeUps/"
done
HOME="$work" soffice --headless --convert-to pdf --outdir "$work" "$work"/*.docx > /dev/null
for docx in "$work"/closeUps/*.docx; do
    HOME="$work" soffice --headless --convert-to pdf --outdir "$work" "$docx" > /dev/null
done
for sheet in "${sheets[@]}"; do
    read -r model kind input name style <<< "$sheet"
    pdftoppm -png -r 72 -f 1 -l 1 -singlefile "$work/$name.pdf" "$here/$name"
    pdftoppm -png -r 72 -f 1 -l 1 -singlefile "$work/$name-lumo.pdf" "$here/$name-pdf"
done
for sheet in "${closeUps[@]}"; do
    read -r model kind input name style <<< "$sheet"
    for made in "$name" "$name-lumo"; do
        out="$here/$name"
        [ "$made" = "$name-lumo" ] && out="$here/$name-pdf"
        pdftoppm -png -r 80 -f 1 -l 1 -x 40 -y 80 -W 600 -H 430 -singlefile "$work/$made.pdf" "$out"
    done
done
ls -l "$here"/*.png
