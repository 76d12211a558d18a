/*
 * Bridges '|'-separated filter strings and file-name fields to the dialog service. QtFilter turns
 * pairs of description and patterns plus a one-based index into Qt's ";;"-joined list and its
 * selected entry. RequestFrom fills a request from a dialog's fields. Each Execute overwrites
 * FileName only when a file was chosen.
 */
#include "platform/FileDialog.h"

#include "platform/Dialogs.h"

#include <QFileInfo>

TQtFilter QtFilter(const QString& filter, int filterIndex) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // Parts are read in pairs; a trailing description without patterns is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        // For example, "Audio|*.mp3;*.wav" becomes "Audio (*.mp3 *.wav)".
        const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        // Qt reads the patterns from the description's last brackets; most descriptions
        // already end with them.
        const QString bracketed = QLatin1Char('(') + patterns + QLatin1Char(')');
        filters.append(description.endsWith(bracketed)
                           ? description
                           : description + QLatin1Char(' ') + bracketed);
    }
    // An index of 0 or below selects the first filter. One past the end gives an empty selection,
    // because value returns a default string.
    const qsizetype selected = std::max(filterIndex, 1) - 1;
    return {filters.join(QStringLiteral(";;")), filters.value(selected)};
}

namespace {
TFileDialogRequest RequestFrom(const TOpenDialog& dialog) {
    const TQtFilter filter = QtFilter(dialog.Filter, dialog.FilterIndex);
    TFileDialogRequest request;
    request.Title = dialog.Title;
    request.Filter = filter.Filters;
    request.SelectedFilter = filter.Selected;
    // The dialog opens in the folder of the current file name. An empty name leaves the folder
    // empty.
    request.Folder = dialog.FileName.isEmpty() ? QString() : QFileInfo(dialog.FileName).path();
    // For example, ".mp3" is passed on as "mp3", and "mp3" is passed on unchanged.
    request.DefaultSuffix = dialog.DefaultExt.startsWith(QLatin1Char('.'))
                                ? dialog.DefaultExt.mid(1)
                                : dialog.DefaultExt;
    return request;
}
} // namespace

TOpenDialog::TOpenDialog(QObject* parent) : QObject(parent) {}

bool TOpenDialog::Execute(QWidget* parent) {
    const std::optional<QString> chosen = Dialogs().OpenFileName(parent, RequestFrom(*this));
    if (!chosen)
        return false;
    FileName = *chosen;
    return true;
}

TSaveDialog::TSaveDialog(QObject* parent) : TOpenDialog(parent) {}

bool TSaveDialog::Execute(QWidget* parent) {
    TFileDialogRequest request = RequestFrom(*this);
    // Only the save dialog passes its overwrite prompt; the open request keeps the default.
    request.ConfirmOverwrite = OverwritePrompt;
    const std::optional<QString> chosen = Dialogs().SaveFileName(parent, request);
    if (!chosen)
        return false;
    FileName = *chosen;
    return true;
}
