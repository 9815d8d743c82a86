# The browser build's tests: the page served by a plain web server in headless Chromium,
# driven over the DevTools protocol and read from its screenshots with the Linux build's
# screen_pictures (Debian: chromium tesseract-ocr, which reads the caption). Where a piece
# is missing, each test says which and counts as skipped.
set(OVERLAP_SCREEN_PICTURES "" CACHE FILEPATH
    "The Linux build's screen_pictures, with which the browser's tests read their screenshots")
find_package(Python3 REQUIRED COMPONENTS Interpreter)
foreach(check golden keyboard mouse errorbox caption scale2)
    add_test(NAME web.${check}
             COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/web_test.py ${check}
                     ${PROJECT_BINARY_DIR} "${OVERLAP_SCREEN_PICTURES}")
    set_tests_properties(web.${check} PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77)
endforeach()
