#include "engine/OrvoMp3.h"

#include "engine/Clip.h"
#include "engine/Id3v1Tag.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

bool SourceIsGone(const std::string& fileName) {
    struct stat st {};
    return ::stat(fileName.c_str(), &st) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

} // namespace

// The window's Save: the frames the selection covers, as the design copies them, in the one
// clip pipeline. A selection of frames with different bitrates also gets an information frame,
// without which players guess its length from the first frame's bitrate.
bool TOrvoMP3::SaveClip(std::int32_t Start, std::int32_t End, const std::string& OutName,
                        TId3v1Tag NewTag, std::int64_t& BytesWritten, std::int64_t& ClipMs) {
    using Kind = snipora::FileFailure::Kind;
    SaveFailure = {};
    if (!Info.IsMp3) {
        SaveFailure.kind = Kind::NotMp3;
        return false;
    }
    if (SourceIsGone(Info.FileName)) {
        SaveFailure = {Kind::SourceGone, ENOENT, Info.FileName};
        return false;
    }
    snipora::ClipRequest request;
    request.source = Info.FileName;
    request.start = {Start, false};
    request.end = snipora::CutPoint{End, false};
    request.infoFrameWhenVbr = true;
    request.audioRequired = false;
    if (std::memcmp(NewTag.Marker, "TAG", 3) == 0)
        request.id3v1 = snipora::EncodeId3v1Tag(NewTag);
    request.output = snipora::ClipOutput::File(OutName);

    const snipora::ClipResult result = snipora::MakeClip(request);
    SaveFailure = result.failure;
    // What no caller can set right is raised, as the design raises read and write errors.
    if (SaveFailure.kind == Kind::WriteError)
        throw snipora::WriteError(SaveFailure.error, OutName);
    if (SaveFailure.kind == Kind::ReadError || SaveFailure.kind == Kind::SourceNotOpened) {
        SaveFailure = {Kind::ReadError, SaveFailure.error, Info.FileName};
        throw snipora::ReadError(SaveFailure.error, Info.FileName);
    }
    if (!result)
        return false;
    BytesWritten = result.figures.audioBytes;
    ClipMs = static_cast<std::int64_t>(result.figures.ms);
    return true;
}
