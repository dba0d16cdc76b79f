# Cross-building normq for 64-bit Windows with Debian's MinGW-w64, posix threads flavour:
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
# MinGW-w64 is the one Windows compiler whose long double is the 80-bit extended format that the
# answers are computed in (MSVC's is 64-bit). The posix flavour gives std::thread through
# winpthreads, which -static links in with libstdc++ and libgcc, so that the programs need no DLL
# beyond those Windows ships.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(NORMQ_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${NORMQ_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${NORMQ_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${NORMQ_MINGW_TRIPLET}-windres)

# Libraries and headers only from the MinGW tree; programs (Python, the shell) from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${NORMQ_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
