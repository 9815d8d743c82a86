#!/usr/bin/env bash
# One entry point for a fresh Debian 12 machine:
#   ./build.sh run    install what is missing, build in Release and start Overlap
#   ./build.sh test   install what is missing, build with warnings as errors and run every
#                     test, check the Debian package, build again with AddressSanitizer +
#                     UBSan and run the tests again, fuzz the scene for a minute, then the
#                     browser's and the Windows part where their Qt is found; the last line
#                     counts what passed, failed and skipped
# Each build is a preset of CMakePresets.json, in build/<preset>.
#   ./build.sh windows  install what is missing, cross-build overlap.exe for Windows and make
#                     its zip and installer in build/windows/package (needs Qt for Windows:
#                     OVERLAP_QT_MINGW, by default ../shared/qt6-mingw); no tests, no Wine
#   ./build.sh windows-test  the Windows part of the test command alone: cross-build with
#                     the tests and run them under Wine; the last line counts what passed
#   ./build.sh web    install what is missing, build the page for the browser in build/web and
#                     its zip in build/web/package (needs Qt for WebAssembly: OVERLAP_QT_WASM,
#                     by default ../shared/qt6-wasm)
#   ./build.sh web-test  the browser's part of the test command alone; the last line counts
#                     what passed
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-run}
jobs=$(nproc)

run_packages=(g++ cmake ninja-build qt6-base-dev qt6-qpa-plugins fonts-dejavu-core libxcb-xkb-dev)
test_packages=(libgtest-dev libbenchmark-dev xvfb xauth xdotool libxcb1-dev libcgal-dev
    clang libclang-rt-14-dev appstream desktop-file-utils man-db dpkg-dev lintian
    openbox dbus-daemon at-spi2-core python3-pyatspi gir1.2-atspi-2.0)
test_packages+=(weston qt6-wayland) # the end-to-end tests under Wayland
test_packages+=(adwaita-qt6) # the window under a style that draws its own colours

install_missing() {
    local missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
        "${missing[@]}"
}

# What the test command ran, for its closing line.
passed=0
failed=0
skipped=0

# Runs the tests of a test preset, under the command that follows it if any (xvfb-run), and
# adds what ctest's JUnit file says to the summary: passed, failed, and skipped (disabled
# among them), with why each skipped. A failure does not stop the run: the later stages still
# run and the summary counts it.
run_ctest() { # preset, then the command to run ctest under
    local preset=$1 junit counts preset_passed preset_failed preset_skipped
    shift
    junit=$(mktemp)
    "$@" ctest --preset "$preset" --parallel "$jobs" --output-junit "$junit" || true
    counts=$(python3 tools/ctest_counts.py "$junit") || counts=""
    rm -f "$junit"
    if [ -z "$counts" ]; then
        echo "ctest --preset $preset ran no test" >&2
        failed=$((failed + 1))
        return
    fi
    read -r preset_passed preset_failed preset_skipped <<<"$counts"
    passed=$((passed + preset_passed))
    failed=$((failed + preset_failed))
    skipped=$((skipped + preset_skipped))
    echo "$preset: $preset_passed passed, $preset_failed failed, $preset_skipped skipped"
}

# Runs a check that is not a ctest test (the fuzz run, the package) and counts it as one.
count_check() {
    if "$@"; then
        passed=$((passed + 1))
    else
        failed=$((failed + 1))
    fi
}

# Builds the Debian package from a build folder, has lintian check it (errors fail,
# warnings are shown), lists its files and runs the packaged program's --version.
package_is_sound() { # build dir
    local out=build/package deb root said=""
    rm -rf "$out"
    cpack --config "$1/CPackConfig.cmake" -G DEB -B "$out" || return 1
    deb=$(echo "$out"/overlap_*.deb)
    lintian --fail-on error "$deb" || return 1
    dpkg-deb -c "$deb" || return 1
    root=$(mktemp -d)
    dpkg-deb -x "$deb" "$root" &&
        said=$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/overlap" --version)
    rm -rf "$root"
    if [ "$said" != "overlap $(dpkg-deb -f "$deb" Version)" ]; then
        echo "the packaged program says '$said' to --version" >&2
        return 1
    fi
    echo "package: $deb, lintian without errors, the packaged program says '$said'"
}

# Configures and builds a preset of CMakePresets.json, in build/<preset> (build/web for both
# of the browser's); extra CMake arguments follow.
build_preset() { # preset, then extra CMake arguments
    local preset=$1
    shift
    cmake --preset "$preset" "$@" && cmake --build --preset "$preset" --parallel "$jobs"
}

