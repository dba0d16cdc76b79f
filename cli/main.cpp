// normq-cli's entry: the program with the normal functions themselves.
#include "cli/program.h"

int main(int argc, char** argv) { return normq::cli::RunMain(argc, argv); }
