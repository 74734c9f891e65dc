// Writing settings files: what changes in the file and what must stay byte for byte, values
// that come back exactly as written, and writes that must be refused.
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/platform/profile_fixture.h"
#include "tests/support/child_process.h"

namespace {

using namespace std::string_literals;
using ProfileWrite = ProfileFolder;

struct EditCase {
    const char* what;
    std::string before;  // "<missing>": no file
    const char* section;
    const char* key;
    // A null value deletes the key. If the key is null too, the whole section goes.
    const char* value;
    std::string after;
};

TEST_F(ProfileWrite, EditsChangeOnlyTheirLines) {
    // A replacement keeps the line up to the value and drops the blanks after it: `  KEY = old
    // value ` becomes `  KEY = new`. Added lines take the line ending the file already has, and CR
    // LF where there is none to follow. A new key goes before the blank lines that close its
    // section. Deleting must take the repeated keys as well, because a later copy left behind
    // would become the first one and be read from then on.
    const EditCase cases[] = {
        {"new file gets CR LF", "<missing>", "s", "k", "v", "[s]\r\nk=v\r\n"},
        {"empty file", "", "s", "k", "v", "[s]\r\nk=v\r\n"},
        {"replaced in place, spelling and spacing kept", "[S]\r\n  KEY = old value \r\nz=1\r\n",
         "s", "key", "new", "[S]\r\n  KEY = new\r\nz=1\r\n"},
        {"new key after the section's last line, LF kept",
         "; top\n[a]\nx=1\n; note\n\n\n[b]\ny=2\n", "A", "z", "3",
         "; top\n[a]\nx=1\n; note\nz=3\n\n\n[b]\ny=2\n"},
        {"new key after a last line without ending", "[a]\nx=1", "a", "z", "3", "[a]\nx=1\nz=3\n"},
        {"new section after a blank line", "junk line\r\n[a]\r\nx=1\r\n", "new", "k", "v",
         "junk line\r\n[a]\r\nx=1\r\n\r\n[new]\r\nk=v\r\n"},
        {"new section after a last line without ending", "[a]\nx=1", "b", "k", "v",
         "[a]\nx=1\n\n[b]\nk=v\n"},
        {"only the first of repeated keys is replaced", "[a]\nx=1\n[A]\nx=2\n", "a", "x", "9",
         "[a]\nx=9\n[A]\nx=2\n"},
        {"delete removes every copy of the key", "[a]\nx=1\n;c\nX=2\n[b]\nx=3\n[a]\nx=4\n", "a",
         "x", nullptr, "[a]\n;c\n[b]\nx=3\n[a]\n"},
        {"delete section takes its lines up to the next one",
         "[a]\r\nx=1\r\n\r\n[b]\r\n;c\r\ny=2\r\n\r\n[c]\r\nz=3", "B", nullptr, nullptr,
         "[a]\r\nx=1\r\n\r\n[c]\r\nz=3"},
        {"deleting what is not there changes nothing", "[a]\nx=1\n", "a", "y", nullptr,
         "[a]\nx=1\n"},
        {"same value: file unchanged", "[a]\nx = 1   \n", "a", "x", "1", "[a]\nx = 1   \n"},
        {"odd bytes elsewhere kept", "\xEF\xBB\xBF[a]\r\n\0bin\xff\r\n=\r\n[bad\r\nx=1\r\n\x1a"s,
         "a", "x", "2", "\xEF\xBB\xBF[a]\r\n\0bin\xff\r\n=\r\n[bad\r\nx=2\r\n\x1a"s},
        {"blanks and quotes kept by quoting", "[a]\nx=1\n", "a", "x", " padded ",
         "[a]\nx=\" padded \"\n"},
    };
    for (const EditCase& c : cases) {
        // The previous case's file has to go, or a case marked as missing would start with it.
        std::filesystem::remove(PathOf("control.ini"));
        if (c.before != "<missing>") Put("control.ini", c.before);
        // Success is expected in each case, also for deleting a key that is not there and for
        // writing the value already present.
        EXPECT_EQ(Set(c.section, c.key, c.value), TRUE) << c.what;
        EXPECT_EQ(Bytes(), c.after) << c.what;
    }
}

TEST_F(ProfileWrite, ValuesReadBackExactlyAsWritten) {
    // Reading trims blanks and takes off one pair of quotes, so a value that would lose something
    // must be written inside an extra pair: ` lead` as `" lead"`, and a value with its own
    // enclosing quotes with two pairs. One quote at one end is no pair and needs no protection.
    const char* values[] = {"",           " lead",      "trail ", "  ",    "\t",
                            "\"quoted\"", "\"",         "\"\"",   "\"x",   "x\"",
                            "a=b",        "[sec]",      "]",      ";semi", "caf\xe9 \xc0 \x80\xff",
                            "x\"y\"z",    "\" both\" ", "=",      "\x1a"};
    for (const char* value : values) {
        ASSERT_EQ(Set("s", "k", value), TRUE) << value;
        EXPECT_EQ(Get("s", "k"), value) << value;
    }
    // Ordinary values stand in the file as they are, as the platform's files have them.
    const char* ordinary[] = {"a=b", "[sec]", ";semi", "caf\xe9", "x\"y\"z", "\"x"};
    for (const char* value : ordinary) {
        ASSERT_EQ(Set("s", "k", value), TRUE);
        EXPECT_EQ(Bytes(), std::string("[s]\r\nk=") + value + "\r\n");
    }
}

TEST_F(ProfileWrite, WhatCannotBeReadBackIsRefusedAndNothingIsWritten) {
    Put("control.ini", "[s]\nk=1\n");
    struct Refused {
        const char* section;
        const char* key;
        const char* value;
        const char* file;
    };
    // Each of these would come back as something else or not at all. A line break in a value would
    // begin a new line. Key a=b with value v would give the line a=b=v, which reads as key a with
    // value b=v. A key starting with [ or ; would look like a header or a comment, and a leading
    // blank would be trimmed off. The file names follow the rules for reading, which also keeps
    // settings out of the lock file.
    const Refused cases[] = {
        {"s", "k", "two\nlines", "control.ini"},
        {"s", "k", "cr\r", "control.ini"},
        {"s", "a=b", "v", "control.ini"},
        {"s", "[k", "v", "control.ini"},
        {"s", ";k", "v", "control.ini"},
        {"s", " k", "v", "control.ini"},
        {"s", "", "v", "control.ini"},
        {"s]", "k", "v", "control.ini"},
        {"", "k", "v", "control.ini"},
        {" s", "k", "v", "control.ini"},
        {nullptr, "k", "v", "control.ini"},
        {"s", "k", "v", "../outside.ini"},
        {"s", "k", "v", "sub/x.ini"},
        {"s", "k", "v", "sub\\x.ini"},
        {"s", "k", "v", ".vok-settings.lock"},
        {"s", "k", "v", ""},
        {"s", "k", "v", nullptr},
    };
    for (const Refused& c : cases) {
        EXPECT_EQ(Set(c.section, c.key, c.value, c.file), FALSE)
            << (c.section ? c.section : "null") << " / " << (c.key ? c.key : "null") << " / "
            << (c.file ? c.file : "null");
    }
    EXPECT_EQ(Bytes(), "[s]\nk=1\n");
    EXPECT_FALSE(std::filesystem::exists(root + "/outside.ini"));
    // A refused name must not leave even the folder it mentions.
    EXPECT_FALSE(std::filesystem::exists(folder + "/sub"));
}

TEST_F(ProfileWrite, WritesBackToTheFileFoundInAnyLetterCase) {
    Put("CONTROL.INI", "[ScreenSaver]\r\nPassword=ABC\r\n");
    ASSERT_EQ(Set("screensaver", "password", "XYZ"), TRUE);
    EXPECT_EQ(Bytes("CONTROL.INI"), "[ScreenSaver]\r\nPassword=XYZ\r\n");
    // The update went into the file found under the other spelling. A second file would from then
    // on win over it for this exact name.
    EXPECT_EQ(Bytes("control.ini"), "<missing>");
}

TEST_F(ProfileWrite, FolderIsMadeOnFirstWriteOnly) {
    // None of the folders a, b and windir exists yet, so the first real write has to make the
    // whole path.
    const std::string nested = root + "/a/b/windir";
    vok::profile::SetSettingsFolder(nested);
    EXPECT_EQ(Get("s", "k", "d"), "d");
    // Deleting from a file that does not exist succeeds, as there is nothing to remove.
    EXPECT_EQ(Set("s", "k", nullptr), TRUE);
    EXPECT_FALSE(std::filesystem::exists(nested)) << "reads and deletes make nothing";
    ASSERT_EQ(Set("s", "k", "v"), TRUE);
    struct stat st;
    ASSERT_EQ(stat(nested.c_str(), &st), 0);
    // The mask leaves the permission bits and drops the file type. Folder and file are open to
    // their user and to nobody else.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(stat((nested + "/control.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(ProfileWrite, WhereNoFileCanBeWrittenTheWriteFailsAndChangesNothing) {
    // A directory where the file should be.
    std::filesystem::create_directories(PathOf("control.ini") + "/inside");
    // The directory holds another one, so it could not be removed as an empty one to make room for
    // the file.
    EXPECT_EQ(Set("s", "k", "v"), FALSE);
    EXPECT_TRUE(std::filesystem::is_directory(PathOf("control.ini") + "/inside"));
    // A file where the folder should be.
    std::ofstream(root + "/plain") << "keep";
    vok::profile::SetSettingsFolder(root + "/plain");
    EXPECT_EQ(Set("s", "k", "v"), FALSE);
    // No folder known at all.
    vok::profile::SetSettingsFolder("");
    EXPECT_EQ(Set("s", "k", "v"), FALSE);
    std::ifstream in(root + "/plain");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep");
}

struct ModeCase {
    unsigned mode;
    bool written;
};

// A file its user may not write stays as it is and the write reports the failure, although the
// folder would let the file be replaced. Run by an ordinary user: this process, or as root
// (where CI runs) a child that has become the unprivileged user nobody, who owns the folder
// and the file.
TEST_F(ProfileWrite, ReadOnlyFileIsLeftAlone) {
    constexpr uid_t kNobody = 65534;
    const bool asRoot = geteuid() == 0;
    // For the owner of a file the system looks at the owner's bits alone. With 0464 the write bit
    // of the group therefore does not help the owner.
    const ModeCase cases[] = {
        {0444, false},
        {0464, false},  // others may write it, its owner may not
        {0644, true},
    };
    // This file is here for its folder, which must exist before it can change owner. The loop
    // removes the file itself.
    Put("control.ini", "");
    if (asRoot) {
        // The other user needs the search permission on this outer folder to reach the settings
        // folder inside it.
        ASSERT_EQ(chmod(root.c_str(), 0711), 0);
        ASSERT_EQ(chown(folder.c_str(), kNobody, kNobody), 0);
    }
    for (const ModeCase& c : cases) {
        // A file left read-only by the previous case could not be opened for writing again by an
        // ordinary user. Removing it needs write permission on the folder alone.
        std::filesystem::remove(PathOf("control.ini"));
        Put("control.ini", "[s]\nk=1\n");
        if (asRoot) {
            ASSERT_EQ(chown(PathOf("control.ini").c_str(), kNobody, kNobody), 0);
        }
        ASSERT_EQ(chmod(PathOf("control.ini").c_str(), c.mode), 0);
        // Giving up root cannot be undone in the same process, and the parent still needs it for
        // the next case.
        vok::test::ChildProcess writer([asRoot] {
            // The groups are dropped before the user, since changing them takes the rights that
            // setuid gives away. The last check makes sure that root is really gone.
            if (asRoot && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 ||
                           setuid(kNobody) != 0 || geteuid() == 0)) {
                // 2 is neither of the results expected below, so a failed change of user fails the
                // test and is not taken for a refused write.
                return 2;
            }
            return Set("s", "k", "2") == TRUE ? 1 : 0;
        });
        EXPECT_EQ(writer.WaitForExit(), c.written ? 1 : 0) << std::oct << c.mode;
        EXPECT_EQ(Bytes(), c.written ? "[s]\nk=2\n" : "[s]\nk=1\n") << std::oct << c.mode;
    }
}

