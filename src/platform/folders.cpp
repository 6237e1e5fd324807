/*
 * Resolves the folders from Qt's standard locations, or below one shared test root while that is
 * set, and checks whether a folder is closed to other users. The root is looked up on each call,
 * so a redirect affects later calls only, not paths already handed out.
 */
#include "platform/folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif

namespace folders {

namespace {
QString& akarTes()
{
    static QString akar;
    return akar;
}

QString pilih(QStandardPaths::StandardLocation lokasi, const char* subTes)
{
    // With root "/x" and subTes "temp" this gives "/x/temp"; the folder is not created here.
    if (!akarTes().isEmpty())
        return QDir(akarTes()).filePath(QString::fromLatin1(subTes));
    return QStandardPaths::writableLocation(lokasi);
}
} // namespace

QString dokumen()
{
    return pilih(QStandardPaths::DocumentsLocation, "documents");
}
QString dukunganAplikasi()
{
    return pilih(QStandardPaths::AppLocalDataLocation, "support");
}
QString sementara()
{
    return pilih(QStandardPaths::TempLocation, "temp");
}

QString milikPengguna()
{
    if (!akarTes().isEmpty())
        return QDir(akarTes()).filePath(QStringLiteral("user"));
#if defined(Q_OS_LINUX)
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty())
        return runtime;
#endif
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
}

void alihkanKe(const QString& root)
{
    akarTes() = root;
}

bool pribadi(const QString& path)
{
    const QFileInfo info(path);
    // isDir() follows links, so a link to a folder needs its own test. A missing path also gives
    // false.
    if (info.isSymLink() || !info.isDir())
        return false;
#if defined(Q_OS_UNIX)
    if (info.ownerId() != ::getuid())
        return false;
#endif
    constexpr QFile::Permissions lain =
        QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    // Mode 0700 passes; 0750 fails on its group bits.
    return (info.permissions() & lain) == QFile::Permissions();
}

} // namespace folders
