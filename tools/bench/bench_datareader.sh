#!/usr/bin/env bash
# Benchmark of the data reader against the script engine it replaced.
# Usage: bench_datareader.sh BUILD_DIR [ROUNDS]   (bench_datareader built there; run by hand, not by ctest)
# Makes the page data files of a 1,000-page course in BUILD_DIR/bench-pagedata, reads them
# all both ways, interleaved, and prints the time per file and the ratio.
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$build/bench-pagedata
rm -rf "$work"
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 "$here/make_pagedata.py" "$work" 1000
"$build/bin/bench_datareader" "$work" "${2:-7}"
