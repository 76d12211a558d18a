/*
 * Opens files in the main window through its fixture and checks what the window shows afterwards.
 * The fixture's dialogs answer from queued lists and record messages, errors, open requests and
 * the busy panel. The helpers list the controls, tag edits and property captions that a loaded
 * file fills, and VerifyCleared checks the state a failed open leaves. Files arrive by the Open
 * button, by StartWindow with parsed command-line options, or by a drag-and-drop sent straight to
 * the window. The last two take effect only once the event loop runs, so those tests wait with
 * QTRY_COMPARE.
 */
#include "support/WindowFixture.h"

#include "base/AnsiCodePage.h"
#include "engine/OrvoMp3.h"

#include "support/TestMain.h"
#include "ui/StartWindow.h"

#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>

namespace {

// The controls a loaded file enables and the cleared window disables.
QList<QWidget*> FileControls(TFrmVE3Zezeva& form) {
    return {form.TrackBarPos, form.RzCheckBox1, form.BtnPlayStart, form.BtnSaveMp3,
            form.ImageStart,  form.ImageEnd,    form.LabelStart,   form.LabelEnd,
            form.RzMaskEdit1, form.RzMaskEdit2};
}

// The six tag text edits, in the order the loaded-tag test checks them; the genre is the separate
// combo box RzComboBox1.
QList<TRzEdit*> TagEdits(TFrmVE3Zezeva& form) {
    return {form.RzEdit1, form.RzEdit2, form.RzEdit3, form.RzEdit5, form.RzEdit6, form.RzEdit7};
}

// The property captions for size, encoding, channel mode, sample rate, bitrate and playing time,
// as the loaded-file test checks them.
QList<TLabel*> PropertyLabels(TFrmVE3Zezeva& form) {
    return {form.Label24, form.Label18, form.Label19, form.Label20, form.Label21, form.Label22};
}

// Every tag edit empty and closed, and no genre chosen.
void VerifyTagFieldsEmpty(TFrmVE3Zezeva& form) {
    for (TRzEdit* edit : TagEdits(form)) {
        QVERIFY2(edit->Text().isEmpty(), qPrintable(edit->objectName()));
        QVERIFY2(!edit->isEnabled(), qPrintable(edit->objectName()));
    }
    QCOMPARE(form.RzComboBox1->currentIndex(), -1);
}

// The window as a failed open leaves it: every file control and Stop disabled, the tag box
// unchecked, no tag texts or property captions, and both time fields at zero. The markers are at
// 129 and 560, the bar is at 0 and the busy panel is hidden.
void VerifyCleared(TFrmVE3Zezeva& form) {
    for (QWidget* control : FileControls(form))
        QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));
    QVERIFY(!form.BtnStop->isEnabled());
    QVERIFY(!form.RzCheckBox1->isChecked());
    VerifyTagFieldsEmpty(form);
    for (TLabel* label : PropertyLabels(form))
        QVERIFY2(label->Caption().isEmpty(), qPrintable(label->objectName()));
    QCOMPARE(form.RzMaskEdit1->Text(), QStringLiteral("000:00:00.000"));
    QCOMPARE(form.RzMaskEdit2->Text(), QStringLiteral("000:00:00.000"));
    QCOMPARE(form.ImageStart->Left(), 129);
    QCOMPARE(form.ImageEnd->Left(), 560);
    QCOMPARE(form.TrackBarPos->value(), 0);
    QVERIFY(!form.PanelState->isVisible());
}

// Drags the data over the window and drops it there; true when the window took the drag.
bool DropOn(QWidget& window, const QMimeData& data) {
    // Both events go through sendEvent, so the window handles them before this returns. The drop
    // counts only if both the enter and the drop were accepted.
    const QPoint at(300, 300);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &drop);
    return enter.isAccepted() && drop.isAccepted();
}

// One local-file URL per path, in the given order.
std::unique_ptr<QMimeData> FileDrag(const QStringList& paths) {
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data->setUrls(urls);
    return data;
}

