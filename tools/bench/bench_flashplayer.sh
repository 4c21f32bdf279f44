#!/usr/bin/env bash
# Start-up of vemo_flashplayer under Xvfb: process start to the movie's first frame on the screen,
# and the peak memory of the player and its web engine processes. Run by hand.
# Usage: bench_flashplayer.sh BUILD_DIR [RUNS]
set -euo pipefail
build=$(cd "$1" && pwd)
runs=${2:-5}
here=$(cd "$(dirname "$0")" && pwd)
display=:$((200 + RANDOM % 200))
Xvfb "$display" -screen 0 1600x900x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
sleep 1
[[ $(id -u) -eq 0 ]] && export QTWEBENGINE_DISABLE_SANDBOX=1
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$build/xdg-runtime}
# courseware.swf in a 1440 x 810 window centred on 1600 x 900: the stage's sky at the screen's centre.
for i in $(seq 1 "$runs"); do
  echo "run $i"
  /usr/bin/python3 "$here/firstframe.py" "$display" 799 470 9FD8F5 -- \
    "$build/bin/vemo_flashplayer" -url "$build/testmovies/courseware.swf" -user_type 1
done
