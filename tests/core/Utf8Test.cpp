// Text from outside the game is made well-formed UTF-8, bad bytes becoming U+FFFD.
#include <gtest/gtest.h>

#include "platform/core/Utf8.h"

namespace gw {
namespace {

const std::string R = "\xEF\xBF\xBD";  // U+FFFD

TEST(Utf8, BadSequencesBecomeOneReplacementEachAndGoodTextStays) {
    const std::pair<std::string, std::string> cases[] = {
        {"Ana", "Ana"},
        {"Jos\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x9A\x9C", "Jos\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x9A\x9C"},
        {"\xFF\xFE", R + R},                      // the bytes of a UTF-16 mark
        {"a\xC3", "a" + R},                        // cut off at the end
        {"\xE2\x82x", R + "x"},                    // a cut-off run is one replacement
        {"\xC0\xAF", R + R},                       // overlong "/"
        {"\xE0\x80\xAF", R + R + R},               // overlong, three bytes
        {"\xED\xA0\x80", R + R + R},               // a surrogate
        {"\xF4\x90\x80\x80", R + R + R + R},       // past U+10FFFF
        {"\x80z", R + "z"},                        // a lone continuation byte
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(ValidUtf8(in), out) << in;
        EXPECT_EQ(IsValidUtf8(in), in == out) << in;
        EXPECT_TRUE(IsValidUtf8(ValidUtf8(in))) << in;
    }
}

}  // namespace
}  // namespace gw
