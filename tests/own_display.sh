#!/usr/bin/env bash
# Runs a command on an Xvfb display of its own. Xvfb picks the number itself (-displayfd): a
# number chosen beforehand by looking for lock files, as xvfb-run -a does, can be one another
# run on the machine is taking at the same moment, and the command then talks to that run's
# server (its window manager, its screen size). Usage: own_display.sh WxHxD COMMAND [ARGS...]
set -uo pipefail
screen=$1
shift
work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 200); do [[ -s $work/display ]] && break; sleep 0.05; done
if [[ ! -s $work/display ]]; then
  echo "own_display: Xvfb did not start: $(cat "$work/xvfb.log")"
  exit 1
fi
DISPLAY=:$(cat "$work/display") "$@"
