// The game may be killed at any moment; every write the store has returned from must
// survive, and the file must still open cleanly.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <optional>
#include <random>
#include <thread>

#include "ChildWriter.h"
#include "tests/support/TempDir.h"
#include "platform/core/Log.h"
#include "platform/store/SaveStore.h"

namespace gw {
namespace {

using Contents = std::map<std::string, PrefValue>;

// Reads each key with the getter of its type; absent keys are left out.
Contents ReadBack(SaveStore& store, const std::vector<test::WriteStep>& keys) {
    for (const test::WriteStep& k : keys) {
        if (std::holds_alternative<std::int32_t>(k.value)) store.GetInt(k.key, 0);
        if (std::holds_alternative<float>(k.value)) store.GetFloat(k.key, 0.0f);
        if (std::holds_alternative<std::string>(k.value)) store.GetString(k.key, "");
    }
    Contents found;
    for (const TouchedKey& t : store.TouchedKeys())
        if (t.stored) found[t.key] = t.value;
    return found;
}

TEST(SaveStoreCrash, KillDuringWritesLosesNoCompletedWriteAndLeavesASoundFile) {
    Log::SetEcho(false);
    test::TempDir dir;
    const std::string file = dir.File("prefs.db");
    std::mt19937 random(20261223);
    Contents expected;
    std::int32_t next = 1;

    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Log::ClearCapture();
        test::ChildWriter child(file, next);
        ASSERT_TRUE(child.WaitForWrites(std::uniform_int_distribution<int>(1, 300)(random)));
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 400)(random)));
        const std::int32_t last = child.KillAndCollect();
        for (std::int32_t n = next; n <= last; ++n) {
            test::WriteStep step = test::StepFor(n);
            expected[step.key] = step.value;
        }
        // The write under way when the kill came may or may not have landed.
        const test::WriteStep inFlight = test::StepFor(last + 1);
        next = last + 2;

        ASSERT_EQ(test::IntegrityCheck(file), "ok");
        std::string error;
        std::unique_ptr<SaveStore> store = SaveStore::Open(file, &error);
        ASSERT_TRUE(store) << error;
        EXPECT_TRUE(store->MovedAside().empty());
        EXPECT_FALSE(Log::ContainsError(""));

        std::vector<test::WriteStep> keys{inFlight};
        for (const auto& [key, value] : expected) keys.push_back({key, value});
        Contents found = ReadBack(*store, keys);
        Contents landed = expected;
        landed[inFlight.key] = inFlight.value;
        ASSERT_TRUE(found == expected || found == landed) << "after write " << last;
        expected = found;
    }
}

}  // namespace
}  // namespace gw
