#!/usr/bin/env bash
# Benchmark of pictures put on the board and on pages, builds in turns (each round runs every
# build once, in the order given): a picture at the bound placed on the board (press until placed)
# and decoded alone, ROUNDS rounds, with the median of each build; then the files behind
# megabytes of metadata (comments, Exif, text), one and four at once, on the board and on a
# picture page's labels, each with its peak memory (/usr/bin/time). The files are made once in
# FOLDER (a few hundred MB: /tmp/bench-boardpicture by default).
# Usage: bench_boardpicture.sh ROUNDS BUILD_DIR...   (bench_boardpicture built there, Release)
set -euo pipefail
rounds=${1:?rounds}
shift
builds=("$@")
folder=${FOLDER:-/tmp/bench-boardpicture}
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
mkdir -p "$folder"
log=$(mktemp)
trap 'rm -f "$log"' EXIT

bench() { "$1/bin/bench_boardpicture" "$folder" "${@:2}" 2>/dev/null; }

for round in $(seq "$rounds"); do
  for build in "${builds[@]}"; do
    line=$(bench "$build" bound)
    placed=$(sed -n 's/.*placed_ms=\([0-9]*\).*/\1/p' <<< "$line")
    stall=$(sed -n 's/.*longest_stall_ms=\([0-9]*\).*/\1/p' <<< "$line")
    decoded=$(bench "$build" decode | sed -n 's/.*: \([0-9]*\) ms/\1/p')
    echo "round $round $build placed_ms=$placed decode_ms=$decoded stall_ms=$stall" | tee -a "$log"
  done
done
for build in "${builds[@]}"; do
  for key in placed_ms decode_ms stall_ms; do
    median=$(grep " $build " "$log" | sed -n "s/.* $key=\([0-9]*\).*/\1/p" | sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}')
    echo "median $build $key=$median"
  done
done

for case in plain com app1 text; do
  for count in 1 4; do
    for where in board labels; do
      for build in "${builds[@]}"; do
        line=$(/usr/bin/time -f "maxrss_kb=%M" "$build/bin/bench_boardpicture" "$folder" "$case" "$count" "$where" 2>&1 |
               grep -v 'QStandardPaths\|propagateSizeHints\|not shown' | tr '\n' ' ')
        echo "$build $line"
      done
    done
  done
done
