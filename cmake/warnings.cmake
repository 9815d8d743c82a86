# The project's warnings, which each target the project builds asks for by name right after
# it is defined; what a target takes from elsewhere keeps its own flags.
set(OVERLAP_WARNINGS -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                     $<$<BOOL:${OVERLAP_WERROR}>:-Werror>)

function(overlap_warnings target)
    target_compile_options(${target} PRIVATE ${OVERLAP_WARNINGS})
    set_property(TARGET ${target} PROPERTY OVERLAP_WARNINGS_SET TRUE)
endfunction()

# Fails the configure when a target that compiles the project's code forgot to ask for the
# warnings, so that a new target cannot go without them unnoticed.
function(overlap_check_warnings directory)
    get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        get_target_property(set ${target} OVERLAP_WARNINGS_SET)
        if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|OBJECT_LIBRARY)$" AND NOT set)
            message(FATAL_ERROR "${target} has no warnings: call overlap_warnings(${target}) "
                                "after it is defined")
        endif()
    endforeach()
    get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
    foreach(subdirectory IN LISTS subdirectories)
        overlap_check_warnings(${subdirectory})
    endforeach()
endfunction()
