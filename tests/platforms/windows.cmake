# The tests' set-up on Windows: GoogleTest as the system has it (MSYS2's package, natively), else
# built from its sources with the tests, since Debian ships no MinGW build of it. Cross-built, every
# test program runs under Wine (cmake/Wine.cmake).
find_package(GTest QUIET)
if(NOT GTest_FOUND)
    include(${CMAKE_CURRENT_LIST_DIR}/googletest.cmake)
endif()

# normq_add_gtests(<target> [LABELS <label>...] [TIMEOUT <seconds>] [WINDOWS_SKIP <filter>])
# registers a GoogleTest program as one CTest, labelled unit unless LABELS says otherwise: under
# Wine every start of a program costs a second or more. WINDOWS_SKIP: a gtest filter of tests that
# have no reference on Windows.
function(normq_add_gtests target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "WINDOWS_SKIP;TIMEOUT" "LABELS")
    if(NOT arg_LABELS)
        set(arg_LABELS unit)
    endif()
    set(filter)
    if(arg_WINDOWS_SKIP)
        set(filter --gtest_filter=-${arg_WINDOWS_SKIP})
    endif()
    add_test(NAME ${target} COMMAND ${target} ${filter})
    set_tests_properties(${target} PROPERTIES LABELS ${arg_LABELS} ${NORMQ_WINE_TEST_PROPERTIES})
    if(arg_TIMEOUT)
        set_tests_properties(${target} PROPERTIES TIMEOUT ${arg_TIMEOUT})
    endif()
endfunction()

# The tests of the Windows programs themselves: tests/windows.
set(NORMQ_SYSTEM_TEST_FOLDERS windows)
