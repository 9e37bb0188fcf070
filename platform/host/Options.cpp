/*
 * Turns the argument list into an Options record in one pass from left to right, stopping at the
 * first error. Number readers accept a word only when all of it is a number in range, and the
 * rules that tie options together are checked once the whole line is read. A repeated option
 * overwrites its earlier value. Scene names and paths are stored as given, so whether they exist
 * is not checked here.
 */
#include "platform/host/Options.h"

#include <charconv>
#include <cmath>

#include "platform/render/RenderSettings.h"

namespace gw {
namespace {

// The whole word must be digits: "12x", "+5" and an empty word all fail, and so does a number too
// large for the type. The upper limit is 36288000 frames. `out` may have been written even on
// failure, so callers use it only after true.
bool ToNumber(const std::string& text, long long& out) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size() && out >= 0 && out <= kMaxRunFrames;
}

// std::stod throws when it finds no number or one out of range, and the catch turns that into a
// plain false. It also accepts "inf" and "nan", which is why isfinite is tested.
bool ToSeconds(const std::string& text, double& out) {
    try {
        size_t used = 0;
        out = std::stod(text, &used);
        return used == text.size() && std::isfinite(out) && out >= 0 && out <= kMaxRunSeconds;
    } catch (...) {
        return false;
    }
}

}  // namespace

