#include "ui/StartWindow.h"

#include "base/AnsiCodePage.h"
#include "platform/HandlerCall.h"
#include "ui/UnitVE3Zezeva.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>

namespace snipora {

void StartWindow(TFrmVE3Zezeva& form, const TStartOptions& options) {
    if (options.CodePage)
        snipora::AnsiCodePage::Select(options.CodePage);
    if (options.File.empty())
        return;
    // An absolute path, as the Open dialog gives, so the save's name check compares like
    // with like.
    const QString path = QFileInfo(QFile::decodeName(options.File.c_str())).absoluteFilePath();
    QTimer::singleShot(0, &form, [&form, path] { CallHandler([&] { form.OpenMp3File(path); }); });
}

} // namespace snipora
