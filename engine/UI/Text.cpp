/*
 * Estimates text size by counting characters, with no font data. Measure strips tags, splits the
 * result at newlines and sums the wrapped lines of each paragraph; the preferred sizes and line
 * count are recomputed through it on each call. The setters return early on an unchanged value,
 * otherwise they mark vertices dirty, and layout too where the measured size can change.
 */
#include "engine/UI/Text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "engine/Kernel/Errors.h"
#include "engine/Scene/GameObject.h"
#include "engine/UI/RectTransform.h"

namespace Engine::UI {

namespace {
// UTF-8 bytes after the first of a character have the form 10xxxxxx; the mask keeps those top two
// bits.
bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u;
}

// Counts lead bytes only, so a two-byte "é" adds 1. The input is not validated.
size_t CodePoints(std::string_view s) {
    size_t n = 0;
    for (char c : s)
        if (!IsContinuation(c)) ++n;
    return n;
}

// Where the tag that starts at `i` ends (one past ">"), or npos when there is none.
size_t TagEnd(std::string_view text, size_t i) {
    // Requires `i` to be inside the text. "a < b" holds no tag, since a space follows the "<".
    if (text[i] != '<' || i + 1 >= text.size()) return std::string_view::npos;
    const char first = text[i + 1];
    if (!(std::isalpha(static_cast<unsigned char>(first)) || first == '/' || first == '#'))
        return std::string_view::npos;
    for (size_t j = i + 1; j < text.size(); ++j) {
        // A second "<" ends the attempt: in "<a<b>" the first "<a" stays visible and only "<b>" is
        // a tag.
        if (text[j] == '\n' || text[j] == '<') return std::string_view::npos;
        if (text[j] == '>') return j + 1;
    }
    return std::string_view::npos;
}

// Lines of one paragraph (no "\n") wrapped to `maxChars` characters; 0 means no wrapping.
int WrappedLines(std::string_view paragraph, size_t maxChars) {
    // Zero has to leave here, since the cutting loop below would never shrink a word by 0.
    if (maxChars == 0) return 1;
    int lines = 1;
    size_t lineLength = 0;
    size_t i = 0;
    while (i < paragraph.size()) {
        while (i < paragraph.size() && paragraph[i] == ' ') {
            // Spaces count while the line has room; the ones at a break vanish.
            if (lineLength > 0 && lineLength < maxChars) ++lineLength;
            ++i;
        }
        if (i >= paragraph.size()) break;
        size_t end = paragraph.find(' ', i);
        if (end == std::string_view::npos) end = paragraph.size();
        size_t word = CodePoints(paragraph.substr(i, end - i));
        if (lineLength > 0 && lineLength + word > maxChars) {
            ++lines;
            lineLength = 0;
        }
        // Cuts only while more than a full line remains: 12 characters at 5 per line leave 7, then
        // 2, giving 3 lines, and the next word may continue after those 2.
        while (word > maxChars) {  // a word longer than a line is cut
            if (lineLength > 0) {
                ++lines;
                lineLength = 0;
            }
            word -= maxChars;
            ++lines;
        }
        lineLength += word;
        i = end;
    }
    return lines;
}
}  // namespace

std::string Text::StripTags(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t end = TagEnd(text, i);
        if (end != std::string_view::npos) {
            i = end;
            continue;
        }
        out.push_back(text[i++]);
    }
    return out;
}

// The width is that of the widest unwrapped line even when wrapping is on; wrapping affects only
// the line count and height. Text made only of tags is not empty here, so it measures one line of
// zero width.
Text::Metrics Text::Measure(std::string_view text, float fontSize, bool richText, float wrapWidth) {
    Metrics m;
    if (text.empty()) return m;
    const std::string visible = richText ? StripTags(text) : std::string(text);
    const float advance = fontSize * kAdvancePerFontSize;
    size_t maxChars = 0;
    if (wrapWidth > 0.0f && advance > 0.0f) {
        const float fit = std::floor(wrapWidth / advance);
        // At least 1, because 0 would switch wrapping off. The upper cap keeps the float within
        // what size_t can hold. At font size 36 the advance is 18, so a width of 100 fits 5
        // characters.
        maxChars = fit < 1.0f ? 1 : (fit > 1.0e9f ? size_t{1000000000} : static_cast<size_t>(fit));
    }
    std::string_view rest = visible;
    size_t widest = 0;
    while (true) {
        const size_t nl = rest.find('\n');
        const std::string_view line = rest.substr(0, nl);
        widest = std::max(widest, CodePoints(line));
        m.lines += WrappedLines(line, maxChars);
        // Checked after counting, so a trailing newline adds an empty last line: "a\n" has 2
        // lines.
        if (nl == std::string_view::npos) break;
        rest = rest.substr(nl + 1);
    }
    m.width = static_cast<float>(widest) * advance;
    m.height = static_cast<float>(m.lines) * fontSize * kLineHeightPerFontSize;
    return m;
}

void Text::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    SetVerticesDirty();
    SetLayoutDirty();
}

void Text::SetFontSize(float size) {
    // The negated comparison catches NaN as well as zero and negatives; infinity needs the second
    // test.
    if (!(size > 0.0f) || !std::isfinite(size))
        throw ArgumentOutOfRangeException("size", std::to_string(size), "The font size must be positive.");
    if (size == fontSize_) return;
    fontSize_ = size;
    SetVerticesDirty();
    SetLayoutDirty();
}

// Layout is left alone because Measure does not depend on alignment.
void Text::SetAlignment(TextAnchor alignment) {
    if (alignment == alignment_) return;
    alignment_ = alignment;
    SetVerticesDirty();
}

void Text::SetRichText(bool value) {
    if (value == richText_) return;
    richText_ = value;
    SetVerticesDirty();
    SetLayoutDirty();
}

void Text::SetWordWrapping(bool value) {
    if (value == wordWrapping_) return;
    wordWrapping_ = value;
    SetVerticesDirty();
    SetLayoutDirty();
}

std::string Text::VisibleText() const {
    return richText_ ? StripTags(text_) : text_;
}

// Returns 0, meaning no wrapping, when wrapping is off or there is no rectangle.
float Text::WrapWidth() const {
    if (!wordWrapping_) return 0.0f;
    auto* rect = GetGameObject().GetComponent<RectTransform>();
    return rect ? rect->GetRect().width : 0.0f;
}

int Text::LineCount() const {
    return Measure(text_, fontSize_, richText_, WrapWidth()).lines;
}

float Text::PreferredWidth() const {
    return Measure(text_, fontSize_, richText_, 0.0f).width;
}

// Depends on the current rectangle width, so a layout has to settle the width before asking for
// the height.
float Text::PreferredHeight() const {
    return Measure(text_, fontSize_, richText_, WrapWidth()).height;
}

}  // namespace Engine::UI
