/*
 * Keeps a field's text valid UTF-8 and within characterLimit. SetText, SetTextWithoutNotify and
 * Type all go through Set, which cleans, cuts and compares before it stores. Awake applies the
 * same rule to text that was set through the registered field.
 */
#include "platform/ui/InputField.h"

#include "platform/core/Utf8.h"

namespace gw {
namespace {

// Bytes of the first `count` UTF-8 characters of `text`.
size_t BytesOfCharacters(const std::string& text, size_t count) {
    size_t i = 0;
    // Each turn takes a lead byte and then its continuation bytes (10xxxxxx), so a cut never
    // splits a character: with count 2, "aéb" (4 bytes) gives 3.
    for (size_t n = 0; i < text.size() && n < count; ++n) {
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
    }
    return i;
}

}  // namespace

std::string InputField::Limit(const std::string& text) const {
    if (characterLimit <= 0) return text;
    return text.substr(0, BytesOfCharacters(text, static_cast<size_t>(characterLimit)));
}

void InputField::Set(const std::string& text, bool notify) {
    std::string next = Limit(ValidUtf8(text));  // typed or pasted bytes may be anything
    // Compared after the cut: with a limit of 3 and "abc" held, setting "abcd" fires nothing.
    if (next == text_) return;
    text_ = std::move(next);
    if (notify) onValueChanged.Invoke(FieldValue(text_));
}

void InputField::SetText(const std::string& text) { Set(text, true); }
void InputField::SetTextWithoutNotify(const std::string& text) { Set(text, false); }

bool InputField::Type(const std::string& typed) {
    if (!IsUsable()) return false;
    SetText(typed);
    // Fires even when the text stayed the same, and passes the text as stored, not as typed.
    onEndEdit.Invoke(FieldValue(text_));
    return true;
}

void InputField::Awake() { text_ = Limit(ValidUtf8(text_)); }

void InputField::Describe(TypeBuilder<InputField>& type) {
    type.Base<Selectable>()
        .Field("text", &InputField::text_)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("onValueChanged", &InputField::onValueChanged)
        .Field("onEndEdit", &InputField::onEndEdit);
}

GW_REGISTER(InputField) { InputField::Describe(type); }

}  // namespace gw
