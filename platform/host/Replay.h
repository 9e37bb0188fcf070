// Replays: the inputs of a headless run, frame by frame, and a hash of the game's state
// once per game second. `--record FILE` writes them while the autopilot plays; `--replay
// FILE` feeds the same inputs to a fresh game and compares its hashes with the recorded
// ones, naming the first game second that differs.
//
// A recording is text, one line each:
//   groundworks-replay 1
//   F key W 1              at frame F (0 = before the first tick): key W down (0: up)
//   F press PATH           press, release or click the widget at PATH
//   F slider PATH VALUE    move a slider
//   F consent 0|1          answer the consent form
//   F closead 0|1          close the full-screen ad (1: the reward was earned)
//   F level N              play level index N (opens the gameplay scene)
//   hash S HEX             the state hash when the game clock reached S seconds
//   end F                  the run's last frame
#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

namespace gw {

class World;

/// One input the player (or the autopilot) gave.
struct InputEvent {
    std::string kind;  // key, press, release, click, slider, consent, closead, level
    std::string target;  // key name or widget path
    double value = 0;
};

/// Gives `e` to the game. False (with `why`) when its widget is missing or refuses it.
bool ApplyInput(World& world, const InputEvent& e, std::string* why = nullptr);

/// A hash of the game's state: every object's name, active flag and world pose, the saved
/// values touched, the clocks and the time scale.
uint64_t StateHash(World& world);

/// Follows the game clock and gives the hash each time it passes a whole second.
class SecondHasher {
public:
    /// Call after each tick; returns the seconds passed with their hashes.
    std::vector<std::pair<long long, uint64_t>> AfterTick(World& world);

private:
    long long next_ = 1;
};

/// Writes a recording (see the top of this file).
class Recorder {
public:
    explicit Recorder(std::ostream& out);
    void SetFrame(long long frame) { frame_ = frame; }
    void Input(const InputEvent& e);
    void Hash(long long second, uint64_t hash);
    void End();

private:
    std::ostream& out_;
    long long frame_ = 0;
};

struct Recording {
    std::multimap<long long, InputEvent> inputs;  // by frame
    std::map<long long, uint64_t> hashes;        // by game second
    long long end = 0;
};

/// Reads a recording; an error text says what line is wrong.
bool ReadRecording(std::istream& in, Recording& out, std::string& error);

std::string HashText(uint64_t hash);

}  // namespace gw
