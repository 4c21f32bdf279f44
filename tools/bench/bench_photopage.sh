#!/usr/bin/env bash
# Benchmark of a page of phone photos: the longest stall of the GUI thread while COUNT labels
# (20 by default) of 4032 x 3024 JPEGs get their pictures in a window on the screen, ROUNDS
# rounds (5 by default), each a process of its own on a private Xvfb; then the time the program
# takes to end when it is closed with 100 large scans still to decode. The pictures are made
# once in BUILD_DIR/bench-photos.
# Usage: bench_photopage.sh BUILD_DIR [ROUNDS] [COUNT]   (bench_photopage built there, Release)
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
rounds=${2:-5}
count=${3:-20}
bench=$build/bin/bench_photopage
[[ -x $bench ]] || bench=$(find "$build" -name bench_photopage -type f -perm -u+x | head -1)

fifo=$(mktemp -u); mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1600x900x24 -nolisten tcp 3>"$fifo" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb; rm -f "$fifo"' EXIT
read -r -t 20 number < "$fifo"
export DISPLAY=:$number QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
for round in $(seq "$rounds"); do
  "$bench" "$build/bench-photos" "$count" 2>/dev/null
done
for round in $(seq "$rounds"); do
  line=$("$bench" "$build/bench-photos" 100 exit 2>/dev/null)
  ended=$(date +%s%3N)
  closing=$(sed -n 's/.*closing_at_ms=\([0-9]*\).*/\1/p' <<< "$line")
  echo "${line%% closing*} exit_ms=$((ended - closing))"
done
