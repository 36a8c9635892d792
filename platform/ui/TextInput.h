#pragma once
// TextInput: a one-line text field. A click focuses it (UiSystem keeps one
// focused widget); while focused, typed text is appended at the end, Backspace
// removes the last character (a whole UTF-8 code point) and Enter or Escape, or
// focusing something else, ends the edit.
//
// Every change by typing or SetText raises OnValueChanged with the new text;
// SetTextWithoutNotify changes it silently. OnEndEdit is raised with the text
// when an edit ends. Line breaks and control characters are never accepted;
// the character limit (in code points, 0 = none) cuts typed and set text.
// Hiding the field (or destroying it) while focused ends the edit.

#include "platform/core/Event.h"
#include "platform/ui/Widget.h"

#include <string>
#include <string_view>

namespace engine::ui {

class TextInput : public Widget {
public:
    TextInput();

    Event<const std::string&> OnValueChanged;
    Event<const std::string&> OnEndEdit;

    const std::string& Text() const { return text; }
    void SetText(std::string_view value);
    void SetTextWithoutNotify(std::string_view value);
    /// Grey text shown while the field is empty.
    void SetPlaceholder(std::string value) { placeholder = std::move(value); }
    const std::string& Placeholder() const { return placeholder; }
    /// Maximum length in code points; 0 for no limit.
    void SetCharacterLimit(int limit) { characterLimit = limit; }
    int CharacterLimit() const { return characterLimit; }
    /// Font size, reference px.
    void SetFontSize(float size) { fontSize = size; }
    void SetInteractable(bool value) { interactable = value; }
    bool Interactable() const override { return interactable; }
    /// True while the field has keyboard focus.
    bool IsFocused() const;

    bool HandlesPress() const override { return true; }
    void HandleClick(const PointerEvent&) override;
    bool Focusable() const override { return true; }
    void HandleText(std::string_view utf8) override;
    void HandleKey(Key key) override;
    void HandleFocusLost() override;
    void Draw(DrawContext& ctx) const override;

private:
    /// `value` without control characters, cut to the character limit.
    std::string Clean(std::string_view value) const;
    void Change(std::string value);

    std::string text;
    std::string placeholder;
    int characterLimit = 0;
    float fontSize = 32.0f;
    bool interactable = true;
};

}  // namespace engine::ui
