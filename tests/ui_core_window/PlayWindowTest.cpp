#include "support/WindowFixture.h"

#include "engine/OrvoMp3.h"
#include "player/MediaPlayer.h"
#include "support/Mpg123Decoder.h"
#include "support/TestMain.h"
#include "ui/UnitPlayMsg.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using TAnswer = std::function<void(TFrmPlayMsg&)>;

// The main window with a file open, by default the 60-second fixture; Play clicks are answered
// by the test acting on the real dialog. Unless handed another player the window sounds into
// the fake sink, so sound is heard and time passes only as the test says.
struct TPlayFixture : TWindowFixture {
    QString File;

    explicit TPlayFixture(const QString& file = {},
                          std::unique_ptr<snipora::IMediaPlayer> player = nullptr)
        : TWindowFixture(std::move(player)), File(file.isEmpty() ? WriteTaggedFile() : file) {
        Open(File);
    }

    // The sink sounds `ms` milliseconds in buffers of a tenth of a second.
    void Sound(int ms) { Sink->Sound(ms / 100, Sink->sampleRate / 10); }

    // What a tick of the position poll does.
    void Tick() { form.TimerPosTimer(form.TimerPos); }

    void ClickPlay(const TAnswer& answer) {
        dialogs.WhileShown = [answer](QDialog& shown) {
            auto& dialog = static_cast<TFrmPlayMsg&>(shown);
            if (!QTest::qWaitForWindowExposed(&dialog))
                return;
            answer(dialog);
        };
        QTest::mouseClick(form.BtnPlayStart, Qt::LeftButton);
    }

    bool Playing() const {
        return !form.BtnPlayStart->isEnabled() && form.BtnStop->isEnabled() &&
               !form.BtnSaveMp3->isEnabled() && !form.TrackBarPos->isEnabled() &&
               form.TimerPos->Enabled();
    }

    bool IdleWithFile() const {
        return form.BtnPlayStart->isEnabled() && !form.BtnStop->isEnabled() &&
               form.BtnSaveMp3->isEnabled() && form.TrackBarPos->isEnabled() &&
               !form.TimerPos->Enabled();
    }
};

// Sets an environment variable for one test, as the sound device reads it when it opens.
class TEnvironment {
public:
    TEnvironment(const char* name, const QString& value) : name(name) {
        if (const char* old = std::getenv(name))
            previous = old;
        setenv(name, QFile::encodeName(value).constData(), 1);
    }
    ~TEnvironment() {
        if (previous.empty())
            unsetenv(name);
        else
            setenv(name, previous.c_str(), 1);
    }

private:
    const char* name;
    std::string previous;
};

TRzRadioButton* Radio(TFrmPlayMsg& dialog, int choice) {
    TRzRadioButton* const radios[] = {dialog.RadioButton1, dialog.RadioButton2,
                                      dialog.RadioButton3};
    return radios[choice];
}

// Ticks a choice and clicks OK, with the mouse.
TAnswer Choose(int choice) {
    return [choice](TFrmPlayMsg& dialog) {
        QTest::mouseClick(Radio(dialog, choice), Qt::LeftButton, {}, QPoint(5, 8));
        QTest::mouseClick(dialog.BtnOk, Qt::LeftButton);
    };
}

void PressKey(TFrmPlayMsg& dialog, int key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(dialog.focusWidget(), static_cast<Qt::Key>(key), modifiers);
}

// The fixture is one minute long.
QString TimeText(int ms) {
    return QStringLiteral("000:%1:%2.%3")
        .arg(ms / 60000, 2, 10, QLatin1Char('0'))
        .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

} // namespace

class PlayWindowTest : public QObject {
    Q_OBJECT

private slots:
    void playsFromTheChosenPoint_data() {
        QTest::addColumn<int>("choice");
        QTest::addColumn<int>("point");
        QTest::newRow("start tag") << 0 << 5000;
        QTest::newRow("end tag") << 1 << 50000;
        QTest::newRow("current position") << 2 << 20000;
    }

