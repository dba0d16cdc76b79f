// The separator comes from ICU's DecimalFormatSymbols for the locale with the keyword
// numbers=latn: normq reads and writes Latin digits only, and for the locales whose own digits
// are Arabic-Indic (49 of ICU 72's 805) the data pairs Latin digits with another separator than
// the locale's default one (ar_EG: "." beside "٫"; ps_AF: "," beside "٫").
#include "system/locale_unix.h"

#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <unicode/ures.h>
#include <unicode/utypes.h>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

#include "system/locale.h"
#include "text/decimal_separator.h"

namespace normq {
namespace {

// The C and POSIX locales' separator and ICU's root's, for every name that leads to no locale.
constexpr char kFallbackSeparator[] = ".";

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// The ICU locale id "ll" or "ll_CC" of a POSIX locale name (ICU settles the letters' case),
// empty when the name is malformed. The codeset says nothing of numbers, and the modifier is
// dropped too: glibc's modifiers name a currency (@euro), a script or a variant, its data gives
// each such locale the numbers of the plain one, and ICU lacks some of those scripts (be_BY@latin
// as be_Latn_BY would reach the root and ".", where Belarusian writes ",").
std::string IcuBaseName(std::string_view name) {
    const std::string_view base = name.substr(0, name.find_first_of(".@"));
    const std::size_t underscore = base.find('_');
    const std::string_view language = base.substr(0, underscore);
    const std::string_view territory =
        underscore == std::string_view::npos ? std::string_view() : base.substr(underscore + 1);
    const bool languageWellFormed = (language.size() == 2 || language.size() == 3) &&
                                    std::all_of(language.begin(), language.end(), IsAsciiLetter);
    // Two letters, or three digits for a UN M.49 area such as es_419.
    const bool territoryWellFormed =
        underscore == std::string_view::npos ||
        (territory.size() == 2 && std::all_of(territory.begin(), territory.end(), IsAsciiLetter)) ||
        (territory.size() == 3 && std::all_of(territory.begin(), territory.end(), IsAsciiDigit));
    if (!languageWellFormed || !territoryWellFormed) {
        return {};
    }
    return std::string(base);
}

// Whether ICU has data for the locale itself or a parent of it. For a locale that it does not
// know, ICU stands in its own default locale, which it takes from LC_MESSAGES or LANG, before
// the root; the separator would then follow a variable that normq does not read.
bool IcuKnowsLocale(const std::string& id) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::LocalUResourceBundlePointer bundle(ures_open(nullptr, id.c_str(), &status));
    return U_SUCCESS(status) && status != U_USING_DEFAULT_WARNING;
}

}  // namespace

std::string_view NumericLocaleName(const char* lcAll, const char* lcNumeric, const char* lang) {
    for (const char* name : {lcAll, lcNumeric, lang}) {
        if (name != nullptr && *name != '\0') {
            return name;
        }
    }
    return {};
}

std::string LatinDigitsDecimalSeparator(std::string_view posixName) {
    const std::string id = IcuBaseName(posixName);
    if (id.empty() || !IcuKnowsLocale(id)) {
        return kFallbackSeparator;
    }
    UErrorCode status = U_ZERO_ERROR;
    const icu::DecimalFormatSymbols symbols(icu::Locale((id + "@numbers=latn").c_str()), status);
    if (U_FAILURE(status)) {
        return kFallbackSeparator;
    }
    std::string separator;
    symbols.getConstSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol)
        .toUTF8String(separator);
    return separator.empty() ? kFallbackSeparator : separator;
}

// The variables are read directly rather than through setlocale(): the C library knows only the
// locales generated on this machine, and pairs some of them with their own digits' separator
// (glibc's ps_AF: "٫").
void ReadDecimalSeparatorFromLocale() {
    SetDecimalSeparator(LatinDigitsDecimalSeparator(
        NumericLocaleName(std::getenv("LC_ALL"), std::getenv("LC_NUMERIC"), std::getenv("LANG"))));
}

}  // namespace normq
