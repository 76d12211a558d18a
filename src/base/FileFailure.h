#pragma once

#include <string>
#include <system_error>
#include <utility>

namespace snipora {

// Why a job failed, the one failure type every layer returns: what is at fault (kind), the file
// it concerns (file: the output, the source or a piece; empty where the caller's own request
// says), the line of a sheet or list it concerns (0 for none), the system's error behind it (0
// when none) and what else it concerns: the folder, the file read from, or for NotRegularFile
// the kind of file found ("a FIFO"). Text() is the same whatever file and line say, so that each
// front end puts them where its messages want them.
struct FileFailure {
    enum class Kind {
        None,
        NoFileName,        // empty, or ends in a folder separator
        NoFolder,          // the folder is not there, or a part of the path is not a folder
        FolderNotWritable, // no permission, read-only file system
        NameTooLong,
        IsFolder,
        NotRegularFile,  // a device, FIFO or socket: never replaced
        DeletedFile,     // a name like /proc/self/fd/N for a file no longer in any folder
        WriteProtected,  // the file is there but may not be written
        MountPoint,      // something is mounted on the name, so it cannot be replaced
        CannotCreate,    // any other refusal of the folder
        CannotReplace,   // the finished file could not take the name
        WriteError,      // disk full, quota, I/O error
        ReadError,       // the file read from failed
        SourceNotOpened, // the file to read from cannot be opened; about is the whole reason
        SameFile,        // the output is the file read from
        SourceGone,      // the file to read from is no longer there
        NotMp3,          // nothing to cut from
        NoAudio,         // nothing would be written but a tag
        RangeRefused,    // the range asks for what the source cannot give; about says what
        StreamRefused,   // the source's frames stand in the way of the cut; about says how
    };

    FileFailure() = default;
    FileFailure(Kind kind, int error = 0, std::string about = {}, std::string file = {},
                int line = 0)
        : kind(kind), error(error), about(std::move(about)), file(std::move(file)), line(line) {}

    Kind kind = Kind::None;
    int error = 0;
    std::string about;
    std::string file;
    int line = 0;

    explicit operator bool() const { return kind != Kind::None; }
    // One line for a person, to follow the name of the file asked for:
    // "is a folder; give a file name".
    std::string Text() const;
};

// A failed write or read, raised with the name of the file in its text.
class WriteError : public std::system_error {
public:
    WriteError(int error, const std::string& fileName);
};
class ReadError : public std::system_error {
public:
    ReadError(int error, const std::string& fileName);
};

} // namespace snipora
