/*
 * Buffers appended bytes and writes them to a descriptor, taking the buffer from the spare pool
 * only when first needed and giving it back on Release or destruction. Write, CopyFrom and
 * Overwrite flush pending bytes before writing past the buffer, so the file gets bytes in the
 * order they were appended. The written count grows only by what the kernel accepted.
 */
#include "base/OutputStream.h"

#include "base/FileFailure.h"
#include "base/SpareBuffer.h"
#include "base/SystemCalls.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace snipora {

OutputStream::OutputStream(int fd, std::string name) : fd(fd), name(std::move(name)) {}

OutputStream::~OutputStream() {
    // Bytes still buffered are dropped here, not written; callers Flush or Release before the
    // stream goes away.
    GiveBackSpareBuffer(std::move(buffer));
}

std::uint8_t* OutputStream::Buffer() {
    if (!buffer)
        buffer = TakeSpareBuffer();
    return buffer.get();
}

void OutputStream::Release() {
    Flush();
    GiveBackSpareBuffer(std::move(buffer));
}

void OutputStream::Write(const void* data, std::size_t n) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    // A long block is written from where it is instead of being copied through the buffer.
    if (n >= Capacity / 2) {
        Flush();
        WriteAll(bytes, n);
        return;
    }
    while (n > 0) {
        // Flushing only when the buffer is full lets, for example, three short writes share one
        // write call.
        if (bufferLen == Capacity)
            Flush();
        const std::size_t take = std::min(n, Capacity - bufferLen);
        std::memcpy(Buffer() + bufferLen, bytes, take);
        bufferLen += take;
        bytes += take;
        n -= take;
    }
}

void OutputStream::Flush() {
    const std::size_t n = bufferLen;
    // bufferLen is reset before writing, so a thrown WriteError leaves nothing for a later Flush
    // to write again.
    bufferLen = 0;
    // buffer.get() is null when nothing was ever buffered; n is then 0, so WriteAll does nothing.
    WriteAll(buffer.get(), n);
}

void OutputStream::WriteAll(const std::uint8_t* data, std::size_t n) {
    while (n > 0) {
        const ssize_t put = Sys().write(fd, data, n);
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            throw WriteError(errno, name);
        // A write that accepts no bytes would loop forever; it is reported as a full disk.
        if (put == 0)
            throw WriteError(ENOSPC, name);
        data += put;
        n -= static_cast<std::size_t>(put);
        written += put;
    }
}

void OutputStream::CopyFrom(int sourceFd, const std::string& sourceName, std::int64_t offset,
                            std::int64_t n, const BytesSeen& seen) {
    Flush();
    std::uint8_t* const block = Buffer();
    while (n > 0) {
        const auto want = static_cast<std::size_t>(std::min<std::int64_t>(n, Capacity));
        const ssize_t got = ::pread(sourceFd, block, want, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw ReadError(errno, sourceName);
        // The file ended early: it was cut short while it was being read.
        if (got == 0)
            throw ReadError(ENODATA, sourceName);
        const auto length = static_cast<std::size_t>(got);
        if (seen)
            seen(block, length);
        WriteAll(block, length);
        offset += got;
        n -= got;
    }
}

void OutputStream::Overwrite(std::int64_t offset, const void* data, std::size_t n) {
    Flush();
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    while (n > 0) {
        const ssize_t put = ::pwrite(fd, bytes, n, offset);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            throw WriteError(put < 0 ? errno : ENOSPC, name);
        bytes += put;
        offset += put;
        n -= static_cast<std::size_t>(put);
    }
}

} // namespace snipora
