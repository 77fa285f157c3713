#!/usr/bin/env bash
# Runs a command on an Xvfb display of its own. Xvfb picks a free number itself (-displayfd),
# so parallel tests never share a server, as `xvfb-run -a` lets them when two pick one number.
# Usage: own_display.sh WxHxD COMMAND...
set -euo pipefail
screen=$1
shift
work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
if [[ ! -s $work/display ]]; then
  echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2
  exit 1
fi
DISPLAY=:$(cat "$work/display") "$@"
