#include "platform/folders.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace folders {

namespace {
QString& akarTes()
{
    static QString akar;
    return akar;
}

QString pilih(QStandardPaths::StandardLocation lokasi, const char* subTes)
{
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

void alihkanKe(const QString& root)
{
    akarTes() = root;
}

bool buatPribadi(const QString& path)
{
    if (!QDir().mkpath(path))
        return false;
    return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

bool filePribadi(const QString& path)
{
    return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace folders
