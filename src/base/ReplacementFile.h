#pragma once

#include "base/FileFailure.h"
#include "base/OutputStream.h"

#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>

namespace snipora {

// A new file that replaces its target only when it is complete. Its bytes go to an unnamed file
// in the target's folder (a short random name where the file system has no unnamed files), so
// the target stays as it was until Commit. A new name is given the finished file in one step;
// an existing target is first checked again as at the start, the new file synced to the disk,
// then renamed over it, so a crash leaves the old file or the whole new one. An existing target
// keeps its mode, and its owner and group where the process may set them. A symbolic link is
// followed and keeps pointing at the new file, except one in a sticky folder open to everyone
// that is not the process's user's or the folder owner's (ResolveLinks.h), which is refused.
// Only a regular file, or nothing, is ever replaced: a folder, device, FIFO, socket or a deleted
// file named through /proc is refused.
// A named temporary file is removed when TERM, INT or HUP ends the process (TemporaryNames.h).
//
//     FileFailure why;
//     auto file = ReplacementFile::Create(name, why);  // null: why tells the reason
//     file->Output().Write(bytes, n);                  // raises WriteError
//     if (!file->Commit(why)) ...                      // nothing replaced; why tells the reason
//
// Destroying it uncommitted discards the new bytes.
class ReplacementFile {
public:
    static std::unique_ptr<ReplacementFile> Create(const std::string& target, FileFailure& failure);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    OutputStream& Output() { return output; }
    // The new file, for comparing it with other files.
    int Descriptor() const { return fd; }
    // Writes n bytes over ones already written at offset, as a header that is known only at the
    // end. Raises WriteError.
    void Overwrite(std::int64_t offset, const void* data, std::size_t n);
    // Puts the bytes on the disk before Commit gives them the target's name. Raises WriteError.
    void Sync();
    // Raises WriteError when the last bytes cannot be written; false when the finished file
    // cannot take the target's name, which then stays as it was.
    bool Commit(FileFailure& failure);

private:
    friend class ReplacementSet;
    // A member of a set: the file `name` in the set's private folder, which the set owns and
    // keeps; the name is removed again unless the file is set aside.
    static std::unique_ptr<ReplacementFile> CreatePending(int folder, const std::string& name,
                                                          const std::string& shownName,
                                                          FileFailure& failure);
    // Writes the last bytes and closes the file, keeping its name. Raises WriteError.
    void SetAside();

    struct Ownership {
        mode_t mode;
        uid_t uid;
        gid_t gid;
    };

    ReplacementFile(std::string target, std::string shownName, std::string folderName, int folder,
                    bool ownsFolder, int fd, std::string tempName, int ticket);
    bool Replace(const std::string& name, FileFailure& failure);
    void Close();

    std::string target;    // links resolved
    std::string shownName; // as the caller named it, for error texts
    std::string folderName;
    int folder;
    bool ownsFolder;
    int fd;
    std::string tempName; // empty while the file has no name
    int ticket;           // of tempName in the names removed on TERM, INT and HUP
    OutputStream output;
    std::optional<Ownership> taken; // the target's, when the new file took them
    bool committed = false;
};

} // namespace snipora
