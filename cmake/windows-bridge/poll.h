// Temporary bridge for the Windows build of cli/main.cpp (see cli_main.h): Windows has no poll().
// The bridged read and write wait themselves, so a descriptor is always ready here.
#pragma once

constexpr short POLLIN = 1;
constexpr short POLLOUT = 4;

struct pollfd {
    int fd;
    short events;
    short revents;
};

inline int poll(pollfd* /*descriptors*/, unsigned long /*count*/, int /*timeout*/) { return 1; }
