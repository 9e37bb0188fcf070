// Process-wide values (the chosen level, the arm-button flags, the ad manager instance,
// the music singleton...) register how to go back to their app-start values here.
// ResetProcessState() puts every one of them back; every test fixture calls it.
#pragma once

#include <functional>

namespace gw {

void RegisterProcessReset(std::function<void()> reset);
void ResetProcessState();

/// Registers a reset beside the values it resets: GW_PROCESS_RESET(LevelNO) { LevelNO = 0; }
#define GW_PROCESS_RESET(Tag)                                                           \
    static void GwReset_##Tag();                                                        \
    static const bool gwResetRegistered_##Tag = (::gw::RegisterProcessReset(GwReset_##Tag), true); \
    static void GwReset_##Tag()

}  // namespace gw
