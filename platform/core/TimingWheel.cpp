#include "platform/core/TimingWheel.h"

#include <algorithm>
#include <bit>

namespace gw {
namespace {

bool Before(const TimingWheel::Entry& a, const TimingWheel::Entry& b) {
    return a.at != b.at ? a.at < b.at : a.order < b.order;
}

}  // namespace

void TimingWheel::Add(const Entry& e) {
    Place(e);
    ++size_;
}

void TimingWheel::Place(const Entry& e) {
    // Waits that ended already (a negative wait, or one put back) go to the current
    // tick: they are due at the next take, and sort by their own time there.
    const uint64_t tick = e.at < 0 ? tick_ : std::max(static_cast<uint64_t>(e.at) >> kTickShift, tick_);
    const uint64_t differ = tick ^ tick_;
    const int level = differ == 0 ? 0 : (63 - std::countl_zero(differ)) / kBits;
    const int slot = static_cast<int>((tick >> (kBits * level)) & kSlotMask);
    slots_[level][slot].push_back(e);
    occupied_[level] |= uint64_t{1} << slot;
}

void TimingWheel::Take(int level, int slot, std::vector<Entry>& due, const int64_t* now) {
    std::vector<Entry>& entries = slots_[level][slot];
    const size_t first = due.size();
    if (!now) {
        due.insert(due.end(), entries.begin(), entries.end());
        entries.clear();
    } else {
        size_t kept = 0;
        for (const Entry& e : entries) {
            if (e.at <= *now) due.push_back(e);
            else entries[kept++] = e;
        }
        entries.resize(kept);
    }
    if (entries.empty()) occupied_[level] &= ~(uint64_t{1} << slot);
    size_ -= due.size() - first;
    // Entries of one slot come in add order, except those moved down from a coarser level.
    if (!std::is_sorted(due.begin() + static_cast<std::ptrdiff_t>(first), due.end(), Before))
        std::sort(due.begin() + static_cast<std::ptrdiff_t>(first), due.end(), Before);
}

void TimingWheel::TakeDue(int64_t now, std::vector<Entry>& due) {
    if (now < 0) return;
    const uint64_t target = std::max(static_cast<uint64_t>(now) >> kTickShift, tick_);
    for (;;) {
        // The first level's slots from the current tick to the end of its block of 64,
        // or to the target tick, whose slot is due only up to `now`.
        const bool lastBlock = (tick_ >> kBits) == (target >> kBits);
        const int from = static_cast<int>(tick_ & kSlotMask);
        const int to = lastBlock ? static_cast<int>(target & kSlotMask) : 63;
        uint64_t slots = occupied_[0] & (~uint64_t{0} << from) & (~uint64_t{0} >> (63 - to));
        while (slots) {
            const int s = std::countr_zero(slots);
            slots &= slots - 1;
            Take(0, s, due, lastBlock && s == to ? &now : nullptr);
        }
        if (lastBlock) break;
        // The next entries are in the lowest occupied coarser level, in its first slot:
        // jump to that slot's start and move its entries down, unless it lies beyond.
        int level = 1;
        while (level < kLevels && occupied_[level] == 0) ++level;
        if (level == kLevels) break;
        const int slot = std::countr_zero(occupied_[level]);
        const int shift = kBits * level;
        const uint64_t above = shift + kBits >= 64 ? 0 : (tick_ >> (shift + kBits)) << (shift + kBits);
        const uint64_t start = above | (static_cast<uint64_t>(slot) << shift);
        if (start > target) break;
        tick_ = start;
        std::vector<Entry>& entries = slots_[level][slot];
        occupied_[level] &= ~(uint64_t{1} << slot);
        for (const Entry& e : entries) Place(e);
        entries.clear();
    }
    tick_ = target;
}

}  // namespace gw
