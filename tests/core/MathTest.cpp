#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/core/Math.h"

namespace gw {
namespace {

TEST(Mathf, RoundToIntSendsHalvesToTheEvenNeighbour) {
    const std::pair<float, int> cases[] = {{12.5f, 12}, {13.5f, 14}, {17.5f, 18}, {16.5f, 16},
                                           {-0.5f, 0},  {-1.5f, -2}, {0.51f, 1},  {2.49f, 2}};
    for (auto [in, out] : cases) EXPECT_EQ(Mathf::RoundToInt(in), out) << in;
}

TEST(Mathf, ModKeepsTheSignOfTheDividend) {
    EXPECT_EQ(Mathf::Mod(-7, 3), -1);
    EXPECT_EQ(Mathf::Mod(7, -3), 1);
    EXPECT_FLOAT_EQ(Mathf::Mod(-7.5f, 60.0f), -7.5f);
    EXPECT_FLOAT_EQ(Mathf::Mod(125.4f, 60.0f), 5.4f);
}

TEST(Application, OpensOnlyHttpAndHttps) {
    std::vector<std::string> opened;
    Application::SetUrlOpener([&](const std::string& u) {
        opened.push_back(u);
        return true;
    });
    EXPECT_TRUE(Application::OpenURL("https://example.org/privacy"));
    EXPECT_TRUE(Application::OpenURL("HTTP://example.org"));
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "https://a b", "-oProxyCommand=x",
                            "https://", "ftp://example.org", "https://x\n"})
        EXPECT_FALSE(Application::OpenURL(bad)) << bad;
    EXPECT_EQ(opened.size(), 2u);
}

TEST(Random, RangeStaysInsideAndIsReproducible) {
    Random::InitState(7);
    std::vector<int> a;
    for (int i = 0; i < 100; ++i) {
        const int v = Random::Range(3, 6);
        EXPECT_GE(v, 3);
        EXPECT_LT(v, 6);
        a.push_back(v);
    }
    Random::InitState(7);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(Random::Range(3, 6), a[static_cast<size_t>(i)]);
    EXPECT_EQ(Random::Range(5, 5), 5);
}

}  // namespace
}  // namespace gw
