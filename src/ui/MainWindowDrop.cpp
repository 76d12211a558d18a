#include "platform/HandlerCall.h"
#include "ui/UnitVE3Zezeva.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QTimer>

#include <optional>

namespace {

// The one local file a drag carries; nothing for several files, folders or other data.
std::optional<QString> DraggedFile(const QMimeData* data) {
    if (!data || !data->hasUrls() || data->urls().size() != 1)
        return std::nullopt;
    const QUrl url = data->urls().constFirst();
    if (!url.isLocalFile() || QFileInfo(url.toLocalFile()).isDir())
        return std::nullopt;
    return url.toLocalFile();
}

} // namespace

void TFrmVE3Zezeva::dragEnterEvent(QDragEnterEvent* event) {
    if (DraggedFile(event->mimeData()))
        event->acceptProposedAction();
}

void TFrmVE3Zezeva::dragMoveEvent(QDragMoveEvent* event) {
    if (DraggedFile(event->mimeData()))
        event->acceptProposedAction();
}

void TFrmVE3Zezeva::dropEvent(QDropEvent* event) {
    const std::optional<QString> file = DraggedFile(event->mimeData());
    if (!file)
        return;
    event->acceptProposedAction();
    // The program that started the drag waits until the drop returns; the opening, with its
    // message boxes, runs after that.
    QTimer::singleShot(0, this, [this, path = *file] { CallHandler([&] { OpenMp3File(path); }); });
}
