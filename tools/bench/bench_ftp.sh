#!/usr/bin/env bash
# Benchmark of the FTP tool's folder upload against curl, both over one FTP session, to a private vsftpd.
# Usage: bench_ftp.sh BUILD_DIR   (bench_ftp built there, Release; run by hand as root, not by ctest)
# Needs Debian's vsftpd (apt-get install vsftpd). Starts a vsftpd of its own on a loopback port (anonymous
# uploads into a folder of the work folder), makes a course folder of 500 files, 100 MB (nested folders,
# some Chinese names), and uploads it with QFtpTool::UploadDirectory and with one curl call, interleaved
# (ABAB, RUNS rounds, 7 by default), into a fresh folder and again over the uploaded tree.
# Prints median and best of each, their ratios, the commands each client sent and the peak memory.
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
bench=$build/bin/bench_ftp
work=$build/bench-ftp-work
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
py=/usr/bin/python3
vsftpd=${VSFTPD:-/usr/sbin/vsftpd}
[ -x "$vsftpd" ] || { echo "vsftpd is missing: apt-get install vsftpd"; exit 2; }
id ftp >/dev/null 2>&1 || { echo "the user ftp of Debian's vsftpd package is missing"; exit 2; }

rm -rf "$work"; mkdir -p "$work/root/up" "$work/empty"
chown ftp:ftp "$work/root/up"; chmod 555 "$work/root"
port=$("$py" -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
cat > "$work/vsftpd.conf" <<EOF
listen=YES
listen_ipv6=NO
listen_address=127.0.0.1
listen_port=$port
background=NO
anonymous_enable=YES
local_enable=NO
write_enable=YES
anon_upload_enable=YES
anon_mkdir_write_enable=YES
anon_other_write_enable=YES
anon_umask=022
anon_root=$work/root
no_anon_password=YES
secure_chroot_dir=$work/empty
seccomp_sandbox=NO
isolate=NO
isolate_network=NO
xferlog_enable=YES
xferlog_std_format=NO
dirmessage_enable=NO
connect_from_port_20=NO
max_per_ip=0
max_clients=0
log_ftp_protocol=YES
vsftpd_log_file=$work/vsftpd.log
EOF
chmod 755 "$work/empty"
"$vsftpd" "$work/vsftpd.conf" &
vpid=$!
trap 'kill "$vpid" 2>/dev/null || true; wait "$vpid" 2>/dev/null || true; [ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
for _ in $(seq 50); do curl -s "ftp://127.0.0.1:$port/" >/dev/null 2>&1 && break; sleep 0.1; done
export VEMO_FTP_HOST=127.0.0.1 VEMO_FTP_PORT=$port VEMO_FTP_USER=anonymous VEMO_FTP_PASSWORD=bench@
export VEMO_SERVICES_INI=$work/none.ini

# The course folder: 400 small files (pages, scripts, pictures), 90 middle-sized, 10 large.
src=$work/src/课程包
"$py" "$here/make_upload_folder.py" "$src"
echo "course folder: $(find "$src" -type f | wc -l) files, $(du -sb "$src" | cut -f1) bytes, $(find "$src" -mindepth 1 -type d | wc -l) folders"

# curl: one call for every file, names as GBK like the program's, folders made as needed.
"$py" - "$src" "$work/curl.cfg" "$port" <<'PY'
import os, sys, urllib.parse
src, cfg, port = sys.argv[1:]
parent = os.path.dirname(src)
files = sorted(os.path.join(r, f) for r, _, fs in os.walk(src) for f in fs)
def q(text):
    return '"' + text.replace('\\', '\\\\').replace('"', '\\"') + '"'
with open(cfg, 'w', encoding='utf-8') as f:
    f.write('user = "anonymous:bench@"\nftp-create-dirs\nsilent\nshow-error\nwrite-out = "%{time_total}\\n"\n')
    for path in files:
        rel = urllib.parse.quote(os.path.relpath(path, parent).encode('gbk'), safe='/')
        f.write('upload-file = %s\nurl = %s\n' % (q(path), q('ftp://127.0.0.1:%s/up/TARGET/%s' % (port, rel))))
PY
# libcurl 7.88 sleeps a whole second before some transfers when the server answers fast
# (see FtpWorker::perform); the reference time leaves those seconds out.
curl_up() {
  sed "s#/up/TARGET/#/up/$1/#" "$work/curl.cfg" > "$work/run.cfg"; curl -K "$work/run.cfg" > "$work/w"
  awk '$1 >= 0.9 {n++} END{print n+0}' "$work/w" > "$work/stalls"
}
ours_up() { mkdir -p "$work/root/up/$1"; chown ftp:ftp "$work/root/up/$1"; "$bench" upload "$src" "/up/$1/"; }
# vsftpd keeps the names' bytes as they came: GBK.
check() {
  "$py" - "$src" "$work/root/up/$1" <<'PY' || { echo "$1 differs from the local folder"; exit 1; }
import filecmp, os, sys
src, dst = sys.argv[1], os.path.join(sys.argv[2].encode(), os.path.basename(sys.argv[1]).encode('gbk'))
def tree(top, enc):
    out = {}
    for r, ds, fs in os.walk(top):
        for f in fs:
            p = os.path.join(r, f)
            out[os.path.relpath(p, top).decode('gbk') if enc else os.path.relpath(p, top)] = p
    return out
a, b = tree(src, False), tree(dst, True)
sys.exit(0 if a.keys() == b.keys() and all(filecmp.cmp(a[k], b[k], shallow=False) for k in a) else 1)
PY
}

runs=${RUNS:-7}
now() { date +%s%N; }
ms() { echo $(( ($2 - $1) / 1000000 )); }
for f in ours_fresh curl_fresh ours_again curl_again; do : > "$work/t_$f"; done
: > "$work/stalls_all"
echo "== upload of the course folder to vsftpd on the loopback ($runs rounds, interleaved)"
for i in $(seq "$runs"); do
  for who in ours curl; do
    s=$(now); "${who}_up" "$who$i" > "$work/last_$who"; e=$(now); t=$(ms "$s" "$e")
    [ "$who" = curl ] && { t=$((t - 1000 * $(cat "$work/stalls"))); echo "$(cat "$work/stalls")" >> "$work/stalls_all"; }
    echo "$t" >> "$work/t_${who}_fresh"
    check "$who$i"
  done
  for who in ours curl; do
    s=$(now); "${who}_up" "$who$i" > "$work/last_$who"; e=$(now); t=$(ms "$s" "$e")
    [ "$who" = curl ] && { t=$((t - 1000 * $(cat "$work/stalls"))); echo "$(cat "$work/stalls")" >> "$work/stalls_all"; }
    echo "$t" >> "$work/t_${who}_again"
    check "$who$i"
    rm -rf "${work:?}/root/up/$who$i"
  done
done
stats() { sort -n "$1" | awk '{v[NR]=$1} END{printf "median %d best %d", v[int((NR+1)/2)], v[1]}'; }
ratio() {
  "$py" -c "import sys, statistics as s
a=[int(x) for x in open(sys.argv[1])]; b=[int(x) for x in open(sys.argv[2])]
print('ours/curl %s: median %.2f best %.2f' % (sys.argv[3], s.median(a)/s.median(b), min(a)/min(b)))" "$@"
}
echo "curl's one-second stalls taken out of its times, per run: $(paste -sd' ' "$work/stalls_all")"
echo "fresh folder:  ours ms $(stats "$work/t_ours_fresh")   curl ms $(stats "$work/t_curl_fresh")"
echo "over the tree: ours ms $(stats "$work/t_ours_again")   curl ms $(stats "$work/t_curl_again")"
ratio "$work/t_ours_fresh" "$work/t_curl_fresh" "fresh folder"
ratio "$work/t_ours_again" "$work/t_curl_again" "over the tree"
echo "ours, last run: $(cat "$work/last_ours")"

echo "== commands sent for one fresh upload"
: > "$work/vsftpd.log"; ours_up cmds > /dev/null
"$py" - "$work/vsftpd.log" ours <<'PY'
import collections, re, sys
c = collections.Counter(m.group(1) for m in re.finditer(r'FTP command: Client "[^"]*", "([A-Z]+)', open(sys.argv[1], encoding='latin-1').read()))
print(sys.argv[2] + ':', ' '.join('%s=%d' % kv for kv in sorted(c.items())))
PY
: > "$work/vsftpd.log"; curl_up cmds > /dev/null
"$py" - "$work/vsftpd.log" curl <<'PY'
import collections, re, sys
c = collections.Counter(m.group(1) for m in re.finditer(r'FTP command: Client "[^"]*", "([A-Z]+)', open(sys.argv[1], encoding='latin-1').read()))
print(sys.argv[2] + ':', ' '.join('%s=%d' % kv for kv in sorted(c.items())))
PY

echo "== peak memory (kB)"
echo "ours: $(ours_up mem | sed 's/.*peak_rss_kb=\([^ ]*\).*/\1/')"
sed "s#/up/TARGET/#/up/curlmem/#" "$work/curl.cfg" > "$work/run.cfg"
/usr/bin/time -f %M -o "$work/rss" curl -K "$work/run.cfg" > /dev/null
echo "curl: $(cat "$work/rss")"
