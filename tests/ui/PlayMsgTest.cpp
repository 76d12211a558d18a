/*
 * Qt Test cases that pin down the play-start dialog: its designed size, frame and font, the bounds
 * and class of each control, its default checks and tab order, its texts under both text settings,
 * the play choice it reports, its window mask, its marker pictures, where it opens and how it
 * drags, and how it is emptied with its owner. Most tests build a fresh TDialogFixture, so each
 * sees a new owner and dialog. The globals FrmPlayMsg, UseBuiltInTexts, LanguageIndex and AppDir
 * are shared across tests, so a test that changes one can affect those run after it.
 */
#include "i18n/LanguageSetting.h"
#include "support/FakeSinkPlayer.h"
#include "support/RecordingDialogs.h"
#include "support/TestMain.h"
#include "ui/UnitPlayMsg.h"
#include "ui/UnitVE3Zezeva.h"

#include <QFile>
#include <QTemporaryDir>
#include <memory>

namespace {

// The play-start dialog with the main window as its owner, as the first Play click makes it.
struct TDialogFixture {
    // Members are built in declaration order, so the recorder exists and the replacement is in
    // place before either form is constructed; anything shown during construction is recorded in
    // dialogs rather than shown.
    TRecordingDialogs dialogs;
    TDialogsReplacement replacement{dialogs};
    // Destroyed before replacement and dialogs, because members are torn down in reverse order, so
    // messages raised while the forms close are still recorded.
    std::unique_ptr<TFrmVE3Zezeva> owner = std::make_unique<TFrmVE3Zezeva>(FakeSinkPlayer());
    // Not owned here: the dialog is a Qt child of owner (DesignedForm checks this) and is deleted
    // with it; the global FrmPlayMsg is pointed at the same object.
    TFrmPlayMsg* dialog = FrmPlayMsg = new TFrmPlayMsg(owner.get());

    // Looks a control up by objectName among the dialog's descendants; a wrong name stops the
    // whole run through qFatal instead of failing one row.
    QWidget* Control(const QString& name) const {
        auto* control = dialog->findChild<QWidget*>(name);
        if (!control)
            qFatal("no control %s", qPrintable(name));
        return control;
    }
};

// Builds the rectangle from the Left, Top, Width and Height properties rather than from
// geometry(), so it compares the designed values.
QRect Bounds(const QWidget* control) {
    return {control->property("Left").toInt(), control->property("Top").toInt(),
            control->property("Width").toInt(), control->property("Height").toInt()};
}

} // namespace

class PlayMsgTest : public QObject {
    Q_OBJECT

private slots:
    void DesignedForm() {
        TDialogFixture fixture;
        TFrmPlayMsg& dialog = *fixture.dialog;
        QCOMPARE(dialog.objectName(), QStringLiteral("FrmPlayMsg"));
        // Task switchers show the title: the program's name, never the form's.
        QVERIFY(dialog.windowTitle().isEmpty());
        QCOMPARE(dialog.size(), QSize(340, 180));
        QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(dialog.font().family(), QStringLiteral("Tahoma"));
        QCOMPARE(dialog.font().pixelSize(), 11);
        // The dialog's parent must be the main window, which is what lets EmptiedWithItsOwner
        // work.
        QCOMPARE(dialog.parent(), fixture.owner.get());
        QVERIFY(fixture.dialogs.Errors.isEmpty());
    }

    void ControlsWithFixedBounds_data() {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QRect>("bounds");
        // Each row's tag is also the control's objectName, which ControlsWithFixedBounds reads
        // back through currentDataTag().
        const auto row = [](const char* name, const char* className, QRect bounds) {
            QTest::newRow(name) << QString::fromLatin1(className) << bounds;
        };
        row("FS", "TImage", {0, 0, 340, 180});
        row("Label10", "TLabel", {0, 0, 340, 27});
        row("Image1", "TImage", {62, 52, 16, 16});
        row("Image2", "TImage", {62, 76, 16, 16});
        row("Image3", "TImage", {62, 100, 16, 16});
        row("RadioButton1", "TRzRadioButton", {92, 52, 241, 17});
        row("RadioButton2", "TRzRadioButton", {92, 76, 241, 17});
        row("RadioButton3", "TRzRadioButton", {92, 100, 241, 17});
        row("BtnOk", "TRzButton", {148, 141, 75, 23});
        row("BtnCancel", "TRzButton", {228, 141, 75, 23});
        row("BtnSysClose", "TRzBmpButton", {287, 1, 40, 20});
    }

    void ControlsWithFixedBounds() {
        QFETCH(QString, className);
        QFETCH(QRect, bounds);
        TDialogFixture fixture;
        QWidget* control = fixture.Control(QString::fromLatin1(QTest::currentDataTag()));
        // Compares the meta-object class name, so a control of another class fails even if its
        // bounds are right.
        QCOMPARE(QString::fromLatin1(control->metaObject()->className()), className);
        QCOMPARE(Bounds(control), bounds);
    }

