#!/usr/bin/env bash
# The app's memory in a window over a long painting run: it paints zig-zag strokes with the
# round brush (an undo after every tenth) for MINUTES under an Xvfb of its own, and its
# resident size is sampled every STEP seconds. Prints the samples, the peak, and the growth
# from the first minute after the undo history filled (its 30 steps take under a minute) to
# the last minute.
# Usage: bench/window-memory-over-time.sh [MINUTES (10)] [WxH (1280x800)] [PROGRAM (build-bench/chromble)]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
minutes=${1:-10}
size=${2:-1280x800}
app=${3:-$root/build-bench/chromble}
step=${STEP:-10}
w=${size%x*}
h=${size#*x}
[[ -x $app ]] || { echo "no program at $app (scripts/bench builds it)" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "Xvfb is not installed" >&2; exit 1; }

work=$(mktemp -d /tmp/chromble-memory-XXXXXX)
display=
for n in $(seq 150 199); do
  if [[ ! -e /tmp/.X11-unix/X$n && ! -e /tmp/.X$n-lock ]]; then display=$n; break; fi
done
[[ -n $display ]] || { echo "no free display number" >&2; exit 1; }
Xvfb ":$display" -screen 0 3840x2160x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
app_pid=
cleanup() {
  [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq 100); do [[ -e /tmp/.X11-unix/X$display ]] && break; sleep 0.05; done

# The same strokes as the bench's memory rows, for as long as asked (a stroke takes about
# half a second with its frames; the run is stopped when the time is up).
strokes=$((minutes * 60 * 3))
awk -v w="$w" -v h="$h" -v strokes="$strokes" 'BEGIN {
  print "wait 0.3"
  n = split("Gate/Accept MainMenu/Content/Play SelectionScene/Content/Coloring CategorySelection/Content/Items/01 ImageSelection/Content/Animals/01 Tools/round", p, " ")
  for (i = 1; i <= n; ++i) { print "press " p[i]; print "wait 0.5" }
  left = w / 2 - 0.28 * h; right = w / 2 + 0.28 * h
  for (i = 0; i < strokes; ++i) {
    y0 = (0.1 + 0.8 * (i % 9) / 9) * h; y1 = (0.1 + 0.8 * ((i + 4) % 9) / 9) * h
    printf "drag %g %g %g %g 0.4\n", left, y0, right, y1
    if (i % 10 == 9) { print "press Tools/undo"; print "wait 0.1" }
  }
  print "wait 0.3"; print "quit"
}' >"$work/paint.txt"

DISPLAY=":$display" "$app" --size "$size" --script "$work/paint.txt" --data-dir "$work/data" >"$work/app.log" 2>&1 &
app_pid=$!
start=$(date +%s)
echo "# seconds  RSS (MB)  $size, $minutes minutes of painting, sampled every $step s"
samples=()
while kill -0 "$app_pid" 2>/dev/null; do
  now=$(($(date +%s) - start))
  rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$app_pid/status" 2>/dev/null || true)
  hwm=$(awk '/^VmHWM:/ { print $2 }' "/proc/$app_pid/status" 2>/dev/null || true)
  [[ -n $rss ]] || break
  samples+=("$now $rss")
  peak=$hwm
  printf '%8d  %8.1f\n' "$now" "$(echo "$rss / 1000" | bc -l)"
  ((now >= minutes * 60)) && break
  sleep "$step"
done
# The run's end (saving, quitting) is not painting.
kill "$app_pid" 2>/dev/null || true
app_pid=

printf '%s\n' "${samples[@]}" | awk -v peak="${peak:-0}" -v minutes="$minutes" '
  { t[NR] = $1; r[NR] = $2 }
  END {
    # The first minute after the undo history is full (from 60 s) against the last minute.
    for (i = 1; i <= NR; ++i) {
      if (t[i] >= 60 && t[i] < 120) { a += r[i]; na++ }
      if (t[i] > t[NR] - 60) { b += r[i]; nb++ }
    }
    printf "peak %.1f MB (VmHWM); ", peak / 1000
    if (na && nb) printf "mean RSS %.1f MB in the second minute, %.1f MB in the last minute: growth %+.2f MB over %d s\n", a / na / 1000, b / nb / 1000, (b / nb - a / na) / 1000, t[NR] - 90
    else print "run too short to tell growth"
  }'
