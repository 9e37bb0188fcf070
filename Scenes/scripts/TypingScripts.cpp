#include "Scenes/scripts/TypingScripts.h"

#include <cstdint>

#include "platform/scene/Language.h"

namespace groundworks {
namespace {

bool IsHigh(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLow(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// UTF-8 to UTF-16; a broken sequence becomes U+FFFD so nothing invalid is ever typed.
std::u16string ToUtf16(const std::string& s) {
    std::u16string out;
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        const int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        bool ok = len > 0 && i + len <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            ok = (c & 0xC0) == 0x80;
            cp = (cp << 6) | (c & 0x3F);
        }
        static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        ok = ok && cp >= kMin[len] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        if (!ok) {
            out.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += static_cast<size_t>(len);
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// UTF-16 to UTF-8; a lone surrogate (never made by the typing) becomes U+FFFD.
std::string ToUtf8(const std::u16string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        const char16_t u = s[i];
        if (IsHigh(u) && i + 1 < s.size() && IsLow(s[i + 1])) {
            AppendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(s[i + 1]) - 0xDC00));
            ++i;
        } else {
            AppendUtf8(out, IsHigh(u) || IsLow(u) ? 0xFFFD : u);
        }
    }
    return out;
}

// Cuts n units from the end, and never half a character: a pair the cut would split
// goes whole. Cutting more than there is leaves the text empty.
void CutEnd(std::u16string& s, size_t n) {
    s.resize(n < s.size() ? s.size() - n : 0);
    if (!s.empty() && IsHigh(s.back())) s.pop_back();
}

// What typing unit i of `w` adds to the element: a character whole at its first unit,
// nothing at the second unit of a pair.
std::u16string Piece(const std::u16string& w, size_t i) {
    if (IsHigh(w[i]) && i + 1 < w.size() && IsLow(w[i + 1])) return w.substr(i, 2);
    if (IsLow(w[i]) && i > 0 && IsHigh(w[i - 1])) return {};
    return w.substr(i, 1);
}

}  // namespace

Text& TypingScripts::Element() { return _text[GamePlayMangaer->selectedLevel].Get(); }

void TypingScripts::Start() {
    // An objective element left unset for this level means no typing and no sound.
    Text* element = _text[GamePlayMangaer->selectedLevel].TryGet();
    if (!element) return;
    writer = Language::Shown(element->text);  // typed in the player's language
    element->text = "";
    StartSequence(TypeWriterText());
}

Sequence TypingScripts::TypeWriterText() {
    const std::u16string cursor = ToUtf16(leadingChar);
    Element().text = leadingCharBeforeDelay ? leadingChar : "";
    co_await Wait(delayBeforeStart);
    const std::u16string units = ToUtf16(writer);
    for (size_t i = 0; i < units.size(); ++i) {
        std::u16string shown = ToUtf16(Element().text);
        if (!shown.empty()) CutEnd(shown, cursor.size());
        shown += Piece(units, i);
        shown += cursor;
        Element().text = ToUtf8(shown);
        co_await Wait(timeBtwChars);
        TypingSound->Play();
    }
    if (!cursor.empty()) {
        std::u16string shown = ToUtf16(Element().text);
        CutEnd(shown, cursor.size());
        Element().text = ToUtf8(shown);
    }
    TypingSound->Stop();
}

GW_REGISTER(TypingScripts) {
    type.Field("_text", &TypingScripts::_text)
        .Field("TypingSound", &TypingScripts::TypingSound)
        .Field("GamePlayMangaer", &TypingScripts::GamePlayMangaer)
        .Field("delayBeforeStart", &TypingScripts::delayBeforeStart)
        .Field("timeBtwChars", &TypingScripts::timeBtwChars)
        .Field("leadingChar", &TypingScripts::leadingChar)
        .Field("leadingCharBeforeDelay", &TypingScripts::leadingCharBeforeDelay);
}

}  // namespace groundworks
