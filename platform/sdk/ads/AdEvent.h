// AdEvent: an ad's event that the game attaches handlers to with `+=`. The network raises
// it from its Tick; handlers run in the order they were attached.
#pragma once

#include <functional>
#include <vector>

namespace gw::ads {

template <class... Args>
class AdEvent {
  public:
    using Handler = std::function<void(Args...)>;

    /// Attaches a handler; an empty one is ignored.
    AdEvent& operator+=(Handler handler) {
        if (handler) handlers_.push_back(std::move(handler));
        return *this;
    }
    /// Calls every handler. A handler attached while this runs is first called next time.
    void Invoke(Args... args) const {
        const std::vector<Handler> current = handlers_;
        for (const Handler& h : current) h(args...);
    }
    void Clear() { handlers_.clear(); }
    std::size_t Count() const { return handlers_.size(); }

  private:
    std::vector<Handler> handlers_;
};

}  // namespace gw::ads
