/*
 * Keeps SDK calls in memory and passes each new one on to the sinks. A single mutex guards both
 * the calls and the sinks, and readers get copies, so their results stay valid while other threads
 * add or clear.
 */
#include "engine/Sdk/Core/SdkCall.h"

#include <algorithm>

namespace Engine::Sdk {

Json::Value ToJson(const TextMap& map) {
    Json::Value out = Json::Value::object();
    // A repeated key keeps its last value, since each assignment replaces the one before.
    for (const auto& [key, value] : map) out[key] = value ? Json::Value(*value) : Json::Value(nullptr);
    return out;
}

// Secret arguments appear in full here; only RedactedArgs masks them.
std::string SdkCall::ToString() const {
    std::string text = Sdk + "." + Method + "(";
    bool first = true;
    for (const auto& arg : Args) {
        if (!first) text += ", ";
        first = false;
        text += Json::Dump(arg);
    }
    return text + ")";
}

Json::Value SdkCall::RedactedArgs() const {
    // Works on a copy, so Args keeps the real values. Indexes past the end are skipped.
    Json::Value out = Args;
    for (size_t index : SecretArgs)
        if (index < out.size()) out[index] = "<redacted>";
    return out;
}

void SdkCallLog::Add(SdkCall call) {
    std::vector<std::function<void(const SdkCall&)>> sinks;
    {
        std::lock_guard lock(mutex_);
        calls_.push_back(call);
        // Sinks run from this copy after the lock is released, so a sink may call the log again
        // without deadlocking.
        sinks = sinks_;
    }
    for (auto& sink : sinks) sink(call);
}

std::vector<SdkCall> SdkCallLog::Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<SdkCall> SdkCallLog::Calls(std::string_view sdk) const {
    std::lock_guard lock(mutex_);
    std::vector<SdkCall> out;
    std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(out),
                 [&](const SdkCall& c) { return c.Sdk == sdk; });
    return out;
}

std::vector<std::string> SdkCallLog::Lines(std::string_view sdk) const {
    std::vector<std::string> out;
    // No lock is taken here because Calls takes it, and std::mutex must not be locked twice by one
    // thread.
    for (const auto& call : sdk.empty() ? Calls() : Calls(sdk)) out.push_back(call.ToString());
    return out;
}

size_t SdkCallLog::Count() const {
    std::lock_guard lock(mutex_);
    return calls_.size();
}

void SdkCallLog::Clear() {
    std::lock_guard lock(mutex_);
    calls_.clear();
}

void SdkCallLog::AddSink(std::function<void(const SdkCall&)> sink) {
    if (!sink) throw ArgumentNullException("sink");
    std::lock_guard lock(mutex_);
    sinks_.push_back(std::move(sink));
}

}  // namespace Engine::Sdk
