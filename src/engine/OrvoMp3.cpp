#include "engine/OrvoMp3.h"

#include "engine/AverageBitrate.h"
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
    if (!FileName.empty() && ::stat(FileName.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        LoadFile(FileName);
}

TOrvoMP3::~TOrvoMP3() {
    Player->Close();
}

void TOrvoMP3::LoadFile(const std::string& FileName) {
    Info = TMp3DataInfo{};
    Info.FileName = FileName;
    {
        snipora::SourceFile source(FileName);
        Info.FileSize = source.Size();
        const snipora::StreamStart start = snipora::FindFirstFrame(source);
        Info.Id3v2Size = start.id3v2Size;
        Info.ZeroPad = start.zeroPad;
        if (!start.isMp3)
            return;
        if (const auto frame = ReadFrameHeader(start.header.data())) {
            Info.Version = frame->version;
            Info.Layer = frame->layer;
            Info.Bitrate = frame->bitrate;
            Info.SampleRate = frame->sampleRate;
            Info.Padding = frame->padding;
            Info.Mono = frame->mono;
            Info.FrameSize = frame->length;
            Info.Xing = snipora::IsVbrInfoFrame(source, start.FirstFrame(), *frame);
        }
        Info.IsMp3 = true;
        const snipora::TrailingTags tags = snipora::FindTrailingTags(source);
        Info.Id3v1Size = tags.id3v1Size;
        Info.ApeSize = tags.apeSize;
        if (tags.id3v1Size != 0)
            Info.Id3Tag = snipora::DecodeId3v1Tag(tags.id3v1);
        Info.AverageBitrate = snipora::VariableBitrateAverage(
            source, start.FirstFrame(), snipora::AudioEnd(Info.FileSize, tags));
    }
    Player->SetFileName(FileName);
    Player->Open();
    Player->SetTimeFormat(tfMilliseconds);
    Info.Duration = Player->Length();
    Player->Close();
}
