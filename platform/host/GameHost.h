// GameHost: what every host does before the first frame (the player's data folder, the
// log file, the saved data, the SDK stand-ins, the game's data, the first scene) and the
// headless loop. The windowed host shares the start-up.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "platform/core/World.h"
#include "platform/host/Options.h"

namespace gw {

class SaveStore;

struct HostPaths {
    std::string sourceAssets;   // the source tree, for a build run in place
    std::string installAssets;  // the installed data folder
};

class GameHost {
public:
    GameHost();
    ~GameHost();

    /// Prepares everything up to and including the first scene. On failure returns the
    /// exit status (2) with `error` saying why; 0 when ready.
    int Start(const Options& options, const HostPaths& paths, std::string& error);
    World& world() { return *world_; }

    /// Runs headless on a fixed real step of 1/60 s until --frames/--seconds run out, the
    /// game quits, or (with neither given) forever. Returns the exit status.
    int RunHeadless(const Options& options);
    /// The autopilot plays headless (--autoplay, --level); 0 when it completed every level.
    int RunAutoplay(const Options& options);
    /// Plays a recording back headless (--replay); 0 when every hash matched.
    int RunReplay(const std::string& path);
    /// Runs an automation script headless; returns its exit status.
    int RunScript(const std::string& path);

    /// With --profile: the frame profile table of the run so far, else nothing.
    void ReportProfile(std::ostream& out) const;

    static constexpr double kStep = 1.0 / 60.0;
    static constexpr const char* kTextureFolder = "Resources/Textures";  // under the data folder: "avatar0.png"...

private:
    void StopBuildingFrames();

    std::unique_ptr<World> world_;
    std::unique_ptr<SaveStore> store_;
    std::unique_ptr<FrameProfileLog> profile_;
};

}  // namespace gw
