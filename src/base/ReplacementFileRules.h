#pragma once

#include "base/FileFailure.h"

#include <optional>
#include <string>
#include <sys/stat.h>

namespace snipora {

// What a single replacement file and a set of them agree on: which names may be replaced, how
// the new file takes the old one's place, and how the folder's refusals read.

// The folder's answer to a file that cannot be made in it.
FileFailure FolderFailure(int error, const std::string& folder);

// What a file is that no clip may take the place of, whatever name leads to it.
std::optional<FileFailure> NotAFileToReplace(const struct stat& st);

// What the regular file `name` in `folder` (or AT_FDCWD) holds that must not be replaced.
std::optional<FileFailure> Unreplaceable(int folder, const char* name, const struct stat& st);

// Same mode, owner and group as the file replaced, as far as the process may set them.
bool TakeOwnerAndMode(int fd, const struct stat& st);

// A hidden name, short enough to fit wherever the folder's other names do.
std::string HiddenName();

} // namespace snipora
