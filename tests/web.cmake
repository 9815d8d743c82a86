include(web/browsers.cmake) # the page in Chromium, Firefox and WebKit

# The suites of the model, the scene's rules and its drawing, under Node.js as the page's
# build makes them (a size_t of 32 bits, Emscripten's C library): GoogleTest built for the
# page (./build.sh builds it from Debian's googletest, -DGTest_DIR names it).
find_package(GTest CONFIG)
if(GTest_FOUND)
    include(GoogleTest)
    add_executable(web_unit_tests rechteck_test.cpp generation_test.cpp overlaps_test.cpp
                                  overlaps_blocks_test.cpp rendering_test.cpp)
    overlap_warnings(web_unit_tests)
    target_link_libraries(web_unit_tests PRIVATE overlap_scene overlap_layout
                                                 overlap_test_reference overlap_test_support
                                                 GTest::gtest_main)
    # Built as a module factory, as Qt links every program here: a runner of the tests' own
    # starts it, and ending it ends Node.js with its status.
    target_link_options(web_unit_tests PRIVATE "SHELL:-s EXIT_RUNTIME=1")
    set_target_properties(web_unit_tests PROPERTIES CROSSCOMPILING_EMULATOR
        "${CMAKE_CROSSCOMPILING_EMULATOR};${CMAKE_CURRENT_SOURCE_DIR}/web/run_module.js")
    gtest_discover_tests(web_unit_tests TEST_PREFIX web.unit. DISCOVERY_MODE PRE_TEST
                         DISCOVERY_TIMEOUT 60 PROPERTIES LABELS unit)
else()
    message(STATUS "GoogleTest for the page not found (-DGTest_DIR): its unit tests left out")
endif()
