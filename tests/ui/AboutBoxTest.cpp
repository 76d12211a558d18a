/*
 * Tests the About box: its control names and places, texts chosen by built-in or language-file
 * mode, placement over the main form, the life of its shadow, keys, dragging and links.
 * TAboutDialogs replaces the modal loop with a plain show, a callback that inspects the live box,
 * and the recorder's own ShowModal, so ShowAboutBox returns at once and the test can see the box
 * only inside WhileShown. TShownBox shows a box directly for tests that press keys or click on it.
 * Each fixture restores the text mode it changed.
 */
#include "base/Version.h"
#include "i18n/LanguageSetting.h"
#include "i18n/TextMode.h"
#include "shadow/FormShadow.h"
#include "support/RecordingDialogs.h"
#include "support/ShadowWindows.h"
#include "support/TempFolder.h"
#include "support/TestMain.h"
#include "ui/UnitAbout.h"

#include <QDesktopServices>
#include <QPointer>
#include <QUrl>
#include <filesystem>
#include <functional>

namespace {

// Shows the About box without a modal loop and hands it to the test.
class TAboutDialogs : public TRecordingDialogs {
public:
    // Called with the box while it is on screen; once ShowAboutBox returns the box has been freed,
    // so anything the test needs must be copied out here.
    std::function<void(TFrmAbout&)> WhileShown;

    int ShowModal(QDialog& form) override {
        // A reference dynamic_cast throws std::bad_cast for any other dialog, so this seam only
        // suits About-box tests.
        auto& box = dynamic_cast<TFrmAbout&>(form);
        box.show();
        if (!QTest::qWaitForWindowExposed(&box))
            qFatal("About box not shown");
        if (WhileShown)
            WhileShown(box);
        // The base call is what counts the showing in ModalShown, which the tests compare.
        return TRecordingDialogs::ShowModal(form);
    }
};

struct TAboutFixture {
    TAboutDialogs dialogs;
    TDialogsReplacement replacement{dialogs};
    // Captured on construction and put back in the destructor, so a test that flips
    // UseBuiltInTexts leaves the next test with the mode it started with.
    bool savedMode = UseBuiltInTexts;
    ~TAboutFixture() { UseBuiltInTexts = savedMode; }
};

// A box shown on its own, as its modal loop shows it.
struct TShownBox {
    // Built with no parent and owned by the struct, so it is destroyed at the end of the test's
    // scope even after it has closed.
    TFrmAbout box{nullptr};
    TShownBox() {
        box.show();
        if (!QTest::qWaitForWindowExposed(&box))
            qFatal("About box not shown");
    }
};

// Receives links in place of the desktop; QDesktopServices calls the handler by its slot name, so
// Open must stay a slot.
class TUrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> Opened;
public slots:
    void Open(const QUrl& url) { Opened.append(url); }
};

} // namespace

