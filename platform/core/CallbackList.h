// CallbackList: the components one frame callback (Update, FixedUpdate, ...) runs on,
// kept in creation order, so a pass visits only the components that take part instead
// of every component in the World.
//
// The list may change while a pass walks it: a component added behind the pass's
// position is visited in this pass, one added before it is not, one removed is skipped,
// exactly as a walk over every component in creation order would have it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gw {

class Component;

class CallbackList {
public:
    /// Lists `c` at its place by creation order (`order`).
    void Add(Component* c, uint64_t order);
    /// Unlists the component of creation order `order`.
    void Remove(uint64_t order);
    size_t Size() const { return slots_.size() - holes_; }

    /// Calls `visit(Component*)` for each listed component in creation order.
    template <class Visit>
    void Pass(Visit&& visit) {
        passing_ = true;
        for (next_ = 0; next_ < slots_.size();) {
            Component* c = slots_[next_++].component;
            if (c) visit(c);
        }
        passing_ = false;
        if (holes_) Squeeze();
    }

private:
    struct Slot {
        uint64_t order;
        Component* component;  // null: removed during a pass, squeezed out after it
    };
    size_t Find(uint64_t order) const;  // first slot of order >= `order`
    void Squeeze();

    std::vector<Slot> slots_;
    size_t next_ = 0;  // during a pass: the next slot it visits
    size_t holes_ = 0;
    bool passing_ = false;
};

}  // namespace gw
