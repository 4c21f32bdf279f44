#!/usr/bin/env bash
# Benchmark of the editor window on a course on the school's file server over a slow network:
# opening a generated 20-page course to its first page (a picture page), a page save (a picture
# card's name changed, then 保存) and a course-file save (a lesson renamed, then 保存), each timed
# from the act to its result (the page on show, the save's box) by bench_share, with the GUI
# thread's longest stall meanwhile and the SMB2 requests the act sent.
# The share: smbd on port 4450 of the loopback of a network namespace of its own, behind
# smbproxy.py on port 445 there, which holds every chunk D ms each way (D=1 adds about 3 ms a round
# trip, a busy wired LAN or good Wi-Fi; D=5 about 11 ms, poor Wi-Fi) and counts the clients' SMB2
# requests from their headers. Its clients, in that namespace too: smbnetfs and GNOME's gvfs (in a
# D-Bus session of its own, shown through gvfsd-fuse). The same acts on the local disk (ext4, no
# proxy) for comparison.
# With two builds (before and after a change) each place and delay runs both, interleaved (the
# order alternating from round to round), so a busy machine weighs on both alike: read the ratios,
# not the times (the local disk's acts, short, run three times a round with three saves each).
# Every course starts with 20 backups beside the saved page and each course file,
# as a course saved many times has. Prints per place, delay and act the median wall time, longest
# stall and requests of each build and the ratio of the walls; a save not told 保存成功 is named.
# Usage: bench_share.sh BUILD_DIR [SECOND_BUILD_DIR] [ROUNDS]
#   (bench_share built in each, Release; run by hand as root, one at a time; default 3 rounds)
#   DELAYS="0 1 5" and PLACES="ext4 smbnetfs gvfs" choose what runs; KEEP=1 keeps the work folder
#   (acts.log there: each act's line, with the SMB2 commands it sent).
#   A build of a commit older than this benchmark: add tools/bench/bench_share.cpp to its tree and
#   the bench_share lines of editor/host/CMakeLists.txt to its own, then build bench_share there.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
builds=("$(cd "${1:?build folder}" && pwd)")
shift
if [[ $# -gt 0 && ! "$1" =~ ^[0-9]+$ ]]; then
  builds+=("$(cd "$1" && pwd)")
  shift
fi
rounds=${1:-3}
delays=(${DELAYS:-0 1 5})
places=(${PLACES:-ext4 smbnetfs gvfs})
py=/usr/bin/python3
for b in "${builds[@]}"; do
  [[ -x $b/bin/bench_share ]] || { echo "no $b/bin/bench_share: build the target bench_share there"; exit 2; }
done
[[ $(id -u) -eq 0 ]] || { echo "only root makes a network namespace and mounts the share"; exit 2; }
for tool in ip nsenter smbd smbclient smbnetfs gio dbus-daemon fusermount; do
  command -v "$tool" > /dev/null || { echo "$tool is not installed (scripts/install-deps.sh)"; exit 2; }
done

work=$(mktemp -d /tmp/vemo-bench-share-XXXXXX)
ns=vemobench-$$
netns=/run/netns/$ns
control=$work/proxy.sock
share=$work/share
smbnetfs_mnt=$work/smbnetfs/mnt
gvfs_run=$work/gvfs/run
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$work/xdg
mkdir -p "$share" "$work/state/ncalrpc" "$work/results" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

inside() { nsenter --net="$netns" "$@"; }
ask() { "$py" "$here/smbproxy.py" ask "$control" "$@"; }
cleanup() {
  set +e
  mountpoint -q "$smbnetfs_mnt" && fusermount -u "$smbnetfs_mnt"
  mountpoint -q "$gvfs_run/gvfs" && fusermount -u "$gvfs_run/gvfs"
  if [[ -e $netns ]]; then
    # What was started in the namespace: smbd, the proxy, the clients and their bus.
    pids=$(ip netns pids "$ns")
    [[ -n $pids ]] && kill $pids 2> /dev/null
    for _ in $(seq 50); do [[ -z $(ip netns pids "$ns") ]] && break; sleep 0.1; done
    pids=$(ip netns pids "$ns")
    [[ -n $pids ]] && kill -9 $pids 2> /dev/null
    ip netns delete "$ns"
  fi
  mountpoint -q "$smbnetfs_mnt" && umount -l "$smbnetfs_mnt"
  mountpoint -q "$gvfs_run/gvfs" && umount -l "$gvfs_run/gvfs"
  if [[ ${KEEP:-0} == 1 ]]; then echo "work folder kept: $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT
waitFor() {   # waitFor SECONDS COMMAND...: true once COMMAND succeeds
  local until=$((SECONDS + $1)); shift
  until "$@" > /dev/null 2>&1; do
    ((SECONDS < until)) || return 1
    sleep 0.2
  done
}

# The server and the network.
ip netns add "$ns"
ip -n "$ns" link set lo up
cat > "$work/smb.conf" << EOF
[global]
  server role = standalone server
  map to guest = Bad User
  interfaces = lo
  bind interfaces only = yes
  smb ports = 4450
  disable netbios = yes
  server min protocol = SMB2
  load printers = no
  printing = bsd
  printcap name = /dev/null
  pid directory = $work/state
  lock directory = $work/state
  state directory = $work/state
  cache directory = $work/state
  private dir = $work/state
  ncalrpc dir = $work/state/ncalrpc
  log file = $work/state/log.%m
[share]
  path = $share
  read only = no
  guest ok = yes
  force user = root
EOF
inside smbd -D -s "$work/smb.conf"
inside "$py" "$here/smbproxy.py" serve 445 4450 "$control" > "$work/proxy.log" 2>&1 &
waitFor 30 test -S "$control" || { echo "the proxy did not start: $(cat "$work/proxy.log")"; exit 1; }
waitFor 60 inside smbclient -N -s "$work/smb.conf" -p 445 -m SMB3 //127.0.0.1/share -c ls \
  || { echo "the share was not served"; exit 1; }

# The clients, as a teacher's desktop reaches the share.
declare -A root
for place in "${places[@]}"; do
  case $place in
    ext4) root[ext4]=$work/local ;;
    smbnetfs)
      home=$work/smbnetfs/home
      mkdir -p "$home/.smb" "$smbnetfs_mnt"
      printf '[global]\n  client min protocol = SMB2\n' > "$home/.smb/smb.conf"
      printf 'auth "guest" ""\nhost 127.0.0.1 visible=true\nshow_hidden_hosts true\n' > "$home/.smb/smbnetfs.conf"
      chmod 600 "$home/.smb/smbnetfs.conf"
      HOME=$home inside smbnetfs "$smbnetfs_mnt" -o "config=$home/.smb/smbnetfs.conf"
      root[smbnetfs]=$smbnetfs_mnt/127.0.0.1/share ;;
    gvfs)
      mkdir -p "$gvfs_run"; chmod 700 "$gvfs_run"
      bus=$(HOME=$gvfs_run XDG_RUNTIME_DIR=$gvfs_run inside dbus-daemon --session --fork --print-address=1 | head -1)
      HOME=$gvfs_run XDG_RUNTIME_DIR=$gvfs_run DBUS_SESSION_BUS_ADDRESS=$bus inside gio mount -a smb://127.0.0.1/share \
        2>> "$work/gio.log"
      root[gvfs]=$gvfs_run/gvfs/smb-share:server=127.0.0.1,share=share ;;
    *) echo "no such place: $place"; exit 2 ;;
  esac
