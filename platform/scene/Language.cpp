/*
 * Loads the language table and looks texts up in it. One process-wide State holds the table, the
 * index of the language in use and its code. LoadTable parses into a fresh Table and moves it into
 * place only when all of it is valid. Languages, Use, Translation and Keys load the table if that
 * has not been tried yet; Shown has no need to, since a language other than the first can only be
 * in use after a load. Lookups try the exact text first, then its number pattern.
 */
#include "platform/scene/Language.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/ProcessState.h"
#include "platform/json/StrictJson.h"
#include "platform/scene/Assets.h"

namespace gw {
namespace {

struct Table {
    // English stands here before anything is loaded and stays when the first load fails, so index
    // 0 is a language at all times.
    std::vector<LanguageInfo> languages{{Language::kEnglish, "English"}};
    // A row is as long as `languages`; an empty string in it means there is no translation.
    std::map<std::string, std::vector<std::string>, std::less<>> texts;  // English -> by language index
    bool loaded = false;  // read from the data folder (or tried)
};

struct State {
    Table table;
    size_t current = 0;  // index into table.languages
    std::string currentCode = Language::kEnglish;
};

State& S() {
    static State state;
    return state;
}

GW_PROCESS_RESET(Language) {
    // Only the choice is put back and the table stays loaded. Index 0 fits it, since LoadTable
    // accepts no table whose first language is not English.
    S().current = 0;
    S().currentCode = Language::kEnglish;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

/// Splits `text` into its pattern ({n} for each number) and the numbers.
std::string PatternOf(const std::string& text, std::vector<std::string>* numbers) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        if (!IsDigit(text[i])) {
            out += text[i++];
            continue;
        }
        const size_t start = i;
        // A dot belongs to the number only when a digit follows it: "1.5 km" gives "{n} km" with
        // 1.5, while "Level 3." keeps its full stop and gives "Level {n}." with 3.
        while (i < text.size() && (IsDigit(text[i]) || (text[i] == '.' && i + 1 < text.size() && IsDigit(text[i + 1]) && i > start)))
            ++i;
        if (numbers) numbers->push_back(text.substr(start, i - start));
        out += "{n}";
    }
    return out;
}

std::string Fill(const std::string& pattern, const std::vector<std::string>& numbers, const std::string& decimal) {
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < pattern.size();) {
        // Numbers go in by position, so a translation must keep their order. With the decimal
        // separator "," the pattern "{n} km" and 1.5 give "1,5 km". A {n} beyond the last number
        // is copied as it stands.
        if (pattern.compare(i, 3, "{n}") == 0 && next < numbers.size()) {
            for (char c : numbers[next++])
                if (c == '.') out += decimal;
                else out += c;
            i += 3;
        } else {
            out += pattern[i++];
        }
    }
    return out;
}

const std::string* Lookup(const Table& t, const std::string& key, size_t language) {
    const auto it = t.texts.find(key);
    // An empty translation counts as none. The pointer given back leads into the table and holds
    // only until the table is replaced.
    if (it == t.texts.end() || language >= it->second.size() || it->second[language].empty()) return nullptr;
    return &it->second[language];
}

std::string TranslationIn(const Table& t, const std::string& english, size_t language) {
    // The exact text wins, so a table can give "Level 1" its own wording beside "Level {n}".
    if (const std::string* exact = Lookup(t, english, language)) return *exact;
    // Without a digit the pattern would be the text itself, which was just looked up.
    if (std::none_of(english.begin(), english.end(), IsDigit)) return {};
    std::vector<std::string> numbers;
    if (const std::string* pattern = Lookup(t, PatternOf(english, &numbers), language))
        return Fill(*pattern, numbers, t.languages[language].decimalSeparator);
    return {};
}

std::optional<size_t> IndexOf(const Table& t, std::string_view code) {
    for (size_t i = 0; i < t.languages.size(); ++i)
        if (t.languages[i].code == code) return i;
    return std::nullopt;
}

}  // namespace

