# The Windows build: a GUI program with its icon, version and manifest as resources, laid
# out for a zip and an installer beside the Qt DLLs, plugins and MinGW runtime it needs; its
# tests run under Wine when cross-built. Included before the sources; overlap_windows_program() once
# the program's target exists.
enable_language(RC)
# printf as C99 has it (%zu, %lld), not as msvcrt.dll has it.
add_compile_definitions(__USE_MINGW_ANSI_STDIO=1)

# The mark the running program holds (src/platform) and the installer and uninstaller look
# for. Global, not Local: they install for every user of the machine and may run elevated or
# in another session, where a copy of the program another user runs still has the files open.
set(OVERLAP_RUNNING_MARK "Global\\OverlapRunning")

# Everything in one folder, as a Windows program is unpacked or installed: Qt finds its
# plugins beside the program.
set(CMAKE_INSTALL_BINDIR .)

# What the MinGW runtime consists of, where the compiler keeps it.
set(OVERLAP_MINGW_RUNTIME)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
        message(FATAL_ERROR "The MinGW runtime's ${dll} is not where ${CMAKE_CXX_COMPILER} says")
    endif()
    file(REAL_PATH "${path}" path)
    list(APPEND OVERLAP_MINGW_RUNTIME ${path})
endforeach()

if(CMAKE_CROSSCOMPILING AND OVERLAP_TESTS)
    # Tests and the program run under Wine, which finds the DLLs through WINEPATH, as Windows
    # paths on Wine's drive Z:.
    find_program(WINE wine REQUIRED)
    get_target_property(qt_core_dll Qt6::Core IMPORTED_LOCATION_RELEASE)
    set(dll_folders)
    foreach(path IN LISTS OVERLAP_MINGW_RUNTIME qt_core_dll)
        cmake_path(GET path PARENT_PATH folder)
        list(APPEND dll_folders ${folder})
    endforeach()
    list(REMOVE_DUPLICATES dll_folders)
    list(TRANSFORM dll_folders PREPEND "Z:")
    string(REPLACE "/" "\\" OVERLAP_WINEPATH "${dll_folders}")
    set(OVERLAP_WINEPREFIX ${PROJECT_BINARY_DIR}/wineprefix)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.sh.in ${PROJECT_BINARY_DIR}/wine-run.sh
                   @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                   GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_BINARY_DIR}/wine-run.sh)
    # The tests are listed where they run, under Wine on the test's X server, not while
    # building; Wine may take a while to start.
    set(OVERLAP_GTEST_DISCOVERY DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120)
    # The Wine prefix is made while building, so that the first test does not wait for it.
    add_custom_command(OUTPUT ${OVERLAP_WINEPREFIX}/.ready
                       COMMAND ${PROJECT_BINARY_DIR}/wine-run.sh cmd /c exit
                       DEPENDS ${PROJECT_BINARY_DIR}/wine-run.sh
                       COMMENT "Making the Wine prefix")
    add_custom_target(wineprefix ALL DEPENDS ${OVERLAP_WINEPREFIX}/.ready)
    # No offscreen plugin in Qt for Windows: the window's tests use the real platform.
    set(OVERLAP_TEST_PLATFORM windows)
endif()

