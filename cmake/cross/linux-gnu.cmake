# What the Linux cross builds share, included by each cmake/cross/<triplet>.cmake after it has set
# CMAKE_SYSTEM_PROCESSOR, NORMQ_CROSS_TRIPLET (the GNU triplet of Debian's cross compilers) and
# NORMQ_CROSS_QEMU (the qemu-user program that runs the target's programs here).
set(CMAKE_SYSTEM_NAME Linux)

set(CMAKE_C_COMPILER ${NORMQ_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${NORMQ_CROSS_TRIPLET}-g++)

# Libraries, headers and packages only from the target's tree; programs (Python, the shell, dpkg)
# from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${NORMQ_CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# CTest, GoogleTest's discovery and custom commands run the target's programs through qemu-user,
# which finds the target's dynamic loader and libraries under the cross compiler's tree.
set(CMAKE_CROSSCOMPILING_EMULATOR ${NORMQ_CROSS_QEMU} -L /usr/${NORMQ_CROSS_TRIPLET})
