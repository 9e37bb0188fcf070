// groundworks: the game's executable.
#include <iostream>
#include <string>
#include <vector>

#include "platform/host/GameHost.h"
#include "platform/host/Options.h"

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

    gw::GameHost host;
    std::string error;
    if (const int status = host.Start(options, {GW_SOURCE_ASSETS, GW_INSTALL_DATADIR}, error); status != 0) {
        std::cerr << "groundworks: " << error << "\n";
        return status;
    }
    if (options.script) return host.RunScript(*options.script);
    if (!options.headless)
        std::cerr << "groundworks: the windowed game is not built yet; running headless "
                     "(stop with Ctrl+C, or pass --frames N / --seconds S)\n";
    return host.RunHeadless(options);
}
