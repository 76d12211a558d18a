/*
 * Turns a file operation's outcome into the words shown after a file's name, and defines the read
 * and write exceptions that carry an errno value. The kind chooses the wording; `about` supplies a
 * folder, a file type or a reason; and a nonzero error adds the system's message in parentheses.
 */
#include "base/FileFailure.h"

#include <cstring>

namespace snipora {
namespace {

// Error 0 gives empty text, so outcomes without an errno value get no empty "()". A nonzero code
// gives a space and strerror's message in parentheses.
std::string SystemText(int error) {
    return error == 0 ? std::string() : std::string(" (") + std::strerror(error) + ")";
}

} // namespace

std::string FileFailure::Text() const {
    const std::string why = SystemText(error);
    // Each text starts with a verb so that it reads as the rest of a sentence beginning with the
    // file's name.
    switch (kind) {
    case Kind::None:
        return "was written";
    case Kind::NoFileName:
        return "is not a file name";
    case Kind::NoFolder:
        return "cannot be created: the folder " + about + " is not there" + why;
    case Kind::FolderNotWritable:
        return "cannot be created: the folder " + about + " is not writable" + why;
    case Kind::NameTooLong:
        return "cannot be created: the name is too long" + why;
    case Kind::IsFolder:
        return "is a folder; give a file name";
    case Kind::NotRegularFile:
        return "is " + about + ", not a regular file; it was left as it is";
    case Kind::DeletedFile:
        return "names a deleted file; nothing was written";
    case Kind::WriteProtected:
        return "is write-protected; it was left as it is" + why;
    case Kind::MountPoint:
        return "has something mounted on it and cannot be replaced; it was left as it is" + why;
    case Kind::CannotCreate:
        return "cannot be created in the folder " + about + why;
    case Kind::CannotReplace:
        return "cannot be replaced; it was left as it is" + why;
    case Kind::WriteError:
        return "cannot be written" + why;
    case Kind::ReadError:
        return "cannot be written: " + about + " cannot be read" + why;
    case Kind::SourceNotOpened:
        return "cannot be written: " + about;
    case Kind::SameFile:
        return "is the input file; choose another name";
    case Kind::SourceGone:
        return "cannot be written: " + about + " is gone";
    case Kind::NotMp3:
        return "cannot be written: no MP3 file is open";
    case Kind::NoAudio:
        return "not written: the range holds no audio";
    // Both refusals share one wording; `about` carries the reason.
    case Kind::RangeRefused:
    case Kind::StreamRefused:
        return "not written: " + about;
    }
    // Reached only for a kind value outside the enumerators, such as one cast from a number.
    return "cannot be written";
}

// With generic_category the code is read as an errno value, and std::system_error adds the
// system's message after "Cannot write" and the name.
WriteError::WriteError(int error, const std::string& fileName)
    : std::system_error(error, std::generic_category(), "Cannot write " + fileName) {}

ReadError::ReadError(int error, const std::string& fileName)
    : std::system_error(error, std::generic_category(), "Cannot read " + fileName) {}

} // namespace snipora
