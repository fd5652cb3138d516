/*
 * Converts identifiers to snake case and writes JSON text from which the type-name members have
 * been removed at every depth.
 */
#include "framework/Utilities/Extension/StringExtension.h"

namespace Utilities::Extension::StringExtension {

std::string ToSnakeCase(std::string_view str) {
    std::string out;
    // Room for one underscore per two characters; "ABCD" needs 7 against the 6 reserved, and the
    // string then simply grows.
    out.reserve(str.size() + str.size() / 2);
    for (size_t i = 0; i < str.size(); ++i) {
        const char c = str[i];
        if (c >= 'A' && c <= 'Z') {
            if (i > 0) out += '_';
            out += static_cast<char>(c - 'A' + 'a');
        } else {
            out += c;
        }
    }
    return out;
}

namespace detail {

namespace {
void StripTypeNames(Engine::Json::Value& value) {
    if (value.is_object()) {
        value.erase("$type");
        for (auto& member : value) StripTypeNames(member);
    } else if (value.is_array()) {
        for (auto& element : value) StripTypeNames(element);
    }
}
}  // namespace

// Takes the value by copy, so stripping never alters the caller's own.
std::string DumpWithoutTypeNames(Engine::Json::Value value) {
    StripTypeNames(value);
    return Engine::Json::Dump(value);
}

}  // namespace detail

}  // namespace Utilities::Extension::StringExtension
