/*
 * Feeds the whole text at once to a fresh DecimalScanner and finishes it; TextToExtended keeps
 * only the rounded value of that reading.
 */
#include "text/text_to_extended.h"

#include "text/decimal_scanner.h"

namespace normq {

TypedDecimal ReadDecimal(std::string_view text, std::string_view separator) {
    DecimalScanner scanner(separator);
    scanner.Feed(text);
    return scanner.Finish();
}

Extended TextToExtended(std::string_view text, std::string_view separator) {
    return ReadDecimal(text, separator).value;
}

}  // namespace normq
