/*
 * Keeps a chosen index within a changing list of options and mirrors it into a caption text and
 * image. The value setters and Select go through Set, which clamps, stores, refreshes the caption
 * and then raises the event if asked. Calls that change the options or replace a caption refresh
 * it directly. Whether the list is open is separate state that does not touch the value.
 */
#include "engine/UI/Dropdown.h"

#include <algorithm>
#include <string>

#include "engine/Kernel/Errors.h"
#include "engine/UI/Image.h"
#include "engine/UI/Text.h"

namespace Engine::UI {

void Dropdown::Set(int value, bool notify) {
    const int last = static_cast<int>(options_.size()) - 1;
    // An empty list gives last = -1, which std::clamp cannot take as an upper bound below 0, so it
    // maps to 0. With three options, 7 becomes 2.
    value = last < 0 ? 0 : std::clamp(value, 0, last);
    if (value == value_) return;
    value_ = value;
    RefreshShownValue();
    if (notify) onValueChanged.Invoke(value_);
}

void Dropdown::SetValue(int value) {
    Set(value, true);
}

void Dropdown::SetValueWithoutNotify(int value) {
    Set(value, false);
}

void Dropdown::SetOptions(std::vector<OptionData> options) {
    options_ = std::move(options);
    Set(value_, true);
    // Set returns early when the index is unchanged, yet the option behind that index may be new,
    // so the caption is refreshed here too.
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) options_.push_back({t, nullptr});
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& options) {
    options_.insert(options_.end(), options.begin(), options.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options_.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    // With no options, index 0 fails the bounds test and the null option blanks the text and
    // disables the image.
    const OptionData* option = value_ >= 0 && static_cast<size_t>(value_) < options_.size()
                                   ? &options_[static_cast<size_t>(value_)]
                                   : nullptr;
    if (Text* caption = captionText_.Get()) caption->SetText(option ? option->text : std::string());
    if (Image* image = captionImage_.Get()) {
        image->SetSprite(option ? option->image : nullptr);
        image->SetEnabled(option && option->image);
    }
}

void Dropdown::SetCaptionText(Text* text) {
    captionText_ = text;
    RefreshShownValue();
}

void Dropdown::SetCaptionImage(Image* image) {
    captionImage_ = image;
    RefreshShownValue();
}

void Dropdown::Show() {
    if (CanReact() && !options_.empty()) expanded_ = true;
}

void Dropdown::Hide() {
    expanded_ = false;
}

void Dropdown::Select(int index) {
    if (index < 0 || static_cast<size_t>(index) >= options_.size())
        throw IndexOutOfRangeException("The option " + std::to_string(index) + " does not exist.");
    // Closing first lets listeners of onValueChanged see the list closed. Choosing the current
    // option again closes it without an event.
    Hide();
    SetValue(index);
}

void Dropdown::OnPointerClick(PointerEventData& /*eventData*/) {
    if (!CanReact()) return;
    if (expanded_)
        Hide();
    else
        Show();
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    expanded_ = false;
}

}  // namespace Engine::UI
