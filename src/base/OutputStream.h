#pragma once

#include "base/SpareBuffer.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace snipora {

// Appends to an open file, a pipe or a terminal, through a buffer. Ranges of another file are
// read once into the buffer and written from there, which beats copying inside the kernel
// (copy_file_range) for the ranges of a clip. Failing writes raise WriteError naming the
// output, failing reads ReadError naming the source.
class OutputStream {
public:
    static constexpr std::size_t Capacity = SpareBufferSize;

    // The descriptor stays the caller's; name is how errors call the output.
    OutputStream(int fd, std::string name);
    ~OutputStream();
    OutputStream(const OutputStream&) = delete;
    OutputStream& operator=(const OutputStream&) = delete;

    void Write(const void* data, std::size_t n);
    // Appends the n bytes at offset of the source file, showing each block read to seen when
    // given. A source that ends before them was cut short: ReadError.
    using BytesSeen = std::function<void(const std::uint8_t*, std::size_t)>;
    void CopyFrom(int sourceFd, const std::string& sourceName, std::int64_t offset, std::int64_t n,
                  const BytesSeen& seen = {});
    // Writes n bytes over ones already written at offset, as a header that is known only at
    // the end (files only).
    void Overwrite(std::int64_t offset, const void* data, std::size_t n);
    void Flush();
    // Flushes and gives the buffer's memory back, for a stream that stays open while many
    // others are written (the pieces of a split); a later write takes a new buffer.
    void Release();
    // Bytes appended so far, buffered or not.
    std::int64_t Size() const { return written + static_cast<std::int64_t>(bufferLen); }

private:
    std::uint8_t* Buffer();
    void WriteAll(const std::uint8_t* data, std::size_t n);

    int fd;
    std::string name;
    std::unique_ptr<std::uint8_t[]> buffer;
    std::size_t bufferLen = 0;
    std::int64_t written = 0;
};

} // namespace snipora
