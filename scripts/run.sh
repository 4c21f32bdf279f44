#!/usr/bin/env bash
# Sets up a Debian 12 machine for the programs (scripts/install-deps.sh: nothing only the tests
# need), builds the programs (not the tests or benchmarks), starts the local platform stand-in and
# runs vemo against it. Arguments are passed to vemo.
#
# Settings (environment):
#   VEMO_BUILD_JOBS     build jobs (default: every core, $(nproc))
#   VEMO_BUILD_DIR      build folder (default: build/)
#   CMAKE_BUILD_TYPE    Debug (default) or Release
#   VEMO_DEBUG_INFO     ON to compile with debug info (default OFF: the build stays near 1 GB)
#   VEMO_XVFB_DISPLAY   without a display, vemo runs on this virtual screen (default :77), 1600x900
#
# Ctrl+C, closing the terminal or ending this script ends vemo as its window's × does (the open page
# is saved), then stops the stand-in and the virtual screen once vemo has ended.
set -euo pipefail
source "$(dirname "$0")/env.sh"
jobs=$VEMO_JOBS   # VEMO_BUILD_JOBS, checked by env.sh

bash "$VEMO_ROOT/scripts/install-deps.sh"
start=$(date +%s)
cmake -S "$VEMO_ROOT" -B "$VEMO_BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="${CMAKE_BUILD_TYPE:-Debug}" \
  -DVEMO_DEBUG_INFO="${VEMO_DEBUG_INFO:-OFF}" >/dev/null
# What runs: the two programs (with the libraries they link), the emulator and the course templates
# beside them.
cmake --build "$VEMO_BUILD_DIR" -j "$jobs" --target vemo vemo_flashplayer vemo_ruffle vemo_course_templates
echo "run: programs built in $(( $(date +%s) - start )) s with $jobs jobs"

standin_dir=$VEMO_BUILD_DIR/standin-run
xvfb_pid=""
cleanup() {
  bash "$VEMO_ROOT/tools/platform-standin/stop.sh" "$standin_dir" || true
  if [[ -n "$xvfb_pid" ]]; then kill "$xvfb_pid" 2>/dev/null || true; fi
}
trap cleanup EXIT
bash "$VEMO_ROOT/tools/platform-standin/start.sh" "$standin_dir"
export VEMO_SERVICES_INI=$standin_dir/services.ini

if [[ $(id -u) -eq 0 ]]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  display=${VEMO_XVFB_DISPLAY:-:77}
  # In a session of its own: a closed terminal's hang-up must not take the screen from vemo.
  setsid Xvfb "$display" -screen 0 1600x900x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 50); do [[ -e "/tmp/.X11-unix/X${display#:}" ]] && break; sleep 0.1; done
  if ! kill -0 "$xvfb_pid" 2>/dev/null; then
    echo "run: the virtual screen $display did not start (taken? set VEMO_XVFB_DISPLAY)" >&2
    exit 1
  fi
  export DISPLAY=$display
  echo "run: vemo is on the virtual screen $DISPLAY (see README, \"Seeing the window\")"
fi
# vemo in a session of its own: the terminal's Ctrl+C and hang-up reach it once, from here, as
# one SIGTERM each (a second one ends it at once).
setsid "$VEMO_BUILD_DIR/bin/vemo" "$@" &
vemo_pid=$!
echo "$vemo_pid" > "$VEMO_BUILD_DIR/vemo.pid"
echo "run: vemo runs as process $vemo_pid; Ctrl+C or 'kill $vemo_pid' ends it"
trap 'kill -TERM "$vemo_pid" 2>/dev/null || true' INT TERM HUP
# A trapped signal ends a wait early: wait again until vemo itself has ended.
while kill -0 "$vemo_pid" 2>/dev/null; do
  wait "$vemo_pid" || true
done
rm -f "$VEMO_BUILD_DIR/vemo.pid"
