// The separator comes from ICU's data for the locale with the keyword numbers=latn: normq reads
// and writes Latin digits only, and for the locales whose own digits are Arabic-Indic (49 of ICU
// 72's 805) the data pairs Latin digits with another separator than the locale's default one
// (ar_EG: "." beside "٫"; ps_AF: "," beside "٫"). That data is compiled in (make_separator_table
// writes it at build time), and read here as ICU reads its own.
#include "system/locale_unix.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <vector>

#include "system/locale.h"
#include "text/decimal_separator.h"

namespace normq {
namespace {

// Fixed-size fields, so that the table is plain read-only data with nothing to relocate at start.
struct LatinSeparator {
    char id[16];
    char separator[16];
};

constexpr LatinSeparator kLatinSeparators[] = {
#include "system/latin_separators.inc"
};

// The C and POSIX locales' separator and ICU's root's, for every name that leads to no locale.
constexpr char kFallbackSeparator[] = ".";

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool AllOf(std::string_view part, bool (*test)(char)) {
    return std::all_of(part.begin(), part.end(), test);
}

// The ICU locale id "ll", "ll_Ssss", "ll_CC" or "ll_Ssss_CC" of a POSIX locale name, in ICU's
// letter case; empty when the name is malformed. The codeset says nothing of numbers, and the
// modifier is dropped too: glibc's modifiers name a currency (@euro), a script or a variant, and
// ICU reads them as a variant (sr_RS@latin as sr_RS_LATIN), which it drops in turn, or whose
// separator is its locale's (ca_ES_VALENCIA).
std::string IcuBaseName(std::string_view name) {
    std::string_view rest = name.substr(0, name.find_first_of(".@"));
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t underscore = rest.find('_');
        parts.push_back(rest.substr(0, underscore));
        if (underscore == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(underscore + 1);
    }
    const auto isLanguage = [](std::string_view part) {
        return (part.size() == 2 || part.size() == 3) && AllOf(part, IsAsciiLetter);
    };
    // Four letters: Latn, Cyrl, Hant.
    const auto isScript = [](std::string_view part) {
        return part.size() == 4 && AllOf(part, IsAsciiLetter);
    };
    // Two letters, or three digits for a UN M.49 area such as es_419.
    const auto isTerritory = [](std::string_view part) {
        return (part.size() == 2 && AllOf(part, IsAsciiLetter)) ||
               (part.size() == 3 && AllOf(part, IsAsciiDigit));
    };
    const bool wellFormed = isLanguage(parts[0]) &&
                            (parts.size() == 1 ||
                             (parts.size() == 2 && (isScript(parts[1]) || isTerritory(parts[1]))) ||
                             (parts.size() == 3 && isScript(parts[1]) && isTerritory(parts[2])));
    if (!wellFormed) {
        return {};
    }
    // ICU's letter case: ll, Ssss, CC.
    std::string id;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        if (k > 0) {
            id += '_';
        }
        const bool script = k == 1 && isScript(parts[k]);
        for (std::size_t i = 0; i < parts[k].size(); ++i) {
            const bool lower = k == 0 || (script && i > 0);
            id += lower ? Lower(parts[k][i]) : Upper(parts[k][i]);
        }
    }
    return id;
}

// The table's separator for `id`, or for its nearest parent that has one.
const char* TableSeparator(std::string id) {
    for (;;) {
        const auto* end = std::end(kLatinSeparators);
        const auto* found =
            std::lower_bound(std::begin(kLatinSeparators), end, id,
                             [](const LatinSeparator& entry, const std::string& key) {
                                 return std::strcmp(entry.id, key.c_str()) < 0;
                             });
        if (found != end && id == found->id) {
            return found->separator;
        }
        const std::size_t underscore = id.rfind('_');
        if (underscore == std::string::npos) {
            return kFallbackSeparator;
        }
        id.resize(underscore);
    }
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
    return id.empty() ? kFallbackSeparator : TableSeparator(id);
}

// The variables are read directly rather than through setlocale(): the C library knows only the
// locales generated on this machine, and pairs some of them with their own digits' separator
// (glibc's ps_AF: "٫").
void ReadDecimalSeparatorFromLocale() {
    SetDecimalSeparator(LatinDigitsDecimalSeparator(
        NumericLocaleName(std::getenv("LC_ALL"), std::getenv("LC_NUMERIC"), std::getenv("LANG"))));
}

}  // namespace normq
