/*
 * Fills Info for one file: its tags and its first frame's format come from a stream layout, the
 * playing length from the player, and the average bitrate from whichever source gives one first.
 * The player is opened only to get the length and is closed again, and it is closed once more when
 * the object is destroyed.
 */
#include "engine/OrvoMp3.h"

#include "engine/AverageBitrate.h"
#include "engine/FrameIndex.h"
#include "engine/FrameWalker.h"
#include "engine/Id3v1Tag.h"
#include "engine/LengthOnlyPlayer.h"
#include "engine/MpegFrame.h"
#include "engine/StreamLayout.h"

#include <sys/stat.h>

TOrvoMP3::TOrvoMP3(const std::string& FileName)
    : TOrvoMP3(std::make_unique<snipora::LengthOnlyPlayer>(), FileName) {}

TOrvoMP3::TOrvoMP3(std::unique_ptr<snipora::IMediaPlayer> player, const std::string& FileName)
    : Player(std::move(player)) {
    struct stat st {};
    // A missing path, a directory or an empty name leaves Info at its defaults instead of loading.
    if (!FileName.empty() && ::stat(FileName.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        LoadFile(FileName);
}

TOrvoMP3::~TOrvoMP3() {
    Player->Close();
}

void TOrvoMP3::LoadFile(const std::string& FileName) {
    // Info is reset first so that nothing of a previous file survives, and so that a non-MP3 keeps
    // IsMp3 false with only its size and leading-tag figures set.
    Info = TMp3DataInfo{};
    Info.FileName = FileName;
    snipora::SourceFile source(FileName);
    Info.FileSize = source.Size();
    const snipora::StreamLayout layout = snipora::DescribeStream(source);
    Info.Id3v2Size = layout.start.id3v2Size;
    Info.ZeroPad = layout.start.zeroPad;
    if (!layout.IsMp3())
        return;
    if (const auto& frame = layout.format) {
        Info.Version = snipora::VersionNumber(frame->version);
        Info.Layer = frame->layer;
        Info.Bitrate = frame->bitrate;
        Info.SampleRate = frame->sampleRate;
        Info.Padding = frame->padding;
        Info.Mono = frame->mono;
        Info.FrameSize = frame->length;
        Info.Xing = snipora::IsVbrInfoFrame(source, layout.FirstFrame(), *frame);
    }
    Info.IsMp3 = true;
    Info.Id3v1Size = layout.trailing.id3v1Size;
    Info.ApeSize = layout.trailing.apeSize;
    if (layout.trailing.id3v1Size != 0)
        Info.Id3Tag = snipora::DecodeId3v1Tag(layout.trailing.id3v1);
    const std::optional<std::int32_t> told = snipora::InfoFrameAverage(source, layout);
    Player->SetFileName(FileName);
    Player->Open();
    Player->SetTimeFormat(tfMilliseconds);
    Info.Duration = Player->Length();
    // A player that walked every frame to tell the length has what the average needs.
    if (told) {
        Info.AverageBitrate = *told;
    } else if (const auto frames = Player->Frames()) {
        Info.AverageBitrate = snipora::WalkedAverage(*frames);
    } else if (const auto walked =
                   snipora::FrameIndex::Build(source, snipora::FrameIndex::Use::LengthOnly)) {
        Info.AverageBitrate = snipora::WalkedAverage(*walked);
    }
    Player->Close();
}
