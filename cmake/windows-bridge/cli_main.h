// Temporary bridge: builds today's POSIX cli/main.cpp for Windows over cli/standard_streams.h, so
// that normq-cli.exe keeps the whole contract until cli/main.cpp itself is portable. Force-included
// (-include) into main.cpp alone; it goes, with poll.h and cli_main.cpp beside it, once main.cpp
// calls cli/standard_streams.h directly.
//
// read() and write() on descriptors 0 and 1 become the header's calls. A failure sets errno to
// kSystemReason, for which strerror() gives the system's own sentence. main() is renamed: the
// real one, in cli_main.cpp, takes the arguments from the wide command line.
#pragma once

#include <sys/types.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>

namespace normq::cli::bridge {

constexpr int kSystemReason = 0x4e51;
extern std::string g_reason;  // the last failed read's or write's

ssize_t Read(void* buffer, std::size_t size);
ssize_t Write(const void* bytes, std::size_t size);

inline const char* Reason(int error) {
    return error == kSystemReason ? g_reason.c_str() : std::strerror(error);
}

}  // namespace normq::cli::bridge

// Overloads of MinGW's read(int, void*, unsigned) and write(), chosen by main.cpp's size_t.
inline ssize_t read(int /*standardInput*/, void* buffer, std::size_t size) {
    return normq::cli::bridge::Read(buffer, size);
}
inline ssize_t write(int /*standardOutput*/, const void* bytes, std::size_t size) {
    return normq::cli::bridge::Write(bytes, size);
}

// <cstring> is already in, so only main.cpp's calls are renamed.
#define strerror normq_bridge_strerror
namespace std {
inline const char* normq_bridge_strerror(int error) { return normq::cli::bridge::Reason(error); }
}  // namespace std

#define main NormqCliMain
int NormqCliMain(int argc, char** argv);
