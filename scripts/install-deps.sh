#!/bin/sh
# Installs every package the build and the tests need (Debian 12, as root).
set -eu

PACKAGES="
build-essential
make
cmake
ninja-build
pkg-config
clang-format
lld
clang
libclang-rt-14-dev
qt6-base-dev
qt6-base-dev-tools
libqt6dbus6
dbus-daemon
libqt6sql6-sqlite
nettle-dev
libgtest-dev
libgmock-dev
libbenchmark-dev
libavcodec-dev
libavutil-dev
iproute2
libcurl4-openssl-dev
nlohmann-json3-dev
qt6-httpserver-dev
qt6-websockets-dev
libavformat-dev
libgstrtspserver-1.0-dev
libgstreamer1.0-dev
libgstreamer-plugins-base1.0-dev
gstreamer1.0-plugins-base
gstreamer1.0-plugins-good
gstreamer1.0-plugins-bad
gstreamer1.0-plugins-ugly
libswscale-dev
libyuv-dev
libx11-dev
libxext-dev
xvfb
xauth
openbox
libasound2-dev
pulseaudio
pulseaudio-utils
util-linux
libtinyxml-dev
qt6-multimedia-dev
qt6-svg-dev
adwaita-icon-theme
libgif-dev
libasound2-plugins
qt6-translations-l10n
fonts-wqy-microhei
libxcb1-dev
qt6-l10n-tools
qt6-tools-dev
libxtst-dev
python3
"

missing=""
for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done

if [ -n "$missing" ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get -o DPkg::Lock::Timeout=900 update
    # shellcheck disable=SC2086
    apt-get -o DPkg::Lock::Timeout=900 install -y --no-install-recommends $missing
fi
