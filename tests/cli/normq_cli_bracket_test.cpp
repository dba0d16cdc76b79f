// normq-cli when the solver's bracket check fails (tests/cli/bracket_failing_cli.cpp): the texts
// before are answered, the failing text's answer still comes, its message goes to standard error,
// nothing after it is answered, and the status is 3; from arguments and from standard input alike.
#include <gtest/gtest.h>

#include <string>

#include "numeric/solvers.h"
#include "tests/cli/cli_process.h"
#include "tests/support/bracket_failing_normal.h"

namespace normq::testing {
namespace {

const std::string kExpectedOut = std::string("1.95996398\n") + kBracketFailingZ + "\n";
const std::string kExpectedErr = std::string(kBadBracketMessage) + "\n";

TEST(NormqCliBracket, ArgumentsEndAfterTheTextWithStatus3) {
    const CliRun run =
        RunCli({"0.975", kBracketFailingText, "0.5"}, "", {}, {}, NORMQ_BRACKET_FAILING_CLI);
    EXPECT_EQ(run.out, kExpectedOut);
    EXPECT_EQ(run.err, kExpectedErr);
    EXPECT_EQ(run.status, 3);
}

TEST(NormqCliBracket, StandardInputEndsAfterTheLineWithStatus3) {
    const CliRun run = RunCli({}, std::string("0.975\n") + kBracketFailingText + "\n0.5\n", {}, {},
                              NORMQ_BRACKET_FAILING_CLI);
    EXPECT_EQ(run.out, kExpectedOut);
    EXPECT_EQ(run.err, kExpectedErr);
    EXPECT_EQ(run.status, 3);
}

}  // namespace
}  // namespace normq::testing
