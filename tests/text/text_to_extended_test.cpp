// TextToExtended and ReadDecimal: a scanner fed the whole text, and its failure type.
#include "text/text_to_extended.h"

#include <gtest/gtest.h>

#include "text/decimal_scanner.h"
#include "text/exceptions.h"

namespace normq::testing {
namespace {

// Text that is no number must throw, and the throw must be catchable as the library's Exception
// type.
TEST(TextToExtended, ConvertErrorIsAnException) {
    EXPECT_THROW(TextToExtended("x", "."), Exception);
}

TEST(ReadDecimal, ReadsAsAScannerFedTheWholeText) {
    // A plain quantile, a signed exponent, more digits than extended holds, and a value at the
    // small end of its range.
    for (const char* text : {"0.975", "-0.25e-3", "0.99999999999999999999", "5e-4950"}) {
        DecimalScanner scanner(".");
        scanner.Feed(text);
        // An empty last piece, then Finish: ReadDecimal must match this in value and in both
        // fields of the split.
        scanner.Feed("");
        const TypedDecimal expected = scanner.Finish();
        const TypedDecimal read = ReadDecimal(text, ".");
        EXPECT_EQ(read.value, expected.value) << text;
        EXPECT_EQ(read.split.tail, expected.split.tail) << text;
        EXPECT_EQ(read.split.offset, expected.split.offset) << text;
        EXPECT_EQ(TextToExtended(text, "."), expected.value) << text;
    }
}

}  // namespace
}  // namespace normq::testing
