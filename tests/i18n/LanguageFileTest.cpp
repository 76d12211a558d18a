/*
 * Tests applying a language file to a form. The section named after the form's object name is
 * found without regard to case, and each "Component.Property=value" entry sets that property on
 * the named child, or on the form itself when no component is named. TFrmSample supplies two
 * labels, a combo box, an open dialog and a menu item under their form names. Apply writes a file
 * whose neighbouring sections hold entries that must not leak in. The tests cover key spelling,
 * quoted and Windows-1252 values, integer forms, skipped entries against ones that end the
 * section, string lists, missing files, and SplitAtFirst and SetPropertyFromText.
 */
#include "i18n/LanguageFile.h"
#include "base/AnsiCodePage.h"
#include "platform/ComboBox.h"
#include "platform/ControlProperties.h"
#include "platform/FileDialog.h"
#include "platform/Label.h"
#include "platform/PopupMenu.h"
#include "support/TempFolder.h"
#include "support/TestMain.h"

namespace {

// A form with a few of the program's controls, named as a form names them.
class TFrmSample : public QWidget {
    Q_OBJECT
    SNIPORA_CONTROL_PROPERTIES
    Q_PROPERTY(QString Caption READ windowTitle WRITE setWindowTitle)

public:
    TFrmSample() {
        setObjectName(QStringLiteral("FrmSample"));
        setWindowTitle(QStringLiteral("Designed"));
        // Both labels start as "designed", so each test can tell whether an entry reached them.
        for (TLabel** label : {&Label3, &Label4}) {
            *label = new TLabel(this);
            (*label)->SetCaption(QStringLiteral("designed"));
        }
        Label3->setObjectName(QStringLiteral("Label3"));
        Label4->setObjectName(QStringLiteral("Label4"));
        RzComboBox1 = new TRzComboBox(this);
        RzComboBox1->setObjectName(QStringLiteral("RzComboBox1"));
        OpenDialog1 = new TOpenDialog(this);
        OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
        // The menu item's parent is the popup menu, not the form, yet NonWidgetComponents shows it
        // is still found by its name.
        auto* menu = new TPopupMenu(this);
        PM_German = new TMenuItem(menu);
        PM_German->setObjectName(QStringLiteral("PM_German"));
    }

    TLabel* Label3;
    TLabel* Label4;
    TRzComboBox* RzComboBox1;
    TOpenDialog* OpenDialog1;
    TMenuItem* PM_German;
};

} // namespace

class LanguageFileTest : public QObject {
    Q_OBJECT

    // The form after its section of a file with these lines was applied.
    void Apply(TFrmSample& form, const std::string& lines) {
        // [Other] sets Label3 and [Messages] sets Label4, so a test that still sees "designed"
        // proves neither neighbour leaked into [FrmSample].
        const std::string path = folder / "Sample.isl";
        WriteFile(path, "[Other]\r\nLabel3.Caption=other form\r\n[FrmSample]\r\n" + lines +
                             "[Messages]\r\nLabel4.Caption=messages\r\n");
        ApplyLanguageFile(form, path);
    }

    TempFolder folder;
    // Selects code page 1252 for the fixture's lifetime, so bytes such as 0xE9 in the file decode
    // as "é".
    snipora::AnsiCodePage::ScopedSelection western{1252};

private slots:
    void KeysNameAComponentAndAProperty_data() {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("label3");
        QTest::addColumn<QString>("formCaption");
        // The form caption defaults to the one the constructor sets, so rows that do not address
        // the form expect it unchanged.
        const auto row = [](const char* name, const char* lines, const char* label3,
                            const char* form = "Designed") {
            QTest::newRow(name) << QString::fromLatin1(lines) << QString::fromUtf8(label3)
                                << QString::fromLatin1(form);
        };
        row("plain", "Label3.Caption=Titel\n", "Titel");
        row("spaces around the dot", "Label3 . Caption=Titel\n", "Titel");
        row("other letter case", "LABEL3.caption=Titel\n", "Titel");
        row("blanks and tabs around", " \tlabel3\t.\tCAPTION \t=  Titel \t\n", "Titel");
        // A key without a component, or with nothing before the dot, names a property of the form
        // itself.
        row("form key without dot", "Caption=Snipora\n", "designed", "Snipora");
        row("form key with leading dot", " . Caption=Snipora\n", "designed", "Snipora");
        row("value holding =", "Label3.Caption=a=b==c\n", "a=b==c");
        // The quotes are removed and so are the blanks inside them.
        row("quoted value", "Label3.Caption=\" Titel \"\n", "Titel");
        // Captions keep the #13#10 mark as written; only the message reader turns it into a line
        // break.
        row("line-break mark kept", "Label3.Caption=one#13#10two\n", "one#13#10two");
        // In Windows-1252, 0xE9 is "é" and 0x93 and 0x94 are the curly quotes.
        row("Windows-1252 text", "Label3.Caption=Ann\xE9\x65 \x93x\x94\n", "Année “x”");
    }

