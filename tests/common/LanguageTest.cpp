#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/Language.h"

namespace solvane {
namespace {

TEST(LanguageTest, TagsBecomeCodes) {
    const std::pair<const char*, const char*> cases[] = {
        {"en", "en"},
        {"en-US", "en_US"},
        {"en_US.UTF-8", "en_US"},
        {"EN_us@euro", "en_US"},
        {"zh-Hans-CN", "zh_CN"},
        {"sr-Latn", "sr"},
        {"es-419", "es_419"},
        {"C", "C"},
        {"C.UTF-8", "C"},
        {"POSIX", "C"},
        {"", ""},
        {"e", ""},
        {"english", ""},
        {"en-US-extra", ""},
        {"../en", ""},
    };
    for (const auto& [tag, code] : cases) {
        EXPECT_EQ(NormaliseLanguage(tag), code) << tag;
    }
}

TEST(LanguageTest, AWantedLanguageIsServedByItsTranslationOrTheProgramsOwnTexts) {
    const std::vector<std::string> translations{"de_AT", "en", "pt_BR"};
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"zh_CN", ""},     // the program's own texts
        {"zh-TW", ""},
        {"C", ""},
        {"en", "en"},
        {"en_GB.UTF-8", "en"},  // the language alone serves its regions
        {"pt", "pt_BR"},        // and a region serves the language
        {"de-CH", "de_AT"},
        {"fr", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [wanted, served] : cases) {
        EXPECT_EQ(MatchLanguage(wanted, translations), served) << wanted;
    }
}

TEST(LanguageTest, TheDesktopsFirstServedLanguageWinsAndEnglishServesTheRest) {
    const std::vector<std::string> withEnglish{"en"};
    struct Case {
        std::vector<std::string> preferred;
        std::vector<std::string> translations;
        std::string chosen;
    };
    const Case cases[] = {
        {{}, withEnglish, ""},  // the C or POSIX locale: the program's own texts
        {{"en-US", "en"}, withEnglish, "en"},
        {{"zh-CN", "zh-Hans-CN", "zh"}, withEnglish, ""},
        {{"zh-CN", "en"}, withEnglish, ""},
        {{"en", "zh-CN"}, withEnglish, "en"},
        {{"fr", "zh-CN"}, withEnglish, ""},  // Chinese before English when the desktop says so
        {{"de-DE", "de"}, withEnglish, "en"},  // no German: English
        {{"de-DE"}, {}, ""},  // and without English the program's own texts
        {{"pt-BR", "en"}, {"en", "pt_BR"}, "pt_BR"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseLanguage(c.preferred, c.translations), c.chosen)
            << (c.preferred.empty() ? std::string("(none)") : c.preferred.front());
    }
}

}  // namespace
}  // namespace solvane