done
for place in "${places[@]}"; do
  [[ $place == ext4 ]] && continue
  waitFor 60 test -d "${root[$place]}" || { echo "$place does not show the share"; exit 1; }
done

# A course per build and place, written on the server's disk (or the local one); 20 older
# versions beside the picture page and each course file.
labels=(A B)
courseOf() { echo "${root[$2]}/${labels[$1]}-$2/course"; }   # BUILD_INDEX PLACE: as the window reaches it
for i in "${!builds[@]}"; do
  for place in "${places[@]}"; do
    if [[ $place == ext4 ]]; then below=$(courseOf "$i" ext4); else below=$share/${labels[$i]}-$place/course; fi
    "$py" "$here/../coursegen/make_course.py" "$below" 20 > /dev/null
    "$py" - "$below" << 'EOF'
import datetime, os, sys
course = os.path.join(sys.argv[1], 'vemoyw')
files = [('html/1000001/2000002/imgslide3000006/imgslide/js/json.js', 'backUp'), ('js/json.js', 'backup'),
         ('frame/js/json.js', 'backup'), ('minFrame/js/json.js', 'backup')]
start = datetime.datetime.now() - datetime.timedelta(days=2)
for name, backups in files:
    with open(os.path.join(course, name), encoding='utf-8') as f:
        text = f.read()
    folder = os.path.join(course, os.path.dirname(name), backups)
    os.makedirs(folder, exist_ok=True)
    for n in range(20):
        stamp = (start + datetime.timedelta(minutes=n)).strftime('%Y%m%d%H%M%S%f')[:-3]
        with open(os.path.join(folder, stamp + '.js'), 'w', encoding='utf-8') as f:
            f.write(text.replace('{', '{/*%d*/' % n, 1))
