/*
 * Turns a language name into a likely country code through fixed tables, and tells whether that
 * country is in the EU or EEA. The name comes from the caller, from a replaceable source held by
 * the current runtime, or from the POSIX locale. It is lower-cased, found by substring in the name
 * table, changed to a language code by index, and then to a country by the flat pairs. A miss at
 * either step falls back to a default, so a lookup gives a code for whatever text it gets.
 */
#include "framework/Utilities/Utils/RegionHelper.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "engine/Runtime/Runtime.h"

namespace Utilities::Utils::RegionHelper {

// The tables are data, byte for byte: the search order, the two "norwegian" entries and the
// garbled "volap\xc3\xa3\xc2\xbck" are part of what lookups give.
const std::array<std::string_view, 182> ListLang = {
    "abkhaz",
    "afar",
    "afrikaans",
    "akan",
    "albanian",
    "amharic",
    "arabic",
    "aragonese",
    "armenian",
    "assamese",
    "avaric",
    "avestan",
    "aymara",
    "azerbaijani",
    "bambara",
    "bashkir",
    "basque",
    "belarusian",
    "bengali",
    "bihari",
    "bislama",
    "bosnian",
    "breton",
    "bulgarian",
    "burmese",
    "catalan; valencian",
    "chamorro",
    "chechen",
    "chichewa;",
    "chinese",
    "chuvash",
    "cornish",
    "corsican",
    "cree",
    "serbocroatian",
    "czech",
    "danish",
    "divehi",
    "dutch",
    "english",
    "esperanto",
    "estonian",
    "ewe",
    "faroese",
    "fijian",
    "finnish",
    "french",
    "fula",
    "galician",
    "georgian",
    "german",
    "greek",
    "guarani",
    "gujarati",
    "haitian",
    "hausa",
    "hebrew",
    "herero",
    "hindi",
    "hiri motu",
    "hungarian",
    "interlingua",
    "indonesian",
    "interlingue",
    "irish",
    "igbo",
    "inupiaq",
    "ido",
    "icelandic",
    "italian",
    "inuktitut",
    "japanese",
    "javanese",
    "kalaallisut",
    "kannada",
    "kanuri",
    "kashmiri",
    "kazakh",
    "khmer",
    "kikuyu",
    "kinyarwanda",
    "kirghiz",
    "komi",
    "kongo",
    "korean",
    "kurdish",
    "kwanyama",
    "latin",
    "luxembourgish",
    "luganda",
    "limburgish",
    "lingala",
    "lao",
    "lithuanian",
    "luba-katanga",
    "latvian",
    "manx",
    "macedonian",
    "malagasy",
    "malay",
    "malayalam",
    "maltese",
    "m\xc3\xa4ori",
    "marathi",
    "marshallese",
    "mongolian",
    "nauru",
    "navajo",
    "norwegian",
    "north ndebele",
    "nepali",
    "ndonga",
    "norwegian nynorsk",
    "norwegian",
    "nuosu",
    "south ndebele",
    "occitan",
    "ojibwe",
    "church slavic",
    "oromo",
    "oriya",
    "ossetian",
    "panjabi",
    "p\xc3\xa4li",
    "persian",
    "polish",
    "pashto",
    "portuguese",
    "quechua",
    "romansh",
    "kirundi",
    "romanian",
    "russian",
    "sanskrit",
    "sardinian",
    "sindhi",
    "northern sami",
    "samoan",
    "sango",
    "serbian",
    "scottish gaelic",
    "shona",
    "sinhala",
    "slovak",
    "slovenian",
    "somali",
    "southern sotho",
    "spanish",
    "sundanese",
    "swahili",
    "swati",
    "swedish",
    "tamil",
    "telugu",
    "tajik",
    "thai",
    "tigrinya",
    "tibetan standard",
    "turkmen",
    "tagalog",
    "tswana",
    "tonga",
    "turkish",
    "tsonga",
    "tatar",
    "twi",
    "tahitian",
    "uighur",
    "ukrainian",
    "urdu",
    "uzbek",
    "venda",
    "vietnamese",
    "volap\xc3\xa3\xc2\xbck",
    "walloon",
    "welsh",
    "wolof",
    "western frisian",
    "xhosa",
    "yiddish",
    "yoruba",
    "zhuang, chuang",
};

// Entry i here belongs to entry i of ListLang: index 51 is "greek" there and "el" here. An
// insertion or removal must be made at the same place in both tables, with the sizes changed here
// and in the header. Too few entries still compile, the rest being filled with empty views.
const std::array<std::string_view, 182> ListLangCode = {
    "ab", "aa", "af", "ak", "sq", "am", "ar", "an", "hy", "as", "av", "ae", "ay", "az", "bm", "ba", "eu",
    "be", "bn", "bh", "bi", "bs", "br", "bg", "my", "ca", "ch", "ce", "ny", "zh", "cv", "kw", "co", "cr",
    "hr", "cs", "da", "dv", "nl", "en", "eo", "et", "ee", "fo", "fj", "fi", "fr", "ff", "gl", "ka", "de",
    "el", "gn", "gu", "ht", "ha", "he", "hz", "hi", "ho", "hu", "ia", "id", "ie", "ga", "ig", "ik", "io",
    "is", "it", "iu", "ja", "jv", "kl", "kn", "kr", "ks", "kk", "km", "ki", "rw", "ky", "kv", "kg", "ko",
    "ku", "kj", "la", "lb", "lg", "li", "ln", "lo", "lt", "lu", "lv", "gv", "mk", "mg", "ms", "ml", "mt",
    "mi", "mr", "mh", "mn", "na", "nv", "nb", "nd", "ne", "ng", "nn", "no", "ii", "nr", "oc", "oj", "cu",
    "om", "or", "os", "pa", "pi", "fa", "pl", "ps", "pt", "qu", "rm", "rn", "ro", "ru", "sa", "sc", "sd",
    "se", "sm", "sg", "sr", "gd", "sn", "si", "sk", "sl", "so", "st", "es", "su", "sw", "ss", "sv", "ta",
    "te", "tg", "th", "ti", "bo", "tk", "tl", "tn", "to", "tr", "ts", "tt", "tw", "ty", "ug", "uk", "ur",
    "uz", "ve", "vi", "vo", "wa", "cy", "wo", "fy", "xh", "yi", "yo", "za",
};

// Flat pairs: language code, country code, language code, country code ...
const std::array<std::string_view, 104> ListCountryCode = {
    "af", "za", "ar", "sa", "be", "by", "bg", "bg", "bs", "ba", "ca", "es", "cs", "cz", "da",
    "dk", "de", "de", "el", "gr", "en", "us", "es", "es", "et", "ee", "eu", "es", "fa", "ir",
    "fi", "fi", "fr", "fr", "gl", "es", "he", "il", "hi", "in", "hr", "hr", "id", "id", "is",
    "is", "it", "it", "ja", "jp", "ka", "ge", "km", "kh", "kn", "in", "ko", "kr", "lo", "la",
    "lt", "lt", "mi", "nz", "ml", "in", "ms", "my", "nl", "nl", "nn", "no", "no", "no", "ph",
    "ph", "pt", "pt", "ro", "ro", "ru", "ru", "sk", "sk", "sl", "si", "so", "so", "sq", "al",
    "sv", "se", "ta", "in", "th", "th", "tr", "tr", "uk", "ua", "vi", "vn", "zh", "cn",
};

// Country codes, not language codes: Greece is "gr" here while its language is "el", and Sweden is
// "se" while its language is "sv".
const std::array<std::string_view, 27> ListEUCountryCode = {
    "at", "be", "bg", "hr", "cy", "cz", "dk", "ee", "fi", "fr", "de", "gr", "hu", "ie",
    "it", "lv", "lt", "lu", "mt", "nl", "pl", "pt", "ro", "sk", "si", "es", "se",
};

// The EEA countries outside the EU. The two tables share no entry, so a full EEA check has to
// search both.
const std::array<std::string_view, 3> ListEEACountryCode = {"no", "is", "li"};

namespace {

// ASCII and the Latin-1 letters of UTF-8 (U+00C0 to U+00DE but U+00D7) to lower case; every other
// byte unchanged.
std::string ToLower(std::string_view text) {
    std::string out(text);
    for (size_t i = 0; i < out.size(); ++i) {
        // Unsigned, because plain char may be signed and a byte such as 0xC3 would then be
        // negative and fail the comparison below.
        auto c = static_cast<unsigned char>(out[i]);
        if (c >= 'A' && c <= 'Z') {
            out[i] = static_cast<char>(c - 'A' + 'a');
        } else if (c == 0xC3 && i + 1 < out.size()) {
            // U+00C0 to U+00FF are the lead byte 0xC3 and a second byte, with the small letter
            // 0x20 above its capital: C3 84 becomes C3 A4. That lets a capitalised name match the
            // table's "m\xc3\xa4ori". 0x97 is the multiplication sign, which has no lower case. A
            // lead byte at the very end of the text is left alone by the size check above.
            auto next = static_cast<unsigned char>(out[i + 1]);
            if (next >= 0x80 && next <= 0x9E && next != 0x97) out[i + 1] = static_cast<char>(next + 0x20);
            ++i;
        }
    }
    return out;
}

template <size_t N>
bool Contains(const std::array<std::string_view, N>& table, std::string_view value) {
    // Compares whole entries and case: "fr" is found in the EU table, while "FR", "f" and an empty
    // text are not.
    return std::find(table.begin(), table.end(), value) != table.end();
}

// The language of the POSIX locale (LC_ALL, LC_MESSAGES, LANG, the first one set) named as the
// language table names it; "Unknown" when it is not set, "C"/"POSIX", or not in the table.
std::string LocaleLanguageName() {
    const char* locale = nullptr;
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // A variable set to an empty text counts as unset, so the next one is tried.
        if (value && *value) {
            locale = value;
            break;
        }
    }
    if (!locale) return "Unknown";
    std::string_view text(locale);
    // Keeps what stands before the country, encoding or modifier: "de_AT.UTF-8" gives "de", and so
    // "german". With none of these marks find_first_of gives npos and the whole text is kept. "C"
    // becomes "c", which no entry equals, so it ends as "Unknown".
    std::string code = ToLower(text.substr(0, text.find_first_of("_.@")));
    for (size_t i = 0; i < ListLangCode.size(); ++i)
        if (ListLangCode[i] == code) return std::string(ListLang[i]);
    return "Unknown";
}

// The replaceable source of the language name. The mutex guards `source`, which is read and set
// only while it is held.
struct LanguageSource {
    std::mutex mutex;
    std::function<std::string()> source;
};
// Reached through the current runtime on each call rather than kept in a static here, so the
// source set belongs to that runtime.
LanguageSource& Language() {
    return Engine::Runtime::Current().Slot<LanguageSource>();
}

}  // namespace

