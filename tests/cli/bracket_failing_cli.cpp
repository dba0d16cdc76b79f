// normq-cli around normal functions that fail the bisection's bracket check on one text, so that
// a test sees what the program does then: the normal functions themselves never get there.
#include "cli/program.h"
#include "tests/support/bracket_failing_normal.h"

int main(int argc, char** argv) {
    return normq::cli::RunMain(argc, argv, normq::testing::kBracketFailingNormal);
}
