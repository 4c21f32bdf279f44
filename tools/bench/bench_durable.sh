#!/usr/bin/env bash
# Benchmark of the durable replaces against the minimum durable replace of the same bytes: a
# course save of 1,000 pages and of 20 pages (CourseFileSet::write over generated courses'
# navigation files) and an update placing of 50 files / 29 MiB (staged as the downloader writes,
# then UpdatePlacing::place), each against writing each new file, fsyncing it, renaming it over
# the old one and fsyncing the folder, in one interleaved run in one process (bench_durable).
# Prints the SHA-256 throughput of libcrypto and Qt, then one line per row ending in
# ratio=<ours / minimum> (the median of the rounds' ratios).
# Usage: bench_durable.sh BUILD_DIR [ROUNDS]   (bench_durable built there, Release; by hand, not by ctest)
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
rounds=${2:-15}
here=$(cd "$(dirname "$0")" && pwd)
work=$build/bench-durable
rm -rf "$work"; mkdir -p "$work"
trap 'rm -rf "$work"' EXIT
for pages in 1000 20; do
  /usr/bin/python3 "$here/../coursegen/make_course.py" "$work/course$pages" "$pages" > /dev/null
done
"$build/bin/bench_durable" "$work/course1000" "$work/course20" "$work/run" --rounds "$rounds"
