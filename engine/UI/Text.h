#pragma once
// A rich-text label: the text (colour and size tags such as "<color=#FF0000>" are kept in it as
// they are), its colour, font size and alignment.
//
// Headless measuring rule, used for preferred sizes and line counts:
// - every visible character (UTF-8 code point, spaces included) advances 0.5 x font size;
// - a line is 1.2 x font size high; "\n" starts a new line;
// - with rich text on, tags are not visible: "<" up to the next ">" on the same line, when the
//   text after "<" starts with a letter, "/" or "#";
// - with word wrapping on and a rectangle of positive width, lines break greedily at spaces to
//   fit that width (a longer word is cut between characters); the spaces at a break vanish.
// The preferred width is the widest line without wrapping; the preferred height is the number of
// lines at the current width times the line height. An empty text measures 0 x 0.
#include <string>
#include <string_view>

#include "engine/UI/Graphic.h"
#include "engine/UI/LayoutInterfaces.h"
#include "engine/UI/UiTypes.h"

namespace Engine::UI {

class Text : public Graphic, public ILayoutElement {
public:
    static constexpr float kAdvancePerFontSize = 0.5f;
    static constexpr float kLineHeightPerFontSize = 1.2f;

    struct Metrics {
        float width = 0.0f;
        float height = 0.0f;
        int lines = 0;
    };
    // Measures `text` by the rule above; `wrapWidth` <= 0 means no wrapping.
    static Metrics Measure(std::string_view text, float fontSize, bool richText, float wrapWidth);
    // The text with its tags taken out (as the rule above sees it).
    static std::string StripTags(std::string_view text);

    const std::string& GetText() const { return text_; }
    void SetText(std::string text);
    // Positive and finite (ArgumentOutOfRangeException).
    float FontSize() const { return fontSize_; }
    void SetFontSize(float size);
    TextAnchor Alignment() const { return alignment_; }
    void SetAlignment(TextAnchor alignment);
    bool RichText() const { return richText_; }
    void SetRichText(bool value);
    bool WordWrapping() const { return wordWrapping_; }
    void SetWordWrapping(bool value);

    // What shows: the text without its tags when rich text is on.
    std::string VisibleText() const;
    // Lines at the current width.
    int LineCount() const;

    float MinWidth() const override { return 0.0f; }
    float PreferredWidth() const override;
    float MinHeight() const override { return 0.0f; }
    float PreferredHeight() const override;

private:
    float WrapWidth() const;

    std::string text_;
    float fontSize_ = 36.0f;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool richText_ = true;
    bool wordWrapping_ = true;
};

}  // namespace Engine::UI
