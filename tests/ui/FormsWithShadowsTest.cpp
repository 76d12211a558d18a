/*
 * Checks the shadow windows that follow the main window and the play-start dialog, and that the
 * About button opens the About box. TShowingDialogs shows each modal form and closes it at once
 * with ModalResult, so a modal opening returns without a loop. TMainWindowFixture shows the real
 * main window with a fake player and points AppDir at a temporary folder for its settings.
 */
#include "shadow/FormShadow.h"
#include "support/FakeSinkPlayer.h"
#include "support/RecordingDialogs.h"
#include "support/ShadowWindows.h"
#include "support/TestMain.h"
#include "ui/UnitAbout.h"
#include "ui/UnitPlayMsg.h"
#include "ui/UnitVE3Zezeva.h"

#include <QPointer>
#include <QTemporaryDir>

namespace {

// Shows modal forms without a modal loop and records the About box's name.
class TShowingDialogs : public TRecordingDialogs {
public:
    QString Shown;

    int ShowModal(QDialog& form) override {
        form.show();
        Shown = form.objectName();
        // done closes the form straight away with the recorder's ModalResult, as if it had been
        // answered.
        form.done(ModalResult);
        return TRecordingDialogs::ShowModal(form);
    }
};

// The main window, shown, with its settings file in a folder of the test's own.
struct TMainWindowFixture {
    TShowingDialogs dialogs;
    TDialogsReplacement replacement{dialogs};
    QTemporaryDir folder;
    // Declared last, so the dialogs seam is in place when the window is built, and the window is
    // destroyed first.
    TFrmVE3Zezeva form{FakeSinkPlayer()};

    TMainWindowFixture() {
        form.show();
        if (!QTest::qWaitForWindowExposed(&form))
            qFatal("main window not shown");
        // AppDir is given the folder in the file system's encoding, with a trailing slash.
        AppDir = QFile::encodeName(folder.path()).toStdString() + "/";
    }
};

} // namespace

class FormsWithShadowsTest : public QObject {
    Q_OBJECT

private slots:
    void MainWindowHasAShadowUntilItCloses() {
        const int before = Shadows();
        TMainWindowFixture fixture;
        QPointer<TFormShadow> shadow = fixture.form.Shadow;
        QVERIFY(shadow);
        QVERIFY(shadow->isVisible());
        QCOMPARE(shadow->geometry(), Around(fixture.form));
        // The rounded outline starts at the form's second column.
        QCOMPARE(shadow->Picture().Image().Pixel(16 + 1, 16 + 226)[3], 0);
        // The 16 added to each coordinate is the shadow's margin around the form, so these pixels
        // sit on the form's columns 0 and 1 at its row 226.
        QVERIFY(shadow->Picture().Image().Pixel(16 + 0, 16 + 226)[3] > 0);
        // close returns true once the window has accepted closing, and the shadow goes with it.
        QVERIFY(fixture.form.close());
        QVERIFY(!fixture.form.Shadow);
        QVERIFY(!shadow);
        QCOMPARE(Shadows(), before);
    }

    void AboutButtonOpensTheAboutBox() {
        TMainWindowFixture fixture;
        QTest::mouseClick(fixture.form.BtnAbout, Qt::LeftButton);
        QCOMPARE(fixture.dialogs.ModalShown, 1);
        QCOMPARE(fixture.dialogs.Shown, QStringLiteral("FrmAbout"));
    }

    void PlayStartDialogKeepsItsShadowBetweenShowings() {
        TMainWindowFixture fixture;
        auto* dialog = FrmPlayMsg = new TFrmPlayMsg(&fixture.form);
        QPointer<TFormShadow> shadow = dialog->Shadow;
        // The shadow exists as soon as the dialog is built, before its first showing.
        QVERIFY(shadow);
        for (int showing = 0; showing < 2; ++showing) {
            dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            QVERIFY(shadow->isVisible());
            QCOMPARE(shadow->geometry(), Around(*dialog));
            // Closing only hides the shadow; the same one is shown again on the next pass.
            dialog->done(mrCancel);
            QVERIFY(!shadow->isVisible());
            QCOMPARE(dialog->Shadow, shadow.data());
        }
        // Deleting the dialog does not free its shadow, so the test deletes it itself.
        delete dialog;
        QVERIFY(shadow);
        QVERIFY(!shadow->isVisible());
        delete shadow;
    }
};

SNIPORA_TEST_MAIN(FormsWithShadowsTest)
#include "FormsWithShadowsTest.moc"
