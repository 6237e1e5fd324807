#include "core/temp_files.h"

#include "platform/folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace temp_files {

namespace {
QString pathDokumen()
{
    const QString akar = folders::milikPengguna();
    return akar.isEmpty() ? QString() : QDir(akar).filePath(QStringLiteral("dokumen"));
}

// The folder checked last: checked again only when it is gone, moved or changed.
QString& sudahDiperiksa()
{
    static QString path;
    return path;
}
} // namespace

std::optional<QString> direktoriDokumen()
{
    const QString path = pathDokumen();
    if (path.isEmpty())
        return std::nullopt;
    if (path == sudahDiperiksa() && folders::pribadi(path))
        return path;
    sudahDiperiksa().clear();
    if (!folderPribadi(path))
        return std::nullopt;
    sudahDiperiksa() = path;
    return path;
}

std::optional<QString> folderPribadi(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink() && !QFile::remove(path)) // never followed
        return std::nullopt;
    if (!QFileInfo::exists(path)) {
        const QString induk = QFileInfo(path).absolutePath();
        if (!QDir().mkpath(induk))
            return std::nullopt;
        // Made closed from the start, so nobody else can enter it between making and checking.
        if (!QDir().mkdir(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return std::nullopt;
    } else if (!QFileInfo(path).isDir()) {
        return std::nullopt;
    }
    // A folder we made earlier under a looser mask is closed again; one that is not ours fails the check.
    if (!folders::pribadi(path))
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!folders::pribadi(path))
        return std::nullopt;
    return path;
}

QString galatDirektori()
{
    return QStringLiteral("folder dokumen tidak bisa dibuat");
}

QCoro::Task<> hapusDokumenSementara()
{
    const QString path = pathDokumen();
    sudahDiperiksa().clear();
    if (path.isEmpty())
        co_return;
    if (QFileInfo(path).isSymLink()) {
        QFile::remove(path);
        co_return;
    }
    QDir dir(path);
    if (dir.exists())
        dir.removeRecursively();
}

} // namespace temp_files
