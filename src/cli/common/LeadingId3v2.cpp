#include "cli/common/LeadingId3v2.h"

#include "base/Descriptor.h"
#include "base/FileFailure.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace snipora {
namespace {

bool ReadAll(int fd, std::uint8_t* data, std::size_t n, const std::string& path) {
    while (n > 0) {
        const ssize_t got = ::read(fd, data, n);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw ReadError(errno, path);
        if (got == 0)
            return false;
        data += got;
        n -= static_cast<std::size_t>(got);
    }
    return true;
}

} // namespace

std::vector<std::uint8_t> ReadLeadingId3v2(const std::string& path) {
    // Not blocking: a named pipe must not hang the run; the clip's own reading refuses it.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.fd < 0)
        throw ReadError(errno, path);
    struct stat st {};
    if (::fstat(file.fd, &st) != 0)
        throw ReadError(errno, path);
    if (!S_ISREG(st.st_mode))
        return {};
    std::vector<std::uint8_t> tag(10);
    if (!ReadAll(file.fd, tag.data(), tag.size(), path))
        return {};
    const bool isTag = tag[0] == 'I' && tag[1] == 'D' && tag[2] == '3' && tag[3] != 0xFF &&
                       tag[4] != 0xFF && (tag[6] | tag[7] | tag[8] | tag[9]) < 0x80;
    if (!isTag)
        return {};
    const std::size_t size = (std::size_t{tag[6]} << 21) | (std::size_t{tag[7]} << 14) |
                             (std::size_t{tag[8]} << 7) | tag[9];
    const bool footer = (tag[5] & 0x10) != 0;
    const std::size_t whole = 10 + size + (footer ? 10 : 0);
    // Up to 256 MB by its header: a broken or hostile file must not make us allocate that.
    if (whole > static_cast<std::size_t>(st.st_size))
        return {};
    tag.resize(whole);
    if (!ReadAll(file.fd, tag.data() + 10, tag.size() - 10, path))
        return {};
    return tag;
}

} // namespace snipora
