#!/usr/bin/env bash
# Starts the local platform stand-in: a private MariaDB with the demo databases, the web API,
# HTTP file server and home page, and the FTP server, all on free loopback ports.
# Usage: start.sh [STATE_DIR]   (default: $VEMO_STANDIN_DIR, else ./standin-state)
# Writes STATE_DIR/services.ini and returns once every service answers.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
state=${1:-${VEMO_STANDIN_DIR:-$PWD/standin-state}}
mkdir -p "$state"
state=$(cd "$state" && pwd)
py=/usr/bin/python3          # Debian's interpreter: the one with pymysql and pyftpdlib

# A previous instance on this folder goes first.
bash "$here/stop.sh" "$state" >/dev/null 2>&1 || true
rm -f "$state/ready.json" "$state/services.ini"

# A start that fails or is interrupted half way takes down what it has started so far.
started=0
trap '(( started )) || bash "$here/stop.sh" "$state" >/dev/null 2>&1 || true' EXIT
trap 'exit 130' INT TERM HUP

db_user=vemo
db_password=vemo-standin

# The socket path must stay under ~107 bytes.
if (( ${#state} > 80 )); then
  sockdir=$(mktemp -d /tmp/vemo-standin.XXXXXX)
else
  sockdir=$state/run
  mkdir -p "$sockdir"
fi
echo "$sockdir" > "$state/socketdir"
sock=$sockdir/mysqld.sock

free_port() {
  "$py" -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

fail() {
  echo "standin: $*" >&2
  [[ -f "$state/mysql/error.log" ]] && tail -20 "$state/mysql/error.log" >&2
  [[ -f "$state/standin.log" ]] && tail -20 "$state/standin.log" >&2
  bash "$here/stop.sh" "$state" >/dev/null 2>&1 || true
  exit 1
}

# MariaDB: an initialised data folder is kept as a template, each start begins from a fresh copy.
# Small InnoDB files keep the folder small and the copy quick.
innodb_opts=(--innodb-log-file-size=8M --innodb-autoextend-increment=4 --innodb-temp-data-file-path=ibtmp1:4M:autoextend)
mkdir -p "$state/mysql"
if [[ ! -d "$state/mysql/template/mysql" ]]; then
  rm -rf "$state/mysql/template"
  mariadb-install-db --no-defaults --user=root --datadir="$state/mysql/template" \
    --auth-root-authentication-method=socket --skip-test-db "${innodb_opts[@]}" \
    > "$state/mysql/install.log" 2>&1 \
    || fail "mariadb-install-db failed (see $state/mysql/install.log)"
fi
rm -rf "$state/mysql/data"
cp -a "$state/mysql/template" "$state/mysql/data"

mysql_port=$(free_port)
setsid mariadbd --no-defaults --user=root --datadir="$state/mysql/data" \
  --socket="$sock" --port="$mysql_port" --bind-address=127.0.0.1 \
  --pid-file="$state/mysql/mysqld.pid" --log-error="$state/mysql/error.log" \
  --character-set-server=utf8mb4 --collation-server=utf8mb4_unicode_ci \
  --sql-mode=NO_ENGINE_SUBSTITUTION \
  --skip-log-bin --innodb-buffer-pool-size=64M "${innodb_opts[@]}" \
  </dev/null >/dev/null 2>&1 &
mysqld_pid=$!
echo "$mysqld_pid" > "$state/mysqld.pid"
# Waits go by the clock, not by a count of tries: on a busy two-core machine a try itself takes long.
deadline=$((SECONDS + 90))
while (( SECONDS < deadline )); do
  mariadb-admin --no-defaults --socket="$sock" -uroot --connect-timeout=1 ping >/dev/null 2>&1 && break
  kill -0 "$mysqld_pid" 2>/dev/null || fail "mariadbd died"
  sleep 0.1
done
mariadb-admin --no-defaults --socket="$sock" -uroot ping >/dev/null 2>&1 || fail "mariadbd did not answer"

# The dictionary of the common characters, generated from the npm package cnchar that
# scripts/install-deps.sh puts into third_party/cnchar (kept in the state's cache per version and script).
# Without the package the stand-in keeps only the demo characters, and says so.
dictionary=""
cnchar=$here/../../third_party/cnchar
cnchar_package=$cnchar/node_modules/cnchar/package.json
if [[ -f "$cnchar_package" ]] && command -v node >/dev/null 2>&1; then
  cnchar_version=$("$py" -c 'import json, sys; print(json.load(open(sys.argv[1]))["version"])' "$cnchar_package")
  dictionary=$state/cache/dictionary-$cnchar_version-$(md5sum < "$here/make_dictionary.js" | cut -c1-8).sql
  if [[ ! -s "$dictionary" ]]; then
    mkdir -p "$state/cache"
    node "$here/make_dictionary.js" "$cnchar" > "$dictionary.tmp" || fail "generating the dictionary failed"
    mv "$dictionary.tmp" "$dictionary"
  fi
else
  echo "standin: third_party/cnchar is missing (scripts/install-deps.sh installs it): the dictionary holds only the demo characters" >&2
fi

{
  cat "$here"/sql/*.sql
  [[ -n "$dictionary" ]] && cat "$dictionary"
  for host in localhost 127.0.0.1; do
    echo "CREATE USER IF NOT EXISTS '$db_user'@'$host' IDENTIFIED BY '$db_password';"
    for db in tarqo_pt resource_auto; do
      echo "GRANT ALL PRIVILEGES ON \`$db\`.* TO '$db_user'@'$host';"
    done
  done
} | mariadb --no-defaults --socket="$sock" -uroot --default-character-set=utf8mb4 \
  || fail "loading the schema failed"

# Web API, file server, home page and FTP server: one process. With VEMO_STANDIN_STOP_WITH_PARENT=1
# (the test fixture) it stops everything once the process that ran start.sh has ended, so that an
# interrupted test run leaves nothing behind.
owner_args=()
[[ "${VEMO_STANDIN_STOP_WITH_PARENT:-}" == 1 ]] && owner_args=(--owner-pid "$PPID")
setsid "$py" "$here/standin.py" --state "$state" --mysql-port "$mysql_port" \
  --mysql-user "$db_user" --mysql-password "$db_password" "${owner_args[@]}" \
  </dev/null >"$state/standin.log" 2>&1 &
server_pid=$!
echo "$server_pid" > "$state/server.pid"
# The first start on a machine also encodes the demo videos (kept in the state's cache).
deadline=$((SECONDS + 180))
while (( SECONDS < deadline )); do
  [[ -f "$state/ready.json" ]] && break
  kill -0 "$server_pid" 2>/dev/null || fail "the stand-in server died"
  sleep 0.05
done
[[ -f "$state/ready.json" ]] || fail "the stand-in server did not get ready"

read -r http_port ftp_port < <("$py" -c 'import json,sys; d=json.load(open(sys.argv[1])); print(d["http_port"], d["ftp_port"])' "$state/ready.json")
started=1
cat <<EOF
platform stand-in running (state folder $state)
  web API, update API: http://127.0.0.1:$http_port/api/...
  home page:           http://127.0.0.1:$http_port/home/index.html
  file server:         http://127.0.0.1:$http_port/files/
  fault switches:      http://127.0.0.1:$http_port/_control?path=...&fault=...   request log: /_log
  FTP server:          ftp://127.0.0.1:$ftp_port/ (folder $state/ftp)
  MariaDB:             127.0.0.1:$mysql_port, socket $sock (user $db_user)
  settings file:       $state/services.ini
  stop with:           bash $here/stop.sh $state
EOF
