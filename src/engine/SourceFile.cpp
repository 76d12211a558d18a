/*
 * Opens the source read-only, refuses anything but a regular file, and serves its bytes through
 * two spare buffers taken in turn. Fill switches to the other buffer and fills it from a position
 * with pread, retrying interrupted reads. BytesFrom refills only when the position lies outside
 * the current buffer. BytesRefilling also refills when a request runs past the buffer's end.
 * Counters track refills, this file's bytes read and the bytes read by every source in the
 * process.
 */
#include "engine/SourceFile.h"

#include "base/FileTypeName.h"
#include "base/SpareBuffer.h"

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace snipora {

namespace {

// It is atomic, since sources on any thread add to it.
std::atomic<std::int64_t> allBytesRead{0};

[[noreturn]] void ThrowFileError(const char* what, const std::string& name, int error) {
    throw std::system_error(error, std::generic_category(), std::string(what) + " " + name);
}

// Refused for what it is, which the number's own text ("No such device") would not say.
class NotRegularFileError : public std::system_error {
public:
    // The code is ENODEV, but what() names the file's type instead of that code's text.
    NotRegularFileError(const std::string& name, mode_t mode)
        : std::system_error(ENODEV, std::generic_category()),
          text("Cannot open " + name + ": is " + FileTypeName(mode) + ", not a regular file") {}
    const char* what() const noexcept override { return text.c_str(); }

private:
    std::string text;
};

} // namespace

SourceFile::SourceFile(const std::string& fileName)
    : name(fileName), buffers{TakeSpareBuffer(), TakeSpareBuffer()} {
    // Not blocking: a named pipe must not hang the open; it is refused below like any file that
    // is not a regular file.
    fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat st {};
    if (fd < 0) {
        // errno is saved before stat can overwrite it.
        const int error = errno;
        // A socket cannot even be opened.
        if (::stat(fileName.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
            throw NotRegularFileError(name, st.st_mode);
        ThrowFileError("Cannot open", name, error);
    }
    int error = 0;
    if (::fstat(fd, &st) != 0)
        error = errno;
    else if (S_ISDIR(st.st_mode))
        error = EISDIR;
    // A directory opens read-only, so it is only caught here. EISDIR gives the usual message,
    // while pipes, devices and other non-regular files get NotRegularFileError.
    if (error == 0 && !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw NotRegularFileError(name, st.st_mode);
    }
    if (error != 0) {
        ::close(fd);
        ThrowFileError("Cannot open", name, error);
    }
    // The size is fixed here, and Fill uses it to tell a file cut short from one that has ended.
    size = st.st_size;
}

SourceFile::~SourceFile() {
    ::close(fd);
    GiveBackSpareBuffer(std::move(buffers[0]));
    GiveBackSpareBuffer(std::move(buffers[1]));
}

void SourceFile::Fill(std::int64_t pos) {
    // Switching buffers first keeps the previous buffer's bytes valid through this refill.
    current = 1 - current;
    ++refills;
    std::uint8_t* const buffer = buffers[current].get();
    bufferPos = pos;
    bufferLen = 0;
    // pread may return fewer bytes than asked, so reading goes on until the buffer is full or the
    // file ends.
    while (bufferLen < Capacity) {
        const ssize_t got = ::pread(fd, buffer + bufferLen, Capacity - bufferLen,
                                    pos + static_cast<std::int64_t>(bufferLen));
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            // Zero length makes the next request at pos refill rather than use stale bytes.
            bufferLen = 0;
            ThrowFileError("Cannot read", name, error);
        }
        bufferLen += static_cast<std::size_t>(got);
        bytesRead += got;
        allBytesRead += got;
    }
    // A short fill that stops before the opened size means the file shrank. For example, a read
    // from 9.9 MB of a 10 MB file that ends after 50 KB is a failure.
    if (bufferLen < Capacity && pos + static_cast<std::int64_t>(bufferLen) < size) {
        bufferLen = 0;
        ThrowFileError("Cannot read", name, ENODATA);
    }
}

std::span<const std::uint8_t> SourceFile::BytesFrom(std::int64_t pos) {
    if (pos < bufferPos || pos >= bufferPos + static_cast<std::int64_t>(bufferLen))
        Fill(pos);
    const auto offset = static_cast<std::size_t>(pos - bufferPos);
    // The span may be shorter than a caller needs, and it is empty at end of file because Fill
    // then reads nothing.
    return {buffers[current].get() + offset, bufferLen - offset};
}

const std::uint8_t* SourceFile::BytesRefilling(std::int64_t pos, std::size_t n) {
    if (n > Capacity)
        throw std::length_error("SourceFile::Bytes: more than one buffer");
    auto available = BytesFrom(pos);
    // A short span from a full buffer means the request straddles the buffer's end, and refilling
    // at pos brings all n bytes into one buffer. A short span from a partial buffer means the file
    // ends first.
    if (available.size() < n && bufferLen == Capacity) {
        Fill(pos);
        available = BytesFrom(pos);
    }
    return available.size() >= n ? available.data() : nullptr;
}

bool SourceFile::IsFile(const std::string& path) const {
    struct stat other {};
    struct stat own {};
    // Same device and inode means the same file, whatever path or link reaches it.
    return ::stat(path.c_str(), &other) == 0 && ::fstat(fd, &own) == 0 &&
           other.st_dev == own.st_dev && other.st_ino == own.st_ino;
}

std::int64_t SourceFile::AllBytesRead() {
    return allBytesRead;
}

std::unique_ptr<SourceFile> OpenSource(const std::string& fileName, FileFailure& failure) {
    try {
        return std::make_unique<SourceFile>(fileName);
    } catch (const std::system_error& error) {
        // failure keeps the code, the full message and the name that was asked for.
        failure = {FileFailure::Kind::SourceNotOpened, error.code().value(), error.what(),
                   fileName};
        return nullptr;
    }
}

} // namespace snipora
