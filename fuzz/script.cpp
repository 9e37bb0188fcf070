// Fuzz target: the automation script parser and runner, on the host tests' small desk
// scene. Frames past a budget are counted, not run, so a long wait stays quick.
#include <ostream>
#include <streambuf>

#include "fuzz/FuzzInput.h"
#include "platform/host/Automation.h"
#include "platform/scene/Scene.h"
#include "platform/sdk/SdkSystem.h"

using namespace gw;

namespace {

struct NullBuffer : std::streambuf {
    int overflow(int c) override { return c; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FreshState();
    Assets::SetRoot(std::string(GW_SOURCE_DIR) + "/tests/host/fixtures");
    std::string error;
    const std::vector<ScriptLine> lines = ParseScript(std::string(fuzz::Text(data, size)), error);
    if (!error.empty()) return 0;
    World world;
    world.System<SdkSystem>();
    if (!SceneManager::LoadSceneNow(world, "Desk")) return 0;
    NullBuffer sink;
    std::ostream out(&sink);
    int frames = 0;
    AutomationRunner runner(world, [&](double s) { if (++frames <= 600) world.Tick(s); }, out, out);
    runner.Run(lines);
    return 0;
}
