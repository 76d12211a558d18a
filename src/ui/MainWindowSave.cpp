#include "ui/UnitVE3Zezeva.h"

#include "base/AnsiCodePage.h"
#include "base/CutToBytes.h"
#include "engine/OrvoMp3.h"
#include "engine/TagFields.h"
#include "platform/Dialogs.h"
#include "ui/BusyPanel.h"
#include "ui/FailureMessage.h"

#include <QFile>

#include <exception>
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

namespace {

constexpr int CommentBytes = 30;
// A track number takes the comment's last two bytes.
constexpr int CommentBytesBesideTrack = 28;

bool HasTrackNumber(const TFrmVE3Zezeva& form) {
    snipora::TTagFieldTexts track;
    track.Track = form.RzEdit5->Text().toStdString();
    return snipora::BuildId3v1Tag(true, track).Track != 0;
}

} // namespace

void TFrmVE3Zezeva::RzEdit5Change(QObject*) {
    // Text already longer stays in the field; the save asks before cutting it.
    RzEdit7->SetMaxLength(HasTrackNumber(*this) ? CommentBytesBesideTrack : CommentBytes);
}

// A comment typed before the track number may be longer than the tag keeps beside it.
bool TFrmVE3Zezeva::AgreeToCutComment() {
    if (!HasTrackNumber(*this))
        return true;
    const std::string comment = snipora::AnsiCodePage::FromUtf8(RzEdit7->Text().toStdString());
    const std::string kept = CutToBytes(comment, CommentBytesBesideTrack);
    if (kept.size() == comment.size())
        return true;
    const QString cut =
        QString::fromStdString(snipora::AnsiCodePage::ToUtf8(comment.substr(kept.size())));
    const QString question = QString(Ms_CommentCut).replace(QStringLiteral("%s"), cut);
    if (Dialogs().MessageBox(this, question, Ms_Info, QMessageBox::Question,
                             QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
        return true;
    RzPageControl1->SetActivePage(TabSheet1);
    RzEdit7->setFocus();
    return false;
}

void TFrmVE3Zezeva::BtnSaveMp3Click(QObject*) {
    // An empty selection would give a file without a single frame.
    if (EndPoint <= StartPoint) {
        Dialogs().MessageBox(this, Ms_EmptySelection, Ms_Info, QMessageBox::Information,
                             QMessageBox::Ok);
        return;
    }
    if (RzCheckBox1->isChecked() && (!AgreeToUnheldTagText() || !AgreeToCutComment()))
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
    std::exception_ptr error;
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
        error = std::current_exception();
    }
    PanelState->setVisible(false);
    // The user needs the cause to fix it: the folder, the file there, or the source.
    if (error)
        snipora::ShowFileFailure(*this, snipora::TFileTask::Save, target, error);
    else if (!saved)
        snipora::ShowFileFailure(*this, snipora::TFileTask::Save, target,
                                 Mp3Engine->LastSaveFailure());
}
