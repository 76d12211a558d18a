/*
 * Tests the main window in built-in mode: design-time bounds, properties and tab order, the
 * built-in Chinese texts and fonts, dragging and the rounded mask of the frameless window, edit
 * limits counted in code-page bytes, writing the language setting on close, and marker set-up.
 * TFormFixture installs the recording dialogs before the window is built, so errors raised during
 * construction or close land in dialogs.Errors. Several tests change AppDir after construction, so
 * later reads and writes go to a temporary folder. One test copies the test program into a folder
 * without marker pictures and runs one slot there in a child process.
 */
#include "base/AnsiCodePage.h"
#include "base/ProfileFile.h"
#include "base/Version.h"
#include "engine/OrvoMp3.h"
#include "platform/ComponentLookup.h"
#include "support/FakeSinkPlayer.h"
#include "support/RecordingDialogs.h"
#include "support/TestMain.h"
#include "ui/UnitVE3Zezeva.h"

#include <QAbstractItemView>
#include <QFile>
#include <QInputMethodEvent>
#include <QProcess>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <memory>
#include <stdexcept>

namespace {

// Member order matters: the recorder and its replacement are built before the window and destroyed
// after it, so every error the window reports is recorded.
struct TFormFixture {
    TRecordingDialogs dialogs;
    TDialogsReplacement replacement{dialogs};
    std::unique_ptr<TFrmVE3Zezeva> form = std::make_unique<TFrmVE3Zezeva>(FakeSinkPlayer());

