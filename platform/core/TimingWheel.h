// TimingWheel: pending waits on one clock (integer nanoseconds), handed back once the
// clock reaches them, earliest first and, at the same time, in the order they were added.
//
// A hierarchical wheel: a first level of 4,096 slots of 2^18 ns (about a quarter of a
// millisecond; the level spans a second), then levels of 64 slots, each 64 times
// coarser than the one before. An entry sits on the lowest level whose slot still tells
// it apart from the current tick; when the clock reaches that slot its entries move
// down, and from the first level they fall due. Adding is constant time and most waits
// of a game (under a second or two) move down at most once, where a binary heap of
// 100,000 waits pays a logarithm on every add and take. Entries carry their owner's
// index, not a pointer: an owner that went away is found stale by its index's
// generation when the entry falls due.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace gw {

class TimingWheel {
public:
    struct Entry {
        int64_t at;      // the clock reading it waits for
        uint64_t order;  // breaks ties between equal `at`: the order they were added
        uint64_t id;     // what the owner of the wheel keeps the wait under
    };

    void Add(const Entry& e);
    /// Appends every entry with `at <= now` to `due`, by (at, order), and forgets them.
    void TakeDue(int64_t now, std::vector<Entry>& due);
    size_t Size() const { return size_; }

private:
    static constexpr int kTickShift = 18;  // a tick of the first level: 2^18 ns
    static constexpr int kFirstBits = 12;  // 4,096 slots on the first level
    static constexpr int kBits = 6;        // 64 slots on each coarser level
    static constexpr int kLevels = 1 + (63 - kTickShift - kFirstBits + kBits - 1) / kBits;  // the whole int64 clock
    static constexpr uint64_t kFirstMask = (uint64_t{1} << kFirstBits) - 1;
    static constexpr uint64_t kSlotMask = 63;

    /// The lowest bit of the tick that level `level` (>= 1) tells slots apart by.
    static constexpr int Shift(int level) { return kFirstBits + kBits * (level - 1); }
    void Place(const Entry& e);
    /// Moves the first level's slot `slot` to `due`, all of it or (`now` given) the part due.
    void Take(uint64_t slot, std::vector<Entry>& due, const int64_t* now);
    void Mark(int level, uint64_t slot);
    void Unmark(int level, uint64_t slot);
    /// A coarse slot that begins to fill takes the storage of one emptied before, so the
    /// wheel's largest lists are not grown afresh (and their pages faulted in) every time.
    void Reuse(std::vector<Entry>& entries);
    void Recycle(std::vector<Entry>& entries);

    std::array<std::vector<Entry>, size_t{1} << kFirstBits> first_;
    std::array<std::array<std::vector<Entry>, 64>, kLevels> coarse_;  // [0] unused
    std::array<uint64_t, (size_t{1} << kFirstBits) / 64> firstOccupied_{};  // bit per slot
    std::array<uint64_t, kLevels> occupied_{};  // bit s: slot s of that level holds entries
    std::vector<std::vector<Entry>> spare_;     // emptied coarse slots' storage, kept for reuse
    uint64_t tick_ = 0;                         // the first level's current tick
    size_t size_ = 0;
};

}  // namespace gw
