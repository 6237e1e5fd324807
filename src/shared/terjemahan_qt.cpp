/*
 * Finds a translator by locale and keeps it alive as a child of the application.
 */
#include "shared/terjemahan_qt.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace terjemahan_qt {

bool pasang(QCoreApplication& app, const QString& folder)
{
    const QString tempat = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    auto* t = new QTranslator(&app);
    if (!t->load(QLocale(QLocale::Indonesian, QLocale::Indonesia), QStringLiteral("qtbase"), QStringLiteral("_"),
                 tempat)) {
        // The application is already the parent, so a translator that failed to load would
        // otherwise stay until it ends.
        delete t;
        return false;
    }
    return QCoreApplication::installTranslator(t);
}

} // namespace terjemahan_qt
