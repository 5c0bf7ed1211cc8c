#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang clang-format libclang-rt-14-dev llvm-14
  libgtest-dev libgmock-dev libbenchmark-dev
  liblzma-dev libboost-dev libglibmm-2.4-dev libpugixml-dev
  libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri libpng-dev
  libfreetype-dev fonts-dejavu-core libjpeg-dev xplanet-images
  libsdl2-dev libx11-dev xvfb
  pkg-config libvorbis-dev vorbis-tools espeak-ng libebur128-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  # The package manager's own output is long; it goes to a log, shown only when it fails.
  cd "$(dirname "$0")"
  mkdir -p out
  log=out/setup.log
  echo "setup: installing the ${#missing[@]} Debian package(s) the build needs (${missing[*]}); apt's output: $log"
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  if ! { $sudo_cmd apt-get update -qq &&
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends \
      "${missing[@]}"; } >"$log" 2>&1; then
    echo "setup: installing the packages failed; the end of $log:" >&2
    tail -n 25 "$log" >&2
    exit 1
  fi
fi
