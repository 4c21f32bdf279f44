#!/usr/bin/env bash
# Installs the Debian 12 packages of one of two sets, and the npm packages below.
#
#   bash scripts/install-deps.sh            what building and running the programs needs (scripts/run.sh)
#   bash scripts/install-deps.sh --tests    that and what only the tests need (scripts/test.sh)
#   ... --missing                           lists the Debian packages of the set still missing; installs nothing
#
# The programs' set: the compiler and Qt's libraries; the local platform stand-in that run.sh starts
# (MariaDB, run as a server of its own on a private socket, and the FTP server); the virtual screen
# run.sh starts where there is no display; GStreamer's plugins, the fonts, Qt's Chinese texts and
# image-format plugins (a teacher's TIFF); and the libraries the build's test programs link (it
# configures them too): X11's and libfuse3 (the tests' counting view of a folder). The Flash
# emulator Ruffle (npm) goes into third_party/ruffle (git-ignored; the build copies it beside the
# programs), the character data of the stand-in's dictionary (npm cnchar) into third_party/cnchar,
# the icon set the picture tools of tools/art render from (npm lucide-static) into third_party/lucide.
#
# The tests' set: the servers and clients of the share tests (Samba with smbnetfs, GNOME's gvfs and
# mount.cifs; OpenSSH's server and client with sshfs; rclone, its WebDAV server and its mount;
# davfs2), the FUSE views and file systems (bindfs, ntfs-3g), a sound server, a window manager for
# the tests' X servers, and network namespaces. Each test program starts the servers it needs
# itself, in a network namespace of its own.
#
# No server is left running or enabled by what this installs: services are kept from starting while
# packages go in (policy-rc.d), and the system services of the packages it installed (samba's smbd,
# nmbd and samba-ad-dc, openssh-server's ssh, mariadb-server's mariadb) are then disabled and stopped.
# A package that was there before is left as it is: such a service may be a server someone runs.
#
# Only what is missing is installed, so a second run costs a second. A package counts as installed
# also while triggers of another apt run are pending on it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
ruffle_version=0.6.0
cnchar_version=3.2.6
lucide_version=1.87.0

program_packages=(
  cmake ninja-build g++ ccache
  qtbase5-dev qtbase5-dev-tools qttools5-dev qttools5-dev-tools qtdeclarative5-dev
  libqt5sql5-mysql qtwebengine5-dev libqt5webchannel5-dev
  qtmultimedia5-dev libqt5multimedia5-plugins libqt5svg5-dev
  libquazip1-qt5-dev libcurl4-openssl-dev libssl-dev zlib1g-dev libpulse-dev
  libxtst-dev libsm-dev libice-dev libfuse3-dev
  mariadb-server python3-pyftpdlib python3-pymysql ffmpeg xvfb
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav
  fonts-wqy-microhei fonts-roboto-unhinted qttranslations5-l10n
  qt5-gtk-platformtheme qt5-image-formats-plugins
)
test_packages=(
  xauth openbox gstreamer1.0-tools pulseaudio pulseaudio-utils
  bindfs ntfs-3g dbus libglib2.0-bin iproute2
  samba smbclient smbnetfs gvfs-fuse gvfs-backends cifs-utils
  sshfs openssh-server openssh-client rclone davfs2
)
# The system services a package enables and starts as it is installed, by package.
declare -A package_services=(
  [samba]="smbd nmbd samba-ad-dc"
  [openssh-server]="ssh"
  [mariadb-server]="mariadb"
)
# The user services a package enables for every user's session, by package.
declare -A package_user_services=(
  [pulseaudio]="pulseaudio"
)

tests=0 list_only=0
for arg in "$@"; do
  case $arg in
    --tests) tests=1 ;;
    --missing) list_only=1 ;;
    *) echo "install-deps: unknown argument '$arg' (--tests, --missing)" >&2; exit 2 ;;
  esac
done
packages=("${program_packages[@]}")
if ((tests)); then
  packages+=("${test_packages[@]}")
fi
# Debian's npm, unless an npm is already there (a Node.js of another origin brings its own and
# conflicts with Debian's package).
command -v npm >/dev/null 2>&1 || packages+=(npm)