    void DesignTimeSettings() {
        TDialogFixture fixture;
        TFrmPlayMsg& dialog = *fixture.dialog;
        QVERIFY(dialog.RadioButton1->property("Checked").toBool());
        QVERIFY(!dialog.RadioButton2->isChecked() && !dialog.RadioButton3->isChecked());
        QVERIFY(dialog.BtnOk->isDefault());
        QCOMPARE(dialog.BtnOk->property("ModalResult").toInt(), 1);
        QCOMPARE(dialog.BtnCancel->property("ModalResult").toInt(), 2);
        QCOMPARE(dialog.BtnSysClose->focusPolicy(), Qt::NoFocus);
        QCOMPARE(dialog.BtnSysClose->property("Hint").toString(), QStringLiteral("Close"));
        QVERIFY(dialog.Label10->Caption().isEmpty());
        QCOMPARE(dialog.Image3->Picture().size(), QSize(16, 16));

        // Walks the focus chain from RadioButton1 once around the ring, keeping only widgets that
        // take Tab focus, so BtnSysClose (NoFocus) and any control without Tab focus drop out of
        // the list.
        QStringList order;
        QWidget* widget = dialog.RadioButton1;
        do {
            if (widget->focusPolicy() & Qt::TabFocus)
                order.append(widget->objectName());
            widget = widget->nextInFocusChain();
        } while (widget != dialog.RadioButton1);
        QCOMPARE(order, QStringList({"RadioButton1", "RadioButton2", "RadioButton3", "BtnOk",
                                     "BtnCancel"}));
    }

    void Texts_data() {
        QTest::addColumn<bool>("builtIn");
        // Rows give the expected captions in this order, with the font that ApplyTexts must set on
        // both the dialog and its controls.
        QTest::addColumn<QStringList>("captions"); // OK, Cancel, the three choices, close hint
        QTest::addColumn<QString>("fontFamily");
        QTest::addColumn<int>("fontPixels");
        QTest::newRow("built-in") << true
                                  << QStringList({"确定(&O)", "取消(&C)", "从起始标志开始播放",
                                                  "从结束标志开始播放", "从当前位置开始播放",
                                                  "关闭"})
                                  << "宋体" << 12;
        QTest::newRow("designed English")
            << false
            << QStringList({"&Ok", "&Cancel", "Play from Start Tag", "Play from End Tag",
                            "Play from Current", "Close"})
            << "Tahoma" << 11;
    }

    void Texts() {
        QFETCH(bool, builtIn);
        QFETCH(QStringList, captions);
        QFETCH(QString, fontFamily);
        QFETCH(int, fontPixels);
        TDialogFixture fixture;
        TFrmPlayMsg& dialog = *fixture.dialog;
        // Both globals are set before ApplyTexts, which reads them when it picks the captions and
        // font.
        UseBuiltInTexts = builtIn;
        LanguageIndex = 7;
        dialog.ApplyTexts();
        // Restored before the comparisons, because a failing QCOMPARE returns at once and would
        // otherwise leave built-in texts off for the tests that follow.
        UseBuiltInTexts = true;
        QCOMPARE(QStringList({dialog.BtnOk->property("Caption").toString(),
                              dialog.BtnCancel->property("Caption").toString(),
                              dialog.RadioButton1->property("Caption").toString(),
                              dialog.RadioButton2->property("Caption").toString(),
                              dialog.RadioButton3->property("Caption").toString(),
                              dialog.BtnSysClose->property("Hint").toString()}),
                 captions);
        QCOMPARE(dialog.font().family(), fontFamily);
        QCOMPARE(dialog.font().pixelSize(), fontPixels);
        QCOMPARE(dialog.RadioButton2->font().family(), fontFamily);
    }

    void PlayChoice_data() {
        // The expected choice is the index of the ticked button, so with none ticked the row
        // expects -1.
        QTest::addColumn<int>("ticked"); // 0 to 2, or -1 for none
        QTest::addColumn<int>("choice");
        QTest::newRow("start tag") << 0 << 0;
        QTest::newRow("end tag") << 1 << 1;
        QTest::newRow("current position") << 2 << 2;
        QTest::newRow("none") << -1 << -1;
    }

    void PlayChoice() {
        QFETCH(int, ticked);
        QFETCH(int, choice);
        TDialogFixture fixture;
        TRzRadioButton* const radios[] = {fixture.dialog->RadioButton1,
                                          fixture.dialog->RadioButton2,
                                          fixture.dialog->RadioButton3};
        for (int i = 0; i < 3; ++i) {
            // Auto-exclusive radio buttons ignore setChecked(false) on the checked one, so without
            // this the "none" row could not clear RadioButton1, which starts checked.
            radios[i]->setAutoExclusive(false);
            radios[i]->setChecked(i == ticked);
        }
        QCOMPARE(fixture.dialog->GetPlayChoice(), choice);
    }

