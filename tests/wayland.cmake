# The real program under Wayland: each check on a headless weston of its own
# (wayland_session.sh), the program driven over the accessibility bus and seen in the
# compositor's screenshots (Debian: weston qt6-wayland dbus-daemon at-spi2-core, and Qt's
# D-Bus module).
if(CMAKE_CROSSCOMPILING OR OVERLAP_E2E_TESTS STREQUAL "OFF")
    return()
endif()

# The accessibility bus, which the session starts when the program asks for it, and Qt's
# Wayland plugin lie outside the PATH.
find_program(AT_SPI_BUS_LAUNCHER at-spi-bus-launcher
             PATHS /usr/libexec /usr/lib/at-spi2-core NO_DEFAULT_PATH)
find_file(QT_WAYLAND_PLUGIN libqwayland-generic.so
          PATHS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}/platforms NO_DEFAULT_PATH)
# tests/support makes overlap_test_wayland where Qt has D-Bus.
overlap_tests_need(wayland_tools_found "the Wayland tests"
                   "weston qt6-wayland dbus-daemon at-spi2-core qt6-base-dev"
                   PROGRAMS weston weston-screenshooter dbus-run-session
                   FOUND AT_SPI_BUS_LAUNCHER QT_WAYLAND_PLUGIN TARGETS overlap_test_wayland)
if(NOT wayland_tools_found)
    return()
endif()

qt_add_executable(wayland_e2e_test wayland_e2e_test.cpp)
overlap_warnings(wayland_e2e_test)
target_link_libraries(wayland_e2e_test PRIVATE overlap_test_reference overlap_test_wayland
                                               overlap_test_support Qt6::Gui Qt6::Test)

# The test shows a window of its own on the compositor too. A screen larger than the window,
# and one smaller.
set(wayland_environment "QT_QPA_PLATFORM=wayland;OVERLAP_EXECUTABLE=$<TARGET_FILE:overlap>")
if(OVERLAP_SANITIZE)
    # Mesa's EGL, which Qt's Wayland client loads for the frame of the test's window, leaks in
    # a driver it loads itself; only the whole stack names the library that lsan.supp lets off.
    list(APPEND wayland_environment "ASAN_OPTIONS=fast_unwind_on_malloc=0")
endif()
overlap_qtests(wayland TARGET wayland_e2e_test LABEL wayland FUNCTIONS golden errorbox
    LAUNCHER ${CMAKE_CURRENT_SOURCE_DIR}/wayland_session.sh 1024x768
    PROPERTIES ENVIRONMENT "${wayland_environment}" TIMEOUT 300)
overlap_qtests(wayland.small TARGET wayland_e2e_test LABEL wayland FUNCTIONS smallscreen
    LAUNCHER ${CMAKE_CURRENT_SOURCE_DIR}/wayland_session.sh 320x240
    PROPERTIES ENVIRONMENT "${wayland_environment}" TIMEOUT 300)

# The compositor killed under the program, again and again: the broken connection is said once.
add_test(NAME wayland.connectionLoss
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/wayland_connection_test.sh $<TARGET_FILE:overlap> 12)
set_tests_properties(wayland.connectionLoss PROPERTIES LABELS wayland TIMEOUT 300
                     ENVIRONMENT "${wayland_environment}")
