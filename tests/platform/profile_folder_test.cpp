// Which settings folder is used: the launcher's default, the host's, or none.
#include <stdlib.h>

#include "platform/host.h"
#include "tests/platform/profile_fixture.h"
#include "tests/support/fake_host.h"

namespace {

// Checks where settings go: first how the default folder is worked out from three environment
// variables, then which folder the profile calls really use. A folder set explicitly comes first,
// then the host's, and with neither nothing is read or written. The host is a process-wide pointer
// to a local object, so each test that sets it puts it back to null before the object goes away.
struct EnvCase {
    const char* windir;  // null: unset
    const char* config;
    const char* home;
    const char* expected;
};

// Null removes the variable, while "" sets it to nothing; the table needs both. The 1 lets setenv
// overwrite a value left by an earlier row.
void SetOrUnset(const char* name, const char* value) {
    if (value != nullptr) {
        setenv(name, value, 1);
    } else {
        unsetenv(name);
    }
}

TEST(ProfileDefaultFolder, FollowsTheEnvironmentInOrder) {
    // VOK_WINDIR is taken as it is, the other two get a subfolder added. An empty value counts as
    // unset, and a trailing slash is not doubled.
    const EnvCase cases[] = {
        {"/w", "/c", "/h", "/w"},
        {nullptr, "/c", "/h", "/c/vok"},
        {"", "/c/", "/h", "/c/vok"},
        {nullptr, "relative", "/h", "/h/.config/vok"},  // only absolute config homes count
        {nullptr, "", "/h", "/h/.config/vok"},
        {nullptr, nullptr, "/h/", "/h/.config/vok"},
        {nullptr, nullptr, nullptr, ""},
    };
    for (const EnvCase& c : cases) {
        SetOrUnset("VOK_WINDIR", c.windir);
        SetOrUnset("XDG_CONFIG_HOME", c.config);
        SetOrUnset("HOME", c.home);
        EXPECT_EQ(vok::profile::DefaultSettingsFolder(), c.expected)
            << (c.windir ? c.windir : "-") << " " << (c.config ? c.config : "-") << " "
            << (c.home ? c.home : "-");
    }
}

using ProfileFolderChoice = ProfileFolder;

TEST_F(ProfileFolderChoice, HostFolderServesWhenNoneIsSet) {
    vok::test::BareHost host(640, 480, folder + "/from-host");
    vok::host::SetHost(&host);
    // SetUp has already set a folder, which would hide the host's.
    vok::profile::SetSettingsFolder("");
    ASSERT_EQ(Set("s", "k", "host"), TRUE);
    EXPECT_EQ(Bytes("from-host/control.ini"), "[s]\r\nk=host\r\n");
    // A folder that is set wins over the host's.
    vok::profile::SetSettingsFolder(folder);
    // This folder has no control.ini of its own, so the default shows that the host's file is no
    // longer consulted.
    EXPECT_EQ(Get("s", "k"), "<default>");
    vok::host::SetHost(nullptr);
}

// A browser's host keeps the file when it is written; a launcher says when it could not be.
TEST_F(ProfileFolderChoice, TheHostHearsOfEveryWriteAndWhetherItWorked) {
    vok::test::BareHost host(640, 480, folder);
    vok::host::SetHost(&host);
    vok::profile::SetSettingsFolder("");
    ASSERT_EQ(Set("s", "k", "1"), TRUE);
    // An ordinary file stands where a folder is needed, so blocked/sub cannot be created and the
    // write fails.
    Put("blocked", "a file where a folder should be");
    vok::test::BareHost blocked(640, 480, folder + "/blocked/sub");
    vok::host::SetHost(&blocked);
    EXPECT_EQ(Set("s", "k", "2"), FALSE);
    vok::host::SetHost(nullptr);
    // Each host lists only the write made while it was the current one.
    EXPECT_EQ(host.written, (std::vector<std::string>{"ok " + folder + "/control.ini"}));
    EXPECT_EQ(blocked.written,
              (std::vector<std::string>{"failed " + folder + "/blocked/sub/control.ini"}));
}

TEST_F(ProfileFolderChoice, WithoutAnyFolderNothingIsReadOrWritten) {
    setenv("HOME", root.c_str(), 1);
    // The environment names a folder that does hold the key, so getting 5 and not 1 shows that the
    // profile calls do not fall back to it by themselves.
    setenv("VOK_WINDIR", folder.c_str(), 1);
    Put("control.ini", "[s]\nk=1\n");
    vok::profile::SetSettingsFolder("");
    EXPECT_EQ(GetPrivateProfileInt("s", "k", 5, "control.ini"), 5u);
    EXPECT_EQ(Set("s", "k", "2"), FALSE);
    EXPECT_EQ(Bytes(), "[s]\nk=1\n");
}

}  // namespace
