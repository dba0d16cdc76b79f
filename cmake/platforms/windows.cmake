# Windows, cross-built with MinGW-w64: the Win32 window, the separator from the regional settings,
# the zip and the installer.

# MinGW's own printf family (gdtoa) instead of msvcrt's, which cannot print an 80-bit long double;
# the general format reads its 18 correctly rounded digits.
add_compile_definitions(__USE_MINGW_ANSI_STDIO=1)
# MinGW's checked functions live in libssp, linked statically like the rest.
link_libraries(ssp)
# The programs' version, icon and manifest, compiled by windres.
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
