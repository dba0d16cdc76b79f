# The separators of ICU's locales, generated at build time by a program that asks the ICU the
# build finds, and compiled into normq_system: the programs themselves load no ICU. A cross build
# builds that program for the build machine, with its compiler and ICU (system/host), since it runs
# there; ICU's locale data is the same on every processor.
set(separator_table ${CMAKE_CURRENT_BINARY_DIR}/latin_separators.inc)
if(CMAKE_CROSSCOMPILING)
    include(ExternalProject)
    set(host_dir ${CMAKE_CURRENT_BINARY_DIR}/host)
    set(generator ${host_dir}/normq_make_separator_table)
    # No toolchain file and no cross flags reach it: the build machine's defaults. Built at every
    # build (a no-op when nothing changed), since ExternalProject does not follow its sources.
    ExternalProject_Add(normq_host_separator_generator
        SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR}/host
        BINARY_DIR ${host_dir}
        CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
        BUILD_ALWAYS ON
        BUILD_BYPRODUCTS ${generator}
        INSTALL_COMMAND "")
    add_custom_command(OUTPUT ${separator_table}
        COMMAND ${generator} ${separator_table}
        DEPENDS normq_host_separator_generator ${generator}
        COMMENT "Reading the decimal separators from the build machine's ICU data")
else()
    add_executable(normq_make_separator_table make_separator_table.cpp)
    target_link_libraries(normq_make_separator_table PRIVATE ICU::i18n ICU::uc)
    add_custom_command(OUTPUT ${separator_table}
        COMMAND normq_make_separator_table ${separator_table}
        DEPENDS normq_make_separator_table
        COMMENT "Reading the decimal separators from ICU's data")
endif()
target_sources(normq_system PRIVATE ${separator_table})
# Included as "system/latin_separators.inc", as every header is by its path.
target_include_directories(normq_system PRIVATE ${PROJECT_BINARY_DIR})