    // On the 340 by 180 form, the last column (339) and last row (179) lie outside the mask, while
    // 338 and 178 lie inside away from the corners. Row 1 first becomes visible at x = 3, so
    // (1,1), (0,0) and the opposite corner (338,178) are cut away.
    void RoundRegion_data() {
        QTest::addColumn<QPoint>("pixel");
        QTest::addColumn<bool>("inside");
        QTest::newRow("frame top-left") << QPoint(0, 0) << false;
        QTest::newRow("right column") << QPoint(339, 90) << false;
        QTest::newRow("bottom row") << QPoint(170, 179) << false;
        QTest::newRow("last visible column") << QPoint(338, 90) << true;
        QTest::newRow("last visible row") << QPoint(170, 178) << true;
        QTest::newRow("corner top-left") << QPoint(1, 1) << false;
        QTest::newRow("corner bottom-right") << QPoint(338, 178) << false;
        QTest::newRow("first visible pixel of row 1") << QPoint(3, 1) << true;
        QTest::newRow("middle") << QPoint(170, 90) << true;
    }

    void RoundRegion() {
        QFETCH(QPoint, pixel);
        QFETCH(bool, inside);
        TDialogFixture fixture;
        QCOMPARE(fixture.dialog->mask().contains(pixel), inside);
    }

    void MagentaFrameIsNeverVisible() {
        TDialogFixture fixture;
        // Checks every pixel of the background picture: any pure magenta pixel must fall outside
        // the mask, and a failure reports its x,y.
        const QImage background = fixture.dialog->FS->Picture();
        const QRegion visible = fixture.dialog->mask();
        for (int y = 0; y < background.height(); ++y)
            for (int x = 0; x < background.width(); ++x)
                if (background.pixel(x, y) == qRgb(255, 0, 255))
                    QVERIFY2(!visible.contains(QPoint(x, y)),
                             qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
    }

    void MarkerPictures_data() {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<bool>("startShown");
        QTest::addColumn<bool>("endShown");
        QTest::newRow("both") << QStringList({"MarkStart.bmp", "MarkEnd.bmp"}) << true << true;
        QTest::newRow("start missing") << QStringList({"MarkEnd.bmp"}) << false << false;
        QTest::newRow("end missing") << QStringList({"MarkStart.bmp"}) << true << false;
        QTest::newRow("none") << QStringList() << false << false;
    }

    // Missing pictures are passed over without a message; the first missing one ends loading.
    void MarkerPictures() {
        QFETCH(QStringList, present);
        QFETCH(bool, startShown);
        QFETCH(bool, endShown);
        // Only the listed bitmaps are copied from the program folder into an empty temporary
        // folder, so each row controls exactly which markers exist.
        QTemporaryDir folder;
        const QString programFolder = QCoreApplication::applicationDirPath() + "/";
        for (const QString& name : present)
            QVERIFY(QFile::copy(programFolder + name, folder.filePath(name)));
        TRecordingDialogs dialogs;
        TDialogsReplacement replacement{dialogs};
        TFrmVE3Zezeva owner(FakeSinkPlayer());
        // Set before the dialog is constructed, since the pictures are loaded there; encodeName
        // gives the local file-name encoding, and the trailing slash lets a file name be appended.
        AppDir = QFile::encodeName(folder.path()).toStdString() + "/";
        // Declared after owner, so it is destroyed first and leaves its parent before the owner
        // goes.
        TFrmPlayMsg dialog(&owner);
        QCOMPARE(dialog.Image1->Picture().isNull(), !startShown);
        QCOMPARE(dialog.Image2->Picture().isNull(), !endShown);
        if (startShown)
            QVERIFY(dialog.Image1->Picture() == QImage(programFolder + "MarkStart.bmp"));
        if (endShown)
            QVERIFY(dialog.Image2->Picture() == QImage(programFolder + "MarkEnd.bmp"));
        // A missing picture must raise neither an error nor a message.
        QVERIFY(dialogs.Errors.isEmpty() && dialogs.Messages.empty());
    }

    void CentredOnTheMainWindowAndDraggedByItsTopStrip() {
        TDialogFixture fixture;
        TFrmPlayMsg& dialog = *fixture.dialog;
        // The owner is moved and shown first, so the dialog has a placed window to centre on.
        fixture.owner->move(40, 30);
        fixture.owner->show();
        dialog.show();
        // Geometry is only final once the window is exposed, so the centres are compared after
        // this wait.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.geometry().center(), fixture.owner->geometry().center());

        const QPoint before = dialog.pos();
        // The grab point lies in the dialog's top strip; moving 30 right and 20 down must move the
        // dialog by exactly that offset.
        const QPoint grab(100, 10);
        QTest::mousePress(dialog.windowHandle(), Qt::LeftButton, {}, grab);
        QTest::mouseMove(dialog.windowHandle(), grab + QPoint(30, 20));
        QTest::mouseRelease(dialog.windowHandle(), Qt::LeftButton, {}, grab);
        QCOMPARE(dialog.pos(), before + QPoint(30, 20));
        dialog.hide();
    }

    void EmptiedWithItsOwner() {
        TDialogFixture fixture;
        QCOMPARE(FrmPlayMsg, fixture.dialog);
        // Deleting the owner deletes its child dialog, and the global FrmPlayMsg must then be
        // null; the fixture's raw dialog pointer is not used after this.
        fixture.owner.reset();
        QVERIFY(!FrmPlayMsg);
    }
};

SNIPORA_TEST_MAIN(PlayMsgTest)
#include "PlayMsgTest.moc"