// Without any write permission bit a file is meant to stay as it is: also for a user, such as
// root, whom the system would let write it.
TEST_F(ProfileWrite, FileWithoutWriteBitsIsLeftAloneWhoeverWrites) {
    // 0600 is the counterpart that must be written: without it a Set that refused everything would
    // pass.
    const ModeCase cases[] = {{0444, false}, {0400, false}, {0000, false}, {0600, true}};
    for (const ModeCase& c : cases) {
        std::filesystem::remove(PathOf("control.ini"));
        Put("control.ini", "[s]\nk=1\n");
        ASSERT_EQ(chmod(PathOf("control.ini").c_str(), c.mode), 0);
        EXPECT_EQ(Set("s", "k", "2"), c.written ? TRUE : FALSE) << std::oct << c.mode;
        chmod(PathOf("control.ini").c_str(), 0600);  // readable again to see it
        EXPECT_EQ(Bytes(), c.written ? "[s]\nk=2\n" : "[s]\nk=1\n") << std::oct << c.mode;
    }
}

TEST_F(ProfileWrite, ModeOfTheFileIsKept) {
    Put("control.ini", "[s]\nk=1\n");
    // 0640 is not the 0600 that a new file gets, so the mode must have been carried over from the
    // old file.
    chmod(PathOf("control.ini").c_str(), 0640);
    ASSERT_EQ(Set("s", "k", "2"), TRUE);
    struct stat st;
    ASSERT_EQ(stat(PathOf("control.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(ProfileWrite, LinkedFileIsUpdatedAndTheLinkKept) {
    // The real file lies outside the settings folder. A name that leads out is refused, but a link
    // inside the folder is followed.
    std::ofstream(root + "/real.ini") << "[s]\nk=1\n";
    std::filesystem::create_directories(folder);
    std::filesystem::create_symlink(root + "/real.ini", PathOf("control.ini"));
    ASSERT_EQ(Set("s", "k", "2"), TRUE);
    // Renaming a new file onto the link would replace the link and leave the real file with its
    // old value. As the link is still there, the bytes read next are those of the real file.
    EXPECT_TRUE(std::filesystem::is_symlink(PathOf("control.ini")));
    EXPECT_EQ(Bytes(), "[s]\nk=2\n");
}

}  // namespace
