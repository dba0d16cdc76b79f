# The tests' set-up on Unix: Debian's GoogleTest and, for the window's tests, Qt Test; each test of
# a GoogleTest program is a CTest of its own. A cross build's target has no GoogleTest of its own
# unless Debian's multiarch packages bring one: then it is built from its sources.
if(CMAKE_CROSSCOMPILING)
    find_package(GTest QUIET)
    if(NOT GTest_FOUND)
        include(${CMAKE_CURRENT_LIST_DIR}/googletest.cmake)
    endif()
else()
    find_package(GTest REQUIRED)
endif()
if(NORMQ_WINDOW)
    find_package(Qt6 REQUIRED COMPONENTS Test)
endif()
include(GoogleTest)

# normq_add_gtests(<target> [LABELS <label>...] [TIMEOUT <seconds>] [WINDOWS_SKIP <filter>])
# registers a GoogleTest program's tests, labelled unit unless LABELS says otherwise.
function(normq_add_gtests target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "WINDOWS_SKIP;TIMEOUT" "LABELS")
    if(NOT arg_LABELS)
        set(arg_LABELS unit)
    endif()
    set(properties LABELS ${arg_LABELS})
    if(arg_TIMEOUT)
        list(APPEND properties TIMEOUT ${arg_TIMEOUT})
    endif()
    gtest_discover_tests(${target} PROPERTIES ${properties})
endfunction()
