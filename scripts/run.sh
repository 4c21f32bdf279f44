#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds, starts the local platform stand-in and runs vemo against it.
set -euo pipefail
source "$(dirname "$0")/env.sh"
bash "$VEMO_ROOT/scripts/install-deps.sh"
bash "$VEMO_ROOT/scripts/build.sh"

standin_dir=$VEMO_BUILD_DIR/standin-run
bash "$VEMO_ROOT/tools/platform-standin/start.sh" "$standin_dir"
trap 'bash "$VEMO_ROOT/tools/platform-standin/stop.sh" "$standin_dir"' EXIT
export VEMO_SERVICES_INI=$standin_dir/services.ini

if [[ $(id -u) -eq 0 ]]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
program=$VEMO_BUILD_DIR/bin/vemo
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  xvfb-run -a -s "-screen 0 1600x900x24" "$program" "$@"
else
  "$program" "$@"
fi
