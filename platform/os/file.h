// Whole files: read at once, and replaced in one step so that no crash leaves one torn or
// empty. What the settings files and the help files are read and written with.
#pragma once

#include <string>
#include <string_view>

namespace vok::os {

enum class ReadStatus { Ok, Missing, Unreadable };
// The whole file. Missing when nothing is at path; a folder, a device or a pipe in its place
// reads as Unreadable (and never blocks).
ReadStatus ReadWholeFile(const std::string& path, std::string* text);

// A file's permissions, in the system's own terms, carried over to the file that replaces it.
// The default is a new file's: readable and writable by this user alone.
struct Permissions {
    unsigned bits = 0600;
};

// The file that writing to path replaces (through a link, the file the link names) and its
// permissions. False when there is no such file or it may not be written: a read-only file is
// left alone, although its folder would let it be replaced.
bool FindWritableTarget(const std::string& path, std::string* target, Permissions* permissions);

// Writes text to a new file beside path, makes it durable and puts it in path's place in one
// step, so that a reader sees the old file or the new one and never a torn one.
bool ReplaceFile(const std::string& path, std::string_view text, const Permissions& permissions);

// Removes the temporary files that ReplaceFile makes beside path and that a writer killed
// while writing left behind. Only for a caller that holds the writers' lock of path's folder:
// no live writer's temporary can be there then.
void RemoveLeftoverTemporaries(const std::string& path);

}  // namespace vok::os
