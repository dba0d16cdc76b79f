# Cross-building normq for s390x Linux with Debian's cross compiler; its tests run under qemu-user:
#   cmake -S . -B build-cross-s390x -DNORMQ_WINDOW=OFF \
#       -DCMAKE_TOOLCHAIN_FILE=cmake/cross/s390x-linux-gnu.cmake
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(NORMQ_CROSS_TRIPLET s390x-linux-gnu)
set(NORMQ_CROSS_QEMU qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu.cmake)
