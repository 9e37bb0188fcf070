// Autopilot: plays the game through the player's own inputs (the driving keys, the on-screen
// steering wheel, the arm buttons, the walking keys and the panels' buttons), never by
// moving objects or calling the game. It drives each level's route, read from the level's
// numbered waypoints ("W00", "W01", ...), with pure-pursuit steering and speed control,
// walks the worker between its points and works the excavator arm joint by joint.
// Everything it decides comes from the world as it stands, so a run is repeatable.
#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

namespace gw {

class Recorder;
class World;

class Autopilot {
public:
    /// `level`: play only that level index from its start; otherwise the whole game from
    /// the first scene through the menus. Every input it gives goes to `recorder` too.
    Autopilot(World& world, std::optional<int> level, std::ostream& out, Recorder* recorder = nullptr);
    ~Autopilot();

    /// Sets this frame's inputs; call before each World::Tick. False once the run is over.
    bool Step();
    /// 0 when every level played was completed, 1 otherwise.
    int ExitCode() const;
    /// Seconds of game time the run has played.
    double GameSeconds() const;

private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace gw
