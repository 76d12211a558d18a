#pragma once

#include "base/FileFailure.h"
#include "base/SpareBuffer.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace snipora {

// A file opened read-only and read through two fixed buffers, taken in turn, so that walking it
// header by header costs a system call per buffer, not per read, and memory stays the same
// whatever its size. Bytes handed out stay where they are through the next refill: a writer
// that copies frames straight from the buffer writes those it holds after the walk that found
// the next frame has read on.
class SourceFile;

// The source a job reads, or none with failure SourceNotOpened: about is the whole reason
// ("Cannot open in.mp3: Permission denied"), file the name asked for. Every job opens its source
// through this, so the same unreadable input is the same failure for every job.
std::unique_ptr<SourceFile> OpenSource(const std::string& fileName, FileFailure& failure);

class SourceFile {
public:
    static constexpr std::size_t Capacity = SpareBufferSize;

    // Throws std::system_error naming the file when it cannot be opened or is not a regular file.
    explicit SourceFile(const std::string& fileName);
    ~SourceFile();
    SourceFile(const SourceFile&) = delete;
    SourceFile& operator=(const SourceFile&) = delete;

    int Descriptor() const { return fd; }
    // True when path names this very file, under whatever name or link.
    bool IsFile(const std::string& path) const;
    // The size when the file was opened.
    std::int64_t Size() const { return size; }
    // Bytes read from the file so far: a clip must read only as far as its range needs.
    std::int64_t BytesRead() const { return bytesRead; }
    // Bytes read by every source of this process so far: a job that opens a file more than once
    // must still read it about once.
    static std::int64_t AllBytesRead();

    // How often a buffer has been read over: bytes handed out before the count went up by two
    // are gone.
    std::int64_t Refills() const { return refills; }

    // The bytes from pos on that are buffered, refilling when pos is not; empty at the end of the
    // file. Valid until the second refill after. Throws std::system_error when the file cannot be
    // read, or when it ends before the size it had when opened: it was cut short meanwhile.
    std::span<const std::uint8_t> BytesFrom(std::int64_t pos);
    // The n bytes at pos (n <= Capacity), or nullptr when the file ends before pos + n.
    const std::uint8_t* Bytes(std::int64_t pos, std::size_t n) {
        // Walks ask for every frame's bytes: those already buffered come without a call.
        if (pos >= bufferPos &&
            pos + static_cast<std::int64_t>(n) <= bufferPos + static_cast<std::int64_t>(bufferLen))
            return buffers[current].get() + (pos - bufferPos);
        return BytesRefilling(pos, n);
    }

private:
    const std::uint8_t* BytesRefilling(std::int64_t pos, std::size_t n);
    void Fill(std::int64_t pos);

    std::string name;
    int fd = -1;
    std::int64_t size = 0;
    std::unique_ptr<std::uint8_t[]> buffers[2];
    int current = 0;
    std::int64_t bufferPos = 0;
    std::size_t bufferLen = 0;
    std::int64_t bytesRead = 0;
    std::int64_t refills = 0;
};

} // namespace snipora
