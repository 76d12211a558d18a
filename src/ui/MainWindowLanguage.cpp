#include "base/Version.h"
#include "engine/OrvoMp3.h"
#include "i18n/LanguageFile.h"
#include "i18n/LanguageSetting.h"
#include "i18n/MessageSet.h"
#include "platform/Application.h"
#include "platform/QtTranslations.h"
#include "ui/UnitVE3Zezeva.h"

void TFrmVE3Zezeva::ApplyLanguage(std::uint8_t Index) {
    LanguageIndex = Index;
    Label11->SetCaption(QStringLiteral("Snipora version ") + QString::fromLatin1(snipora::Version));
    if (auto* application = qobject_cast<TApplication*>(QCoreApplication::instance()))
        application->SetTitle(QStringLiteral("Snipora"));
    TMenuItem* const items[] = {PM_English, PM_Spanish, PM_German, PM_Italian, PM_French};
    const char* const qtLanguages[] = {"en", "es", "de", "it", "fr"};
    // 5 to 7 have no file of their own and speak English.
    const std::size_t shown = Index < std::size(items) ? Index : 0;
    items[shown]->SetChecked(true);
    // Qt's own dialog texts speak the window's language too.
    snipora::LoadQtTranslations(QString::fromLatin1(qtLanguages[shown]));
    const std::string file = AppDir + LanguageFilePath();
    LoadMessages(file);
    ApplyLanguageFile(*this, file);
    ShowFileTextsAgain();
}

// The language file's footer text is the hint shown before any file is chosen, and the
// channel text came from the old message set.
void TFrmVE3Zezeva::ShowFileTextsAgain() {
    if (!ChosenPath.isEmpty())
        Label12->SetCaption(ChosenPath);
    if (Mp3Engine && Mp3Engine->Info.IsMp3)
        Label19->SetCaption(Mp3Engine->Info.Mono ? Ms_Mono : Ms_Stereo);
}

void TFrmVE3Zezeva::LoadMessages(const std::string& Path) {
    const snipora::TMessageSet set = snipora::ReadMessageSet(Path);
    const std::pair<QString*, const std::string*> texts[] = {
        {&Ms_Opening, &set.Ms_Opening},
        {&Ms_Waiting, &set.Ms_Waiting},
        {&Ms_Mono, &set.Ms_Mono},
        {&Ms_Stereo, &set.Ms_Stereo},
        {&Ms_Info, &set.Ms_Info},
        {&Ms_NotMP3, &set.Ms_NotMP3},
        {&Ms_NotSaveName, &set.Ms_NotSaveName},
        {&Ms_Error, &set.Ms_Error},
        {&Ms_NotSave, &set.Ms_NotSave},
        {&Ms_EmptySelection, &set.Ms_EmptySelection},
        {&Ms_TextNotInCodePage, &set.Ms_TextNotInCodePage},
        {&Ms_CommentCut, &set.Ms_CommentCut}};
    for (const auto& [text, read] : texts)
        *text = QString::fromStdString(*read);
    Ms_Failures = snipora::ReadFailureTexts(Path);
}

void TFrmVE3Zezeva::Label28Click(QObject*) {
    // Just below the label's left end.
    PopupMenuView->Popup(Label28->mapToGlobal(QPoint(0, Label28->height())));
}

void TFrmVE3Zezeva::PM_EnglishClick(QObject* Sender) {
    const auto* item = qobject_cast<const TMenuItem*>(Sender);
    if (item && LanguageIndex != item->Tag)
        ApplyLanguage(static_cast<std::uint8_t>(item->Tag));
}
