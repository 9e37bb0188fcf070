#include <gtest/gtest.h>

#include "platform/host/Options.h"

namespace gw {
namespace {

TEST(Options, ReadsEveryOption) {
    const auto r = ParseOptions({"--headless", "--scene", "GamePlay", "--data-dir", "/tmp/d", "--assets", "/a",
                                 "--frames", "120"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(*r.options.scene, "GamePlay");
    EXPECT_EQ(*r.options.dataDir, "/tmp/d");
    EXPECT_EQ(*r.options.assets, "/a");
    EXPECT_EQ(*r.options.frames, 120);
    EXPECT_TRUE(ParseOptions({"--script", "x.gw"}).options.headless) << "scripts always run headless";
}

TEST(Options, RejectsWhatItDoesNotKnow) {
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--scene"}, "--scene needs a value"},
        {{"--frames", "ten"}, "--frames takes a whole number"},
        {{"--frames", "-3"}, "--frames takes a whole number"},
        {{"--seconds", "nan"}, "--seconds takes a number"},
        {{"--seconds", "1e300"}, "--seconds takes a number of seconds from 0 to 604800"},
        {{"--seconds", "1e13"}, "--seconds takes a number"},
        {{"--frames", "9223372036854775807"}, "--frames takes a whole number of frames from 0 to 36288000"},
        {{"--data-dir", "--headless"}, "--data-dir needs a value"},
    };
    for (const auto& [args, message] : cases)
        EXPECT_NE(ParseOptions(args).error.find(message), std::string::npos) << message;
}

}  // namespace
}  // namespace gw
