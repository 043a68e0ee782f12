#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need. Idempotent: quiet when all are present.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ninja-build ccache git patch
  juce-modules-source
  libasound2-dev libjack-jackd2-dev libx11-dev libxext-dev libxinerama-dev libxrandr-dev libxcursor-dev
  libxcomposite-dev libfreetype-dev libfontconfig1-dev libcurl4-openssl-dev
  libwebkit2gtk-4.0-dev libgtk-3-dev libglu1-mesa-dev mesa-common-dev
  libflac-dev libvorbis-dev libogg-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libqrcodegencpp-dev zbar-tools nlohmann-json3-dev
  xvfb xauth x11-utils xdotool imagemagick openbox
  fonts-noto-cjk fonts-dejavu-core
  lilv-utils liblilv-dev python3 openssl
  libdbus-1-dev dbus-daemon
  libicu-dev libpng-dev libjpeg-dev zlib1g-dev libexpat1-dev
  jalv jackd2 libasound2-plugins gdb
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  # jackd2 asks whether to run with realtime priority; the tests' dummy server needs none.
  echo "jackd2 jackd/tweak_rt_limits boolean false" | "${sudo_cmd[@]}" debconf-set-selections
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
