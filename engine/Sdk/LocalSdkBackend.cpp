#include "engine/Sdk/LocalSdkBackend.h"

#include <map>
#include <optional>
#include <string>

#include "engine/Kernel/Log.h"
#include "engine/Kernel/Paths.h"
#include "engine/Sdk/Core/CallLogFile.h"

namespace Engine::Sdk {

namespace {

// These initial values are what a missing file, a missing field or a rejected file yields.
struct Answers {
    double latency = 0.5;
    Firebase::DependencyStatus dependencyStatus = Firebase::DependencyStatus::Available;
    std::map<std::string, std::string> firebaseValues;
    std::map<std::string, std::string> byteBrewValues;
};

// A section without remoteValues gives an empty map. Values must be JSON strings: "5" is accepted,
// 5 throws. `where` only names the section in the error.
std::map<std::string, std::string> ReadValues(const Json::Value& section, const char* where) {
    std::map<std::string, std::string> values;
    auto it = section.find("remoteValues");
    if (it == section.end()) return values;
    if (!it->is_object()) throw FormatException(std::string(where) + ".remoteValues must be an object");
    for (const auto& [key, value] : it->items()) {
        if (!value.is_string()) throw FormatException(std::string(where) + ".remoteValues." + key + " must be a text");
        values[key] = value.get<std::string>();
    }
    return values;
}

Firebase::DependencyStatus ReadStatus(const Json::Value& text) {
    if (!text.is_string()) throw FormatException("firebase.dependencyStatus must be a text");
    const auto name = text.get<std::string>();
    // Tries each enumerator's name, so the match is exact and "available" is refused. The loop
    // relies on the enumerators running from 0 without gaps and on UnavailableOther being the
    // last; one added after it needs a new bound.
    for (int i = 0; i <= static_cast<int>(Firebase::DependencyStatus::UnavailableOther); ++i) {
        const auto status = static_cast<Firebase::DependencyStatus>(i);
        if (Firebase::ToString(status) == name) return status;
    }
    throw FormatException("firebase.dependencyStatus: unknown status " + name);
}

Answers ReadAnswers(std::string_view resource) {
    Answers answers;
    auto text = Resources::ReadText(resource);
    if (!text) {
        Debug::LogError("Local SDK back-end: no answers file " + std::string(resource) + "; no remote values");
        return answers;
    }
    try {
        const Json::Value root = Json::Parse(*text);
        if (!root.is_object()) throw FormatException("the answers must be an object");
        if (auto it = root.find("latencySeconds"); it != root.end()) {
            if (!it->is_number() || it->get<double>() < 0)
                throw FormatException("latencySeconds must be a number of seconds, 0 or more");
            answers.latency = it->get<double>();
        }
        // A section that is absent or not an object is skipped without an error; only the contents
        // of an object are checked.
        if (auto it = root.find("firebase"); it != root.end() && it->is_object()) {
            if (auto s = it->find("dependencyStatus"); s != it->end()) answers.dependencyStatus = ReadStatus(*s);
            answers.firebaseValues = ReadValues(*it, "firebase");
        }
        if (auto it = root.find("byteBrew"); it != root.end() && it->is_object())
            answers.byteBrewValues = ReadValues(*it, "byteBrew");
    } catch (const std::exception& e) {
        Debug::LogError("Local SDK back-end: " + std::string(resource) + " is not valid: " + e.what() +
                        "; no remote values");
        // Fresh defaults drop what was read before the error: with a latency of 2 followed by a
        // bad byteBrew value, the result is 0.5 seconds, Available and no values.
        return Answers{};
    }
    return answers;
}

}  // namespace

SdkStandIns LocalSdkBackend::Create(const std::filesystem::path& callLogFile, std::string_view answersResource) {
    const Answers answers = ReadAnswers(answersResource);
    SdkStandIns s = SdkStandIns::Create();
    CallLogFile::Attach(*s.Log, callLogFile);

    s.FirebaseApp->SetDefaultDelivery(DeliveryScript::Worker(answers.latency));
    s.FirebaseApp->ScriptDependencyStatus(answers.dependencyStatus);
    s.FirebaseRemoteConfig->SetDefaultDelivery(DeliveryScript::Worker(answers.latency));
    // Without its own script activation would take the default delivery above and wait out the
    // latency on a worker thread.
    s.FirebaseRemoteConfig->ScriptActivateDelivery(DeliveryScript::NextFrame());
    s.FirebaseRemoteConfig->SetServerValues(answers.firebaseValues);
    s.ByteBrew->SetDefaultDelivery(DeliveryScript::NextFrame());
    // Initialisation and the later remote values have separate scripts, so only the values wait
    // for the latency.
    s.ByteBrew->SetUpdatesAfterInitialize(DeliveryScript::Worker(answers.latency));
    s.ByteBrew->SetRemoteValues(answers.byteBrewValues);
    return s;
}

SdkStandIns LocalSdkBackend::Create() {
    return Create(Paths::PersistentDataPath() / CallLogFile::kFileName);
}

void LocalSdkInstaller::InstallBindings() {
    LocalSdkBackend::Create().BindTo(Container());
}

}  // namespace Engine::Sdk
