#pragma once

#include "base/SpareBuffer.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace snipora {

// A file opened read-only and read through one fixed buffer, so that walking it header by header
// costs a system call per buffer, not per read, and memory stays the same whatever its size.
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
    // Bytes read from the file so far: a plan must read only as far as its range needs.
    std::int64_t BytesRead() const { return bytesRead; }

    // The bytes from pos on that are buffered, refilling when pos is not; empty at the end of the
    // file. Valid until the next call. Throws std::system_error when the file cannot be read,
    // or when it ends before the size it had when opened: it was cut short meanwhile.
    std::span<const std::uint8_t> BytesFrom(std::int64_t pos);
    // The n bytes at pos (n <= Capacity), or nullptr when the file ends before pos + n.
    const std::uint8_t* Bytes(std::int64_t pos, std::size_t n) {
        // Walks ask for every frame's bytes: those already buffered come without a call.
        if (pos >= bufferPos &&
            pos + static_cast<std::int64_t>(n) <= bufferPos + static_cast<std::int64_t>(bufferLen))
            return buffer.get() + (pos - bufferPos);
        return BytesRefilling(pos, n);
    }

    // Called before the buffer is read over, so that bytes handed out can still be used: the
    // clip writer writes the frames it was shown straight from the buffer. Empty to stop.
    void BeforeRefill(std::function<void()> hook) { beforeRefill = std::move(hook); }

private:
    const std::uint8_t* BytesRefilling(std::int64_t pos, std::size_t n);
    void Fill(std::int64_t pos);

    std::string name;
    int fd = -1;
    std::int64_t size = 0;
    std::unique_ptr<std::uint8_t[]> buffer;
    std::int64_t bufferPos = 0;
    std::size_t bufferLen = 0;
    std::int64_t bytesRead = 0;
    std::function<void()> beforeRefill;
};

} // namespace snipora
