#!/usr/bin/env bash
# The desktop integration files: the desktop entry is clean under desktop-file-validate (not
# even a hint), the AppStream metainfo validates, and every screenshot it lists is a PNG in
# dist/screenshots/ of the size it states.
# Usage: check_dist.sh SOURCE_DIR. Exit: 0 passed, 77 skipped (a validator is missing), 1 failed.
set -uo pipefail
root=${1:?usage: check_dist.sh SOURCE_DIR}
dist=$root/dist
metainfo=$dist/com.fernhollow.chromble.metainfo.xml
status=0

for tool in desktop-file-validate appstreamcli identify; do
  command -v "$tool" >/dev/null 2>&1 ||
    { echo "dist check skipped: $tool is not installed (scripts/setup installs it)"; exit 77; }
done

report=$(desktop-file-validate "$dist/chromble.desktop" 2>&1)
if [[ -n $report ]]; then
  echo "dist/chromble.desktop is not clean:"
  echo "$report"
  status=1
fi

if ! appstreamcli validate --no-net --pedantic "$metainfo"; then
  echo "$metainfo does not validate"
  status=1
fi
# The metainfo names the desktop entry it goes with.
grep -q '<launchable type="desktop-id">chromble.desktop</launchable>' "$metainfo" ||
  { echo "the metainfo does not launch chromble.desktop"; status=1; }

count=0
while read -r width height name; do
  count=$((count + 1))
  file=$dist/screenshots/$name
  if [[ ! -f $file ]]; then
    echo "screenshot $name is not in dist/screenshots/ (scripts/screenshots copies the flow's)"
    status=1
    continue
  fi
  size=$(identify -format '%m %w %h' "$file" 2>/dev/null)
  [[ $size == "PNG $width $height" ]] || { echo "dist/screenshots/$name is '$size', the metainfo says PNG $width $height"; status=1; }
done < <(sed -n 's|.*<image type="source" width="\([0-9]*\)" height="\([0-9]*\)">[^<]*/\([^/<]*\)</image>.*|\1 \2 \3|p' "$metainfo")
((count > 0)) || { echo "the metainfo lists no screenshots"; status=1; }

((status == 0)) && echo "dist check passed: desktop entry, metainfo and $count screenshots"
exit $status