# A Qt built for another platform, given as a folder (source) holding its tarball (the
# glob names it) or the unpacked tree itself, which holds the file marker.
prebuilt_qt_found() { # source, tarball glob, marker
    compgen -G "$1/$2" >/dev/null || [ -f "$1/$3" ]
}

# Puts that Qt where the presets look for it, build/<folder>: unpacked there from the
# tarball, or a link to the unpacked tree.
place_prebuilt_qt() { # source, tarball glob, marker, folder
    local tarball
    [ -f "build/$4/$3" ] && return
    mkdir -p build
    if [ -f "$1/$3" ]; then
        ln -sfn "$(cd "$1" && pwd)" "build/$4"
    else
        tarball=$(compgen -G "$1/$2" | head -n 1)
        tar -xJf "$tarball" -C build
    fi
}

# Windows: Debian's MinGW-w64 and Qt's host tools build it, NSIS packs it; its tests run
# under Wine.
windows_packages=(g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 qt6-base-dev-tools nsis
    xz-utils)
windows_test_packages=(googletest wine wine64 fonts-wine unzip xvfb xauth xdotool)
# Qt for Windows, prebuilt (tools/build-qt-mingw.sh makes it): a folder holding its tarball
# or the unpacked tree itself.
qt_mingw_source=${OVERLAP_QT_MINGW:-../shared/qt6-mingw}
qt_mingw=("$qt_mingw_source" "qt6-mingw-*.tar.xz" bin/Qt6Core.dll qt6-mingw)

qt_mingw_found() {
    prebuilt_qt_found "${qt_mingw[@]:0:3}"
}

# GoogleTest for the Windows tests, built from Debian's sources with the cross compiler.
build_windows_googletest() {
    local gtest=$PWD/build/windows-googletest
    [ -f "$gtest/lib/libgtest.a" ] && return
    cmake -S /usr/src/googletest -B "$gtest/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake" -DBUILD_GMOCK=OFF \
        -DCMAKE_INSTALL_PREFIX="$gtest" &&
        cmake --build "$gtest/build" --parallel "$jobs" &&
        cmake --install "$gtest/build" >/dev/null
}

# The Windows part of the test command, where Qt for Windows is found: the preset
# windows-ci, run under Wine on an X server of its own (unit, window, end-to-end, packages).
# The end-to-end test's driver comes from the Linux build in build/ci.
windows_tests() {
    if ! qt_mingw_found; then
        echo "Windows: no Qt for Windows in $qt_mingw_source (OVERLAP_QT_MINGW):" \
            "the Windows build and its tests did not run"
        return
    fi
    local start=$SECONDS
    place_prebuilt_qt "${qt_mingw[@]}"
    if ! build_windows_googletest || ! build_preset windows-ci; then
        echo "Windows: the build failed" >&2
        failed=$((failed + 1))
        return
    fi
    run_ctest windows-ci xvfb-run -a -s "-screen 0 1024x768x24"
    WINEPREFIX=$PWD/build/windows-ci/wineprefix wineserver -k 2>/dev/null || true
    echo "Windows under Wine: built and tested in $((SECONDS - start)) s"
}

# The browser: Debian's Emscripten builds the page against Qt for WebAssembly; headless
# Chromium shows it to the tests, and tesseract reads its caption.
web_packages=(emscripten node-acorn qt6-base-dev-tools xz-utils zip)
web_test_packages=(googletest chromium tesseract-ocr tesseract-ocr-eng unzip)
# Qt for WebAssembly, prebuilt (tools/build-qt-wasm.sh makes it): a folder holding its
# tarball or the unpacked tree itself.
qt_wasm_source=${OVERLAP_QT_WASM:-../shared/qt6-wasm}
qt_wasm=("$qt_wasm_source" "qt6-wasm-*.tar.xz" bin/qt-cmake qt6-wasm)

qt_wasm_found() {
    prebuilt_qt_found "${qt_wasm[@]:0:3}"
}

# Qt for WebAssembly in build/qt6-wasm, and Debian's Emscripten in the shape of folder Qt
# looks for it in (build/emsdk), where the web presets find them.
place_web_tools() {
    place_prebuilt_qt "${qt_wasm[@]}"
    [ -f build/emsdk/.emscripten ] || tools/emsdk-folder.sh "$PWD/build/emsdk"
}

# GoogleTest for the page's unit tests, from Debian's sources with Emscripten.
build_web_googletest() {
    local gtest=$PWD/build/web-googletest
    [ -f "$gtest/lib/libgtest.a" ] && return
    EMSDK=$PWD/build/emsdk emcmake cmake -S /usr/src/googletest -B "$gtest/build" -G Ninja \
        -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF -DCMAKE_INSTALL_PREFIX="$gtest" \
        -DCMAKE_CXX_FLAGS=-fexceptions &&
        cmake --build "$gtest/build" --parallel "$jobs" &&
        cmake --install "$gtest/build" >/dev/null
}

