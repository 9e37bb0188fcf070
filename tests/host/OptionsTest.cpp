/*
 * Checks how ParseOptions turns a list of arguments into options or an error text. Good command
 * lines must leave the error empty and set the matching fields; bad ones must give a message that
 * names the option at fault. Options that were not given stay unset rather than getting a default
 * here, so that later code can choose.
 */
#include <gtest/gtest.h>

#include "platform/host/Options.h"

namespace gw {
namespace {

TEST(Options, ReadsEveryOption) {
    const auto r = ParseOptions({"--headless", "--scene", "GamePlay", "--data-dir", "/tmp/d", "--assets", "/a",
                                 "--frames", "120", "--profile"});
    // An ASSERT, so that a refused command line ends the test before the values below are
    // dereferenced.
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(*r.options.scene, "GamePlay");
    EXPECT_EQ(*r.options.dataDir, "/tmp/d");
    EXPECT_EQ(*r.options.assets, "/a");
    EXPECT_EQ(*r.options.frames, 120);
    EXPECT_TRUE(r.options.profile);
    EXPECT_FALSE(ParseOptions({}).options.profile);
    EXPECT_TRUE(ParseOptions({"--script", "x.gw"}).options.headless) << "scripts always run headless";

    // A second command line without --headless, because the first one could not show that the flag
    // stays off by itself.
    const auto window = ParseOptions({"--msaa", "8", "--render-scale", "0.7", "--no-vsync", "--frame-stats", "--seconds", "2.5"});
    ASSERT_EQ(window.error, "");
    EXPECT_FALSE(window.options.headless);
    EXPECT_EQ(*window.options.msaa, 8);
    EXPECT_FLOAT_EQ(*window.options.renderScale, 0.7f);
    // This asks whether a value is present, not whether it is zero: an unset option must stay
    // different from one given as 0 or off.
    EXPECT_FALSE(ParseOptions({}).options.renderScale) << "unset: the window picks by the renderer";
    EXPECT_FALSE(window.options.vsync);
    EXPECT_TRUE(window.options.frameStats);
    EXPECT_DOUBLE_EQ(*window.options.seconds, 2.5);
    EXPECT_FALSE(ParseOptions({}).options.msaa) << "unset: the window picks by the renderer";
    EXPECT_EQ(*ParseOptions({"--ground", "baked"}).options.ground, GroundDetail::Baked);
    EXPECT_EQ(*ParseOptions({"--ground", "full"}).options.ground, GroundDetail::Full);
    EXPECT_FALSE(ParseOptions({}).options.ground) << "unset: the window picks by the renderer";
}

// --aa names the edge smoothing; --msaa N is the same as one of its multisampled modes,
// and the one given last is the one used.
TEST(Options, AntiAliasingByNameOrBySamples) {
    // The last two cases hold the same options in both orders, so neither spelling can win by
    // rank. Each case has at least two arguments, which the args[1] in the failure messages relies
    // on.
    const std::pair<std::vector<std::string>, AntiAliasing> cases[] = {
        {{"--aa", "fxaa"}, AntiAliasing::Fxaa},
        {{"--aa", "off"}, AntiAliasing::Off},
        {{"--aa", "msaa8"}, AntiAliasing::Msaa8},
        {{"--msaa", "2"}, AntiAliasing::Msaa2},
        {{"--msaa", "0"}, AntiAliasing::Off},
        {{"--msaa", "4", "--aa", "fxaa"}, AntiAliasing::Fxaa},
        {{"--aa", "fxaa", "--msaa", "4"}, AntiAliasing::Msaa4},
    };
    for (const auto& [args, expected] : cases) {
        const auto r = ParseOptions(args);
        ASSERT_EQ(r.error, "") << args[1];
        ASSERT_TRUE(r.options.antiAliasing) << args[1];
        // With a std::string on one side the names are compared as text, and a failure prints them
        // instead of bare enum numbers.
        EXPECT_EQ(NameOf(*r.options.antiAliasing), std::string(NameOf(expected))) << args[1];
    }
    EXPECT_FALSE(ParseOptions({}).options.antiAliasing) << "unset: the window picks by the renderer";
}

// 9 is the highest index accepted; the table of refused command lines below has 10 just past it.
TEST(Options, AutoplayTakesALevelIndex) {
    const auto r = ParseOptions({"--autoplay", "--level", "9"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.autoplay);
    EXPECT_EQ(*r.options.level, 9);
    EXPECT_FALSE(ParseOptions({"--autoplay"}).options.level) << "without --level the whole game is played";
}

TEST(Options, RejectsWhatItDoesNotKnow) {
    // "nan" and "1e300" are valid text for a double, so parsing alone does not stop them; NaN also
    // makes every < and > comparison false. 9223372036854775807 still fits a signed 64-bit
    // integer, so it has to fail on the range. "--data-dir" does not swallow a following
    // "--headless" as its value, while the "-3" after "--frames" is read as a value and refused as
    // a number.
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
        {{"--level", "3"}, "--level goes with --autoplay"},
        {{"--autoplay", "--level", "10"}, "--level takes a level index from 0 to 9"},
        {{"--record", "run.rec"}, "--record goes with --autoplay"},
        {{"--replay", "run.rec", "--autoplay"}, "--replay plays a recording on its own"},
        {{"--msaa", "3"}, "--msaa takes 0, 2, 4 or 8"},
        {{"--msaa"}, "--msaa needs a value"},
        {{"--aa", "smaa"}, "--aa takes off, fxaa, msaa2, msaa4 or msaa8, not 'smaa'"},
        {{"--aa"}, "--aa needs a value"},
        {{"--render-scale", "0.2"}, "--render-scale takes a share of the window's resolution from 0.25 to 1"},
        {{"--render-scale", "1.5"}, "--render-scale takes a share"},
        {{"--render-scale", "half"}, "--render-scale takes a share"},
        {{"--ground", "fine"}, "--ground takes full or baked, not 'fine'"},
    };
    // The message may be just a part of the error, so some cases give only its beginning. A
    // command line that is wrongly accepted fails too, as its empty error contains none of these
    // texts.
    for (const auto& [args, message] : cases)
        EXPECT_NE(ParseOptions(args).error.find(message), std::string::npos) << message;
}

}  // namespace
}  // namespace gw
