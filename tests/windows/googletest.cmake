# GoogleTest for the Windows tests, cross-built from Debian's googletest source package (Debian
# ships no MinGW build of it). Its targets GTest::gtest and GTest::gtest_main are the ones that
# find_package(GTest) gives on Linux.
set(NORMQ_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH
    "GoogleTest's sources (Debian's package googletest)")
if(NOT EXISTS ${NORMQ_GOOGLETEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "No GoogleTest sources in ${NORMQ_GOOGLETEST_SOURCE}: "
                        "install the package googletest (make windows-deps)")
endif()
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${NORMQ_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
