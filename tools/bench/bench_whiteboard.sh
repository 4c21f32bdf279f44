#!/usr/bin/env bash
# Benchmark of the whiteboard's "erase all", undo and redo on a board of STROKES pen strokes
# (2,000 by default), on a private Xvfb of 3840x2160 (SCREEN=WxH for another), on the blackboard
# and on a still of the screen (the mark-screen board), ROUNDS rounds each; each figure is from
# the click to the end of the board's repaint on the screen.
# Usage: bench_whiteboard.sh BUILD_DIR [ROUNDS] [STROKES]   (bench_whiteboard built there, Release)
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
rounds=${2:-5}
strokes=${3:-2000}
screen=${SCREEN:-3840x2160}
bench=$build/bin/bench_whiteboard
[[ -x $bench ]] || bench=$(find "$build" -name bench_whiteboard -type f -perm -u+x | head -1)

fifo=$(mktemp -u); mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$fifo" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb; rm -f "$fifo"' EXIT
read -r -t 20 number < "$fifo"
export DISPLAY=:$number QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
"$bench" "$strokes" "$rounds"
"$bench" "$strokes" "$rounds" still
