/*
 * Provides the dialog service the program calls through Dialogs(). A process-wide pointer starts
 * at a built-in implementation that uses Qt's file and message boxes. TDialogsReplacement swaps in
 * another TDialogs for its own lifetime and puts the previous one back when destroyed. Both file
 * dialogs go through Run, which attaches a filter that widens the dialog and sets its column
 * widths at first show, preselects the requested filter, and returns the first chosen path or
 * nothing.
 */
#include "platform/Dialogs.h"

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QLayout>
#include <QLocale>
#include <QMimeDatabase>
#include <QTreeView>

#include <algorithm>

namespace {

// Qt's own file dialog opens too small for its name, size, type and date columns and keeps
// the column widths of its last use. It builds its widgets and sets its size at its first
// showing, so it is set right just before it centres itself over its parent.
class TReadableSize : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            Fit(*static_cast<QWidget*>(watched));
        // Returning false lets the show event go on to the dialog after the resize.
        return false;
    }

private:
    static void Fit(QWidget& dialog) {
        // The dialog only grows: a size already above the minimum in either direction is kept.
        dialog.resize(dialog.size().expandedTo(QSize(760, 480)));
        // Activating the layout first lays out the tree view, so its viewport width is current
        // before the columns are measured.
        if (dialog.layout())
            dialog.layout()->activate();
        auto* files = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
        // When no child has this name, only the dialog size is changed.
        if (!files)
            return;
        const QFontMetrics metrics(files->font());
        const QLocale locale = QLocale::system();
        const auto width = [&metrics](const QString& sample) {
            return metrics.horizontalAdvance(sample) + 24;
        };
        // Each column is as wide as a sample text in the view's font plus a fixed margin: a large
        // size formatted by the locale, a type comment from the MIME database, and a short date
        // and time.
        const int columns[] = {
            width(locale.formattedDataSize(999'999'999)),
            width(QMimeDatabase().mimeTypeForName(QStringLiteral("audio/mpeg")).comment()),
            width(locale.toString(QDateTime(QDate(2026, 12, 28), QTime(23, 59)),
                                  QLocale::ShortFormat))};
        QHeaderView* header = files->header();
        int rest = files->viewport()->width();
        // Columns 1 to 3 take the samples in order, and the name column gets what is left. For
        // example, a viewport of 700 with columns of 100, 150 and 140 leaves 310.
        for (int column = 1; column <= 3; ++column) {
            header->resizeSection(column, columns[column - 1]);
            rest -= columns[column - 1];
        }
        // When the leftover is smaller than the width of twenty 'w' letters, the name column gets
        // that width instead.
        header->resizeSection(0, std::max(rest, width(QString(20, QLatin1Char('w')))));
    }
};

class TSystemDialogs : public TDialogs {
public:
    std::optional<QString> OpenFileName(QWidget* parent,
                                        const TFileDialogRequest& request) override {
        QFileDialog dialog(parent, request.Title, request.Folder, request.Filter);
        dialog.setFileMode(QFileDialog::ExistingFile);
        return Run(dialog, request);
    }

    std::optional<QString> SaveFileName(QWidget* parent,
                                        const TFileDialogRequest& request) override {
        QFileDialog dialog(parent, request.Title, request.Folder, request.Filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(request.DefaultSuffix);
        // The option is the inverse of the request: ConfirmOverwrite true clears
        // DontConfirmOverwrite.
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.ConfirmOverwrite);
        return Run(dialog, request);
    }

    QMessageBox::StandardButton MessageBox(QWidget* parent, const QString& text,
                                           const QString& caption, QMessageBox::Icon icon,
                                           QMessageBox::StandardButtons buttons) override {
        QMessageBox box(icon, caption, text, buttons, parent);
        // exec returns the value of the button that was clicked, so casting it back gives the
        // StandardButton.
        return static_cast<QMessageBox::StandardButton>(box.exec());
    }

    void ErrorBox(const QString& text) override {
        // The box's parent is whatever window is active, which may be none.
        MessageBox(QApplication::activeWindow(), text, QApplication::applicationDisplayName(),
                   QMessageBox::Critical, QMessageBox::Ok);
    }

    int ShowModal(QDialog& form) override { return form.exec(); }

private:
    static std::optional<QString> Run(QFileDialog& dialog, const TFileDialogRequest& request) {
        // exec blocks until the dialog closes, so this stack object is alive for every show event
        // it filters.
        TReadableSize readable;
        dialog.installEventFilter(&readable);
        if (!request.SelectedFilter.isEmpty())
            dialog.selectNameFilter(request.SelectedFilter);
        // A cancelled dialog, or one accepted with no selection, yields no path.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().constFirst();
    }
};

// The statics are built on the first call. Returning a reference to the pointer lets replacements
// rebind it.
TDialogs*& Current() {
    static TSystemDialogs system;
    static TDialogs* current = &system;
    return current;
}

} // namespace

TDialogs& Dialogs() {
    return *Current();
}

// Each replacement saves the pointer it displaced, so nested replacements restore in reverse
// order.
TDialogsReplacement::TDialogsReplacement(TDialogs& replacement) : previous(Current()) {
    Current() = &replacement;
}

TDialogsReplacement::~TDialogsReplacement() {
    Current() = previous;
}
