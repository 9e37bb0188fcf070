#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "platform/core/TimingWheel.h"

namespace gw::test {
namespace {

using Entry = TimingWheel::Entry;

// The wheel against the plain rule it stands for: at each take, every pending entry with
// at <= now, by (at, order).
class WheelCheck {
public:
    void Add(int64_t at) {
        const Entry e{at, order_, order_};
        ++order_;
        wheel_.Add(e);
        pending_.push_back(e);
    }
    void Take(int64_t now) {
        std::vector<Entry> got;
        wheel_.TakeDue(now, got);
        std::vector<Entry> want;
        std::erase_if(pending_, [&](const Entry& e) {
            if (e.at > now) return false;
            want.push_back(e);
            return true;
        });
        std::sort(want.begin(), want.end(),
                  [](const Entry& a, const Entry& b) { return a.at != b.at ? a.at < b.at : a.order < b.order; });
        ASSERT_EQ(Ids(got), Ids(want)) << "taking at " << now;
        ASSERT_EQ(wheel_.Size(), pending_.size());
    }

private:
    static std::vector<uint64_t> Ids(const std::vector<Entry>& v) {
        std::vector<uint64_t> ids;
        for (const Entry& e : v) ids.push_back(e.id);
        return ids;
    }
    TimingWheel wheel_;
    std::vector<Entry> pending_;
    uint64_t order_ = 0;
};

struct WheelRun {
    const char* name;
    int64_t frameNs;   // how far the clock moves between takes
    int64_t maxWait;   // waits are 0..maxWait ns
    int frames;
};

class TimingWheelTest : public ::testing::TestWithParam<WheelRun> {};

TEST_P(TimingWheelTest, HandsBackWhatIsDueInTimeThenAddOrder) {
    const WheelRun& run = GetParam();
    std::mt19937_64 random(7);
    WheelCheck check;
    int64_t now = 0;
    for (int f = 0; f < run.frames; ++f) {
        const int adds = static_cast<int>(random() % 40);
        for (int i = 0; i < adds; ++i) {
            // Many share an end (the same wait begun in the same frame), some end at once.
            const int64_t wait = random() % 4 == 0 ? 0 : static_cast<int64_t>(random() % (run.maxWait + 1));
            for (int k = 0; k < 1 + static_cast<int>(random() % 3); ++k) check.Add(now + wait);
        }
        now += run.frameNs == 0 ? 0 : static_cast<int64_t>(random() % (2 * run.frameNs));
        check.Take(now);
        if (::testing::Test::HasFatalFailure()) return;
    }
}

const WheelRun kRuns[] = {
    {"FramesOfASixtiethWithWaitsUpToTwoSeconds", 16'666'667, 2'000'000'000, 2000},
    {"ShortWaitsInsideOneTick", 50'000, 200'000, 2000},
    {"HoursLongWaitsAndJumps", 3'600'000'000'000, 86'400'000'000'000, 500},
    {"AClockThatStandsStill", 0, 1'000'000, 50},
};
INSTANTIATE_TEST_SUITE_P(Runs, TimingWheelTest, ::testing::ValuesIn(kRuns),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TimingWheelEdges, EndsInThePastAndFarFutureAndPutBacks) {
    WheelCheck check;
    check.Add(5'000'000'000);
    check.Take(1'000'000'000);
    check.Add(-3);                  // a wait that ended before the clock began
    check.Add(999'999'999);         // ended before the last take
    check.Add(INT64_MAX);           // never, for all practical purposes
    check.Add(1'000'000'000 + 1);
    check.Take(1'000'000'000);      // the clock stood still: only what ended
    check.Take(1'000'000'001);
    check.Take(4'999'999'999);
    check.Take(5'000'000'000);
    check.Take(INT64_MAX - 1);
    check.Take(INT64_MAX);
}

}  // namespace
}  // namespace gw::test