    // The bar and its label jump to the point at once, the engine plays from there, and a poll
    // moves the bar to what has been heard.
    void playsFromTheChosenPoint() {
        QFETCH(int, choice);
        QFETCH(int, point);
        TPlayFixture window;
        TFrmVE3Zezeva& form = window.form;
        if (choice == 0)
            window.Type(form.RzMaskEdit1, 7, QStringLiteral("05"));
        if (choice == 1) {
            window.Type(form.RzMaskEdit2, 4, QStringLiteral("00"));
            window.Type(form.RzMaskEdit2, 7, QStringLiteral("50"));
        }
        if (choice == 2)
            form.TrackBarPos->setValue(point);
        QCOMPARE(choice == 0 ? form.StartPoint : point, point);
        QCOMPARE(choice == 1 ? form.EndPoint : point, point);

        window.ClickPlay(Choose(choice));

        QVERIFY(window.Playing());
        QCOMPARE(form.TimerPos->Tag, 1);
        QCOMPARE(form.TrackBarPos->value(), point);
        QCOMPARE(form.Label1->Caption(), TimeText(point));
        const std::int64_t heard = form.Mp3Engine->PlayPosition();
        QVERIFY2(heard >= point && heard < point + 500, qPrintable(QString::number(heard)));

        window.Sound(1000);
        window.Tick();
        QCOMPARE(form.TrackBarPos->value(), point + 1000);
        QCOMPARE(form.Label1->Caption(), TimeText(point + 1000));
        QVERIFY(window.dialogs.Errors.isEmpty());
    }

    // Only what would disturb the playback is locked: Open, the selection and the tag stay.
    void locksPlayAndSaveOnlyWhilePlaying() {
        TPlayFixture window;
        TFrmVE3Zezeva& form = window.form;
        window.ClickPlay(Choose(0));
        QVERIFY(window.Playing());
        for (QWidget* control : std::initializer_list<QWidget*>{
                 form.BtnOpenMp3, form.ImageStart, form.ImageEnd, form.RzMaskEdit1,
                 form.RzMaskEdit2, form.RzCheckBox1, form.RzEdit1, form.RzComboBox1, form.RzEdit7})
            QVERIFY2(control->isEnabled(), qPrintable(control->objectName()));
        window.Type(form.RzMaskEdit1, 7, QStringLiteral("09"));
        QCOMPARE(form.StartPoint, 9000);
        QVERIFY(window.Playing());
    }

    // Played near the end, the bar stays where the last poll before the end put it and the
    // first tick after the end returns to idle.
    void pollNoticesTheEndWithinOneTick() {
        TPlayFixture window;
        TFrmVE3Zezeva& form = window.form;
        window.Type(form.RzMaskEdit1, 7, QStringLiteral("58"));
        window.ClickPlay(Choose(0));
        QVERIFY(window.Playing());
        window.Sound(1500);
        window.Tick();
        QCOMPARE(form.TrackBarPos->value(), 59500);

        window.Sound(500);
        QVERIFY(window.Playing());
        // The sink asks once more after the last sound and hears that nothing is left.
        window.Sound(100);
        QVERIFY(form.Mp3Engine->IsStopped());
        window.Tick();
        QVERIFY(window.IdleWithFile());
        QCOMPARE(form.TrackBarPos->value(), 59500);
        QCOMPARE(form.Label1->Caption(), TimeText(59500));
    }

    // Stop silences at once and leaves the bar where the last poll put it; Play works again.
    void stopKeepsTheBarAndFreesPlay() {
        TPlayFixture window;
        TFrmVE3Zezeva& form = window.form;
        window.Type(form.RzMaskEdit1, 7, QStringLiteral("10"));
        window.ClickPlay(Choose(0));
        window.Sound(700);
        window.Tick();
        const int bar = form.TrackBarPos->value();
        QCOMPARE(bar, 10700);
        const QString label = form.Label1->Caption();

        window.Sound(200);
        QTest::mouseClick(form.BtnStop, Qt::LeftButton);
        QVERIFY(window.IdleWithFile());
        QVERIFY(!window.Sink->Sounding());
        QCOMPARE(form.Mp3Engine->PlayPosition(), -1);
        window.Tick();
        QCOMPARE(form.TrackBarPos->value(), bar);
        QCOMPARE(form.Label1->Caption(), label);

        window.ClickPlay(Choose(2));
        QVERIFY(window.Playing());
        QVERIFY(form.Mp3Engine->PlayPosition() >= bar);
    }