# The zip and the installer: cpack --config <build>/CPackConfig.cmake
set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_VENDOR Overlap)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Overlap)
set(CPACK_PACKAGE_EXECUTABLES overlap Overlap) # the Start-menu entry
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/data/icons/overlap.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/data/icons/overlap.ico)
set(CPACK_NSIS_INSTALLED_ICON_NAME overlap.exe)
set(CPACK_NSIS_DISPLAY_NAME Overlap)
set(CPACK_NSIS_PACKAGE_NAME Overlap) # also the Start-menu folder: no version there
set(CPACK_NSIS_WELCOME_TITLE "Welcome to the setup of Overlap ${PROJECT_VERSION}")
# One key for every version, so that the next one finds this one.
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Overlap)
set(CPACK_NSIS_URL_INFO_ABOUT ${PROJECT_HOMEPAGE_URL})
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_IGNORE_LICENSE_PAGE ON) # no licence of its own yet; the notices instead
set(CPACK_NSIS_MENU_LINKS NOTICES.txt "Overlap notices")
set(OVERLAP_COPYRIGHT "Copyright 2026 the Overlap maintainers")
set(OVERLAP_VERSION_DOTS "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.0.0")
# The uninstaller proper, which Uninstall.exe (uninstall.nsi) starts and waits for.
set(OVERLAP_UNINSTALLER uninstall-core)
set(CPACK_NSIS_UNINSTALL_NAME ${OVERLAP_UNINSTALLER})
set(OVERLAP_RUNNING_GUARD ${PROJECT_BINARY_DIR}/running-guard.nsh)
set(OVERLAP_UNINSTALL_LAUNCHER ${PROJECT_BINARY_DIR}/uninstall/Uninstall.exe)
set(OVERLAP_ICO ${PROJECT_SOURCE_DIR}/data/icons/overlap.ico)
configure_file(${CMAKE_CURRENT_LIST_DIR}/running-guard.nsh.in ${OVERLAP_RUNNING_GUARD} @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/installer.nsh.in ${PROJECT_BINARY_DIR}/installer.nsh @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/uninstall.nsi.in ${PROJECT_BINARY_DIR}/uninstall.nsi @ONLY)
find_program(MAKENSIS makensis)
if(MAKENSIS)
    add_custom_command(OUTPUT ${OVERLAP_UNINSTALL_LAUNCHER}
                       COMMAND ${MAKENSIS} -V2 ${PROJECT_BINARY_DIR}/uninstall.nsi
                       DEPENDS ${PROJECT_BINARY_DIR}/uninstall.nsi ${OVERLAP_RUNNING_GUARD}
                               ${OVERLAP_ICO}
                       COMMENT "Making Uninstall.exe")
    add_custom_target(uninstall_launcher ALL DEPENDS ${OVERLAP_UNINSTALL_LAUNCHER})
else()
    message(STATUS "No makensis (Debian: nsis): the zip is made, not the installer")
    set(CPACK_GENERATOR ZIP)
endif()
# A 64-bit installer for a 64-bit program, with what installer.nsh adds.
set(CPACK_NSIS_DEFINES "Target amd64-unicode\n!include \"${PROJECT_BINARY_DIR}/installer.nsh\"")
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "!insertmacro OverlapRegisterInstall")
# Right before files change, each looks again: the installer before its first file, the
# uninstaller before it removes anything.
set(CPACK_NSIS_EXTRA_PREINSTALL_COMMANDS "Call OverlapLetsGoOfItsFiles")
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "Call un.OverlapRemovesTheProgram")
# CPack's installer runs the installed version's uninstaller first thing in its .onInit, and
# its uninstaller has an un.onInit of its own: CPack's template, found first in the build
# folder, has each of them wait for Overlap to be closed before it does anything else. The
# installer finds the installed version's folder from its UninstallString, which names
# Uninstall.exe.
file(READ ${CMAKE_ROOT}/Modules/Internal/CPack/NSIS.template.in template)
set(strip "StrLen $2 \"\\@CPACK_NSIS_UNINSTALL_NAME@.exe\"")
string(FIND "${template}" "${strip}" found)
if(found EQUAL -1)
    message(FATAL_ERROR "CPack's NSIS template no longer has: ${strip}")
endif()
string(REPLACE "${strip}" "StrLen $2 \"\\Uninstall.exe\"" template "${template}")
foreach(function IN ITEMS .onInit un.onInit)
    set(start "\nFunction ${function}\n")
    string(REPLACE "." "\\." pattern "${start}")
    string(REGEX MATCHALL "${pattern}" found "${template}")
    list(LENGTH found count)
    if(NOT count EQUAL 1)
        message(FATAL_ERROR "CPack's NSIS template has ${count} functions ${function}, not 1")
    endif()
    set(wait OverlapWaitsUntilClosed)
    if(function MATCHES "^un[.]")
        set(wait un.${wait})
    endif()
    string(REPLACE "${start}" "${start}  Call ${wait}\n" template "${template}")
endforeach()
file(WRITE ${PROJECT_BINARY_DIR}/nsis/NSIS.template.in "${template}")
set(CPACK_MODULE_PATH ${PROJECT_BINARY_DIR}/nsis ${CMAKE_MODULE_PATH})
# The NSIS script's quotes and backslashes reach it as written.
set(CPACK_VERBATIM_VARIABLES ON)

