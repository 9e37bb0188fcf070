// The order of a frame's draws: solid, cut-out, then see-through; solid ones grouped by
// state and mesh, near first; see-through ones far first.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/render/DrawKey.h"

namespace gw::test {
namespace {

// Keys compare pass first, then state, then mesh, then distance. The leaves have state 1 yet
// follow solid B with state 2, and the other mesh of state A follows the first one's draw at 90
// despite its distance of 0.
TEST(DrawKeyTest, DrawsSortIntoPassesAndWithinEachAsTheyShould) {
    struct Draw {
        const char* name;
        uint64_t key;
    };
    std::vector<Draw> draws = {
        {"glass far", SeeThroughKey(40.5f)},
        {"solid B near", DrawKey(DrawPass::Solid, 2, 1, 3)},
        {"leaves", DrawKey(DrawPass::CutOut, 1, 1, 1)},
        {"glass near", SeeThroughKey(2.25f)},
        {"solid A far", DrawKey(DrawPass::Solid, 1, 1, 90)},
        {"solid A near", DrawKey(DrawPass::Solid, 1, 1, 5)},
        {"solid A other mesh", DrawKey(DrawPass::Solid, 1, 2, 0)},
        {"glass farthest", SeeThroughKey(1e6f)},
    };
    // One ascending integer comparison does all the ordering, so the see-through keys must
    // themselves shrink as distance grows.
    std::sort(draws.begin(), draws.end(), [](const Draw& a, const Draw& b) { return a.key < b.key; });
    std::vector<std::string> order;
    for (const Draw& d : draws) order.push_back(d.name);
    EXPECT_EQ(order, (std::vector<std::string>{"solid A near", "solid A far", "solid A other mesh", "solid B near",
                                                "leaves", "glass farthest", "glass far", "glass near"}));
    // An oversized field that spilled into its neighbour could change the pass and draw the mesh
    // at the wrong time.
    EXPECT_EQ(PassOf(DrawKey(DrawPass::CutOut, 0xffffffff, 0xffffffff, 1e9f)), DrawPass::CutOut)
        << "large states, meshes and distances stay inside their bits";
    // A negative distance must not borrow from the pass bits either.
    EXPECT_EQ(PassOf(SeeThroughKey(-3)), DrawPass::SeeThrough);
}

}  // namespace
}  // namespace gw::test
