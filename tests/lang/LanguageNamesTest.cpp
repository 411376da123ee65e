/*
 * Checks that locale identifiers map to language file names: POSIX locales through
 * LocaleIdFromPosix, hexadecimal identifiers in either letter case, and English when nothing
 * matches or the predicate hides the match.
 */
#include "LanguageNames.h"

#include <gtest/gtest.h>

using namespace mivo;

TEST(LocaleLanguage, PosixLocalesMapToTheirLanguage) {
    // The predicate accepts every name, so only the mapping decides the result.
    const auto all = [](const QString&) { return true; };
    const struct {
        const char* posix;
        const char* language;
    } cases[] = {
        {"de_DE.UTF-8", "German"},          {"zh_TW.UTF-8", "ChineseTraditional"},
        {"zh_CN.GB18030", "ChineseSimplified"}, {"ja_JP", "Japanese"},
        {"ru_RU.UTF-8", "Russian"},         {"ko_KR.EUC-KR", "Korean"},
        {"pl_PL.UTF-8", "Polish"},          {"es_ES.UTF-8", "Spanish"},
        {"fr_FR.UTF-8@euro", "French"},     {"en_US.UTF-8", "English"},
        {"zh_HK.UTF-8", "English"},  // its own identifier, which no file matches
        {"de_AT.UTF-8", "English"},         {"C", "English"},
        {"", "English"},
    };
    // Each failure prints its POSIX string, which shows the case that broke.
    for (const auto& c : cases)
        EXPECT_EQ(LanguageForLocaleId(LocaleIdFromPosix(c.posix), all), c.language) << c.posix;
}

TEST(LocaleLanguage, IdentifierWithUpperCaseLettersStillMatches) {
    const auto all = [](const QString&) { return true; };
    EXPECT_EQ(LanguageForLocaleId("0C0A", all), "Spanish");
    EXPECT_EQ(LanguageForLocaleId("040C", all), "French");
}

TEST(LocaleLanguage, AHiddenLanguageIsNotChosen) {
    // The predicate rejects only "Russian", so the result falls back to English.
    EXPECT_EQ(LanguageForLocaleId("0419", [](const QString& n) { return n != "Russian"; }), "English");
}
