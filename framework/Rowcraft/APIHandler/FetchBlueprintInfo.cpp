/*
 * Turns the table service's JSON reply into a BlueprintInfoData, or answers with the saved one
 * when that does not work out. GetBlueprintInfo requests the text and hands it to ParseReply,
 * which walks down to the blueprint object through the helpers below and reports any misfit by
 * throwing. Those exceptions and the request's own end in the same catch, so one fallback covers
 * both.
 */
#include "framework/Rowcraft/APIHandler/FetchBlueprintInfo.h"

#include <nlohmann/json.hpp>

#include <exception>

#include "engine/Kernel/Errors.h"
#include "engine/Kernel/Log.h"
#include "framework/Utilities/Http/HttpClient.h"

namespace Rowcraft::APIHandler {

namespace {

using Grundwerk::Scripts::Utilities::Http::HttpClient;

// Folds only ASCII A to Z, whatever the locale: "Url" equals "URL", while bytes outside that range
// must match exactly.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// The member of that name: the exact spelling first, else any letter case; null when absent.
const nlohmann::json* Member(const nlohmann::json& object, std::string_view name) {
    if (!object.is_object()) return nullptr;
    if (auto it = object.find(name); it != object.end()) return &*it;
    // nlohmann's default object is sorted by key, so of several other spellings the lowest in byte
    // order wins: asked for "Url", "URL" is taken before "url".
    for (auto it = object.begin(); it != object.end(); ++it)
        if (SameIgnoringCase(it.key(), name)) return &*it;
    return nullptr;
}

// The reference points into `parent`, which must outlive it.
const nlohmann::json& RequireObject(const nlohmann::json& parent, std::string_view name) {
    const nlohmann::json* member = Member(parent, name);
    if (!member || !member->is_object())
        throw Engine::FormatException("The blueprint info reply has no \"" + std::string(name) +
                                      "\" object.");
    return *member;
}

// Missing and null both give an empty text, but a number is refused: 1 throws, "1" passes.
std::string Text(const nlohmann::json& blueprint, std::string_view name) {
    const nlohmann::json* member = Member(blueprint, name);
    if (!member || member->is_null()) return {};
    if (!member->is_string())
        throw Engine::FormatException("The blueprint info member \"" + std::string(name) + "\" is not text.");
    return member->get<std::string>();
}

}  // namespace

FetchBlueprintInfo::FetchBlueprintInfo(
    std::shared_ptr<Grundwerk::Scripts::Utilities::UserData::IHandleUserDataServices> userData)
    : userDataServices(std::move(userData)) {
    if (!userDataServices) throw Engine::ArgumentNullException("userDataServices");
}

BlueprintInfoData FetchBlueprintInfo::ParseReply(std::string_view body) {
    // The last argument turns parse exceptions off; bad text gives a discarded value instead.
    nlohmann::json reply = nlohmann::json::parse(body.begin(), body.end(), nullptr, false);
    if (reply.is_discarded()) throw Engine::FormatException("The blueprint info reply is not JSON.");
    const nlohmann::json& blueprint = RequireObject(RequireObject(reply, "data"), "blueprint");
    BlueprintInfoData info;
    info.Version = Text(blueprint, "Version");
    info.Hash = Text(blueprint, "Hash");
    info.Url = Text(blueprint, "Url");
    // A missing Url arrives here as empty text and goes through the same test; an empty Version or
    // Hash is let through.
    if (!HttpClient::IsHttpUrl(info.Url))
        throw Engine::FormatException(
            "The blueprint info names a package address that is not http or https: '" + info.Url + "'.");
    return info;
}

Engine::Task<std::shared_ptr<BlueprintInfoData>> FetchBlueprintInfo::GetBlueprintInfo(
    std::string address, Grundwerk::Scripts::Utilities::Http::HttpOptions options) {
    // Kept outside the try because co_await is not allowed in a catch handler, and the fallback
    // has to await Load.
    std::exception_ptr error;
    std::shared_ptr<BlueprintInfoData> info;
    try {
        HttpClient client(options);
        Engine::Task<std::string> request = client.GetText(address);
        std::string body = co_await request;
        info = std::make_shared<BlueprintInfoData>(ParseReply(body));
    } catch (...) {
        error = std::current_exception();
    }
    if (!error) co_return info;
    Engine::Debug::LogException(error);
    std::shared_ptr<BlueprintInfoData> saved = co_await userDataServices->Load<BlueprintInfoData>();
    // A copy: the caller's answer must not be the cached record itself.
    co_return saved ? std::make_shared<BlueprintInfoData>(*saved) : std::make_shared<BlueprintInfoData>();
}

}  // namespace Rowcraft::APIHandler
