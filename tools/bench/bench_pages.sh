#!/usr/bin/env bash
# Benchmark of opening heavy pages in the editor window (bench_pages): an exercise page of 50,
# 100, 200 and 400 questions, a new-character page of 100, 250 and 500 characters and a goals
# page of 25, 50 and 100 goals, each opened from the column's page strip after a light page, in
# generated 20-page courses (PC; mobile for the goals). With KINDS "words" instead: word pages
# one to four, the character writing, dictation and new-word test pages and the (mobile) pinyin
# words page with 50, 100, 200 and 400 items, each in a course made with that page
# (make_course.py --page KIND:N); "all" both.
# The sizes are interleaved for ROUNDS rounds (each the median of three openings in one
# process). Prints per size the median and minimum by the clock and by processor time, the
# processor time until every item is on show ("all": the exercise page places its cards past
# the first screen right after its first paint; "-" for a bench_pages that does not time it),
# the time per question or character, and the growth against the smallest size.
# Usage: bench_pages.sh BUILD_DIR [ROUNDS] [heavy|words|all]   (bench_pages built there, Release;
# run by hand; default heavy)
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
rounds=${2:-5}
here=$(cd "$(dirname "$0")" && pwd)
bench=$build/bin/bench_pages
work=$build/bench-pages
py=/usr/bin/python3
set=${3:-heavy}
heavy=(lianxi:50 lianxi:100 lianxi:200 lianxi:400 shengzi:100 shengzi:250 shengzi:500 ydMubiao:25 ydMubiao:50
       ydMubiao:100)
words=()
for k in zici1 zici2 zici3 zici4 shuxie tingxie ceyan ydPinYinZiCi; do
  for n in 50 100 200 400; do words+=("$k:$n"); done
done
case $set in
  heavy) cases=("${heavy[@]}") ;;
  words) cases=("${words[@]}") ;;
  all) cases=("${heavy[@]}" "${words[@]}") ;;
  *) echo "no such set: $set"; exit 2 ;;
esac
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}

rm -rf "$work"; mkdir -p "$work"
median() { sort -n | awk '{v[NR]=$1} END{print v[int((NR+1)/2)]}'; }
minimum() { sort -n | head -1; }
field() { sed -n "s/.* $1=\([^ ]*\).*/\1/p" <<< " $2"; }

"$py" "$here/../coursegen/make_course.py" "$work/course" 20 > /dev/null
"$py" "$here/../coursegen/make_course.py" "$work/mobile" 20 --mobile > /dev/null
courseOf() {
  case ${1%%:*} in
    lianxi|shengzi) echo "$work/course" ;;
    ydMubiao) echo "$work/mobile" ;;
    *) echo "$work/c-${1/:/-}" ;;
  esac
}
for c in "${cases[@]}"; do
  : > "$work/wall${c/:/-}"; : > "$work/cpu${c/:/-}"; : > "$work/all${c/:/-}"
  case ${c%%:*} in
    lianxi|shengzi|ydMubiao) ;;
    yd*) "$py" "$here/../coursegen/make_course.py" "$(courseOf "$c")" 20 --mobile --page "$c" > /dev/null ;;
    *) "$py" "$here/../coursegen/make_course.py" "$(courseOf "$c")" 20 --page "$c" > /dev/null ;;
  esac
done

for r in $(seq "$rounds"); do
  for c in "${cases[@]}"; do
    course=$(courseOf "$c")
    line=$(cd "$build/bin" && "$bench" "$course" "${c%%:*}" "${c##*:}" --runs 3 2>/dev/null)
    [ "$(field items "$line")" = "${c##*:}" ] || { echo "not every item shown: $line"; exit 1; }
    wall=$(field open_ms "$line"); cpu=$(field open_cpu_ms "$line")
    echo "${wall#*/}" >> "$work/wall${c/:/-}"
    echo "${cpu#*/}" >> "$work/cpu${c/:/-}"
    all=$(field all_cpu_ms "$line")
    [ -z "$all" ] || echo "${all#*/}" >> "$work/all${c/:/-}"
  done
done

echo "$rounds rounds interleaved; ms (median/minimum)"
printf '%-12s %-6s %-18s %-18s %-18s %-14s %s\n' page items 'open' 'cpu' 'all cpu' 'cpu per item' \
  'cpu vs smallest (med)'
declare -A base
for c in "${cases[@]}"; do
  kind=${c%%:*}; n=${c##*:}
  wm=$(median < "$work/wall${c/:/-}"); wn=$(minimum < "$work/wall${c/:/-}")
  cm=$(median < "$work/cpu${c/:/-}"); cn=$(minimum < "$work/cpu${c/:/-}")
  am=-; an=-
  if [ -s "$work/all${c/:/-}" ]; then am=$(median < "$work/all${c/:/-}"); an=$(minimum < "$work/all${c/:/-}"); fi
  [ -n "${base[$kind]:-}" ] || base[$kind]="$cm $n"
  read -r bc bn <<< "${base[$kind]}"
  printf '%-12s %-6s %-18s %-18s %-18s %-14s %s\n' "$kind" "$n" "$wm/$wn" "$cm/$cn" "$am/$an" \
    "$(echo "scale=3; $cm / $n" | bc)" \
    "$(echo "scale=2; $cm / $bc" | bc)x for $(echo "scale=0; $n / $bn" | bc)x"
done
