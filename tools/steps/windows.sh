# shellcheck shell=bash
# Windows: Debian's MinGW-w64 and Qt's host tools build it, NSIS packs it; its tests run
# under Wine. Sourced by build.sh after common.sh.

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

# Where a mode needs Qt for Windows and it is not there, the mode cannot go on.
require_qt_mingw() {
    qt_mingw_found && return
    echo "No Qt for Windows in $qt_mingw_source: set OVERLAP_QT_MINGW" >&2
    exit 1
}

# ./build.sh windows: the program, its zip and its installer, without tests.
windows_build() {
    place_prebuilt_qt "${qt_mingw[@]}"
    build_preset windows
    rm -rf build/windows/package
    cpack --config build/windows/CPackConfig.cmake -B build/windows/package
    ls -l build/windows/overlap.exe build/windows/package/overlap-*-win64.*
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
    if ! build_googletest_for build/windows-googletest "" \
        -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64.cmake" || ! build_preset windows-ci; then
        echo "Windows: the build failed" >&2
        failed=$((failed + 1))
        return
    fi
    # -noreset: between two Wine programs the server may have no client, and a start during
    # its reset would fail.
    run_ctest windows-ci xvfb-run -a -s "-screen 0 1024x768x24 -noreset"
    WINEPREFIX=$PWD/build/windows-ci/wineprefix wineserver -k 2>/dev/null || true
    echo "Windows under Wine: built and tested in $((SECONDS - start)) s"
}
