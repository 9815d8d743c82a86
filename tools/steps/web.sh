# shellcheck shell=bash
# The browser: Debian's Emscripten builds the page against Qt for WebAssembly; headless
# Chromium shows it to the tests, and tesseract reads its caption. Sourced by build.sh after
# common.sh.

web_packages=(emscripten node-acorn qt6-base-dev-tools xz-utils zip)
web_test_packages=(googletest chromium tesseract-ocr tesseract-ocr-eng unzip)
# Qt for WebAssembly, prebuilt (tools/build-qt-wasm.sh makes it): a folder holding its
# tarball or the unpacked tree itself.
qt_wasm_source=${OVERLAP_QT_WASM:-../shared/qt6-wasm}
qt_wasm=("$qt_wasm_source" "qt6-wasm-*.tar.xz" bin/qt-cmake qt6-wasm)

qt_wasm_found() {
    prebuilt_qt_found "${qt_wasm[@]:0:3}"
}

# Where a mode needs Qt for WebAssembly and it is not there, the mode cannot go on.
require_qt_wasm() {
    qt_wasm_found && return
    echo "No Qt for WebAssembly in $qt_wasm_source: set OVERLAP_QT_WASM" >&2
    exit 1
}

# Qt for WebAssembly in build/qt6-wasm, and Debian's Emscripten in the shape of folder Qt
# looks for it in (build/emsdk), where the web presets find them.
place_web_tools() {
    place_prebuilt_qt "${qt_wasm[@]}"
    [ -f build/emsdk/.emscripten ] || tools/emsdk-folder.sh "$PWD/build/emsdk"
}

# ./build.sh web: the page and its zip, without tests.
web_build() {
    place_web_tools
    build_preset web
    rm -rf build/web/package
    cpack --config build/web/CPackConfig.cmake -B build/web/package
    ls -l build/web/overlap.html build/web/overlap.wasm build/web/package/overlap-*-web.zip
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
    # GoogleTest for the page's unit tests, with exceptions as the page has them.
    if ! EMSDK=$PWD/build/emsdk build_googletest_for build/web-googletest emcmake \
        -DCMAKE_CXX_FLAGS=-fexceptions; then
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
