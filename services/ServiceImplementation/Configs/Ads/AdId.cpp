/*
 * Returns the stored platform texts without surrounding blanks, trimming on each call and leaving
 * the fields unchanged.
 */
#include "services/ServiceImplementation/Configs/Ads/AdId.h"

#include <string_view>

namespace ServiceImplementation::Configs::Ads {

namespace {
std::string Trimmed(std::string_view text) {
    // The range covers tab to carriage return; a text of blanks alone becomes empty.
    auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return std::string(text);
}
}  // namespace

std::string AdId::IosId() const { return Trimmed(mIosId); }
std::string AdId::AndroidId() const { return Trimmed(mAndroidId); }

}  // namespace ServiceImplementation::Configs::Ads
