# Run by ctest as it starts, for one Qt Test program (tests/qtests.cmake sets the variables):
# lists the program's functions and rows, again only once the program has changed, and adds a
# test for each. A program that cannot list itself stays one test, which fails with what it
# said.
set(listing_file ${tests_file}.listing)
if(NOT EXISTS "${program}")
    add_test([==[${name}]==] "${program}") # ctest reports it as missing
    return()
endif()
if("${program}" IS_NEWER_THAN "${listing_file}")
    file(REMOVE "${listing_file}")
    execute_process(COMMAND "${cmake}" -E env QT_QPA_PLATFORM=${platform} ${emulator} "${program}"
                            -datatags
                    OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status
                    TIMEOUT 120)
    if(NOT status EQUAL 0)
        file(WRITE "${tests_file}" "add_test([==[${name}]==] sh -c [==[printf '%s\\n' \"$1\"; exit 1]==]
         sh [==[${program} -datatags: ${status}\n${listing}${errors}]==])\n")
        include("${tests_file}")
        return()
    endif()
    file(WRITE "${listing_file}" "${listing}")
endif()
file(READ "${listing_file}" listing)

# One line per row, "Class function tag", or "Class function" for a function without data;
# Wine ends it with CR LF.
string(REPLACE "\r" "" listing "${listing}")
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(content "")
set(found "")
set(cases "")
foreach(line IN LISTS lines)
    if(NOT line MATCHES "^[A-Za-z_][A-Za-z0-9_]* ([A-Za-z_][A-Za-z0-9_]*)( (.+))?$")
        continue()
    endif()
    set(function ${CMAKE_MATCH_1})
    set(case ${function})
    if(DEFINED CMAKE_MATCH_3 AND NOT CMAKE_MATCH_3 STREQUAL "")
        string(APPEND case ":${CMAKE_MATCH_3}")
    endif()
    list(FIND functions ${function} asked)
    if(functions AND asked EQUAL -1)
        continue()
    endif()
    list(APPEND found ${function})
    string(REPLACE ";" "\\;" case "${case}") # a tag may hold one
    list(APPEND cases "${case}")
endforeach()
# A function asked for but not listed runs all the same: Qt Test says it does not know it.
foreach(function IN LISTS functions)
    list(FIND found ${function} listed)
    if(listed EQUAL -1)
        list(APPEND cases ${function})
    endif()
endforeach()

if(emulator)
    # Under Wine the program runs once, and each function or row is read from its log.
    set(log "${tests_file}.log")
    set(command "[==[${case_script}]==] --all [==[${log}]==]")
    foreach(argument IN LISTS emulator program functions)
        string(APPEND command " [==[${argument}]==]")
    endforeach()
    string(APPEND content "add_test([==[${name}]==] ${command})\n"
                          "set_tests_properties([==[${name}]==] PROPERTIES "
                          "LABELS [==[${label}]==] FIXTURES_SETUP [==[${name}]==] ${properties})\n")
    foreach(case IN LISTS cases)
        string(APPEND content "add_test([==[${name}.${case}]==] [==[${case_script}]==] --row "
                              "[==[${log}]==] [==[${case}]==])\n"
                              "set_tests_properties([==[${name}.${case}]==] PROPERTIES "
                              "LABELS [==[${label}]==] SKIP_RETURN_CODE 77 "
                              "FIXTURES_REQUIRED [==[${name}]==])\n")
    endforeach()
else()
    # Elsewhere each function or row runs as a process of its own, with XVFB on an X server of
    # its own, or under its launcher.
    set(place 0)
    foreach(case IN LISTS cases)
        set(launcher "${launcher_command}")
        if(xvfb_run)
            math(EXPR display "${display_from} + ${place}")
            set(launcher "[==[${xvfb_run}]==] -a -n ${display} -s [==[${xvfb_server}]==]")
        endif()
        math(EXPR place "${place} + 1")
        set(case_properties "${properties}")
        string(REGEX MATCH "^[A-Za-z_][A-Za-z0-9_]*" function "${case}")
        list(FIND locked "${function}" locked_at)
        if(lock AND NOT locked_at EQUAL -1)
            string(APPEND case_properties " RESOURCE_LOCK [==[${lock}]==]")
        endif()
        string(APPEND content "add_test([==[${name}.${case}]==] [==[${case_script}]==] ${launcher} "
                              "[==[${program}]==] [==[${case}]==])\n"
                              "set_tests_properties([==[${name}.${case}]==] PROPERTIES "
                              "LABELS [==[${label}]==] SKIP_RETURN_CODE 77 ${case_properties})\n")
    endforeach()
endif()
file(WRITE "${tests_file}" "${content}")
include("${tests_file}")