EOF
  done
done

median() { sort -n | awk '{v[NR]=$1} END{if (NR) print v[int((NR+1)/2)]; else print "-"}'; }
field() { sed -n "s/.* $1=\([^ ]*\).*/\1/p" <<< " $2"; }
runOne() {   # runOne BUILD_INDEX PLACE DELAY
  local b=$1 place=$2 delay=$3 line act key acts=0 saves=1
  local requests=()
  # The local disk's acts are short: more of them, for a steady median.
  if [[ $place == ext4 ]]; then saves=3; else requests=(--requests "$control"); fi
  while IFS= read -r line; do
    [[ $line == act=* ]] || continue
    echo "${labels[$b]} $place D=$delay $line" >> "$work/acts.log"
    acts=$((acts + 1))
    act=$(field act "$line")
    key=$work/results/$b.$place.$delay.$act
    field wall_ms "$line" >> "$key.wall"
    field stall_ms "$line" >> "$key.stall"
    field requests "$line" >> "$key.requests"
    if [[ $act != open && $line != *"told=保存成功" ]]; then
      echo "${labels[$b]} $place D=$delay $act: ${line#*told=}" >> "$work/told"
    fi
  done < <(cd "${builds[$b]}/bin" && ./bench_share "$(courseOf "$b" "$place")" --saves "$saves" "${requests[@]}" 2> "$work/stderr" || true)
  ((acts == 1 + 2 * saves)) || echo "${labels[$b]} $place D=$delay: $acts acts of $((1 + 2 * saves)): $(tail -3 "$work/stderr" | tr '\n' ' ')" >> "$work/told"
}

for r in $(seq "$rounds"); do
  order=("${!builds[@]}")
  ((r % 2 == 0 && ${#builds[@]} == 2)) && order=(1 0)
  for place in "${places[@]}"; do
    ds=("${delays[@]}")
    [[ $place == ext4 ]] && ds=(-)
    for delay in "${ds[@]}"; do
      [[ $delay != - ]] && ask delay "$delay" > /dev/null
      runs=1
      [[ $place == ext4 ]] && runs=3
      for _ in $(seq "$runs"); do
        for b in "${order[@]}"; do runOne "$b" "$place" "$delay"; done
      done
    done
  done
  echo "round $r of $rounds done" >&2
done

echo "bench_share: $rounds rounds, medians; A = ${builds[0]}${builds[1]:+, B = ${builds[1]}}"
if ((${#builds[@]} == 2)); then
  printf '%-9s %-3s %-7s | %8s %8s %6s | %8s %8s | %8s %8s\n' place D act 'wall A' 'wall B' 'B/A' 'stall A' 'stall B' 'req A' 'req B'
else
  printf '%-9s %-3s %-7s | %8s | %8s | %8s\n' place D act 'wall ms' 'stall ms' 'requests'
fi
for place in "${places[@]}"; do
  ds=("${delays[@]}")
  [[ $place == ext4 ]] && ds=(-)
  for delay in "${ds[@]}"; do
    for act in page course open; do
      cells=()
      for b in "${!builds[@]}"; do
        key=$work/results/$b.$place.$delay.$act
        for what in wall stall requests; do
          cells+=("$({ grep -v '^-$' "$key.$what" 2> /dev/null || true; } | median)")
        done
      done
      if ((${#builds[@]} == 2)); then
        ratio=-
        [[ ${cells[0]} =~ ^[1-9][0-9]*$ && ${cells[3]} =~ ^[0-9]+$ ]] && ratio=$(echo "scale=2; ${cells[3]} / ${cells[0]}" | bc)
        printf '%-9s %-3s %-7s | %8s %8s %6s | %8s %8s | %8s %8s\n' "$place" "$delay" "$act" "${cells[0]}" "${cells[3]}" \
          "$ratio" "${cells[1]}" "${cells[4]}" "${cells[2]}" "${cells[5]}"
      else
        printf '%-9s %-3s %-7s | %8s | %8s | %8s\n' "$place" "$delay" "$act" "${cells[0]}" "${cells[1]}" "${cells[2]}"
      fi
    done
  done
done
if [[ -s $work/told ]]; then
  echo "acts missing, or saves not told 保存成功:"
  sort "$work/told" | uniq -c
fi
