/*
 * Turns a failure to open, play or save a file into a reason from the window's failure texts and
 * shows it with the path in a critical message box. A recorded FileFailure becomes text at once. A
 * raised error is rethrown to find its reason, and each task tries its own sources in its own
 * order: a system error code, whether the path can be opened for reading now, the engine's
 * recorded save failure, and the exception's own message. Show then puts the path, and for a save
 * the not-saved text, before the reason.
 */
#include "ui/FailureMessage.h"

#include "engine/OrvoMp3.h"
#include "i18n/FailureText.h"
#include "platform/Dialogs.h"
#include "ui/UnitVE3Zezeva.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace snipora {
namespace {

// The system's reason why the file cannot be read now, 0 when it can: a device error about a
// file that has gone since it was opened says so only in English.
int ReadError(const QString& path) {
    // Opening read-only and closing at once only tests readability; a negative descriptor leaves
    // the reason in errno.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return errno;
    ::close(descriptor);
    return 0;
}

// Rethrowing is the only way to reach the exception the pointer holds; an exception not derived
// from std::exception gives an empty text.
std::string ErrorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& raised) {
        return raised.what();
    } catch (...) {
        return {};
    }
}

// Only a std::system_error carries a code; any other exception gives 0, which the callers read as
// having no system reason.
int SystemError(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::system_error& raised) {
        return raised.code().value();
    } catch (...) {
        return 0;
    }
}

std::string OpenReason(const QString& path, const std::exception_ptr& error,
                       const TFailureTexts& texts) {
    // A nonzero system code comes before the file's current state; with neither, the generic text
    // is followed by the message, as in "reason (detail)", or stands alone when the message is
    // empty.
    if (const int system = SystemError(error))
        return OpenFailureText(system, texts);
    if (const int unreadable = ReadError(path))
        return OpenFailureText(unreadable, texts);
    const std::string detail = ErrorText(error);
    return OpenFailureText(0, texts) + (detail.empty() ? "" : " (" + detail + ")");
}

std::string PlayReason(const QString& path, const std::exception_ptr& error,
                       const TFailureTexts& texts) {
    if (const int unreadable = ReadError(path))
        return OpenFailureText(unreadable, texts);
    return PlayFailureText(ErrorText(error), texts);
}

// The engine records why a save failed before it raises the error; an error it did not
// foresee still counts as a failed write.
std::string SaveReason(const TFrmVE3Zezeva& form, const std::exception_ptr& error) {
    if (const FileFailure& recorded = form.Mp3Engine->LastSaveFailure())
        return FailureText(recorded, form.Ms_Failures);
    const int system = SystemError(error);
    const std::string reason =
        FailureText({FileFailure::Kind::WriteError, system, {}}, form.Ms_Failures);
    // A nonzero code already names the cause in the reason, so the raw message is added only when
    // the code is 0.
    const std::string detail = system ? std::string() : ErrorText(error);
    return detail.empty() ? reason : reason + " (" + detail + ")";
}

void Show(TFrmVE3Zezeva& form, TFileTask task, const QString& path, const std::string& reason) {
    // A save message leads with the not-saved text and then "path: "; an open or play message puts
    // the path on its own line before the reason.
    const QString text = task == TFileTask::Save ? form.Ms_NotSave + QStringLiteral("\r\n") + path +
                                                       QStringLiteral(": ")
                                                 : path + QStringLiteral("\r\n");
    Dialogs().MessageBox(&form, text + QString::fromStdString(reason), form.Ms_Error,
                         QMessageBox::Critical, QMessageBox::Ok);
}

} // namespace

void ShowFileFailure(TFrmVE3Zezeva& form, TFileTask task, const QString& path,
                     const FileFailure& failure) {
    Show(form, task, path, FailureText(failure, form.Ms_Failures));
}

void ShowFileFailure(TFrmVE3Zezeva& form, TFileTask task, const QString& path,
                     const std::exception_ptr& error) {
    switch (task) {
    case TFileTask::Open:
        Show(form, task, path, OpenReason(path, error, form.Ms_Failures));
        return;
    case TFileTask::Play:
        Show(form, task, path, PlayReason(path, error, form.Ms_Failures));
        return;
    case TFileTask::Save:
        Show(form, task, path, SaveReason(form, error));
        return;
    }
}

} // namespace snipora
