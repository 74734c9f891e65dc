// The page's files, kept in memory: what the settings files ask of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/os/file.h"
#include "platform/os/file_lock.h"
#include "platform/os/folder.h"
#include "platform/os/instance_lock.h"
#include "platform/os/user_folders.h"

namespace {

using namespace vok::os;

// The three tests of files and folders each keep to a top folder of their own, so none depends on
// what another left.
TEST(MemoryFiles, AFileIsMadeOnlyInAFolderThatExistsAndReadsBackByteForByte) {
    // The length is given because the text holds a zero byte, at which a plain C string would end.
    const std::string bytes("[A]\r\nx=\x80\xff\0y\r\n", 14);
    // Must come before the folder is made: the refused write may create neither the file nor its
    // folder.
    EXPECT_FALSE(ReplaceFile("/made/control.ini", bytes, Permissions{}));
    EXPECT_FALSE(Exists("/made/control.ini"));
    // Doubled and trailing slashes are ignored, and the parent folder is made on the way.
    ASSERT_TRUE(MakeFolders("/made//deep/"));
    EXPECT_TRUE(Exists("/made"));
    EXPECT_TRUE(Exists("/made/deep"));
    ASSERT_TRUE(ReplaceFile("/made/control.ini", bytes, Permissions{}));
    std::string text;
    ASSERT_EQ(ReadWholeFile("/made/control.ini", &text), ReadStatus::Ok);
    EXPECT_EQ(text, bytes);
    // The doubled slash names the same file, so this replaces the first content rather than adding
    // a second entry.
    ASSERT_TRUE(ReplaceFile("/made//control.ini", "new", Permissions{}));
    ASSERT_EQ(ReadWholeFile("/made/control.ini", &text), ReadStatus::Ok);
    EXPECT_EQ(text, "new");

    EXPECT_EQ(ReadWholeFile("/made/other.ini", &text), ReadStatus::Missing);
    // A folder is there but cannot be read as a file, which is told apart from a name that does
    // not exist.
    EXPECT_EQ(ReadWholeFile("/made/deep", &text), ReadStatus::Unreadable);
    EXPECT_EQ(ReadWholeFile("made/control.ini", &text), ReadStatus::Missing);  // relative
    EXPECT_FALSE(ReplaceFile("/made/deep", "x", Permissions{})) << "a folder replaced by a file";
    EXPECT_FALSE(MakeFolders("/made/control.ini/below")) << "a folder made through a file";
    EXPECT_FALSE(MakeFolders(""));
}

TEST(MemoryFiles, AFolderListsWhatIsDirectlyInIt) {
    ASSERT_TRUE(MakeFolders("/list/sub"));
    ASSERT_TRUE(ReplaceFile("/list/a.ini", "a", Permissions{}));
    // One level further down, so b.ini must not appear in the listing of /list.
    ASSERT_TRUE(ReplaceFile("/list/sub/b.ini", "b", Permissions{}));
    ASSERT_TRUE(MakeFolders("/listing"));  // a name that starts alike is not inside
    std::vector<std::string> names;
    ASSERT_TRUE(ListFolder("/list", &names));
    // Sorted first, so that the test asks for no particular order.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.ini", "sub"}));
    // A failed listing also empties the vector, which still held the two names from before.
    EXPECT_FALSE(ListFolder("/nowhere", &names));
    EXPECT_TRUE(names.empty());
}

TEST(MemoryFiles, OnlyAnExistingFileIsAWritableTarget) {
    ASSERT_TRUE(MakeFolders("/target"));
    ASSERT_TRUE(ReplaceFile("/target/x.ini", "x", Permissions{}));
    std::string target;
    Permissions permissions;
    // The target comes back with its doubled slash reduced to one.
    ASSERT_TRUE(FindWritableTarget("/target//x.ini", &target, &permissions));
    EXPECT_EQ(target, "/target/x.ini");
    // Neither a missing file nor a folder qualifies, though a file could be created at the first
    // path.
    EXPECT_FALSE(FindWritableTarget("/target/y.ini", &target, &permissions));
    EXPECT_FALSE(FindWritableTarget("/target", &target, &permissions));
}

TEST(MemoryFiles, LocksAreAlwaysHadAndOneCopyRunsAlone) {
    FileLock lock;
    EXPECT_FALSE(lock.IsOpen());
    // Opens although this test makes no /run folder, and the null error pointer is accepted.
    ASSERT_TRUE(lock.Open("/run/x.lock", nullptr));
    EXPECT_TRUE(lock.Lock(FileLock::Mode::Exclusive, nullptr));
    EXPECT_EQ(lock.TryLockExclusive(nullptr), FileLock::Attempt::Taken);
    lock.Close();
    // A closed lock reports Failed, not Busy: there is nothing to try, rather than another holder.
    EXPECT_EQ(lock.TryLockExclusive(nullptr), FileLock::Attempt::Failed);

    std::string warning;
    const InstanceLock first = InstanceLock::Acquire(&warning);
    EXPECT_EQ(warning, "");
    EXPECT_FALSE(first.OtherCopyRuns());
    // HOME reads as empty, yet the settings folder still comes out as a fixed absolute path.
    EXPECT_EQ(EnvironmentVariable("HOME"), "");
    EXPECT_EQ(UserConfigFolder("vok"), "/settings/vok");
}

}  // namespace
