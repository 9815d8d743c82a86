# shellcheck shell=bash
# The browser: Debian's Emscripten builds the page against Qt for WebAssembly; headless
# Chromium shows it to the tests, and tesseract reads its caption. Sourced by build.sh after
# common.sh.

web_packages=(emscripten node-acorn qt6-base-dev-tools xz-utils zip)
# --- The browser tests' drivers and engines (tests/web/browsers.cmake) ---
browser_test_packages=(chromium firefox-esr webkit2gtk-driver xvfb npm unzip)

# puppeteer-core and selenium-webdriver as tests/web/package-lock.json pins them. No browser
# is downloaded: the tests run Debian's.
install_browser_drivers() {
    PUPPETEER_SKIP_DOWNLOAD=1 npm ci --prefix tests/web --no-audit --no-fund --loglevel=error
}

# The page in PAGE_FOLDER, as unzipped: the golden sequence served to each engine, and the
# page opened from file:// in Chromium. A skipped engine says so and fails nothing.
browser_checks_of() {
    local page=$1 pictures=$2 status=0 run
    for run in chromium-disable-gpu:golden firefox:golden webkit:golden chromium:file; do
        node tests/web/browser_test.js "${run%%:*}" "${run#*:}" "$page" "$pictures"
        case $? in 0 | 77) ;; *) status=1 ;; esac
    done
    return $status
}
# --- end of the browser tests' part ---

web_test_packages=(googletest "${browser_test_packages[@]}")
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
        browser_checks_of "$(echo "$root"/overlap-*-web)" build/ci/tests/screen_pictures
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
    if ! install_browser_drivers; then
        echo "Web: npm ci of the browser tests' drivers failed (tests/web)" >&2
        failed=$((failed + 1))
    fi
    run_ctest web-ci
    count_check web_package_is_sound
    echo "Web: built and tested in $((SECONDS - start)) s"
}
