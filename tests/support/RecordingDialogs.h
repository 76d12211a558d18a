#pragma once

#include "platform/Dialogs.h"

#include <QDialog>
#include <QStringList>
#include <QTimer>

#include <functional>

// Answers every dialog in place of a person and records what was shown. File dialogs take
// their answers from the lists (an empty list or a null text cancels); message boxes
// answer OK; modal forms return ModalResult, unless WhileShown is set: then the form is really
// shown modally, WhileShown acts on it as a user would, and the form's own result counts.
class TRecordingDialogs : public TDialogs {
public:
    struct TMessage {
        QString Text;
        QString Caption;
        QMessageBox::Icon Icon;
    };

    QStringList OpenAnswers;
    QStringList SaveAnswers;
    std::vector<TFileDialogRequest> OpenRequests;
    std::vector<TFileDialogRequest> SaveRequests;
    std::vector<TMessage> Messages;
    QStringList Errors;
    int ModalResult = QDialog::Rejected;
    int ModalShown = 0;
    std::function<void(QDialog&)> WhileShown;

    std::optional<QString> OpenFileName(QWidget*, const TFileDialogRequest& request) override {
        OpenRequests.push_back(request);
        return Next(OpenAnswers);
    }
    std::optional<QString> SaveFileName(QWidget*, const TFileDialogRequest& request) override {
        SaveRequests.push_back(request);
        return Next(SaveAnswers);
    }
    QMessageBox::StandardButton MessageBox(QWidget*, const QString& text, const QString& caption,
                                           QMessageBox::Icon icon,
                                           QMessageBox::StandardButtons) override {
        Messages.push_back({text, caption, icon});
        return QMessageBox::Ok;
    }
    void ErrorBox(const QString& text) override { Errors.append(text); }
    int ShowModal(QDialog& form) override {
        ++ModalShown;
        if (!WhileShown)
            return ModalResult;
        QTimer::singleShot(0, &form, [this, &form] {
            WhileShown(form);
            // A check that failed halfway must not leave the test waiting for a person.
            if (form.isVisible())
                form.done(QDialog::Rejected);
        });
        return form.exec();
    }

private:
    static std::optional<QString> Next(QStringList& answers) {
        if (answers.isEmpty() || answers.constFirst().isNull()) {
            if (!answers.isEmpty())
                answers.removeFirst();
            return std::nullopt;
        }
        return answers.takeFirst();
    }
};
