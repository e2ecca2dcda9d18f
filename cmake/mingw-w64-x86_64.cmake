# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 and runs what it
# builds (tests, generators) under Wine.
#
# It is chain-loaded by the static Qt's own toolchain file (scripts/windows-qt,
# scripts/test-windows); without Qt, only the core builds this way:
#
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         -DJIBELOOM_QT=OFF -DJIBELOOM_SOUND=OFF

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_mingw x86_64-w64-mingw32)
# The -posix thread variant: the -win32 one has no std::thread or std::mutex.
find_program(CMAKE_C_COMPILER NAMES ${_mingw}-gcc-posix REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${_mingw}-g++-posix REQUIRED)
find_program(CMAKE_RC_COMPILER NAMES ${_mingw}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# A static runtime (libgcc, libstdc++, winpthread): the executables start
# without DLLs beside them, under Wine and on a bare Windows alike.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")

# Only the MinGW root's packages, never the build machine's (its GStreamer or
# Qt would be found and then fail to link).
set(ENV{PKG_CONFIG_LIBDIR} "/usr/${_mingw}/lib/pkgconfig:/usr/${_mingw}/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# Debian installs the 64-bit loader outside PATH; /usr/bin/wine is a wrapper
# that looks for the 32-bit one first.
find_program(JIBELOOM_WINE64 NAMES wine64 PATHS /usr/lib/wine /usr/lib64/wine NO_CMAKE_FIND_ROOT_PATH)
if(JIBELOOM_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${JIBELOOM_WINE64})
endif()
