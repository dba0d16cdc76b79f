// The locale's separator with Latin digits: which variable names the locale, how a POSIX locale
// name is read, and the separator against ICU's own data for every locale that ICU has and every
// language, script and territory that its ids combine, read independently through ICU's C
// number-format API (the program itself reads a table generated from ICU at build time). The
// written-down separators are ICU 72's (CLDR 42) data, NumberElements/latn/symbols/decimal, where
// they guard a choice.
#include <gtest/gtest.h>
#include <unicode/locid.h>
#include <unicode/uloc.h>
#include <unicode/unum.h>
#include <unicode/ustring.h>

#include <cctype>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "system/locale_unix.h"
#include "tests/support/named_rows.h"

namespace normq::testing {
namespace {

// ICU's separator with Latin digits for the ICU locale id `id`, through unum_getSymbol.
std::string IcuLatinSeparator(const std::string& id) {
    UErrorCode status = U_ZERO_ERROR;
    UNumberFormat* format =
        unum_open(UNUM_DECIMAL, nullptr, 0, (id + "@numbers=latn").c_str(), nullptr, &status);
    UChar symbol[8];
    const int32_t length = unum_getSymbol(format, UNUM_DECIMAL_SEPARATOR_SYMBOL, symbol,
                                          static_cast<int32_t>(std::size(symbol)), &status);
    unum_close(format);
    char utf8[32];
    u_strToUTF8(utf8, static_cast<int32_t>(std::size(utf8)), nullptr, symbol, length, &status);
    EXPECT_TRUE(U_SUCCESS(status)) << id << ": " << u_errorName(status);
    return U_SUCCESS(status) ? utf8 : "";
}

struct EnvironmentCase : testing::NamedRow {
    const char* lcAll;
    const char* lcNumeric;
    const char* lang;
    const char* chosen;
};

class NumericLocaleNameTest : public ::testing::TestWithParam<EnvironmentCase> {};

TEST_P(NumericLocaleNameTest, IsTheFirstVariableSetAndNotEmpty) {
    const EnvironmentCase& row = GetParam();
    EXPECT_EQ(NumericLocaleName(row.lcAll, row.lcNumeric, row.lang), row.chosen);
}

const EnvironmentCase kEnvironmentCases[] = {
    {{"none_set"}, nullptr, nullptr, nullptr, ""},
    {{"lang"}, nullptr, nullptr, "ar_EG.UTF-8", "ar_EG.UTF-8"},
    {{"lc_numeric_over_lang"}, nullptr, "ps_AF.UTF-8", "C", "ps_AF.UTF-8"},
    {{"lc_all_over_both"}, "fa_IR.UTF-8", "de_DE.UTF-8", "C", "fa_IR.UTF-8"},
    {{"empty_counts_as_unset"}, "", "", "de_DE.UTF-8", "de_DE.UTF-8"},
    {{"all_empty"}, "", "", "", ""},
    // A name that leads to no locale still decides: the variables after it are not consulted.
    {{"malformed_still_decides"}, "xx", "de_DE.UTF-8", nullptr, "xx"},
};

INSTANTIATE_TEST_SUITE_P(Precedence, NumericLocaleNameTest, ::testing::ValuesIn(kEnvironmentCases),
                         testing::RowName());

struct NameCase : testing::NamedRow {
    const char* posixName;
    const char* separator;
};

// ICU stands in its default locale for one that it does not know, which the reader must never
// follow; set that default to a comma locale, as LC_MESSAGES=de_DE.UTF-8 would, so that a row
// reaching it shows.
class LatinDigitsSeparatorTest : public ::testing::TestWithParam<NameCase> {
protected:
    static void SetUpTestSuite() { SetIcuDefault(icu::Locale::getGermany()); }
    static void TearDownTestSuite() { SetIcuDefault(icu::Locale::getRoot()); }

private:
    static void SetIcuDefault(const icu::Locale& locale) {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(locale, status);
        ASSERT_TRUE(U_SUCCESS(status));
    }
};

TEST_P(LatinDigitsSeparatorTest, IsTheLocalesWithLatinDigits) {
    EXPECT_EQ(LatinDigitsDecimalSeparator(GetParam().posixName), GetParam().separator);
}

// "٫" is U+066B, the Arabic decimal separator, which goes with Arabic-Indic digits only.
const NameCase kNameCases[] = {
    // Arabic-Indic digits by default, whose separator is "٫"; with Latin digits "." or ",".
    {{"ar_EG"}, "ar_EG.UTF-8", "."},
    {{"ar_SA"}, "ar_SA.UTF-8", "."},
    {{"fa_IR"}, "fa_IR.UTF-8", "."},
    {{"ckb_IQ"}, "ckb_IQ.UTF-8", "."},
    {{"pa_PK"}, "pa_PK.UTF-8", "."},  // ICU's pa_Arab_PK, not the Gurmukhi pa
    {{"ps_AF"}, "ps_AF.UTF-8", ","},
    {{"ar_LB"}, "ar_LB.UTF-8", ","},
    // Latin digits by default: the separator is the locale's own.
    {{"ar_MA"}, "ar_MA.UTF-8", ","},
    {{"de_DE"}, "de_DE.UTF-8", ","},
    {{"fr_FR"}, "fr_FR.UTF-8", ","},
    {{"ja_JP"}, "ja_JP.UTF-8", "."},
    {{"en_US"}, "en_US.UTF-8", "."},
    {{"es_419_numeric_territory"}, "es_419.UTF-8", "."},
    {{"language_only"}, "de.UTF-8", ","},
    {{"letter_case"}, "DE_de.utf8", ","},
    // The codeset and the modifier are dropped, an unknown modifier too.
    {{"no_codeset"}, "ar_EG", "."},
    {{"no_codeset_comma"}, "ps_AF", ","},
    {{"unknown_modifier"}, "ar_EG.UTF-8@foo", "."},
    {{"unknown_modifier_comma"}, "ps_AF.UTF-8@foo", ","},
    {{"euro"}, "de_DE.ISO-8859-15@euro", ","},
    {{"latin_script_icu_has"}, "sr_RS@latin", ","},
    {{"latin_script_icu_lacks"}, "be_BY.UTF-8@latin", ","},
    // A script subtag, read as ICU reads it; ICU has no data for be_Latn and reads be.
    {{"script_and_territory"}, "sr_Latn_RS.UTF-8", ","},
    {{"cyrillic_bosnian"}, "bs_Cyrl_BA.UTF-8", ","},
    {{"cyrillic_uzbek"}, "uz_Cyrl_UZ", ","},
    {{"script_only"}, "sr_Latn", ","},
    {{"script_letter_case"}, "SR_lATN_rs.utf8", ","},
    {{"script_with_own_separator"}, "ff_Adlm_SN.UTF-8", "."},
    {{"same_without_script"}, "ff_SN.UTF-8", ","},
    {{"script_icu_lacks"}, "be_Latn_BY.UTF-8", ","},
    {{"traditional_chinese"}, "zh_Hant_TW.UTF-8", "."},
    // A territory that ICU does not know falls back to the language.
    {{"unknown_territory"}, "de_XX.UTF-8", ","},
    // No locale: the C locale's ".", whatever ICU's default locale.
    {{"c"}, "C", "."},
    {{"c_utf8"}, "C.UTF-8", "."},
    {{"posix"}, "POSIX", "."},
    {{"empty"}, "", "."},
    {{"codeset_only"}, ".UTF-8", "."},
    {{"modifier_only"}, "@euro", "."},
    {{"bcp47_spelling"}, "de-DE", "."},
    {{"long_territory"}, "de_DEU.UTF-8", "."},
    {{"short_script"}, "sr_Lat_RS.UTF-8", "."},
    {{"script_after_territory"}, "sr_RS_Latn.UTF-8", "."},
    {{"part_after_territory"}, "sr_Latn_RS_XX.UTF-8", "."},
    {{"empty_part"}, "sr__RS.UTF-8", "."},
    {{"trailing_underscore"}, "de_.UTF-8", "."},
    {{"unknown_to_icu"}, "xx_YY.UTF-8", "."},
    {{"glibc_has_icu_lacks"}, "nan_TW.UTF-8@latin", "."},
};

INSTANTIATE_TEST_SUITE_P(Names, LatinDigitsSeparatorTest, ::testing::ValuesIn(kNameCases),
                         testing::RowName());

// The ids that ICU has data for, legacy aliases among them (sr_RS, pa_PK, iw), without those
// with a variant, which a POSIX name cannot spell.
std::vector<std::string> IcuIdsWithoutVariant() {
    std::vector<std::string> ids;
    UErrorCode status = U_ZERO_ERROR;
    UEnumeration* available = uloc_openAvailableByType(ULOC_AVAILABLE_WITH_LEGACY_ALIASES, &status);
    while (const char* id = uenum_next(available, nullptr, &status)) {
        char variant[ULOC_FULLNAME_CAPACITY];
        uloc_getVariant(id, variant, ULOC_FULLNAME_CAPACITY, &status);
        if (variant[0] == '\0') {
            ids.push_back(id);
        }
    }
    uenum_close(available);
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    return ids;
}

// For the ids that ICU lacks, its answer must not depend on the environment: its default locale,
// which it falls back to before the root, is set to the root, as for a name with no locale.
class AgreesWithIcu : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale::getRoot(), status);
        ASSERT_TRUE(U_SUCCESS(status));
    }
};

