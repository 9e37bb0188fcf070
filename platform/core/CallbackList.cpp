/*
 * Keeps the slots sorted by creation order, one per order, so Find can use a binary search.
 * Outside a pass removal erases the slot; during one it leaves a hole, which Squeeze clears
 * afterwards.
 */
#include "platform/core/CallbackList.h"

#include <algorithm>

namespace gw {

size_t CallbackList::Find(uint64_t order) const {
    return static_cast<size_t>(
        std::lower_bound(slots_.begin(), slots_.end(), order,
                         [](const Slot& s, uint64_t o) { return s.order < o; }) -
        slots_.begin());
}

void CallbackList::Add(Component* c, uint64_t order) {
    // Newest components come last, so the common case is an append.
    if (slots_.empty() || slots_.back().order < order) {
        slots_.push_back({order, c});
        return;
    }
    const size_t at = Find(order);
    if (at < slots_.size() && slots_[at].order == order) {  // removed earlier in this pass
        if (!slots_[at].component) --holes_;
        slots_[at].component = c;
        return;
    }
    slots_.insert(slots_.begin() + static_cast<std::ptrdiff_t>(at), {order, c});
    // With next_ at 3, an insert at 2 pushes the slot just visited to 3; without this step it
    // would be visited twice.
    if (passing_ && at < next_) ++next_;  // behind the pass: not visited this time
}

void CallbackList::Remove(uint64_t order) {
    const size_t at = Find(order);
    if (at == slots_.size() || slots_[at].order != order || !slots_[at].component) return;
    if (passing_) {
        // Erasing here could shift an unvisited slot behind next_, and the pass would skip it.
        slots_[at].component = nullptr;
        ++holes_;
    } else {
        slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(at));
    }
}

void CallbackList::Squeeze() {
    std::erase_if(slots_, [](const Slot& s) { return s.component == nullptr; });
    holes_ = 0;
}

}  // namespace gw
