#!/usr/bin/env bash
# Installs the Debian packages that the build, the program and the tests need.
# Only missing packages are installed; the package lists are refreshed first when
# something is missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config python3 clang-format git
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev
  qt6-base-dev qt6-svg-dev libxcb1-dev libgl-dev libglu1-mesa-dev libosmesa6-dev
  libfreetype-dev libfontconfig-dev fonts-dejavu-core fonts-dejavu-extra hershey-fonts-data
  libboost-dev libpolyclipping-dev libagg-dev libstb-dev liblapacke-dev
  liblodepng-dev libsqlite3-dev libmrpt-expr-dev libeigen3-dev
  libzip-dev libexpat1-dev
  libcgal-dev
  libocct-foundation-dev libocct-modeling-data-dev libocct-modeling-algorithms-dev libocct-visualization-dev libtbb-dev
  qt6-pdf-dev
  poppler-utils
  libfreeimage3
  zbar-tools
  dmtx-utils
  locales
  # the desktop test harness: an X server, a window manager, X input and queries,
  # and the keyboard layouts its typing switches to
  xvfb openbox xdotool x11-utils python3-xlib x11-xkb-utils xkb-data
  # the JPEG decoder
  libturbojpeg0-dev
  # the DXF tests' fixtures are made and read with ezdxf (a test tool only)
  python3-ezdxf
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

# Another install (an unattended upgrade, a second checkout's run) holds the
# package manager's locks for a while: wait for it, up to ten minutes, instead
# of failing. apt-get install waits by itself when told how long; apt-get update
# does not wait for the lists' lock, so it is tried again while that is held.
lock_wait=600
update_lists() {
  local waited=0 log
  until log=$($sudo apt-get update -qq 2>&1); do
    if ! grep -q 'Could not get lock' <<<"$log" || [ "$waited" -ge "$lock_wait" ]; then
      printf '%s\n' "$log" >&2
      return 1
    fi
    if [ "$waited" -eq 0 ]; then echo "Waiting for another package manager to finish"; fi
    sleep 5
    waited=$((waited + 5))
  done
  if [ -n "$log" ]; then printf '%s\n' "$log"; fi
}

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  update_lists
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
    -o DPkg::Lock::Timeout="$lock_wait" "${missing[@]}"
fi

# The number-format tests switch to locales with a decimal comma (German and
# French), and scripts/test.sh runs the readers' and writers' tests under
# them; the DXF names' tests to Turkish, whose 'i' has no upper case in one
# byte: make those that are missing.
generate=0
for name in de_DE fr_FR tr_TR; do
  if ! locale -a 2>/dev/null | grep -qiE "^${name}\.utf-?8$"; then
    echo "Generating the ${name}.UTF-8 locale"
    if ! grep -qE "^${name}\.UTF-8 UTF-8" /etc/locale.gen; then
      if grep -qE "^# *${name}\.UTF-8 UTF-8" /etc/locale.gen; then
        $sudo sed -i -E "s/^# *(${name}\.UTF-8 UTF-8)/\1/" /etc/locale.gen
      else
        echo "${name}.UTF-8 UTF-8" | $sudo tee -a /etc/locale.gen >/dev/null
      fi
    fi
    generate=1
  fi
done
if [ "$generate" -eq 1 ]; then $sudo locale-gen; fi
