# The browser build's tests.
include(web/browsers.cmake) # the page in Chromium, Firefox and WebKit

# The suites of the model, the scene's rules and its drawing, under Node.js as the page's
# build makes them (a size_t of 32 bits, Emscripten's C library): GoogleTest built for the
# page (./build.sh builds it from Debian's googletest, -DGTest_DIR names it). Emscripten's
# toolchain runs each program under Node.js.
find_package(GTest CONFIG)
if(GTest_FOUND)
    include(GoogleTest)
    # A suite as the page is built: the wasm inside the script, since Node.js would fetch a
    # wasm beside it by URL, which a file path is not.
    function(overlap_web_suite target)
        add_executable(${target} ${ARGN})
        overlap_warnings(${target})
        target_link_libraries(${target} PRIVATE overlap_core overlap_test_reference
                                                overlap_test_support GTest::gtest_main)
        target_link_options(${target} PRIVATE -sSINGLE_FILE=1 -sALLOW_MEMORY_GROWTH=1
                                              -sEXIT_RUNTIME=1)
        gtest_discover_tests(${target} TEST_PREFIX web.unit. DISCOVERY_MODE PRE_TEST
                             DISCOVERY_TIMEOUT 60 PROPERTIES LABELS unit)
    endfunction()
    overlap_web_suite(web_unit_tests rechteck_test.cpp generation_test.cpp overlaps_test.cpp
                                     overlaps_blocks_test.cpp rendering_test.cpp session_test.cpp)
    # Every allocation of a command made to fail in turn, which replaces operator new.
    overlap_web_suite(web_checkpoint_tests checkpoint_test.cpp support/failingnew.cpp)
else()
    message(STATUS "GoogleTest for the page not found (-DGTest_DIR): its unit tests left out")
endif()
