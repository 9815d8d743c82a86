# The real program under Wayland: each check on a headless weston of its own
# (wayland_session.sh), the program driven over the accessibility bus and seen in the
# compositor's screenshots (Debian: weston qt6-wayland dbus-daemon at-spi2-core, and Qt's
# D-Bus module).
if(CMAKE_CROSSCOMPILING OR OVERLAP_E2E_TESTS STREQUAL "OFF")
    return()
endif()

find_program(WESTON weston)
find_program(WESTON_SCREENSHOOTER weston-screenshooter)
find_program(DBUS_RUN_SESSION dbus-run-session)
# The accessibility bus, which the session starts when the program asks for it.
find_program(AT_SPI_BUS_LAUNCHER at-spi-bus-launcher
             PATHS /usr/libexec /usr/lib/at-spi2-core NO_DEFAULT_PATH)
find_file(QT_WAYLAND_PLUGIN libqwayland-generic.so
          PATHS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}/platforms NO_DEFAULT_PATH)
# What is missing, by the names the configure output gives.
set(wayland_missing "")
foreach(needed WESTON:weston WESTON_SCREENSHOOTER:weston-screenshooter
               DBUS_RUN_SESSION:dbus-run-session AT_SPI_BUS_LAUNCHER:at-spi-bus-launcher
               QT_WAYLAND_PLUGIN:libqwayland-generic.so)
    string(REPLACE ":" ";" needed "${needed}")
    list(GET needed 0 variable)
    if(NOT ${variable})
        list(GET needed 1 name)
        list(APPEND wayland_missing ${name})
    endif()
endforeach()
if(NOT TARGET overlap_test_wayland) # tests/support, where Qt has D-Bus
    list(APPEND wayland_missing Qt6::DBus)
endif()
if(wayland_missing)
    list(JOIN wayland_missing ", " wayland_missing)
    if(OVERLAP_E2E_TESTS STREQUAL "ON")
        message(FATAL_ERROR "The Wayland tests need ${wayland_missing} (Debian: weston "
                            "qt6-wayland dbus-daemon at-spi2-core qt6-base-dev)")
    endif()
    message(STATUS "${wayland_missing} not found: Wayland tests left out")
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
