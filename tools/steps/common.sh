# shellcheck shell=bash
# The steps every part of build.sh uses: installing what is missing, building a preset, and
# running and counting tests for the closing line. Sourced by build.sh, from the project's
# root, with jobs set.

install_missing() { # Debian packages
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

# Configures and builds a preset of CMakePresets.json, in build/<preset> (build/web for both
# of the browser's); extra CMake arguments follow.
build_preset() { # preset, then extra CMake arguments
    local preset=$1
    shift
    cmake --preset "$preset" "$@" && cmake --build --preset "$preset" --parallel "$jobs"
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

# The closing line, and the status: non-zero where anything failed.
summary() {
    echo "total: $passed passed, $failed failed, $skipped skipped"
    [ "$failed" -eq 0 ]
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

# GoogleTest built from Debian's sources for another platform, into folder, with cmake run
# under a command (emcmake for the browser) or none ("").
build_googletest_for() { # folder, the command cmake runs under, then CMake arguments
    local gtest=$PWD/$1 under=$2
    shift 2
    [ -f "$gtest/lib/libgtest.a" ] && return
    $under cmake -S /usr/src/googletest -B "$gtest/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DBUILD_GMOCK=OFF -DCMAKE_INSTALL_PREFIX="$gtest" "$@" &&
        cmake --build "$gtest/build" --parallel "$jobs" &&
        cmake --install "$gtest/build" >/dev/null
}