// Two lookups in a row: "Greek" is lower-cased, found as "greek", gives "el", and the pair "el",
// "gr" gives "gr". A known language without a pair, such as "welsh" ("cy"), ends at the default
// country.
std::string GetCountryCodeByLang(std::string_view lang) {
    const std::string name = ToLower(lang);
    std::string_view code = LANG_CODE_DEFAULT;
    for (size_t i = 0; i < ListLang.size(); ++i) {
        // The table entry must contain the given name, not the other way round: "catalan" matches
        // "catalan; valencian" and "croatian" matches "serbocroatian". The first hit wins, so
        // "malay" gives "ms" because it stands before "malayalam". An empty name is contained in
        // the first entry and gives "ab", which has no pair and so ends at "us".
        if (ListLang[i].find(name) != std::string_view::npos) {
            code = ListLangCode[i];
            break;
        }
    }
    // Steps by two so that only language codes are compared. Sanskrit's "sa" is also the country
    // of "ar" at index 3; a search of every entry would stop there and return the next language,
    // "be". The bound i + 1 keeps the read of the country inside the table.
    for (size_t i = 0; i + 1 < ListCountryCode.size(); i += 2)
        if (ListCountryCode[i] == code) return std::string(ListCountryCode[i + 1]);
    return std::string(COUNTRY_CODE_DEFAULT);
}

