#!/usr/bin/env bash
# Copies the source tree's code and build lists, plants one fault at a time and expects the layer
# check to fail on it, naming the file.
set -euo pipefail
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$src" && find engine ui catalog app audio host ads gallery pictures canvas screens main tools \
   -path tools/node_modules -prune -o \( -name '*.h' -o -name '*.cpp' -o -name CMakeLists.txt \) -print0 |
   xargs -0 cp --parents -t "$work")
node "$src/scripts/check-layers" "$work" >/dev/null

expect_failure() {  # file line-to-append what-the-message-names
  local file=$1 line=$2 names=$3
  cp "$work/$file" "$work/$file.orig"
  echo "$line" >>"$work/$file"
  if out=$(node "$src/scripts/check-layers" "$work" 2>&1); then
    echo "not caught: $line in $file"; exit 1
  fi
  grep -q "$names" <<<"$out" || { echo "caught, but the message does not name $names: $out"; exit 1; }
  mv "$work/$file.orig" "$work/$file"
}
# The app state reaching up into the canvas again.
expect_failure app/game_manager.cpp '#include "canvas/pigmora.h"' 'app/game_manager.cpp'
# The engine reaching the toolkit.
expect_failure engine/render/camera.cpp '#include "ui/widget.h"' 'engine/render/camera.cpp'
# Peers: one screen including another.
expect_failure screens/selection/image_selection.cpp '#include "screens/workspace/coloring.h"' 'image_selection.cpp'
# Downwards, but not linked: the catalog does not link the toolkit.
expect_failure catalog/data_provider.cpp '#include "ui/widget.h"' 'chromble_catalog'
echo "every planted fault was caught"
