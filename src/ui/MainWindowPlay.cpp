#include "ui/UnitVE3Zezeva.h"

#include "engine/OrvoMp3.h"
#include "platform/Dialogs.h"
#include "ui/FailureMessage.h"
#include "ui/UnitPlayMsg.h"

#include <QFile>

#include <cstdint>
#include <exception>

namespace {

// Starts playback from `from` to the end of the file and locks what must not change while it
// plays; false when nothing plays.
bool StartPlayback(TFrmVE3Zezeva& form, std::int64_t from) {
    if (from >= form.Mp3Engine->Info.Duration)
        return false;
    try {
        if (!form.Mp3Engine->PlayRange(from, form.TrackBarPos->maximum()))
            return false;
    } catch (...) {
        snipora::ShowFileFailure(form, snipora::TFileTask::Play,
                                 QFile::decodeName(form.Mp3Engine->Info.FileName.c_str()),
                                 std::current_exception());
        return false;
    }
    form.TrackBarPos->setEnabled(false);
    form.BtnStop->setEnabled(true);
    // Space and Enter then stop what they started.
    form.BtnStop->setFocus();
    form.BtnPlayStart->setEnabled(false);
    form.BtnSaveMp3->setEnabled(false);
    return true;
}

void StartPoll(TFrmVE3Zezeva& form) {
    form.TimerPos->Tag = 1;
    form.TimerPos->SetEnabled(true);
}

// Playback is over. Play, Save and the position bar come back only for a loaded file: a
// failed open in between leaves nothing to play or save.
void ShowIdle(TFrmVE3Zezeva& form) {
    const bool loaded = form.Mp3Engine->Info.IsMp3;
    form.TrackBarPos->setEnabled(loaded);
    form.BtnPlayStart->setEnabled(loaded);
    // The keyboard goes back to Play only from Stop, which it could not stay on; a field the
    // user is typing in keeps it.
    if (loaded && form.focusWidget() == form.BtnStop)
        form.BtnPlayStart->setFocus();
    form.BtnStop->setEnabled(false);
    form.BtnSaveMp3->setEnabled(loaded);
}

// The position bar takes the low 32 bits, as its Position property does.
int BarPosition(std::int64_t ms) {
    return static_cast<std::int32_t>(ms);
}

} // namespace

void TFrmVE3Zezeva::BtnPlayStartClick(QObject*) {
    switch (ShowPlayStartDialog()) {
    case 0:
        PlayFromStartTag();
        break;
    case 1:
        PlayFromEndTag();
        break;
    case 2:
        PlayFromCurrent();
        break;
    default:
        break;
    }
}

int TFrmVE3Zezeva::ShowPlayStartDialog() {
    if (!FrmPlayMsg)
        FrmPlayMsg = new TFrmPlayMsg(this);
    FrmPlayMsg->ApplyTexts();
    if (Dialogs().ShowModal(*FrmPlayMsg) != mrOk)
        return -1;
    return FrmPlayMsg->GetPlayChoice();
}

void TFrmVE3Zezeva::PlayFromStartTag() {
    if (!StartPlayback(*this, StartPoint))
        return;
    TrackBarPos->setValue(BarPosition(StartPoint));
    StartPoll(*this);
}

void TFrmVE3Zezeva::PlayFromEndTag() {
    if (!StartPlayback(*this, EndPoint))
        return;
    TrackBarPos->setValue(BarPosition(EndPoint));
    StartPoll(*this);
}

void TFrmVE3Zezeva::PlayFromCurrent() {
    if (!StartPlayback(*this, TrackBarPos->value()))
        return;
    StartPoll(*this);
}

void TFrmVE3Zezeva::TimerPosTimer(QObject*) {
    if (Mp3Engine->IsStopped()) {
        TimerPos->SetEnabled(false);
        ShowIdle(*this);
    }
    if (TimerPos->Tag != 1) {
        TimerPos->SetEnabled(false);
        return;
    }
    const std::int64_t position = Mp3Engine->PlayPosition();
    if (position >= 0)
        TrackBarPos->setValue(BarPosition(position));
}

void TFrmVE3Zezeva::BtnStopClick(QObject*) {
    Mp3Engine->Stop();
    TimerPos->SetEnabled(false);
    ShowIdle(*this);
}