# The packages of the arguments that are not installed, one a line. "triggers-pending" and
# "triggers-awaited" are installed packages whose triggers another apt run has still to run; a
# package of several architectures has a line for each.
missing_packages() {
  local -A installed=()
  local name want error status p
  while read -r name want error status; do
    if [[ $error == ok && $status =~ ^(installed|triggers-pending|triggers-awaited)$ ]]; then
      installed[$name]=1
    fi
  done < <(dpkg-query -W -f='${Package} ${Status}\n' "$@" 2>/dev/null || true)
  for p in "$@"; do
    [[ -n ${installed[$p]:-} ]] || echo "$p"
  done
}

# A desktop's own sound server (PipeWire's) is never swapped for the tests' PulseAudio: the audio
# session test then skips its rows that need a server of its own.
if ((tests)) && [[ -z $(missing_packages pipewire-pulse) ]]; then
  kept=()
  for p in "${packages[@]}"; do [[ $p == pulseaudio ]] || kept+=("$p"); done
  packages=("${kept[@]}")
fi

install_ruffle() {
  local prefix=$root/third_party/ruffle
  local package=$prefix/node_modules/@ruffle-rs/ruffle/package.json
  if [[ -f "$package" ]] && grep -q "\"version\":\"$ruffle_version\"" "$package"; then
    echo "install-deps: Ruffle $ruffle_version present"
    return
  fi
  echo "install-deps: installing Ruffle $ruffle_version (npm @ruffle-rs/ruffle)"
  mkdir -p "$prefix"
  npm install --prefix "$prefix" --no-audit --no-fund --no-save --loglevel=error "@ruffle-rs/ruffle@$ruffle_version"
}

# Pinyin, stroke counts and radicals of the common characters, from which the platform stand-in
# generates its dictionary (tools/platform-standin/make_dictionary.js).
install_cnchar() {
  local prefix=$root/third_party/cnchar
  local package=$prefix/node_modules/cnchar-radical/package.json
  if [[ -f "$package" ]] && grep -q "\"version\": *\"$cnchar_version\"" "$package" \
      && [[ -f "$prefix/node_modules/cnchar/package.json" ]]; then
    echo "install-deps: cnchar $cnchar_version present"
    return
  fi
  echo "install-deps: installing cnchar $cnchar_version (npm cnchar, cnchar-radical)"
  mkdir -p "$prefix"
  npm install --prefix "$prefix" --no-audit --no-fund --no-save --loglevel=error \
    "cnchar@$cnchar_version" "cnchar-radical@$cnchar_version"
}

# Lucide's SVG icons (ISC licence), which tools/art renders to the pictures of the forms' actions.
install_lucide() {
  local prefix=$root/third_party/lucide
  local package=$prefix/node_modules/lucide-static/package.json
  if [[ -f "$package" ]] && grep -q "\"version\": *\"$lucide_version\"" "$package"; then
    echo "install-deps: lucide-static $lucide_version present"
    return
  fi
  echo "install-deps: installing lucide-static $lucide_version (npm)"
  mkdir -p "$prefix"
  npm install --prefix "$prefix" --no-audit --no-fund --no-save --loglevel=error "lucide-static@$lucide_version"
}

install_npm_packages() {
  install_ruffle
  install_cnchar
  install_lucide
}

