#!/usr/bin/env bash
# SIGTERM and SIGINT end a headless run the way closing the window does: the run stops after
# its frame, the workspace hands its picture over and the store writes it before the process
# ends. Usage: stop_signal.sh CHROMBLE
set -euo pipefail
# Job control: a background job then keeps SIGINT as it was instead of ignoring it (the app
# rightly leaves an ignored SIGINT ignored).
set -m
app=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/paint.txt" <<'SCRIPT'
wait 0.3
press Gate/Accept
wait 0.3
press MainMenu/Content/Play
wait 0.3
press SelectionScene/Content/Coloring
wait 0.3
press CategorySelection/Content/Items/01
wait 0.4
press ImageSelection/Content/Animals/01
wait 0.4
tap 560 266
wait 86400
SCRIPT
for sig in TERM INT; do
  data="$work/data-$sig"
  "$app" --headless --data-dir "$data" --script "$work/paint.txt" >"$work/log-$sig" 2>&1 &
  pid=$!
  for _ in $(seq 1 200); do [[ -s "$data/pictures/colour-01-01.state" ]] && break; sleep 0.05; done
  [[ -s "$data/pictures/colour-01-01.state" ]] || { echo "SIG$sig: the painted picture was never kept"; kill -9 $pid; exit 1; }
  kill -s "$sig" $pid
  rc=0
  wait $pid || rc=$?
  [[ $rc -eq 0 ]] || { echo "SIG$sig: exit code $rc"; tail -5 "$work/log-$sig"; exit 1; }
  grep -q "the app asked to quit" "$work/log-$sig" || { echo "SIG$sig: the run did not end as asked"; tail -5 "$work/log-$sig"; exit 1; }
  if ls -a "$data/pictures" | grep -q '^\.colour'; then echo "SIG$sig: a temporary file was left"; exit 1; fi
done
echo "SIGTERM and SIGINT end the run cleanly with the picture kept"
