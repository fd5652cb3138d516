/*
 * Checks how a language name turns into a country code and how the device's own language feeds
 * that lookup. A name is lowered and matched against the language list; the first entry containing
 * it gives a language code, which a second table pairs with a country, and us is the answer when
 * no pair is found. The last test changes process-wide state, so it runs inside a guard that
 * restores it.
 */
#include "framework/Utilities/Utils/RegionHelper.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>

namespace Utilities::Utils {
namespace {

TEST(RegionHelperTest, ALanguageNameGivesTheCountryOfItsFirstMatchingEntry) {
    const std::pair<const char*, const char*> cases[] = {
        {"English", "us"},
        {"Catalan", "es"},            // catalan; valencian -> ca -> es
        {"Norwegian", "us"},          // the first norwegian entry is nb, which no pair lists
        {"ChineseSimplified", "us"},  // no entry contains it: en -> us
        {"", "us"},                   // the first entry (abkhaz, ab) has no pair
        {"GERMAN", "de"},
        {"Tamil", "in"},
        {"Portuguese", "pt"},
        {"Ukrainian", "ua"},
        {"M\xc3\x84ORI", "nz"},  // non-ASCII capitals are lowered too
        {"volap", "us"},         // the garbled volap\xc3\xa3\xc2\xbck entry, code vo, no pair
    };
    for (auto [lang, country] : cases) EXPECT_EQ(RegionHelper::GetCountryCodeByLang(lang), country) << lang;
}

TEST(RegionHelperTest, TheTablesAreKeptAsShipped) {
    EXPECT_EQ(RegionHelper::ListLang[25], "catalan; valencian");
    EXPECT_EQ(RegionHelper::ListLang[108], "norwegian");
    // The same name stands at 108 and 113 and the search stops at the first, so moving entries can
    // change a language's code.
    EXPECT_EQ(RegionHelper::ListLang[113], "norwegian");
    EXPECT_EQ(RegionHelper::ListLang[173], "volap\xc3\xa3\xc2\xbck");
    EXPECT_EQ(RegionHelper::ListLangCode[181], "za");
    // Language and country alternate in this flat list: zh at 102, its country cn right after it.
    EXPECT_EQ(RegionHelper::ListCountryCode[102], "zh");
    EXPECT_EQ(RegionHelper::ListCountryCode[103], "cn");
}

TEST(RegionHelperTest, EuAndEeaCodesMatchExactly) {
    for (const char* code : {"de", "es", "se", "no", "is", "li"})
        EXPECT_TRUE(RegionHelper::IsEUAndEEACountry(code)) << code;
    // DE fails because case is not folded here, unlike in the name lookup.
    for (const char* code : {"us", "gb", "ch", "DE", ""})
        EXPECT_FALSE(RegionHelper::IsEUAndEEACountry(code)) << code;
}

// The process environment, put back as it was.
class LocaleEnvironment {
public:
    LocaleEnvironment() {
        // Values are copied before anything is unset, since a getenv pointer need not survive
        // changes to the environment.
        for (auto& [name, value] : saved_)
            if (const char* v = ::getenv(name)) value = v;
        for (auto& [name, value] : saved_) ::unsetenv(name);
    }
    ~LocaleEnvironment() {
        for (auto& [name, value] : saved_) {
            // A variable that was absent is removed again, not left as an empty string.
            if (value)
                ::setenv(name, value->c_str(), 1);
            else
                ::unsetenv(name);
        }
        RegionHelper::SetSystemLanguageSource(nullptr);
    }

private:
    std::pair<const char*, std::optional<std::string>> saved_[3] = {
        {"LC_ALL", std::nullopt}, {"LC_MESSAGES", std::nullopt}, {"LANG", std::nullopt}};
};

TEST(RegionHelperTest, TheDeviceLanguageComesFromTheLocaleOrAGivenSource) {
    LocaleEnvironment environment;
    EXPECT_EQ(RegionHelper::SystemLanguageName(), "Unknown");
    EXPECT_EQ(RegionHelper::GetCountryCodeByDeviceLang(), "us");
    ::setenv("LANG", "de_DE.UTF-8", 1);
    EXPECT_EQ(RegionHelper::GetCountryCodeByDeviceLang(), "de");
    EXPECT_TRUE(RegionHelper::IsEUAndEEACountry());
    ::setenv("LC_ALL", "C", 1);  // wins over LANG
    EXPECT_EQ(RegionHelper::SystemLanguageName(), "Unknown");

    // A given source is used instead of the locale: LC_ALL is still C, which alone would end in
    // us.
    RegionHelper::SetSystemLanguageSource([] { return std::string("Catalan"); });
    EXPECT_EQ(RegionHelper::GetCountryCodeByDeviceLang(), "es");
    RegionHelper::SetSystemLanguageSource([] { return std::string("English"); });
    EXPECT_FALSE(RegionHelper::IsEUAndEEACountry());
}

}  // namespace
}  // namespace Utilities::Utils
