#include "ui/UnitVE3Zezeva.h"

#include "base/AnsiCodePage.h"
#include "engine/OrvoMp3.h"
#include "engine/TagFields.h"
#include "platform/Dialogs.h"
#include "ui/BusyPanel.h"

#include <QFile>

#include <utility>

namespace {

snipora::TTagFieldTexts TagFieldsOf(const TFrmVE3Zezeva& form) {
    snipora::TTagFieldTexts fields;
    fields.Title = form.RzEdit1->Text().toStdString();
    fields.Artist = form.RzEdit2->Text().toStdString();
    fields.Album = form.RzEdit3->Text().toStdString();
    fields.Year = form.RzEdit6->Text().toStdString();
    fields.Track = form.RzEdit5->Text().toStdString();
    fields.Comment = form.RzEdit7->Text().toStdString();
    fields.GenreIndex = form.RzComboBox1->currentIndex();
    return fields;
}

// The field's name as its label shows it, without the colon.
QString FieldName(const TLabel& label) {
    QString name = label.Caption().trimmed();
    while (name.endsWith(QLatin1Char(':')) || name.endsWith(QChar(0xFF1A)))
        name.chop(1);
    return name;
}

} // namespace

// Asks, field by field, whether text the code page cannot hold may be saved with "?" in
// place of those characters; a "No" puts the caret into that field.
bool TFrmVE3Zezeva::AgreeToUnheldTagText() {
    const std::pair<TRzEdit*, TLabel*> fields[] = {{RzEdit1, Label3},
                                                   {RzEdit2, Label4},
                                                   {RzEdit3, Label5},
                                                   {RzEdit6, Label6},
                                                   {RzEdit7, Label7}};
    for (const auto& [edit, label] : fields) {
        if (snipora::AnsiCodePage::CanHold(edit->Text().toStdString()))
            continue;
        const QString question =
            QString(Ms_TextNotInCodePage).replace(QStringLiteral("%s"), FieldName(*label));
        if (Dialogs().MessageBox(this, question, Ms_Info, QMessageBox::Question,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
            continue;
        RzPageControl1->SetActivePage(TabSheet1);
        edit->setFocus();
        return false;
    }
    return true;
}

void TFrmVE3Zezeva::BtnSaveMp3Click(QObject*) {
    // An empty selection would give a file without a single frame.
    if (EndPoint <= StartPoint) {
        Dialogs().MessageBox(this, Ms_EmptySelection, Ms_Info, QMessageBox::Information,
                             QMessageBox::Ok);
        return;
    }
    if (RzCheckBox1->isChecked() && !AgreeToUnheldTagText())
        return;
    if (!SaveDialog1->Execute(this))
        return;
    const QString target = SaveDialog1->FileName;
    // Names are compared as the file system compares them, letter case included; another name
    // for the same file is refused by the clip writer.
    if (target == QFile::decodeName(Mp3Engine->Info.FileName.c_str())) {
        Dialogs().MessageBox(this, Ms_NotSaveName + target, Ms_Info, QMessageBox::Information,
                             QMessageBox::Ok);
        return;
    }

    ShowBusyPanel(*this, Ms_Waiting);
    bool saved = false;
    try {
        // Nothing plays on while the window is busy writing the clip.
        Mp3Engine->Stop();
        const TId3v1Tag tag = snipora::BuildId3v1Tag(RzCheckBox1->isChecked(), TagFieldsOf(*this));
        std::int64_t bytesWritten = 0;
        std::int64_t clipMs = 0;
        saved = Mp3Engine->SaveClip(
            static_cast<std::int32_t>(StartPoint), static_cast<std::int32_t>(EndPoint),
            QFile::encodeName(target).toStdString(), tag, bytesWritten, clipMs);
    } catch (...) {
        PanelState->setVisible(false);
        throw;
    }
    PanelState->setVisible(false);
    // The user needs the cause to fix it: the folder, the file there, or the source.
    if (!saved)
        Dialogs().MessageBox(this,
                             Ms_NotSave + QStringLiteral("\r\n") + target + QStringLiteral(": ") +
                                 QString::fromStdString(snipora::FailureText(
                                     Mp3Engine->LastSaveFailure(), Ms_Failures)),
                             Ms_Error, QMessageBox::Critical, QMessageBox::Ok);
}
