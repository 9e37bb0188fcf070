// Fuzz target: the simulated ad network's and consent's settings, as one file of both
// sections or as either alone.
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

#include "fuzz/FuzzInput.h"
#include "platform/sdk/ads/NetworkSettings.h"
#include "platform/sdk/consent/ConsentSettings.h"

using namespace gw;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FreshState();
    const std::string_view text = fuzz::Text(data, size);
    std::string error;
    (void)ads::ParseNetworkSettings(text, error);
    (void)consent::ParseConsentSettings(text, error);
    // The whole file as the game reads it from the data folder.
    static const std::string path = "/tmp/gw-fuzz-sdk-settings-" + std::to_string(getpid()) + ".json";
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(size));
    (void)sdk::LoadSettings(path);
    std::remove(path.c_str());
    return 0;
}
