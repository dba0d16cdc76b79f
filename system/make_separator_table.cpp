// Writes the table of decimal separators with Latin digits that system/locale_unix.cpp compiles
// in, from the ICU that the build finds, so that normq-cli reads locale data without loading ICU
// (whose two libraries cost more at start-up than all the rest of a call).
//
// The reader takes the table's entry for an id or, failing that, for its nearest parent by
// dropping the last part (sr_Latn_XX as sr_Latn, de_XX as de), and "." where none has one, as ICU
// reads most ids that it has no data for. So an id is written only where ICU's separator differs
// from what that reading gives without it. The ids asked: ICU's installed locales and legacy
// aliases (sr_RS, pa_PK, iw, ...) without variants, their parents, and every language and
// language_Script of those with every territory that they or ISO 3166 name, which finds where ICU
// reads a missing id otherwise (kk_CN has the root for its parent, not kk: Kazakh there is written
// in another script). tests/system/locale_unix_test.cpp compares the reader with ICU itself.
#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>
#include <unicode/uenum.h>
#include <unicode/uloc.h>
#include <unicode/unistr.h>
#include <unicode/uversion.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// What ICU and the reader give where no locale is found: the root's separator.
constexpr char kRootSeparator[] = ".";
// The reader's fixed-size fields hold at most this many bytes and a null.
constexpr std::size_t kIdCapacity = 15;
constexpr std::size_t kSeparatorCapacity = 15;

std::string LatinSeparator(const std::string& id) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::DecimalFormatSymbols symbols(icu::Locale((id + "@numbers=latn").c_str()), status);
    if (U_FAILURE(status)) {
        std::cerr << "make_separator_table: no symbols for " << id << ": " << u_errorName(status)
                  << '\n';
        std::exit(1);
    }
    std::string separator;
    symbols.getConstSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol)
        .toUTF8String(separator);
    return separator;
}

std::string Parent(const std::string& id) {
    const std::size_t underscore = id.rfind('_');
    return underscore == std::string::npos ? std::string() : id.substr(0, underscore);
}

// Ids without a variant, which POSIX names cannot spell (their modifiers are dropped).
void AddIds(UEnumeration* ids, std::set<std::string>& into) {
    UErrorCode status = U_ZERO_ERROR;
    while (const char* id = uenum_next(ids, nullptr, &status)) {
        char variant[ULOC_FULLNAME_CAPACITY] = {};
        UErrorCode variantStatus = U_ZERO_ERROR;
        uloc_getVariant(id, variant, sizeof variant, &variantStatus);
        if (U_SUCCESS(variantStatus) && variant[0] == '\0') {
            for (std::string step = id; !step.empty(); step = Parent(step)) {
                into.insert(step);
            }
        }
    }
    uenum_close(ids);
    if (U_FAILURE(status)) {
        std::cerr << "make_separator_table: " << u_errorName(status) << '\n';
        std::exit(1);
    }
}

// The separator that the reader gives for `id` from `table`: its own entry or its nearest
// parent's.
std::string ReadBack(const std::map<std::string, std::string>& table, std::string id) {
    for (; !id.empty(); id = Parent(id)) {
        if (const auto found = table.find(id); found != table.end()) {
            return found->second;
        }
    }
    return kRootSeparator;
}

int PartCount(const std::string& id) {
    return 1 + static_cast<int>(std::count(id.begin(), id.end(), '_'));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_separator_table OUTPUT\n";
        return 2;
    }
    // ICU takes an id that it has no data for as its default locale before the root; that
    // default follows the environment, the reader's fallback is the root's.
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale::getRoot(), status);
    std::set<std::string> ids;
    AddIds(uloc_openAvailableByType(ULOC_AVAILABLE_WITH_LEGACY_ALIASES, &status), ids);
    if (U_FAILURE(status) || ids.size() < 300) {
        std::cerr << "make_separator_table: ICU lists " << ids.size()
                  << " locales: is its data missing?\n";
        return 1;
    }

    // Parents before their children, so that each id is compared with what the reader would
    // give for it from the entries already written.
    std::vector<std::string> ordered(ids.begin(), ids.end());
    std::stable_sort(
        ordered.begin(), ordered.end(),
        [](const std::string& a, const std::string& b) { return PartCount(a) < PartCount(b); });
    std::map<std::string, std::string> table;
    const auto add = [&table](const std::string& id) {
        const std::string separator = LatinSeparator(id);
        if (separator != ReadBack(table, id)) {
            table.emplace(id, separator);
        }
    };
    for (const std::string& id : ordered) {
        add(id);
    }

    // The languages and scripts with every territory: ll_CC and ll_Ssss_CC have their parents
    // among the ids above, so the order does not matter here.
    std::set<std::string> heads;
    std::set<std::string> territories;
    for (const std::string& id : ids) {
        char territory[ULOC_COUNTRY_CAPACITY] = {};
        uloc_getCountry(id.c_str(), territory, ULOC_COUNTRY_CAPACITY, &status);
        (territory[0] == '\0' ? heads : territories).insert(territory[0] == '\0' ? id : territory);
    }
    for (const char* const* code = uloc_getISOCountries(); *code != nullptr; ++code) {
        territories.insert(*code);
    }
    for (const std::string& head : heads) {
        for (const std::string& territory : territories) {
            std::string id = head;
            id.append("_").append(territory);
            if (ids.count(id) == 0) {
                add(id);
            }
        }
    }
    for (const auto& [id, separator] : table) {
        if (id.size() > kIdCapacity || separator.size() > kSeparatorCapacity) {
            std::cerr << "make_separator_table: " << id << " does not fit\n";
            return 1;
        }
    }

    std::ofstream out(argv[1]);
    out << "// Generated by system/make_separator_table.cpp from ICU " << U_ICU_VERSION
        << "'s data: do not edit.\n"
        << "// The ICU locale ids whose decimal separator with Latin digits differs from their\n"
        << "// nearest parent's (\"" << kRootSeparator << "\" for none), in byte order.\n";
    for (const auto& [id, separator] : table) {
        // Every byte of the separator as an octal escape, whatever characters ICU has.
        out << "{\"" << id << "\", \"";
        for (const char byte : separator) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\%03o", static_cast<unsigned char>(byte));
            out << escape;
        }
        out << "\"},\n";
    }
    out.close();
    if (!out) {
        std::cerr << "make_separator_table: cannot write " << argv[1] << '\n';
        return 1;
    }
    return 0;
}
