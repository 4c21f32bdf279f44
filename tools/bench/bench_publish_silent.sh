#!/usr/bin/env bash
# A publication with the platform silent, and with it answering, against an earlier build: the time
# until the publication ends (its box, or its toast), old and new build in turns.
# Usage: bench_publish_silent.sh OLD_BUILD_DIR NEW_BUILD_DIR [PAGES] [PAIRS]   (run by hand, not by ctest)
# Each build dir holds bin/bench_publish. Starts a stand-in in NEW_BUILD_DIR/bench-standin and a listener
# that takes connections and never answers. Cases: "api" (the web API silent, the file server answering),
# "all" (both silent), "none" (the platform answering).
set -euo pipefail
old=$(cd "${1:?old build folder}" && pwd)
new=$(cd "${2:?new build folder}" && pwd)
pages=${3:-1000}
pairs=${4:-2}
here=$(cd "$(dirname "$0")" && pwd)
standin=$here/../platform-standin
work=$new/bench-publish-silent
state=$new/bench-standin
py=/usr/bin/python3

rm -rf "$work"; mkdir -p "$work/src" "$work/xdg"; chmod 700 "$work/xdg"
bash "$standin/start.sh" "$state" >/dev/null
"$py" - "$work/silent.port" <<'PY' &
import socket, sys, time
s = socket.socket(); s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(('127.0.0.1', 0)); s.listen(64)
open(sys.argv[1], 'w').write(str(s.getsockname()[1]))
held = []
while True:
    c, _ = s.accept(); held.append(c)   # taken, never answered
PY
silent_pid=$!
trap 'kill "$silent_pid" 2>/dev/null || true; bash "$standin/stop.sh" "$state" >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$work/silent.port" ] && break; sleep 0.1; done
silent=$(cat "$work/silent.port")
export VEMO_SERVICES_INI=$state/services.ini QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work/xdg

name='一年级语文上册基准课程'
"$py" "$here/../coursegen/make_course.py" "$work/src/$name" "$pages" >/dev/null

# One publication of a build in a case: "<ms> <how it ended>".
run() {
  local build=$1 case=$2 id=$3 line
  local -a env=()
  case $case in
    api) env=(VEMO_PLATFORM_API_BASE="http://127.0.0.1:$silent") ;;
    all) env=(VEMO_PLATFORM_API_BASE="http://127.0.0.1:$silent" VEMO_FTP_HOST=127.0.0.1 VEMO_FTP_PORT="$silent") ;;
  esac
  line=$(cd "$work" && env "${env[@]}" "$build/bin/bench_publish" "$work/src/$name" "$id" 2>/dev/null || true)
  rm -rf "$work/src/workTemp" "${state:?}/ftp/work/user_course/$id"
  echo "$(sed 's/.*publish ms=\([0-9]*\).*/\1/' <<< "$line") $(sed 's/.* result=\(.*\) peak_rss_kb=.*/\1/' <<< "$line")"
}

for case in api all none; do
  : > "$work/old.$case"; : > "$work/new.$case"
  for i in $(seq "$pairs"); do
    # Turns: old first in odd pairs, new first in even ones.
    for b in $( ((i % 2)) && echo "old new" || echo "new old"); do
      dir=$old; [ "$b" = new ] && dir=$new
      r=$(run "$dir" "$case" $((92000 + i)))
      echo "$case pair $i $b: ${r%% *} ms, ${r#* }"
      echo "${r%% *}" >> "$work/$b.$case"
    done
  done
  med() { sort -n "$1" | awk '{v[NR]=$1} END{print v[int((NR+1)/2)]}'; }
  o=$(med "$work/old.$case"); n=$(med "$work/new.$case")
  "$py" -c "import sys; print('%s: old median %s ms, new median %s ms, new/old %.2f' % (sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[3])/int(sys.argv[2])))" "$case" "$o" "$n"
done
