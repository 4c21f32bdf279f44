#!/usr/bin/env bash
# Benchmark of loading a course's navigation files (course tree, frame, minFrame) into the
# course tree, against cat of the same files, for generated PC courses of 250, 500 and 1,000
# pages; then once with the column status requests (6039) to a stand-in of its own.
# Usage: bench_navigation.sh BUILD_DIR   (bench_navigation built there, Release; run by hand)
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
bench=$build/bin/bench_navigation
work=$build/bench-navigation
py=/usr/bin/python3
runs=${RUNS:-11}
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}

rm -rf "$work"; mkdir -p "$work"
median() { sort -n | awk '{v[NR]=$1} END{print v[int((NR+1)/2)]}'; }
now() { date +%s%N; }

printf '%-6s %-7s %-8s %-10s %-16s %-16s %-12s %s\n' pages columns bytes cat_ms 'load_ms(b/med)' 'write_ms(b/med)' 'load/cat' roundtrip
for n in 250 500 1000; do
  project=$work/course$n
  "$py" "$here/../coursegen/make_course.py" "$project" "$n" > /dev/null
  files=("$project/vemoyw/js/json.js" "$project/vemoyw/frame/js/json.js" "$project/vemoyw/minFrame/js/json.js")
  : > "$work/cat"
  for i in $(seq "$runs"); do
    s=$(now); cat "${files[@]}" > /dev/null; e=$(now)
    echo "scale=3; ($e - $s) / 1000000" | bc >> "$work/cat"
  done
  cat_ms=$(median < "$work/cat")
  line=$("$bench" "$project" --runs "$runs" 2>/dev/null)
  get() { sed -n "s/.* $1=\([^ ]*\).*/\1/p" <<< " $line"; }
  load=$(get load_ms); med=${load#*/}
  printf '%-6s %-7s %-8s %-10s %-16s %-16s %-12s %s\n' "$(get pages)" "$(get columns)" "$(get bytes)" "$cat_ms" \
    "$load" "$(get write_ms)" "$(echo "scale=1; $med / $cat_ms" | bc)" "$(get roundtrip)"
done

echo "== with the column status requests to a local stand-in (1,000 pages, one request per column)"
standin=$here/../platform-standin
state=$build/bench-standin
bash "$standin/start.sh" "$state" > /dev/null
trap 'bash "$standin/stop.sh" "$state" >/dev/null 2>&1 || true' EXIT
VEMO_SERVICES_INI=$state/services.ini "$bench" "$work/course1000" --gateway --runs 3 2>/dev/null
