#!/usr/bin/env bash
# One entry point for a fresh Debian 12 machine:
#   ./build.sh run    install what is missing, build in Release and start Overlap
#   ./build.sh test   install what is missing, build with warnings as errors, run every
#                     test, build again with AddressSanitizer + UBSan and run them again,
#                     then fuzz the scene for a minute
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-run}
jobs=$(nproc)

run_packages=(g++ cmake ninja-build qt6-base-dev qt6-qpa-plugins fonts-dejavu-core)
test_packages=(libgtest-dev libbenchmark-dev xvfb xauth xdotool libxcb1-dev libcgal-dev
    clang libclang-rt-14-dev)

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
    configure_and_build build/ci -DCMAKE_BUILD_TYPE=Release -DOVERLAP_WERROR=ON
    ctest --test-dir build/ci --output-on-failure --parallel "$jobs"
    configure_and_build build/sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOVERLAP_WERROR=ON \
        -DOVERLAP_SANITIZE=ON
    LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
        ctest --test-dir build/sanitize --output-on-failure --parallel "$jobs"
    fuzz/run.sh 60 # exits non-zero on any finding
    echo "fuzzing: 1 passed, 0 failed"
    ;;
*)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
