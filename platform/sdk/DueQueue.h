// DueQueue: the callbacks an SDK stand-in owes the game, each due at a real time.
// They run only from RunDue(), which the engine reaches once a frame, never from inside
// the call that caused them; that is what a phone's SDK does when it posts to the main loop.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

namespace gw::sdk {

class DueQueue {
  public:
    /// Identifies one queued callback, for Cancel.
    using Key = std::pair<double, std::uint64_t>;

    /// Queues `run` to be due at `due` (real seconds). Same-time callbacks keep their order.
    Key Post(double due, std::function<void()> run);
    /// Drops a queued callback; a key already run or dropped is ignored.
    void Cancel(const Key& key);
    /// Runs, in order, every callback due by `now` that was queued before this call began.
    /// Callbacks queued while it runs wait for the next call, so a chain cannot spin.
    void RunDue(double now);
    void Clear();
    std::size_t Size() const { return queue_.size(); }

  private:
    std::map<Key, std::function<void()>> queue_;
    std::uint64_t nextSeq_ = 0;
};

}  // namespace gw::sdk
