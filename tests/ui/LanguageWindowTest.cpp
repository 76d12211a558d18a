/*
 * Tests how the main window loads, switches and stores its interface language.
 * TLanguageFormFixture builds TFrmVE3Zezeva in language-file mode by raising
 * snipora::StartInLanguageFileMode only while the window is constructed, and it resets the global
 * LanguageIndex afterwards. Other helpers restore the settings file beside the test program,
 * redirect XDG_CONFIG_HOME, and write small .isl files into a temporary program folder. Most tests
 * build the window first and only then point AppDir at the folder under test, so construction
 * reads the shipped files and the later ApplyLanguage calls read the small ones. The checks cover
 * menu marks, captions, messages, the index stored on close, the built-in texts and whether
 * translated captions fit their controls.
 */
#include "base/AnsiCodePage.h"
#include "base/ProfileFile.h"
#include "base/Version.h"
#include "i18n/LanguageSetting.h"
#include "i18n/SystemLanguage.h"
#include "platform/ComponentLookup.h"
#include "skin/SkinPictures.h"
#include "support/FakeSinkPlayer.h"
#include "support/Mp3Fixture.h"
#include "support/RecordingDialogs.h"
#include "support/TempFolder.h"
#include "support/TestMain.h"
#include "ui/UnitAbout.h"
#include "ui/UnitPlayMsg.h"
#include "ui/UnitVE3Zezeva.h"

#include <QFile>

#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>

namespace {

// The main window started with language files, as --language-files starts it.
struct TLanguageFormFixture {
    // The flag is cleared again right after construction, so any window built later in the same
    // process starts with the built-in texts unless it sets the flag itself.
    TLanguageFormFixture() {
        snipora::StartInLanguageFileMode = true;
        form = std::make_unique<TFrmVE3Zezeva>(FakeSinkPlayer());
        snipora::StartInLanguageFileMode = false;
    }
    // LanguageIndex is global and outlives the window. Resetting it to 0 keeps the next test from
    // starting with this test's choice.
    ~TLanguageFormFixture() { LanguageIndex = 0; }

    // Members are built in declaration order and destroyed in reverse, so the recorder and its
    // replacement exist before the window is built and are still there while it is destroyed.
    // Errors raised during construction or close therefore land in dialogs.Errors.
    TRecordingDialogs dialogs;
    TDialogsReplacement replacement{dialogs};
    std::unique_ptr<TFrmVE3Zezeva> form;
};

// Folder of the test executable, with a trailing slash so file names can be appended directly. The
// shipped Languages folder and Snipora.ini are expected there.
std::string ProgramFolder() {
    return QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString() + "/";
}

// Keeps the settings file beside the test program as it was.
class TSettingsBackup {
public:
    // When no settings file exists, saved stays empty, and the destructor then removes whatever
    // file the test created.
    TSettingsBackup() : path(ProgramFolder() + "Snipora.ini") {
        if (std::filesystem::exists(path))
            saved = ReadText(path);
    }
    // Either puts the earlier content back or deletes the file, so the program folder ends up as
    // it was before the test.
    ~TSettingsBackup() {
        if (saved)
            WriteFile(path, *saved);
        else
            std::filesystem::remove(path);
    }
    const std::string path;

private:
    std::optional<std::string> saved;
};

// Sets XDG_CONFIG_HOME for one test.
class TConfigHome {
public:
    // The previous value is captured before the variable is overwritten, and the destructor writes
    // it back when the object goes out of scope.
    explicit TConfigHome(const std::string& folder) : previous(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(folder));
    }
    ~TConfigHome() { qputenv("XDG_CONFIG_HOME", previous); }

private:
    QByteArray previous;
};

// A program folder whose five language files each name their language in Label3 and Ms_Info.
class TSmallLanguageFiles {
public:
    // Each file sets Label3.Caption and Ms_Info to its own language name, so a test can tell which
    // file was applied. Ms_NotSaveName carries the #13#10 escape, which the loader must turn into
    // CR LF ("Not as:\r\n").
    TSmallLanguageFiles() {
        std::filesystem::create_directory(folder / "Languages");
        for (const char* language : {"English", "Spanish", "German", "Italian", "French"})
            Write(language, std::string("[FrmVE3Zezeva]\r\nLabel3.Caption=") + language +
                                "\r\n[Messages]\r\nMs_Info=" + language +
                                "\r\nMs_NotSaveName=Not as:#13#10\r\n");
    }
    // Overwrites the whole file folder/Languages/<language>.isl. Tests use it to replace one
    // language's content with a smaller one.
    void Write(const std::string& language, const std::string& text) {
        WriteFile(folder / ("Languages/" + language + ".isl"), text);
    }
    TempFolder folder;
};

