#pragma once

#include "base/FileFailure.h"

#include <QString>

#include <exception>

class TFrmVE3Zezeva;

namespace snipora {

// What the window was doing with a file when it failed.
enum class TFileTask { Open, Play, Save };

// Tells the user in the window's language, in its error box, why `path` could not be opened,
// played or saved. Every failure of the window comes here, so none reaches the application's
// error box with the system's English text alone.
void ShowFileFailure(TFrmVE3Zezeva& form, TFileTask task, const QString& path,
                     const FileFailure& failure);
// The same for an error raised while doing it.
void ShowFileFailure(TFrmVE3Zezeva& form, TFileTask task, const QString& path,
                     const std::exception_ptr& error);

} // namespace snipora
