# The browser build: the core compiled by Emscripten into one script (src/web), and the
# page's own files beside it in the build's top folder, with gzip (and, where Debian's
# brotli is installed, brotli) copies of the text files, as a web server may send them.
# Included before the sources; overlap_web_page() once the module's target exists.

# The commands' undo and the error box rest on catching std::bad_alloc, which Emscripten
# leaves out unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

find_program(OVERLAP_GZIP gzip REQUIRED)
find_program(OVERLAP_BROTLI brotli)
if(NOT OVERLAP_BROTLI)
    message(STATUS "brotli not found (Debian: brotli): the page's zip carries gzip copies alone")
endif()

function(overlap_web_page module)
    set(page ${PROJECT_SOURCE_DIR}/data/web)
    set(icons ${PROJECT_SOURCE_DIR}/data/icons)
    set(OVERLAP_VERSION ${PROJECT_VERSION})
    foreach(file index.html service-worker.js manifest.webmanifest)
        configure_file(${page}/${file}.in ${PROJECT_BINARY_DIR}/${file} @ONLY)
        list(APPEND made ${PROJECT_BINARY_DIR}/${file})
    endforeach()
    foreach(file ${page}/page.js ${page}/page.css ${icons}/overlap.svg ${icons}/overlap-128.png
                 ${icons}/overlap-256.png)
        get_filename_component(name ${file} NAME)
        configure_file(${file} ${PROJECT_BINARY_DIR}/${name} COPYONLY)
        list(APPEND made ${PROJECT_BINARY_DIR}/${name})
    endforeach()
    # The module's script, named as its target names it (a rule's output names no target).
    get_target_property(folder ${module} RUNTIME_OUTPUT_DIRECTORY)
    get_target_property(name ${module} OUTPUT_NAME)
    get_target_property(suffix ${module} SUFFIX)
    set(script ${folder}/${name}${suffix})
    set(text ${made})
    list(FILTER text EXCLUDE REGEX "\\.png$")
    list(APPEND text ${script})
    foreach(file ${text})
        set(copies ${file}.gz)
        set(command COMMAND ${OVERLAP_GZIP} -9 -n -k -f ${file})
        if(OVERLAP_BROTLI)
            list(APPEND copies ${file}.br)
            list(APPEND command COMMAND ${OVERLAP_BROTLI} -q 11 -k -f ${file})
        endif()
        add_custom_command(OUTPUT ${copies} ${command} DEPENDS ${file} ${module} VERBATIM)
        list(APPEND compressed ${copies})
    endforeach()
    add_custom_target(${module}_compressed ALL DEPENDS ${compressed})

    set(CMAKE_INSTALL_BINDIR .)
    list(TRANSFORM text APPEND .gz OUTPUT_VARIABLE gzipped)
    install(FILES ${made} ${script} ${gzipped} DESTINATION .)
    if(OVERLAP_BROTLI)
        list(TRANSFORM text APPEND .br OUTPUT_VARIABLE brotlied)
        install(FILES ${brotlied} DESTINATION .)
    endif()
endfunction()

# The zip: cpack --config <build>/CPackConfig.cmake
set(CPACK_GENERATOR ZIP)
set(CPACK_SYSTEM_NAME web)