    // The device receives the file's own sound from the start point on, sample for sample
    // what the decoder makes of the file from that millisecond, and nothing after Stop.
    void deviceGetsTheSoundFromTheStartPoint() {
        const QString song = QStringLiteral(SNIPORA_TEST_DATA "/lame-cbr-stereo-44k.mp3");
        TPlayFixture window(song);
        TFrmVE3Zezeva& form = window.form;
        window.Type(form.RzMaskEdit1, 7, QStringLiteral("01"));
        window.Type(form.RzMaskEdit1, 10, QStringLiteral("234"));
        QCOMPARE(form.StartPoint, 1234);

        window.ClickPlay(Choose(0));
        QVERIFY(window.Playing());
        QCOMPARE(window.Sink->sampleRate, 44100);
        std::vector<std::int16_t> heard;
        // Buffers of an odd size, so no frame boundary of the file lines up with one.
        for (int buffer = 0; buffer < 40; ++buffer) {
            const std::vector<std::int16_t> sound = window.Sink->Ask(1000);
            heard.insert(heard.end(), sound.begin(), sound.end());
        }
        QTest::mouseClick(form.BtnStop, Qt::LeftButton);
        QVERIFY(window.Sink->Ask(1000).empty());

        const DecodedSound reference = DecodeStereo16(song.toStdString());
        QCOMPARE(reference.rate, 44100);
        const std::size_t first = 2 * static_cast<std::size_t>(std::lround(1234 * 44100 / 1000.0));
        QVERIFY(reference.samples.size() >= first + heard.size());
        for (std::size_t i = 0; i < heard.size(); ++i)
            QVERIFY2(heard[i] == reference.samples[first + i],
                     qPrintable(QStringLiteral("sample %1").arg(i)));
    }

    // Through SDL's dummy driver, which plays in real time: the armed poll moves the bar as the
    // sound is heard, and Stop ends it.
    void playsInRealTimeThroughTheSoundDevice() {
        TPlayFixture window({}, std::make_unique<TMediaPlayer>());
        TFrmVE3Zezeva& form = window.form;
        window.Type(form.RzMaskEdit1, 7, QStringLiteral("10"));
        window.ClickPlay(Choose(0));
        QVERIFY(window.Playing());
        QTRY_VERIFY_WITH_TIMEOUT(form.TrackBarPos->value() > 10000, 2500);
        QVERIFY(form.TrackBarPos->value() < 12500);
        QCOMPARE(form.Label1->Caption(), TimeText(form.TrackBarPos->value()));
        QTest::mouseClick(form.BtnStop, Qt::LeftButton);
        QVERIFY(window.IdleWithFile());
        QVERIFY(window.dialogs.Errors.isEmpty());
    }