    // Looks up a descendant by objectName. A missing name aborts the whole run with qFatal instead
    // of returning null.
    QWidget* Control(const char* name) const {
        auto* control = form->findChild<QWidget*>(QLatin1String(name));
        if (!control)
            qFatal("no control %s", name);
        return control;
    }
};

// The trailing slash is needed because AppDir is joined directly with file names.
std::string Path(const QTemporaryDir& folder) {
    return QFile::encodeName(folder.path()).toStdString() + "/";
}

// The open result is not checked: if the file cannot be opened, readAll yields nothing and an
// empty string is returned.
QString ReadAll(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

// Open dialogs that fail as a broken file system would.
struct TFailingOpenDialogs : TRecordingDialogs {
    // Every open request throws, so clicking Open runs the handler's error path.
    std::optional<QString> OpenFileName(QWidget*, const TFileDialogRequest&) override {
        throw std::runtime_error("Cannot read the folder");
    }
};

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void StartUpReportsNoError() {
        TFormFixture fixture;
        QVERIFY(fixture.dialogs.Errors.isEmpty());
        QVERIFY(fixture.form->Mp3Engine);
        QCOMPARE(fixture.form->objectName(), QStringLiteral("FrmVE3Zezeva"));
        // The window matches the 592×452 background image and draws no system frame.
        QCOMPARE(fixture.form->size(), QSize(592, 452));
        QVERIFY(fixture.form->windowFlags() & Qt::FramelessWindowHint);
    }

    // The handler's error is shown where the handler is called: it never unwinds through Qt's
    // event dispatch (which cannot clean up after it) nor out of the button's click.
    void HandlerErrorsStopAtTheHandler_data() {
        // One row calls click() directly; the other sends real mouse events through Qt's event
        // dispatch.
        QTest::addColumn<bool>("throughEvents");
        QTest::newRow("click()") << false;
        QTest::newRow("mouse events") << true;
    }
    // Built without the fixture, so the failing dialogs are the ones installed.
    void HandlerErrorsStopAtTheHandler() {
        QFETCH(bool, throughEvents);
        TFailingOpenDialogs dialogs;
        TDialogsReplacement replacement(dialogs);
        TFrmVE3Zezeva form(FakeSinkPlayer());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // An error that escaped the handler would be caught here and fail the test.
        try {
            if (throughEvents)
                QTest::mouseClick(form.BtnOpenMp3, Qt::LeftButton);
            else
                form.BtnOpenMp3->click();
        } catch (const std::exception& error) {
            QFAIL(qPrintable(QStringLiteral("escaped the handler: ") + error.what()));
        }
        // The error's text must be shown exactly once, through the dialogs.
        QCOMPARE(dialogs.Errors, QStringList(QStringLiteral("Cannot read the folder")));
    }

    void CentredOnTheDesktop() {
        TFormFixture fixture;
        QCOMPARE(fixture.form->geometry().center(),
                 QGuiApplication::primaryScreen()->geometry().center());
    }

    // Pressing the top strip (Label10) with any button moves the window; the title line and the
    // minimize button do not move it.
    void DraggingTheTopStrip_data() {
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<bool>("moves");
        QTest::newRow("left button") << "Label10" << Qt::LeftButton << true;
        QTest::newRow("right button") << "Label10" << Qt::RightButton << true;
        QTest::newRow("middle button") << "Label10" << Qt::MiddleButton << true;
        QTest::newRow("title line") << "Label11" << Qt::LeftButton << false;
        QTest::newRow("minimize button") << "RzBmpButton2" << Qt::RightButton << false;
    }

    void DraggingTheTopStrip() {
        QFETCH(QString, pressed);
        QFETCH(Qt::MouseButton, button);
        QFETCH(bool, moves);
        TFormFixture fixture;
        TFrmVE3Zezeva& form = *fixture.form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // Position before the drag; the final check compares against it.
        const QPoint before = form.pos();
        QWidget* control = fixture.Control(pressed.toLatin1());
        // A point 3 pixels inside the control, in window coordinates, as the window-handle events
        // expect.
        const QPoint grab = control->mapTo(&form, QPoint(3, 3));
        QTest::mousePress(form.windowHandle(), button, {}, grab);
        QTest::mouseMove(form.windowHandle(), grab + QPoint(30, 20));
        // Points are given in the window: where the window followed the mouse, the pointer is
        // back over the grab point.
        const QPoint release = form.pos() == before ? grab + QPoint(30, 20) : grab;
        QTest::mouseRelease(form.windowHandle(), button, {}, release);
        // A move after the release checks that the drag ended and the window no longer follows the
        // mouse.
        QTest::mouseMove(form.windowHandle(), release + QPoint(50, 50));
        // A moving row expects exactly the 30×20 offset of the drag.
        QCOMPARE(form.pos(), moves ? before + QPoint(30, 20) : before);
    }

    // The row tag is the control's objectName. Both file-state images share one place, with only
    // the second shown; Image1 fills the hidden PanelState.
    void ControlsWithFixedBounds_data() {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QRect>("bounds");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("visible");
        const auto row = [](const char* name, const char* className, QRect bounds, bool enabled,
                            bool visible) {
            QTest::newRow(name) << QString::fromLatin1(className) << bounds << enabled << visible;
        };
        row("FS", "TImage", {0, 0, 592, 452}, true, true);
        row("Label10", "TLabel", {0, 0, 592, 105}, true, true);
        row("ImageStart", "TImage", {129, 173, 16, 16}, false, true);
        row("ImageEnd", "TImage", {560, 173, 16, 16}, false, true);
        row("ImageFileState1", "TImage", {10, 430, 16, 16}, true, false);
        row("ImageFileState2", "TImage", {10, 430, 16, 16}, true, true);
        row("RzBmpButton1", "TRzBmpButton", {540, 1, 40, 20}, true, true);
        row("RzBmpButton2", "TRzBmpButton", {513, 1, 27, 20}, true, true);
        row("BtnOpenMp3", "TRzBmpButton", {187, 34, 64, 64}, true, true);
        row("BtnSaveMp3", "TRzBmpButton", {267, 34, 64, 64}, false, true);
        row("BtnAbout", "TRzBmpButton", {515, 34, 64, 64}, true, true);
        row("TrackBarPos", "TRzTrackBar", {128, 189, 449, 20}, false, true);
        row("RzPageControl1", "TRzPageControl", {21, 225, 553, 184}, true, true);
        row("BtnPlayStart", "TRzBitBtn", {393, 114, 88, 48}, false, true);
        row("BtnStop", "TRzBitBtn", {484, 114, 88, 48}, false, true);
        row("PanelState", "TRzPanel", {201, 201, 190, 50}, true, false);
        row("Image1", "TImage", {0, 0, 190, 50}, true, true);
        row("RzMaskEdit1", "TRzMaskEdit", {288, 116, 96, 21}, false, true);
        row("RzMaskEdit2", "TRzMaskEdit", {288, 140, 96, 21}, false, true);
        row("RzCheckBox1", "TRzCheckBox", {104, 14, 105, 17}, false, true);
        row("RzEdit1", "TRzEdit", {104, 38, 369, 21}, false, true);
        row("RzEdit2", "TRzEdit", {104, 66, 369, 21}, false, true);
        row("RzEdit3", "TRzEdit", {104, 94, 369, 21}, false, true);
        row("RzComboBox1", "TRzComboBox", {104, 122, 133, 21}, false, true);
        row("RzEdit5", "TRzEdit", {336, 122, 49, 21}, false, true);
        row("RzEdit6", "TRzEdit", {432, 122, 41, 21}, false, true);
        row("RzEdit7", "TRzEdit", {104, 150, 369, 21}, false, true);
    }

    // Bounds, enabled and visible are read through the properties a language file would use.
    void ControlsWithFixedBounds() {
        QFETCH(QString, className);
        QFETCH(QRect, bounds);
        QFETCH(bool, enabled);
        QFETCH(bool, visible);
        TFormFixture fixture;
        // The data tag doubles as the objectName to look up.
        QWidget* control = fixture.Control(QTest::currentDataTag());
        QCOMPARE(QString::fromLatin1(control->metaObject()->className()), className);
        // Bounds are read through the Left, Top, Width and Height properties, not through
        // geometry().
        QCOMPARE(QRect(control->property("Left").toInt(), control->property("Top").toInt(),
                       control->property("Width").toInt(), control->property("Height").toInt()),
                 bounds);
        QCOMPARE(control->property("Enabled").toBool(), enabled);
        QCOMPARE(control->property("Visible").toBool(), visible);
    }

    // For a right-aligned label, edge is its right edge (x + width); otherwise it is its left
    // edge.
    void LabelsAnchoredByAnEdge_data() {
        QTest::addColumn<QString>("parentName");
        QTest::addColumn<int>("edge"); // left edge, or right edge when rightAligned
        QTest::addColumn<bool>("rightAligned");
        QTest::addColumn<int>("top");
        QTest::addColumn<bool>("enabled");
        const auto row = [](const char* name, const char* parent, int edge, bool right, int top,
                            bool enabled = true) {
            QTest::newRow(name) << QString::fromLatin1(parent) << edge << right << top << enabled;
        };
        row("Label11", "FrmVE3Zezeva", 12, false, 8);
        row("Label1", "FrmVE3Zezeva", 125, true, 193);
        row("Label12", "FrmVE3Zezeva", 30, false, 431);
        row("LabelStart", "FrmVE3Zezeva", 283, true, 120, false);
        row("LabelEnd", "FrmVE3Zezeva", 283, true, 144, false);
        row("Label28", "FrmVE3Zezeva", 505, true, 8);
        row("Label25", "PanelState", 32, false, 19);
        row("Label23", "TabSheet2", 104, true, 16);
        row("Label13", "TabSheet2", 104, true, 42);
        row("Label14", "TabSheet2", 104, true, 70);
        row("Label15", "TabSheet2", 104, true, 98);
        row("Label16", "TabSheet2", 104, true, 126);
        row("Label17", "TabSheet2", 104, true, 154);
        row("Label24", "TabSheet2", 116, false, 16);
        row("Label18", "TabSheet2", 116, false, 42);
        row("Label19", "TabSheet2", 116, false, 70);
        row("Label20", "TabSheet2", 116, false, 98);
        row("Label21", "TabSheet2", 116, false, 126);
        row("Label22", "TabSheet2", 116, false, 154);
        row("Label3", "TabSheet1", 96, true, 42);
        row("Label4", "TabSheet1", 96, true, 70);
        row("Label5", "TabSheet1", 96, true, 98);
        row("Label9", "TabSheet1", 96, true, 126);
        row("Label8", "TabSheet1", 329, true, 126);
        row("Label6", "TabSheet1", 425, true, 126);
        row("Label7", "TabSheet1", 96, true, 154);
    }

    // The built-in texts have replaced most captions; right-aligned labels kept their edge.
    void LabelsAnchoredByAnEdge() {
        QFETCH(QString, parentName);
        QFETCH(int, edge);
        QFETCH(bool, rightAligned);
        QFETCH(int, top);
        QFETCH(bool, enabled);
        TFormFixture fixture;
        QWidget* label = fixture.Control(QTest::currentDataTag());
        QCOMPARE(label->parentWidget()->objectName(), parentName);
        // Right-aligned labels are checked by their right edge, because built-in captions change
        // their width.
        QCOMPARE(rightAligned ? label->x() + label->width() : label->x(), edge);
        QCOMPARE(label->y(), top);
        QCOMPARE(label->isEnabled(), enabled);
    }

    // Walks the focus chain from RzMaskEdit1 until it returns there. It collects only widgets that
    // take Tab focus, have a name, and are not Qt's internal "qt_" widgets.
    void TabOrderSkipsTheTitleButtons() {
        TFormFixture fixture;
        QStringList order;
        QWidget* widget = fixture.Control("RzMaskEdit1");
        do {
            if ((widget->focusPolicy() & Qt::TabFocus) && !widget->objectName().isEmpty() &&
                !widget->objectName().startsWith(QLatin1String("qt_")))
                order.append(widget->objectName());
            widget = widget->nextInFocusChain();
        } while (widget != fixture.Control("RzMaskEdit1"));
        QCOMPARE(order, QStringList({"RzMaskEdit1", "RzMaskEdit2", "BtnPlayStart", "BtnStop",
                                     "TrackBarPos", "RzPageControl1", "RzCheckBox1", "RzEdit1",
                                     "RzEdit2", "RzEdit3", "RzComboBox1", "RzEdit5", "RzEdit6",
                                     "RzEdit7", "BtnOpenMp3", "BtnSaveMp3", "BtnAbout"}));
        // The two title buttons never take focus, so Tab skips them.
        QCOMPARE(fixture.Control("RzBmpButton1")->focusPolicy(), Qt::NoFocus);
        QCOMPARE(fixture.Control("RzBmpButton2")->focusPolicy(), Qt::NoFocus);
    }

    void DesignTimeSettings() {
        TFormFixture fixture;
        TFrmVE3Zezeva& form = *fixture.form;
        QCOMPARE(form.TrackBarPos->property("Min").toInt(), 0);
        QCOMPARE(form.TrackBarPos->property("Max").toInt(), 100);
        QCOMPARE(form.TrackBarPos->property("Position").toInt(), 0);
        QCOMPARE(form.RzPageControl1->ActivePage(), form.TabSheet2);
        QCOMPARE(form.RzMaskEdit1->property("Text").toString(), QStringLiteral("000:00:00.000"));
        QCOMPARE(form.RzMaskEdit2->property("EditMask").toString(),
                 QStringLiteral("000:00:00.000;1;_"));
        QCOMPARE(form.TimerPos->Enabled(), false);
        QCOMPARE(form.TimerPos->Interval(), 1000);
        QCOMPARE(form.RzCheckBox1->isChecked(), false);
        // The image list holds 7 pictures, slots 0 to 6, which the button faces use.
        QCOMPARE(form.ImageList1->Count(), 7);
        QCOMPARE(form.SaveDialog1->property("DefaultExt").toString(), QStringLiteral(".mp3"));
        QVERIFY(form.SaveDialog1->OverwritePrompt);
        QCOMPARE(form.PM_English->Checked(), true);
        for (TMenuItem* item : {form.PM_Spanish, form.PM_German, form.PM_Italian, form.PM_French})
            QCOMPARE(item->Checked(), false);
    }

    // RzEdit3 expects all 40 typed characters because it has no limit of its own.
    void EditLimits_data() {
        QTest::addColumn<int>("limit");
        QTest::newRow("RzEdit1") << 30;
        QTest::newRow("RzEdit2") << 30;
        QTest::newRow("RzEdit3") << 40; // no limit of its own
        QTest::newRow("RzEdit5") << 3;
        QTest::newRow("RzEdit6") << 4;
        QTest::newRow("RzEdit7") << 30;
    }

    // The edits are disabled at design time, so the test enables each one before typing 40 digits
    // into it.
    void EditLimits() {
        QFETCH(int, limit);
        TFormFixture fixture;
        auto* edit = static_cast<TRzEdit*>(fixture.Control(QTest::currentDataTag()));
        edit->setEnabled(true);
        QTest::keyClicks(edit, QString(40, QLatin1Char('7')));
        QCOMPARE(edit->Text().size(), limit);
    }

    // Typed and set texts are counted in bytes of the code page, as the tag stores them, and a
    // double-byte character that would cross the limit is left out whole.
    void EditLimitsCountCodePageBytes_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        // With a 30-byte limit, a14 leaves one byte free. Another double-byte character would make
        // 31, so it is dropped, while a single 'b' fits exactly at 30.
        const QString a14 = QStringLiteral("a") + QString(14, QChar(0x4E2D)); // 29 bytes
        QTest::newRow("title, character at the edge") << "RzEdit1"
                                                      << "" << a14 + "中" << a14;
        QTest::newRow("title, last byte free") << "RzEdit1"
                                               << "" << a14 + "中b" << a14 + "b";
        QTest::newRow("title, set by the program") << "RzEdit1" << a14 + "中"
                                                   << "" << a14;
        // RzEdit7 also allows 30 bytes; the cursor sits after the 'a', and the inserted character
        // would exceed the limit, so it is refused.
        QTest::newRow("typing in the middle") << "RzEdit7" << a14 << "中" << a14;
        // The year field allows 4 bytes: two double-byte characters fill it, so the '1' is
        // refused, while "1中9" is exactly 4 bytes.
        QTest::newRow("year") << "RzEdit6"
                              << ""
                              << "中中1"
                              << "中中";
        QTest::newRow("year, one byte") << "RzEdit6"
                                        << ""
                                        << "1中9"
                                        << "1中9";
        // The track field allows 3 bytes: the character takes 2 and '1' takes the last, so '2' is
        // refused.
        QTest::newRow("track") << "RzEdit5"
                               << ""
                               << "中12"
                               << "中1";
        // 40 double-byte characters are 80 bytes and are all kept, because the album field has no
        // limit.
        QTest::newRow("album has no limit")
            << "RzEdit3"
            << "" << QString(40, QChar(0x4E2D)) << QString(40, QChar(0x4E2D));
    }

