#pragma once
// A drop-down: a list of options and the index of the chosen one, shown in a caption text and
// image. A click opens or closes the list (IsExpanded; a renderer draws the options); Select
// chooses an option and closes it, as a tap on an option does.
#include <string>
#include <vector>

#include "engine/Scene/Handle.h"
#include "engine/UI/Image.h"
#include "engine/UI/Selectable.h"
#include "engine/UI/Sprite.h"
#include "engine/UI/Text.h"
#include "engine/UI/UiEvent.h"

namespace Engine::UI {

class Dropdown : public Selectable, public IPointerClickHandler {
public:
    struct OptionData {
        std::string text;
        SpritePtr image;
    };

    UiEvent<int> onValueChanged;

    const std::vector<OptionData>& Options() const { return options_; }
    void SetOptions(std::vector<OptionData> options);
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<OptionData>& options);
    void ClearOptions();

    // Kept within the options (0 when there are none).
    int Value() const { return value_; }
    void SetValue(int value);
    void SetValueWithoutNotify(int value);
    void RefreshShownValue();

    Text* CaptionText() const { return captionText_.Get(); }
    void SetCaptionText(Text* text);
    Image* CaptionImage() const { return captionImage_.Get(); }
    void SetCaptionImage(Image* image);

    bool IsExpanded() const { return expanded_; }
    void Show();
    void Hide();
    // Chooses an option (IndexOutOfRangeException outside the options) and closes the list.
    void Select(int index);

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void OnDisable() override;

private:
    void Set(int value, bool notify);

    std::vector<OptionData> options_;
    int value_ = 0;
    bool expanded_ = false;
    Handle<Text> captionText_;
    Handle<Image> captionImage_;
};

}  // namespace Engine::UI
