#!/usr/bin/env bash
# Benchmark of opening a course on a slow platform: the editor window (bench_editor) opening
# generated PC courses of 20, 200 and 1,000 columns (5 pages a column) to their first page,
# once without platform requests ("offline") and once asking a stand-in of its own whose web
# API answers each column status request (6039) with its slow fault, dribbled over DELAY_MS
# (50 by default). The two are interleaved for ROUNDS rounds; one opening per run.
# Prints per size the median and minimum of each, the difference, and that difference in
# answers of DELAY_MS ("round trips" more than offline).
# Usage: bench_opening.sh BUILD_DIR [ROUNDS]   (bench_editor built there, Release; run by hand)
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
rounds=${2:-3}
delay=${DELAY_MS:-50}
here=$(cd "$(dirname "$0")" && pwd)
bench=$build/bin/bench_editor
work=$build/bench-opening
py=/usr/bin/python3
columns=(20 200 1000)
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}

rm -rf "$work"; mkdir -p "$work"
median() { sort -n | awk '{v[NR]=$1} END{print v[int((NR+1)/2)]}'; }
minimum() { sort -n | head -1; }
open_ms() { sed -n 's/.* open_ms=\([^/]*\)\/.*/\1/p' <<< " $1"; }

standin=$here/../platform-standin
state=$build/bench-opening-standin
bash "$standin/start.sh" "$state" > /dev/null
trap 'bash "$standin/stop.sh" "$state" >/dev/null 2>&1 || true' EXIT
api=$(sed -n 's/^api_base="\(.*\)"/\1/p' "$state/services.ini" | head -1)
curl -s "$api/_control?path=/api/Platform/QueryList&match=js_page_t&fault=slow&delay_ms=$delay" > /dev/null

for c in "${columns[@]}"; do
  "$py" "$here/../coursegen/make_course.py" "$work/course$c" $((c * 5)) > /dev/null
  : > "$work/offline$c"; : > "$work/slow$c"
done

for r in $(seq "$rounds"); do
  for c in "${columns[@]}"; do
    line=$(cd "$build/bin" && "$bench" "$work/course$c" --runs 1 2>/dev/null)
    open_ms "$line" >> "$work/offline$c"
    line=$(cd "$build/bin" && VEMO_SERVICES_INI=$state/services.ini "$bench" "$work/course$c" --gateway --runs 1 2>/dev/null)
    open_ms "$line" >> "$work/slow$c"
  done
done

echo "$rounds rounds, offline and slow platform ($delay ms an answer) interleaved; ms"
printf '%-8s %-18s %-20s %-12s %s\n' columns 'offline (med/min)' 'slow (med/min)' 'difference' "in ${delay} ms answers"
for c in "${columns[@]}"; do
  om=$(median < "$work/offline$c"); on=$(minimum < "$work/offline$c")
  sm=$(median < "$work/slow$c"); sn=$(minimum < "$work/slow$c")
  d=$(echo "scale=1; $sm - $om" | bc)
  printf '%-8s %-18s %-20s %-12s %s\n' "$c" "$om/$on" "$sm/$sn" "$d" "$(echo "scale=1; $d / $delay" | bc)"
done
