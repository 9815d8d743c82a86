# The Windows program under Wine, on the X server ctest runs under (./build.sh test brings
# one): the end-to-end test, driven with keys by a host program of the Linux build, the
# program left alone, and the zip and the installer, unpacked, installed, started and
# removed.
message(STATUS "Windows build: the tests of the Linux window system (e2e, commandline.window, "
               "windowmanager, accessibility over AT-SPI) and of the installed Linux files are "
               "left out; e2e.wine, idle.wine and package.wine test the Windows program and "
               "packages")
find_program(XDOTOOL xdotool)
if(OVERLAP_WINE_E2E_DRIVER AND EXISTS "${OVERLAP_WINE_E2E_DRIVER}" AND XDOTOOL)
    add_test(NAME e2e.wine COMMAND ${OVERLAP_WINE_E2E_DRIVER})
    set_tests_properties(e2e.wine PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=xcb;OVERLAP_EXECUTABLE=$<TARGET_FILE:overlap>;OVERLAP_WINE=${CMAKE_CROSSCOMPILING_EMULATOR};OVERLAP_WINEPREFIX_WITHOUT_TAHOMA=${PROJECT_BINARY_DIR}/wineprefix-without-tahoma"
        LABELS e2e RUN_SERIAL TRUE TIMEOUT 300)
else()
    message(STATUS "End-to-end test under Wine left out: it needs xdotool and the Linux "
                   "build's wine_e2e_test (-DOVERLAP_WINE_E2E_DRIVER=<Linux build>/tests/wine_e2e_test)")
endif()

if(XDOTOOL)
    # Left alone with a button focused, as at every start, the program uses no processor; at
    # most 50 ms over 5 s, a hundredth of the focused button's pulse under Windows' style.
    add_test(NAME idle.wine COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/wine_idle_test.sh
                                    ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:overlap> 50)
    set_tests_properties(idle.wine PROPERTIES LABELS e2e RUN_SERIAL TRUE TIMEOUT 180)
else()
    message(STATUS "Idle test under Wine left out: it needs xdotool")
endif()

find_program(MAKENSIS makensis)
find_program(UNZIP unzip)
if(MAKENSIS AND UNZIP AND XDOTOOL)
    add_test(NAME package.wine
             COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/wine_package_test.sh ${PROJECT_BINARY_DIR}
                     ${CMAKE_CROSSCOMPILING_EMULATOR} ${PROJECT_VERSION} ${CMAKE_OBJDUMP}
                     ${CMAKE_RC_COMPILER})
    # Each start of the installer, the uninstaller or the program under Wine takes seconds,
    # and the guard's cases wait 5 s each: about 5 minutes in all.
    set_tests_properties(package.wine PROPERTIES LABELS package RUN_SERIAL TRUE TIMEOUT 900)
else()
    message(STATUS "Package test under Wine left out: it needs makensis, unzip and xdotool "
                   "(Debian: nsis unzip xdotool)")
endif()
