# Qt Test programs as ctest tests: one per function, or per row of a function with data, so
# that a row that skips counts as skipped and each failure counts once (tests/qtest_case.sh).
# What a program holds is listed (-datatags) when ctest starts, where the program runs: under
# Wine for the Windows build, on the X server the Windows tests bring.
#
#   overlap_qtests(NAME TARGET target LABEL label [FUNCTIONS function...]
#                  [XVFB "server arguments" DISPLAY_FROM number | LAUNCHER command...]
#                  [PROPERTIES name value...] [LOCK name LOCKED function...])
#
# The tests are NAME.function and NAME.function:tag, each run as `program function:tag`, a
# process of its own, each labelled LABEL. FUNCTIONS keeps only those functions. XVFB gives each test an X server
# of its own (xvfb-run -a), searched for from DISPLAY_FROM plus the test's place in the list,
# so that tests starting side by side do not take the same display number. LAUNCHER runs each
# test under that command instead, which brings what the test runs in. LOCK gives the tests of
# the LOCKED functions that RESOURCE_LOCK: they run one at a time, the others beside them.
#
# Under Wine, where every start costs seconds, the program runs once instead, as the test
# NAME, which the others read their results from; PROPERTIES go to that one.
set(OVERLAP_QTEST_CASE ${CMAKE_CURRENT_LIST_DIR}/qtest_case.sh)
set(OVERLAP_QTEST_LIST ${CMAKE_CURRENT_LIST_DIR}/qtest_list.cmake)

function(overlap_qtests name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "TARGET;LABEL;XVFB;DISPLAY_FROM;LOCK" "FUNCTIONS;LAUNCHER;PROPERTIES;LOCKED")
    set(properties "")
    foreach(item IN LISTS arg_PROPERTIES)
        string(APPEND properties " [==[${item}]==]")
    endforeach()
    set(xvfb_run "")
    if(arg_XVFB)
        set(xvfb_run ${XVFB_RUN})
    endif()
    set(launcher "")
    foreach(item IN LISTS arg_LAUNCHER)
        string(APPEND launcher " [==[${item}]==]")
    endforeach()
    set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
    file(GENERATE OUTPUT ${include_file} CONTENT
"set(name [==[${name}]==])
set(program [==[$<TARGET_FILE:${arg_TARGET}>]==])
set(emulator [==[${CMAKE_CROSSCOMPILING_EMULATOR}]==])
set(platform [==[${OVERLAP_TEST_PLATFORM}]==])
set(functions [==[${arg_FUNCTIONS}]==])
set(xvfb_run [==[${xvfb_run}]==])
set(xvfb_server [==[${arg_XVFB}]==])
set(display_from [==[${arg_DISPLAY_FROM}]==])
set(launcher_command [===[${launcher}]===])
set(properties [===[${properties}]===])
set(lock [==[${arg_LOCK}]==])
set(locked [==[${arg_LOCKED}]==])
set(label [==[${arg_LABEL}]==])
set(case_script [==[${OVERLAP_QTEST_CASE}]==])
set(cmake [==[${CMAKE_COMMAND}]==])
set(tests_file [==[${CMAKE_CURRENT_BINARY_DIR}/${name}_tests.cmake]==])
include([==[${OVERLAP_QTEST_LIST}]==])
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
