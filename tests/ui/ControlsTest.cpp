/*
 * Tests the platform controls one behaviour at a time: mask edits, labels, name lookup, file
 * dialog filters and the dialogs seam, radio menu items, transparent pictures, button keys, check
 * box clicks and the track bar. Most tests build a control with no parent and drive it with QTest.
 * The file dialog tests go through TRecordingDialogs, except one that opens the real system dialog
 * and closes it from a timer.
 */
#include "platform/BitBtn.h"
#include "platform/BmpButton.h"
#include "platform/CheckBox.h"
#include "platform/ComponentLookup.h"
#include "platform/FileDialog.h"
#include "platform/Image.h"
#include "platform/Label.h"
#include "platform/MaskEdit.h"
#include "platform/PopupMenu.h"
#include "platform/TrackBar.h"
#include "support/RecordingDialogs.h"
#include "support/TestMain.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QSignalSpy>
#include <QTimer>

class ControlsTest : public QObject {
    Q_OBJECT

private slots:
    void MaskEditText_data() {
        QTest::addColumn<QString>("written");
        QTest::addColumn<int>("backspaces");
        QTest::addColumn<QString>("text");
        QTest::newRow("full") << "001:02:03.004" << 0 << "001:02:03.004";
        QTest::newRow("blanks written") << "12 :3 :  .   " << 0 << "12 :3 :  .   ";
        // The mask has 13 positions and a blank is reported as a space, so erasing the last digit
        // of 001:02:03.004 leaves a trailing space.
        QTest::newRow("last digit erased") << "001:02:03.004" << 1 << "001:02:03.00 ";
        // Thirteen backspaces erase all 10 digits; the three separators stay, so only they remain.
        QTest::newRow("all erased") << "001:02:03.004" << 13 << "   :  :  .   ";
    }

    // The change handler reads Text: always 13 characters, a space where nothing is filled in.
    void MaskEditText() {
        QFETCH(QString, written);
        QFETCH(int, backspaces);
        QFETCH(QString, text);
        TRzMaskEdit edit(nullptr);
        // The underscore is the blank shown in the field, yet Text reports blanks as spaces, as
        // the data rows expect.
        edit.SetEditMask(QStringLiteral("000:00:00.000;1;_"));
        edit.SetMaxLength(13);
        edit.SetText(written);
        QStringList seen;
        connect(&edit, &TRzEdit::Change, &edit, [&] { seen.append(edit.Text()); });
        // Caret after the last digit, so each backspace takes the digit before it.
        edit.setCursorPosition(13);
        for (int i = 0; i < backspaces; ++i)
            QTest::keyClick(&edit, Qt::Key_Backspace);
        QCOMPARE(edit.property("Text").toString(), text);
        // With no backspace nothing is edited and seen may be empty, so constLast is read only
        // after a change.
        if (backspaces > 0)
            QCOMPARE(seen.constLast(), text);
    }

    void MaskEditTypingOverwrites() {
        TRzMaskEdit edit(nullptr);
        edit.SetEditMask(QStringLiteral("000:00:00.000;1;_"));
        edit.SetText(QStringLiteral("000:00:00.000"));
        // Position 4 is the first minute digit, after three hour digits and a colon.
        edit.setCursorPosition(4);
        QTest::keyClicks(&edit, QStringLiteral("75"));
        QCOMPARE(edit.Text(), QStringLiteral("000:75:00.000"));
        // After two digits the caret skips the colon at 6 and lands on 7, the first seconds digit.
        QCOMPARE(edit.SelStart(), 7);
    }

    void EditSelection() {
        TRzEdit edit(nullptr);
        edit.SetText(QStringLiteral("abcdef"));
        edit.SetSelStart(2);
        edit.SetSelLength(3);
        QCOMPARE(edit.selectedText(), QStringLiteral("cde"));
        QCOMPARE(edit.SelStart(), 2);
        QCOMPARE(edit.SelLength(), 3);
    }

