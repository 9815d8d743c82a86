# Whether the tools a group of tests needs are here, and what follows where one is not:
#
#   overlap_tests_need(VAR "the tests" "Debian packages"
#                      [PROGRAMS program...] [TARGETS target...] [PYTHON_MODULES module...]
#                      [FOUND variable...])
#
# Sets VAR to TRUE where every program is found (each into the cache variable of its name in
# upper case, dashes as underscores: xvfb-run into XVFB_RUN), every target exists (those made
# only where their library was found), every module imports into Debian's own Python
# (SYSTEM_PYTHON), which Debian's python3-* packages serve and another Python first on the
# PATH may not, and every variable FOUND names holds what the caller found outside the PATH. Where something is missing, OVERLAP_E2E_TESTS=ON stops the configure and AUTO
# leaves the tests out; both say what is missing and which packages bring it.
find_program(SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)

function(overlap_tests_need var what packages)
    cmake_parse_arguments(PARSE_ARGV 3 arg "" "" "PROGRAMS;TARGETS;PYTHON_MODULES;FOUND")
    set(missing "")
    foreach(program IN LISTS arg_PROGRAMS)
        string(TOUPPER "${program}" found)
        string(REPLACE "-" "_" found "${found}")
        find_program(${found} ${program})
        if(NOT ${found})
            list(APPEND missing ${program})
        endif()
    endforeach()
    foreach(target IN LISTS arg_TARGETS)
        if(NOT TARGET ${target})
            list(APPEND missing ${target})
        endif()
    endforeach()
    foreach(variable IN LISTS arg_FOUND)
        if(NOT ${variable})
            list(APPEND missing ${variable})
        endif()
    endforeach()
    foreach(module IN LISTS arg_PYTHON_MODULES)
        # Asked once per build folder, as find_program would.
        if(NOT DEFINED CACHE{OVERLAP_PYTHON_HAS_${module}})
            set(imports FALSE)
            if(SYSTEM_PYTHON)
                execute_process(COMMAND ${SYSTEM_PYTHON} -c "import ${module}"
                                RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
                if(status EQUAL 0)
                    set(imports TRUE)
                endif()
            endif()
            set(OVERLAP_PYTHON_HAS_${module} ${imports} CACHE INTERNAL
                "Whether Debian's Python imports ${module}")
        endif()
        if(NOT OVERLAP_PYTHON_HAS_${module})
            list(APPEND missing "${module} (Python)")
        endif()
    endforeach()

    if(missing STREQUAL "")
        set(${var} TRUE PARENT_SCOPE)
        return()
    endif()
    list(JOIN missing ", " missing)
    set(why "${missing} not found (Debian: ${packages})")
    if(OVERLAP_E2E_TESTS STREQUAL "ON")
        message(FATAL_ERROR "Cannot build ${what}: ${why}")
    endif()
    message(STATUS "Left out, ${what}: ${why}")
    set(${var} FALSE PARENT_SCOPE)
endfunction()
