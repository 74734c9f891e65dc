// The operating-system units on Windows: whole files replaced in one step, LockFileEx locks,
// the previous instance as the session's mutex, and the folders, all with UTF-8 paths that
// must reach the system as UTF-16.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>

#include "platform/os/file.h"
#include "platform/os/file_lock.h"
#include "platform/os/folder.h"
#include "platform/os/instance_lock.h"
#include "platform/os/user_folders.h"
#include "tests/support/scratch_folder.h"

// After our headers: the system names ReplaceFileW ReplaceFile by a macro, which must not
// rename ours.
// clang-format off
#include <windows.h>
#undef ReplaceFile
// clang-format on

namespace {

using vok::os::FileLock;
using vok::os::ReadStatus;
using vok::test::ScratchFolder;

// "Réglages €": outside ASCII and outside the ANSI code page's reach on many systems.
const std::string kOddName = "R\xC3\xA9glages \xE2\x82\xAC";

std::wstring Wide(const std::string& utf8) {
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, out.data(), n);
    out.resize(static_cast<std::size_t>(n - 1));
    return out;
}

TEST(WholeFiles, ReplacedFilesReadBackUnderAnyNameAndWhatIsNotAFileIsNotRead) {
    ScratchFolder scratch;
    const std::string folder = scratch.path() + "\\" + kOddName;
    ASSERT_TRUE(vok::os::MakeFolders(folder + "/inner\\deeper"));
    const std::string path = folder + "\\control.ini";
    std::string text = "stale";
    EXPECT_EQ(vok::os::ReadWholeFile(path, &text), ReadStatus::Missing);
    EXPECT_TRUE(text.empty());

    ASSERT_TRUE(vok::os::ReplaceFile(path, "[a]\r\nk=1\r\n", {}));  // made
    ASSERT_TRUE(vok::os::ReplaceFile(path, "[a]\r\nk=2\r\n", {}));  // replaced
    ASSERT_EQ(vok::os::ReadWholeFile(path, &text), ReadStatus::Ok);
    EXPECT_EQ(text, "[a]\r\nk=2\r\n");
    // The system sees the name as written, not as the ANSI code page would mangle it.
    EXPECT_NE(GetFileAttributesW(Wide(path).c_str()), INVALID_FILE_ATTRIBUTES);

    std::vector<std::string> names;
    ASSERT_TRUE(vok::os::ListFolder(folder, &names));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"control.ini", "inner"}));  // no temporaries left

    EXPECT_EQ(vok::os::ReadWholeFile(folder + "\\inner", &text), ReadStatus::Unreadable);
    EXPECT_EQ(vok::os::ReadWholeFile(folder + "\\none\\x.ini", &text), ReadStatus::Missing);
}

