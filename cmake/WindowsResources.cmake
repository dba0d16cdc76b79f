# Windows resources for the project's executables: the version, the icon and the manifest.
#
#   include(WindowsResources)   # at the top level: enables the RC language in a Windows build
#   normq_add_windows_resources(<target> DESCRIPTION <text> [GUI])
#
# generates <target>.rc and <target>.manifest in the calling directory's binary dir and adds the
# .rc to the target's sources, for windres to compile. The .rc holds
# - VERSIONINFO from the project's version: FileVersion and ProductVersion, CompanyName "The
#   normq developers" (the Debian package's vendor), ProductName "normq", LegalCopyright as
#   LICENSE states it (NORMQ_COPYRIGHT), OriginalFilename and InternalName from the target's
#   output name, and FileDescription <text>, the name Task Manager and the file's properties show;
# - ICON 1, packaging/windows/normq.ico, the first icon resource, which Explorer, the task bar
#   and a window class without an icon of its own take;
# - RT_MANIFEST 1, the manifest that Windows reads at process start: asInvoker, supportedOS
#   Windows 7 to 11, UTF-8 as the process code page (Windows 10 1903 and later), and with GUI
#   also Common Controls 6 (themed controls) and per-monitor DPI awareness (PerMonitorV2, or
#   per-monitor v1 through dpiAware true/pm before Windows 10 1703).
# Outside a Windows build the function does nothing, so callers need no condition.
include_guard(GLOBAL)

if(CMAKE_SYSTEM_NAME STREQUAL "Windows")
    enable_language(RC)
endif()

function(normq_add_windows_resources target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "GUI" "DESCRIPTION" "")
    if(arg_UNPARSED_ARGUMENTS OR NOT arg_DESCRIPTION)
        message(FATAL_ERROR
                "normq_add_windows_resources(<target> DESCRIPTION <text> [GUI]), not: ${ARGN}")
    endif()
    if(NOT CMAKE_SYSTEM_NAME STREQUAL "Windows")
        return()
    endif()

    get_target_property(file_name ${target} OUTPUT_NAME)
    if(NOT file_name)
        set(file_name ${target})
    endif()
    # A quote inside an .rc string is written twice.
    string(REPLACE "\"" "\"\"" NORMQ_RC_DESCRIPTION "${arg_DESCRIPTION}")
    string(REPLACE "\"" "\"\"" NORMQ_RC_COPYRIGHT "${NORMQ_COPYRIGHT}")
    set(NORMQ_RC_FILE_NAME ${file_name})
    # The numeric version has four parts; the project's has three.
    set(NORMQ_RC_VERSION_NUMBERS
        "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
    cmake_path(SET NORMQ_RC_ICON NORMALIZE
         "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../packaging/windows/normq.ico")
    set(NORMQ_RC_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest)
    if(arg_GUI)
        set(NORMQ_MANIFEST_GUI [=[
  <dependency>
    <dependentAssembly>
      <assemblyIdentity type="win32" name="Microsoft.Windows.Common-Controls" version="6.0.0.0"
                        processorArchitecture="*" publicKeyToken="6595b64144ccf1df" language="*"/>
    </dependentAssembly>
  </dependency>]=])
        set(NORMQ_MANIFEST_DPI [=[
      <dpiAware xmlns="http://schemas.microsoft.com/SMI/2005/WindowsSettings">true/pm</dpiAware>
      <dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">PerMonitorV2, PerMonitor</dpiAwareness>]=])
    else()
        set(NORMQ_MANIFEST_GUI "")
        set(NORMQ_MANIFEST_DPI "")
    endif()

    set(dir ${CMAKE_CURRENT_FUNCTION_LIST_DIR})
    configure_file(${dir}/WindowsResources.manifest.in ${NORMQ_RC_MANIFEST} @ONLY)
    configure_file(${dir}/WindowsResources.rc.in ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc @ONLY)
    target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
    # windres reads the icon and the manifest by name; CMake's scan of the .rc does not see them.
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}.rc PROPERTIES
                                OBJECT_DEPENDS "${NORMQ_RC_ICON};${NORMQ_RC_MANIFEST}")
endfunction()
