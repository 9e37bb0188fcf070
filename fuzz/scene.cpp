// Fuzz target: the scene and prefab reader. Any bytes are read both as a scene and as a
// prefab; whatever is accepted must also come alive in a world, run a frame and dump.
#include "fuzz/FuzzInput.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneDump.h"
#include "platform/scene/SceneReader.h"

using namespace gw;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FreshState();
    Assets::SetRoot(GW_SOURCE_DIR);  // prefabs named by the input come from the game's own
    const std::string_view text = fuzz::Text(data, size);
    for (FileKind kind : {FileKind::Scene, FileKind::Prefab}) {
        const PlanResult plan = SceneReader::Parse(text, "fuzz.scene.json", kind);
        if (!plan) continue;
        World world;
        (*plan.value)->Instantiate(world, 1);
        world.Tick(1.0 / 60.0);
        (void)SceneDump::Text(world);
    }
    return 0;
}