std::string SystemLanguageName() {
    std::function<std::string()> source;
    {
        // Only the copy is made under the lock. The source runs after it is released, so it may
        // itself call SetSystemLanguageSource without deadlock, and a slow one holds up no other
        // thread. A call already past this block still uses the source it copied, even if another
        // is set meanwhile.
        std::lock_guard lock(Language().mutex);
        source = Language().source;
    }
    return source ? source() : LocaleLanguageName();
}

void SetSystemLanguageSource(std::function<std::string()> source) {
    // An empty function is accepted and makes SystemLanguageName read the locale again.
    std::lock_guard lock(Language().mutex);
    Language().source = std::move(source);
}

std::string GetCountryCodeByDeviceLang() {
    // "Unknown" needs no case of its own: no table name contains it, so it takes the default "en"
    // and gives "us".
    return GetCountryCodeByLang(SystemLanguageName());
}

bool IsEUAndEEACountry(std::string_view countryCode) {
    return Contains(ListEUCountryCode, countryCode) || Contains(ListEEACountryCode, countryCode);
}

bool IsEUAndEEACountry() {
    // Judges by language, not by where the device is: "french" gives "fr" and true, "english"
    // gives "us" and false.
    return IsEUAndEEACountry(GetCountryCodeByDeviceLang());
}

}  // namespace Utilities::Utils::RegionHelper
