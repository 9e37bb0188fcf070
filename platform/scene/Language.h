// Language: every text the player reads, in the language the player chose. The texts of
// scenes and scripts are written in English, and English is the key: the language table
// (Resources/Languages.json) gives each English text its translations, and a widget shows
// Shown(text) of whatever its text is. A text with numbers in it ("Level 3", "240 m")
// is looked up with each number as {n} ("Level {n}") and the numbers put back, with the
// language's decimal separator.
// A text the table does not have shows as it is (a name the player typed, "14:37").
//
// The log stays in English: nothing here touches it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gw {

struct LanguageInfo {
    std::string code;  // as saved: "en", "de"
    std::string name;  // in its own language: "English", "Deutsch"
    std::string decimalSeparator = ".";  // in the numbers of a translated text: "1,2 km"
};

class Language {
public:
    static constexpr const char* kTableFile = "Resources/Languages.json";  // under the data folder
    static constexpr const char* kEnglish = "en";

    /// Reads the table from the data folder. On a damaged file: one logged error, and
    /// every text shows in English. Called by the hosts at start and on first use.
    static bool LoadTable();
    /// Reads a table from its text; false with `error` set (the table is left as it was).
    static bool LoadTable(std::string_view text, std::string& error);

    /// The languages the table offers, English first.
    static const std::vector<LanguageInfo>& Languages();
    /// The code of the language in use ("en" at app start).
    static const std::string& Current();
    /// Switches to `code`; false (and nothing changes) for a language the table lacks.
    static bool Use(std::string_view code);

    /// `english` in the language in use: its translation, or itself when there is none.
    static std::string Shown(const std::string& english);
    /// `english` in language `code`, as Shown; empty when the table has no entry for it.
    static std::string Translation(const std::string& english, std::string_view code);
    /// The key Shown looks a text up by: its runs of digits as {n}.
    static std::string Pattern(const std::string& text);
    /// Every English key of the table.
    static std::vector<std::string> Keys();
};

}  // namespace gw
