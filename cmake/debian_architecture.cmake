# NORMQ_DEBIAN_ARCHITECTURE: the Debian architecture that the build's programs are for (amd64,
# arm64, armhf, s390x, ...), for the package and dpkg-buildflags. Natively dpkg's own; in a cross
# build the one that the compiler's GNU triplet names (aarch64-linux-gnu is arm64,
# arm-linux-gnueabihf armhf), as dpkg-architecture maps it. Empty where there is no dpkg, and for
# other systems than Linux.
set(NORMQ_DEBIAN_ARCHITECTURE)
find_program(NORMQ_DPKG_ARCHITECTURE dpkg-architecture)
if(NOT NORMQ_DPKG_ARCHITECTURE OR NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
    return()
endif()
if(CMAKE_CROSSCOMPILING)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -dumpmachine
                    OUTPUT_VARIABLE triplet OUTPUT_STRIP_TRAILING_WHITESPACE
                    COMMAND_ERROR_IS_FATAL ANY)
    set(target -t ${triplet})
else()
    set(target)
endif()
# Its warning that the host's C compiler makes programs for another triplet is beside the point.
execute_process(COMMAND ${NORMQ_DPKG_ARCHITECTURE} ${target} -qDEB_HOST_ARCH
                OUTPUT_VARIABLE NORMQ_DEBIAN_ARCHITECTURE OUTPUT_STRIP_TRAILING_WHITESPACE
                ERROR_QUIET COMMAND_ERROR_IS_FATAL ANY)
