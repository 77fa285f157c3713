#!/usr/bin/env bash
# Every shown text is in every shipped catalogue: each po/<language>.po translates every
# message of the template xgettext extracted at build time (nothing missing, untranslated or
# fuzzy), keeps the placeholders' shape (the keyword lists end in ';'), and the translated
# desktop entry and metainfo validate and carry every language. A planted fault (a catalogue
# with one text taken out) must fail the same check.
# Usage: check_catalogues.sh SOURCE_DIR BUILD_DIR. Exit: 0 passed, 1 failed.
set -uo pipefail
root=${1:?usage: check_catalogues.sh SOURCE_DIR BUILD_DIR}
build=${2:?usage: check_catalogues.sh SOURCE_DIR BUILD_DIR}
pot=$build/po/chromble.pot
status=0
[[ -s $pot ]] || { echo "no template at $pot (the build makes it)"; exit 1; }
mapfile -t languages < <(grep -v '^#' "$root/po/LINGUAS" | grep .)
(( ${#languages[@]} >= 10 )) || { echo "only ${#languages[@]} languages in po/LINGUAS"; status=1; }

complete() {  # complete PO: every message of the template, translated
  msgcmp "$1" "$pot" 2>&1 && msgfmt --check -o /dev/null "$1" 2>&1
}

for lang in "${languages[@]}"; do
  po=$root/po/$lang.po
  if ! out=$(complete "$po"); then
    echo "po/$lang.po misses texts the app shows:"
    echo "$out"
    status=1
  fi
  [[ -f $build/locale/$lang/LC_MESSAGES/chromble.mo ]] || { echo "no compiled catalogue for $lang"; status=1; }
  grep -q "^Comment\[$lang\]=" "$build/dist/chromble.desktop" || { echo "the desktop entry has no $lang comment"; status=1; }
  grep -q "xml:lang=\"$lang\"" "$build/dist/com.fernhollow.chromble.metainfo.xml" ||
    { echo "the metainfo has no $lang text"; status=1; }
  # The desktop entry's keywords stay a list ending in ';'.
  kw=$(grep "^Keywords\[$lang\]=" "$build/dist/chromble.desktop" || true)
  [[ -z $kw || $kw == *";" ]] || { echo "the $lang keywords do not end in ';': $kw"; status=1; }
done

report=$(desktop-file-validate "$build/dist/chromble.desktop" 2>&1)
[[ -z $report ]] || { echo "the translated desktop entry is not clean:"; echo "$report"; status=1; }
appstreamcli validate --no-net --pedantic "$build/dist/com.fernhollow.chromble.metainfo.xml" >/dev/null ||
  { echo "the translated metainfo does not validate"; status=1; }

# The planted fault: the first catalogue without its first text must fail.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
msgcat --no-wrap "$root/po/${languages[0]}.po" |
  awk 'BEGIN{skip=0} /^msgid "[^"]/ && !done {skip=1; done=1} skip && /^$/ {skip=0; next} !skip' >"$tmp/planted.po"
if complete "$tmp/planted.po" >/dev/null; then
  echo "a catalogue missing a text passed the check"
  status=1
fi
exit $status
