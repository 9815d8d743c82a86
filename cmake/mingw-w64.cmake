# Cross build for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix):
#   cmake -S . -B build/windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
#         -DCMAKE_PREFIX_PATH=<Qt for Windows>
# Qt's tools (moc, uic, rcc) are the host's, of the same version (Debian: qt6-base-dev-tools).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(OVERLAP_MINGW_TRIPLE x86_64-w64-mingw32)
# The posix flavour: std::thread and std::mutex need it, and Qt for Windows was built with it.
set(CMAKE_C_COMPILER ${OVERLAP_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${OVERLAP_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${OVERLAP_MINGW_TRIPLE}-windres)

# Libraries and headers only from the target's root and Qt's; programs only from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${OVERLAP_MINGW_TRIPLE} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

if(NOT DEFINED QT_HOST_PATH)
    set(QT_HOST_PATH /usr CACHE PATH "Where the host's Qt tools are")
endif()
if(NOT DEFINED QT_HOST_PATH_CMAKE_DIR)
    set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH
        "Where the host's Qt CMake packages are")
endif()
