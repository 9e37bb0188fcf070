// Analytics events: the name-only and the parameter calls, parameters in the map's own
// order, and every value sent as its default text form.
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <variant>

#include "AdmobAdManager/firebaseAnalyticsLogEvent.h"
#include "tests/admob/AdmobFixture.h"

namespace gw::test {
namespace {

using analytics::Analytics;
using groundworks::firebaseAnalyticsLogEvent;
using analytics::Parameter;

// Has ToString but no stream operator, while Streamed below has the operator alone, so the two
// cover separate ways for TextOf to get its text.
struct Crate {
    std::string ToString() const { return "crate #7"; }
};
struct Streamed {};
// Declared in the same namespace as Streamed, so that argument-dependent lookup finds it from
// inside the TextOf template.
std::ostream& operator<<(std::ostream& out, const Streamed&) { return out << "streamed"; }

// Dereferences the parameters without a check, so pass it only events that were logged with a map.
std::vector<std::pair<std::string, std::string>> Sent(const analytics::LoggedEvent& e) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const Parameter& p : *e.parameters) out.emplace_back(p.name, p.value);
    return out;
}

class AnalyticsEventTest : public AdmobFixture {};

// A literal nullptr and a null map pointer both count as no map and leave `parameters` unset. An
// empty map sets it to an empty list, so the two cases stay distinguishable.
TEST_F(AnalyticsEventTest, NoMapMeansTheNameOnlyCallAndAnEmptyMapAnEmptyArray) {
    const std::map<std::string, int>* none = nullptr;
    const std::map<std::string, int> empty;
    firebaseAnalyticsLogEvent::logEvent("menu_open");
    firebaseAnalyticsLogEvent::LogEvent("level_start", nullptr);
    firebaseAnalyticsLogEvent::LogEvent("level_end", none);
    firebaseAnalyticsLogEvent::LogEvent("shop", empty);
    const auto& events = Analytics::Events();
    // An assertion that ends the test, because the lines below index the events directly.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].name, "menu_open");
    EXPECT_FALSE(events[0].parameters);
    EXPECT_FALSE(events[1].parameters);
    EXPECT_FALSE(events[2].parameters);
    ASSERT_TRUE(events[3].parameters);
    EXPECT_TRUE(events[3].parameters->empty());
}

TEST_F(AnalyticsEventTest, ParametersArriveAsTextInTheMapsOwnOrder) {
    using Value = std::variant<std::monostate, std::string, int, double, bool>;
    // A vector of pairs serves as a map that keeps insertion order, and the variant lets the
    // values differ in type. The monostate stands for a null value and arrives as empty text.
    const std::vector<std::pair<std::string, Value>> inserted = {
        {"level", 3}, {"time", 12.5}, {"player", std::string("Ana")}, {"won", true}, {"note", std::monostate{}}};
    firebaseAnalyticsLogEvent::LogEvent("level_end", inserted);
    // std::map sorts by key, so "alpha" is expected first although it is written second.
    const std::map<std::string, int> sorted = {{"zeta", 1}, {"alpha", 2}};
    firebaseAnalyticsLogEvent::LogEvent("sorted", sorted);

    const auto& events = Analytics::Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(Sent(events[0]), (std::vector<std::pair<std::string, std::string>>{
                                   {"level", "3"}, {"time", "12.5"}, {"player", "Ana"}, {"won", "true"}, {"note", ""}}));
    EXPECT_EQ(Sent(events[1]), (std::vector<std::pair<std::string, std::string>>{{"alpha", "2"}, {"zeta", "1"}}));
}

TEST_F(AnalyticsEventTest, ValuesOfAnyTypeTakeTheirDefaultTextForm) {
    using T = firebaseAnalyticsLogEvent;
    // Floating-point values are expected as the shortest text that reads back the same: 0.1f gives
    // "0.1", not the longer digits of its double value, and 2.0 loses its fraction. The large
    // integers catch narrowing: 4000000000 does not fit a 32-bit int, and the int64_t maximum
    // would lose digits as a double.
    const std::pair<std::string, std::string> cases[] = {
        {T::TextOf(42), "42"},
        {T::TextOf(-7), "-7"},
        {T::TextOf(std::numeric_limits<int64_t>::max()), "9223372036854775807"},
        {T::TextOf(4000000000u), "4000000000"},
        {T::TextOf(0.1), "0.1"},
        {T::TextOf(1.0 / 3.0), "0.3333333333333333"},
        {T::TextOf(2.0), "2"},
        {T::TextOf(1e21), "1e+21"},
        {T::TextOf(-0.5), "-0.5"},
        {T::TextOf(0.1f), "0.1"},
        {T::TextOf(16777216.0f), "16777216"},
        {T::TextOf(true), "true"},
        {T::TextOf('x'), "x"},
        {T::TextOf("crane"), "crane"},
        {T::TextOf(std::string("bucket")), "bucket"},
        {T::TextOf(nullptr), ""},
        {T::TextOf(std::optional<int>{}), ""},
        {T::TextOf(std::optional<double>{2.5}), "2.5"},
        {T::TextOf(Crate{}), "crate #7"},
        {T::TextOf(Streamed{}), "streamed"},
    };
    for (const auto& [got, expected] : cases) EXPECT_EQ(got, expected);
    // In doubles this sum is slightly more than 0.3, so text cut to a few digits would read back
    // as a different number.
    EXPECT_EQ(std::stod(T::TextOf(0.1 + 0.2)), 0.1 + 0.2) << "reads back the same";
}

}  // namespace
}  // namespace gw::test
