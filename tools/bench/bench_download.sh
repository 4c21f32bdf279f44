#!/usr/bin/env bash
# Benchmark of the package downloader (FileDownloaderA) against curl -o, by CPU time.
# Usage: bench_download.sh BUILD_DIR [ROUNDS]   (bench_download built there, Release; run by hand,
#        not by ctest). Serves a 200 MB package and a 1 KB one on loopback (tools/bench/download.py);
# ROUNDS (7 by default) interleaved rounds of both programs on both files. The transfer CPU is
# the 200 MB run's CPU less the 1 KB run's (each program's own start and end), the figure that
# counts inside the running vemo; the whole-process figures are printed too.
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
rounds=${2:-7}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
head -c $((200 * 1024 * 1024)) /dev/urandom > "$work/big.zip"
head -c 1024 /dev/urandom > "$work/small.zip"
mkdir "$work/out"
/usr/bin/python3 "$here/download.py" "$work/big.zip" "$work/small.zip" "$rounds" "$work/out" \
  "curl=curl -s -o {out} {url}" \
  "ours=$build/bin/bench_download {url} {out}"
