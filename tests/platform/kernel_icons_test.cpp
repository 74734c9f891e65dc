// LoadIcon: the platform's stock icons without an instance, a module's icon resources, one
// handle per icon, and the picture and transparency the dialog manager draws.
#include <gtest/gtest.h>

#include <set>

#include "platform/accounting.h"
#include "platform/kernel/icons.h"
#include "platform/win16.h"
#include "tests/platform/kernel_test_support.h"

namespace vok::kernel {
namespace {

using accounting::Kind;

TEST(LoadIcon, StockIconsAreDistinctPicturesThatAreNotCounted) {
    std::set<std::vector<std::uint32_t>> pictures;
    for (LPCSTR id : {IDI_APPLICATION, IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK}) {
        const HICON icon = LoadIcon(HINSTANCE{}, id);
        ASSERT_TRUE(icon);
        EXPECT_TRUE(LoadIcon(HINSTANCE{}, id) == icon);
        const IconImage* image = IconImageOf(icon);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->width, 32);
        EXPECT_EQ(image->height, 32);
        int opaque = 0;
        for (std::uint8_t t : image->transparent) opaque += t == 0;
        EXPECT_GT(opaque, 100);
        EXPECT_LT(opaque, 32 * 32);
        pictures.insert(image->colour);
    }
    EXPECT_EQ(pictures.size(), 5u);
    EXPECT_FALSE(LoadIcon(HINSTANCE{}, MAKEINTRESOURCE(100)));
    EXPECT_EQ(IconImageOf(HICON{}), nullptr);
    EXPECT_EQ(accounting::Live(Kind::Icon), 0);
}

TEST(LoadIcon, ReadsAModulesIconTopRowFirstWithItsMask) {
    // Colour part: 32 rows of 4-bit indices; transparency part: 32 rows of 1 bit. The header's
    // height covers both, and rows are stored bottom-up, so this picture's top-left pixel is
    // red and opaque, and its bottom-right one transparent.
    const std::vector<std::uint32_t> table = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
    std::vector<std::uint32_t> colour(32 * 32, 2), mask(32 * 32, 0);
    colour[0] = 1;
    colour[32 * 32 - 1] = 0;
    mask[32 * 32 - 1] = 1;
    std::vector<std::uint8_t> picture = fixture::Dib(32, 32, 4, table, colour, false, 4);
    const std::vector<std::uint8_t> maskRows = fixture::Dib(32, 32, 1, {}, mask);
    picture.insert(picture.end(), maskRows.begin() + 40, maskRows.end());
    const std::int32_t doubled = 64;
    std::memcpy(picture.data() + 8, &doubled, 4);

    std::vector<std::uint8_t> cut(picture.begin(), picture.end() - 1);
    const HINSTANCE module = fixture::Register({
        fixture::Entry(RT_ICON, 1, "", picture),
        fixture::Entry(RT_ICON, 2, "CUT", cut),
    });
    const HICON icon = LoadIcon(module, MAKEINTRESOURCE(1));
    ASSERT_TRUE(icon);
    EXPECT_TRUE(LoadIcon(module, "#1") == icon);
    EXPECT_EQ(accounting::Live(Kind::Icon), 1);
    const IconImage* image = IconImageOf(icon);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->colour[0], 0xFF0000u);
    EXPECT_EQ(image->transparent[0], 0);
    EXPECT_EQ(image->colour[33], 0x00FF00u);
    EXPECT_EQ(image->colour[32 * 32 - 1], 0u);
    EXPECT_EQ(image->transparent[32 * 32 - 1], 1);

    EXPECT_FALSE(LoadIcon(module, "CUT"));
    EXPECT_FALSE(LoadIcon(module, MAKEINTRESOURCE(100)));
    UnregisterModule(module);
    EXPECT_EQ(IconImageOf(icon), nullptr);
    EXPECT_EQ(accounting::Live(Kind::Icon), 0);
}

}  // namespace
}  // namespace vok::kernel