    void EditLimitsCountCodePageBytes() {
        QFETCH(QString, field);
        QFETCH(QString, before);
        QFETCH(QString, typed);
        QFETCH(QString, text);
        // Code page 936 is selected for this test only, so Chinese characters count as two bytes
        // each.
        snipora::AnsiCodePage::ScopedSelection chinese(936);
        TFormFixture fixture;
        auto* edit = static_cast<TRzEdit*>(fixture.Control(qPrintable(field)));
        edit->setEnabled(true);
        // SetText goes through the same limit, as the "set by the program" row checks.
        edit->SetText(before);
        // The cursor goes to position 1, or to 0 when the field is empty, so "typing in the
        // middle" inserts after the leading 'a'.
        edit->setCursorPosition(std::min<int>(1, edit->text().size()));
        // Chinese arrives from an input method, one committed character at a time.
        for (const QChar character : typed) {
            // Each character is committed as one input-method event, as key clicks cannot deliver
            // it.
            QInputMethodEvent commit;
            commit.setCommitString(character);
            QCoreApplication::sendEvent(edit, &commit);
        }
        QCOMPARE(edit->Text(), text);
    }

    // The tag names the component, and the row gives a property and its built-in value. The dialog
    // titles and PM_French keep their English texts in this mode.
    void BuiltInTexts_data() {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("expected");
        const auto row = [](const char* name, const char* property, const QVariant& expected) {
            QTest::newRow(name) << QString::fromLatin1(property) << expected;
        };
        row("Label28", "Visible", false);
        row("Label11", "Caption",
            QStringLiteral("Snipora ") + QString::fromLatin1(snipora::Version));
        row("RzBmpButton2", "Hint", QStringLiteral("最小化"));
        row("RzBmpButton1", "Hint", QStringLiteral("关闭"));
        row("BtnPlayStart", "Caption", QStringLiteral("播 放"));
        row("BtnStop", "Caption", QStringLiteral("停 止"));
        row("LabelStart", "Caption", QStringLiteral("起始点"));
        row("LabelEnd", "Caption", QStringLiteral("结束点"));
        row("Label1", "Caption", QStringLiteral("000:00:00.000"));
        row("Label25", "Caption", QStringLiteral("正在打开......"));
        row("TabSheet2", "Caption", QStringLiteral("常规"));
        row("TabSheet1", "Caption", QStringLiteral("ID3Tags V1"));
        row("Label23", "Caption", QStringLiteral("文件大小:"));
        row("Label13", "Caption", QStringLiteral("编码:"));
        row("Label14", "Caption", QStringLiteral("声道:"));
        row("Label15", "Caption", QStringLiteral("频率:"));
        row("Label16", "Caption", QStringLiteral("码率:"));
        row("Label17", "Caption", QStringLiteral("播放时长:"));
        row("RzCheckBox1", "Caption", QStringLiteral("包含"));
        row("Label3", "Caption", QStringLiteral("标题:"));
        row("Label4", "Caption", QStringLiteral("艺术家:"));
        row("Label5", "Caption", QStringLiteral("专辑:"));
        row("Label9", "Caption", QStringLiteral("流派:"));
        row("Label8", "Caption", QStringLiteral("音轨:"));
        row("Label6", "Caption", QStringLiteral("年代:"));
        row("Label7", "Caption", QStringLiteral("备注:"));
        row("ImageStart", "Hint", QStringLiteral("用鼠标拖动设定起始点"));
        row("ImageEnd", "Hint", QStringLiteral("用鼠标拖动设定结束点"));
        row("Label12", "Caption",
            QStringLiteral("点击“打开”选择MP3文件，拖动①和②设定起止点，然后点击“保存”新MP3文件。"));
        row("OpenDialog1", "Title", QStringLiteral("Open MP3 file"));
        row("OpenDialog1", "Filter", QStringLiteral("MP3(*.mp3)|*.mp3"));
        row("SaveDialog1", "Title", QStringLiteral("Save Mp3 file"));
        row("PM_French", "Caption", QStringLiteral("French"));
    }

