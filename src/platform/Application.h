#pragma once

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <exception>

// The application object. Errors that escape handlers are shown by CallHandler
// (platform/HandlerCall.h), where the handlers are called.
class TApplication : public QApplication {
    Q_OBJECT
    Q_PROPERTY(QString Title READ Title WRITE SetTitle)

public:
    TApplication(int& argc, char** argv);

    QString Title() const { return applicationDisplayName(); }
    // The name of the program on the taskbar; the main form's title follows it.
    void SetTitle(const QString& title);
    void SetMainForm(QWidget* form);
    QWidget* MainForm() const { return mainForm; }
    void Minimize();

private:
    QPointer<QWidget> mainForm;
};

// Shows an error that no handler dealt with in the error box.
void ShowException(const std::exception& error);