# The page's zip, made and unpacked apart, served as it is and shown: the golden sequence.
web_package_is_sound() {
    local out=build/web/package root
    rm -rf "$out"
    cpack --config build/web/CPackConfig.cmake -B "$out" || return 1
    root=$(mktemp -d)
    unzip -q "$out"/overlap-*-web.zip -d "$root" &&
        python3 tests/web_test.py golden "$(echo "$root"/overlap-*-web)" \
            build/ci/tests/screen_pictures
    local status=$?
    rm -rf "$root"
    return $status
}

# The browser part of the test command, where Qt for WebAssembly is found: the preset
# web-ci, its tests in Node.js and headless Chromium, and its zip.
web_tests() {
    if ! qt_wasm_found; then
        echo "Web: no Qt for WebAssembly in $qt_wasm_source (OVERLAP_QT_WASM): the browser" \
            "build and its tests did not run, counted as one skipped"
        skipped=$((skipped + 1))
        return
    fi
    local start=$SECONDS
    place_web_tools
    if ! build_web_googletest; then
        echo "Web: GoogleTest did not build for the page" >&2
        failed=$((failed + 1))
        return
    fi
    if ! build_preset web-ci; then
        echo "Web: the build failed" >&2
        failed=$((failed + 1))
        return
    fi
    run_ctest web-ci
    count_check web_package_is_sound
    echo "Web: built and tested in $((SECONDS - start)) s"
}

case "$mode" in
run)
    install_missing "${run_packages[@]}"
    build_preset release
    exec build/release/src/overlap
    ;;
test)
    install_missing "${run_packages[@]}" "${test_packages[@]}"
    ! qt_mingw_found || install_missing "${windows_packages[@]}" "${windows_test_packages[@]}"
    ! qt_wasm_found || install_missing "${web_packages[@]}" "${web_test_packages[@]}"
    build_preset ci
    run_ctest ci
    count_check package_is_sound build/ci
    build_preset sanitize
    run_ctest sanitize
    count_check fuzz/run.sh 60 # a minute of fuzzing
    web_tests
    windows_tests
    echo "total: $passed passed, $failed failed, $skipped skipped"
    [ "$failed" -eq 0 ]
    ;;
windows)
    qt_mingw_found || {
        echo "No Qt for Windows in $qt_mingw_source: set OVERLAP_QT_MINGW" >&2
        exit 1
    }
    install_missing "${run_packages[@]}" "${windows_packages[@]}"
    place_prebuilt_qt "${qt_mingw[@]}"
    build_preset windows
    rm -rf build/windows/package
    cpack --config build/windows/CPackConfig.cmake -B build/windows/package
    ls -l build/windows/overlap.exe build/windows/package/overlap-*-win64.*
    ;;
windows-test)
    qt_mingw_found || {
        echo "No Qt for Windows in $qt_mingw_source: set OVERLAP_QT_MINGW" >&2
        exit 1
    }
    install_missing "${run_packages[@]}" "${test_packages[@]}" "${windows_packages[@]}" \
        "${windows_test_packages[@]}"
    # Of the Linux build, only the driver of the end-to-end test under Wine.
    cmake --preset ci
    cmake --build --preset ci --parallel "$jobs" --target wine_e2e_test
    windows_tests
    echo "total: $passed passed, $failed failed, $skipped skipped"
    [ "$failed" -eq 0 ]
    ;;
web)
    qt_wasm_found || {
        echo "No Qt for WebAssembly in $qt_wasm_source: set OVERLAP_QT_WASM" >&2
        exit 1
    }
    install_missing "${run_packages[@]}" "${web_packages[@]}"
    place_web_tools
    build_preset web
    rm -rf build/web/package
    cpack --config build/web/CPackConfig.cmake -B build/web/package
    ls -l build/web/overlap.html build/web/overlap.wasm build/web/package/overlap-*-web.zip
    ;;
web-test)
    qt_wasm_found || {
        echo "No Qt for WebAssembly in $qt_wasm_source: set OVERLAP_QT_WASM" >&2
        exit 1
    }
    install_missing "${run_packages[@]}" "${test_packages[@]}" "${web_packages[@]}" \
        "${web_test_packages[@]}"
    # Of the Linux build, only what reads the page's screenshots.
    cmake --preset ci
    cmake --build --preset ci --parallel "$jobs" --target screen_pictures
    web_tests
    echo "total: $passed passed, $failed failed, $skipped skipped"
    [ "$failed" -eq 0 ]
    ;;
*)
    echo "usage: $0 run|test|windows|windows-test|web|web-test" >&2
    exit 2
    ;;
esac