# What goes with the program: Qt's and the compiler's notices and licences, quoted from the
# records Debian keeps for the very sources they were built from.
function(overlap_windows_notices output)
    execute_process(COMMAND dpkg-query -W -f=\${Version} libqt6core6
                    OUTPUT_VARIABLE OVERLAP_QT_DEBIAN_VERSION RESULT_VARIABLE missing)
    # Qt for Windows is built from the same source package as the host's Qt (tools/).
    if(missing OR NOT OVERLAP_QT_DEBIAN_VERSION MATCHES "^${Qt6_VERSION}[+-]")
        message(FATAL_ERROR "The notices quote Debian's libqt6core6 of Qt ${Qt6_VERSION}; "
                            "found '${OVERLAP_QT_DEBIAN_VERSION}'")
    endif()
    set(OVERLAP_QT_VERSION ${Qt6_VERSION})
    file(READ ${PROJECT_SOURCE_DIR}/data/windows/notices-header.txt text)
    string(CONFIGURE "${text}" text @ONLY)
    set(sections
        "Qt: copyright notices of its source" /usr/share/doc/libqt6core6/copyright
        "GNU Lesser General Public License version 3" /usr/share/common-licenses/LGPL-3
        "GNU General Public License version 3" /usr/share/common-licenses/GPL-3
        "GCC: copyright notices, with the GCC Runtime Library Exception"
        /usr/share/doc/gcc-mingw-w64-base/copyright
        "MinGW-w64: copyright notices" /usr/share/doc/mingw-w64-common/copyright)
    while(sections)
        list(POP_FRONT sections title file)
        if(NOT EXISTS ${file})
            message(FATAL_ERROR "The notices need ${file}")
        endif()
        file(READ ${file} quoted)
        string(REGEX REPLACE "." "=" rule "${title}")
        string(APPEND text "\n\n${title}\n${rule}\n\n${quoted}")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${file})
    endwhile()
    # Windows' own editors and viewers expect CR LF.
    string(REPLACE "\n" "\r\n" text "${text}")
    file(WRITE ${output} "${text}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                 ${PROJECT_SOURCE_DIR}/data/windows/notices-header.txt)
endfunction()

function(overlap_windows_program target)
    set(OVERLAP_MANIFEST ${PROJECT_BINARY_DIR}/overlap.manifest)
    string(REPLACE "." "," OVERLAP_VERSION_COMMAS "${OVERLAP_VERSION_DOTS}")
    configure_file(${PROJECT_SOURCE_DIR}/data/overlap.manifest.in ${OVERLAP_MANIFEST} @ONLY)
    configure_file(${PROJECT_SOURCE_DIR}/data/overlap.rc.in ${PROJECT_BINARY_DIR}/overlap.rc @ONLY)
    target_sources(${target} PRIVATE ${PROJECT_BINARY_DIR}/overlap.rc)
    set_source_files_properties(${PROJECT_BINARY_DIR}/overlap.rc PROPERTIES
                                OBJECT_DEPENDS "${OVERLAP_ICO};${OVERLAP_MANIFEST}")
    # No console window: Qt's entry point supplies WinMain.
    set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)

    # The compiler's runtime comes with its debug information, most of libstdc++'s size; the
    # packages take copies without it.
    set(stripped_runtime)
    foreach(path IN LISTS OVERLAP_MINGW_RUNTIME)
        cmake_path(GET path FILENAME name)
        set(stripped ${PROJECT_BINARY_DIR}/runtime/${name})
        add_custom_command(OUTPUT ${stripped}
                           COMMAND ${CMAKE_STRIP} --strip-unneeded -o ${stripped} ${path}
                           DEPENDS ${path} COMMENT "Stripping ${name}")
        list(APPEND stripped_runtime ${stripped})
    endforeach()
    add_custom_target(stripped_runtime ALL DEPENDS ${stripped_runtime})

    # What the program loads, and no more: Qt's three libraries, the platform plugin and the
    # style Qt picks on Windows, and the compiler's runtime.
    install(FILES $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets>
                  ${stripped_runtime}
            DESTINATION .)
    overlap_windows_notices(${PROJECT_BINARY_DIR}/NOTICES.txt)
    install(FILES ${PROJECT_BINARY_DIR}/NOTICES.txt DESTINATION .)
    install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
    install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION styles)
endfunction()
