# The separators of ICU's locales, generated at build time by a program that asks the ICU the
# build finds, and compiled into normq_system: the programs themselves load no ICU.
add_executable(normq_make_separator_table make_separator_table.cpp)
target_link_libraries(normq_make_separator_table PRIVATE ICU::i18n ICU::uc)
set(separator_table ${CMAKE_CURRENT_BINARY_DIR}/latin_separators.inc)
add_custom_command(OUTPUT ${separator_table}
    COMMAND normq_make_separator_table ${separator_table}
    DEPENDS normq_make_separator_table
    COMMENT "Reading the decimal separators from ICU's data")
target_sources(normq_system PRIVATE ${separator_table})
# Included as "system/latin_separators.inc", as every header is by its path.
target_include_directories(normq_system PRIVATE ${PROJECT_BINARY_DIR})
