/*
 * Drives the clip window's save button end to end. init opens a tagged MP3 written by the fixture
 * and types a 1.000–2.000 s selection. Each test then queues a path in the fixture's scripted save
 * dialog, clicks BtnSaveMp3, and checks the written bytes, the 128-byte tag at the file's end and
 * the messages the fixture's dialogs recorded. ClipFrames and TagOf derive the expected frame span
 * and tag, and the Save helper does the queue, click and read in one step. TFullDisk builds a
 * folder where the write must fail for want of room, and undoes that when destroyed. Scripted
 * answers are queued before the click, because results are checked as soon as the click returns.
 */
#include "support/WindowFixture.h"

#include "base/AnsiCodePage.h"
#include "engine/OrvoMp3.h"
#include "i18n/LanguageSetting.h"
#include "support/DoubleByteText.h"

#include "support/TestMain.h"
#include <QDir>
#include <QFile>

#include <QTest>

#include <csignal>
#include <cstring>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Mp3Fixture::FrameBytes;

// The frames a clip of [start, end) ms must hold: every frame of the fixture lasts 24 ms; the
// first one copied is the first that starts at or after `start`, and enough follow to cover
// the span.
std::pair<int, int> ClipFrames(int start, int end) {
    // Rounds up to a frame boundary: for start 1000 and 24 ms frames, (1000 + 23) / 24 = 42, so
    // frame 42, starting at 1008 ms, is the first copied, as the tests confirm through
    // FrameIndexAt.
    const int first = (start + Mp3Fixture::FrameMs - 1) / Mp3Fixture::FrameMs;
    // Also rounds up, so a partial frame at the end is kept: 1000–2000 ms gives 1023 / 24 = 42
    // frames and 0–2000 ms gives 2023 / 24 = 84. std::max keeps a reversed span at 0 frames rather
    // than a negative count.
    const int count = std::max(0, (end - start + Mp3Fixture::FrameMs - 1) / Mp3Fixture::FrameMs);
    return {first, count};
}

std::string TagOf(const std::string& clip) {
    // An ID3v1 tag is the last 128 bytes of the file, so the clip must be at least that long; a
    // shorter one makes the position wrap and substr throw std::out_of_range.
    return clip.substr(clip.size() - 128);
}

// A folder where a clip's write runs out of room: a full 100 KB file system where the test may
// mount one, otherwise a file size limit of 4 KB for this process.
struct TFullDisk {
    // Folder the test writes its target into; the destructor also unmounts by this path.
    QString Folder;
    // The errno whose text the expected message quotes: ENOSPC when the file system fills, EFBIG
    // under the size limit.
    int Error = 0;
    // Picks the cleanup: unmount when true, otherwise restore previousLimit.
    bool mounted = false;
    // File size limits as they were before the constructor lowered the soft one.
    rlimit previousLimit{};

    explicit TFullDisk(const QString& folder) : Folder(folder) {
        QDir().mkpath(folder);
        const QByteArray name = QFile::encodeName(folder);
        // Mounting needs root; without it, or if the mount fails, the constructor falls through to
        // the size limit.
        if (geteuid() == 0 && ::mount("tmpfs", name.constData(), "tmpfs", 0, "size=100k") == 0) {
            mounted = true;
            Error = ENOSPC;
            QFile filler(folder + QStringLiteral("/filler"));
            filler.open(QIODevice::WriteOnly);
            const QByteArray block(4096, 'x');
            // Writes 4 KB blocks until a write comes up short or a flush fails, leaving the 100 KB
            // file system with no room for the clip.
            while (filler.write(block) == block.size() && filler.flush()) {
            }
            return;
        }
        Error = EFBIG;
        // A write past the limit would otherwise raise SIGXFSZ and end the test process; with the
        // signal ignored, the write fails with EFBIG instead.
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &previousLimit);
        rlimit small = previousLimit;
        // Only the soft limit drops to 4 KB, and it holds for every file this process writes until
        // the destructor restores it.
        small.rlim_cur = 4096;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~TFullDisk() {
        if (mounted)
            ::umount2(QFile::encodeName(Folder).constData(), MNT_DETACH);
        else
            setrlimit(RLIMIT_FSIZE, &previousLimit);
    }
};

} // namespace

class SaveWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init() {
        window.reset(); // one fixture at a time: each puts its own dialogs in place
        window = std::make_unique<TWindowFixture>();
        // source is the file the tests compare clips against; it holds 2500 frames plus a tag, as
        // refusesTheOpenFileItself checks.
        source = window->WriteTaggedFile();
        window->Open(source);
        // Select 1.000 s to 2.000 s.
        window->Type(window->form.RzMaskEdit2, 4, QStringLiteral("00"));
        window->Type(window->form.RzMaskEdit2, 8, QStringLiteral("2"));
        window->Type(window->form.RzMaskEdit1, 8, QStringLiteral("1"));
        // Fails init, and so the test, if the typed digits did not give exactly 1000 and 2000 ms.
        QCOMPARE(window->form.StartPoint, 1000);
        QCOMPARE(window->form.EndPoint, 2000);
    }
    // Destroys the fixture after every test, so no window or dialog script outlives it.
    void cleanup() { window.reset(); }

    void writesTheSelectedFramesAndTheEditedTag() {
        TFrmVE3Zezeva& form = window->form;
        form.RzEdit1->SetText(QStringLiteral("Clip"));
        // Forty characters for the album and 30 for the comment: the tag keeps only 30 of the
        // album, and only 28 of the comment while a track number is set, as the expected tag below
        // spells out.
        form.RzEdit3->SetText(QString(40, QLatin1Char('A')));
        form.RzEdit7->SetText(QString(30, QLatin1Char('c')));
        // No genre selected; the tag is then expected to carry genre 255.
        form.RzComboBox1->setCurrentIndex(-1);
        const std::string clip = Save(QStringLiteral("clip.mp3"));

        const auto [first, count] = ClipFrames(1000, 2000);
        // 42 frames plus the 128-byte tag, with no other header or padding.
        QCOMPARE(clip.size(), std::size_t(count * FrameBytes + 128));
        const std::string frames =
            Mp3Fixture::Read(source).substr(first * FrameBytes, count * FrameBytes);
        QVERIFY(clip.substr(0, frames.size()) == frames);
        // The clip's first frame is frame 42 of the source, the rounded-up start.
        QCOMPARE(Mp3Fixture::FrameIndexAt(clip, 0), 42);

        Mp3Fixture::TTag expected;
        expected.Title = "Clip";
        // Artist, year and track are not typed here, so they are expected as the form held them
        // after Open.
        expected.Artist = "Quartet";
        expected.Album = std::string(30, 'A');
        expected.Year = "1999";
        expected.Comment = std::string(28, 'c');
        expected.Track = 7;
        expected.Genre = 255;
        QVERIFY(TagOf(clip) == Mp3Fixture::Id3v1(expected));
        QVERIFY(window->dialogs.Messages.empty());
        // The busy panel is hidden again once the save is done.
        QVERIFY(!form.PanelState->isVisible());
    }

    void keepsThirtyCommentBytesWithoutTrack() {
        TFrmVE3Zezeva& form = window->form;
        // Track 0 leaves the track byte out, so the comment gets all 30 bytes, offsets 97 to 126
        // of the tag.
        form.RzEdit5->SetText(QStringLiteral("0"));
        form.RzEdit7->SetText(QString(30, QLatin1Char('c')));
        const std::string tag = TagOf(Save(QStringLiteral("clip.mp3")));
        QVERIFY(tag.substr(97, 30) == std::string(30, 'c'));
        // The genre byte at the tag's end keeps the form's value, untouched by the longer comment.
        QCOMPARE(tag[127], char(8));
    }

    void writesNoTagWithoutInclude() {
        // Unchecking the include box also disables the tag edits.
        window->form.RzCheckBox1->setChecked(false);
        QVERIFY(!window->form.RzEdit1->isEnabled());
        const std::string clip = Save(QStringLiteral("clip.mp3"));
        // Frames only: 42 * FrameBytes, with no 128 tag bytes.
        QCOMPARE(clip.size(), std::size_t(ClipFrames(1000, 2000).second * FrameBytes));
    }

    void neverSplitsADoubleByteCharacterOfTheTitle() {
        // Code page 936 stays selected only for this scope, so the title is written in that
        // double-byte encoding.
        snipora::AnsiCodePage::ScopedSelection chinese(936);
        window->form.RzEdit1->SetText(QString::fromStdString(OverlongTitleUtf8));
        const std::string tag = TagOf(Save(QStringLiteral("clip.mp3")));
        // The 30-byte title field after "TAG" must equal the cut text plus one zero byte, so the
        // cut text is 29 bytes: a character whose two bytes would straddle the field's end is
        // dropped whole and the gap is padded.
        QVERIFY(tag.substr(3, 30) == OverlongTitleCutAnsi + '\0');
    }

    void refusesTheOpenFileItself() {
        // Answers the save dialog with the opened file's own path.
        window->dialogs.SaveAnswers.append(source);
        QTest::mouseClick(window->form.BtnSaveMp3, Qt::LeftButton);

        QCOMPARE(window->dialogs.Messages.size(), 1u);
        const auto& message = window->dialogs.Messages.front();
        QCOMPARE(message.Text, window->form.Ms_NotSaveName + source);
        QCOMPARE(message.Caption, window->form.Ms_Info);
        QCOMPARE(message.Icon, QMessageBox::Information);
        // The source keeps its 2500 frames and tag, so it was left untouched.
        QCOMPARE(Mp3Fixture::Read(source).size(), std::size_t(2500 * FrameBytes + 128));
        // The first recorded busy-panel state is off: the refusal comes without the busy panel
        // being shown.
        QVERIFY(!window->dialogs.BusyPanelShown.front());
    }

    // Linux file systems tell letter cases apart: the same name in other letters is another
    // file.
    void savesUnderTheOpenFilesNameInOtherLetterCase() {
        // Drops the source's 8-character file name and puts SONG.MP3 in the same folder.
        const QString otherCase = source.left(source.size() - 8) + QStringLiteral("SONG.MP3");
        const std::string clip = Save(QStringLiteral("SONG.MP3"));
        QVERIFY(QFile::exists(otherCase));
        QVERIFY(window->dialogs.Messages.empty());
        // Both files exist side by side: the clip with its 42 frames and tag, the source at full
        // length.
        QCOMPARE(clip.size(), std::size_t(ClipFrames(1000, 2000).second * FrameBytes + 128));
        QCOMPARE(Mp3Fixture::Read(source).size(), std::size_t(2500 * FrameBytes + 128));
    }

    void reportsAnEmptySelectionAndWritesNothing() {
        // Typing 2 into the start edit moves the start to 2000 ms, equal to the end.
        window->Type(window->form.RzMaskEdit1, 8, QStringLiteral("2"));
        QCOMPARE(window->form.StartPoint, window->form.EndPoint);
        const QString target = window->Path(QStringLiteral("clip.mp3"));
        // The queued answer must stay unused: the empty selection is reported before the save
        // dialog opens, so SaveRequests stays empty.
        window->dialogs.SaveAnswers.append(target);
        QTest::mouseClick(window->form.BtnSaveMp3, Qt::LeftButton);

        QCOMPARE(window->dialogs.Messages.size(), 1u);
        const auto& message = window->dialogs.Messages.front();
        QCOMPARE(message.Text, window->form.Ms_EmptySelection);
        QCOMPARE(message.Caption, window->form.Ms_Info);
        QCOMPARE(message.Icon, QMessageBox::Information);
        QVERIFY(window->dialogs.SaveRequests.empty());
        QVERIFY(!QFile::exists(target));
        QVERIFY(!window->form.PanelState->isVisible());
    }

    void asksBeforeReplacingTextTheCodePageCannotHold_data() {
        // Columns: the comment to type, whether the tag is included, the scripted Yes/No answers
        // in order, the field each question must name, whether a file is written, and which edit
        // must get focus after a No.
        QTest::addColumn<QString>("comment");
        QTest::addColumn<bool>("include");
        QTest::addColumn<QList<QMessageBox::StandardButton>>("answers");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<bool>("written");
        QTest::addColumn<QString>("focused");
        using B = QMessageBox::StandardButton;
        const QString title = QStringLiteral("标题");
        QTest::newRow("yes") << "" << true << QList<B>{B::Yes} << QStringList{title} << true << "";
        // A No to the title question cancels the save and focuses the title edit RzEdit1.
        QTest::newRow("no") << "" << true << QList<B>{B::No} << QStringList{title} << false
                            << "RzEdit1";
        // The title question gets a Yes; then Ω in the comment raises a second question, whose No
        // focuses the comment edit RzEdit7.
        QTest::newRow("yes, then no for the comment")
            << QStringLiteral("Ω") << true << QList<B>{B::Yes, B::No}
            << QStringList{title, QStringLiteral("备注")} << false << "RzEdit7";
        // With the tag left out, nothing is asked, even though the title cannot be held.
        QTest::newRow("no tag included")
            << "" << false << QList<B>{} << QStringList{} << true << "";
    }

    void asksBeforeReplacingTextTheCodePageCannotHold() {
        QFETCH(QString, comment);
        QFETCH(bool, include);
        QFETCH(QList<QMessageBox::StandardButton>, answers);
        QFETCH(QStringList, asked);
        QFETCH(bool, written);
        QFETCH(QString, focused);
        // Code page 1252 for this scope, so the Chinese character in the title cannot be written
        // as it is.
        snipora::AnsiCodePage::ScopedSelection western(1252);
        TFrmVE3Zezeva& form = window->form;
        // Starting on TabSheet2 lets the test see the window switch back to TabSheet1, where the
        // edits are, after a No.
        form.RzPageControl1->SetActivePage(form.TabSheet2);
        form.RzEdit1->SetText(QStringLiteral("Song 中"));
        form.RzEdit7->SetText(comment);
        form.RzCheckBox1->setChecked(include);
        window->dialogs.MessageAnswers = answers;
        const QString target = window->Path(QStringLiteral("clip.mp3"));
        window->dialogs.SaveAnswers.append(target);
        QTest::mouseClick(form.BtnSaveMp3, Qt::LeftButton);

        // One recorded message per expected question, in the order the fields are checked.
        QCOMPARE(window->dialogs.Messages.size(), std::size_t(asked.size()));
        for (int i = 0; i < asked.size(); ++i) {
            const auto& question = window->dialogs.Messages[i];
            QCOMPARE(question.Text, QString(form.Ms_TextNotInCodePage).replace("%s", asked[i]));
            QVERIFY(question.Text.startsWith(asked[i] + QStringLiteral("字段")));
            QCOMPARE(question.Caption, form.Ms_Info);
            QCOMPARE(question.Icon, QMessageBox::Question);
            QCOMPARE(question.Buttons, QMessageBox::Yes | QMessageBox::No);
        }
        QCOMPARE(QFile::exists(target), written);
        // The save dialog is requested only when no question was answered No, so the questions
        // come before it.
        QCOMPARE(window->dialogs.SaveRequests.size(), written ? 1u : 0u);
        if (written && include)
            QVERIFY(TagOf(Mp3Fixture::Read(target)).substr(3, 8) == std::string("Song ?\0\0", 8));
        if (!focused.isEmpty()) {
            // QTRY_VERIFY polls the event loop, as focus may move only after queued events run.
            QTRY_VERIFY(form.focusWidget() && form.focusWidget()->objectName() == focused);
            QCOMPARE(form.RzPageControl1->ActivePage(), form.TabSheet1);
        }
    }

    // The message names the true cause: here the folder that is not there.
    void reportsATargetThatCannotBeCreated() {
        const QString target = window->Path(QStringLiteral("no/such/clip.mp3"));
        window->dialogs.SaveAnswers.append(target);
        QTest::mouseClick(window->form.BtnSaveMp3, Qt::LeftButton);

        QCOMPARE(window->dialogs.Messages.size(), 1u);
        const auto& message = window->dialogs.Messages.front();
        // Ms_NotSave, CRLF, the target, then a reason naming the missing folder no/such, with the
        // system's error text in parentheses.
        QCOMPARE(message.Text, window->form.Ms_NotSave + QStringLiteral("\r\n") + target +
                                   QStringLiteral(": 无法创建：文件夹 ") +
                                   window->Path(QStringLiteral("no/such")) +
                                   QStringLiteral(" 不存在 (No such file or directory)"));
        QCOMPARE(message.Caption, window->form.Ms_Error);
        QCOMPARE(message.Icon, QMessageBox::Critical);
        QVERIFY(!window->dialogs.BusyPanelShown.front());
    }

    void saysInChineseWhyTheClipWasNotSaved_data() {
        // target is either a name made under the fixture folder or an absolute path used as it is,
        // like /dev/null.
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("reason");
        // Both link rows expect the same reason as saving onto the source, so a path that reaches
        // the source through a link is refused like the source itself.
        QTest::newRow("a hard link to the source") << "hard link"
                                                   << "是输入文件；请换一个文件名";
        QTest::newRow("a symbolic link to the source") << "symbolic link"
                                                       << "是输入文件；请换一个文件名";
        // The FIFO and device rows expect the target to be refused and left as it is.
        QTest::newRow("a FIFO") << "fifo"
                                << "是命名管道，不是普通文件；它保持原样";
        QTest::newRow("a device") << "/dev/null"
                                  << "是字符设备，不是普通文件；它保持原样";
        QTest::newRow("a folder") << "folder"
                                  << "是一个文件夹；请给出文件名";
    }

    // The reason is the window's language; only the names are as they are.
    void saysInChineseWhyTheClipWasNotSaved() {
        QFETCH(QString, target);
        QFETCH(QString, reason);
        const QString path = target.startsWith(QLatin1Char('/')) ? target : window->Path(target);
        // Creates the object the row names; the device row needs nothing made.
        if (target == "hard link")
            QCOMPARE(
                ::link(QFile::encodeName(source).constData(), QFile::encodeName(path).constData()),
                0);
        if (target == "symbolic link")
            QVERIFY(QFile::link(source, path));
        if (target == "fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        if (target == "folder")
            QVERIFY(QDir().mkdir(path));
        window->dialogs.SaveAnswers.append(path);
        QTest::mouseClick(window->form.BtnSaveMp3, Qt::LeftButton);

        QCOMPARE(window->dialogs.Messages.size(), 1u);
        const auto& message = window->dialogs.Messages.front();
        QCOMPARE(message.Text, window->form.Ms_NotSave + QStringLiteral("\r\n") + path +
                                   QStringLiteral(": ") + reason);
        // A Chinese caption literal: no language is applied here, so the window's built-in strings
        // show.
        QCOMPARE(message.Caption, QStringLiteral("错误"));
    }

    // A read that fails halfway is said as any other reason, after the busy panel has gone.
    void saysWhyTheSourceCouldNotBeRead() {
        // A folder in the source's place can be opened but not read.
        QVERIFY(QFile::remove(source));
        // Reading it then fails with EISDIR, whose text ends the expected message.
        QVERIFY(QDir().mkdir(source));
        const QString target = window->Path(QStringLiteral("clip.mp3"));
        window->dialogs.SaveAnswers.append(target);
        QTest::mouseClick(window->form.BtnSaveMp3, Qt::LeftButton);

        QVERIFY(!window->form.PanelState->isVisible());
        // Errors is the application's error box; the read failure must reach only the window's
        // message.
        QVERIFY(window->dialogs.Errors.isEmpty());
        QCOMPARE(window->dialogs.Messages.size(), 1u);
        QCOMPARE(window->dialogs.Messages.front().Text,
                 window->form.Ms_NotSave + QStringLiteral("\r\n") + target +
                     QStringLiteral(": 无法写入：无法读取 ") + source +
                     QStringLiteral(" (Is a directory)"));
        QVERIFY(!window->dialogs.BusyPanelShown.front());
    }

    // A full disk (a small file system where the test may mount one, otherwise a file size
    // limit) stops the write halfway: the window's error box says so in its language, no clip
    // is left, and nothing reaches the application's error box.
    void saysWhyAFullDiskStoppedTheSave_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("reason");
        // -1 keeps the window's built-in language; 2 is applied through ApplyLanguage and gives
        // the German reason.
        QTest::newRow("built-in Chinese") << -1 << QStringLiteral("无法写入");
        QTest::newRow("German") << 2 << QStringLiteral("kann nicht geschrieben werden");
    }

    void saysWhyAFullDiskStoppedTheSave() {
        QFETCH(int, language);
        QFETCH(QString, reason);
        if (language >= 0)
            window->form.ApplyLanguage(std::uint8_t(language));
        // Lives until the test ends, so the mount or size limit holds for the whole save.
        TFullDisk disk(window->Path(QStringLiteral("disk")));
        const QString target = disk.Folder + QStringLiteral("/clip.mp3");
        window->dialogs.SaveAnswers.append(target);
        QTest::mouseClick(window->form.BtnSaveMp3, Qt::LeftButton);

        QVERIFY2(window->dialogs.Errors.isEmpty(), qPrintable(window->dialogs.Errors.join('\n')));
        QCOMPARE(window->dialogs.Messages.size(), 1u);
        const auto& message = window->dialogs.Messages.front();
        // The system reason is the strerror text of the errno the disk was set up for, ENOSPC or
        // EFBIG.
        QCOMPARE(message.Text, window->form.Ms_NotSave + QStringLiteral("\r\n") + target +
                                   QStringLiteral(": ") + reason + QStringLiteral(" (") +
                                   QString::fromLocal8Bit(std::strerror(disk.Error)) +
                                   QStringLiteral(")"));
        QCOMPARE(message.Caption, window->form.Ms_Error);
        // Without this, two empty captions would pass the equality above.
        QVERIFY(!message.Caption.isEmpty());
        QCOMPARE(message.Icon, QMessageBox::Critical);
        QVERIFY(!window->form.PanelState->isVisible());
        // The half-written clip must have been removed.
        QVERIFY(!QFile::exists(target));
        // Puts the global LanguageIndex back to 0 for the tests that follow.
        LanguageIndex = 0;
    }

    // With a track number the tag keeps 28 bytes of the comment: typing stops there, and a
    // longer comment typed before the number is cut only when the user agrees, being told what
    // goes.
    void commentRoomFollowsTheTrackNumber() {
        TFrmVE3Zezeva& form = window->form;
        // The track number starts at 7, so the comment edit takes only 28 characters.
        QCOMPARE(form.RzEdit5->Text(), QStringLiteral("7"));
        form.RzEdit7->SetText(QString());
        QTest::keyClicks(form.RzEdit7, QString(30, QLatin1Char('c')));
        QCOMPARE(form.RzEdit7->Text(), QString(28, QLatin1Char('c')));

        // Clearing the track number lifts that limit, so two more characters fit.
        form.RzEdit5->SetText(QString());
        QTest::keyClicks(form.RzEdit7, QStringLiteral("de"));
        QCOMPARE(form.RzEdit7->Text(), QString(28, QLatin1Char('c')) + QStringLiteral("de"));
        QTest::keyClicks(form.RzEdit5, QStringLiteral("9"));
        // Entering a track number afterwards does not cut the comment already typed.
        QCOMPARE(form.RzEdit7->Text().size(), 30);

        window->dialogs.MessageAnswers = {QMessageBox::No};
        QTest::mouseClick(form.BtnSaveMp3, Qt::LeftButton);
        QCOMPARE(window->dialogs.Messages.size(), 1u);
        QCOMPARE(window->dialogs.Messages.front().Icon, QMessageBox::Question);
        // The question quotes the two characters that would be lost.
        QVERIFY2(window->dialogs.Messages.front().Text.contains(QStringLiteral("“de”")),
                 qPrintable(window->dialogs.Messages.front().Text));
        QVERIFY(window->dialogs.SaveRequests.empty());
        // A No cancels before the save dialog and shows TabSheet1 with the edits.
        QCOMPARE(form.RzPageControl1->ActivePage(), form.TabSheet1);

        window->dialogs.MessageAnswers = {QMessageBox::Yes};
        const std::string clip = Save(QStringLiteral("clip.mp3"));
        // The earlier No question plus this Yes question: messages add up over the fixture's life.
        QCOMPARE(window->dialogs.Messages.size(), 2u);
        const std::string tag = TagOf(clip);
        // Bytes 97 to 125: 28 c and the zero byte that precedes the track number at 126.
        QCOMPARE(tag.substr(97, 29), std::string(28, 'c') + std::string(1, '\0'));
        QCOMPARE(int(std::uint8_t(tag[126])), 9);
        // The edit keeps its 30 characters; only the written tag is cut.
        QCOMPARE(form.RzEdit7->Text().size(), 30);
    }

    void savesAgainAfterTheSelectionChanges() {
        Save(QStringLiteral("first.mp3"));
        // Dragging the start handle by -1000 clamps the start at 0 ms.
        window->Drag(window->form.ImageStart, {-1000});
        QCOMPARE(window->form.StartPoint, 0);
        const std::string clip = Save(QStringLiteral("second.mp3"));
        QCOMPARE(Mp3Fixture::FrameIndexAt(clip, 0), 0);
        // 0 to 2000 ms gives 2023 / 24 = 84 frames, plus the tag.
        QCOMPARE(clip.size(), std::size_t(ClipFrames(0, 2000).second * FrameBytes + 128));
        QVERIFY(window->form.BtnSaveMp3->isEnabled());
        QCOMPARE(window->form.EndPoint, 2000);
    }

private:
    std::string Save(const QString& name) {
        const QString target = window->Path(name);
        // Queued before the click, as the fixture's save dialog answers from SaveAnswers when the
        // click asks for a path.
        window->dialogs.SaveAnswers.append(target);
        QTest::mouseClick(window->form.BtnSaveMp3, Qt::LeftButton);
        return Mp3Fixture::Read(target);
    }

    // Recreated in every init and destroyed in cleanup.
    std::unique_ptr<TWindowFixture> window;
    // Path of the tagged file written and opened in init.
    QString source;
};

SNIPORA_TEST_MAIN(SaveWindowTest)
#include "SaveWindowTest.moc"
