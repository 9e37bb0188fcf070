/*
 * Applies the slider's range and rounding rule to its value. The setters, of the value or of the
 * rule itself, end in Set, which constrains, compares, stores and then notifies. Awake constrains
 * once without an event.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/core/Math.h"

namespace gw {

float Slider::Constrain(float v) const {
    const float clamped = Mathf::Clamp(v, minValue_, maxValue_);
    return wholeNumbers_ ? Mathf::Round(clamped) : clamped;
}

void Slider::Set(float v, bool notify) {
    if (!std::isfinite(v)) return;  // no value to take
    const float next = Constrain(v);
    if (next == value_) return;
    // Stored before the event, so a listener reading value() sees the new one, and one that sets
    // the same value again stops at the comparison above.
    value_ = next;
    if (notify) onValueChanged.Invoke(FieldValue(value_));
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::SetMinValue(float v) {
    minValue_ = v;
    Set(value_, true);
}

void Slider::SetMaxValue(float v) {
    maxValue_ = v;
    // With value 8 in 0..10, a new maximum of 5 moves the value to 5 and fires the event; a
    // maximum of 9 fires nothing.
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool on) {
    wholeNumbers_ = on;
    Set(value_, true);
}

float Slider::normalizedValue() const {
    // An empty range gives 0 instead of dividing by zero; 15 in 10..20 gives 0.5.
    return maxValue_ == minValue_ ? 0.0f : Mathf::Clamp01((value_ - minValue_) / (maxValue_ - minValue_));
}

// The scene sets the fields one by one in any order; the value keeps to the rule from here on.
void Slider::Awake() { value_ = Constrain(value_); }

void Slider::Describe(TypeBuilder<Slider>& type) {
    type.Base<Selectable>()
        .Field("minValue", &Slider::minValue_)
        .Field("maxValue", &Slider::maxValue_)
        .Field("wholeNumbers", &Slider::wholeNumbers_)
        .Field("value", &Slider::value_)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Op("SetValue", &Slider::SetValue);
}

GW_REGISTER(Slider) { Slider::Describe(type); }

}  // namespace gw
