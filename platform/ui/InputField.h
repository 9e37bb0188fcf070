// InputField: a text the player types. characterLimit (0: none) counts characters,
// not bytes. onValueChanged fires when the text changes, onEndEdit when typing ends;
// both get the text.
#pragma once

#include <string>

#include "platform/core/Event.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Selectable.h"

namespace gw {

class InputField : public Selectable {
    GW_TYPE(InputField)
public:
    int characterLimit = 0;
    Event onValueChanged;
    Event onEndEdit;

    const std::string& text() const { return text_; }
    /// Sets the text, cut to characterLimit; fires onValueChanged when it changed.
    void SetText(const std::string& text);
    void SetTextWithoutNotify(const std::string& text);
    /// Typing as the player does it (UiInput calls it at step 3): the text becomes
    /// `typed`, then onEndEdit fires. Nothing when not usable.
    bool Type(const std::string& typed);

    void Awake() override;
    /// Registers the type (reaches the private fields the scene sets and dumps read).
    static void Describe(TypeBuilder<InputField>& type);

private:
    std::string Limit(const std::string& text) const;
    void Set(const std::string& text, bool notify);
    std::string text_;
};

}  // namespace gw
