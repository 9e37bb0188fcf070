// The game may be killed at any moment; every write the store has returned from must
// survive, and the file must still open cleanly. The power may also go at any moment; then
// every write before a save the store has reported complete must survive, and the file must
// still open cleanly.
//
// GW_KILL_ROUNDS sets the number of kills (30 by default; `make killtest` runs 10,000).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <thread>

#include "ChildWriter.h"
#include "PowerCutVfs.h"
#include "tests/support/TempDir.h"
#include "platform/core/Log.h"
#include "platform/store/SaveStore.h"

namespace gw {
namespace {

using Contents = std::map<std::string, PrefValue>;

int Rounds() {
    const char* text = std::getenv("GW_KILL_ROUNDS");
    const int rounds = text ? std::atoi(text) : 0;
    return rounds > 0 ? rounds : 30;
}

// Every key the stream writes, with a value of its type.
std::vector<test::WriteStep> StreamKeys() {
    std::vector<test::WriteStep> keys;
    std::set<std::string> seen;
    for (std::int32_t n = 0; n < 1000; ++n) {
        test::WriteStep step = test::StepFor(n);
        if (seen.insert(step.key).second) keys.push_back(std::move(step));
    }
    return keys;
}

// Opens `file` and reads back every key of the stream; false when it did not open cleanly
// (not at all, moved aside as damaged, or with an error logged).
bool ReadBack(const std::string& file, Contents* found) {
    Log::ClearCapture();
    if (test::IntegrityCheck(file) != "ok") return false;
    std::unique_ptr<SaveStore> store = SaveStore::Open(file, nullptr);
    if (!store || !store->MovedAside().empty()) return false;
    for (const test::WriteStep& k : StreamKeys()) {
        if (std::holds_alternative<std::int32_t>(k.value)) store->GetInt(k.key, 0);
        if (std::holds_alternative<float>(k.value)) store->GetFloat(k.key, 0.0f);
        if (std::holds_alternative<std::string>(k.value)) store->GetString(k.key, "");
    }
    found->clear();
    for (const TouchedKey& t : store->TouchedKeys())
        if (t.stored) (*found)[t.key] = t.value;
    return !Log::ContainsError("");
}

void Apply(Contents* contents, std::int32_t n) {
    test::WriteStep step = test::StepFor(n);
    (*contents)[step.key] = std::move(step.value);
}

// Keys of `expected` that `found` does not hold as expected.
int Lost(const Contents& expected, const Contents& found) {
    int lost = 0;
    for (const auto& [key, value] : expected) {
        auto it = found.find(key);
        lost += it == found.end() || it->second != value;
    }
    return lost;
}

struct Figures {
    int kills = 0;
    long long writes = 0;         // writes the store returned from
    long long savedWrites = 0;    // of them, covered by a save reported complete
    int lostWrites = 0;           // keys that lost a write the store had returned from
    int lostSavedWrites = 0;      // power cuts that lost a write a reported save covered
    int damagedFiles = 0;         // files that did not open cleanly after a kill
    int damagedAfterPowerCut = 0; // ... after a power cut
};

TEST(SaveStoreCrash, KillsAndPowerCutsLoseNoAcknowledgedWriteAndLeaveASoundFile) {
    Log::SetEcho(false);
    test::TempDir dir;
    const std::string file = dir.File("prefs.db");
    const std::string cut = dir.File("power-cut.db");
    std::mt19937 random(20261223);
    SaveStore::Open(file, nullptr);  // a save file exists before the first kill
    Contents expected;
    std::int32_t next = 1;
    Figures f;

    for (int round = 0, rounds = Rounds(); round < rounds; ++round) {
        test::ChildWriter child(file, next, /*powerCuts=*/true);
        ASSERT_TRUE(child.WaitForWrites(std::uniform_int_distribution<int>(1, 300)(random)));
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 400)(random)));
        const std::int32_t last = child.KillAndCollect();
        const std::int32_t saved = child.SavedThrough();
        ++f.kills;
        f.writes += last - next + 1;
        f.savedWrites += saved - next + 1;

        // The power cut: the state must be that after some write from the last saved one
        // on (the one under way when the power went may or may not have landed).
        test::CopyWhatAPowerCutLeaves(file, cut);
        Contents afterCut;
        if (!ReadBack(cut, &afterCut)) {
            ++f.damagedAfterPowerCut;
        } else {
            Contents state = expected;
            for (std::int32_t n = next; n <= saved; ++n) Apply(&state, n);
            bool matched = state == afterCut;
            for (std::int32_t n = saved + 1; n <= last + 1 && !matched; ++n) {
                Apply(&state, n);
                matched = state == afterCut;
            }
            f.lostSavedWrites += !matched;
        }

        // The kill: every write returned from is there; the one under way may be too.
        Contents landed = expected;
        for (std::int32_t n = next; n <= last; ++n) Apply(&landed, n);
        Contents withInFlight = landed;
        Apply(&withInFlight, last + 1);
        Contents found;
        if (!ReadBack(file, &found)) ++f.damagedFiles;
        else if (found != landed && found != withInFlight) f.lostWrites += std::max(1, Lost(landed, found));
        expected = found;
        next = last + 2;
    }

    std::cout << "kills " << f.kills << ", acknowledged writes " << f.writes << " (" << f.savedWrites
              << " of them saved), lost acknowledged writes " << f.lostWrites
              << ", damaged files " << f.damagedFiles << "; power cuts " << f.kills
              << ", lost saved writes " << f.lostSavedWrites << ", damaged files "
              << f.damagedAfterPowerCut << "\n";
    EXPECT_EQ(f.lostWrites, 0);
    EXPECT_EQ(f.damagedFiles, 0);
    EXPECT_EQ(f.lostSavedWrites, 0);
    EXPECT_EQ(f.damagedAfterPowerCut, 0);
    EXPECT_GT(f.savedWrites, 0);  // saves did complete between the kills
}

}  // namespace
}  // namespace gw
