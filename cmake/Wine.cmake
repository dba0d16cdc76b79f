# Tests of the Windows build run its programs under Wine, through tests/windows/wine_run.sh with a
# Wine prefix of this build's own (created at first use, kept between runs; delete the directory
# for a fresh one). CTest puts the emulator before every Windows program that a test names.
find_program(NORMQ_WINE wine REQUIRED)
string(SHA1 normq_build_hash ${CMAKE_BINARY_DIR})
string(SUBSTRING ${normq_build_hash} 0 12 normq_build_hash)
# Under /tmp, where a Wine prefix is most at home: a short path on a local file system.
set(NORMQ_WINEPREFIX /tmp/normq-wine-${normq_build_hash} CACHE PATH
    "The Wine prefix in which the tests of this build run")
set(NORMQ_WINE_RUN ${PROJECT_SOURCE_DIR}/tests/windows/wine_run.sh ${NORMQ_WINEPREFIX})
# The host's programs that tests run are found first: a target made after this line, imported ones
# included, gets Wine as its emulator.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(CMAKE_CROSSCOMPILING_EMULATOR ${NORMQ_WINE_RUN})
# The properties of every test that runs a program in that prefix. Wine keeps the user locale's
# settings in the prefix's registry and rewrites them when a program starts under another LC_ALL,
# so that two programs of different locales at once may read each other's separator: such tests
# run one at a time, beside tests that have prefixes of their own.
set(NORMQ_WINE_TEST_PROPERTIES FIXTURES_REQUIRED wine RESOURCE_LOCK wine_prefix)