    void RightAlignedLabelKeepsItsRightEdge() {
        QWidget parent;
        TLabel label(&parent);
        label.SetRightAligned(true);
        label.setGeometry(200, 10, 0, 0);
        label.SetCaption(QStringLiteral("Start tag"));
        // An empty geometry at x = 200 makes 200 the anchor: the label grows leftwards from its
        // right edge.
        QCOMPARE(label.x() + label.width(), 200);
        const int shortWidth = label.width();
        label.SetCaption(QStringLiteral("A much longer caption"));
        QCOMPARE(label.x() + label.width(), 200);
        QVERIFY(label.width() > shortWidth);
        QFont bigger = label.font();
        bigger.setPixelSize(20);
        // A font change resizes the label too, still against the same edge.
        label.setFont(bigger);
        QCOMPARE(label.x() + label.width(), 200);
    }

    void LeftAlignedLabelKeepsItsLeftEdge() {
        TLabel label(nullptr);
        label.move(30, 10);
        label.SetCaption(QStringLiteral("A caption"));
        label.SetCaption(QStringLiteral("A longer caption"));
        QCOMPARE(label.x(), 30);
        // The width is exactly the text's advance, with no padding.
        QCOMPARE(label.width(), QFontMetrics(label.font()).horizontalAdvance("A longer caption"));
    }

    void LabelWithAMaxWidthElidesOnlyWhatDoesNotFit() {
        QWidget form;
        TLabel label(&form);
        label.move(30, 0);
        // Text wider than 200 pixels is elided; narrower text keeps its natural width.
        label.SetMaxWidth(200);
        const QString shortPath = QStringLiteral("/tmp/music/tone.mp3");
        label.SetCaption(shortPath);
        QCOMPARE(label.ShownText(), shortPath);
        QVERIFY(label.width() < 200);

        // Eighty m characters make the path far wider than 200 pixels in an ordinary font.
        const QString longPath = QStringLiteral("/home/user/") + QString(80, QLatin1Char('m')) +
                                 QStringLiteral("/concert.mp3");
        label.SetCaption(longPath);
        QCOMPARE(label.width(), 200);
        QCOMPARE(label.x(), 30);
        const QString shown = label.ShownText();
        QVERIFY(shown.startsWith(QStringLiteral("/home/")));
        QVERIFY(shown.endsWith(QStringLiteral("concert.mp3")));
        // U+2026 is the ellipsis; the start and end both survive, so the text is shortened in the
        // middle.
        QVERIFY(shown.contains(QChar(0x2026)));
        // Caption keeps the whole text; only ShownText is shortened.
        QCOMPARE(label.Caption(), longPath);
    }

    void SameTextAscii_data() {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("equal") << "Label11"
                               << "Label11" << true;
        QTest::newRow("ASCII case") << "label11"
                                    << "LABEL11" << true;
        QTest::newRow("longer") << "Label1"
                                << "Label11" << false;
        // Only ASCII letters fold, so É and é stay different.
        QTest::newRow("non-ASCII case") << "Étiquette"
                                        << "étiquette" << false;
        QTest::newRow("underscore and bracket differ") << "PM_English"
                                                       << "PM[English" << false;
    }

    void SameTextAscii() {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        QCOMPARE(::SameTextAscii(a, b), same);
    }

    void FindComponentSearchesTheWholeForm() {
        QWidget form;
        form.setObjectName(QStringLiteral("Form"));
        QWidget page(&form);
        TLabel label(&page);
        label.setObjectName(QStringLiteral("Label23"));
        TPopupMenu menu(&form);
        TMenuItem item(&menu);
        item.setObjectName(QStringLiteral("PM_German"));
        // The lookup ignores ASCII case and reaches a label two levels down, through page, and a
        // menu item parented to a menu.
        QCOMPARE(FindComponent(&form, u"label23"), &label);
        QCOMPARE(FindComponent(&form, u"pm_GERMAN"), &item);
        // The form's own name does not count; only its descendants are searched.
        QCOMPARE(FindComponent(&form, u"Form"), nullptr);
        // An empty name finds nothing, even though page and menu have no name.
        QCOMPARE(FindComponent(&form, u""), nullptr);
    }

