// Dialog templates: what is encoded is parsed back whole, and cut or padded bytes are refused.
#include <gtest/gtest.h>

#include "platform/kernel/dialog_template.h"
#include "platform/win16.h"

namespace vok::kernel {
namespace {

// Encodes sample dialog templates and parses the bytes again, expecting every field back and no
// parse from bytes that are cut short or too long. Sample supplies the data for both tests, with a
// negative position, an empty text and a negative id among its values. ExpectSame then compares
// two templates field by field, while the refusal test needs only the encoded bytes.
DialogTemplate Sample() {
    DialogTemplate d;
    d.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT;
    d.x = -5;
    d.y = 32;
    d.width = 189;
    d.height = 97;
    d.caption = "Vok";
    d.fontPoints = 8;
    d.fontFace = "MS Sans Serif";
    d.controls.push_back(
        {201, "BUTTON", "&Password Protected", WS_CHILD | BS_AUTOCHECKBOX, 9, 20, 78, 10});
    d.controls.push_back({-1, "STATIC", "", WS_CHILD | SS_ICON, 3, 3, 0, 0});
    // Both ends of the signed 16-bit range and a style with all 32 bits set: a field stored too
    // narrow or read back without its sign would differ here.
    d.controls.push_back({-32768, "EDIT", "x", 0xFFFFFFFF, -32768, 32767, 0, 1});
    return d;
}

void ExpectSame(const DialogTemplate& a, const DialogTemplate& b) {
    EXPECT_EQ(a.style, b.style);
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
    EXPECT_EQ(a.caption, b.caption);
    EXPECT_EQ(a.fontPoints, b.fontPoints);
    EXPECT_EQ(a.fontFace, b.fontFace);
    // This check ends the function on a mismatch, because the loop below indexes both vectors by
    // a's count.
    ASSERT_EQ(a.controls.size(), b.controls.size());
    for (std::size_t i = 0; i < a.controls.size(); ++i) {
        const DialogControl &p = a.controls[i], &q = b.controls[i];
        EXPECT_EQ(p.id, q.id) << i;
        EXPECT_EQ(p.className, q.className) << i;
        EXPECT_EQ(p.text, q.text) << i;
        EXPECT_EQ(p.style, q.style) << i;
        EXPECT_EQ(p.x, q.x) << i;
        EXPECT_EQ(p.y, q.y) << i;
        EXPECT_EQ(p.width, q.width) << i;
        EXPECT_EQ(p.height, q.height) << i;
    }
}

TEST(DialogTemplate, RoundTripsEveryField) {
    const std::vector<std::uint8_t> bytes = EncodeDialogTemplate(Sample());
    DialogTemplate parsed;
    ASSERT_TRUE(ParseDialogTemplate(bytes.data(), bytes.size(), &parsed));
    ExpectSame(parsed, Sample());

    // parsed still holds Sample's three controls at this point, so the empty list expected below
    // also shows that parsing replaces old contents instead of adding to them.
    DialogTemplate empty;
    const std::vector<std::uint8_t> none = EncodeDialogTemplate(empty);
    ASSERT_TRUE(ParseDialogTemplate(none.data(), none.size(), &parsed));
    EXPECT_TRUE(parsed.controls.empty());
    EXPECT_EQ(parsed.fontPoints, 0);
}

TEST(DialogTemplate, RefusesCutAndPaddedBytes) {
    std::vector<std::uint8_t> bytes = EncodeDialogTemplate(Sample());
    DialogTemplate parsed;
    // Tries each proper prefix, from no bytes up to one byte short.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        EXPECT_FALSE(ParseDialogTemplate(bytes.data(), n, &parsed)) << n;
        EXPECT_TRUE(parsed.controls.empty());
        EXPECT_TRUE(parsed.caption.empty());
    }
    // One spare zero after a complete template is enough for refusal: the length must match
    // exactly.
    bytes.push_back(0);
    EXPECT_FALSE(ParseDialogTemplate(bytes.data(), bytes.size(), &parsed));
    EXPECT_FALSE(ParseDialogTemplate(nullptr, 0, &parsed));
}

}  // namespace
}  // namespace vok::kernel
