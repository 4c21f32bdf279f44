#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the programs and the tests need, and the Flash
# emulator Ruffle (npm) into third_party/ruffle (git-ignored; the build copies it beside the programs),
# the character data of the stand-in's dictionary (npm cnchar) into third_party/cnchar, and the icon
# set the picture tools of tools/art render action icons from (npm lucide-static) into third_party/lucide.
# Qt's image-format plugins (TIFF, WebP among them) let the program show a teacher's TIFF, and
# make the picture tests' TIFF rows run rather than skip. Samba and the clients a desktop reaches
# a school's file server by (smbnetfs; GNOME's gvfs, in a D-Bus session of the test's own;
# mount.cifs where the kernel has cifs), OpenSSH's server with sshfs, and rclone (a WebDAV server
# and its mount) with davfs2 let the share tests run: each test program serves its own share in a
# network namespace of its own, so an smbd or sshd the packages start on this computer's ports 445
# and 22 is in nobody's way. libfuse3 builds the tests' counting view of a folder (a FUSE mount that
# counts the file calls reaching it, as a share where each is a round trip).
# Only what is missing is installed, so a second run costs a second.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
ruffle_version=0.6.0
cnchar_version=3.2.6
lucide_version=1.87.0

packages=(
  cmake ninja-build g++ ccache
  qtbase5-dev qtbase5-dev-tools qttools5-dev qttools5-dev-tools qtdeclarative5-dev
  libqt5sql5-mysql qtwebengine5-dev libqt5webchannel5-dev
  qtmultimedia5-dev libqt5multimedia5-plugins libqt5svg5-dev
  libquazip1-qt5-dev libcurl4-openssl-dev libssl-dev zlib1g-dev
  mariadb-server python3-pyftpdlib python3-pymysql xvfb xauth openbox libxtst-dev libsm-dev libice-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav gstreamer1.0-tools
  ffmpeg fonts-wqy-microhei fonts-roboto-unhinted pulseaudio pulseaudio-utils libpulse-dev qttranslations5-l10n
  qt5-gtk-platformtheme bindfs ntfs-3g qt5-image-formats-plugins
  samba smbclient smbnetfs gvfs-fuse gvfs-backends dbus libglib2.0-bin iproute2 cifs-utils libfuse3-dev
  openssh-server openssh-client sshfs rclone davfs2
)
# Debian's npm, unless an npm is already there (a Node.js of another origin brings its own and
# conflicts with Debian's package).
command -v npm >/dev/null 2>&1 || packages+=(npm)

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

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
  echo "install-deps: all ${#packages[@]} packages present"
  install_ruffle
  install_cnchar
  install_lucide
  exit 0
fi

sudo=""
if [[ $(id -u) -ne 0 ]]; then sudo="sudo"; fi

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

echo "install-deps: installing ${missing[*]}"
apt_get update -qq
apt_get install -y -qq --no-install-recommends "${missing[@]}"
install_ruffle
install_cnchar
install_lucide
