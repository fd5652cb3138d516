#pragma once
// The player's likely country from the device language, through the framework's own language
// and country tables (all lower case).
#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace Utilities::Utils::RegionHelper {

inline constexpr std::string_view COUNTRY_CODE_DEFAULT = "us";
inline constexpr std::string_view LANG_CODE_DEFAULT = "en";

// Language names and, at the same index, their two-letter codes; the index is the search order.
extern const std::array<std::string_view, 182> ListLang;
extern const std::array<std::string_view, 182> ListLangCode;
// Pairs stored flat: language code, country code, ...
extern const std::array<std::string_view, 104> ListCountryCode;
extern const std::array<std::string_view, 27> ListEUCountryCode;
extern const std::array<std::string_view, 3> ListEEACountryCode;

// The code of the first language name containing `lang` (lower-cased; "en" when none does),
// then the country of the first pair with that language code ("us" when none has it).
std::string GetCountryCodeByLang(std::string_view lang);
// GetCountryCodeByLang of the device's language name.
std::string GetCountryCodeByDeviceLang();
// Whether the code is, exactly, that of an EU or EEA country.
bool IsEUAndEEACountry(std::string_view countryCode);
bool IsEUAndEEACountry();

// The English name of the device's system language: by default that of the POSIX locale's
// language ("Unknown" when there is none); a source set here replaces it (null restores it).
std::string SystemLanguageName();
void SetSystemLanguageSource(std::function<std::string()> source);

}  // namespace Utilities::Utils::RegionHelper
