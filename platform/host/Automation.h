// Automation scripts: one command a line, `#` starts a comment, paths are object names
// from the scene root joined by "/". The script drives a headless World and checks what
// the player would see. The grammar is in the README.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace gw {

class World;

struct ScriptLine {
    int number = 0;
    std::string text;                 // the line as written, without its comment
    std::vector<std::string> words;   // split on blanks; "quoted text" is one word
};

/// Splits a script into its lines; a malformed line (an open quote) gives an error text.
std::vector<ScriptLine> ParseScript(const std::string& source, std::string& error);

struct AutomationResult {
    int exitCode = 0;  // 0 every expectation held, 1 one failed, 2 the script is bad
    int failures = 0;
};

class AutomationRunner {
public:
    /// `advance(seconds)` runs one frame of that real length (the host's tick).
    AutomationRunner(World& world, std::function<void(double)> advance, std::ostream& out, std::ostream& err);
    AutomationResult Run(const std::vector<ScriptLine>& lines);

private:
    struct Stop {
        std::string message;
    };
    void Execute(const ScriptLine& line);
    void Expect(const ScriptLine& line);
    void Fail(const ScriptLine& line, const std::string& expected, const std::string& found);
    [[noreturn]] void Bad(const ScriptLine& line, const std::string& why) const;
    class GameObject& Object(const ScriptLine& line, const std::string& path) const;
    void Frames(long long n);

    World& world_;
    std::function<void(double)> advance_;
    std::ostream& out_;
    std::ostream& err_;
    int failures_ = 0;
};

}  // namespace gw
