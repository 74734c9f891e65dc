// Folders: whether something is there, what a folder holds, and making one.
#pragma once

#include <string>
#include <vector>

namespace vok::os {

// Something is at path: a file, a folder, or a link, even one that leads nowhere.
bool EntryExists(const std::string& path);
// Path leads to something, links followed.
bool Exists(const std::string& path);
// The names of the folder's entries, in no particular order, without "." and "..". False when
// the folder cannot be read.
bool ListFolder(const std::string& folder, std::vector<std::string>* names);
// Makes the folder and its missing parents, closed to other users. True when it is a folder
// afterwards.
bool MakeFolders(const std::string& folder);

}  // namespace vok::os
