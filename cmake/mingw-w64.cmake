# Cross build for 64-bit Windows with Debian's mingw-w64 (the posix thread
# model, whose libstdc++ has std::thread and std::mutex):
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
#         -DDORVANE_WIN_DEPS=<prefix of libpng and GoogleTest built for Windows>
# Programs link statically (libgcc, libstdc++, winpthread, zlib, libpng), so
# each .exe runs on its own, needing only the DLLs that Windows ships.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(DORVANE_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${DORVANE_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${DORVANE_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${DORVANE_MINGW_TRIPLET}-windres)

# -static takes the static libgcc, libstdc++ and winpthread instead of DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Libraries and headers come from the mingw-w64 sysroot (zlib from
# libz-mingw-w64-dev) and from the prefix of what we built for Windows, never
# from the build machine's own /usr.
set(DORVANE_WIN_DEPS "" CACHE PATH "Prefix of libpng and GoogleTest built for Windows")
set(CMAKE_FIND_ROOT_PATH /usr/${DORVANE_MINGW_TRIPLET} ${DORVANE_WIN_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The static zlib: find_library would prefer the import library of zlib1.dll.
set(ZLIB_LIBRARY /usr/${DORVANE_MINGW_TRIPLET}/lib/libz.a CACHE FILEPATH "zlib, static")
set(ZLIB_INCLUDE_DIR /usr/${DORVANE_MINGW_TRIPLET}/include CACHE PATH "zlib headers")
