/*
 * Keeps callbacks in a map sorted by due time, then sequence number; RunDue searches again from
 * the front after each one it runs.
 */
#include "platform/sdk/DueQueue.h"

namespace gw::sdk {

DueQueue::Key DueQueue::Post(double due, std::function<void()> run) {
    Key key{due, nextSeq_++};
    queue_.emplace(key, std::move(run));
    return key;
}

void DueQueue::Cancel(const Key& key) {
    queue_.erase(key);
}

void DueQueue::RunDue(double now) {
    const std::uint64_t firstLate = nextSeq_;
    for (;;) {
        auto it = queue_.begin();
        while (it != queue_.end() && it->first.first <= now && it->first.second >= firstLate) ++it;
        if (it == queue_.end() || it->first.first > now) return;
        // Moved out and erased first, so the callback may post, cancel or clear while it runs.
        std::function<void()> run = std::move(it->second);
        queue_.erase(it);
        if (run) run();
    }
}

void DueQueue::Clear() {
    queue_.clear();
}

}  // namespace gw::sdk
