#!/usr/bin/env bash
# Builds Qt 6.4.2 for WebAssembly from Debian 12's own qt6-base source package, with Debian's
# Emscripten 3.1.6 and Debian's Qt 6.4.2 host tools, and packs it as the tarball
# ./build.sh web and ./build.sh test unpack:
#   qt6-wasm-6.4.2-emscripten-3.1.6.tar.xz (10 MB; 67 MB unpacked, in qt6-wasm/)
# It holds Core, Gui, Widgets, OpenGL and Test as static libraries, single-threaded (a page
# needs no cross-origin isolation), the wasm platform plugin with its loader and fonts, and
# the gif, ico and jpeg image formats; no network, SQL, D-Bus, XML or printing. About 75
# minutes on 2 cores.
#
# Usage: tools/build-qt-wasm.sh WORK_DIR OUT_DIR     (as root, or with sudo for apt-get)
# Needs a deb-src line for bookworm main in the APT sources, for `apt-get source`.
# Then: OVERLAP_QT_WASM=OUT_DIR ./build.sh web
set -euo pipefail
case ${1-} in -h | --help) sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;; esac # the usage above
work=$(realpath -m "${1:?usage: $0 WORK_DIR OUT_DIR}")
out=$(realpath -m "${2:?usage: $0 WORK_DIR OUT_DIR}")
version=6.4.2
stage=$work/stage # installed here, then packed as qt6-wasm/
sudo=()
[ "$(id -u)" -ne 0 ] && sudo=(sudo)

"${sudo[@]}" apt-get install -y -qq --no-install-recommends emscripten node-acorn \
    qt6-base-dev qt6-base-dev-tools cmake ninja-build dpkg-dev xz-utils

mkdir -p "$work" "$out"
cd "$work"
src=$work/qtbase-everywhere-src-$version
if [ ! -d "$src" ]; then
    apt-get source --download-only qt6-base
    tar -xf qt6-base_$version+dfsg.orig.tar.xz
fi

# Qt finds Emscripten through an emsdk folder; Debian installs Emscripten flat.
"$(dirname "$(realpath "$0")")/emsdk-folder.sh" "$work/emsdk"
export EMSDK=$work/emsdk
# Emscripten's JavaScript optimizer needs Debian's acorn, which another node misses.
export NODE_PATH=/usr/share/nodejs

cmake -S "$src" -B "$work/build" -G Ninja -DQT_QMAKE_TARGET_MKSPEC=wasm-emscripten \
    -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$stage/qt6-wasm" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF \
    -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_testlib=ON -DFEATURE_thread=OFF
cmake --build "$work/build" --parallel "$(nproc)"
rm -rf "$stage"
cmake --install "$work/build"
# Qt links every program with C++ exceptions uncaught; the program's undo and error box rest
# on catching std::bad_alloc, so programs linked with this Qt catch them.
sed -i 's/DISABLE_EXCEPTION_CATCHING=1/DISABLE_EXCEPTION_CATCHING=0/' \
    "$stage/qt6-wasm/lib/cmake/Qt6/Qt6Targets.cmake"
tar -C "$stage" -cJf "$out/qt6-wasm-$version-emscripten-3.1.6.tar.xz" qt6-wasm
echo "made $out/qt6-wasm-$version-emscripten-3.1.6.tar.xz"