    void KeysNameAComponentAndAProperty() {
        QFETCH(QString, lines);
        QFETCH(QString, label3);
        QFETCH(QString, formCaption);
        TFrmSample form;
        // toLatin1 turns each character back into one byte, so the row's raw 1252 bytes reach the
        // file unchanged.
        Apply(form, lines.toLatin1().toStdString());
        QCOMPARE(form.Label3->Caption(), label3);
        QCOMPARE(form.windowTitle(), formCaption);
        // Label4 is set only in [Messages], so it must keep its designed caption.
        QCOMPARE(form.Label4->Caption(), QStringLiteral("designed"));
    }

    void SectionFoundWithoutRegardToCase() {
        TFrmSample form;
        const std::string path = folder / "Case.isl";
        // A lower-case section name with LF line ends still matches FrmSample.
        WriteFile(path, "[frmsample]\nLabel3.Caption=found\n");
        ApplyLanguageFile(form, path);
        QCOMPARE(form.Label3->Caption(), QStringLiteral("found"));
    }

    // Entries that cannot apply are skipped; the entries after them still apply.
    void EntriesWithoutEffect_data() {
        QTest::addColumn<QString>("line");
        QTest::newRow("unknown component") << "Label99.Caption=x";
        QTest::newRow("two dots") << "Label3.Font.Size=20";
        QTest::newRow("boolean property") << "Label3.Visible=0";
        QTest::newRow("unknown property") << "Label3.Colour=x";
        QTest::newRow("Qt's own property") << "Label3.objectName=Renamed";
        QTest::newRow("empty key") << "=x";
        QTest::newRow("nothing after the dot") << "Label3.=x";
    }

    void EntriesWithoutEffect() {
        QFETCH(QString, line);
        TFrmSample form;
        // The form is shown so that isVisible can tell whether "Visible=0" was applied.
        form.show();
        // The entry after the skipped line proves the section goes on.
        Apply(form, line.toStdString() + "\nLabel4.Caption=after\n");
        QCOMPARE(form.Label3->Caption(), QStringLiteral("designed"));
        QCOMPARE(form.Label3->objectName(), QStringLiteral("Label3"));
        QVERIFY(form.Label3->isVisible());
        QCOMPARE(form.Label4->Caption(), QStringLiteral("after"));
    }

    void IntegersInTheirThreeForms() {
        TFrmSample form;
        // The sign goes before "0x", so "-0x10" gives -16; "Left" without a component moves the
        // form itself.
        Apply(form, "Label3.Left=20\nLabel3.Top=$1F\nLabel3.Tag=-0x10\nLeft=0x20\n");
        QCOMPARE(form.Label3->x(), 20);
        QCOMPARE(form.Label3->y(), 31);
        QCOMPARE(form.Label3->Tag, -16);
        QCOMPARE(form.x(), 32);
    }

    // The first entry that fails ends the section; what it set before stays.
    void AFailingEntryStopsTheSection_data() {
        QTest::addColumn<QString>("line");
        QTest::newRow("letters for an integer") << "Label3.Left=abc";
        QTest::newRow("empty integer") << "Label3.Left=";
        QTest::newRow("integer out of range") << "Label3.Left=4294967296";
        // A read-only property ends the section, unlike an unknown one, which is only skipped.
        QTest::newRow("read-only property") << "RzComboBox1.Text=Rock";
    }

