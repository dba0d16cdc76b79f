# Cross-building normq for armhf Linux with Debian's cross compiler; its tests run under qemu-user:
#   cmake -S . -B build-cross-armhf -DNORMQ_WINDOW=OFF \
#       -DCMAKE_TOOLCHAIN_FILE=cmake/cross/arm-linux-gnueabihf.cmake
set(CMAKE_SYSTEM_PROCESSOR arm)
set(NORMQ_CROSS_TRIPLET arm-linux-gnueabihf)
set(NORMQ_CROSS_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux-gnu.cmake)
