// Modules and their resources: finding by name, number and "#n", loading and locking with
// accounting, LoadString, well-formed images only, the builder, exports and procedure instances.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/accounting.h"
#include "platform/faults.h"
#include "platform/module.h"
#include "platform/win16.h"
#include "tests/platform/kernel_test_support.h"

namespace vok::kernel {
namespace {

using accounting::Kind;
using fixture::Entry;
using fixture::Register;

// Exercises modules from registration to removal: resources are found by type and name, loaded,
// locked, sized and freed, and live handles are counted along the way. Loaded runs that whole
// chain for one resource and turns the outcome into text, so tables of look-ups can compare plain
// strings. Most tests build their module in memory through the fixture helpers, while the image
// tests work on raw bytes and on the builder itself. The live counts are shared by the whole
// process, so the tests that compare them expect to start from zero. The last test makes calls
// fail on request and checks that one call's fault does not reach another.
std::string Loaded(HINSTANCE module, LPCSTR name, LPCSTR type) {
    const HRSRC found = FindResource(module, name, type);
    if (!found) return "<none>";
    const HGLOBAL loaded = LoadResource(module, found);
    const char* data = static_cast<const char*>(LockResource(loaded));
    // The bytes are copied out while the lock is held, since the handle is unlocked and freed
    // before the text is returned. The length comes from SizeofResource because resource data
    // carries no terminating zero.
    std::string text = data ? std::string(data, SizeofResource(module, found)) : "<unlocked>";
    UnlockResource(loaded);
    FreeResource(loaded);
    return text;
}

// Each test gets a fresh fixture object and so registers its own module. Number 1 occurs under
// three types and some entries have no name, which lets the tests show that a number is matched
// within its type only.
class ModuleTest : public ::testing::Test {
  protected:
    HINSTANCE module = Register({
        Entry(RT_BITMAP, 1, "VOK_00", "bitmap one"),
        Entry(RT_BITMAP, 2, "", "bitmap two"),
        Entry("WAVE", 1, "SOUND_00", "clip"),
        Entry(RT_DIALOG, 2003, "", "dialog 2003"),
        Entry(RT_DIALOG, 1, "About", "about box"),
        Entry(MAKEINTRESOURCE(300), 5, "", "numbered type"),
        Entry(RT_STRING, 1000, "", "PWProtected"),
        Entry(RT_STRING, 1001, "", ""),
    });
};

TEST_F(ModuleTest, FindsByNameNumberAndHashNumberIgnoringCase) {
    struct Case {
        LPCSTR name;
        LPCSTR type;
        const char* expected;
    };
    // The refused names each sit close to a match. "#65537" would become 1 if cut to 16 bits and
    // find bitmap one, the empty name must not match bitmap 2, which has no name, and a trailing
    // space or a letter after the digits is not ignored.
    const Case cases[] = {
        {"VOK_00", RT_BITMAP, "bitmap one"},
        {"vok_00", RT_BITMAP, "bitmap one"},
        {MAKEINTRESOURCE(1), RT_BITMAP, "bitmap one"},
        {"#1", RT_BITMAP, "bitmap one"},
        {"#2", "#2", "bitmap two"},
        {"SOUND_00", "WAVE", "clip"},
        {"Sound_00", "wave", "clip"},
        {MAKEINTRESOURCE(1), "WAVE", "clip"},
        {"#2003", RT_DIALOG, "dialog 2003"},
        {"ABOUT", RT_DIALOG, "about box"},
        {MAKEINTRESOURCE(5), MAKEINTRESOURCE(300), "numbered type"},
        {"VOK_01", RT_BITMAP, "<none>"},
        {"VOK_00", RT_DIALOG, "<none>"},
        {"SOUND_00", RT_BITMAP, "<none>"},
        {"VOK_00 ", RT_BITMAP, "<none>"},
        {MAKEINTRESOURCE(3), RT_BITMAP, "<none>"},
        {MAKEINTRESOURCE(0), RT_BITMAP, "<none>"},
        {"#", RT_BITMAP, "<none>"},
        {"#1x", RT_BITMAP, "<none>"},
        {"#65537", RT_BITMAP, "<none>"},
        {"", RT_BITMAP, "<none>"},
        {"SOUND_00", "WAVES", "<none>"},
    };
    for (const Case& c : cases) {
        // A name made by MAKEINTRESOURCE is a number inside a pointer, so printing it as text
        // would read from a bad address. It is shown as "#1" instead.
        const std::string label =
            IS_INTRESOURCE(c.name) ? "#" + std::to_string(fixture::TypeNumber(c.name)) : c.name;
        EXPECT_EQ(Loaded(module, c.name, c.type), c.expected) << label;
    }
    EXPECT_FALSE(FindResource(HINSTANCE{}, "VOK_00", RT_BITMAP));
    // A handle value that no registration gave out is refused just like the null one.
    EXPECT_FALSE(FindResource(HINSTANCE(0x7777), "VOK_00", RT_BITMAP));
}

TEST_F(ModuleTest, LoadedResourcesAreCountedLockedAndFreedOnce) {
    const HRSRC found = FindResource(module, "VOK_00", RT_BITMAP);
    // Loading the same resource twice gives two handles, each counted and each to be freed by
    // itself.
    const HGLOBAL a = LoadResource(module, found);
    const HGLOBAL b = LoadResource(module, found);
    ASSERT_TRUE(a);
    ASSERT_TRUE(b);
    EXPECT_FALSE(a == b);
    EXPECT_EQ(accounting::Live(Kind::Resource), 2);

    void* data = LockResource(a);
    ASSERT_NE(data, nullptr);
    // A second lock returns the same address but adds to the lock count, so two unlocks are
    // needed. UnlockResource returns TRUE while locks remain.
    EXPECT_EQ(LockResource(a), data);
    EXPECT_EQ(SizeofResource(module, found), 10u);
    EXPECT_EQ(UnlockResource(a), TRUE);  // still locked once
    EXPECT_EQ(UnlockResource(a), FALSE);
    EXPECT_EQ(UnlockResource(a), FALSE);  // not locked at all

    // FreeResource returns FALSE for success and TRUE for a handle it cannot free, so the second
    // call on a reports failure and leaves b's count alone.
    EXPECT_EQ(FreeResource(a), FALSE);
    EXPECT_EQ(FreeResource(a), TRUE);
    EXPECT_EQ(LockResource(a), nullptr);
    EXPECT_EQ(accounting::Live(Kind::Resource), 1);
    EXPECT_EQ(FreeResource(b), FALSE);
    EXPECT_EQ(accounting::Live(Kind::Resource), 0);
}

TEST_F(ModuleTest, ResourceHandlesBelongToTheirModule) {
    // Both modules hold VOK_00 as bitmap 1, so only the owning module can tell the two resource
    // handles apart.
    const HINSTANCE other = Register({Entry(RT_BITMAP, 1, "VOK_00", "other")});
    const HRSRC mine = FindResource(module, "VOK_00", RT_BITMAP);
    const HRSRC theirs = FindResource(other, "VOK_00", RT_BITMAP);
    EXPECT_FALSE(mine == theirs);
    EXPECT_FALSE(LoadResource(other, mine));
    EXPECT_FALSE(LoadResource(module, HRSRC{}));
    EXPECT_EQ(SizeofResource(other, mine), 0u);
    EXPECT_EQ(Loaded(other, "VOK_00", RT_BITMAP), "other");
}

TEST_F(ModuleTest, UnregisteringReleasesWhatWasLoaded) {
    const HGLOBAL loaded = LoadResource(module, FindResource(module, "SOUND_00", "WAVE"));
    // The resource is left locked on purpose: a held lock does not keep it alive once its module
    // is unregistered.
    ASSERT_NE(LockResource(loaded), nullptr);
    EXPECT_TRUE(UnregisterModule(module));
    EXPECT_EQ(accounting::Live(Kind::Resource), 0);
    EXPECT_EQ(LockResource(loaded), nullptr);
    EXPECT_FALSE(FindResource(module, "SOUND_00", "WAVE"));
    // The first call used the handle up, so a second one finds no module and reports failure.
    EXPECT_FALSE(UnregisterModule(module));
    EXPECT_FALSE(UnregisterModule(HINSTANCE{}));
}

TEST_F(ModuleTest, LoadStringCopiesAtMostSizeMinusOneCharacters) {
    struct Case {
        UINT id;
        int size;
        const char* expected;
        int count;
    };
    // The size includes the terminating zero. "PWProtected" has 11 characters, so size 12 holds it
    // whole, size 11 leaves room for 10, and size 1 for the zero alone. An empty string and an
    // absent id both give an empty buffer and a count of 0.
    const Case cases[] = {
        {1000, 40, "PWProtected", 11},
        {1000, 12, "PWProtected", 11},
        {1000, 11, "PWProtecte", 10},
        {1000, 2, "P", 1},
        {1000, 1, "", 0},
        {1001, 40, "", 0},
        {1002, 40, "", 0},
        {0, 40, "", 0},
    };
    for (const Case& c : cases) {
        char buffer[64];
        // Filling with 'x' makes a stray write visible: the byte at index size, the first beyond
        // the space offered, must still be 'x' afterwards.
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(LoadString(module, c.id, buffer, c.size), c.count) << c.id << "/" << c.size;
        EXPECT_STREQ(buffer, c.expected) << c.id << "/" << c.size;
        EXPECT_EQ(buffer[c.size], 'x') << "wrote past the buffer";
    }
    char untouched[4] = "abc";
    // With size 0 there is no room even for a zero, so the buffer stays as it was. With a size but
    // no module, it becomes an empty string.
    EXPECT_EQ(LoadString(module, 1000, untouched, 0), 0);
    EXPECT_STREQ(untouched, "abc");
    EXPECT_EQ(LoadString(HINSTANCE{}, 1000, untouched, 4), 0);
    EXPECT_STREQ(untouched, "");
}

TEST(ModuleImage, OnlyWellFormedImagesRegister) {
    ResourceImageBuilder builder;
    builder.Add(Entry(RT_BITMAP, 1, "VOK_00", "pixels"));
    builder.Add(Entry("WAVE", 0, "SOUND_00", "samples"));
    const std::vector<std::uint8_t> good = builder.Build();
    // The intact image has to register first, or the refusals below would prove nothing.
    ASSERT_TRUE(RegisterModule(good.data(), good.size()));

    // (A size of 0 is a module without resources.)
    for (std::size_t n = 1; n < good.size(); ++n)
        EXPECT_FALSE(RegisterModule(good.data(), n)) << "cut to " << n << " bytes";

    // Single corruptions: magic, version, entry count, the first entry's fields.
    struct Corruption {
        std::size_t at;
        std::uint8_t value;
        const char* what;
    };
    // Multi-byte fields are stored low byte first and the first entry starts at byte 8. Offsets
    // 15, 19, 23 and 27 are the top bytes of its four 32-bit fields, so 0x7F there makes a value
    // of at least 0x7F000000, far beyond the image.
    const Corruption corruptions[] = {
        {0, 'X', "magic"},
        {4, 2, "version"},
        {6, 200, "entry count"},
        {15, 0x7F, "type name offset past the end"},
        {19, 0x7F, "name offset past the end"},
        {23, 0x7F, "data offset past the end"},
        {27, 0x7F, "data size past the end"},
    };
    for (const Corruption& c : corruptions) {
        std::vector<std::uint8_t> bad = good;
        bad[c.at] = c.value;
        EXPECT_FALSE(RegisterModule(bad.data(), bad.size())) << c.what;
    }
    // A name that runs to the end of the image without its terminating zero.
    std::vector<std::uint8_t> unterminated = good;
    // The last byte becomes the start of a name with no zero after it. The header takes 8 bytes
    // and each entry 20, so 8 + 20 + 8 is the name offset of the second entry.
    unterminated.back() = 'x';
    unterminated[8 + 20 + 8] = static_cast<std::uint8_t>(unterminated.size() - 1);
    // Clears the upper three bytes, so the offset is exactly the one byte written above. That
    // works only while the image is no longer than 256 bytes.
    for (int i = 1; i < 4; ++i) unterminated[8 + 20 + 8 + i] = 0;
    EXPECT_FALSE(RegisterModule(unterminated.data(), unterminated.size()));

    EXPECT_TRUE(RegisterModule(nullptr, 0));  // a module without resources
}

TEST(ModuleImage, BuilderCopiesAnImageWithoutOrWithAnotherResource) {
    ResourceImageBuilder original;
    ASSERT_TRUE(original.Add(Entry(RT_BITMAP, 1, "VOK_00", "zero")));
    ASSERT_TRUE(original.Add(Entry(RT_BITMAP, 4, "VOK_03", "three")));
    ASSERT_TRUE(original.Add(Entry(RT_BITMAP, 14, "Z_VOK_03", "mask three")));
    // Within one type neither a number nor a name, compared without case, may occur twice, and an
    // entry needs at least one of them. Under another type both may be used again, as the WAVE
    // entry shows.
    EXPECT_FALSE(original.Add(Entry(RT_BITMAP, 4, "OTHER", "same number")));
    EXPECT_FALSE(original.Add(Entry(RT_BITMAP, 9, "vok_03", "same name")));
    EXPECT_FALSE(original.Add(Entry(RT_BITMAP, 0, "", "neither number nor name")));
    EXPECT_TRUE(original.Add(Entry("WAVE", 4, "VOK_03", "other type")));
    const std::vector<std::uint8_t> image = original.Build();

    ResourceImageBuilder copy;
    ASSERT_TRUE(copy.Load(image.data(), image.size()));
    EXPECT_TRUE(copy.Remove(RT_BITMAP, "vok_03"));
    // The entry went with the call above, so removing it again in another case finds nothing.
    EXPECT_FALSE(copy.Remove(RT_BITMAP, "VOK_03"));
    // Replaced by number here and read back by name below, which shows that only the data changes
    // and the entry keeps its name.
    EXPECT_TRUE(copy.Replace(RT_BITMAP, MAKEINTRESOURCE(14), {'n', 'e', 'w'}));
    EXPECT_FALSE(copy.Replace(RT_BITMAP, "VOK_99", {}));
    const std::vector<std::uint8_t> changed = copy.Build();
    const HINSTANCE module = RegisterModule(changed.data(), changed.size());

    EXPECT_EQ(Loaded(module, "VOK_00", RT_BITMAP), "zero");
    EXPECT_EQ(Loaded(module, "VOK_03", RT_BITMAP), "<none>");
    EXPECT_EQ(Loaded(module, "Z_VOK_03", RT_BITMAP), "new");
    EXPECT_EQ(Loaded(module, "VOK_03", "WAVE"), "other type");

    std::vector<std::uint8_t> garbage = image;
    // copy still holds entries when this half image is refused, so the empty list expected
    // afterwards means that a failed Load discards the old contents too.
    garbage.resize(garbage.size() / 2);
    EXPECT_FALSE(copy.Load(garbage.data(), garbage.size()));
    EXPECT_TRUE(copy.Entries().empty());
}

// Two separate procedures whose addresses serve as recognisable values; the tests compare the
// pointers and have no need to call them.
void PenEntry() {}
void OtherEntry() {}

TEST(ModuleExports, GetProcAddressGivesRegisteredEntriesOnly) {
    // A module without resources can still carry exports.
    const HMODULE pen = RegisterModule(nullptr, 0);
    ASSERT_TRUE(RegisterExport(pen, "RegisterPenApp", &PenEntry));
    EXPECT_EQ(GetProcAddress(pen, "RegisterPenApp"), &PenEntry);
    EXPECT_EQ(GetProcAddress(pen, "REGISTERPENAPP"), &PenEntry);
    EXPECT_EQ(GetProcAddress(pen, "RegisterPen"), nullptr);
    EXPECT_EQ(GetProcAddress(pen, nullptr), nullptr);
    EXPECT_EQ(GetProcAddress(HMODULE{}, "RegisterPenApp"), nullptr);
    // Registering a name again, here in another case, replaces the earlier entry, so the original
    // spelling now gives OtherEntry.
    ASSERT_TRUE(RegisterExport(pen, "registerpenapp", &OtherEntry));
    EXPECT_EQ(GetProcAddress(pen, "RegisterPenApp"), &OtherEntry);

    EXPECT_FALSE(RegisterExport(HMODULE{}, "RegisterPenApp", &PenEntry));
    EXPECT_FALSE(RegisterExport(HMODULE(0x7777), "RegisterPenApp", &PenEntry));
    UnregisterModule(pen);
    EXPECT_EQ(GetProcAddress(pen, "RegisterPenApp"), nullptr);
}

TEST(ProcInstances, AreTheProcedureAndAreCountedUntilFreed) {
    // Both instances are the procedure's own address, so the pointer cannot tell them apart. The
    // count has to go up per call and down once per free.
    const FARPROC a = MakeProcInstance(&PenEntry, HINSTANCE(1));
    const FARPROC b = MakeProcInstance(&PenEntry, HINSTANCE(1));
    EXPECT_EQ(a, &PenEntry);
    EXPECT_EQ(b, &PenEntry);
    EXPECT_EQ(accounting::Live(Kind::ProcInstance), 2);
    FreeProcInstance(a);
    FreeProcInstance(b);
    EXPECT_EQ(accounting::Live(Kind::ProcInstance), 0);
    FreeProcInstance(a);  // once too often: nothing to free
    FreeProcInstance(&OtherEntry);
    FreeProcInstance(nullptr);
    EXPECT_EQ(accounting::Live(Kind::ProcInstance), 0);
    EXPECT_EQ(MakeProcInstance(nullptr, HINSTANCE(1)), nullptr);
    EXPECT_EQ(accounting::Live(Kind::ProcInstance), 0);
}

// Every KERNEL and USER resource call that can fail does so when told, once, and the internal
// look-ups of one call never count as calls of another.
TEST(KernelFaults, EachCallFailsOnDemandAndOnlyItself) {
    const std::vector<std::uint32_t> mono = {0x000000, 0xFFFFFF};
    // An icon's height covers picture and mask: 64 rows stand for 32 of each. With both at 1 bit
    // per pixel, a single Dib call lays out the two parts.
    std::vector<std::uint8_t> icon =
        fixture::Dib(32, 64, 1, mono, std::vector<std::uint32_t>(32 * 64, 0));
    const HINSTANCE module = Register({
        Entry(RT_BITMAP, 1, "MASK", fixture::Dib(8, 1, 1, mono, std::vector<std::uint32_t>(8, 1))),
        Entry(RT_ICON, 1, "", icon),
        Entry(RT_STRING, 7, "", "text"),
    });
    RegisterExport(module, "Entry", &PenEntry);
    char buffer[8];
    struct Case {
        const char* call;
        std::function<bool()> succeeds;
    };
    const Case cases[] = {
        {"FindResource", [&] { return bool(FindResource(module, "MASK", RT_BITMAP)); }},
        {"LoadResource",
         [&] { return bool(LoadResource(module, FindResource(module, "MASK", RT_BITMAP))); }},
        {"LockResource",
         [&] {
             return LockResource(LoadResource(module, FindResource(module, "MASK", RT_BITMAP))) !=
                    nullptr;
         }},
        {"LoadString", [&] { return LoadString(module, 7, buffer, 8) == 4; }},
        {"LoadBitmap", [&] { return bool(LoadBitmap(module, "MASK")); }},
        {"LoadIcon", [&] { return bool(LoadIcon(module, MAKEINTRESOURCE(1))); }},
        {"MakeProcInstance", [&] { return MakeProcInstance(&PenEntry, module) != nullptr; }},
        {"GetProcAddress", [&] { return GetProcAddress(module, "Entry") != nullptr; }},
    };
    for (const Case& c : cases) {
        // Clearing first makes FailNth count from here, so the first attempt hits the fault and
        // the second shows that it is used up. The nested FindResource and LoadResource calls are
        // unaffected, as faults are matched by call name.
        faults::Clear();
        faults::FailNth(c.call, 1);
        EXPECT_FALSE(c.succeeds()) << c.call;
        EXPECT_TRUE(c.succeeds()) << c.call;
    }
    // This also resets the call counts, which the cases above have raised; the sum of 0 below
    // depends on it.
    faults::Clear();
    faults::FailAll("FindResource");
    faults::FailAll("LoadResource");
    faults::FailAll("LockResource");
    EXPECT_TRUE(LoadBitmap(module, "MASK"));
    EXPECT_TRUE(LoadIcon(module, MAKEINTRESOURCE(1)));
    EXPECT_EQ(LoadString(module, 7, buffer, 8), 4);
    EXPECT_EQ(faults::Calls("FindResource") + faults::Calls("LoadResource") +
                  faults::Calls("LockResource"),
              0);
}

}  // namespace
}  // namespace vok::kernel
