// The same as bare_convert.c in C++, with the C++ library linked dynamically as by default.
#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::printf("%.9Lg\n", std::stold(std::string(argv[i])));
    }
    return 0;
}
