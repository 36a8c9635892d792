/*
 * Edits a single UTF-8 string at its end and reports the changes. Typed and set text pass through
 * Clean; typing, Backspace and SetText then go through Change, which stores the text and raises
 * OnValueChanged. Focus itself lives in UiSystem: the field asks for it on a click, gives it up on
 * Enter or Escape, and raises OnEndEdit from HandleFocusLost.
 */
#include "platform/ui/TextInput.h"

#include "platform/ui/DrawContext.h"
#include "platform/ui/UiStyle.h"
#include "platform/ui/UiSystem.h"

namespace engine::ui {

namespace {

// Bytes of the form 10xxxxxx continue a code point; any other byte starts one.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

/// Index just past the first `limit` code points of `s` (s.size() when shorter).
std::size_t CutAfterCodePoints(std::string_view s, int limit) {
    int count = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Only starting bytes are counted, so a cut never splits a code point. For "aéb" (4 bytes)
        // and a limit of 2, the third start is at index 3, which keeps "aé".
        if (!IsContinuation(static_cast<unsigned char>(s[i])) && count++ == limit) {
            return i;
        }
    }
    return s.size();
}

}  // namespace

TextInput::TextInput() : fontSize(style::kFontSize) { SetRaycastTarget(true); }

std::string TextInput::Clean(std::string_view value) const {
    std::string out;
    out.reserve(value.size());
    for (const char ch : value) {
        const auto c = static_cast<unsigned char>(ch);
        // Bytes from 0x80 up pass, which keeps multi-byte characters whole; as a signed char they
        // would be negative and fail the comparison.
        if (c >= 0x20 && c != 0x7F) {
            out.push_back(ch);
        }
    }
    if (characterLimit > 0) {
        out.resize(CutAfterCodePoints(out, characterLimit));
    }
    return out;
}

void TextInput::Change(std::string value) {
    if (value == text) {
        return;
    }
    text = std::move(value);
    OnValueChanged.Invoke(text);
}

void TextInput::SetText(std::string_view value) { Change(Clean(value)); }

void TextInput::SetTextWithoutNotify(std::string_view value) { text = Clean(value); }

bool TextInput::IsFocused() const { return UiSystem::Instance().Focused() == this; }

void TextInput::HandleClick(const PointerEvent&) { UiSystem::Instance().SetFocus(this); }

// The joined text is cleaned as a whole so that the limit covers the total: with a limit of 5,
// "abcd" plus "xyz" becomes "abcdx".
void TextInput::HandleText(std::string_view utf8) { Change(Clean(text + std::string(utf8))); }

void TextInput::HandleKey(Key key) {
    if (key == Key::Backspace && !text.empty()) {
        std::size_t end = text.size() - 1;
        // Steps back to the byte that starts the last code point: in "aé" end goes from 2 to 1,
        // leaving "a".
        while (end > 0 && IsContinuation(static_cast<unsigned char>(text[end]))) {
            --end;
        }
        Change(text.substr(0, end));
        return;
    }
    if (key == Key::Enter || key == Key::Escape) {
        UiSystem::Instance().SetFocus(nullptr);
    }
}

void TextInput::HandleFocusLost() { OnEndEdit.Invoke(text); }

void TextInput::Draw(DrawContext& ctx) const {
    const Rect& r = ScreenRect();
    ctx.FillRect(r, style::kFieldBackground, style::kCornerRadius * 0.5f);
    const bool focusedNow = IsFocused();
    ctx.StrokeRect(r, focusedNow ? style::kAccent : style::kTrack, style::kCornerRadius * 0.5f, 3.0f);
    const float pad = 16.0f * ctx.Scale();
    const Rect inner{{r.min.x + pad, r.min.y}, {r.max.x - pad, r.max.y}};
    if (text.empty() && !focusedNow) {
        ctx.Text(inner, placeholder, fontSize, style::kTextMuted, Align::Left);
        return;
    }
    ctx.Text(inner, focusedNow ? text + "|" : text, fontSize, style::kText, Align::Left);
}

}  // namespace engine::ui