// This text is written by hand and ParseOptions does not read it, so a new option or a changed
// default has to be entered in both places.
std::string UsageText() {
    return "Usage: groundworks [options]\n"
           "\n"
           "Plays Groundworks in a window, from the game's first scene.\n"
           "\n"
           "Options:\n"
           "  --headless        run without a window or sound, on a fixed step of 1/60 s\n"
           "  --frames N        stop after N frames\n"
           "  --seconds S       stop after S seconds of game frames (in a window: real seconds)\n"
           "  --scene NAME      start in scene NAME (Splash, MainMenu, LevelSelection, GamePlay)\n"
           "  --script FILE     run an automation script headless; exit 0 when every\n"
           "                    expectation held, 1 when one failed, 2 on a bad script\n"
           "  --autoplay        the autopilot plays the whole game; --level N: one level\n"
           "  --record FILE     with --autoplay: write its inputs and state hashes to FILE\n"
           "  --replay FILE     play FILE's inputs back headless and compare the hashes\n"
           "  --data-dir DIR    where saved data, logs and analytics go\n"
           "                    (default: $XDG_DATA_HOME/groundworks)\n"
           "  --assets DIR      the folder holding Scenes/ and Resources/\n"
           "  --profile         at the end, print milliseconds per frame step (median, p99)\n"
           "  --aa MODE         window: smooth 3D edges: off, fxaa (a cheap pass over the\n"
           "                    picture), msaa2, msaa4 or msaa8 (default msaa4, or off under\n"
           "                    a software renderer)\n"
           "  --msaa N          window: N samples per pixel for smooth 3D edges (0, 2, 4, 8;\n"
           "                    the same as --aa off or msaaN)\n"
           "  --render-scale S  window: draw the 3D scene at S (0.25 to 1) of the window's\n"
           "                    resolution (default 1, or 0.75 under a software renderer)\n"
           "  --shadows Q       window: the sun's shadows, off, low or high (default low)\n"
           "                    (these three win over the saved settings for the run)\n"
           "  --ground D        window: the ground's surfaces blended at every pixel (full) or\n"
           "                    once into one picture (baked; default under a software renderer)\n"
           "  --no-vsync        window: draw frames as fast as the machine can (for measuring)\n"
           "  --frame-stats     window: print frame times, start-up and peak memory at the end\n"
           "  --warm-up S       window: leave the first S seconds out of --frame-stats (default 1)\n"
           "  --help            show this text\n";
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next word and steps `i` over it, so the main loop does not read it as an
        // option. A following word that begins with "--" counts as a missing value: in "--scene
        // --headless" the error names --scene. A single dash passes, so "-5" reaches the number
        // check and is refused there.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                r.error = "option " + a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--headless") o.headless = true;
        else if (a == "--autoplay") o.autoplay = true;
        else if (a == "--level") {
            long long n = -1;
            // When value() fails it has already set its own error. The test for an empty error
            // keeps that message from being replaced by the range message, and the branches below
            // follow the same pattern.
            if (value(v) && ToNumber(v, n) && n <= 9) o.level = static_cast<int>(n);
            else if (r.error.empty()) r.error = "--level takes a level index from 0 to 9, not '" + v + "'";
        }
        else if (a == "--profile") o.profile = true;
        else if (a == "--scene") { if (value(v)) o.scene = v; }
        else if (a == "--script") { if (value(v)) o.script = v; }
        else if (a == "--data-dir") { if (value(v)) o.dataDir = v; }
        else if (a == "--record") { if (value(v)) o.record = v; }
        else if (a == "--replay") { if (value(v)) o.replay = v; }
        else if (a == "--assets") { if (value(v)) o.assets = v; }
        else if (a == "--no-vsync") o.vsync = false;
        else if (a == "--frame-stats") o.frameStats = true;
        else if (a == "--msaa") {
            long long n = 0;
            // Fills both fields, while --aa writes only antiAliasing. After "--msaa 4 --aa off",
            // msaa still holds 4 and antiAliasing holds the later choice.
            if (value(v) && ToNumber(v, n) && (n == 0 || n == 2 || n == 4 || n == 8)) {
                o.msaa = int(n);
                o.antiAliasing = MultisamplingOf(int(n));
            } else if (r.error.empty()) {
                r.error = "--msaa takes 0, 2, 4 or 8 samples, not '" + v + "'";
            }
        }
        else if (a == "--aa") {
            // The first call tests the word and the second takes the value, so the result is
            // dereferenced only when the word was recognised.
            if (value(v) && ParseAntiAliasing(v)) o.antiAliasing = *ParseAntiAliasing(v);
            else if (r.error.empty()) r.error = "--aa takes off, fxaa, msaa2, msaa4 or msaa8, not '" + v + "'";
        }
        else if (a == "--render-scale") {
            double s = 0;
            // ToSeconds serves here as a general reader of decimal numbers. A share outside the
            // range, such as 0.2, is an error and is not clamped.
            if (value(v) && ToSeconds(v, s) && s >= 0.25 && s <= 1) o.renderScale = float(s);
            else if (r.error.empty()) r.error = "--render-scale takes a share of the window's resolution from 0.25 to 1, not '" + v + "'";
        }
        else if (a == "--shadows") {
            if (value(v) && ParseShadowQuality(v)) o.shadows = *ParseShadowQuality(v);
            else if (r.error.empty()) r.error = "--shadows takes off, low or high, not '" + v + "'";
        }
        else if (a == "--ground") {
            if (value(v) && ParseGroundDetail(v)) o.ground = *ParseGroundDetail(v);
            else if (r.error.empty()) r.error = "--ground takes full or baked, not '" + v + "'";
        }
        else if (a == "--warm-up") {
            double s = 0;
            // Shares the run limit of --seconds, 604800, and 0 is accepted.
            if (value(v) && ToSeconds(v, s)) o.warmUp = s;
            else if (r.error.empty()) r.error = "--warm-up takes a number of seconds, not '" + v + "'";
        }
        else if (a == "--frames") {
            long long n = 0;
            // 0 is a valid count and differs from an option not given, which leaves the optional
            // empty.
            if (value(v) && ToNumber(v, n)) o.frames = n;
            else if (r.error.empty()) r.error = "--frames takes a whole number of frames from 0 to " +
                                                 std::to_string(kMaxRunFrames) + ", not '" + v + "'";
        } else if (a == "--seconds") {
            // The limit passes through long long for the message, so it prints as 604800 without
            // decimals.
            double s = 0;
            if (value(v) && ToSeconds(v, s)) o.seconds = s;
            else if (r.error.empty()) r.error = "--seconds takes a number of seconds from 0 to " +
                                                 std::to_string(static_cast<long long>(kMaxRunSeconds)) + ", not '" + v + "'";
        } else {
            // Bare words end up here too, since no argument is taken by position.
            r.error = "unknown option '" + a + "' (see groundworks --help)";
        }
        // Returns with the options read so far, so the rules after the loop see only complete
        // lines.
        if (!r.error.empty()) return r;
    }
    // Checked after the loop so that order does not matter: "--level 3 --autoplay" is as good as
    // the reverse. When several rules are broken, the last message stands. --replay with --record
    // is always refused: by the second rule without --autoplay, by the third with it.
    if (o.level && !o.autoplay) r.error = "--level goes with --autoplay";
    if (o.record && !o.autoplay) r.error = "--record goes with --autoplay";
    if (o.replay && (o.autoplay || o.script)) r.error = "--replay plays a recording on its own";
    // These three imply headless without the option being given. Plain --autoplay does not.
    if (o.script || o.replay || o.record) o.headless = true;
    return r;
}

}  // namespace gw
