# Linux and other Unix systems: the Qt window, the separator from ICU's locale data, Debian's
# desktop files, manual pages and package.
find_package(Qt6 REQUIRED COMPONENTS Core Widgets)
qt_standard_project_setup()
# qt_standard_project_setup gives installed programs a run path beside them for libraries of
# their own; normq's link only system libraries, and Debian wants no run path.
set(CMAKE_SKIP_INSTALL_RPATH ON)

# ICU: the separators' generator in system/ and its test; system/locale_unix.cpp itself needs no
# library, the separators being compiled in.
find_package(ICU REQUIRED COMPONENTS uc i18n)
set(NORMQ_SYSTEM_LIBRARIES)

# The front end beside normq-cli, and the folders that only this system has.
set(NORMQ_FRONT_END ui)
set(NORMQ_SYSTEM_FOLDERS desktop man packaging)
# The benchmarks measure the Linux programs.
set(NORMQ_ON_REQUEST_FOLDERS bench)
