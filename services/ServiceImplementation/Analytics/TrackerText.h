#pragma once
// The texts the trackers build from event data.
#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

#include "engine/Sdk/Core/SdkCall.h"
#include "services/Core/AnalyticServices/IEvent.h"

namespace ServiceImplementation::Analytics::TrackerText {

using Core::AnalyticServices::AnalyticValue;
using Core::AnalyticServices::EventData;

// The data as one compact JSON object, in its order.
std::string Json(const EventData& data);
// An entry as the platform prints a key-value pair: "[key, value]".
std::string Entry(const std::string& key, const AnalyticValue& value);
// Each value's own text (none for no value), in order.
Engine::Sdk::TextMap ToTextMap(const EventData& data);
// Integers as integer parameters, floating-point numbers as double ones, texts as texts,
// anything else as its JSON text.
std::variant<int64_t, double, std::string> FirebaseValue(const AnalyticValue& value);
// Characters, not bytes, of a UTF-8 text.
size_t Length(std::string_view text);

}  // namespace ServiceImplementation::Analytics::TrackerText
