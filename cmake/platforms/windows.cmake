# Windows, cross-built with MinGW-w64: the Win32 window, the separator from the regional settings,
# the zip and the installer.

# MinGW's own printf family (gdtoa) instead of msvcrt's, which cannot print an 80-bit long double;
# the general format reads its 18 correctly rounded digits.
add_compile_definitions(__USE_MINGW_ANSI_STDIO=1)
# MinGW's checked functions live in libssp, linked statically like the rest, where the toolchain
# has it apart (Debian's does; newer MinGW-w64 runtimes have them built in).
include(CheckCXXSourceCompiles)
set(CMAKE_REQUIRED_LIBRARIES ssp)
check_cxx_source_compiles("int main() { return 0; }" NORMQ_HAVE_LIBSSP)
unset(CMAKE_REQUIRED_LIBRARIES)
if(NORMQ_HAVE_LIBSSP)
    link_libraries(ssp)
endif()
# Statically linked, cross-built or not, so that the programs need no DLL beyond Windows' own.
add_link_options(-static)
# windres for the programs' icon, manifest and version (each program's .rc beside it), from here at
# the top level, where a language must be enabled.
include(${CMAKE_CURRENT_LIST_DIR}/../WindowsResources.cmake)

# What system/locale_windows.cpp needs beyond the system DLLs that MinGW links by default.
set(NORMQ_SYSTEM_LIBRARIES)

set(NORMQ_FRONT_END windows)
set(NORMQ_SYSTEM_FOLDERS packaging/windows)
# The conversion benchmark, run under Wine beside the Linux one.
set(NORMQ_ON_REQUEST_FOLDERS bench)

if(CMAKE_CROSSCOMPILING AND BUILD_TESTING)
    # Every Windows program that a test runs goes through Wine.
    include(${CMAKE_CURRENT_LIST_DIR}/../Wine.cmake)
endif()
