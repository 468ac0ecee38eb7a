#!/usr/bin/env bash
# Installs the Debian packages that the build, the program and the tests need.
# Only missing packages are installed; the package lists are refreshed first when
# something is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config python3
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev
  qt6-base-dev qt6-svg-dev libgl-dev libglu1-mesa-dev libosmesa6-dev
  libfreetype-dev libfontconfig-dev fonts-dejavu-core fonts-dejavu-extra hershey-fonts-data
  libboost-dev libpolyclipping-dev libagg-dev libstb-dev liblapacke-dev
  liblodepng-dev libsqlite3-dev libmrpt-expr-dev
  libzip-dev
  poppler-utils
  libfreeimage3
  zbar-tools
  dmtx-utils
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
