#!/usr/bin/env bash
# Builds Qt 6.4.2 for 64-bit Windows (x86_64-w64-mingw32) from Debian 12's own qt6-base
# source package, with Debian's MinGW-w64 and Debian's Qt 6.4.2 host tools, and packs it as
# the tarball ./build.sh windows and ./build.sh test unpack:
#   qt6-mingw-6.4.2-x86_64-w64-mingw32.tar.xz (10 MB; 78 MB unpacked, in qt6-mingw/)
# It holds Core, Gui, Widgets and Test as DLLs, the windows, direct2d and minimal platform
# plugins, the Windows styles and the gif, ico and jpeg image formats; no OpenGL, network,
# SQL, D-Bus, XML, printing or tablet events. About 40 minutes on 2 cores.
#
# Usage: tools/build-qt-mingw.sh WORK_DIR OUT_DIR     (as root, or with sudo for apt-get)
# Needs a deb-src line for bookworm main in the APT sources, for `apt-get source`.
# Then: OVERLAP_QT_MINGW=OUT_DIR ./build.sh windows
set -euo pipefail
case ${1-} in -h | --help) sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;; esac # the usage above
work=$(realpath -m "${1:?usage: $0 WORK_DIR OUT_DIR}")
out=$(realpath -m "${2:?usage: $0 WORK_DIR OUT_DIR}")
version=6.4.2
triple=x86_64-w64-mingw32
stage=$work/stage # installed here, then packed as qt6-mingw/
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)

"${sudo[@]}" apt-get install -y -qq --no-install-recommends g++-mingw-w64-x86-64-posix \
    qt6-base-dev qt6-base-dev-tools cmake ninja-build dpkg-dev xz-utils

mkdir -p "$work" "$out"
cd "$work"
src=$work/qtbase-everywhere-src-$version
if [ ! -d "$src" ]; then
    apt-get source --download-only qt6-base
    tar -xf qt6-base_$version+dfsg.orig.tar.xz
fi
# With OpenGL off, the windows platform plugin still reaches for the dynamic-GL context in
# one place; Debian's source also leaves out the tablet (wintab) headers, hence no tablet
# events below.
sed -i 's/^#if QT_CONFIG(dynamicgl)$/#if QT_CONFIG(dynamicgl) \&\& QT_CONFIG(opengl)/' \
    "$src/src/plugins/platforms/windows/qwindowswindow.cpp"

cat >"$work/toolchain.cmake" <<TOOLCHAIN
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER $triple-gcc-posix)
set(CMAKE_CXX_COMPILER $triple-g++-posix)
set(CMAKE_RC_COMPILER $triple-windres)
set(CMAKE_FIND_ROOT_PATH /usr/$triple)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
TOOLCHAIN

# Qt's own copies of zlib, libpng, libjpeg, HarfBuzz and PCRE2, since the target has none.
cmake -S "$src" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON -DCMAKE_INSTALL_PREFIX="$stage/qt6-mingw" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_opengl=OFF \
    -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_testlib=ON \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
    -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_freetype=OFF \
    -DFEATURE_freetype=OFF -DFEATURE_vulkan=OFF -DFEATURE_directwrite3=OFF \
    -DFEATURE_tabletevent=OFF
cmake --build "$work/build" --parallel "$(nproc)"
rm -rf "$stage"
cmake --install "$work/build"
# The DLLs without their symbols: a tenth of the size.
find "$stage/qt6-mingw" -name '*.dll' -exec $triple-strip --strip-unneeded {} +
tar -C "$stage" -cJf "$out/qt6-mingw-$version-$triple.tar.xz" qt6-mingw
echo "made $out/qt6-mingw-$version-$triple.tar.xz"
