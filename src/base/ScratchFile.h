#pragma once

#include "base/FileFailure.h"
#include "base/OutputStream.h"

#include <memory>
#include <string>

namespace snipora {

// A file without a name in the temporary folder, for output that must be complete before it
// goes anywhere (a clip whose first bytes are known only at its end, bound for a pipe). It is
// gone when closed, whatever happens to the process.
class ScratchFile {
public:
    // Null, with the reason in failure, when the temporary folder takes no file.
    static std::unique_ptr<ScratchFile> Create(FileFailure& failure);
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    OutputStream& Output() { return output; }
    // Everything written, to fd, which name calls in error texts. Raises WriteError.
    void CopyTo(int fd, const std::string& name);

private:
    explicit ScratchFile(int fd);

    int fd;
    OutputStream output;
};

} // namespace snipora
