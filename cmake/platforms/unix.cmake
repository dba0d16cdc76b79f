# Linux and other Unix systems: the Qt window, the separator from ICU's locale data, Debian's
# desktop files, manual pages and package.

# Off: normq-cli, its libraries, manual page and tests alone, without Qt; for systems that have
# no Qt, such as a cross build's target without Debian's multiarch packages.
option(NORMQ_WINDOW "Build the Qt window normq and what belongs to it" ON)
if(NORMQ_WINDOW)
    find_package(Qt6 REQUIRED COMPONENTS Core Widgets)
    qt_standard_project_setup()
    # The front end beside normq-cli; the desktop files describe the window.
    set(NORMQ_FRONT_END ui)
    set(NORMQ_SYSTEM_FOLDERS desktop)
else()
    set(NORMQ_FRONT_END)
    set(NORMQ_SYSTEM_FOLDERS)
endif()
# Installed programs link only system libraries, and Debian wants no run path (Qt's project
# setup would give them one beside them).
set(CMAKE_SKIP_INSTALL_RPATH ON)

# ICU: the separators' generator in system/, run at build time, and its test; system/locale_unix.cpp
# itself needs no library, the separators being compiled in. A cross build runs the generator on
# the build machine, built there against the build machine's ICU (system/locale_unix.cmake), and
# finds the target's ICU only for the test, which it leaves out where the target has none.
if(CMAKE_CROSSCOMPILING)
    find_package(ICU QUIET COMPONENTS uc i18n)
else()
    find_package(ICU REQUIRED COMPONENTS uc i18n)
endif()
set(NORMQ_SYSTEM_LIBRARIES)

list(APPEND NORMQ_SYSTEM_FOLDERS man packaging)
# The benchmarks measure the Linux programs; not cross-built, since an emulator's times say nothing
# of the target's.
if(CMAKE_CROSSCOMPILING)
    set(NORMQ_ON_REQUEST_FOLDERS)
else()
    set(NORMQ_ON_REQUEST_FOLDERS bench)
endif()
