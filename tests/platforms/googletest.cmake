# GoogleTest built with the tests from Debian's googletest source package, where the target system
# has no build of it: Windows (Debian ships no MinGW build) and Linux cross builds. Its targets
# GTest::gtest and GTest::gtest_main are the ones that find_package(GTest) gives.
set(NORMQ_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH
    "GoogleTest's sources (Debian's package googletest)")
if(NOT EXISTS ${NORMQ_GOOGLETEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "No GoogleTest sources in ${NORMQ_GOOGLETEST_SOURCE}: "
                        "install the package googletest")
endif()
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${NORMQ_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