// Removes every '&' accelerator marker, so widths and comparisons use the text as it is drawn.
QString Shown(const QString& caption) {
    return QString(caption).remove(QLatin1Char('&'));
}

// Data rows for the five shipped languages, indices 0 to 4 in the order the menu items use.
void AddShippedLanguages() {
    QTest::addColumn<int>("index");
    QTest::newRow("English") << 0;
    QTest::newRow("Spanish") << 1;
    QTest::newRow("German") << 2;
    QTest::newRow("Italian") << 3;
    QTest::newRow("French") << 4;
}

// Measures with the control's own font, because translated captions are checked against the font
// each control paints with.
int TextWidth(const QWidget* control, const QString& text) {
    return QFontMetrics(control->font()).horizontalAdvance(Shown(text));
}

} // namespace

// The western member selects code page 1252 for the life of the test object, so every slot decodes
// the .isl files with it.
class LanguageWindowTest : public QObject {
    Q_OBJECT

    // The shipped files are written in it.
    snipora::AnsiCodePage::ScopedSelection western{1252};

private slots:
    // Rows pair a settings file with the index expected after start-up. A stored 6 is kept even
    // though it has no menu item of its own, a negative value falls to 0, and 12 or a missing file
    // take the system's language. SystemLanguageIndex is read once, when the data is built.
    void StartUpTakesTheStoredChoice_data() {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<int>("index");
        const int system = SystemLanguageIndex();
        QTest::newRow("French stored") << "[LANGUAGE]\r\nDefault=4\r\n" << 4;
        QTest::newRow("Japanese system stored") << "[LANGUAGE]\r\nDefault=6\r\n" << 6;
        QTest::newRow("negative") << "[LANGUAGE]\r\nDefault=-3\r\n" << 0;
        QTest::newRow("above seven asks the system") << "[LANGUAGE]\r\nDefault=12\r\n" << system;
        QTest::newRow("no file asks the system") << QString() << system;
    }

    // A null settings string means "no file", so the file is deleted; any other string is written
    // as the settings file before the window starts.
    void StartUpTakesTheStoredChoice() {
        QFETCH(QString, settings);
        QFETCH(int, index);
        TSettingsBackup backup;
        if (settings.isNull())
            std::filesystem::remove(backup.path);
        else
            WriteFile(backup.path, settings.toStdString());
        TLanguageFormFixture fixture;
        const TFrmVE3Zezeva& form = *fixture.form;

        // Language-file mode is requested, so the window must not fall back to the built-in texts.
        QVERIFY(!UseBuiltInTexts);
        QCOMPARE(int(LanguageIndex), index);
        TMenuItem* const items[] = {form.PM_English, form.PM_Spanish, form.PM_German,
                                    form.PM_Italian, form.PM_French};
        // Indices 5 to 7 have no menu item of their own, so English (item 0) carries the mark. For
        // example, index 6 expects only PM_English to be checked.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(items[i]->Checked(), i == (index < 5 ? index : 0));
        // Only index 4 expects the French caption; every other row expects the English one.
        QCOMPARE(form.Label3->Caption(),
                 index == 4 ? QStringLiteral("Titre :") : QStringLiteral("Title:"));
        // The language label is shown in file mode; the built-in mode hides it.
        QVERIFY(form.Label28->Visible());
        QCOMPARE(form.Label11->Caption(),
                 QStringLiteral("Snipora version ") + QString::fromLatin1(snipora::Version));
        QCOMPARE(qApp->property("Title").toString(), QStringLiteral("Snipora"));
        QCOMPARE(form.font().family(), QStringLiteral("Tahoma"));
        QVERIFY(fixture.dialogs.Errors.isEmpty());
    }

