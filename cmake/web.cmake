# The browser build (Qt for WebAssembly): the program as a page, overlap.html beside its
# script, its wasm and Qt's loader, and a zip of them for any static web server. Included
# before the sources; overlap_web_page() once the program's target exists.

# The commands' undo and the error box rest on catching std::bad_alloc, which Emscripten
# leaves out unless asked; the Qt this builds against links with catching on.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# Everything in one folder, as a web server serves it: the build's top folder and the zip's.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
set(CMAKE_INSTALL_BINDIR .)

function(overlap_web_page target)
    target_link_options(${target} PRIVATE "SHELL:-s MAXIMUM_MEMORY=${OVERLAP_WEB_MEMORY}")
    # Qt writes a page of its own beside the program; this one replaces it, framing the
    # window and naming the version under it.
    set(OVERLAP_VERSION ${PROJECT_VERSION})
    configure_file(${PROJECT_SOURCE_DIR}/data/web/overlap.html.in
                   ${PROJECT_BINARY_DIR}/page/overlap.html @ONLY)
    add_custom_target(${target}_page ALL
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_BINARY_DIR}/page/overlap.html
                ${PROJECT_SOURCE_DIR}/data/icons/overlap.svg $<TARGET_FILE_DIR:${target}>
        DEPENDS ${target} VERBATIM)

    install(FILES $<TARGET_FILE_DIR:${target}>/overlap.html
                  $<TARGET_FILE_DIR:${target}>/overlap.wasm
                  $<TARGET_FILE_DIR:${target}>/qtloader.js
                  ${PROJECT_SOURCE_DIR}/data/icons/overlap.svg
            DESTINATION .)
endfunction()

# The zip: cpack --config <build>/CPackConfig.cmake
set(CPACK_GENERATOR ZIP)
set(CPACK_SYSTEM_NAME web)
