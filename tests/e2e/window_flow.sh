#!/usr/bin/env bash
# The end-to-end flow in a real SDL window under Xvfb, driven by real X input events (xdotool
# moves the pointer, presses its button and types keys through the XTEST extension), so the
# app meets the SDL event path, the pointer mapping, resizes and focus changes as a user's
# window does.
#
# Usage: window_flow.sh CHROMBLE E2E_DIR
#   CHROMBLE  the app binary
#   E2E_DIR   what the headless flow test wrote (flow.txt and shots/); the window's pictures
#             land in E2E_DIR/window/
#
# flow.txt, one action a line (points from the top left of the window):
#   tap X Y | drag X0 Y0 X1 Y1 S | key escape | wait S | shot NAME.png
#   expect NNN.png  wait until the window shows frames/NNN.png (the settled screen before a tap)
#   resize W H     the window to W x H
#   blur           focus goes to another window (the next tap must still count)
# At each shot the window must come to show the headless picture of that step (a few stray
# pixels allowed for strokes and dragged stickers, whose points depend on frame timing),
# within a time limit.
#
# Exit: 0 passed, 77 skipped (no Xvfb or xdotool here), 1 failed.
set -uo pipefail

app=${1:?usage: window_flow.sh CHROMBLE E2E_DIR}
e2e=${2:?usage: window_flow.sh CHROMBLE E2E_DIR}
settle_limit=${CHROMBLE_WINDOW_WAIT:-20}  # seconds a step may take to show its picture

for tool in Xvfb xdotool xwininfo import compare identify; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "window flow skipped: $tool is not installed (scripts/setup installs xvfb, xdotool and imagemagick)"
    exit 77
  fi
done
[[ -f $e2e/flow.txt ]] || { echo "window flow: $e2e/flow.txt is missing; the headless flow test writes it"; exit 1; }

out=$e2e/window
rm -rf "$out"
mkdir -p "$out"
work=$(mktemp -d)
xvfb_pid="" app_pid=""
cleanup() {
  [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "window flow FAILED: $*"
  echo "--- the app's log (last lines) ---"
  tail -n 20 "$work/app.log" 2>/dev/null
  exit 1
}

# A display of our own: Xvfb picks a free number and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1920x2000x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=:$(cat "$work/display")
root=$(xwininfo -root 2>/dev/null | awk '/Window id:/ { print $4 }')

first_size=$(sed -n 's/^# .* \([0-9]*x[0-9]*\);.*/\1/p' "$e2e/flow.txt" | head -n 1)
SDL_AUDIODRIVER=dummy "$app" --size "${first_size:-1280x800}" --data-dir "$work/data" >"$work/app.log" 2>&1 &
app_pid=$!
win=$(timeout 20 xdotool search --sync --onlyvisible --name '^Chromble$' 2>/dev/null | head -n 1)
[[ -n $win ]] || fail "no Chromble window appeared"
echo "window flow: display $DISPLAY, window $win"

# Waits until the window shows the headless picture `name` of `folder` (shots or frames; at
# most a few stray pixels).
expect_picture() {
  local folder=$1 name=$2 expected=$e2e/$1/$2 got=$out/$2 diff allowed
  [[ -f $expected ]] || fail "no headless picture $expected"
  local w h
  read -r w h < <(identify -format '%w %h\n' "$expected")
  allowed=$((w * h / 100))  # 1 %: stroke ends and dragged stickers that frame timing moves a little
  local deadline=$((SECONDS + settle_limit))
  while :; do
    if import -window "$win" "png:$got" 2>/dev/null; then
      diff=$(compare -metric AE -fuzz 1% "$got" "$expected" null: 2>&1 | sed 's/ .*//')
      if [[ $diff =~ ^[0-9]+$ ]] && ((diff <= allowed)); then
        [[ $folder == shots ]] && echo "  $name: matches ($diff pixels differ)"
        [[ $folder == frames ]] && rm -f "$got"
        return 0
      fi
    fi
    ((SECONDS >= deadline)) && break
    sleep 0.2
  done
  compare -fuzz 1% "$got" "$expected" "$out/diff-$name" 2>/dev/null
  fail "$name: after ${settle_limit}s the window still differs from the headless picture in ${diff:-?} pixels (see $got and $out/diff-$name)"
}

line_no=0
while read -r verb a b c d e <&4; do
  line_no=$((line_no + 1))
  case $verb in
    "" | \#*) ;;
    tap)
      xdotool mousemove --window "$win" "$a" "$b" mousedown 1 sleep 0.05 mouseup 1 ;;
    drag)
      # One move a frame, as the headless flow moves.
      steps=$(awk -v s="$e" 'BEGIN { n = int(s * 60 + 0.999); print (n < 1 ? 1 : n) }')
      xdotool mousemove --window "$win" "$a" "$b" mousedown 1
      for i in $(seq "$steps"); do
        read -r x y < <(awk -v i="$i" -v n="$steps" -v x0="$a" -v y0="$b" -v x1="$c" -v y1="$d" \
          'BEGIN { printf "%d %d\n", x0 + (x1 - x0) * i / n, y0 + (y1 - y0) * i / n }')
        xdotool mousemove --window "$win" "$x" "$y" sleep 0.016
      done
      xdotool mouseup 1 ;;
    key)
      # Keys go to the focused window, as a person's would.
      xdotool windowfocus --sync "$win" key "$([[ $a == escape ]] && echo Escape || echo "$a")" ;;
    wait)
      ;;  # the pictures pace the run: a settled screen is awaited before every tap
    shot)
      expect_picture shots "$a" ;;
    expect)
      expect_picture frames "$a" ;;
    resize)
      xdotool windowsize --sync "$win" "$a" "$b" ;;
    blur)
      [[ -n $root ]] && xdotool windowfocus "$root" ;;
    *)
      fail "flow.txt line $line_no: unknown action '$verb'" ;;
  esac
  # The app may quit on the flow's last back key; any other end is a failure.
  if ! kill -0 "$app_pid" 2>/dev/null; then
    wait "$app_pid"
    status=$?
    app_pid=""
    remaining=$(tail -n +"$((line_no + 1))" "$e2e/flow.txt" | grep -cv '^\s*\(#\|$\)')
    ((status == 0)) || fail "the app ended with status $status at flow.txt line $line_no"
    ((remaining == 0)) || fail "the app quit at flow.txt line $line_no with $remaining actions left"
  fi
done 4<"$e2e/flow.txt"

# The last back key quits the app; give it a moment to close its window.
if [[ -n $app_pid ]]; then
  for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$app_pid" 2>/dev/null && fail "the app is still running 10 s after the flow's last action (it should have quit)"
  wait "$app_pid"
  status=$?
  app_pid=""
  ((status == 0)) || fail "the app ended with status $status"
fi
grep -q "Runner: stopped after .* the app asked to quit" "$work/app.log" || fail "the app did not quit by its own back key"

# What the headless flow saved into the gallery, the window run saved too.
if [[ -f $e2e/saved.txt ]]; then
  want=$(cat "$e2e/saved.txt")
  got=$(find "$work/data" -name '*.png' -path '*Chromble*' | wc -l)
  ((got == want)) || fail "the window run saved $got pictures into the album, the headless one $want"
fi
echo "window flow passed: $(grep -c '^shot ' "$e2e/flow.txt") steps"
