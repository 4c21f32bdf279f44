#!/usr/bin/env bash
# Benchmark of pictures put on the board and on pages, builds in turns (each round runs every
# build once, in the order given): a picture at the bound placed on the board (press until placed)
# and decoded alone, ROUNDS rounds, with the median of each build; then the files behind
# megabytes of metadata (comments, Exif, text), one and four at once, on the board and on a
# picture page's labels, each with its peak memory (/usr/bin/time). The files are made once in
# FOLDER (a few hundred MB: /tmp/bench-boardpicture by default).
# Then (section "parts") files of many small parts: an animated GIF as ImageMagick writes it (60
# frames of 640 x 480 noise, 25 MB) and a GIF of 200,000 comments of 255 bytes placed on the board
# in ROUNDS rounds, with the read calls of ten looks at each, and the ratios of each build's rounds
# to the first build's; and files of a million parts (PNG chunks, JPEG segments, GIF comments) and
# a TIFF with a 50 MB tag (where Qt's TIFF reader is found), a BigTIFF whose tag claims 2^60 - 1
# values before a 50 MB tag, and a 16-bit photo of 4000 x 3000 in 140,000 data chunks of 512
# bytes, each put on the board once per build.
# Then (section "skips") the four JPEGs behind 1,000 comments of 64 KB each, on the board and on a
# picture page's labels, and ten looks at one with a decoding (read calls and bytes read), in
# ROUNDS rounds, with the ratios of each build's rounds to the first build's.
# SECTIONS picks sections ("bound metadata parts skips", all by default).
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
sections=" ${SECTIONS:-bound metadata parts skips} "
wanted() { [[ "$sections" == *" $1 "* ]]; }
value() { sed -n "s/.*[ ]$1=\([0-9.]*\).*/\1/p" <<< "$2"; }

wanted bound && for round in $(seq "$rounds"); do
  for build in "${builds[@]}"; do
    line=$(bench "$build" bound)
    placed=$(sed -n 's/.*placed_ms=\([0-9]*\).*/\1/p' <<< "$line")
    stall=$(sed -n 's/.*longest_stall_ms=\([0-9]*\).*/\1/p' <<< "$line")
    decoded=$(bench "$build" decode | sed -n 's/.*: \([0-9]*\) ms/\1/p')
    echo "round $round $build placed_ms=$placed decode_ms=$decoded stall_ms=$stall" | tee -a "$log"
  done
done
wanted bound && for build in "${builds[@]}"; do
  for key in placed_ms decode_ms stall_ms; do
    median=$(grep " $build " "$log" | sed -n "s/.* $key=\([0-9]*\).*/\1/p" | sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}')
    echo "median $build $key=$median"
  done
done

wanted metadata && for case in plain com app1 text; do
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

if wanted parts; then
  [[ -f "$folder/anim60.gif" ]] ||
    ${CONVERT:-convert} -size 640x480 xc: +noise Random -duplicate 59 -delay 10 "$folder/anim60.gif"
  for round in $(seq "$rounds"); do
    for build in "${builds[@]}"; do
      for case in anim gifcomments; do
        board=$(bench "$build" "$case" 1 board)
        look=$(bench "$build" "$case" 1 look)
        echo "parts round $round $build $case placed_ms=$(value placed_ms "$board") stall_ms=$(value longest_stall_ms "$board") look_ms=$(value median_ms "$look") reads=$(value reads "$look")" |
          tee -a "$log"
      done
    done
  done
  # Each round's figure over the first build's in the same round; the median of those.
  for case in anim gifcomments; do
    for build in "${builds[@]:1}"; do
      for key in placed_ms stall_ms look_ms reads; do
        median=$(for round in $(seq "$rounds"); do
                   first=$(grep "^parts round $round ${builds[0]} $case " "$log" | sed -n "s/.* $key=\([0-9.]*\).*/\1/p")
                   this=$(grep "^parts round $round $build $case " "$log" | sed -n "s/.* $key=\([0-9.]*\).*/\1/p")
                   awk -v a="$this" -v b="$first" 'BEGIN { if (b > 0) printf "%.3f\n", a / b }'
                 done | sort -n | awk '{v[NR]=$1} END {if (NR) print v[int((NR+1)/2)]}')
        echo "ratio $case $build/${builds[0]} $key=$median"
      done
    done
  done
  for case in gifmillion pngmillion jpegmillion tifftag bigtiffclaim pngchunks; do
    for build in "${builds[@]}"; do
      echo "$build $(bench "$build" "$case" 1 board) | $(/usr/bin/time -f "maxrss_kb=%M" "$build/bin/bench_boardpicture" "$folder" "$case" 1 look 2>&1 | grep 'look\|maxrss' | tr '\n' ' ')"
    done
  done
fi

if wanted skips; then
  for round in $(seq "$rounds"); do
    for build in "${builds[@]}"; do
      board=$(bench "$build" com 4 board)
      labels=$(bench "$build" com 4 labels)
      look=$(bench "$build" com 1 look)
      echo "skips round $round $build board_ms=$(value placed_ms "$board") board_stall_ms=$(value longest_stall_ms "$board") labels_ms=$(value all_ms "$labels") labels_stall_ms=$(value longest_stall_ms "$labels") look_ms=$(value median_ms "$look") reads=$(value reads "$look") read_bytes=$(value read_bytes "$look") decode_read_bytes=$(value decode_read_bytes "$look")" |
        tee -a "$log"
    done
  done
  for build in "${builds[@]:1}"; do
    for key in board_ms board_stall_ms labels_ms labels_stall_ms look_ms reads read_bytes decode_read_bytes; do
      ratios=$(for round in $(seq "$rounds"); do
                 first=$(grep "^skips round $round ${builds[0]} " "$log" | sed -n "s/.* $key=\([0-9.]*\).*/\1/p")
                 this=$(grep "^skips round $round $build " "$log" | sed -n "s/.* $key=\([0-9.]*\).*/\1/p")
                 awk -v a="$this" -v b="$first" 'BEGIN { if (b > 0) printf "%.3f\n", a / b }'
               done | sort -n)
      echo "ratio com $build/${builds[0]} $key median=$(awk '{v[NR]=$1} END {if (NR) print v[int((NR+1)/2)]}' <<< "$ratios") below_1=$(awk '$1 < 1' <<< "$ratios" | wc -l)/$(wc -l <<< "$ratios")"
    done
  done
fi
