#include "platform/core/TimingWheel.h"

#include <algorithm>
#include <bit>

namespace gw {
namespace {

constexpr auto Before = [](const TimingWheel::Entry& a, const TimingWheel::Entry& b) {
    return a.at != b.at ? a.at < b.at : a.order < b.order;
};

}  // namespace

void TimingWheel::Add(const Entry& e) {
    Place(e);
    ++size_;
}

void TimingWheel::Mark(int level, uint64_t slot) {
    if (level == 0) firstOccupied_[slot >> 6] |= uint64_t{1} << (slot & 63);
    else occupied_[level] |= uint64_t{1} << slot;
}

void TimingWheel::Unmark(int level, uint64_t slot) {
    if (level == 0) firstOccupied_[slot >> 6] &= ~(uint64_t{1} << (slot & 63));
    else occupied_[level] &= ~(uint64_t{1} << slot);
}

void TimingWheel::Place(const Entry& e) {
    // Waits that ended already (a negative wait, or one put back) go to the current
    // tick: they are due at the next take, and sort by their own time there.
    const uint64_t tick = e.at < 0 ? tick_ : std::max(static_cast<uint64_t>(e.at) >> kTickShift, tick_);
    const uint64_t differ = tick ^ tick_;
    if (differ <= kFirstMask) {
        first_[tick & kFirstMask].push_back(e);
        Mark(0, tick & kFirstMask);
        return;
    }
    const int level = 1 + (63 - std::countl_zero(differ) - kFirstBits) / kBits;
    const uint64_t slot = (tick >> Shift(level)) & kSlotMask;
    std::vector<Entry>& entries = coarse_[level][slot];
    if (entries.empty()) Reuse(entries);
    entries.push_back(e);
    Mark(level, slot);
}

void TimingWheel::Reuse(std::vector<Entry>& entries) {
    if (spare_.empty() || entries.capacity() >= spare_.back().capacity()) return;
    entries.swap(spare_.back());
    spare_.pop_back();
}

void TimingWheel::Recycle(std::vector<Entry>& entries) {
    constexpr size_t kSpares = 4;  // about as many coarse slots as fill at once
    entries.clear();
    if (entries.capacity() == 0) return;
    if (spare_.size() < kSpares) {
        spare_.push_back(std::move(entries));
        entries = {};
    } else {
        // Keep the largest: swap out the smallest spare if this one is larger.
        auto smallest = std::min_element(spare_.begin(), spare_.end(),
                                         [](const auto& a, const auto& b) { return a.capacity() < b.capacity(); });
        if (smallest->capacity() < entries.capacity()) smallest->swap(entries);
    }
    std::sort(spare_.begin(), spare_.end(), [](const auto& a, const auto& b) { return a.capacity() < b.capacity(); });
}

void TimingWheel::Take(uint64_t slot, std::vector<Entry>& due, const int64_t* now) {
    std::vector<Entry>& entries = first_[slot];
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
    if (entries.empty()) Unmark(0, slot);
    size_ -= due.size() - first;
    // Entries of one slot come in add order, except those moved down from a coarser level.
    if (!std::is_sorted(due.begin() + static_cast<std::ptrdiff_t>(first), due.end(), Before))
        std::sort(due.begin() + static_cast<std::ptrdiff_t>(first), due.end(), Before);
}

void TimingWheel::TakeDue(int64_t now, std::vector<Entry>& due) {
    if (now < 0) return;
    const uint64_t target = std::max(static_cast<uint64_t>(now) >> kTickShift, tick_);
    for (;;) {
        // The first level's slots from the current tick to the end of its block, or to
        // the target tick, whose slot is due only up to `now`.
        const bool lastBlock = (tick_ >> kFirstBits) == (target >> kFirstBits);
        const uint64_t from = tick_ & kFirstMask;
        const uint64_t to = lastBlock ? target & kFirstMask : kFirstMask;
        for (uint64_t word = from >> 6; word <= to >> 6; ++word) {
            uint64_t slots = firstOccupied_[word];
            if (word == from >> 6) slots &= ~uint64_t{0} << (from & 63);
            if (word == to >> 6) slots &= ~uint64_t{0} >> (63 - (to & 63));
            while (slots) {
                const uint64_t s = word * 64 + static_cast<uint64_t>(std::countr_zero(slots));
                slots &= slots - 1;
                Take(s, due, lastBlock && s == to ? &now : nullptr);
            }
        }
        if (lastBlock) break;
        // The next entries are in the lowest occupied coarser level, in its first slot:
        // jump to that slot's start and move its entries down, unless it lies beyond.
        int level = 1;
        while (level < kLevels && occupied_[level] == 0) ++level;
        if (level == kLevels) break;
        const uint64_t slot = static_cast<uint64_t>(std::countr_zero(occupied_[level]));
        const int shift = Shift(level);
        const uint64_t above = shift + kBits >= 64 ? 0 : (tick_ >> (shift + kBits)) << (shift + kBits);
        const uint64_t start = above | (slot << shift);
        if (start > target) break;
        tick_ = start;
        std::vector<Entry>& entries = coarse_[level][slot];
        Unmark(level, slot);
        for (const Entry& e : entries) Place(e);
        Recycle(entries);
    }
    tick_ = target;
}

}  // namespace gw
