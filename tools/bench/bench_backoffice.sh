#!/usr/bin/env bash
# Benchmark of the web shell's back office, two builds in turns: ROUNDS rounds (3 by default),
# each running bench_backoffice of OLD_BUILD and then of NEW_BUILD (each a process of its own,
# 3 openings of 教学后台 by default) against a private stand-in whose course_t holds PROJECTS course
# projects (2,000 by default, beside the two demo projects). With "silent" as the fifth argument
# the stand-in's database is stopped (SIGSTOP) first: it keeps its connections and answers none.
# BENCH_ARGS in the environment are bench_backoffice's arguments ("3" by default; "10" for ten
# openings, "1 8000 scroll" to scroll to the end of the list). The display is $DISPLAY when set,
# else a private Xvfb.
# Usage: bench_backoffice.sh OLD_BUILD NEW_BUILD [ROUNDS] [PROJECTS] [silent]
#        (bench_backoffice built in both, Release)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
old=$(cd "${1:?old build folder}" && pwd)
new=$(cd "${2:?new build folder}" && pwd)
rounds=${3:-3}
projects=${4:-2000}
mode=${5:-}

state=$(mktemp -d /tmp/bench-backoffice.XXXXXX)
cleanup() {
  [[ -f $state/mysqld.pid ]] && kill -CONT "$(cat "$state/mysqld.pid")" 2>/dev/null || true
  bash "$here/../platform-standin/stop.sh" "$state" >/dev/null 2>&1 || true
  [[ -n ${xvfb:-} ]] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$state"
}
trap cleanup EXIT
bash "$here/../platform-standin/start.sh" "$state" >/dev/null
export VEMO_SERVICES_INI=$state/services.ini QTWEBENGINE_DISABLE_SANDBOX=1
/usr/bin/python3 - "$state/services.ini" "$projects" <<'PY'
import configparser, sys, pymysql
ini = configparser.ConfigParser(interpolation=None)
ini.read(sys.argv[1], encoding='utf-8')
db = {k: v.strip('"') for k, v in ini['mysql'].items()}
conn = pymysql.connect(host=db['host'], port=int(db['port']), user=db['user'], password=db['password'],
                       database=db['database'], charset='utf8mb4')
with conn.cursor() as cur:
    rows = [(100000 + i, '项目 %d' % i, '第 %d 个项目的概述。' % i, 1, 6, 'cover.png') for i in range(int(sys.argv[2]))]
    cur.executemany('INSERT INTO course_t (project_id, name, summary, status, plan_time, pic) '
                    'VALUES (%s, %s, %s, %s, %s, %s)', rows)
conn.commit()
PY
[[ $mode == silent ]] && kill -STOP "$(cat "$state/mysqld.pid")"

if [[ -z ${DISPLAY:-} ]]; then
  fifo=$(mktemp -u); mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1600x900x24 -nolisten tcp 3>"$fifo" 2>/dev/null &
  xvfb=$!
  read -r -t 20 number < "$fifo"; rm -f "$fifo"
  export DISPLAY=:$number
fi
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
for round in $(seq "$rounds"); do
  for which in old new; do
    [[ $which == old ]] && build=$old || build=$new
    bench=$(find "$build" -name bench_backoffice -type f -perm -u+x | head -1)
    work=$(mktemp -d "$state/run.XXXXXX")
    started=$(date +%s%3N)
    (cd "$work" && "$bench" ${BENCH_ARGS:-3} 2>/dev/null) | sed "s|^|round=$round build=$which |"
    echo "round=$round build=$which run_ms=$(( $(date +%s%3N) - started ))"
  done
done
