#!/usr/bin/env bash
# One entry point for a fresh Debian 12 machine:
#   ./build.sh run    install what is missing, build in Release and start Overlap
#   ./build.sh test   install what is missing, build with warnings as errors and run every
#                     test, check the Debian package, build again with AddressSanitizer +
#                     UBSan and run the tests again, fuzz the scene for a minute, then the
#                     browser's part, and the Windows part where its Qt is found; the last
#                     line counts what passed, failed and skipped
#   ./build.sh windows  install what is missing, cross-build overlap.exe for Windows and make
#                     its zip and installer in build/windows/package (needs Qt for Windows:
#                     OVERLAP_QT_MINGW, by default ../shared/qt6-mingw); no tests, no Wine
#   ./build.sh windows-test  the Windows part of the test command alone: cross-build with
#                     the tests and run them under Wine; the last line counts what passed
#   ./build.sh web    install what is missing, build the page for the browser in build/web and
#                     its zip in build/web/package; no tests
#   ./build.sh web-test  the browser's part of the test command alone; the last line counts
#                     what passed
# Each build is a preset of CMakePresets.json, in build/<preset>; the steps live in
# tools/steps/, one file for what every part shares, one for Windows, one for the browser.
set -euo pipefail
case ${1-} in -h | --help) sed -n '2,/^[^#]/s/^# \{0,1\}//p' "$0"; exit 0 ;; esac # the usage above
cd "$(dirname "$0")"

mode=${1:-run}
jobs=$(nproc)
source tools/steps/common.sh
source tools/steps/windows.sh
source tools/steps/web.sh

run_packages=(g++ cmake ninja-build qt6-base-dev qt6-qpa-plugins fonts-dejavu-core libxcb-xkb-dev)
test_packages=(libgtest-dev libbenchmark-dev xvfb xauth xdotool x11-xkb-utils libxcb1-dev libcgal-dev
    clang libclang-rt-14-dev appstream desktop-file-utils man-db dpkg-dev lintian
    openbox dbus-daemon at-spi2-core python3-pyatspi gir1.2-atspi-2.0)
test_packages+=(weston qt6-wayland) # the end-to-end tests under Wayland
test_packages+=(adwaita-qt6) # the window under a style that draws its own colours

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

case "$mode" in
run)
    install_missing "${run_packages[@]}"
    build_preset release
    exec build/release/src/overlap
    ;;
test)
    install_missing "${run_packages[@]}" "${test_packages[@]}"
    ! qt_mingw_found || install_missing "${windows_packages[@]}" "${windows_test_packages[@]}"
    install_missing "${web_packages[@]}" "${web_test_packages[@]}"
    build_preset ci
    run_ctest ci
    count_check package_is_sound build/ci
    build_preset sanitize
    run_ctest sanitize
    count_check fuzz/run.sh 60 # a minute of fuzzing
    web_tests
    windows_tests
    summary
    ;;
windows)
    require_qt_mingw
    install_missing "${run_packages[@]}" "${windows_packages[@]}"
    windows_build
    ;;
windows-test)
    require_qt_mingw
    install_missing "${run_packages[@]}" "${test_packages[@]}" "${windows_packages[@]}" \
        "${windows_test_packages[@]}"
    # Of the Linux build, only the driver of the end-to-end test under Wine.
    cmake --preset ci
    cmake --build --preset ci --parallel "$jobs" --target wine_e2e_test
    windows_tests
    summary
    ;;
web)
    install_missing cmake ninja-build "${web_packages[@]}"
    web_build
    ;;
web-test)
    install_missing cmake ninja-build "${web_packages[@]}" "${web_test_packages[@]}"
    web_tests
    summary
    ;;
*)
    echo "usage: $0 run|test|windows|windows-test|web|web-test" >&2
    exit 2
    ;;
esac
