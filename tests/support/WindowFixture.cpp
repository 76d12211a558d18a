/*
 * Drives the real main window the way a user would: the constructor shows it and waits until it is
 * exposed, Open queues a dialog answer before clicking the button, and Drag and Type send mouse
 * and key events through QTest. The dialogs object is pointed at the form here, so its busy-panel
 * record can read this window.
 */
#include "support/WindowFixture.h"

#include "support/FakeSinkPlayer.h"

#include <QTest>

TWindowFixture::TWindowFixture(std::unique_ptr<snipora::IMediaPlayer> player)
    : form(player ? std::move(player) : FakeSinkPlayer(Sink)) {
    // Set only once form exists, because dialogs is built before it; any message box shown earlier
    // records false.
    dialogs.Form = &form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        qFatal("the main window was never shown");
}

QString TWindowFixture::WriteTaggedFile(const QString& name) {
    Mp3Fixture::TTag tag;
    tag.Title = "Evening  ";
    tag.Artist = "Quartet";
    tag.Album = "Live";
    tag.Year = "1999";
    tag.Comment = "first take";
    tag.Track = 7;
    tag.Genre = 8;
    const QString path = Path(name);
    // The ID3v1 tag is appended after the audio frames, at the end of the file where that tag
    // format lives.
    Mp3Fixture::Write(path, Mp3Fixture::Frames(2500) + Mp3Fixture::Id3v1(tag));
    return path;
}

void TWindowFixture::Open(const QString& path) {
    // The answer must be queued before the click so that it is waiting when the Open button asks
    // the dialogs for a file.
    dialogs.OpenAnswers.append(path);
    QTest::mouseClick(form.BtnOpenMp3, Qt::LeftButton);
}

void TWindowFixture::Drag(TImage* marker, std::initializer_list<int> offsets) {
    // The markers may overlap; each is grabbed by the side the other never covers.
    const QPoint grab(marker == form.ImageStart ? 3 : 12, 8);
    QTest::mousePress(marker, Qt::LeftButton, {}, grab);
    // Positions stay relative to where the marker was pressed, as the mouse does.
    const QPoint origin = marker->mapTo(&form, grab);
    QPoint last = origin;
    for (int offset : offsets) {
        last = origin + QPoint(offset, 0);
        // Each move goes to the form, not the marker, so the positions stay in form coordinates
        // while the marker itself moves.
        QTest::mouseMove(&form, last);
    }
    // Released where the last move ended, or at the press point when no offsets are given.
    QTest::mouseRelease(&form, Qt::LeftButton, {}, last);
}

void TWindowFixture::Type(TRzMaskEdit* field, int position, const QString& keys) {
    field->setFocus();
    field->setCursorPosition(position);
    QTest::keyClicks(field, keys);
}
