#!/usr/bin/env bash
# Installs everything the builds, tests, benchmarks and the programs need on a
# fresh Debian 12. Prints one line per step; the package manager's own output
# goes to a log whose path is printed when a step fails.
set -euo pipefail
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
PKGS=(
  build-essential cmake ninja-build clang libclang-rt-14-dev
  zlib1g-dev libz-mingw-w64-dev mingw-w64 g++-mingw-w64-x86-64
  wine wine64 xvfb xauth x11-utils imagemagick fonts-dejavu-core fonts-wine locales
  gcab cabextract ripgrep ugrep zip unzip p7zip-full libarchive-tools arj lhasa ncompress gzip tar sharutils arc nomarch unar
  time jlha-utils bc openbox xdotool ccache nsis python3
)
log="${TMPDIR:-/tmp}/lorvex-setup.log"

step() {  # step "what" command...
  local what=$1
  shift
  echo "setup: $what"
  if ! "$@" >>"$log" 2>&1; then
    echo "setup: FAILED: $what (details in $log)" >&2
    exit 1
  fi
}

missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  : >"$log"
  step "updating the package lists" $SUDO apt-get update -qq
  step "installing ${#missing[@]} packages" env DEBIAN_FRONTEND=noninteractive \
    $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "setup: packages already installed"
fi
# The Russian locale makes Wine's ANSI code page 1251 and its OEM code page 866.
if ! locale -a 2>/dev/null | grep -qi '^ru_RU.utf8$'; then
  enable_locale() {
    $SUDO sed -i 's/^# *ru_RU.UTF-8 UTF-8/ru_RU.UTF-8 UTF-8/' /etc/locale.gen
    grep -q '^ru_RU.UTF-8 UTF-8' /etc/locale.gen || echo 'ru_RU.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen
    $SUDO locale-gen
  }
  step "making the ru_RU.UTF-8 locale" enable_locale
fi
