# The browser build's tests.
include(web/browsers.cmake) # the page in Chromium, Firefox and WebKit

# The suites of the model, the scene's rules and its drawing, under Node.js as the page's
# build makes them (a size_t of 32 bits, Emscripten's C library): GoogleTest built for the
# page (./build.sh builds it from Debian's googletest, -DGTest_DIR names it). Emscripten's
# toolchain runs each program under Node.js.
find_package(GTest CONFIG)
if(GTest_FOUND)
    include(GoogleTest)
    add_executable(web_unit_tests rechteck_test.cpp generation_test.cpp overlaps_test.cpp
                                  overlaps_blocks_test.cpp rendering_test.cpp session_test.cpp)
    overlap_warnings(web_unit_tests)
    target_link_libraries(web_unit_tests PRIVATE overlap_core overlap_test_reference
                                                 overlap_test_support GTest::gtest_main)
    # The wasm inside the script: Node.js would fetch a wasm beside it by URL, which a file
    # path is not.
    target_link_options(web_unit_tests PRIVATE -sSINGLE_FILE=1 -sALLOW_MEMORY_GROWTH=1
                                               -sEXIT_RUNTIME=1)
    gtest_discover_tests(web_unit_tests TEST_PREFIX web.unit. DISCOVERY_MODE PRE_TEST
                         DISCOVERY_TIMEOUT 60 PROPERTIES LABELS unit)
    # Every allocation of a command made to fail in turn, which replaces operator new.
    add_executable(web_checkpoint_tests checkpoint_test.cpp support/failingnew.cpp)
    overlap_warnings(web_checkpoint_tests)
    target_link_libraries(web_checkpoint_tests PRIVATE overlap_core overlap_test_reference
                                                       overlap_test_support GTest::gtest_main)
    target_link_options(web_checkpoint_tests PRIVATE -sSINGLE_FILE=1 -sALLOW_MEMORY_GROWTH=1
                                                     -sEXIT_RUNTIME=1)
    gtest_discover_tests(web_checkpoint_tests TEST_PREFIX web.unit. DISCOVERY_MODE PRE_TEST
                         DISCOVERY_TIMEOUT 60 PROPERTIES LABELS unit)
else()
    message(STATUS "GoogleTest for the page not found (-DGTest_DIR): its unit tests left out")
endif()

# The page in the browsers: its tests are added here, labelled e2e, each skipping (77) where
# its engine or driver is missing.
