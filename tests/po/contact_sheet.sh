#!/usr/bin/env bash
# The agreement gate, its privacy text and the grown-up check in every shipped language, in
# one contact sheet: BUILD_DIR/po/languages-contact-sheet.png (a row per language). Each
# language runs the headless app with --lang and the script languages.txt; a run that fails
# (a missing catalogue, a press that finds nothing) fails the test.
# Usage: contact_sheet.sh SOURCE_DIR BUILD_DIR CHROMBLE. Exit: 0 passed, 77 skipped, 1 failed.
set -uo pipefail
root=${1:?usage: contact_sheet.sh SOURCE_DIR BUILD_DIR CHROMBLE}
build=${2:?}
app=${3:?}
command -v montage >/dev/null 2>&1 || { echo "skipped: ImageMagick's montage is missing (scripts/setup installs it)"; exit 77; }
out=$build/po/languages
rm -rf "$out"
mkdir -p "$out"
status=0
tiles=()
for lang in en $(grep -v '^#' "$root/po/LINGUAS"); do
  dir=$out/$lang
  mkdir -p "$dir"
  if ! (cd "$dir" && "$app" --headless --lang "$lang" --data-dir "$dir/data" --script "$root/tests/po/languages.txt" \
        >"$dir/log.txt" 2>&1); then
    echo "the $lang run failed:"
    tail -5 "$dir/log.txt"
    status=1
    continue
  fi
  if grep -q '^\[error\]' "$dir/log.txt"; then
    echo "the $lang run logged errors:"
    grep '^\[error\]' "$dir/log.txt"
    status=1
  fi
  for shot in gate privacy grown-up-check; do
    tiles+=(-label "$lang: $shot" "$dir/$shot.png")
  done
done
montage "${tiles[@]}" -tile 3x -geometry 640x400+6+6 -pointsize 18 "$build/po/languages-contact-sheet.png" || status=1
[[ $status -eq 0 ]] && echo "contact sheet: $build/po/languages-contact-sheet.png"
exit $status
