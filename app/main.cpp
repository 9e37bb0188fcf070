// groundworks: the game's executable.
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "platform/host/Autopilot.h"
#include "platform/host/GameHost.h"
#include "platform/host/Options.h"
#include "platform/host/WindowHost.h"

namespace {

// Where the game's data is: the source tree for a program run from its build folder, else
// the share folder beside an installed program (<prefix>/bin -> <prefix>/share/groundworks).
gw::HostPaths FindHostPaths() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    gw::HostPaths paths{GW_SOURCE_ASSETS, GW_INSTALL_DATADIR};
    if (ec) return paths;
    const std::string build = GW_BUILD_DIR;
    if (exe.string().rfind(build + "/", 0) != 0) paths.sourceAssets.clear();
    paths.installAssets = (exe.parent_path().parent_path() / "share" / "groundworks").string();
    return paths;
}

// The game in a window. The window opens before the game starts so that sound and the
// windowed SDK behaviour are in place when the first scene wakes.
int RunWindowed(gw::GameHost& host, const gw::Options& options) {
    gw::WindowSettings settings;
    std::string error;
    if (!gw::ReadScreenshotEnvironment(settings, error)) {
        std::cerr << "groundworks: " << error << "\n";
        return 2;
    }
    settings.vsync = options.vsync;
    if (options.msaa) settings.msaa = *options.msaa;
    if (options.antiAliasing) settings.antiAliasing = *options.antiAliasing;
    if (options.renderScale) settings.renderScale = *options.renderScale;
    if (options.shadows) settings.shadows = *options.shadows;
    if (options.ground) settings.ground = *options.ground;
    settings.frameStats = options.frameStats;
    if (options.warmUp) settings.statsWarmUpSeconds = *options.warmUp;
    if (options.frames) settings.stopAfterFrames = *options.frames;
    if (options.seconds) settings.stopAfterSeconds = *options.seconds;
    gw::WindowHost window;
    if (!window.Open(settings, error)) {
        std::cerr << "groundworks: cannot open a window: " << error << "\n"
                  << "To play without a window, run: groundworks --headless\n";
        return 2;
    }
    if (const int status = host.Start(options, FindHostPaths(), error); status != 0) {
        std::cerr << "groundworks: " << error << "\n";
        return status;
    }
    window.Attach(host.world());
    // Screenshots asked for and never taken (the run ended first) fail the run, saying which.
    const auto missed = [&window](int status) {
        const std::string text = window.ScreenshotsMissed();
        if (text.empty()) return status;
        std::cerr << "groundworks: " << text << "\n";
        return status == 0 ? 1 : status;
    };
    if (!options.autoplay) {
        const int status = window.Run();
        host.ReportProfile(std::cerr);
        return missed(status);
    }
    // The autopilot plays on the headless step, so that a run in a window is the same run.
    // Screenshots are taken on its clock too; the last one ends the run.
    gw::Autopilot pilot(host.world(), options.level, std::cout);
    bool shotFailed = false;
    while (!window.CloseRequested() && pilot.Step())
        if (!window.TakeDueScreenshots(gw::GameHost::kStep, shotFailed)) break;
    host.ReportProfile(std::cerr);
    return shotFailed ? 1 : missed(pilot.ExitCode());
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const gw::ParseResult parsed = gw::ParseOptions(args);
    if (!parsed.error.empty()) {
        std::cerr << "groundworks: " << parsed.error << "\n";
        return 2;
    }
    const gw::Options& options = parsed.options;
    if (options.help) {
        std::cout << gw::UsageText();
        return 0;
    }

    gw::GameHost host;  // made first so that it outlives the window
    if (!options.headless) return RunWindowed(host, options);

    std::string error;
    if (const int status = host.Start(options, FindHostPaths(), error); status != 0) {
        std::cerr << "groundworks: " << error << "\n";
        return status;
    }
    const int status = options.script     ? host.RunScript(*options.script)
                       : options.autoplay ? host.RunAutoplay(options)
                       : options.replay   ? host.RunReplay(*options.replay)
                                          : host.RunHeadless(options);
    host.ReportProfile(std::cerr);
    return status;
}