TEST(WholeFiles, AReadOnlyFileIsLeftAloneAndAWritableOneIsItsOwnTarget) {
    ScratchFolder scratch;
    const std::string path = scratch.File("control.ini");
    ASSERT_TRUE(vok::os::ReplaceFile(path, "x", {}));
    std::string target;
    vok::os::Permissions permissions;
    ASSERT_TRUE(vok::os::FindWritableTarget(path, &target, &permissions));
    EXPECT_EQ(target, path);
    ASSERT_TRUE(SetFileAttributesW(Wide(path).c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(vok::os::FindWritableTarget(path, &target, &permissions));
    SetFileAttributesW(Wide(path).c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_FALSE(vok::os::FindWritableTarget(scratch.File("missing.ini"), &target, &permissions));
}

TEST(WholeFiles, OnlyPlainTemporariesOfTheFileAreRemovedAsLeftovers) {
    ScratchFolder scratch;
    const std::string path = scratch.File("control.ini");
    const struct {
        const char* name;
        bool folder;
        bool removed;
    } entries[] = {
        {".control.ini.ab12CD", false, true},   // a killed writer's
        {".CONTROL.INI.zzzzzz", false, true},   // the same file, as Windows names go
        {".control.ini.abc", false, false},     // not six letters
        {".control.ini.ab_2CD", false, false},  // not letters and digits
        {".other.ini.ab12CD", false, false},    // another file's
        {".control.ini.folder", true, false},   // a folder of that shape
        {"control.ini", false, false},          // the file itself
    };
    for (const auto& e : entries) {
        if (e.folder) {
            ASSERT_TRUE(vok::os::MakeFolders(scratch.File(e.name)));
        } else {
            scratch.Write(e.name, "x");
        }
    }
    vok::os::RemoveLeftoverTemporaries(path);
    for (const auto& e : entries) {
        EXPECT_EQ(vok::os::EntryExists(scratch.File(e.name)), !e.removed) << e.name;
    }
}

// Waits for a lock call on a thread, so that a call that never returns fails the test.
bool ReturnsInTime(const std::function<bool()>& call) {
    auto done = std::make_shared<std::promise<bool>>();
    std::future<bool> result = done->get_future();
    std::thread([done, call] { done->set_value(call()); }).detach();
    return result.wait_for(std::chrono::seconds(10)) == std::future_status::ready && result.get();
}

TEST(FileLocks, HoldersExcludeEachOtherByModeAndAHolderChangesModeWithoutWaitingOnItself) {
    ScratchFolder scratch;
    const std::string path = scratch.File(kOddName + ".lock");
    FileLock a, b, c;
    std::string error;
    ASSERT_TRUE(a.Open(path, &error)) << error;
    ASSERT_TRUE(b.Open(path, &error)) << error;
    ASSERT_TRUE(c.Open(path, &error)) << error;

    ASSERT_TRUE(a.Lock(FileLock::Mode::Shared, &error)) << error;
    ASSERT_TRUE(b.Lock(FileLock::Mode::Shared, &error)) << error;  // shared with shared
    EXPECT_EQ(c.TryLockExclusive(&error), FileLock::Attempt::Busy);

    b.Close();
    // a holds it shared alone: its change to exclusive must not wait for its own shared lock.
    ASSERT_TRUE(ReturnsInTime([&] { return a.Lock(FileLock::Mode::Exclusive, nullptr); }));
    EXPECT_EQ(c.TryLockExclusive(&error), FileLock::Attempt::Busy);
    ASSERT_TRUE(ReturnsInTime([&] { return a.Lock(FileLock::Mode::Shared, nullptr); }));
    EXPECT_EQ(c.TryLockExclusive(&error), FileLock::Attempt::Busy);

    a.Close();  // closing lets go
    EXPECT_EQ(c.TryLockExclusive(&error), FileLock::Attempt::Taken);
    EXPECT_FALSE(a.IsOpen());
    EXPECT_FALSE(a.Open(scratch.File("no\\such\\folder\\x.lock"), &error));
    EXPECT_FALSE(error.empty());
}

TEST(PreviousInstance, ACopyIsSeenWhileOneRunsAndNotAfterAllHaveEnded) {
    std::string warning;
    {
        const vok::os::InstanceLock first = vok::os::InstanceLock::Acquire(&warning);
        EXPECT_TRUE(warning.empty()) << warning;
        EXPECT_FALSE(first.OtherCopyRuns());
        {
            const vok::os::InstanceLock second = vok::os::InstanceLock::Acquire(&warning);
            EXPECT_TRUE(second.OtherCopyRuns());
        }
        // The first still runs after the second ended.
        const vok::os::InstanceLock third = vok::os::InstanceLock::Acquire(&warning);
        EXPECT_TRUE(third.OtherCopyRuns());
    }
    const vok::os::InstanceLock again = vok::os::InstanceLock::Acquire(&warning);
    EXPECT_FALSE(again.OtherCopyRuns());
    // Copies on other screens hold locks of other names, and a backslash in one is no namespace.
    const vok::os::InstanceLock other = vok::os::InstanceLock::Acquire(&warning, "vok-\\a.lock");
    EXPECT_TRUE(warning.empty()) << warning;
    EXPECT_FALSE(other.OtherCopyRuns());
    EXPECT_TRUE(vok::os::InstanceLock::Acquire(&warning, "vok-\\a.lock").OtherCopyRuns());
}

TEST(UserFolders, SettingsGoInTheApplicationDataFolderUnderTheProgramsName) {
    wchar_t saved[32768];
    const DWORD had = GetEnvironmentVariableW(L"APPDATA", saved, 32768);
    ASSERT_TRUE(SetEnvironmentVariableW(L"APPDATA", Wide("C:\\Users\\" + kOddName).c_str()));
    EXPECT_EQ(vok::os::UserConfigFolder("vok"), "C:\\Users\\" + kOddName + "\\Vok");
    EXPECT_EQ(vok::os::EnvironmentVariable("APPDATA"), "C:\\Users\\" + kOddName);
    ASSERT_TRUE(SetEnvironmentVariableW(L"APPDATA", L"D:\\Roaming\\"));
    EXPECT_EQ(vok::os::UserConfigFolder("vok"), "D:\\Roaming\\Vok");
    SetEnvironmentVariableW(L"APPDATA", had != 0 ? saved : nullptr);
    EXPECT_TRUE(vok::os::EnvironmentVariable("VOK_NO_SUCH_VARIABLE").empty());
    std::string problem;
    const std::string runtime = vok::os::RuntimeFolder(&problem);
    EXPECT_TRUE(vok::os::Exists(runtime)) << runtime << " " << problem;
}

}  // namespace