class AboutBoxTest : public QObject {
    Q_OBJECT

private slots:
    // Each row names a control, a property a language file may set on it, and its design rectangle
    // in box coordinates; FS and Label10 span the full 418-pixel width.
    void ComponentsKeepTheirDesignNamesAndBounds_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QRect>("bounds");
        QTest::newRow("FS") << "FS"
                            << "Hint" << QRect(0, 0, 418, 283);
        QTest::newRow("RzLabel1") << "RzLabel1"
                                  << "Caption" << QRect(16, 32, 385, 45);
        QTest::newRow("RzLabel2") << "RzLabel2"
                                  << "Caption" << QRect(16, 74, 385, 23);
        QTest::newRow("RzURLLabel1") << "RzURLLabel1"
                                     << "URL" << QRect(127, 128, 0, 0);
        QTest::newRow("RzURLLabel2") << "RzURLLabel2"
                                     << "URL" << QRect(147, 152, 0, 0);
        QTest::newRow("RzSeparator1") << "RzSeparator1"
                                      << "Hint" << QRect(6, 228, 406, 1);
        QTest::newRow("Label10") << "Label10"
                                 << "Caption" << QRect(0, 0, 418, 105);
        QTest::newRow("BtnOk") << "BtnOk"
                               << "Caption" << QRect(163, 244, 93, 23);
        QTest::newRow("BtnSysClose") << "BtnSysClose"
                                     << "Hint" << QRect(366, 1, 40, 20);
    }

    // Language files find controls and properties by these names; link labels size to their
    // captions, so only their place is fixed.
    void ComponentsKeepTheirDesignNamesAndBounds() {
        QFETCH(QString, name);
        QFETCH(QString, property);
        QFETCH(QRect, bounds);
        TFrmAbout box(nullptr);
        QCOMPARE(box.objectName(), QStringLiteral("FrmAbout"));
        QCOMPARE(box.size(), QSize(418, 283));
        auto* control = box.findChild<QWidget*>(name);
        QVERIFY(control);
        // indexOfProperty looks the Qt property up by its Latin-1 name, so a renamed property
        // fails here even when the control still exists.
        QVERIFY(control->metaObject()->indexOfProperty(property.toLatin1()) >= 0);
        // The zero-size rows, such as RzURLLabel1 at 127,128, are empty rectangles, so only pos()
        // is compared for them.
        if (bounds.isEmpty())
            QCOMPARE(control->pos(), bounds.topLeft());
        else
            QCOMPARE(control->geometry(), bounds);
    }

    void TextsFollowTheTextMode_data() {
        QTest::addColumn<bool>("builtIn");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("ok");
        QTest::addColumn<QString>("closeHint");
        QTest::addColumn<QString>("homepage");
        QTest::addColumn<QString>("font");
        // The version is appended to either prefix, so these rows follow the build's version
        // without edits.
        const QString version = QString::fromLatin1(snipora::Version);
        QTest::newRow("built-in") << true << QStringLiteral("免费版 ") + version << "确定(&O)"
                                  << "关闭"
                                  << "https://cn.snipora.org/"
                                  << "宋体";
        QTest::newRow("designed") << false << QStringLiteral("Free version ") + version << "&Ok"
                                  << "Close"
                                  << "https://snipora.org/"
                                  << "Tahoma";
    }

    void TextsFollowTheTextMode() {
        QFETCH(bool, builtIn);
        TAboutFixture fixture;
        UseBuiltInTexts = builtIn;
        // Index 0 keeps language files out of the way, so only the text mode decides what is
        // shown.
        LanguageIndex = 0;
        QStringList seen;
        // Captured by reference and read after ShowAboutBox returns, because the box itself is
        // gone by then.
        fixture.dialogs.WhileShown = [&seen](TFrmAbout& box) {
            seen = {
                box.RzLabel1->Caption(),    box.RzLabel2->Caption(),    box.BtnOk->text(),
                box.BtnSysClose->Hint(),    box.RzURLLabel1->URL(),     box.font().family(),
                box.BtnOk->font().family(), box.RzURLLabel1->Caption(), box.RzURLLabel2->Caption()};
        };
        ShowAboutBox();
        QCOMPARE(fixture.dialogs.ModalShown, 1);
        // seen.value returns an empty string for a missing index, so a callback that never ran
        // fails these checks instead of crashing.
        QTEST(seen.value(1), "version");
        QTEST(seen.value(2), "ok");
        QTEST(seen.value(3), "closeHint");
        QTEST(seen.value(4), "homepage");
        QTEST(seen.value(5), "font");
        QCOMPARE(seen.value(0), QStringLiteral("Snipora"));
        // Index 6 is the Ok button's font family, which must match the box's own font at index 5.
        QCOMPARE(seen.value(6), seen.value(5));
        // The first link's caption is the label prefix followed by the address already checked at
        // index 4.
        QCOMPARE(seen.value(7), "Homepage: " + seen.value(4));
        QCOMPARE(seen.value(8), QStringLiteral("Email: info@snipora.org"));
    }

    void LanguageFileTextsFollowTheIndex_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("ok");
        // English.isl carries the same override as German.isl, so the English row shows index 0
        // skips language files entirely, and index 7 shows a choice with no file does too.
        QTest::newRow("German") << 2 << "&Gut";
        QTest::newRow("English keeps the designed texts") << 0 << "&Ok";
        QTest::newRow("no choice keeps the designed texts") << 7 << "&Ok";
    }

    // Applied anew at every opening, so a language chosen meanwhile shows at once.
    void LanguageFileTextsFollowTheIndex() {
        QFETCH(int, index);
        TAboutFixture fixture;
        TempFolder program;
        // The language files are looked up in a Languages folder under AppDir, which is pointed at
        // this temporary folder below.
        std::filesystem::create_directory(program / "Languages");
        for (const char* language : {"English", "German"})
            WriteFile(program / "Languages/" + language + ".isl",
                      "[FrmAbout]\r\nBtnOk.Caption=&Gut\r\n");
        const std::string savedAppDir = AppDir;
        AppDir = program.Path();
        UseBuiltInTexts = false;
        LanguageIndex = static_cast<std::uint8_t>(index);
        QString ok;
        fixture.dialogs.WhileShown = [&ok](TFrmAbout& box) { ok = box.BtnOk->text(); };
        ShowAboutBox();
        // Globals are restored before QTEST, because a failing QTEST returns from the test at once
        // and would skip this.
        AppDir = savedAppDir;
        LanguageIndex = 0;
        QTEST(ok, "ok");
    }

    void ShownCentredOverTheMainFormWithItsShadow() {
        TAboutFixture fixture;
        QWidget main;
        main.setGeometry(40, 30, 592, 452);
        auto* application = qobject_cast<TApplication*>(QCoreApplication::instance());
        // The box centres on the main form, so a known geometry makes its centre predictable; the
        // main form is cleared again right after ShowAboutBox.
        application->SetMainForm(&main);
        const int before = Shadows();
        // QPointer turns null when the shadow is deleted, which is how the final check sees it was
        // freed after the box closed.
        QPointer<TFormShadow> shadow;
        QRect shadowBounds, boxBounds;
        bool shadowVisible = false;
        fixture.dialogs.WhileShown = [&](TFrmAbout& box) {
            shadow = box.Shadow;
            shadowVisible = shadow && shadow->isVisible();
            shadowBounds = shadow ? shadow->geometry() : QRect();
            boxBounds = box.frameGeometry();
        };
        ShowAboutBox();
        application->SetMainForm(nullptr);
        QVERIFY(shadowVisible);
        QCOMPARE(boxBounds.center(), main.frameGeometry().center());
        // The shadow reaches 16 pixels past every edge of the frame, so a frame 100 wide gives a
        // shadow 132 wide.
        QCOMPARE(shadowBounds, boxBounds.adjusted(-16, -16, 16, 16));
        QVERIFY(!shadow);
        // Shadows counts live shadow windows; an unchanged count shows nothing was leaked.
        QCOMPARE(Shadows(), before);
    }

    void EachShowingHasItsOwnBoxAndShadow() {
        TAboutFixture fixture;
        const int before = Shadows();
        QList<QPointer<QObject>> seen;
        QList<int> shadowsWhileShown;
        fixture.dialogs.WhileShown = [&](TFrmAbout& box) {
            // Only one extra shadow exists during each showing and all four objects are deleted
            // afterwards, so the first showing's box and shadow are gone before the second is
            // made.
            seen << QPointer<QObject>(&box) << QPointer<QObject>(box.Shadow);
            shadowsWhileShown << Shadows();
        };
        ShowAboutBox();
        ShowAboutBox();
        QCOMPARE(fixture.dialogs.ModalShown, 2);
        QCOMPARE(seen.size(), 4);
        QCOMPARE(shadowsWhileShown, QList<int>({before + 1, before + 1}));
        for (const QPointer<QObject>& object : seen)
            QVERIFY(!object);
        QCOMPARE(Shadows(), before);
    }

    void EnterAndEscapeCloseAsOkDoes_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Escape") << int(Qt::Key_Escape);
    }

    void EnterAndEscapeCloseAsOkDoes() {
        QFETCH(int, key);
        TShownBox shown;
        QVERIFY(shown.box.Shadow);
        QTest::keyClick(&shown.box, Qt::Key(key));
        QVERIFY(!shown.box.isVisible());
        // Escape also gives Accepted, where a plain QDialog would reject on that key.
        QCOMPARE(shown.box.result(), int(QDialog::Accepted));
        QVERIFY(!shown.box.Shadow);
    }

    void CloseButtonClosesAndFreesTheShadow() {
        TShownBox shown;
        QPointer<TFormShadow> shadow = shown.box.Shadow;
        QTest::mouseClick(shown.box.BtnSysClose, Qt::LeftButton);
        QVERIFY(!shown.box.isVisible());
        // The close button rejects, unlike Enter and Escape.
        QCOMPARE(shown.box.result(), int(QDialog::Rejected));
        // The shadow is freed as the box closes, while the box object itself lives on in
        // TShownBox.
        QVERIFY(!shadow);
    }

    void DraggingTheTopStripMovesBoxAndShadow() {
        TShownBox shown;
        TFrmAbout& box = shown.box;
        const QPoint before = box.pos();
        const QPoint grab(200, 60); // over the product name, which lies below the strip
        // Sent to the window handle in window coordinates, so the press lands on whatever control
        // lies at 200,60, as a real click would.
        QTest::mousePress(box.windowHandle(), Qt::LeftButton, {}, grab);
        QTest::mouseMove(box.windowHandle(), grab + QPoint(30, 20));
        // The release is back at the press point, yet the box stays moved: its position follows
        // the move, not the release.
        QTest::mouseRelease(box.windowHandle(), Qt::LeftButton, {}, grab);
        QCOMPARE(box.pos(), before + QPoint(30, 20));
        QCOMPARE(box.Shadow->geometry(), Around(box));
    }

    void LinksOpenThroughTheDesktop() {
        TUrlRecorder recorder;
        // Links go to the recorder instead of the desktop for both https and mailto; the handlers
        // are unset afterwards so later tests open links normally.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &recorder, "Open");
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &recorder, "Open");
        {
            TShownBox shown;
            // Clicked at 5,5, inside each label, since link labels are only as large as their
            // captions.
            QTest::mouseClick(shown.box.RzURLLabel1, Qt::LeftButton, {}, QPoint(5, 5));
            QTest::mouseClick(shown.box.RzURLLabel2, Qt::LeftButton, {}, QPoint(5, 5));
        }
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
        QCOMPARE(recorder.Opened, QList<QUrl>({QUrl(QStringLiteral("https://snipora.org/")),
                                               QUrl(QStringLiteral("mailto:info@snipora.org"))}));
    }
};

SNIPORA_TEST_MAIN(AboutBoxTest)
#include "AboutBoxTest.moc"
