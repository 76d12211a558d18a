/*
 * The application object keeps a guarded pointer to the main form, so the title and minimizing
 * follow that form. Font fallbacks are installed once, at construction.
 */
#include "platform/Application.h"

#include "platform/Dialogs.h"
#include "platform/FontFallbacks.h"

#include <QWidget>

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    InstallFontFallbacks();
}

void TApplication::SetTitle(const QString& title) {
    setApplicationDisplayName(title);
    // QPointer turns null when the form is destroyed, so a closed main form is skipped.
    if (mainForm)
        mainForm->setWindowTitle(title);
}

void TApplication::SetMainForm(QWidget* form) {
    mainForm = form;
    // A form set later still takes the title set earlier.
    if (form)
        form->setWindowTitle(Title());
}

void TApplication::Minimize() {
    // Without a main form the active window is minimized; with neither, nothing happens.
    if (QWidget* form = mainForm ? mainForm.data() : activeWindow())
        form->showMinimized();
}

void ShowException(const std::exception& error) {
    Dialogs().ErrorBox(QString::fromUtf8(error.what()));
}
