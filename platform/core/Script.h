// Script: the base of the game's scene scripts. A Component with the helpers a script
// uses every day: timed sequences, delayed calls by name, destroying objects.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Sequence.h"
#include "platform/core/World.h"

namespace gw {

class Script : public Component {
    GW_TYPE(Script)
public:
    /// Runs `sequence` on this script's object at once, up to its first wait.
    SequenceHandle StartSequence(Sequence sequence) {
        return world().StartSequence(gameObject(), this, std::move(sequence));
    }
    void StopSequence(SequenceHandle handle) { world().StopSequence(handle); }
    /// Stops every sequence this script started.
    void StopAllSequences() { world().StopSequencesOf(*this); }

    /// Calls this script's registered operation `name` after `delay` game seconds.
    void Invoke(const std::string& name, double delay) { world().Invoke(*this, name, delay); }
    void CancelInvoke(const std::string& name) { world().CancelInvoke(*this, name); }
    bool IsInvoking(const std::string& name) const { return world().IsInvoking(*this, name); }
};

}  // namespace gw
