# Cross build for 64-bit Windows with Debian's MinGW-w64 (POSIX threads, as Qt needs).
# Used for Qt itself and for Fribo: cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(FRIBO_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${FRIBO_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${FRIBO_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${FRIBO_MINGW_TRIPLET}-windres)
set(CMAKE_AR ${FRIBO_MINGW_TRIPLET}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${FRIBO_MINGW_TRIPLET}-gcc-ranlib-posix CACHE FILEPATH "")

# Libraries and headers come only from the MinGW sysroot and from prefixes given
# in CMAKE_PREFIX_PATH / CMAKE_FIND_ROOT_PATH (the cross-built Qt); programs from the host.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${FRIBO_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Run test programs and gtest_discover_tests through Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
