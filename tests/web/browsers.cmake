# The page in the three browser engines its users have, as they start them: Chromium and
# Firefox ESR through puppeteer-core, WebKit through WebKitWebDriver (under an Xvfb of the
# test's own), all driven by tests/web/browser_test.js from the page's folder (this build's
# top) and held against the plain reference's pictures that the Linux build's
# screen_pictures writes. tests/web/package-lock.json pins the drivers; the test command
# installs them (npm ci). Where an engine, a driver or the helper is missing, the test says
# which and counts as skipped.
find_program(OVERLAP_NODE NAMES node nodejs)
set(browser_checks golden keyboard keyrepeat touch errorbox caption)
set(browser_tests)
foreach(engine chromium firefox webkit)
    foreach(check ${browser_checks})
        list(APPEND browser_tests "${engine}:${check}")
    endforeach()
endforeach()
# Chromium also: its accessibility tree, a phone, offline, file://, and without a GPU.
list(APPEND browser_tests chromium:accessibility chromium:phone chromium:offline chromium:file
     chromium-disable-gpu:golden)
foreach(test ${browser_tests})
    string(REPLACE ":" ";" parts ${test})
    list(GET parts 0 engine)
    list(GET parts 1 check)
    add_test(NAME web.${engine}.${check}
             COMMAND ${OVERLAP_NODE} ${CMAKE_CURRENT_LIST_DIR}/browser_test.js ${engine} ${check}
                     ${PROJECT_BINARY_DIR} "${OVERLAP_SCREEN_PICTURES}")
    set_tests_properties(web.${engine}.${check} PROPERTIES LABELS "e2e;web" TIMEOUT 300
                                                           SKIP_RETURN_CODE 77)
endforeach()
