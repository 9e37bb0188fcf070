// Slider: a value between minValue and maxValue. Every way of setting it clamps it
// (and rounds it to whole numbers when asked); onValueChanged fires, with the new
// value, only when the value really changes.
#pragma once

#include "platform/core/Event.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Selectable.h"

namespace gw {

class Slider : public Selectable {
    GW_TYPE(Slider)
public:
    Event onValueChanged;  // gets the new value

    float value() const { return value_; }
    /// Sets the value (clamped, rounded when whole numbers); fires onValueChanged when it changed.
    void SetValue(float value);
    /// The same without firing onValueChanged.
    void SetValueWithoutNotify(float value);
    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    bool wholeNumbers() const { return wholeNumbers_; }
    /// Each of these keeps the value inside the new rule, firing onValueChanged if that moves it.
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool on);
    /// Where the value sits between min and max, 0..1.
    float normalizedValue() const;

    void Awake() override;
    /// Registers the type (reaches the private fields the scene sets and dumps read).
    static void Describe(TypeBuilder<Slider>& type);

private:
    float Constrain(float v) const;
    void Set(float v, bool notify);

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    float value_ = 0.0f;
};

}  // namespace gw