mapfile -t missing < <(missing_packages "${packages[@]}")
if ((list_only)); then
  if ((${#missing[@]} > 0)); then printf '%s\n' "${missing[@]}"; fi
  exit 0
fi

sudo=""
if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi

systemd_runs() { [[ -d /run/systemd/system ]]; }
# A unit file of systemd (systemctl reads them also where systemd does not run: a container, a chroot).
has_unit() { command -v systemctl >/dev/null 2>&1 && systemctl list-unit-files --no-legend "$1" 2>/dev/null | grep -q .; }

# Whether a system service starts with the computer.
service_enabled() {
  local unit=$1
  if has_unit "$unit.service" && [[ $(systemctl is-enabled "$unit.service" 2>/dev/null) == enabled ]]; then
    return 0
  fi
  ! systemd_runs && compgen -G "/etc/rc[2-5].d/S[0-9][0-9]$unit" >/dev/null
}

# Disables and stops a system service, its socket too where it has one: for systemd and for the
# init scripts, whichever starts the computer.
quiet_service() {
  local unit=$1 kind now=()
  if systemd_runs; then now=(--now); fi
  for kind in service socket; do
    if has_unit "$unit.$kind"; then
      $sudo systemctl disable "${now[@]}" --quiet "$unit.$kind" 2>/dev/null || true
    fi
  done
  if ! systemd_runs && [[ -x /etc/init.d/$unit ]]; then
    $sudo update-rc.d "$unit" disable >/dev/null 2>&1 || true
    if $sudo "/etc/init.d/$unit" status >/dev/null 2>&1; then
      $sudo "/etc/init.d/$unit" stop >/dev/null 2>&1 || true
    fi
  fi
  if service_enabled "$unit"; then
    echo "install-deps: $unit could not be disabled; it starts with this computer" >&2
  fi
}

# Services of packages that were there before are their owner's: said, not changed.
tell_enabled_services() {
  local p unit enabled=()
  for p in "${!package_services[@]}"; do
    [[ " ${packages[*]} " == *" $p "* ]] || continue
    for unit in ${package_services[$p]}; do
      if service_enabled "$unit"; then enabled+=("$unit"); fi
    done
  done
  if ((${#enabled[@]} > 0)); then
    echo "install-deps: note: these services start with this computer: ${enabled[*]} (installed before" \
         "this set-up ran, so left as they are); neither the programs nor the tests need them. To turn one" \
         "off: systemctl disable --now NAME (without systemd: update-rc.d NAME disable)"
  fi
}

# While packages go in, no service starts: Debian's maintainer scripts ask policy-rc.d first
# (invoke-rc.d, deb-systemd-invoke). One already there (a container's) is left as it is; ours says
# who put it, so that one left by a run that was killed goes at the next run.
policy=/usr/sbin/policy-rc.d
policy_mark="# written by vemo's scripts/install-deps.sh while it installs"
if [[ -f $policy ]] && grep -qF "$policy_mark" "$policy"; then
  $sudo rm -f "$policy"
fi

if ((${#missing[@]} == 0)); then
  echo "install-deps: all ${#packages[@]} packages present"
  tell_enabled_services
  install_npm_packages
  exit 0
fi

# On a machine that has just started another apt or dpkg often runs (the daily upgrade), and apt
# stops at once on the lock it holds (the package database's, the lists' or the downloads').
# Wait for it instead, as long as such a run reasonably takes; apt's own messages are read in
# English for that.
lock_wait=1200
apt_get() {
  local deadline=$((SECONDS + lock_wait)) said="" log holder
  log=$(mktemp)
  while :; do
    if $sudo env LC_ALL=C DEBIAN_FRONTEND=noninteractive apt-get "$@" 2>"$log"; then
      cat "$log" >&2
      rm -f "$log"
      return 0
    fi
    holder=$(grep -m1 -o 'Could not get lock .*' "$log" || true)
    if [[ -z "$holder" ]] || ((SECONDS >= deadline)); then
      cat "$log" >&2
      rm -f "$log"
      if [[ -n "$holder" ]]; then
        echo "install-deps: the package lock was still held after $((lock_wait / 60)) min; run this again when the other package manager has finished" >&2
      fi
      return 1
    fi
    if [[ -z "$said" ]]; then
      holder=$(sed -E 's/^Could not get lock ([^ ]+)\. It is held by process ([0-9]+) \((.*)\).*/\1, held by process \2 (\3)/' <<<"$holder")
      echo "install-deps: another package manager is running (${holder#Could not get lock }); waiting for it to finish, at most $((lock_wait / 60)) min"
      said=1
    fi
    sleep 5
  done
}

own_policy=0
remove_policy() {
  if ((own_policy)); then $sudo rm -f "$policy"; fi
}
if [[ ! -e $policy ]]; then
  trap remove_policy EXIT
  printf '#!/bin/sh\n%s\nexit 101\n' "$policy_mark" | $sudo tee "$policy" >/dev/null
  $sudo chmod 755 "$policy"
  own_policy=1
fi

echo "install-deps: installing ${missing[*]}"
apt_get update -qq
apt_get install -y -qq --no-install-recommends "${missing[@]}"
remove_policy
own_policy=0

quieted=()
for p in "${missing[@]}"; do
  for unit in ${package_services[$p]:-}; do
    quiet_service "$unit"
    quieted+=("$unit")
  done
  for unit in ${package_user_services[$p]:-}; do
    for kind in service socket; do
      $sudo systemctl --global disable --quiet "$unit.$kind" 2>/dev/null || true
    done
    quieted+=("$unit (each user's)")
  done
done
if ((${#quieted[@]} > 0)); then
  echo "install-deps: ${quieted[*]} disabled and stopped: the programs and the tests start servers of their own"
fi
tell_enabled_services
install_npm_packages
