#!/usr/bin/env bash
# The app's full screen and kiosk mode in a real window under Xvfb (no window manager): --kiosk
# covers the screen and stays there through F11, the back key on the first screen does not end
# it and a signal does, cleanly; in a window F11 fills the screen and gives the window its
# place back; a windowed run leaves its place in DIR/state for the next run, which opens there
# at that size unless --size asks for another. (The window's close is refused as tests/app/kiosk_quit_test.cpp shows.)
#
# Usage: kiosk_window.sh CHROMBLE. Exit: 0 passed, 77 skipped (no Xvfb or xdotool), 1 failed.
set -uo pipefail
app=${1:?usage: kiosk_window.sh CHROMBLE}
for tool in Xvfb xdotool xwininfo; do
  command -v "$tool" >/dev/null 2>&1 ||
    { echo "kiosk window skipped: $tool is not installed (scripts/setup installs xvfb and xdotool)"; exit 77; }
done
work=$(mktemp -d)
xvfb_pid="" app_pid=""
cleanup() {
  [[ -n $app_pid ]] && kill -9 "$app_pid" 2>/dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "kiosk window FAILED: $*"
  echo "--- the app's log ---"
  cat "$work/app.log" 2>/dev/null
  exit 1
}

Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=:$(cat "$work/display") SDL_AUDIODRIVER=dummy

# Starts the app with the given options and waits for its window; sets app_pid and win.
start() {
  "$app" --data-dir "$work/data" "$@" >"$work/app.log" 2>&1 &
  app_pid=$!
  win=$(timeout 20 xdotool search --sync --onlyvisible --name '^Chromble$' 2>/dev/null | head -n 1)
  [[ -n $win ]] || fail "no Chromble window appeared for $*"
  sleep 0.5  # the first frames
}
geometry() { xwininfo -id "$win" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
                                        /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'; }
# Waits up to 5 s for the window to have this geometry ("X Y W H").
wait_geometry() {
  for _ in $(seq 50); do [[ $(geometry) == "$1" ]] && return 0; sleep 0.1; done
  fail "the window is at '$(geometry)', expected '$1' ($2)"
}
# Waits up to 10 s for the app to end with status 0.
wait_end() {
  for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$app_pid" 2>/dev/null && fail "the app did not end ($1)"
  wait "$app_pid"
  local status=$?
  app_pid=""
  ((status == 0)) || fail "the app ended with status $status ($1)"
}

start --kiosk
wait_geometry "0 0 1600 1000" "a kiosk covers the screen"
xdotool key --window "$win" F11
sleep 0.5
wait_geometry "0 0 1600 1000" "F11 does not leave kiosk mode"
xdotool key --window "$win" Escape  # on the agreement gate: the app's own quit
sleep 0.5
kill -0 "$app_pid" 2>/dev/null || fail "the kiosk ended on the back key"
grep -q "Kiosk: quitting needs a grown-up (the app asked to quit)" "$work/app.log" ||
  fail "the back key's quit did not reach the quit guard"
kill -TERM "$app_pid"
wait_end "a signal ends a kiosk"

start --size 900x600
wait_geometry "350 200 900 600" "a first window is centred"
xdotool windowmove "$win" 40 30
wait_geometry "40 30 900 600" "the window was moved"
xdotool key --window "$win" F11
wait_geometry "0 0 1600 1000" "F11 fills the screen"
xdotool key --window "$win" F11
wait_geometry "40 30 900 600" "F11 again gives the window its place back"
xdotool key --window "$win" Escape 2>/dev/null  # the window may be gone before the key is up
wait_end "the back key quits a window"
grep -q '"width": 900' "$work/data/state/window.json" || fail "no window place was kept: $(cat "$work/data/state/window.json" 2>&1)"

start
wait_geometry "40 30 900 600" "the next run opens where the last one was left"
xdotool key --window "$win" Escape 2>/dev/null  # the window may be gone before the key is up
wait_end "the back key quits a window"

start --size 700x500
wait_geometry "450 250 700 500" "--size replaces the remembered place"
xdotool key --window "$win" Escape 2>/dev/null
wait_end "the back key quits a window"
echo "kiosk window passed: full screen, kiosk, and the window's place kept"