    // Played to the end of the file, the device is closed: the disk driver's file stops
    // growing instead of taking silence for as long as the window stays open.
    void deviceIsLetGoAtTheEnd() {
        QTemporaryDir spool;
        const QString heardPath = spool.filePath(QStringLiteral("heard.raw"));
        TEnvironment driver("SDL_AUDIODRIVER", QStringLiteral("disk"));
        TEnvironment output("SDL_DISKAUDIOFILE", heardPath);
        TPlayFixture window({}, std::make_unique<TMediaPlayer>());
        TFrmVE3Zezeva& form = window.form;
        window.Type(form.RzMaskEdit1, 7, QStringLiteral("59"));
        window.ClickPlay(Choose(0));
        QVERIFY(window.Playing());
        QTRY_VERIFY_WITH_TIMEOUT(window.IdleWithFile(), 4000);
        QTest::qWait(100);
        const qint64 bytesAtEnd = QFileInfo(heardPath).size();
        QTest::qWait(400);
        QCOMPARE(QFileInfo(heardPath).size(), bytesAtEnd);
        // One second of sound, some silence before it and SDL's last buffers, no more.
        QVERIFY2(bytesAtEnd < 44100 * 4 * 3 / 2, qPrintable(QString::number(bytesAtEnd)));

        // Play opens the device again; the disk driver starts its file afresh.
        window.ClickPlay(Choose(0));
        QVERIFY(window.Playing());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(heardPath).size() != bytesAtEnd, 2000);
        QTRY_VERIFY_WITH_TIMEOUT(window.IdleWithFile(), 4000);
    }

    void keysStartAndStopThePlayback_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier);
        QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    }

    // The focus follows the button that can act: Stop while playing, Play otherwise.
    void keysStartAndStopThePlayback() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        TPlayFixture window;
        TFrmVE3Zezeva& form = window.form;
        form.BtnPlayStart->setFocus();
        window.dialogs.WhileShown = [](QDialog& shown) {
            auto& dialog = static_cast<TFrmPlayMsg&>(shown);
            if (QTest::qWaitForWindowExposed(&dialog))
                Choose(0)(dialog);
        };
        const auto press = [&](QWidget* button) {
            QTest::keyClick(button, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        };
        press(form.BtnPlayStart);
        QVERIFY(window.Playing());
        QCOMPARE(form.focusWidget(), form.BtnStop);
        press(form.BtnStop);
        QVERIFY(window.IdleWithFile());
        QCOMPARE(form.focusWidget(), form.BtnPlayStart);
        QCOMPARE(window.dialogs.ModalShown, 1);
    }

    void theEndGivesTheFocusBackToPlayUnlessTypingElsewhere_data() {
        QTest::addColumn<QString>("focused");
        QTest::addColumn<QString>("after");
        QTest::newRow("Stop") << "BtnStop"
                              << "BtnPlayStart";
        QTest::newRow("a tag field") << "RzEdit1"
                                     << "RzEdit1";
    }

    void theEndGivesTheFocusBackToPlayUnlessTypingElsewhere() {
        QFETCH(QString, focused);
        QFETCH(QString, after);
        TPlayFixture window;
        TFrmVE3Zezeva& form = window.form;
        window.Type(form.RzMaskEdit1, 7, QStringLiteral("59"));
        window.ClickPlay(Choose(0));
        QVERIFY(window.Playing());
        form.findChild<QWidget*>(focused)->setFocus();
        window.Sound(1100);
        window.Tick();
        QVERIFY(window.IdleWithFile());
        QVERIFY(form.focusWidget());
        QCOMPARE(form.focusWidget()->objectName(), after);
    }

    void nothingPlays_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << "cancel";
        QTest::newRow("Escape") << "escape";
        QTest::newRow("close button") << "close";
        QTest::newRow("OK without a ticked button") << "none ticked";
        QTest::newRow("end point right after opening") << "end point";
        QTest::newRow("current position at the maximum") << "maximum";
    }

    void nothingPlays() {
        QFETCH(QString, how);
        TPlayFixture window;
        TFrmVE3Zezeva& form = window.form;
        if (how == "maximum")
            form.TrackBarPos->setValue(form.TrackBarPos->maximum());
        const int bar = form.TrackBarPos->value();
        window.ClickPlay([how](TFrmPlayMsg& dialog) {
            QTest::mouseClick(dialog.RadioButton3, Qt::LeftButton, {}, QPoint(5, 8));
            if (how == "cancel") {
                QTest::mouseClick(dialog.BtnCancel, Qt::LeftButton);
            } else if (how == "escape") {
                PressKey(dialog, Qt::Key_Escape);
            } else if (how == "close") {
                QTest::mouseClick(dialog.BtnSysClose, Qt::LeftButton);
            } else {
                if (how == "none ticked")
                    for (TRzRadioButton* radio :
                         {dialog.RadioButton1, dialog.RadioButton2, dialog.RadioButton3}) {
                        radio->setAutoExclusive(false);
                        radio->setChecked(false);
                        radio->setAutoExclusive(true);
                    }
                if (how == "end point")
                    QTest::mouseClick(dialog.RadioButton2, Qt::LeftButton, {}, QPoint(5, 8));
                QTest::mouseClick(dialog.BtnOk, Qt::LeftButton);
            }
        });
        QVERIFY(FrmPlayMsg && !FrmPlayMsg->isVisible());
        QVERIFY(window.IdleWithFile());
        QVERIFY(form.Mp3Engine->IsStopped());
        QCOMPARE(form.TimerPos->Tag, 0);
        QCOMPARE(form.TrackBarPos->value(), bar);
        QVERIFY(window.dialogs.Errors.isEmpty());
    }

    // One dialog serves the whole run and keeps the last ticked button, however it closed.
    void dialogKeepsTheLastChoice() {
        TPlayFixture window;
        window.ClickPlay([](TFrmPlayMsg& dialog) {
            QTest::mouseClick(dialog.RadioButton3, Qt::LeftButton, {}, QPoint(5, 8));
            QTest::mouseClick(dialog.BtnSysClose, Qt::LeftButton);
        });
        TFrmPlayMsg* const first = FrmPlayMsg;
        QVERIFY(first && first->parent() == &window.form);

        int shownChoice = -1;
        QWidget* focused = nullptr;
        window.ClickPlay([&](TFrmPlayMsg& dialog) {
            shownChoice = dialog.GetPlayChoice();
            focused = dialog.focusWidget();
            QTest::mouseClick(dialog.RadioButton2, Qt::LeftButton, {}, QPoint(5, 8));
            PressKey(dialog, Qt::Key_Escape);
        });
        QCOMPARE(FrmPlayMsg, first);
        QCOMPARE(shownChoice, 2);
        QCOMPARE(focused, first->RadioButton3);
        QCOMPARE(first->GetPlayChoice(), 1);
        QCOMPARE(window.dialogs.ModalShown, 2);
    }

    // Arrows move the tick, Tab reaches only the ticked button besides OK and Cancel, Enter is OK.
    void keyboardDrivesTheDialog() {
        TPlayFixture window;
        TFrmVE3Zezeva& form = window.form;
        window.Type(form.RzMaskEdit2, 4, QStringLiteral("00"));
        window.Type(form.RzMaskEdit2, 7, QStringLiteral("30"));
        QStringList visited;
        window.ClickPlay([&visited](TFrmPlayMsg& dialog) {
            visited << dialog.focusWidget()->objectName();
            PressKey(dialog, Qt::Key_Down);
            visited << dialog.focusWidget()->objectName();
            for (int i = 0; i < 3; ++i) {
                PressKey(dialog, Qt::Key_Tab);
                visited << dialog.focusWidget()->objectName();
            }
            PressKey(dialog, Qt::Key_Tab, Qt::ShiftModifier);
            visited << dialog.focusWidget()->objectName();
            PressKey(dialog, Qt::Key_Up);
            PressKey(dialog, Qt::Key_Down);
            PressKey(dialog, Qt::Key_Tab);
            PressKey(dialog, Qt::Key_Return);
        });
        QCOMPARE(visited, QStringList({"RadioButton1", "RadioButton2", "BtnOk", "BtnCancel",
                                       "RadioButton2", "BtnCancel"}));
        QVERIFY(window.Playing());
        QCOMPARE(form.TrackBarPos->value(), 30000);
    }

    void playFailureIsSaidInTheWindowsLanguage_data() {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("reason");
        QTest::newRow("file deleted after it was opened")
            << "deleted" << QStringLiteral("无法读取 (No such file or directory)");
        QTest::newRow("no sound output")
            << "no output" << QStringLiteral("无法播放 (No audio output is available)");
    }

    // The window's own error box, in its language, with the file on the first line; nothing
    // reaches the application's error box.
    void playFailureIsSaidInTheWindowsLanguage() {
        QFETCH(QString, failure);
        QFETCH(QString, reason);
        TPlayFixture window;
        if (failure == "deleted")
            QVERIFY(QFile::remove(window.File));
        else
            window.Sink->refusal = "No audio output is available";
        window.ClickPlay(Choose(0));

        QVERIFY2(window.dialogs.Errors.isEmpty(), qPrintable(window.dialogs.Errors.join('\n')));
        QCOMPARE(window.dialogs.Messages.size(), std::size_t(1));
        const TRecordingDialogs::TMessage& message = window.dialogs.Messages[0];
        QCOMPARE(message.Text, window.File + QStringLiteral("\r\n") + reason);
        QCOMPARE(message.Caption, QStringLiteral("错误"));
        QCOMPARE(message.Icon, QMessageBox::Critical);
        QVERIFY(window.IdleWithFile());
        QCOMPARE(window.form.TimerPos->Tag, 0);
    }

    // Stop and the poll come back only for a loaded file: after a failed open a late Stop or
    // tick must not offer Play and Save again.
    void idleControlsOnlyForALoadedFile() {
        TPlayFixture window;
        TFrmVE3Zezeva& form = window.form;
        window.ClickPlay(Choose(0));
        QVERIFY(window.Playing());
        const QString notMp3 = window.Path(QStringLiteral("notes.mp3"));
        Mp3Fixture::Write(notMp3, std::string(4000, 'x'));
        window.Open(notMp3);
        QVERIFY(!form.TimerPos->Enabled());
        QVERIFY(form.Mp3Engine->IsStopped());

        form.TimerPosTimer(form.TimerPos);
        form.BtnStopClick(form.BtnStop);
        for (QWidget* control : std::initializer_list<QWidget*>{form.BtnPlayStart, form.BtnStop,
                                                                form.BtnSaveMp3, form.TrackBarPos})
            QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));
    }

    // The poll stays quiet until a play start arms it.
    void unarmedPollSwitchesItselfOff() {
        TPlayFixture window;
        TFrmVE3Zezeva& form = window.form;
        form.TrackBarPos->setValue(1234);
        form.TimerPos->SetEnabled(true);
        window.Tick();
        QVERIFY(!form.TimerPos->Enabled());
        QCOMPARE(form.TrackBarPos->value(), 1234);
    }
};

SNIPORA_TEST_MAIN(PlayWindowTest)
#include "PlayWindowTest.moc"
