# The arithmetic under everything, chosen once for the processor: the extended real as x87's long
# double where the processor has it (x86, x86-64), else the program's own software form; 128-bit
# integers as the compiler's where it has them, else the program's own.
include(CheckCXXSourceCompiles)
check_cxx_source_compiles([[
#include <limits>
static_assert(std::numeric_limits<long double>::digits == 64 &&
              std::numeric_limits<long double>::max_exponent == 16384 &&
              std::numeric_limits<long double>::min_exponent == -16381);
int main() { return 0; }]] NORMQ_HAVE_X87_EXTENDED)
check_cxx_source_compiles([[
__extension__ typedef unsigned __int128 Wide;
int main() { Wide x = 1; return static_cast<int>(x << 100 >> 100) - 1; }]] NORMQ_HAVE_INT128)

if(NORMQ_HAVE_X87_EXTENDED)
    set(normq_software_default OFF)
else()
    set(normq_software_default ON)
endif()
option(NORMQ_SOFTWARE_EXTENDED
       "Use the program's own software extended real even where long double is x87's format"
       ${normq_software_default})
if(NORMQ_SOFTWARE_EXTENDED)
    add_compile_definitions(NORMQ_EXTENDED_HEADER="arithmetic/extended_software.h")
else()
    add_compile_definitions(NORMQ_EXTENDED_HEADER="arithmetic/extended_x87.h")
endif()
if(NORMQ_HAVE_INT128)
    set(normq_portable_default OFF)
else()
    set(normq_portable_default ON)
endif()
option(NORMQ_PORTABLE_INT128
       "Use the program's own 128-bit integers even where the compiler has __int128"
       ${normq_portable_default})
if(NORMQ_PORTABLE_INT128)
    add_compile_definitions(NORMQ_INT128_HEADER="arithmetic/int128_portable.h")
else()
    add_compile_definitions(NORMQ_INT128_HEADER="arithmetic/int128_native.h")
endif()
message(STATUS "Extended real in software: ${NORMQ_SOFTWARE_EXTENDED}, "
               "portable 128-bit integers: ${NORMQ_PORTABLE_INT128}")
