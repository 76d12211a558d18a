/*
 * Makes an unnamed read-write file in TMPDIR or /tmp, writes to it through an OutputStream, and
 * CopyTo copies everything written to another descriptor.
 */
#include "base/ScratchFile.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace snipora {

std::unique_ptr<ScratchFile> ScratchFile::Create(FileFailure& failure) {
    failure = {};
    const char* folder = std::getenv("TMPDIR");
    if (folder == nullptr || *folder == '\0')
        folder = "/tmp";
    int fd = ::open(folder, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    // Where O_TMPFILE is not supported, a named file is made and unlinked at once, which leaves it
    // nameless too.
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        std::string name = std::string(folder) + "/.snipora-XXXXXX";
        fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd >= 0)
            ::unlink(name.c_str());
    }
    if (fd < 0) {
        failure = {FileFailure::Kind::CannotCreate, errno, folder};
        return nullptr;
    }
    return std::unique_ptr<ScratchFile>(new ScratchFile(fd));
}

ScratchFile::ScratchFile(int fd) : fd(fd), output(fd, "a temporary file") {}

ScratchFile::~ScratchFile() {
    ::close(fd);
}

void ScratchFile::CopyTo(int target, const std::string& name) {
    // Flushed first, so that the copy from offset 0 covers every byte that Size counts.
    output.Flush();
    OutputStream copy(target, name);
    copy.CopyFrom(fd, "a temporary file", 0, output.Size());
    copy.Flush();
}

} // namespace snipora
