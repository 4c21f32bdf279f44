#!/usr/bin/env bash
# Benchmark of opening a course: its three navigation files (course tree, frame, minFrame)
# loaded into the course tree and the course model, against cat of the same files, for
# generated PC courses of 1,000, 2,000, 4,000 and 8,000 pages. The two are interleaved
# (cat, load, cat, load, ...) for ROUNDS rounds, so that a busy machine weighs on both alike;
# each load is the median of three timed runs of bench_navigation after one untimed run in the
# same process.
# Prints per size the median and minimum of each, load / cat, and the growth of the load
# against 1,000 pages, by the clock and by processor time (which a busy machine disturbs less);
# then once with the column status requests (6039) to a stand-in of its own.
# Usage: bench_navigation.sh BUILD_DIR [ROUNDS]   (bench_navigation built there, Release; by hand)
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
rounds=${2:-9}
here=$(cd "$(dirname "$0")" && pwd)
bench=$build/bin/bench_navigation
work=$build/bench-navigation
py=/usr/bin/python3
sizes=(1000 2000 4000 8000)
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}

rm -rf "$work"; mkdir -p "$work"
median() { sort -n | awk '{v[NR]=$1} END{print v[int((NR+1)/2)]}'; }
minimum() { sort -n | head -1; }
now() { date +%s%N; }
field() { sed -n "s/.* $1=\([^ ]*\).*/\1/p" <<< " $2"; }

for n in "${sizes[@]}"; do
  "$py" "$here/../coursegen/make_course.py" "$work/course$n" "$n" > /dev/null
  : > "$work/cat$n"; : > "$work/load$n"; : > "$work/cpu$n"
done

for r in $(seq "$rounds"); do
  for n in "${sizes[@]}"; do
    project=$work/course$n
    s=$(now)
    cat "$project/vemoyw/js/json.js" "$project/vemoyw/frame/js/json.js" "$project/vemoyw/minFrame/js/json.js" > /dev/null
    e=$(now)
    echo "scale=3; ($e - $s) / 1000000" | bc >> "$work/cat$n"
    line=$("$bench" "$project" --runs 3 --warmup 1 2>/dev/null) || { echo "round trip differs: $line"; exit 1; }
    load=$(field load_ms "$line")
    echo "${load#*/}" >> "$work/load$n"
    cpu=$(field load_cpu_ms "$line")
    echo "${cpu#*/}" >> "$work/cpu$n"
    [ "$r" = 1 ] && echo "$line" > "$work/line$n"
  done
done

echo "$rounds rounds, cat and load interleaved; ms"
printf '%-6s %-7s %-8s %-18s %-18s %-18s %-16s %-16s %s\n' pages columns bytes 'cat (med/min)' 'load (med/min)' \
  'load/cat (med/min)' 'vs 1,000 (med/min)' 'cpu (med/min)' 'cpu vs 1,000'
base=$(median < "$work/load1000"); basemin=$(minimum < "$work/load1000")
cbase=$(median < "$work/cpu1000"); cbasemin=$(minimum < "$work/cpu1000")
for n in "${sizes[@]}"; do
  cm=$(median < "$work/cat$n"); cn=$(minimum < "$work/cat$n")
  lm=$(median < "$work/load$n"); ln=$(minimum < "$work/load$n")
  um=$(median < "$work/cpu$n"); un=$(minimum < "$work/cpu$n")
  line=$(cat "$work/line$n")
  printf '%-6s %-7s %-8s %-18s %-18s %-18s %-16s %-16s %s\n' "$n" "$(field columns "$line")" "$(field bytes "$line")" \
    "$cm/$cn" "$lm/$ln" "$(echo "scale=2; $lm / $cm" | bc)/$(echo "scale=2; $ln / $cn" | bc)" \
    "$(echo "scale=2; $lm / $base" | bc)/$(echo "scale=2; $ln / $basemin" | bc)" "$um/$un" \
    "$(echo "scale=2; $um / $cbase" | bc)/$(echo "scale=2; $un / $cbasemin" | bc)"
  [ "$(field roundtrip "$line")" = identical ] || echo "round trip: $(field roundtrip "$line")"
done

echo "== with the column status requests to a local stand-in (1,000 pages, one request per column)"
standin=$here/../platform-standin
state=$build/bench-standin
bash "$standin/start.sh" "$state" > /dev/null
trap 'bash "$standin/stop.sh" "$state" >/dev/null 2>&1 || true' EXIT
VEMO_SERVICES_INI=$state/services.ini "$bench" "$work/course1000" --gateway --runs 3 2>/dev/null
