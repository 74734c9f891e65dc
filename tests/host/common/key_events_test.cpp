// Keys and typed text of a real keyboard as the platform's input events.
#include "host/common/key_events.h"

#include <gtest/gtest.h>

namespace vok::common {
namespace {

using Type = host::Event::Type;

TEST(TypedText, BecomesWindows1252CharactersAndTheRestIsLeftOut) {
    // a, e acute, the euro sign (0x80 there), a CJK character it lacks, then z.
    const auto events = TextEvents("a\xC3\xA9\xE2\x82\xAC\xE6\x97\xA5z");
    std::vector<int> chars;
    for (const host::Event& e : events) {
        EXPECT_EQ(e.type, Type::Char);
        chars.push_back(e.ch);
    }
    EXPECT_EQ(chars, (std::vector<int>{'a', 0xE9, 0x80, 'z'}));
}

TEST(TypedText, IsConvertedToThePlatformCharacterSet) {
    std::string out, error;
    ASSERT_TRUE(ToWindows1252("a\xC3\xA9\xE2\x82\xAC\xE2\x80\x94", &out, &error));  // a é € —
    EXPECT_EQ(out, "a\xE9\x80\x97");
    EXPECT_FALSE(ToWindows1252("\xC2\x81", &out, &error));      // U+0081 has no place in it
    EXPECT_FALSE(ToWindows1252("\xED\xA0\x80", &out, &error));  // a lone surrogate
    EXPECT_FALSE(ToWindows1252("a\x01", &out, &error));         // control characters
}

}  // namespace
}  // namespace vok::common