    void FileDialogFilters_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("filters");
        QTest::addColumn<QString>("selected");
        // Description and pattern pairs become Qt filters joined by double semicolons; a
        // description that already holds its patterns is kept as it is.
        QTest::newRow("patterns in description") << "MP3(*.mp3)|*.mp3" << 0 << "MP3(*.mp3)"
                                                 << "MP3(*.mp3)";
        QTest::newRow("bare description")
            << "Audio|*.mp3;*.mp2|All files|*.*" << 2 << "Audio (*.mp3 *.mp2);;All files (*.*)"
            << "All files (*.*)";
        // An index past the end selects nothing.
        QTest::newRow("index beyond the list") << "MP3|*.mp3" << 5 << "MP3 (*.mp3)"
                                               << "";
    }

    void FileDialogFilters() {
        QFETCH(QString, filter);
        QFETCH(int, index);
        QFETCH(QString, filters);
        QFETCH(QString, selected);
        const TQtFilter converted = QtFilter(filter, index);
        QCOMPARE(converted.Filters, filters);
        QCOMPARE(converted.Selected, selected);
    }

    void FileDialogsGoThroughTheSeam() {
        TRecordingDialogs dialogs;
        TDialogsReplacement replacement(dialogs);
        // The second answer is empty, which Execute treats as a cancel and returns false.
        dialogs.SaveAnswers = {QStringLiteral("/music/clip.mp3"), QString()};
        TSaveDialog save(nullptr);
        save.Title = QStringLiteral("Save Mp3 file");
        save.Filter = QStringLiteral("MP3(*.mp3)|*.mp3");
        save.DefaultExt = QStringLiteral(".mp3");
        save.OverwritePrompt = true;
        QVERIFY(save.Execute(nullptr));
        QCOMPARE(save.FileName, QStringLiteral("/music/clip.mp3"));
        // A cancelled dialog leaves FileName at the last chosen path.
        QVERIFY(!save.Execute(nullptr));
        QCOMPARE(save.FileName, QStringLiteral("/music/clip.mp3"));
        const TFileDialogRequest& second = dialogs.SaveRequests.at(1);
        QCOMPARE(second.Title, QStringLiteral("Save Mp3 file"));
        // The leading dot of DefaultExt is dropped for the request's suffix.
        QCOMPARE(second.DefaultSuffix, QStringLiteral("mp3"));
        // The second request starts in the folder of the first answer.
        QCOMPARE(second.Folder, QStringLiteral("/music"));
        QVERIFY(second.ConfirmOverwrite);
    }

    // The system's file dialogs open wide enough for their name, size, type and date columns.
    void SystemFileDialogsOpenLargeEnoughForTheirColumns() {
        QSize shown;
        QTimer poll;
        // Polls every 20 ms for the modal dialog, records its size and rejects it, because the
        // open call blocks until the dialog closes.
        connect(&poll, &QTimer::timeout, [&] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                shown = dialog->size();
                poll.stop();
                dialog->reject();
            }
        });
        poll.start(20);
        TFileDialogRequest request;
        request.Folder = QDir::tempPath();
        // The dialog was rejected, so no file name is returned.
        QVERIFY(!Dialogs().OpenFileName(nullptr, request));
        QVERIFY2(shown.width() >= 760 && shown.height() >= 480,
                 qPrintable(QStringLiteral("%1x%2").arg(shown.width()).arg(shown.height())));
    }

    void RadioMenuItems() {
        TPopupMenu menu(nullptr);
        TMenuItem english(&menu), spanish(&menu), other(&menu);
        for (TMenuItem* item : {&english, &spanish})
            item->RadioItem = true;
        // GroupIndex 1 gives other a radio group of its own; english and spanish share the group
        // left at its default.
        other.GroupIndex = 1;
        other.RadioItem = true;
        english.SetChecked(true);
        other.SetChecked(true);
        spanish.SetChecked(true);
        // Checking spanish unchecked english, which is in the same group.
        QCOMPARE(english.Checked(), false);
        QCOMPARE(spanish.Checked(), true);
        QCOMPARE(other.Checked(), true); // another group

        QSignalSpy clicks(&english, &TMenuItem::Click);
        english.trigger();
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(english.Checked(), false); // the handler ticks items, not the click
        // The menu action's own checked state also stays off.
        QCOMPARE(english.isChecked(), false);
    }

    void TransparentPixelsShowTheParent_data() {
        QTest::addColumn<bool>("button");
        QTest::addColumn<QColor>("key");
        // A picture keys out the colour of its bottom-left pixel; a button keys out olive whatever
        // that pixel holds.
        QTest::newRow("picture: colour of its bottom-left pixel") << false << QColor(Qt::white);
        QTest::newRow("bitmap button: olive") << true << QColor(128, 128, 0);
    }

    void TransparentPixelsShowTheParent() {
        QFETCH(bool, button);
        QFETCH(QColor, key);
        QImage picture(16, 16, QImage::Format_RGB32);
        picture.fill(key);
        // The blue centre pixel matches neither key, so it always shows as painted.
        picture.setPixel(8, 8, qRgb(0, 0, 255));
        if (button)
            picture.setPixel(0, 15, qRgb(0, 255, 0)); // only olive counts for a button
        QWidget parent;
        parent.setAutoFillBackground(true);
        QPalette red = parent.palette();
        red.setColor(QPalette::Window, Qt::red);
        parent.setPalette(red);
        parent.resize(16, 16);
        if (button) {
            auto* control = new TRzBmpButton(&parent);
            control->setGeometry(0, 0, 16, 16);
            control->SetTransparentColor(key);
            control->SetFace(TRzBmpButton::Face::Up, picture);
        } else {
            auto* control = new TImage(&parent);
            control->setGeometry(0, 0, 16, 16);
            control->SetTransparent(true);
            control->SetPicture(picture);
        }
        const QImage shown = parent.grab().toImage();
        QCOMPARE(QColor(shown.pixel(8, 8)), QColor(0, 0, 255));
        QCOMPARE(QColor(shown.pixel(3, 3)), QColor(Qt::red));
        // For the button the green bottom-left pixel is not olive and stays visible; for the
        // picture it is the key colour, so the red parent shows through.
        QCOMPARE(QColor(shown.pixel(0, 15)), button ? QColor(0, 255, 0) : QColor(Qt::red));
    }

    void FocusedButtonsTakeEnterAsSpace_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("clicks");
        QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier) << 1;
        QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier) << 1;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 1;
        QTest::newRow("Ctrl+Enter is not for the button")
            << int(Qt::Key_Return) << int(Qt::ControlModifier) << 0;
        QTest::newRow("another key") << int(Qt::Key_A) << int(Qt::NoModifier) << 0;
    }

    void FocusedButtonsTakeEnterAsSpace() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, clicks);
        QWidget parent;
        QAbstractButton* const buttons[] = {new TRzBitBtn(&parent), new TRzBmpButton(&parent)};
        for (QAbstractButton* button : buttons) {
            // Each row's key goes to both kinds of button, and both must give the same number of
            // clicks.
            button->setEnabled(true);
            QSignalSpy clicked(button, &QAbstractButton::clicked);
            QTest::keyClick(button, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
            QCOMPARE(clicked.size(), clicks);
        }
    }

    void CheckBoxClickFollowsEveryChange() {
        TRzCheckBox box(nullptr);
        QSignalSpy clicks(&box, &TRzCheckBox::Click);
        // Setting true twice gives a single click: Click follows changes, not calls.
        box.setChecked(true);
        box.setChecked(true);
        box.setChecked(false);
        QCOMPARE(clicks.count(), 2);
    }

    void TrackBarFollowsTheMouse() {
        TRzTrackBar bar(nullptr);
        bar.setGeometry(0, 0, 449, 20);
        bar.SetThumbStrip(QImage(54, 18, QImage::Format_RGB32));
        bar.setRange(0, 60000);
        QSignalSpy changes(&bar, &TRzTrackBar::Change);
        QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(440, 10));
        QCOMPARE(bar.value(), 60000);
        // The 18-wide thumb travels 449 − 18 = 431 pixels, so at the maximum it spans 431 to 449.
        QCOMPARE(bar.ThumbRect(), QRect(431, 1, 18, 18));
        // Clicks are read at the thumb's centre, half of 18 pixels, so x = 9 maps to 0.
        QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(9, 10));
        QCOMPARE(bar.value(), 0);
        QCOMPARE(bar.ThumbRect().left(), 0);
        QTest::mouseClick(&bar, Qt::LeftButton, {}, QPoint(9 + 431 / 2, 10));
        // Halfway, x = 9 + 215, maps to 215 / 431 of 60000, about 29930.4, which rounds to 29930.
        QCOMPARE(bar.value(), 29930);
        bar.setValue(100);
        // The three clicks and the setValue each changed the value, giving four Change signals.
        QCOMPARE(changes.count(), 4);
    }
};

SNIPORA_TEST_MAIN(ControlsTest)
#include "ControlsTest.moc"
