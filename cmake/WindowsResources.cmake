# Windows resources of the project's programs: each program keeps its own <name>.rc and
# <name>.exe.manifest.in beside its sources, and attaches them with
#
#   include(${PROJECT_SOURCE_DIR}/cmake/WindowsResources.cmake)
#   normq_add_windows_resources(<target> <name>.rc <name>.exe.manifest.in)
#
# (cmake/platforms/windows.cmake includes it first, at the top level, where RC is enabled.)
# which, in a Windows build, configures the manifest (the project's version in its identity) into
# the calling directory's binary dir and adds the .rc to the target's sources, for windres. The
# .rc finds there its manifest, the icon as windows/normq.ico (NORMQ_WINDOWS_ICON, which the
# installer shows too) from the source root, and normq_version.rc, the VERSIONINFO block from
# WindowsResources.rc.in: FileVersion and ProductVersion from the project's version, CompanyName
# "The normq developers" (the Debian package's vendor), ProductName "normq", LegalCopyright as
# LICENSE states it (NORMQ_COPYRIGHT), and the .rc's own NORMQ_FILE_NAME and
# NORMQ_FILE_DESCRIPTION. Outside a Windows build the function does nothing, so callers need no
# condition.
include_guard(GLOBAL)

set(NORMQ_WINDOWS_ICON ${PROJECT_SOURCE_DIR}/windows/normq.ico)

if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
    enable_language(RC)
    # A quote inside an .rc string is written twice.
    string(REPLACE "\"" "\"\"" NORMQ_RC_COPYRIGHT "${NORMQ_COPYRIGHT}")
    # The numeric version has four parts; the project's has three.
    set(NORMQ_RC_VERSION_NUMBERS
        "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
    configure_file(${CMAKE_CURRENT_LIST_DIR}/WindowsResources.rc.in
                   ${PROJECT_BINARY_DIR}/resources/normq_version.rc @ONLY)
endif()

function(normq_add_windows_resources target rc manifest_in)
    if(ARGN)
        message(FATAL_ERROR "normq_add_windows_resources(<target> <rc> <manifest.in>), not: ${ARGN}")
    endif()
    if(NOT CMAKE_SYSTEM_NAME STREQUAL "Windows")
        return()
    endif()
    cmake_path(GET manifest_in STEM LAST_ONLY manifest)
    configure_file(${manifest_in} ${CMAKE_CURRENT_BINARY_DIR}/${manifest} @ONLY)
    target_sources(${target} PRIVATE ${rc})
    target_include_directories(${target} PRIVATE
        $<$<COMPILE_LANGUAGE:RC>:${CMAKE_CURRENT_BINARY_DIR};${PROJECT_BINARY_DIR}/resources>)
    # windres reads the icon and the manifest by name; CMake's scan of the .rc does not see them.
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS
        "${NORMQ_WINDOWS_ICON};${CMAKE_CURRENT_BINARY_DIR}/${manifest};${PROJECT_BINARY_DIR}/resources/normq_version.rc")
endfunction()