bool Language::LoadTable(std::string_view text, std::string& error) {
    json::ParseProblem problem;
    const std::optional<nlohmann::json> doc = json::Parse(text, problem);
    if (!doc) {
        error = problem.Text();
        return false;
    }
    Table t;
    // Set on the new table too, since the move at the end replaces this flag along with the rest.
    t.loaded = true;
    t.languages.clear();
    const auto* languages = doc->is_object() && doc->contains("languages") ? &(*doc)["languages"] : nullptr;
    if (!languages || !languages->is_array() || languages->empty()) {
        error = "'languages' must list the languages, English first";
        return false;
    }
    for (const nlohmann::json& l : *languages) {
        if (!l.is_object() || !l.contains("code") || !l["code"].is_string() || !l.contains("name") || !l["name"].is_string()) {
            error = "each language needs a 'code' and a 'name'";
            return false;
        }
        LanguageInfo info{l["code"].get<std::string>(), l["name"].get<std::string>()};
        if (l.contains("decimalSeparator") && l["decimalSeparator"].is_string())
            info.decimalSeparator = l["decimalSeparator"].get<std::string>();
        t.languages.push_back(std::move(info));
    }
    if (t.languages.front().code != kEnglish) {
        error = "the first language must be English (\"en\"): its texts are the keys";
        return false;
    }
    const auto* texts = doc->contains("texts") ? &(*doc)["texts"] : nullptr;
    if (!texts || !texts->is_array()) {
        error = "'texts' must be a list of {\"en\": ..., \"de\": ...}";
        return false;
    }
    for (size_t n = 0; n < texts->size(); ++n) {
        const nlohmann::json& entry = (*texts)[n];
        const std::string where = "text " + std::to_string(n + 1);
        if (!entry.is_object() || !entry.contains(kEnglish) || !entry[kEnglish].is_string()) {
            error = where + " has no English (\"en\") text";
            return false;
        }
        // Languages the entry leaves out keep their empty string.
        std::vector<std::string> row(t.languages.size());
        for (const auto& [code, value] : entry.items()) {
            const std::optional<size_t> i = IndexOf(t, code);
            if (!i || !value.is_string()) {
                error = where + ": '" + code + "' is no language of the table, or its text is not a string";
                return false;
            }
            row[*i] = value.get<std::string>();
        }
        // emplace keeps the first row of a key, so without this check a repeated text would lose
        // its second row unnoticed.
        if (!t.texts.emplace(row[0], row).second) {
            error = where + " repeats \"" + row[0] + "\"";
            return false;
        }
    }
    // The choice is carried over by its code, since its index can differ between tables: "de" may
    // move from 1 to 2. If the new table lacks it, index 0 and so English comes into use.
    const std::string code = S().currentCode;
    S().table = std::move(t);
    S().current = IndexOf(S().table, code).value_or(0);
    S().currentCode = S().table.languages[S().current].code;
    return true;
}

bool Language::LoadTable() {
    // Set before the reading, so that a missing or damaged file is tried and logged once and not
    // again by each call that needs the table.
    S().table.loaded = true;
    const std::string path = Assets::Root().empty() ? kTableFile : Assets::Root() + "/" + kTableFile;
    const Loaded<std::string> file = Assets::ReadFile(path);
    std::string error;
    if (!file) error = file.error;
    else if (LoadTable(*file.value, error)) return true;
    Log::Error("Language table " + path + ": " + error + "; every text shows in English");
    return false;
}

const std::vector<LanguageInfo>& Language::Languages() {
    if (!S().table.loaded) LoadTable();
    // The list changes when a later LoadTable succeeds, so references to its elements must not be
    // kept across one.
    return S().table.languages;
}

const std::string& Language::Current() { return S().currentCode; }

bool Language::Use(std::string_view code) {
    if (!S().table.loaded) LoadTable();
    const std::optional<size_t> i = IndexOf(S().table, code);
    if (!i) return false;
    S().current = *i;
    S().currentCode = S().table.languages[*i].code;
    return true;
}

std::string Language::Shown(const std::string& english) {
    if (S().current == 0 || english.empty()) return english;
    std::string t = TranslationIn(S().table, english, S().current);
    return t.empty() ? english : t;
}

std::string Language::Translation(const std::string& english, std::string_view code) {
    if (!S().table.loaded) LoadTable();
    const std::optional<size_t> i = IndexOf(S().table, code);
    // A text without a translation comes back empty here, not in English, so a caller can tell the
    // two apart.
    return i ? TranslationIn(S().table, english, *i) : std::string();
}

std::string Language::Pattern(const std::string& text) { return PatternOf(text, nullptr); }

std::vector<std::string> Language::Keys() {
    if (!S().table.loaded) LoadTable();
    std::vector<std::string> keys;
    // The order is the map's sorted one, not the file's, and patterns keep their {n}.
    for (const auto& [english, row] : S().table.texts) keys.push_back(english);
    return keys;
}

}  // namespace gw
