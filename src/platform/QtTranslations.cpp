/*
 * Keeps at most one Qt base translator installed, tracking the last successful one in a static
 * guarded pointer and deleting it before loading the next.
 */
#include "platform/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace snipora {

bool LoadQtTranslations(const QString& language) {
    static QPointer<QTranslator> installed;
    delete installed; // a deleted translator takes itself out of the application
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_") + language,
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // The earlier translator is already removed, so Qt's texts fall back to English.
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return true;
}

} // namespace snipora
