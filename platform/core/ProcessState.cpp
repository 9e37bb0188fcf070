#include "platform/core/ProcessState.h"

#include <vector>

namespace gw {
namespace {
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}
}  // namespace

void RegisterProcessReset(std::function<void()> reset) { Resets().push_back(std::move(reset)); }

void ResetProcessState() {
    for (auto& r : Resets()) r();
}

}  // namespace gw
