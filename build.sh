#!/usr/bin/env bash
# One entry point for a fresh Debian 12 machine:
#   ./build.sh run    install what is missing, build in Release and start Overlap
#   ./build.sh test   install what is missing, build with warnings as errors, run every
#                     test, build again with AddressSanitizer + UBSan and run them again,
#                     then fuzz the scene for a minute; the last line counts what passed
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-run}
jobs=$(nproc)

run_packages=(g++ cmake ninja-build qt6-base-dev qt6-qpa-plugins fonts-dejavu-core libxcb-xkb-dev)
test_packages=(libgtest-dev libbenchmark-dev xvfb xauth xdotool libxcb1-dev libcgal-dev
    clang libclang-rt-14-dev appstream desktop-file-utils man-db dpkg-dev lintian
    openbox dbus-daemon at-spi2-core python3-pyatspi gir1.2-atspi-2.0)
test_packages+=(weston qt6-wayland) # the end-to-end tests under Wayland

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

# Runs the tests of one build folder and adds ctest's own counts to the summary. A failure
# does not stop the run: the later stages still run and the summary counts it.
run_ctest() {
    local dir=$1 log summary total failures skips
    shift
    log=$(mktemp)
    env "$@" ctest --test-dir "$dir" --output-on-failure --parallel "$jobs" 2>&1 | tee "$log" || true
    summary=$(grep -E '^[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+' "$log" || true)
    if [ -z "$summary" ]; then
        rm -f "$log"
        echo "ctest in $dir ran no test" >&2
        failed=$((failed + 1))
        return
    fi
    total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$summary")
    failures=$(sed -E 's/.*passed, ([0-9]+) tests failed.*/\1/' <<<"$summary")
    # ctest counts a skipped test among the passed ones; here it is counted apart.
    skips=$(grep -cE '^[[:space:]]*[0-9]+ - .* \(Skipped\)$' "$log" || true)
    rm -f "$log"
    passed=$((passed + total - failures - skips))
    failed=$((failed + failures))
    skipped=$((skipped + skips))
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

configure_and_build() { # build dir, then extra CMake arguments
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja "$@"
    cmake --build "$dir" --parallel "$jobs"
}

case "$mode" in
run)
    install_missing "${run_packages[@]}"
    configure_and_build build/release -DCMAKE_BUILD_TYPE=Release -DOVERLAP_TESTS=OFF \
        -DOVERLAP_BENCH=OFF
    exec build/release/src/overlap
    ;;
test)
    install_missing "${run_packages[@]}" "${test_packages[@]}"
    configure_and_build build/ci -DCMAKE_BUILD_TYPE=Release -DOVERLAP_WERROR=ON \
        -DOVERLAP_E2E_TESTS=ON
    run_ctest build/ci
    count_check package_is_sound build/ci
    configure_and_build build/sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOVERLAP_WERROR=ON \
        -DOVERLAP_SANITIZE=ON -DOVERLAP_E2E_TESTS=ON
    run_ctest build/sanitize LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
    count_check fuzz/run.sh 60 # a minute of fuzzing
    echo "total: $passed passed, $failed failed, $skipped skipped"
    [ "$failed" -eq 0 ]
    ;;
*)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