    void AFailingEntryStopsTheSection() {
        QFETCH(QString, line);
        TFrmSample form;
        // The Label4 entries follow the failing line; their designed values prove nothing after it
        // was applied.
        Apply(form, "Label3.Caption=before\nLabel3.Tag=7\n" + line.toStdString() +
                        "\nLabel4.Caption=after\nLabel4.Tag=9\n");
        QCOMPARE(form.Label3->Caption(), QStringLiteral("before"));
        QCOMPARE(form.Label3->Tag, 7);
        QCOMPARE(form.Label4->Caption(), QStringLiteral("designed"));
        QCOMPARE(form.Label4->Tag, 0);
    }

    void NonWidgetComponents() {
        TFrmSample form;
        // The literal is split after \xF6 because "ff" would otherwise be read as further hex
        // digits of the escape.
        Apply(form, "OpenDialog1.Title=MP3-Datei \xF6"
                    "ffnen\nOpenDialog1.Filter=MP3 (*.mp3)|*.mp3\n"
                    "PM_German.Caption=Deutsch\n");
        QCOMPARE(form.OpenDialog1->Title, QStringLiteral("MP3-Datei öffnen"));
        QCOMPARE(form.OpenDialog1->Filter, QStringLiteral("MP3 (*.mp3)|*.mp3"));
        QCOMPARE(form.PM_German->text(), QStringLiteral("Deutsch"));
    }

    void StringListsTakeTheirLinesInWrittenOrder() {
        TFrmSample form;
        // "||" separates the list's lines, which arrive in the order written.
        Apply(form, "RzComboBox1.Items=Blues||Classic Rock||Country\n");
        QCOMPARE(form.RzComboBox1->Items(), QStringList({"Blues", "Classic Rock", "Country"}));
        // A later entry replaces the whole list rather than adding to it.
        Apply(form, "RzComboBox1.Items=Jazz\n");
        QCOMPARE(form.RzComboBox1->Items(), QStringList({"Jazz"}));
    }

    void MissingFileOrSectionKeepsTheTexts() {
        TFrmSample form;
        // A missing file is passed over without error.
        ApplyLanguageFile(form, folder / "missing.isl");
        QCOMPARE(form.Label3->Caption(), QStringLiteral("designed"));
        const std::string path = folder / "Other.isl";
        // The file holds only [FrmOther], so nothing applies to FrmSample.
        WriteFile(path, "[FrmOther]\nLabel3.Caption=x\n");
        ApplyLanguageFile(form, path);
        QCOMPARE(form.Label3->Caption(), QStringLiteral("designed"));
    }

    // A second file changes only what it names.
    void TextsOfAnEarlierFileStay() {
        TFrmSample form;
        Apply(form, "Label3.Caption=first\nLabel4.Caption=first\n");
        Apply(form, "Label4.Caption=second\n");
        QCOMPARE(form.Label3->Caption(), QStringLiteral("first"));
        QCOMPARE(form.Label4->Caption(), QStringLiteral("second"));
    }

    void SetPropertyFromTextWithoutTargetDoesNothing() {
        // The test passes as long as the call returns with a null target.
        SetPropertyFromText(nullptr, QStringLiteral("Caption"), QStringLiteral("x"));
    }

    void SplitAtFirstGivesTheRestFirst() {
        const auto split = [](const char* text, const char* separator) {
            return SplitAtFirst(QString::fromLatin1(text), QString::fromLatin1(separator));
        };
        // The part after the first separator comes first and the key second; with no separator,
        // the list holds the whole text alone.
        QCOMPARE(split("key=value", "="), QStringList({"value", "key"}));
        QCOMPARE(split("key=a=b", "="), QStringList({"a=b", "key"}));
        QCOMPARE(split("=x", "="), QStringList({"x", ""}));
        QCOMPARE(split("key=", "="), QStringList({"", "key"}));
        QCOMPARE(split("no separator", "="), QStringList({"no separator"}));
        QCOMPARE(split("a||b||c", "||"), QStringList({"b||c", "a"}));
    }
};

SNIPORA_TEST_MAIN(LanguageFileTest)
#include "LanguageFileTest.moc"
