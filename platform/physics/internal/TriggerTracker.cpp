/*
 * Compares each step's overlapping pairs with the stored ones to report which left and which
 * entered.
 */
#include "platform/physics/internal/TriggerTracker.h"

#include <algorithm>
#include <iterator>

namespace gw {

std::vector<TriggerTracker::Change> TriggerTracker::Update(std::set<Pair> now) {
    std::vector<Pair> left, entered;
    std::set_difference(pairs_.begin(), pairs_.end(), now.begin(), now.end(), std::back_inserter(left));
    std::set_difference(now.begin(), now.end(), pairs_.begin(), pairs_.end(), std::back_inserter(entered));
    // Replaced only after both comparisons have read the old set: going from {1,2}, {1,3} to
    // {1,3}, {2,3} reports {1,2} left and {2,3} entered.
    pairs_ = std::move(now);
    std::vector<Change> changes;
    for (const Pair& p : left) changes.push_back({p, false});
    for (const Pair& p : entered) changes.push_back({p, true});
    return changes;
}

void TriggerTracker::Forget(uint64_t serial) {
    std::erase_if(pairs_, [serial](const Pair& p) { return p.first == serial || p.second == serial; });
}

}  // namespace gw
