/*
 * Keeps typed values under snake_case keys, with a second bag of those changed since the last
 * clearing. Setters end in Set and getters in Find, so both derive the key in the same way.
 */
#include "services/Core/AnalyticServices/UserProperties.h"

#include "engine/Kernel/Format.h"
#include "engine/Kernel/Log.h"
#include "framework/Utilities/Extension/StringExtension.h"
#include "services/Core/AnalyticServices/IAnalyticServices.h"

namespace Core::AnalyticServices {

namespace {
std::string KeyOf(std::string_view name) {
    return ::Utilities::Extension::StringExtension::ToSnakeCase(name);
}
}  // namespace

bool UserProperties::Set(std::string_view name, AnalyticValue value) {
    if (value.IsNull()) return false;
    const std::string key = KeyOf(name);
    auto it = store_.find(key);
    if (it != store_.end() && it->second == value) return false;
    store_[key] = value;
    changedProps_.Set(key, std::move(value));
    // Raised after both bags are updated, so a handler that reads the property back gets the new
    // value.
    PropertyChanged.Invoke(std::string(name));
    return true;
}

const AnalyticValue* UserProperties::Find(std::string_view name) const {
    auto it = store_.find(KeyOf(name));
    return it == store_.end() ? nullptr : &it->second;
}

void UserProperties::LogWrongKind(std::string_view name, const char* kindName) const {
    Engine::Debug::LogError(Engine::Format("attempted to get {0} by wrong type {1}", KeyOf(name), kindName));
}

std::optional<std::string> UserProperties::GetText(std::string_view name) const {
    const AnalyticValue* value = Find(name);
    if (!value || value->IsNull()) return std::nullopt;
    if (const std::string* text = value->As<std::string>()) return *text;
    LogWrongKind(name, "String");
    return std::nullopt;
}

void UserProperties::SetLocationValue(std::optional<std::string> value) {
    // Read before Set overwrites it. Going from home to shop stores shop as Location and home as
    // LocationPrev.
    const std::optional<std::string> previous = Location();
    if (value == previous) return;
    Set("Location", value);
    SetLocationPrev(previous);
    // Tracked last, so that both properties are already updated when the event goes out.
    services_->Track(std::make_shared<const LocationChange>(value, previous));
}

}  // namespace Core::AnalyticServices
