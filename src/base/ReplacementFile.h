#pragma once

#include "base/FileFailure.h"
#include "base/OutputStream.h"

#include <memory>
#include <optional>
#include <string>

namespace snipora {

// A new file that replaces its target only when it is complete. Its bytes go to an unnamed file
// in the target's folder (a short random name where the file system has no unnamed files), so
// the target stays as it was until Commit and a killed process leaves nothing behind. An
// existing target keeps its mode, and its owner and group where the process may set them. A
// symbolic link is followed and keeps pointing at the new file. Only a regular file, or
// nothing, is ever replaced: a folder, device, FIFO or socket is refused.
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
    ReplacementFile(std::string target, std::string shownName, int folder, int fd,
                    std::string tempName);

    std::string target;    // links resolved
    std::string shownName; // as the caller named it, for error texts
    int folder;
    int fd;
    std::string tempName; // empty while the file has no name
    OutputStream output;
    bool committed = false;
};

} // namespace snipora
