# CMake toolchain file: Debian 12's mingw-w64 (POSIX threads) for 64-bit Windows.
# Use: cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake [-DWIN_PREFIX=DIR] ...
# WIN_PREFIX (or the environment's WIN_PREFIX) is the prefix made by scripts/windows/toolchain.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TOOLCHAIN_PREFIX x86_64-w64-mingw32)

set(CMAKE_C_COMPILER   ${TOOLCHAIN_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TOOLCHAIN_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER  ${TOOLCHAIN_PREFIX}-windres)
set(CMAKE_AR           ${TOOLCHAIN_PREFIX}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB       ${TOOLCHAIN_PREFIX}-ranlib CACHE FILEPATH "")

if(NOT DEFINED WIN_PREFIX)
    if(DEFINED ENV{WIN_PREFIX})
        set(WIN_PREFIX $ENV{WIN_PREFIX})
    else()
        message(FATAL_ERROR "WIN_PREFIX (the prefix of scripts/windows/toolchain) is not set")
    endif()
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${TOOLCHAIN_PREFIX} ${WIN_PREFIX})
list(APPEND CMAKE_PREFIX_PATH ${WIN_PREFIX})
# Programs from the build machine, libraries and headers from the target's roots only.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config sees only the target's .pc files.
set(ENV{PKG_CONFIG_LIBDIR} ${WIN_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# Qt's host tools (moc, rcc, uic) come from Debian's qt6-base-dev-tools of the same version.
set(QT_HOST_PATH /usr CACHE PATH "")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "")

# Programs run by tests or by try_run go through wine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)

# The host's rcc (built with zstd) would compress resources with zstd, which the Windows Qt
# (built without zstd) cannot read.
set(CMAKE_AUTORCC_OPTIONS --no-zstd)