// Opens a file the way a row names: the Open button, the command line or a drop.
void OpenBy(const QString& way, TWindowFixture& window, const QString& path) {
    if (way == QLatin1String("button")) {
        window.Open(path);
    } else if (way == QLatin1String("command line")) {
        snipora::StartWindow(window.form, snipora::ParseStartOptions({path.toStdString()}));
    } else {
        QVERIFY(DropOn(window.form, *FileDrag({path})));
    }
    // The command line and a drop open once the event loop runs.
    QTRY_COMPARE(window.form.Label12->Caption(), path);
}

} // namespace

class OpenWindowTest : public QObject {
    Q_OBJECT

private slots:
    // The bitrate caption for constant-bitrate files with and without an information frame, and
    // for a variable-bitrate file with a Xing frame.
    void bitrateIsTheAverageForAVariableBitrate_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("shown");
        QTest::newRow("CBR") << "lame-cbr-stereo-44k.mp3"
                             << "64 Kbps";
        QTest::newRow("CBR without an information frame") << "twolame-layer2-48k.mp2"
                                                          << "96 Kbps";
        QTest::newRow("VBR with a Xing frame") << "lame-vbr-stereo-44k.mp3"
                                               << "VBR";
    }

    void bitrateIsTheAverageForAVariableBitrate() {
        QFETCH(QString, file);
        QFETCH(QString, shown);
        TWindowFixture window;
        window.Open(QStringLiteral(SNIPORA_TEST_DATA "/") + file);
        const TMp3DataInfo& info = window.form.Mp3Engine->Info;
        // A variable bitrate shows the engine's average, which must differ from the frame's
        // bitrate, followed by VBR.
        if (shown == QLatin1String("VBR")) {
            QVERIFY(info.AverageBitrate > 0 && info.AverageBitrate != info.Bitrate);
            shown = QString::number(info.AverageBitrate) + QStringLiteral(" Kbps VBR");
        }
        QCOMPARE(window.form.Label21->Caption(), shown);
        // The caption fits its page.
        const TLabel* label = window.form.Label21;
        // The text's right end, measured in the label's own font, must not pass the parent's
        // width.
        QVERIFY(label->x() + QFontMetrics(label->font()).horizontalAdvance(shown) <=
                label->parentWidget()->width());
    }

    void showsPropertiesTagAndSelectsTheWholeFile() {
        TWindowFixture window;
        const QString path = window.WriteTaggedFile();
        window.Open(path);

        TFrmVE3Zezeva& form = window.form;
        QCOMPARE(form.Label12->Caption(), path);
        QCOMPARE(form.Label24->Caption(), QStringLiteral("938 KB"));
        QCOMPARE(form.Label18->Caption(), QStringLiteral("MPEG 1 Layer 3"));
        QCOMPARE(form.Label19->Caption(), form.Ms_Stereo);
        QCOMPARE(form.Label20->Caption(), QStringLiteral("48000 Hz"));
        QCOMPARE(form.Label21->Caption(), QStringLiteral("128 Kbps"));
        QCOMPARE(form.Label22->Caption(), QStringLiteral("000:01:00.000"));
        QCOMPARE(form.Label1->Caption(), QStringLiteral("00:00:00.000"));

        QVERIFY(form.RzCheckBox1->isChecked());
        // The title keeps the tag's trailing spaces.
        QCOMPARE(form.RzEdit1->Text(), QStringLiteral("Evening  "));
        QCOMPARE(form.RzEdit2->Text(), QStringLiteral("Quartet"));
        QCOMPARE(form.RzEdit3->Text(), QStringLiteral("Live"));
        QCOMPARE(form.RzEdit5->Text(), QStringLiteral("7"));
        QCOMPARE(form.RzEdit6->Text(), QStringLiteral("1999"));
        QCOMPARE(form.RzEdit7->Text(), QStringLiteral("first take"));
        QCOMPARE(form.RzComboBox1->currentIndex(), 8);
        for (TRzEdit* edit : TagEdits(form))
            QVERIFY2(edit->isEnabled(), qPrintable(edit->objectName()));

        // Opening selects the whole file: the start is 0, and the end and bar maximum are at the
        // 60000 ms playing time.
        QCOMPARE(form.StartPoint, 0);
        QCOMPARE(form.EndPoint, 60000);
        QCOMPARE(form.TrackBarPos->maximum(), 60000);
        QCOMPARE(form.RzMaskEdit1->Text(), QStringLiteral("000:00:00.000"));
        QCOMPARE(form.RzMaskEdit2->Text(), QStringLiteral("000:01:00.000"));
        for (QWidget* control : FileControls(form))
            QVERIFY2(control->isEnabled(), qPrintable(control->objectName()));
        QVERIFY(!form.BtnStop->isEnabled());
        // ImageFileState1 shows for a loaded file and ImageFileState2 for a failed open.
        QVERIFY(form.ImageFileState1->isVisible());
        QVERIFY(!form.ImageFileState2->isVisible());
        QVERIFY(!form.PanelState->isVisible());
        QVERIFY(window.dialogs.Messages.empty());
    }

    void leavesTagFieldsEmptyForAFileWithoutTag() {
        TWindowFixture window;
        // A tagged file is opened first, so the test shows that the next open clears its tag
        // texts.
        window.Open(window.WriteTaggedFile());
        const QString path = window.Path(QStringLiteral("mono.mp3"));
        // These are 100 frames with no tag; they play 2400 ms, 24 ms each, and show as mono.
        Mp3Fixture::Write(path, Mp3Fixture::Frames(100, true));
        window.Open(path);

        TFrmVE3Zezeva& form = window.form;
        // The tag box stays enabled but unchecked, and the genre combo is disabled along with the
        // edits.
        QVERIFY(form.RzCheckBox1->isEnabled());
        QVERIFY(!form.RzCheckBox1->isChecked());
        VerifyTagFieldsEmpty(form);
        QVERIFY(!form.RzComboBox1->isEnabled());
        QCOMPARE(form.Label19->Caption(), form.Ms_Mono);
        QCOMPARE(form.EndPoint, 2400);
        QCOMPARE(form.RzMaskEdit2->Text(), QStringLiteral("000:00:02.400"));
    }

    void showsTagTextsInTheAnsiCodePage() {
        // Code page 936 stays selected until the end of the test.
        snipora::AnsiCodePage::ScopedSelection chinese(936);
        TWindowFixture window;
        Mp3Fixture::TTag tag;
        tag.Title = "\xD6\xD0\xCE\xC4 "; // "中文 " in code page 936
        const QString path = window.Path(QStringLiteral("chinese.mp3"));
        Mp3Fixture::Write(path, Mp3Fixture::Frames(10) + Mp3Fixture::Id3v1(tag));
        window.Open(path);
        QCOMPARE(window.form.RzEdit1->Text(), QStringLiteral("中文 "));
    }

    void reportsAFileThatIsNoMp3AndClearsTheWindow() {
        TWindowFixture window;
        window.Open(window.WriteTaggedFile());
        const QString path = window.Path(QStringLiteral("notes.mp3"));
        // 4000 bytes of 'x' hold no MPEG frame, so the file is reported as not an MP3.
        Mp3Fixture::Write(path, std::string(4000, 'x'));
        window.Open(path);

        QCOMPARE(window.dialogs.Messages.size(), 1u);
        const auto& message = window.dialogs.Messages.front();
        // The message is the path, a CRLF line break and the window's not-MP3 text, shown as an
        // information box.
        QCOMPARE(message.Text, path + QStringLiteral("\r\n") + window.form.Ms_NotMP3);
        QCOMPARE(message.Caption, window.form.Ms_Info);
        QCOMPARE(message.Icon, QMessageBox::Information);
        QVERIFY(window.dialogs.BusyPanelShown.front());
        VerifyCleared(window.form);
        // The footer still names the failed file, while the failure icon shows.
        QCOMPARE(window.form.Label12->Caption(), path);
        QVERIFY(window.form.ImageFileState2->isVisible());
        QVERIFY(!window.form.ImageFileState1->isVisible());
    }

    void changesNothingWhenTheDialogIsCancelled() {
        TWindowFixture window;
        const QString path = window.WriteTaggedFile();
        window.Open(path);
        // An empty queued answer makes the Open dialog act as cancelled. The loaded file, its
        // selection and its tag must stay as they were.
        window.dialogs.OpenAnswers.append(QString());
        QTest::mouseClick(window.form.BtnOpenMp3, Qt::LeftButton);

        QCOMPARE(window.form.Label12->Caption(), path);
        QCOMPARE(window.form.EndPoint, 60000);
        QVERIFY(window.form.BtnSaveMp3->isEnabled());
        QCOMPARE(window.form.RzEdit1->Text(), QStringLiteral("Evening  "));
        QVERIFY(window.dialogs.Messages.empty());
    }

    void stopsPlaybackAndItsPollBeforeOpening() {
        TWindowFixture window;
        window.Open(window.WriteTaggedFile());
        TFrmVE3Zezeva& form = window.form;
        // Playback runs and the position poll timer is on before the failing open, which must stop
        // both and clear the window.
        QVERIFY(form.Mp3Engine->PlayRange(0, 60000));
        QVERIFY(!form.Mp3Engine->IsStopped());
        form.TimerPos->SetEnabled(true);

        const QString path = window.Path(QStringLiteral("notes.mp3"));
        Mp3Fixture::Write(path, std::string(4000, 'x'));
        window.Open(path);

        QVERIFY(form.Mp3Engine->IsStopped());
        QVERIFY(!form.TimerPos->Enabled());
        VerifyCleared(form);
    }

    void hidesTheBusyPanelWhenAnalysisFails() {
        TWindowFixture window;
        window.Open(window.WriteTaggedFile());
        window.Open(window.Path(QStringLiteral("gone.mp3")));
        // A missing file opened after a loaded one goes to the message box, not to the error box.
        QVERIFY(window.dialogs.Errors.isEmpty());
        QCOMPARE(window.dialogs.Messages.size(), 1u);
        const auto& message = window.dialogs.Messages.front();
        // In the window's language but for the system's own reason.
        QCOMPARE(message.Text, window.Path(QStringLiteral("gone.mp3")) +
                                   QStringLiteral("\r\n无法读取 (No such file or directory)"));
        QCOMPARE(message.Caption, window.form.Ms_Error);
        QCOMPARE(message.Icon, QMessageBox::Critical);
        QVERIFY(!window.dialogs.BusyPanelShown.front());
        VerifyCleared(window.form);
    }

    void reportsMissingMarkerPicturesOnceAndStillLoads() {
        TWindowFixture window;
        const QString path = window.WriteTaggedFile();
        // Pointing AppDir at an empty folder leaves the marker pictures unfound. The window
        // reports this as one error and still loads the file.
        AppDir = window.Path(QStringLiteral("empty/")).toStdString();
        window.Open(path);

        QCOMPARE(window.dialogs.Errors.size(), 1);
        QVERIFY(window.dialogs.Errors.front().contains(QStringLiteral("Mark")));
        TFrmVE3Zezeva& form = window.form;
        QVERIFY(!form.PanelState->isVisible());
        for (QWidget* control : FileControls(form))
            QVERIFY2(control->isEnabled(), qPrintable(control->objectName()));
        QCOMPARE(form.EndPoint, 60000);
        QCOMPARE(form.RzMaskEdit2->Text(), QStringLiteral("000:01:00.000"));
        QCOMPARE(form.Label22->Caption(), QStringLiteral("000:01:00.000"));
    }

    void opensFromTheCommandLineAndByDropAsByTheButton_data() {
        QTest::addColumn<QString>("way");
        // Each opening way is one row, and the next two tests reuse these rows.
        for (const char* way : {"button", "command line", "drop"})
            QTest::newRow(way) << QString::fromLatin1(way);
    }

    void opensFromTheCommandLineAndByDropAsByTheButton() {
        QFETCH(QString, way);
        TWindowFixture window;
        const QString path = window.WriteTaggedFile();
        OpenBy(way, window, path);

        TFrmVE3Zezeva& form = window.form;
        QCOMPARE(form.Label22->Caption(), QStringLiteral("000:01:00.000"));
        QCOMPARE(form.Label18->Caption(), QStringLiteral("MPEG 1 Layer 3"));
        QCOMPARE(form.RzEdit1->Text(), QStringLiteral("Evening  "));
        QCOMPARE(form.EndPoint, 60000);
        QVERIFY(form.BtnSaveMp3->isEnabled());
        QVERIFY(window.dialogs.Messages.empty());
        // Only the button asks the Open dialog; the command line and the drop open the path
        // directly.
        QCOMPARE(window.dialogs.OpenRequests.size(), way == QLatin1String("button") ? 1u : 0u);
        // The next Open dialog starts in the folder of the file, however it was opened.
        window.dialogs.OpenAnswers.append(QString());
        QTest::mouseClick(form.BtnOpenMp3, Qt::LeftButton);
        QCOMPARE(window.dialogs.OpenRequests.back().Folder, window.folder.path());
    }

    void reportsANonMp3FromTheCommandLineAndByDropAsByTheButton_data() {
        opensFromTheCommandLineAndByDropAsByTheButton_data();
    }

    void reportsANonMp3FromTheCommandLineAndByDropAsByTheButton() {
        QFETCH(QString, way);
        TWindowFixture window;
        const QString path = window.Path(QStringLiteral("notes.txt"));
        // A .txt name with no MPEG data must be reported with the same message, and must clear the
        // window, whichever way it arrives.
        Mp3Fixture::Write(path, std::string(4000, 'x'));
        OpenBy(way, window, path);

        QCOMPARE(window.dialogs.Messages.size(), 1u);
        const auto& message = window.dialogs.Messages.front();
        QCOMPARE(message.Text, path + QStringLiteral("\r\n") + window.form.Ms_NotMP3);
        QCOMPARE(message.Caption, window.form.Ms_Info);
        QCOMPARE(message.Icon, QMessageBox::Information);
        VerifyCleared(window.form);
        QVERIFY(window.form.ImageFileState2->isVisible());
    }

    void reportsAMissingFileFromTheCommandLineAndByDropAsByTheButton_data() {
        opensFromTheCommandLineAndByDropAsByTheButton_data();
    }

    // The error reaches the error box from the event loop too, instead of ending the program.
    void reportsAMissingFileFromTheCommandLineAndByDropAsByTheButton() {
        QFETCH(QString, way);
        TWindowFixture window;
        const QString path = window.Path(QStringLiteral("gone.mp3"));
        // Each way is taken directly instead of through OpenBy, and the test waits on the message
        // rather than on the footer.
        if (way == QLatin1String("button"))
            window.Open(path);
        else if (way == QLatin1String("command line"))
            snipora::StartWindow(window.form, snipora::ParseStartOptions({path.toStdString()}));
        else
            QVERIFY(DropOn(window.form, *FileDrag({path})));
        // QTRY_COMPARE keeps running the event loop until exactly one message is recorded.
        QTRY_COMPARE(window.dialogs.Messages.size(), 1u);
        QVERIFY(window.dialogs.Messages.front().Text.startsWith(path + QStringLiteral("\r\n")));
        QVERIFY(window.dialogs.Errors.isEmpty());
        VerifyCleared(window.form);
    }

    void opensARelativePathFromTheCommandLineAsAWholePath() {
        TWindowFixture window;
        const QString path = window.WriteTaggedFile(QStringLiteral("relative.mp3"));
        const QString before = QDir::currentPath();
        // The relative name resolves against the current folder, which is set here to the test
        // folder. The footer then shows the whole path.
        QDir::setCurrent(window.folder.path());
        snipora::StartWindow(window.form, snipora::ParseStartOptions({"relative.mp3"}));
        QTRY_COMPARE(window.form.Label12->Caption(), path);
        QDir::setCurrent(before);
        QCOMPARE(window.form.EndPoint, 60000);
    }

    // Drops that must be refused: two files at once, a folder, a non-local URL, and plain text
    // naming a file.
    void ignoresDropsOfSeveralFilesFoldersAndOtherData_data() {
        QTest::addColumn<int>("kind");
        QTest::newRow("two files") << 0;
        QTest::newRow("a folder") << 1;
        QTest::newRow("a web address") << 2;
        QTest::newRow("text") << 3;
    }

    void ignoresDropsOfSeveralFilesFoldersAndOtherData() {
        QFETCH(int, kind);
        TWindowFixture window;
        const QString song = window.WriteTaggedFile();
        std::unique_ptr<QMimeData> data;
        switch (kind) {
        case 0:
            data = FileDrag({song, window.WriteTaggedFile(QStringLiteral("Other.mp3"))});
            break;
        case 1:
            data = FileDrag({window.folder.path()});
            break;
        case 2:
            data = std::make_unique<QMimeData>();
            data->setUrls({QUrl(QStringLiteral("https://example.org/song.mp3"))});
            break;
        default:
            data = std::make_unique<QMimeData>();
            data->setText(song);
        }
        // The song is written but never opened, so the footer keeps the fresh window's text and
        // Save stays disabled.
        const QString footer = window.form.Label12->Caption();
        QVERIFY(!DropOn(window.form, *data));
        // A short wait lets any queued open run, so a late open would still change the footer.
        QTest::qWait(20);
        QCOMPARE(window.form.Label12->Caption(), footer);
        QVERIFY(window.dialogs.Messages.empty());
        QVERIFY(window.dialogs.Errors.isEmpty());
        QVERIFY(!window.form.BtnSaveMp3->isEnabled());
    }

    // Most Linux desktops run a UTF-8 English locale (the test runs under one); the option
    // makes the tag's GBK bytes show and be written as Chinese.
    void showsAndWritesTagTextsInTheCodePageOfTheCommandLine() {
        TWindowFixture window;
        Mp3Fixture::TTag tag;
        tag.Title = "\xD6\xD0\xCE\xC4\xB8\xE8"; // "中文歌" in GBK
        const QString path = window.Path(QStringLiteral("gbk.mp3"));
        Mp3Fixture::Write(path, Mp3Fixture::Frames(100) + Mp3Fixture::Id3v1(tag));
        snipora::StartWindow(window.form,
                             snipora::ParseStartOptions({"--codepage", "936", path.toStdString()}));
        QTRY_COMPARE(window.form.RzEdit1->Text(), QStringLiteral("中文歌"));

        // Changes the title, then saves the selection to clip.mp3 through a queued Save answer.
        window.form.RzEdit1->SetText(QStringLiteral("新歌 A"));
        const QString clip = window.Path(QStringLiteral("clip.mp3"));
        window.dialogs.SaveAnswers.append(clip);
        QTest::mouseClick(window.form.BtnSaveMp3, Qt::LeftButton);
        // The code page is put back before the checks, because a failing QVERIFY returns from the
        // test at once.
        snipora::AnsiCodePage::Select(0);

        QVERIFY(window.dialogs.Messages.empty());
        const std::string written = Mp3Fixture::Read(clip);
        QVERIFY(written.size() > 128);
        // An ID3v1 tag fills the last 128 bytes, and its title follows the three-byte tag marker,
        // so it starts at size - 125. The new title must be there in code page 936, padded with
        // zero bytes.
        QVERIFY(written.substr(written.size() - 125, 8) ==
                std::string("\xD0\xC2\xB8\xE8 A\0\0", 8));
    }

    void elidesALongPathInTheFooterAndShowsItWholeAsItsHint() {
        TWindowFixture window;
        // A folder name of 120 letters makes the path too long for the footer.
        const QString folder = window.Path(QString(120, QLatin1Char('d')));
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/very long name of a song.mp3");
        Mp3Fixture::Write(path, Mp3Fixture::Frames(10));
        window.Open(path);

        TLabel& footer = *window.form.Label12;
        QCOMPARE(footer.Caption(), path);
        QCOMPARE(footer.Hint(), path);
        // The footer's right edge stays short of the window's last eight pixels.
        QVERIFY(footer.geometry().right() < window.form.width() - 8);
        const QString shown = footer.ShownText();
        // The shown text is elided in the middle with an ellipsis, keeping the path's first four
        // characters and the file name's end.
        QVERIFY(shown.contains(QChar(0x2026)));
        QVERIFY(shown.endsWith(QStringLiteral("song.mp3")));
        QVERIFY(shown.startsWith(path.left(4)));
    }
};

SNIPORA_TEST_MAIN(OpenWindowTest)
#include "OpenWindowTest.moc"