// Every locale that ICU has, scripts included, in two spellings: the separator must be ICU's own
// for that locale with Latin digits.
TEST_F(AgreesWithIcu, ForEveryLocaleThatANameCanSpell) {
    const std::vector<std::string> ids = IcuIdsWithoutVariant();
    // Several hundred, so that an ICU without its data shows here rather than passing empty.
    EXPECT_GT(ids.size(), 800u);
    for (const std::string& id : ids) {
        const std::string expected = IcuLatinSeparator(id);
        EXPECT_EQ(LatinDigitsDecimalSeparator(id + ".UTF-8"), expected) << id;
        EXPECT_EQ(LatinDigitsDecimalSeparator(id + ".ISO-8859-15@euro"), expected) << id;
        // ICU reads a modifier as a variant (sr_RS@latin as sr_RS_LATIN), as its own default
        // locale from the environment shows.
        EXPECT_EQ(LatinDigitsDecimalSeparator(id + ".UTF-8@latin"),
                  IcuLatinSeparator(id + "_LATIN"))
            << id;
    }
    // The variants that ICU has data for, as glibc's modifiers spell them (ca_ES@valencia).
    for (int32_t i = 0; i < uloc_countAvailable(); ++i) {
        const std::string id = uloc_getAvailable(i);
        UErrorCode status = U_ZERO_ERROR;
        char variant[ULOC_FULLNAME_CAPACITY];
        uloc_getVariant(id.c_str(), variant, ULOC_FULLNAME_CAPACITY, &status);
        if (U_SUCCESS(status) && variant[0] != '\0') {
            std::string modifier = variant;
            for (char& c : modifier) {
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
            const std::string name =
                id.substr(0, id.size() - modifier.size() - 1) + ".UTF-8@" + modifier;
            EXPECT_EQ(LatinDigitsDecimalSeparator(name), IcuLatinSeparator(id)) << name;
        }
    }
    // The fallback for a name with no locale is ICU's root's separator too.
    EXPECT_EQ(IcuLatinSeparator("root"), LatinDigitsDecimalSeparator(""));
}

// Every language and language with script of ICU's ids, with every territory that its ids name and
// one that none does, as ICU reads those it has no locale for (de_AR as de, sr_Latn_FR as sr_Latn).
TEST_F(AgreesWithIcu, ForEveryTerritoryWithEveryLanguageAndScript) {
    std::set<std::string> heads;
    std::set<std::string> territories = {"XX"};
    for (const std::string& id : IcuIdsWithoutVariant()) {
        UErrorCode status = U_ZERO_ERROR;
        char language[ULOC_LANG_CAPACITY];
        char script[ULOC_SCRIPT_CAPACITY];
        char territory[ULOC_COUNTRY_CAPACITY];
        uloc_getLanguage(id.c_str(), language, ULOC_LANG_CAPACITY, &status);
        uloc_getScript(id.c_str(), script, ULOC_SCRIPT_CAPACITY, &status);
        uloc_getCountry(id.c_str(), territory, ULOC_COUNTRY_CAPACITY, &status);
        ASSERT_TRUE(U_SUCCESS(status)) << id;
        heads.insert(language);
        if (script[0] != '\0') {
            heads.insert(std::string(language) + "_" + script);
        }
        if (territory[0] != '\0') {
            territories.insert(territory);
        }
    }
    for (const std::string& head : heads) {
        for (const std::string& territory : territories) {
            std::string id = head;
            id.append("_").append(territory);
            EXPECT_EQ(LatinDigitsDecimalSeparator(id + ".UTF-8"), IcuLatinSeparator(id)) << id;
        }
    }
}

}  // namespace
}  // namespace normq::testing