    // Indices 5 to 7 have no file of their own, so they load English and mark English while
    // LanguageIndex keeps the number itself.
    void ApplyLanguageTakesTheFileOfTheIndex_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("marked");
        QTest::newRow("0") << 0 << "English"
                           << "PM_English";
        QTest::newRow("1") << 1 << "Spanish"
                           << "PM_Spanish";
        QTest::newRow("2") << 2 << "German"
                           << "PM_German";
        QTest::newRow("3") << 3 << "Italian"
                           << "PM_Italian";
        QTest::newRow("4") << 4 << "French"
                           << "PM_French";
        QTest::newRow("5 Chinese system") << 5 << "English"
                                          << "PM_English";
        QTest::newRow("6 Japanese system") << 6 << "English"
                                           << "PM_English";
        QTest::newRow("7 no choice") << 7 << "English"
                                     << "PM_English";
    }

    void ApplyLanguageTakesTheFileOfTheIndex() {
        QFETCH(int, index);
        QFETCH(QString, language);
        QFETCH(QString, marked);
        TSmallLanguageFiles files;
        TLanguageFormFixture fixture;
        TFrmVE3Zezeva& form = *fixture.form;
        // This call runs while AppDir still points at the shipped files. It picks a language other
        // than the one under test so the mark has to move: for index 4 it applies 1, otherwise 4.
        form.ApplyLanguage(index == 4 ? 1 : 4); // the mark has to move
        // Set only after construction and the first apply, so the next ApplyLanguage reads the
        // five small files.
        AppDir = files.folder.Path();

        form.ApplyLanguage(std::uint8_t(index));

        QCOMPARE(int(LanguageIndex), index);
        QCOMPARE(form.Label3->Caption(), language);
        QCOMPARE(form.Ms_Info, language);
        // The file's #13#10 escape must arrive as a real CR LF.
        QCOMPARE(form.Ms_NotSaveName, QStringLiteral("Not as:\r\n"));
        for (TMenuItem* item :
             {form.PM_English, form.PM_Spanish, form.PM_German, form.PM_Italian, form.PM_French})
            QCOMPARE(item->Checked(), item->objectName() == marked);
    }

    // The file comes after the title line, so it may name its own.
    void TheFileMayOverrideTheTitleLine() {
        // The German file is replaced by one that sets only the title line, with a capital V.
        TSmallLanguageFiles files;
        files.Write("German", std::string("[FrmVE3Zezeva]\r\nLabel11.Caption=Snipora Version ") +
                                  snipora::Version + "\r\n");
        TLanguageFormFixture fixture;
        AppDir = files.folder.Path();
        // The Spanish file does not set Label11, so the window's own title line stays. The German
        // file then overrides it, which works only because the title line is written before the
        // file is applied.
        fixture.form->ApplyLanguage(1);
        QCOMPARE(fixture.form->Label11->Caption(),
                 QStringLiteral("Snipora version ") + QString::fromLatin1(snipora::Version));
        fixture.form->ApplyLanguage(2);
        QCOMPARE(fixture.form->Label11->Caption(),
                 QStringLiteral("Snipora Version ") + QString::fromLatin1(snipora::Version));
    }

    // The Italian file has no [Messages] section.
    void AFileWithoutMessagesEmptiesTheNine() {
        TSmallLanguageFiles files;
        files.Write("Italian", "[FrmVE3Zezeva]\r\nLabel3.Caption=Titolo:\r\n");
        TLanguageFormFixture fixture;
        TFrmVE3Zezeva& form = *fixture.form;
        AppDir = files.folder.Path();
        // The nine messages the file would set become empty. Ms_EmptySelection and
        // Ms_TextNotInCodePage still keep texts: an English sentence and a text holding the %s
        // placeholder.
        form.ApplyLanguage(3);
        for (const QString* text :
             {&form.Ms_Opening, &form.Ms_Waiting, &form.Ms_Mono, &form.Ms_Stereo, &form.Ms_Info,
              &form.Ms_NotMP3, &form.Ms_NotSaveName, &form.Ms_Error, &form.Ms_NotSave})
            QVERIFY(text->isEmpty());
        QVERIFY(form.Ms_EmptySelection.startsWith(QLatin1String("The selection is empty.")));
        QVERIFY(form.Ms_TextNotInCodePage.contains(QLatin1String("%s")));
    }

    void MenuItemsSwitchTheLanguage() {
        TSmallLanguageFiles files;
        TLanguageFormFixture fixture;
        TFrmVE3Zezeva& form = *fixture.form;
        AppDir = files.folder.Path();
        form.ApplyLanguage(2);
        // Overwriting the caption shows whether a later trigger re-applied a file: an apply would
        // restore it from the file.
        form.Label3->SetCaption(QStringLiteral("changed"));

        // The mark the menu shows is the one the item holds, and only one is shown.
        const auto shownMarks = [&form] {
            QStringList marked;
            for (QAction* action : form.PopupMenuView->actions()) {
                const auto* item = qobject_cast<const TMenuItem*>(action);
                // A one-entry list naming the item makes the QCOMPARE failure show which item's
                // action disagrees with it.
                if (item->Checked() != action->isChecked())
                    return QStringList("out of step: " + item->objectName());
                if (item->Checked())
                    marked.append(item->objectName());
            }
            return marked;
        };

        form.PM_German->trigger(); // the marked one: nothing happens
        QCOMPARE(form.Label3->Caption(), QStringLiteral("changed"));
        QCOMPARE(int(LanguageIndex), 2);
        QCOMPARE(shownMarks(), QStringList("PM_German"));

        // Choosing another language applies its file, which restores Label3 from the Italian file
        // and moves the mark.
        form.PM_Italian->trigger();
        QCOMPARE(form.Label3->Caption(), QStringLiteral("Italian"));
        QCOMPARE(int(LanguageIndex), 3);
        QCOMPARE(shownMarks(), QStringList("PM_Italian"));

        // With no choice stored English carries the mark, but choosing it is a choice.
        form.ApplyLanguage(7);
        // The stored index is 7, so choosing English is a change to 0 even though English already
        // showed the mark.
        form.PM_English->trigger();
        QCOMPARE(int(LanguageIndex), 0);
        QCOMPARE(shownMarks(), QStringList("PM_English"));
    }

    // Clicking the label must open a menu of five items whose top-left corner is the label's
    // bottom-left corner in screen coordinates.
    void TheLabelOpensTheMenuBelowItsLeftEnd() {
        TLanguageFormFixture fixture;
        TFrmVE3Zezeva& form = *fixture.form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::mouseClick(form.Label28, Qt::LeftButton);
        // The popup appears asynchronously, so the check retries until it is shown.
        QTRY_VERIFY(form.PopupMenuView->isVisible());
        QCOMPARE(form.PopupMenuView->pos(),
                 form.Label28->mapToGlobal(QPoint(0, form.Label28->height())));
        QCOMPARE(form.PopupMenuView->actions().size(), 5);
        form.PopupMenuView->close();
    }

    // One row writes the settings beside the program; the other makes that folder refuse the file
    // so the close falls back to the configuration folder.
    void EveryCloseWritesTheIndex_data() {
        QTest::addColumn<bool>("programFolderWritable");
        QTest::newRow("beside the program") << true;
        QTest::newRow("in the configuration folder") << false;
    }

    // The configuration folder is declared before the fixture, so XDG_CONFIG_HOME is already
    // redirected when the window is built and is restored only after the window is gone.
    void EveryCloseWritesTheIndex() {
        QFETCH(bool, programFolderWritable);
        TempFolder programFolder;
        TempFolder configHome;
        const TConfigHome config(configHome.Path());
        TLanguageFormFixture fixture;
        fixture.form->show();
        // This apply reads the shipped files; AppDir changes only afterwards, so only the close
        // sees the test folder.
        fixture.form->ApplyLanguage(3);
        // A folder that refuses new files to everyone, root included.
        AppDir = programFolderWritable ? programFolder.Path() : "/proc/self/";
        QVERIFY(fixture.form->close());

        QVERIFY(fixture.dialogs.Errors.isEmpty());
        // The fallback file lies at XDG_CONFIG_HOME/Snipora/Snipora.ini.
        const std::string written = programFolderWritable ? programFolder / "Snipora.ini"
                                                          : configHome / "Snipora/Snipora.ini";
        // The "missing" default tells an absent key apart from a wrong one.
        QCOMPARE(snipora::Profile::ReadString(written, "LANGUAGE", "Default", "missing"), "3");
    }

    // Each start is one run of the program: "files" with the language files, "files German"
    // choosing German from the menu, "built-in" with the built-in texts.
    void ModeSequencesKeepTheChosenLanguage_data() {
        // Each row lists the starts in order, together with the value Default must hold after the
        // last close.
        QTest::addColumn<QStringList>("starts");
        QTest::addColumn<QString>("stored");
        QTest::newRow("German, built-in, files")
            << QStringList{"files German", "built-in", "files"} << "2";
        QTest::newRow("German, built-in twice, files")
            << QStringList{"files German", "built-in", "built-in", "files"} << "2";
        QTest::newRow("German, built-in, Italian, built-in")
            << QStringList{"files German", "built-in", "files Italian", "built-in"} << "3";
        QTest::newRow("built-in first stores English") << QStringList{"built-in"} << "0";
        QTest::newRow("built-in first, then files") << QStringList{"built-in", "files"} << "0";
    }

    // The settings file is deleted first, so the first start finds no stored choice.
    void ModeSequencesKeepTheChosenLanguage() {
        QFETCH(QStringList, starts);
        QFETCH(QString, stored);
        TSettingsBackup backup;
        std::filesystem::remove(backup.path);
        // Returns an empty string while the file or its Default key is absent.
        const auto storedIndex = [&] {
            return QString::fromStdString(
                snipora::Profile::ReadString(backup.path, "LANGUAGE", "Default", ""));
        };
        for (const QString& start : starts) {
            // The value stored by the previous runs is read before this run's window can change
            // it.
            const QString before = storedIndex();
            // A fresh program holds no language yet.
            LanguageIndex = 0;
            // The flag decides the mode for this construction only and is cleared straight after,
            // as the fixture does.
            snipora::StartInLanguageFileMode = start.startsWith(QLatin1String("files"));
            TRecordingDialogs dialogs;
            TDialogsReplacement replacement{dialogs};
            TFrmVE3Zezeva form(FakeSinkPlayer());
            snipora::StartInLanguageFileMode = false;
            // A plain "files" start must load the choice stored earlier; built-in starts are not
            // checked here.
            if (start == QLatin1String("files") && !before.isEmpty())
                QCOMPARE(QString::number(LanguageIndex), before);
            if (start == QLatin1String("files German"))
                form.PM_German->trigger();
            if (start == QLatin1String("files Italian"))
                form.PM_Italian->trigger();
            // Each close writes the setting. In "German, built-in, files", the first close stores
            // 2, the built-in close leaves 2 untouched, and the last start loads 2. A built-in
            // close with no file stores 0.
            QVERIFY(form.close());
            QVERIFY(dialogs.Errors.isEmpty());
        }
        QCOMPARE(storedIndex(), stored);
        // Leaves the global index at 0 for the following tests.
        LanguageIndex = 0;
    }

    void ShippedLanguageFilesAreComplete_data() { AddShippedLanguages(); }

    // Every key reaches a text of the window, every file has the keys the English one has,
    // and Windows-1252 letters arrive as letters.
    void ShippedLanguageFilesAreComplete() {
        // With AppDir at the program folder, ApplyLanguage reads the shipped file.
        // LanguageFilePath gives that file's path relative to AppDir for the current
        // LanguageIndex.
        QFETCH(int, index);
        TLanguageFormFixture fixture;
        TFrmVE3Zezeva& form = *fixture.form;
        AppDir = ProgramFolder();
        form.ApplyLanguage(std::uint8_t(index));
        const std::string file = AppDir + LanguageFilePath();
        const std::string english = AppDir + "Languages/English.isl";

        // In each section, a language file must have exactly the English file's keys, each with a
        // non-empty value.
        for (const char* section : {"FrmVE3Zezeva", "FrmPlayMsg", "FrmAbout", "Messages"}) {
            const auto keys = snipora::Profile::ReadSectionKeys(file, section);
            QCOMPARE(keys, snipora::Profile::ReadSectionKeys(english, section));
            for (const std::string& key : keys)
                QVERIFY2(!snipora::Profile::ReadString(file, section, key, "").empty(),
                         key.c_str());
        }
        // Messages holds the 12 window messages plus one key for each failure text.
        QCOMPARE(snipora::Profile::ReadSectionKeys(file, "Messages").size(),
                 12u + snipora::FailureKeys().size());
        // The play dialog is built so its keys can be resolved too. Each target's objectName is
        // the section name it reads.
        TFrmPlayMsg dialog(&form);
        for (QObject* target : std::initializer_list<QObject*>{&form, &dialog}) {
            const std::string section = target->objectName().toStdString();
            for (const std::string& key : snipora::Profile::ReadSectionKeys(file, section)) {
                const QString name = QString::fromStdString(key);
                // A key has the form Component.Property. The first field names the component, and
                // everything after the first dot is the property name.
                QObject* component = FindComponent(target, name.section(QLatin1Char('.'), 0, 0));
                QVERIFY2(component, (section + "." + key).c_str());
                const QByteArray property = name.section(QLatin1Char('.'), 1).toLatin1();
                // The property must exist on the component's meta-object, otherwise setting it by
                // name would do nothing.
                QVERIFY2(component->metaObject()->indexOfProperty(property) >= 0,
                         (section + "." + key).c_str());
            }
        }
        // The big buttons' captions are painted into their faces, in the file's language.
        const auto designed = snipora::Skin::OpenButtonFace(snipora::Skin::Face::Up,
                                                            snipora::Skin::Captions::English);
        // The caption read from the file is converted from the code page to UTF-8 before comparing
        // it with the button's text.
        const QString open = QString::fromStdString(snipora::AnsiCodePage::ToUtf8(
            snipora::Profile::ReadString(file, "FrmVE3Zezeva", "BtnOpenMp3.Caption", "")));
        QCOMPARE(form.BtnOpenMp3->text(), open);
        // The button keeps the designed English face only when the file's caption is "Open"; any
        // other caption gets a different face.
        QCOMPARE(form.BtnOpenMp3->FaceImage(TRzBmpButton::Face::Up) == designed,
                 open == QStringLiteral("Open"));
        // These captions contain Windows-1252 letters (ñ, ç), which must decode to the same
        // letters in Unicode.
        QCOMPARE(form.PM_Spanish->text(), QStringLiteral("Español"));
        QCOMPARE(form.PM_French->text(), QStringLiteral("Français"));
        // The #13#10 escape must be replaced by CR LF, with no '#' left behind.
        QVERIFY(form.Ms_NotSaveName.endsWith(QLatin1String("\r\n")));
        QVERIFY(!form.Ms_NotSaveName.contains(QLatin1Char('#')));
        QVERIFY(form.Ms_TextNotInCodePage.contains(QLatin1String("%s")));
    }

    // Every message the language files set has a built-in Chinese text, and every caption and
    // hint they set is Chinese in built-in mode as well, except where the design keeps its text
    // in both modes.
    void BuiltInTextsCoverWhatTheFilesSet() {
        // The English file serves only as the list of keys; the window itself starts in built-in
        // mode because the flag is not raised.
        const std::string english = ProgramFolder() + "Languages/English.isl";
        TRecordingDialogs dialogs;
        TDialogsReplacement replacement{dialogs};
        TFrmVE3Zezeva form(FakeSinkPlayer());
        QVERIFY(UseBuiltInTexts);

        // Maps each message key to the window member that holds its text.
        const std::map<std::string, const QString*> messages = {
            {"Ms_Opening", &form.Ms_Opening},
            {"Ms_Waiting", &form.Ms_Waiting},
            {"Ms_Mono", &form.Ms_Mono},
            {"Ms_Stereo", &form.Ms_Stereo},
            {"Ms_Info", &form.Ms_Info},
            {"Ms_NotMP3", &form.Ms_NotMP3},
            {"Ms_NotSaveName", &form.Ms_NotSaveName},
            {"Ms_Error", &form.Ms_Error},
            {"Ms_NotSave", &form.Ms_NotSave},
            {"Ms_EmptySelection", &form.Ms_EmptySelection},
            {"Ms_TextNotInCodePage", &form.Ms_TextNotInCodePage},
            {"Ms_CommentCut", &form.Ms_CommentCut}};
        const snipora::TFailureTexts failures = snipora::BuiltInFailureTexts();
        for (const std::string& key : snipora::Profile::ReadSectionKeys(english, "Messages")) {
            // A message key counts as covered when its member is non-empty; any other key must
            // have a built-in failure text.
            const bool builtIn =
                messages.contains(key) ? !messages.at(key)->isEmpty() : failures.contains(key);
            QVERIFY2(builtIn, key.c_str());
        }

        // The design keeps these in built-in mode: the tag tab's name, the language menu (hidden
        // there with its opener), and the file dialogs' titles and filters.
        const std::set<std::string> kept = {
            "Label28.Caption",    "TabSheet1.Caption",  "PM_English.Caption", "PM_Spanish.Caption",
            "PM_German.Caption",  "PM_Italian.Caption", "PM_French.Caption",  "OpenDialog1.Title",
            "OpenDialog1.Filter", "SaveDialog1.Title",  "SaveDialog1.Filter"};
        // Built-in mode says these in the pictures of the buttons' faces.
        const std::map<std::string, std::pair<TRzBmpButton*, int>> faces = {
            {"BtnOpenMp3.Caption", {form.BtnOpenMp3, 0}},
            {"BtnSaveMp3.Caption", {form.BtnSaveMp3, 2}},
            {"BtnAbout.Caption", {form.BtnAbout, 5}}};
        // The dialogs must apply their built-in texts explicitly before their captions are read.
        TFrmPlayMsg playMsg(&form);
        playMsg.ApplyTexts();
        TFrmAbout about(&form);
        about.ApplyBuiltInTexts();
        for (QWidget* target : std::initializer_list<QWidget*>{&form, &playMsg, &about}) {
            const std::string section = target->objectName().toStdString();
            for (const std::string& key : snipora::Profile::ReadSectionKeys(english, section)) {
                const std::string where = section + "." + key;
                // Keys the design keeps in both modes are skipped.
                if (section == "FrmVE3Zezeva" && kept.contains(key))
                    continue;
                // For these keys the check is that the button shows the image-list picture of its
                // slot, not a caption.
                if (section == "FrmVE3Zezeva" && faces.contains(key)) {
                    const auto [button, slot] = faces.at(key);
                    QVERIFY2(button->FaceImage(TRzBmpButton::Face::Up) ==
                                 form.ImageList1->GetBitmap(slot),
                             where.c_str());
                    continue;
                }
                const QString name = QString::fromStdString(key);
                QObject* component = FindComponent(target, name.section(QLatin1Char('.'), 0, 0));
                QVERIFY2(component, where.c_str());
                const QString shown =
                    component->property(name.section(QLatin1Char('.'), 1).toLatin1()).toString();
                // The English text, after the version placeholder is replaced, is what a missing
                // built-in text would leave on screen.
                const QString inEnglish =
                    QString::fromStdString(
                        snipora::AnsiCodePage::ToUtf8(
                            snipora::Profile::ReadString(english, section, key, "")))
                        .replace(QStringLiteral("@PROJECT_VERSION@"),
                                 QString::fromLatin1(snipora::Version));
                // A caption that is empty, or that still equals the English text, fails and is
                // reported with its value.
                QVERIFY2(!shown.isEmpty() && shown != inEnglish,
                         qPrintable(QString::fromStdString(where) + " = " + shown));
            }
        }
    }

    // A file opened before the switch stays named at the foot of the window, and its channel
    // text speaks the new language.
    void SwitchingKeepsTheOpenFilesTexts() {
        TLanguageFormFixture fixture;
        TFrmVE3Zezeva& form = *fixture.form;
        AppDir = ProgramFolder();
        // English is applied from the shipped files before the song opens, so the channel text
        // starts in English.
        form.ApplyLanguage(0);
        TempFolder folder;
        WriteFile(folder / "Song.mp3", Mp3Fixture::Frames(100));
        const QString path = QString::fromStdString(folder / "Song.mp3");
        // A file of 100 frames from the fixture is enough to set the channel label.
        form.OpenMp3File(path);
        QCOMPARE(form.Label19->Caption(), QStringLiteral("Stereo"));

        // Switching keeps Label12 on the file's path and rebuilds the channel text from the new
        // language's messages.
        form.PM_French->trigger();
        QCOMPARE(form.Label12->Caption(), path);
        QCOMPARE(form.Label19->Caption(), QStringLiteral("Stéréo"));
        form.PM_English->trigger();
        QCOMPARE(form.Label12->Caption(), path);
        QCOMPARE(form.Label19->Caption(), QStringLiteral("Stereo"));
    }

    // The file and message dialogs Qt draws speak the chosen language, not the built-in Chinese.
    void QtDialogTextsFollowTheChosenLanguage() {
        TLanguageFormFixture fixture;
        AppDir = ProgramFolder();
        // Index 6 has no file of its own, so it expects the English Qt texts, not the built-in
        // ones.
        const struct {
            std::uint8_t index;
            const char* yes;
        } cases[] = {{2, "&Ja"}, {4, "&Oui"}, {0, "&Yes"}, {6, "&Yes"}};
        for (const auto& c : cases) {
            fixture.form->ApplyLanguage(c.index);
            // Qt's own dialogs take the "&Yes" button text from the translator installed for the
            // chosen language.
            QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"),
                     QString::fromUtf8(c.yes));
        }
    }

    void ShippedLanguageFilesFitTheWindow_data() { AddShippedLanguages(); }

    // Each translated caption fits its control at the designed size, measured with the fonts
    // the controls paint with.
    void ShippedLanguageFilesFitTheWindow() {
        QFETCH(int, index);
        TLanguageFormFixture fixture;
        TFrmVE3Zezeva& form = *fixture.form;
        AppDir = ProgramFolder();
        form.ApplyLanguage(std::uint8_t(index));
        // Right edge of a control in its parent's coordinates.
        const auto right = [](const QWidget* control) { return control->x() + control->width(); };
        // Minimum free space in pixels between a caption and a neighbour or border.
        constexpr int gap = 4;

        // The title line must end at least two gaps before the language label.
        QVERIFY(form.Label28->x() >= right(form.Label11) + 2 * gap);
        for (TLabel* label : {form.LabelStart, form.LabelEnd})
            QVERIFY2(label->x() >= form.TrackBarPos->x(), qPrintable(label->Caption()));
        QVERIFY(right(form.Label12) <= form.width() - 2 * gap);
        // These labels are right-aligned and grow to the left, so x >= gap means a long caption
        // still stays inside its page.
        for (TLabel* label :
             {form.Label23, form.Label13, form.Label14, form.Label15, form.Label16, form.Label17,
              form.Label3, form.Label4, form.Label5, form.Label9, form.Label7})
            QVERIFY2(label->x() >= gap, qPrintable(label->Caption()));
        QVERIFY(form.Label8->x() >= right(form.RzComboBox1) + gap);
        QVERIFY(form.Label6->x() >= right(form.RzEdit5) + gap);

        // Room for a 16-pixel glyph plus 6 pixels of spacing. For BtnPlayStart, 88 wide, the
        // caption may take at most 88 - 8 - 22 = 58 pixels.
        constexpr int glyphAndGap = 16 + 6;
        for (TRzBitBtn* button : {form.BtnPlayStart, form.BtnStop})
            QVERIFY2(glyphAndGap + TextWidth(button, button->text()) <= button->width() - 2 * gap,
                     qPrintable(button->text()));
        // Room for a 13-pixel box plus 5 pixels of spacing. For a check box 105 wide, this leaves
        // 87 pixels for the caption.
        constexpr int checkBoxAndGap = 13 + 5;
        QVERIFY(checkBoxAndGap + TextWidth(form.RzCheckBox1, form.RzCheckBox1->text()) <=
                form.RzCheckBox1->width());
        // Both tab captions plus 10 pixels of padding on each side of each tab must fit the page
        // control's height less two gaps; at 184 high, that is 176.
        constexpr int tabPadding = 2 * 10;
        const int tabs = TextWidth(form.RzPageControl1, form.TabSheet1->Caption()) +
                         TextWidth(form.RzPageControl1, form.TabSheet2->Caption()) + 2 * tabPadding;
        QVERIFY(tabs <= form.RzPageControl1->height() - 2 * gap);
        // Every busy text must fit the panel from Label25's left edge. With the panel 190 wide and
        // the label at x 32, the text may take 154 pixels.
        for (const QString& busy : {form.Label25->Caption(), form.Ms_Opening, form.Ms_Waiting})
            QVERIFY2(form.Label25->x() + TextWidth(form.Label25, busy) <=
                         form.PanelState->width() - gap,
                     qPrintable(busy));
    }

    // The play-start dialog and the About box are laid out in pixels as the main window is,
    // with the same font; their captions must fit their designed sizes.
    void ShippedDialogTextsFitTheirDesignedSizes_data() { AddShippedLanguages(); }

    // LanguageIndex is set only long enough to get the file's path, then reset. No window is built
    // here: the texts are read straight from the file.
    void ShippedDialogTextsFitTheirDesignedSizes() {
        QFETCH(int, index);
        LanguageIndex = std::uint8_t(index);
        const std::string file = ProgramFolder() + LanguageFilePath();
        LanguageIndex = 0;
        const auto text = [&](const char* section, const char* key) {
            return QString::fromStdString(snipora::AnsiCodePage::ToUtf8(
                snipora::Profile::ReadString(file, section, key, "")));
        };
        // The dialogs' font is measured at 11 pixels.
        QFont tahoma(QStringLiteral("Tahoma"));
        tahoma.setPixelSize(11);
        const QFontMetrics metrics(tahoma);
        const auto fits = [&](const QString& caption, int room) {
            return metrics.horizontalAdvance(Shown(caption)) <= room;
        };
        // A radio caption gets 241 - 18 = 223 pixels. The 75-wide buttons allow 63 pixels of
        // caption, and the About box's 93-wide button allows 81.
        constexpr int radioWidth = 241, radioMark = 13 + 5, buttonPadding = 2 * 6;
        for (const char* radio :
             {"RadioButton1.Caption", "RadioButton2.Caption", "RadioButton3.Caption"})
            QVERIFY2(fits(text("FrmPlayMsg", radio), radioWidth - radioMark), radio);
        QVERIFY(fits(text("FrmPlayMsg", "BtnOk.Caption"), 75 - buttonPadding));
        QVERIFY(fits(text("FrmPlayMsg", "BtnCancel.Caption"), 75 - buttonPadding));
        QVERIFY(fits(text("FrmAbout", "BtnOk.Caption"), 93 - buttonPadding));
        // The About heading is measured bold and without Shown, so any '&' in it counts toward the
        // 385-pixel limit.
        tahoma.setBold(true);
        QVERIFY(QFontMetrics(tahoma).horizontalAdvance(text("FrmAbout", "RzLabel2.Caption")) <=
                385);
    }
};

// The test main runs every private slot of LanguageWindowTest.
SNIPORA_TEST_MAIN(LanguageWindowTest)
#include "LanguageWindowTest.moc"
