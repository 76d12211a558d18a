/*
 * Keeps the two draggable marker images over the position bar and the two time fields in step.
 * SetupMarkers sets each marker's limits and pictures. A mouse drag moves a marker through
 * FollowMouse, tightens the other marker's limit by MarkerGap and turns the new position into a
 * time with MarkerToTime. Typing a time clamps it and moves the marker through TimeToMarker.
 * StartMarker/EndMarker and StartPoint/EndPoint are shared by all these paths, and a field's Tag
 * of 1 makes the change handler ignore that field.
 */
#include "ui/UnitVE3Zezeva.h"

#include "engine/OrvoMp3.h"
#include "engine/TimeText.h"
#include "ui/GuardedText.h"
#include "ui/MarkerMath.h"

#include <QFile>
#include <exception>
#include <utility>

void TFrmVE3Zezeva::SetupMarkers(bool Enabled) {
    const int left = TrackBarPos->Left();
    const int width = TrackBarPos->Width();
    // Resetting drops any drag in progress and restores the full limits, undoing any narrowing by
    // the other marker.
    StartMarker = {false,    {},  left + 1, left + width - 24, left + 1, left + width - 24,
                   left + 1, this};
    EndMarker = {
        false, {}, left + 7, left + width - 17, left + 7, left + width - 17, left + width - 17,
        this};
    // The start marker sits at its lower limit and the end marker at its upper one; a bar at left
    // 10 with width 300 puts them at 11 and 293.
    ImageStart->SetLeft(StartMarker.MinLeft);
    ImageEnd->SetLeft(EndMarker.MaxLeft);

    // A missing picture must not leave the markers half set up: the rest is done first and
    // the first failure is reported afterwards.
    std::exception_ptr failure;
    const std::pair<TImage*, const char*> pictures[] = {
        {ImageStart, Enabled ? "MarkStart.bmp" : "MarkStartD.bmp"},
        {ImageEnd, Enabled ? "MarkEnd.bmp" : "MarkEndD.bmp"}};
    for (const auto& [marker, file] : pictures) {
        try {
            // AppDir ends in a slash, so the picture name is appended directly.
            marker->LoadFromFile(QFile::decodeName(AppDir.c_str()) + QLatin1String(file));
        } catch (const std::exception&) {
            // The picture is cleared, so a marker never keeps the picture of its other state after
            // a failed load.
            marker->SetPicture({});
            if (!failure)
                failure = std::current_exception();
        }
    }
    // This runs after both loads whether they failed or not, so the enabled state always matches
    // Enabled.
    for (QWidget* control : std::initializer_list<QWidget*>{ImageStart, ImageEnd, LabelStart,
                                                            LabelEnd, RzMaskEdit1, RzMaskEdit2})
        control->setEnabled(Enabled);
    if (failure)
        std::rethrow_exception(failure);
}

namespace {

// The mouse point in the coordinates of the window the marker limits are measured in.
QPoint HostPoint(TImage& image, const TMarkerDrag& marker, int x, int y) {
    // Host coordinates are used because the image's own coordinates shift as the image moves,
    // which would make each move distort the next.
    return image.mapTo(marker.Host, QPoint(x, y));
}

// Moves a dragged marker after the mouse, within its limits; true when it moved. While the
// mouse is beyond a limit the marker stays put and LastMouse keeps the grab point.
bool FollowMouse(TImage& image, TMarkerDrag& marker, QPoint mouse) {
    // With the image at 100, the grab at x 50 and the mouse now at 58, the candidate is 108; it is
    // then clamped to the limits.
    int candidate = image.Left() + (mouse.x() - marker.LastMouse.x());
    if (candidate < marker.MinLeft)
        candidate = marker.MinLeft;
    else if (candidate > marker.MaxLeft)
        candidate = marker.MaxLeft;
    if (candidate == image.Left())
        return false;
    image.SetLeft(candidate);
    marker.LastMouse = mouse;
    marker.CurrentLeft = candidate;
    return true;
}

// The gap kept between the two markers, in pixels.
constexpr int MarkerGap = 7;

} // namespace

// 0 selects the start marker and 1 the end; a disabled marker is left alone, and its time is not
// changed.
void TFrmVE3Zezeva::MarkerToTime(int Marker) {
    if (Marker == 0 && ImageStart->Enabled()) {
        // The time comes from the bar's maximum and the marker's current geometry.
        StartPoint = ::MarkerTime(TrackBarPos->maximum(), StartMarker);
        SetTextGuarded(*RzMaskEdit1, QString::fromStdString(MsToTimeText(StartPoint)));
    } else if (Marker == 1 && ImageEnd->Enabled()) {
        EndPoint = ::MarkerTime(TrackBarPos->maximum(), EndMarker);
        SetTextGuarded(*RzMaskEdit2, QString::fromStdString(MsToTimeText(EndPoint)));
    }
}

