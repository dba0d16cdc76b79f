/* The baseline for normq-cli's start-up: a C program that converts one number and prints it. */
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        printf("%.9Lg\n", strtold(argv[i], NULL));
    }
    return 0;
}