    void BuiltInTexts() {
        QFETCH(QString, property);
        QFETCH(QVariant, expected);
        TFormFixture fixture;
        // findChild matches the tag as an exact objectName.
        QObject* component =
            fixture.form->findChild<QObject*>(QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(component);
        QCOMPARE(component->property(property.toLatin1()), expected);
    }

    // Component names are written in mixed case (label23, BTNPLAYSTART, pm_german) so the lookup
    // must ignore ASCII case.
    void PropertiesSetByName_data() {
        QTest::addColumn<QString>("component");
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("value");
        const auto row = [](const char* tag, const char* component, const char* property,
                            const QVariant& value) {
            QTest::newRow(tag) << QString::fromLatin1(component) << QString::fromLatin1(property)
                               << value;
        };
        row("label caption", "label23", "Caption", QStringLiteral("Taille :"));
        row("glyph button caption", "BTNPLAYSTART", "Caption", QStringLiteral("&Jouer"));
        row("button hint", "RzBmpButton1", "Hint", QStringLiteral("Fermer"));
        row("page caption", "TabSheet1", "Caption", QStringLiteral("Étiquettes"));
        row("check box caption", "RzCheckBox1", "Caption", QStringLiteral("Inclure"));
        row("list items", "RzComboBox1", "Items", QStringList({"Blues", "Rock"}));
        row("dialog title", "SaveDialog1", "Title", QStringLiteral("Enregistrer"));
        row("dialog filter", "OpenDialog1", "Filter", QStringLiteral("MP3|*.mp3"));
        row("menu item", "pm_german", "Caption", QStringLiteral("Deutsch"));
        row("edit limit", "RzEdit3", "MaxLength", 30);
        row("position", "Label11", "Left", 20);
        row("form caption", "FrmVE3Zezeva", "Caption", QStringLiteral("Snipora"));
    }

    // A language file names components without regard to ASCII case and sets texts, numbers
    // and lists by property name.
    void PropertiesSetByName() {
        QFETCH(QString, component);
        QFETCH(QString, property);
        QFETCH(QVariant, value);
        TFormFixture fixture;
        // The form itself is matched against its own name; every other name is resolved through
        // FindComponent.
        QObject* target = SameTextAscii(component, fixture.form->objectName())
                              ? fixture.form.get()
                              : FindComponent(fixture.form.get(), component);
        QVERIFY(target);
        const QMetaObject* meta = target->metaObject();
        const int index = meta->indexOfProperty(property.toLatin1());
        QVERIFY(index >= 0);
        // The property's declared type must match the value's type, for example a QStringList for
        // Items and an int for MaxLength.
        QCOMPARE(meta->property(index).metaType(), value.metaType());
        QVERIFY(target->setProperty(property.toLatin1(), value));
        QCOMPARE(target->property(property.toLatin1()), value);
    }

    void RightAlignedCaptionsKeepTheirEdgeWhenRenamed() {
        TFormFixture fixture;
        TLabel* label = fixture.form->Label8;
        // A long caption set by name must grow the label to the left.
        label->setProperty("Caption", QStringLiteral("Numéro de piste :"));
        // The right edge stays at 329, and the start moves more than 60 pixels to its left.
        QCOMPARE(label->x() + label->width(), 329);
        QVERIFY(label->x() < 329 - 60);
    }

    void BuiltInMessagesAndTitle() {
        TFormFixture fixture;
        const TFrmVE3Zezeva& form = *fixture.form;
        // The window is built without language-file mode, so the built-in texts are in use.
        QVERIFY(UseBuiltInTexts);
        const std::pair<QString, const char*> messages[] = {
            {form.Ms_Opening, "正在打开......"},
            {form.Ms_Waiting, "请稍等......"},
            {form.Ms_Error, "错误"},
            {form.Ms_Mono, "单声道"},
            {form.Ms_Stereo, "立体声"},
            {form.Ms_Info, "信息"},
            {form.Ms_NotMP3, "不是MP3文件"},
            {form.Ms_NotSaveName, "请使用其他文件名，不能保存为：\r\n"},
            {form.Ms_NotSave, "不能保存MP3文件"},
            {form.Ms_EmptySelection, "选择区为空。请把结束点移到起始点之后再保存。"},
            {form.Ms_TextNotInCodePage,
             "%s字段含有标签代码页无法保存的字符。要把这些字符替换为“?”后保存吗？"}};
        for (const auto& [actual, expected] : messages)
            QCOMPARE(actual, QString::fromUtf8(expected));
        QCOMPARE(qApp->property("Title").toString(), QStringLiteral("Snipora"));
    }

    void BuiltInFonts() {
        TFormFixture fixture;
        const TFrmVE3Zezeva& form = *fixture.form;
        // The built-in font is the Songti family at 12 pixels.
        const auto songti = [](const QWidget* widget) {
            return widget->font().family() == QStringLiteral("宋体") &&
                   widget->font().pixelSize() == 12;
        };
        QVERIFY(songti(&form));
        QVERIFY(songti(form.Label1));  // follows the window
        QVERIFY(songti(form.RzEdit1)); // follows the window
        QVERIFY(songti(form.Label11)); // own font, changed
        QVERIFY(form.Label11->font().bold());
        QCOMPARE(form.Label11->FontColor(), QColor(Qt::white));
        QCOMPARE(form.LabelStart->FontColor(), QColor(0, 128, 0));
        // Label12 and RzMaskEdit1 keep their own fonts in built-in mode.
        QVERIFY(!songti(form.Label12)); // own font, kept
        QVERIFY(!songti(form.RzMaskEdit1));
    }

    void ButtonFacesComeFromTheImageList() {
        TFormFixture fixture;
        const TFrmVE3Zezeva& form = *fixture.form;
        using Face = TRzBmpButton::Face;
        // Each button face is the image-list picture in the given slot.
        const std::tuple<TRzBmpButton*, Face, int> faces[] = {
            {form.BtnOpenMp3, Face::Up, 0},       {form.BtnOpenMp3, Face::Hot, 1},
            {form.BtnSaveMp3, Face::Up, 2},       {form.BtnSaveMp3, Face::Hot, 3},
            {form.BtnSaveMp3, Face::Disabled, 4}, {form.BtnAbout, Face::Up, 5},
            {form.BtnAbout, Face::Hot, 6}};
        for (const auto& [button, face, slot] : faces) {
            // Every face must be 64×64 and pixel-equal to its image-list picture.
            QCOMPARE(button->FaceImage(face).size(), QSize(64, 64));
            QVERIFY(button->FaceImage(face) == form.ImageList1->GetBitmap(slot));
        }
    }

    void GenresInTableOrder() {
        TFormFixture fixture;
        const QStringList items = fixture.form->RzComboBox1->property("Items").toStringList();
        // The list holds all 148 entries of Id3Genres, in table order.
        QCOMPARE(items.size(), 148);
        for (int i = 0; i < 148; ++i)
            QCOMPARE(items[i], QString::fromLatin1(Id3Genres[i]));
        // No genre is selected at start-up.
        QCOMPARE(fixture.form->RzComboBox1->property("ItemIndex").toInt(), -1);
    }

    void GenreListShowsEightRowsAndScrolls() {
        TFormFixture fixture;
        TRzComboBox* genres = fixture.form->RzComboBox1;
        fixture.form->show();
        QVERIFY(QTest::qWaitForWindowExposed(fixture.form.get()));
        genres->setEnabled(true);
        genres->showPopup();
        QAbstractItemView* list = genres->view();
        QTRY_VERIFY(list->isVisible());
        // Integer division of the visible height by one row's height gives the number of whole
        // rows shown.
        const int rows = list->viewport()->height() / list->sizeHintForRow(0);
        QCOMPARE(rows, 8);
        QVERIFY(list->verticalScrollBar()->isVisible());
        genres->hidePopup();
    }

    // Built-in mode installs Chinese translations for Qt's own dialogs.
    void QtDialogsSpeakTheWindowsLanguage() {
        TFormFixture fixture;
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"),
                 QStringLiteral("查找范围："));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("是(&Y)"));
    }

    // The window is 592×452. The outermost row and column on every side lie outside the mask, and
    // a few pixels at each corner are cut off: on row 1, x 2 is outside while x 3 is inside, and
    // the diagonal pixel (2,2) is inside.
    void RoundRegion_data() {
        QTest::addColumn<QPoint>("pixel");
        QTest::addColumn<bool>("inside");
        const auto row = [](const char* name, QPoint pixel, bool inside) {
            QTest::newRow(name) << pixel << inside;
        };
        row("frame top-left", {0, 0}, false);
        row("row 0", {300, 0}, false);
        row("column 0", {0, 200}, false);
        row("right column", {591, 200}, false);
        row("bottom row", {300, 451}, false);
        row("last visible column", {590, 200}, true);
        row("last visible row", {300, 450}, true);
        row("first visible pixel of row 1", {3, 1}, true);
        row("rounded off on row 1", {2, 1}, false);
        row("corner top-left", {1, 1}, false);
        row("corner top-right", {590, 1}, false);
        row("corner bottom-left", {1, 450}, false);
        row("corner bottom-right", {590, 450}, false);
        row("just inside top-right", {587, 1}, true);
        row("diagonal of row 2", {2, 2}, true);
        row("middle", {296, 226}, true);
    }

    void RoundRegion() {
        QFETCH(QPoint, pixel);
        QFETCH(bool, inside);
        TFormFixture fixture;
        QCOMPARE(fixture.form->mask().contains(pixel), inside);
    }

    // Checks every pixel of the background: none of the magenta pixels may fall inside the mask.
    void MagentaFrameIsNeverVisible() {
        TFormFixture fixture;
        const QImage background = fixture.form->FS->Picture();
        const QRegion visible = fixture.form->mask();
        for (int y = 0; y < background.height(); ++y)
            for (int x = 0; x < background.width(); ++x)
                if (background.pixel(x, y) == qRgb(255, 0, 255))
                    QVERIFY2(!visible.contains(QPoint(x, y)),
                             qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
    }

    // FolderOf keeps the trailing slash, so the root folder becomes "/".
    void FolderOfProgramFile_data() {
        QTest::addColumn<QString>("programFile");
        QTest::addColumn<QString>("folder");
        QTest::newRow("nested") << "/opt/snipora/Snipora"
                                << "/opt/snipora/";
        QTest::newRow("root") << "/Snipora"
                              << "/";
        QTest::newRow("spaces") << "/home/a b/My Apps/Snipora"
                                << "/home/a b/My Apps/";
    }

    void FolderOfProgramFile() {
        QFETCH(QString, programFile);
        QFETCH(QString, folder);
        QCOMPARE(QString::fromStdString(FolderOf(programFile.toStdString())), folder);
    }

    void AppDirIsTheProgramFolder() {
        TFormFixture fixture;
        // The window sets AppDir at construction to the program folder with a trailing slash.
        QCOMPARE(QString::fromStdString(AppDir), QCoreApplication::applicationDirPath() + "/");
    }

    // A null string means no settings file exists. An empty Default counts as no choice, and the
    // close then writes 0 while keeping the other entries.
    void CloseWritesTheLanguageSetting_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<QString>("stored");
        QTest::newRow("no file") << QString() << QStringList() << "0";
        QTest::newRow("no choice stored") << "[LANGUAGE]\r\nDefault=\r\nExtra=yes\r\n"
                                          << QStringList({"Extra=yes"}) << "0";
        // The built-in texts choose no language, so a choice made with the language files stays.
        QTest::newRow("other entries and a choice")
            << "; mine\r\n[Window]\r\nLeft=10\r\n[LANGUAGE]\r\nDefault=3\r\nExtra=yes\r\n"
            << QStringList({"; mine", "[Window]", "Left=10", "Extra=yes"}) << "3";
    }

    void CloseWritesTheLanguageSetting() {
        QFETCH(QString, before);
        QFETCH(QStringList, kept);
        QFETCH(QString, stored);
        QTemporaryDir folder;
        const QString ini = folder.filePath(QStringLiteral("Snipora.ini"));
        // The old file is written before the window starts, and AppDir is pointed at its folder
        // only after construction, so only the close uses it.
        if (!before.isNull()) {
            QFile file(ini);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(before.toUtf8());
        }
        TFormFixture fixture;
        fixture.form->show();
        AppDir = Path(folder);
        // The timer is enabled so the test can check that closing stops it.
        fixture.form->TimerPos->SetEnabled(true);
        QVERIFY(fixture.form->close());

        QVERIFY(fixture.dialogs.Errors.isEmpty());
        QVERIFY(!fixture.form->Mp3Engine);
        QVERIFY(!fixture.form->TimerPos->Enabled());
        // The section and key are given in lower case, so the lookup must ignore case.
        QCOMPARE(snipora::Profile::ReadString(ini.toStdString(), "language", "default", "missing"),
                 stored.toStdString());
        // Comments, other sections and other keys of the old file must still be present after the
        // write.
        const QString after = ReadAll(ini);
        for (const QString& line : kept)
            QVERIFY2(after.contains(line), qPrintable(after));
    }

    // Neither the program's folder nor the configuration folder takes the file: both lie
    // where no one, root included, can create anything.
    void FailedSettingWriteIsShownAndTheWindowStillCloses() {
        QTemporaryDir folder;
        // plainfile is a regular file, so nothing can be created under plainfile/config.
        QFile(folder.filePath(QStringLiteral("plainfile"))).open(QIODevice::WriteOnly);
        const QString configHome = folder.filePath(QStringLiteral("plainfile/config"));
        // The variable is saved and restored by hand around the close.
        const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome));
        TFormFixture fixture;
        fixture.form->show();
        AppDir = "/proc/self/";
        QVERIFY(fixture.form->close());
        qputenv("XDG_CONFIG_HOME", previous);
        // Exactly one error names the last path tried, the one in the configuration folder.
        QCOMPARE(fixture.dialogs.Errors,
                 QStringList("Unable to write to " + configHome + "/Snipora/Snipora.ini"));
        // The window closes and releases the engine even though the write failed.
        QVERIFY(!fixture.form->isVisible());
        QVERIFY(!fixture.form->Mp3Engine);
    }

    void CloseButtonClosesTheWindow() {
        QTemporaryDir folder;
        TFormFixture fixture;
        fixture.form->show();
        AppDir = Path(folder);
        QTest::mouseClick(fixture.form->RzBmpButton1, Qt::LeftButton);
        QVERIFY(!fixture.form->isVisible());
        // Closing through the title button writes the settings file in AppDir.
        QVERIFY(QFile::exists(folder.filePath(QStringLiteral("Snipora.ini"))));
    }

    void MinimizeButtonMinimizesTheProgram() {
        TFormFixture fixture;
        // The window is registered as the program's main form so that minimizing applies to the
        // program.
        qobject_cast<TApplication*>(qApp)->SetMainForm(fixture.form.get());
        fixture.form->show();
        QTest::mouseClick(fixture.form->RzBmpButton2, Qt::LeftButton);
        QVERIFY(fixture.form->isMinimized());
    }

    // Start-up in a folder without the marker pictures: the test program runs a copy of itself
    // from such a folder.
    void StartUpWithoutMarkerPictures() {
        // The copy finds no marker pictures beside itself and runs only the named slot in a child
        // process, which has 60 seconds to finish.
        QTemporaryDir folder;
        const QString copy = folder.filePath(QStringLiteral("MainWindowTest"));
        QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), copy));
        QProcess child;
        child.start(copy, {QStringLiteral("StartUpInAFolderWithoutPictures")});
        QVERIFY(child.waitForFinished(60000));
        const QString output = QString::fromUtf8(child.readAllStandardOutput());
        const QLatin1String passed("PASS   : MainWindowTest::StartUpInAFolderWithoutPictures");
        // The child must exit with 0 and print its PASS line; otherwise the child's output is
        // shown.
        QVERIFY2(child.exitCode() == 0 && output.contains(passed), qPrintable(output));
    }

    void StartUpInAFolderWithoutPictures() {
        // Beside the real test program the pictures exist, so this slot skips there and runs only
        // in the copied program.
        if (QFile::exists(QCoreApplication::applicationDirPath() + "/MarkStartD.bmp"))
            QSKIP("runs as a copy of the test program, away from the marker pictures");
        TFormFixture fixture;
        const TFrmVE3Zezeva& form = *fixture.form;
        // Start-up reports a single error, naming the disabled start-marker picture, and still
        // builds the engine and the genre list.
        QCOMPARE(fixture.dialogs.Errors.size(), 1);
        QVERIFY(fixture.dialogs.Errors[0].contains(QStringLiteral("MarkStartD.bmp")));
        QVERIFY(form.Mp3Engine);
        QCOMPARE(form.RzComboBox1->count(), 148);
        QVERIFY(form.ImageStart->Picture().isNull() && form.ImageEnd->Picture().isNull());
        // The markers and time fields stay disabled.
        QVERIFY(!form.ImageStart->isEnabled() && !form.RzMaskEdit1->isEnabled());
    }

    void MarkersAtHome_data() {
        QTest::addColumn<bool>("enabled");
        QTest::newRow("disabled") << false;
        QTest::newRow("enabled") << true;
    }

    void MarkersAtHome() {
        QFETCH(bool, enabled);
        TFormFixture fixture;
        TFrmVE3Zezeva& form = *fixture.form;
        // The start marker is moved away first, so the test can see that SetupMarkers puts it back
        // at 129.
        form.ImageStart->SetLeft(300);
        form.SetupMarkers(enabled);
        QCOMPARE(form.ImageStart->x(), 129);
        QCOMPARE(form.ImageEnd->x(), 560);
        const TMarkerDrag start = form.StartMarker;
        const TMarkerDrag end = form.EndMarker;
        // The start marker travels from 129 to 553 and the end marker from 135 to 560; each starts
        // at its own end of that range.
        QCOMPARE(QList<int>({start.MinLeft, start.MaxLeft, start.ZeroLeft, start.FullLeft,
                             start.CurrentLeft}),
                 QList<int>({129, 553, 129, 553, 129}));
        QCOMPARE(
            QList<int>({end.MinLeft, end.MaxLeft, end.ZeroLeft, end.FullLeft, end.CurrentLeft}),
            QList<int>({135, 560, 135, 560, 560}));
        QCOMPARE(start.Host, &form);
        QVERIFY(!start.Dragging && !end.Dragging);
        const QString folder = QCoreApplication::applicationDirPath() + "/";
        // The pictures come from the program folder: the plain ones when enabled, the "D" ones
        // when disabled.
        QVERIFY(form.ImageStart->Picture() ==
                QImage(folder + (enabled ? "MarkStart.bmp" : "MarkStartD.bmp")));
        QVERIFY(form.ImageEnd->Picture() ==
                QImage(folder + (enabled ? "MarkEnd.bmp" : "MarkEndD.bmp")));
        for (QWidget* control :
             std::initializer_list<QWidget*>{form.ImageStart, form.ImageEnd, form.LabelStart,
                                             form.LabelEnd, form.RzMaskEdit1, form.RzMaskEdit2})
            QCOMPARE(control->isEnabled(), enabled);
    }

    // A missing picture is reported once, and the markers are still fully set up.
    void MissingMarkerPicture() {
        // Only MarkEnd.bmp is copied, so MarkStart.bmp is the missing picture.
        QTemporaryDir folder;
        QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + "/MarkEnd.bmp",
                            folder.filePath(QStringLiteral("MarkEnd.bmp"))));
        TFormFixture fixture;
        TFrmVE3Zezeva& form = *fixture.form;
        AppDir = Path(folder);
        try {
            form.SetupMarkers(true);
            QFAIL("no error raised");
        } catch (const std::runtime_error& error) {
            QVERIFY2(QString::fromUtf8(error.what()).contains(QStringLiteral("MarkStart.bmp")),
                     error.what());
        }
        // The start image stays empty, the end image loads, and the controls are enabled anyway.
        QVERIFY(form.ImageStart->Picture().isNull());
        QVERIFY(!form.ImageEnd->Picture().isNull());
        QVERIFY(form.ImageStart->isEnabled() && form.RzMaskEdit2->isEnabled());
    }
};

// The test main runs every private slot of MainWindowTest.
SNIPORA_TEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
