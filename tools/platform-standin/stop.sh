#!/usr/bin/env bash
# Stops what start.sh started on STATE_DIR; leaves no process behind.
# Usage: stop.sh [STATE_DIR]   (default: $VEMO_STANDIN_DIR, else ./standin-state)
set -uo pipefail

state=${1:-${VEMO_STANDIN_DIR:-$PWD/standin-state}}
[[ -d "$state" ]] || exit 0
state=$(cd "$state" && pwd)

# True when pid runs and its command line mentions the given text (guards against reused pids).
ours() {
  local pid=$1 text=$2
  [[ -n "$pid" && -r /proc/$pid/cmdline ]] && tr '\0' ' ' < "/proc/$pid/cmdline" | grep -qF -- "$text"
}

stop_pid() {
  local pid=$1 text=$2
  ours "$pid" "$text" || return 0
  kill -TERM "$pid" 2>/dev/null
  for _ in $(seq 1 50); do ours "$pid" "$text" || return 0; sleep 0.1; done
  kill -KILL "$pid" 2>/dev/null
  for _ in $(seq 1 20); do ours "$pid" "$text" || return 0; sleep 0.1; done
  echo "standin: process $pid did not stop" >&2
  return 1
}

rc=0
if [[ -f "$state/server.pid" ]]; then
  stop_pid "$(cat "$state/server.pid")" "standin.py" || rc=1
  rm -f "$state/server.pid"
fi

if [[ -f "$state/mysqld.pid" ]]; then
  pid=$(cat "$state/mysqld.pid")
  sockdir=$(cat "$state/socketdir" 2>/dev/null || true)
  if ours "$pid" "$state/mysql/data"; then
    mariadb-admin --no-defaults --socket="$sockdir/mysqld.sock" -uroot --connect-timeout=2 shutdown \
      >/dev/null 2>&1 || true
    for _ in $(seq 1 100); do ours "$pid" "$state/mysql/data" || break; sleep 0.1; done
  fi
  stop_pid "$pid" "$state/mysql/data" || rc=1
  rm -f "$state/mysqld.pid"
fi

if [[ -f "$state/socketdir" ]]; then
  sockdir=$(cat "$state/socketdir")
  case "$sockdir" in
    /tmp/vemo-standin.*) rm -rf "$sockdir" ;;
    "$state"/run) rm -f "$sockdir/mysqld.sock" ;;
  esac
  rm -f "$state/socketdir"
fi
rm -f "$state/ready.json"
exit $rc
