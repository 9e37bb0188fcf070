// TriggerTracker: which pairs of colliders overlap through a trigger volume, step by
// step, and what changed. A pair enters once and then stays until it leaves; a collider
// that leaves the physics (destroyed, deactivated) is forgotten without a leave.
#pragma once

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace gw {

class TriggerTracker {
public:
    using Pair = std::pair<uint64_t, uint64_t>;  // collider serials, smaller first
    struct Change {
        Pair pair;
        bool entered;  // false: left
    };

    static Pair MakePair(uint64_t a, uint64_t b) { return a < b ? Pair{a, b} : Pair{b, a}; }
    /// Takes this step's overlaps; returns the leaves, then the enters, each in pair order.
    std::vector<Change> Update(std::set<Pair> now);
    /// Drops every pair of `serial` silently.
    void Forget(uint64_t serial);
    bool Overlapping(Pair pair) const { return pairs_.count(pair) > 0; }

private:
    std::set<Pair> pairs_;
};

}  // namespace gw
