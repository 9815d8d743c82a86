# shellcheck shell=bash
# The browser: Debian's Emscripten builds the core into the page's module, beside the page's
# own HTML, CSS and JavaScript; Node.js runs the core's suites as the page's build makes them.
# Sourced by build.sh after common.sh.

web_packages=(emscripten node-acorn brotli gzip zip)
# --- The browser tests' drivers and engines (tests/web/browsers.cmake) ---
browser_test_packages=(chromium firefox-esr webkit2gtk-driver xvfb xdotool unzip)

# puppeteer-core and selenium-webdriver as tests/web/package-lock.json pins them, with the npm
# that comes with Node.js. No browser is downloaded: the tests run Debian's.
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

web_test_packages=(googletest nodejs "${browser_test_packages[@]}")

# Emscripten's cache of its libraries, in the build folder (the web presets name it): Debian
# ships it built and frozen, so this is a tree of links to it, and builds beside this one
# share no lock with it.
place_web_tools() {
    [ -e build/em-cache/sysroot_install.stamp ] && return
    rm -rf build/em-cache
    mkdir -p build
    cp -rs /usr/share/emscripten/cache build/em-cache
    rm -f build/em-cache/cache.lock
}

# The zip, made afresh from the build.
web_zip() {
    rm -rf build/web/package
    cpack --config build/web/CPackConfig.cmake -B build/web/package
}

# ./build.sh web: the page and its zip, without tests.
web_build() {
    place_web_tools
    build_preset web
    web_zip
    ls -l build/web/index.html build/web/overlap.js build/web/package/overlap-*-web.zip
}

# The zip, unpacked apart: one folder holding the page's files as the build made them, and
# a gzip copy (and a brotli one where the build made them) of each text file that unpacks to
# the very file.
web_package_is_sound() {
    web_zip || return 1
    local root folder status=0 file
    root=$(mktemp -d)
    unzip -q build/web/package/overlap-*-web.zip -d "$root" || status=1
    folder=$(echo "$root"/overlap-*-web)
    for file in index.html page.js page.css overlap.js manifest.webmanifest \
        service-worker.js overlap.svg overlap-128.png overlap-256.png; do
        cmp -s "build/web/$file" "$folder/$file" || {
            echo "the zip's $file is not the build's" >&2
            status=1
        }
        case $file in *.png) continue ;; esac
        gzip -dc "$folder/$file.gz" | cmp -s - "$folder/$file" || {
            echo "the zip's $file.gz is not $file" >&2
            status=1
        }
        if [ -f "build/web/$file.br" ]; then
            brotli -dc "$folder/$file.br" | cmp -s - "$folder/$file" || {
                echo "the zip's $file.br is not $file" >&2
                status=1
            }
        fi
    done
    browser_checks_of "$folder" build/ci/tests/screen_pictures || status=1 # the browser tests'
    rm -rf "$root"
    [ $status -eq 0 ] && echo "web zip: $(du -b build/web/package/overlap-*-web.zip | cut -f1) bytes"
    return $status
}

# The browser part of the test command: the preset web-ci and its tests, and its zip.
web_tests() {
    local start=$SECONDS
    place_web_tools
    # GoogleTest for the core's suites under Node.js, with exceptions as the page has them.
    if ! EM_CACHE=$PWD/build/em-cache build_googletest_for build/web-googletest emcmake \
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
    # The page's tests in the browsers are ctest tests of this preset (tests/web.cmake).
    if ! install_browser_drivers; then # the browser tests'
        echo "Web: npm ci of the browser tests' drivers failed (tests/web)" >&2
        failed=$((failed + 1))
    fi
    run_ctest web-ci
    count_check web_package_is_sound
    echo "Web: built and tested in $((SECONDS - start)) s"
}