void TFrmVE3Zezeva::TimeToMarker(int Marker, std::int64_t Time) {
    const std::int64_t duration = Mp3Engine->Info.Duration;
    if (Marker == 0 && ImageStart->Enabled()) {
        StartPoint = Time;
        // When MarkerLeft yields no position, the time is still stored but the marker and the
        // other marker's limit stay as they were.
        if (const auto left = MarkerLeft(Time, duration, StartMarker)) {
            StartMarker.CurrentLeft = *left;
            ImageStart->SetLeft(*left);
            // After the start marker moves, the end marker may come no closer than MarkerGap to
            // it; the end branch does the same for the start marker's upper limit.
            EndMarker.MinLeft = ImageStart->Left() + MarkerGap;
        }
    } else if (Marker == 1 && ImageEnd->Enabled()) {
        EndPoint = Time;
        if (const auto left = MarkerLeft(Time, duration, EndMarker)) {
            EndMarker.CurrentLeft = *left;
            ImageEnd->SetLeft(*left);
            StartMarker.MaxLeft = ImageEnd->Left() - MarkerGap;
        }
    }
}

void TFrmVE3Zezeva::ImageStartMouseDown(QObject*, Qt::MouseButton Button, Qt::KeyboardModifiers,
                                        int X, int Y) {
    // Without playing time every pixel means 0 ms: the markers stay at home.
    if (!ImageStart->Enabled() || Button != Qt::LeftButton || TrackBarPos->maximum() <= 0)
        return;
    // The press point becomes the baseline that the first move is measured from.
    StartMarker.LastMouse = HostPoint(*ImageStart, StartMarker, X, Y);
    StartMarker.Dragging = true;
    // Raised so the dragged marker is drawn above the other one when they are close.
    ImageStart->raise();
}

void TFrmVE3Zezeva::ImageStartMouseMove(QObject*, Qt::KeyboardModifiers, int X, int Y) {
    if (!ImageStart->Enabled() || !StartMarker.Dragging)
        return;
    if (FollowMouse(*ImageStart, StartMarker, HostPoint(*ImageStart, StartMarker, X, Y))) {
        EndMarker.MinLeft = ImageStart->Left() + MarkerGap;
        MarkerToTime(0);
    }
}

void TFrmVE3Zezeva::ImageStartMouseUp(QObject* Sender, Qt::MouseButton, Qt::KeyboardModifiers Shift,
                                      int X, int Y) {
    // The release point gets one last move, so a drag that ends with a jump still counts before
    // Dragging is cleared.
    ImageStartMouseMove(Sender, Shift, X, Y);
    StartMarker.Dragging = false;
}

void TFrmVE3Zezeva::ImageEndMouseDown(QObject*, Qt::MouseButton Button, Qt::KeyboardModifiers,
                                      int X, int Y) {
    if (!ImageEnd->Enabled() || Button != Qt::LeftButton || TrackBarPos->maximum() <= 0)
        return;
    EndMarker.LastMouse = HostPoint(*ImageEnd, EndMarker, X, Y);
    EndMarker.Dragging = true;
    ImageEnd->raise();
}

void TFrmVE3Zezeva::ImageEndMouseMove(QObject*, Qt::KeyboardModifiers, int X, int Y) {
    if (!ImageEnd->Enabled() || !EndMarker.Dragging)
        return;
    if (FollowMouse(*ImageEnd, EndMarker, HostPoint(*ImageEnd, EndMarker, X, Y))) {
        StartMarker.MaxLeft = ImageEnd->Left() - MarkerGap;
        MarkerToTime(1);
    }
}

void TFrmVE3Zezeva::ImageEndMouseUp(QObject* Sender, Qt::MouseButton, Qt::KeyboardModifiers Shift,
                                    int X, int Y) {
    ImageEndMouseMove(Sender, Shift, X, Y);
    EndMarker.Dragging = false;
}

void TFrmVE3Zezeva::RzMaskEdit1Change(QObject* Sender) {
    // One handler serves both fields, and Sender picks which; anything other than RzMaskEdit1 is
    // treated as the end field.
    const bool start = Sender == RzMaskEdit1;
    TRzMaskEdit& field = start ? *RzMaskEdit1 : *RzMaskEdit2;
    // Tag is 1 while this handler writes the field itself, so the SetText below does not re-enter
    // it.
    if (field.Tag == 1)
        return;
    // The start is clamped to [0, EndPoint] and the end to [StartPoint, Duration]; typing one hour
    // as the end of a three-minute file yields the duration.
    const std::int64_t lower = start ? 0 : StartPoint;
    const std::int64_t upper = start ? EndPoint : Mp3Engine->Info.Duration;
    std::int64_t time = TimeTextToMs(NormalizeTimeText(field.Text().toStdString()));
    if (time < lower)
        time = lower;
    else if (time > upper)
        time = upper;

    const QString text = QString::fromStdString(MsToTimeText(time));
    if (text != field.Text()) {
        field.Tag = 1;
        // The selection is saved and restored, so the caret stays in place while the text is
        // rewritten under the typing.
        const int selStart = field.SelStart();
        const int selLength = field.SelLength();
        field.SetText(text);
        field.SetSelStart(selStart);
        field.SetSelLength(selLength);
        field.Tag = 0;
    }
    // The marker follows even when the text was already correct.
    TimeToMarker(start ? 0 : 1, time);
}

void TFrmVE3Zezeva::TrackBarPosChange(QObject*) {
    // The label shows the bar's value, read as milliseconds, in time text form.
    Label1->SetCaption(QString::fromStdString(MsToTimeText(TrackBarPos->value())));
}
