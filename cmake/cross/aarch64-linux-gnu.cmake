# Cross-building normq for arm64 Linux with Debian's cross compiler; its tests run under qemu-user:
#   cmake -S . -B build-cross-arm64 -DNORMQ_WINDOW=OFF \
#       -DCMAKE_TOOLCHAIN_FILE=cmake/cross/aarch64-linux-gnu.cmake
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(NORMQ_CROSS_TRIPLET aarch64-linux-gnu)
set(NORMQ_CROSS_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu.cmake)
