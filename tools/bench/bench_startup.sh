#!/usr/bin/env bash
# Start-up benchmark: vemo from its start to the first painted home page, against a bare
# QWebEngineView program showing the same page (bench_bare_webview), interleaved.
# Usage: bench_startup.sh BUILD_DIR [ROUNDS]   (vemo and bench_bare_webview built there, Release;
#        run by hand, not by ctest). PLATFORM=xcb runs both under a fresh Xvfb instead of offscreen.
# The home page is served on loopback (tools/bench/startup.py); vemo takes it as its online
# home page, and "localhost" as the host of its network probe, so it starts online. Both
# come through the environment, which the bare view ignores: both programs are started alike
# (through env, vemo's start took some milliseconds more). Each vemo run gets a fresh
# program folder copy's user data and runtime folder.
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
rounds=${2:-7}
work=$(mktemp -d)
cleanup() { [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

# vemo keeps its user data beside the program: a copy of the program folder of our own.
mkdir -p "$work/prog" "$work/runtime"
chmod 700 "$work/runtime"
cp "$build/bin/vemo" "$work/prog/"
cp -r "$build/bin/offline_edition" "$work/prog/" 2>/dev/null || true
cp "$build/bin/libvemo_video_engine.so" "$work/prog/"

export XDG_RUNTIME_DIR=$work/runtime HOME=$work
export QTWEBENGINE_DISABLE_SANDBOX=1
export VEMO_SERVICES_INI=$work/services.ini VEMO_PLATFORM_PROBE_HOST=localhost
: > "$VEMO_SERVICES_INI"
if [ "${PLATFORM:-offscreen}" = xcb ]; then
  display=:$((90 + RANDOM % 100))
  Xvfb "$display" -screen 0 1600x900x24 -nolisten tcp > /dev/null 2>&1 &
  xvfb=$!
  sleep 1
  export DISPLAY=$display QT_QPA_PLATFORM=xcb
else
  # Offscreen has no OpenGL: the engine draws in software (vemo sets this itself).
  export QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software
fi

# The page address reaches vemo as its home page setting (startup.py puts it in the
# environment); bare gets it on its command line.
/usr/bin/python3 "$here/startup.py" "$rounds" \
  "bare=$build/bin/bench_bare_webview {url}" \
  "vemo=$work/prog/vemo"
