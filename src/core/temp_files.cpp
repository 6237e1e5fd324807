#include "core/temp_files.h"

#include "platform/folders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace temp_files {

namespace {
QString pathDokumen()
{
    return QDir(folders::sementara()).filePath(QStringLiteral("dokumen"));
}

// A link in the shared temporary folder is never followed: it is removed like a stale file.
void buangTautan(const QString& path)
{
    if (QFileInfo(path).isSymLink())
        QFile::remove(path);
}
} // namespace

QCoro::Task<QString> direktoriDokumenSementara()
{
    const QString path = pathDokumen();
    buangTautan(path);
    // The folder is shared by every download of this user: it must be ours and private,
    // never a folder (or a link to one) that someone else made in the shared temporary folder.
    if (!folders::buatPribadi(path))
        throw std::runtime_error("Folder dokumen sementara tidak bisa dibuat: " + path.toStdString());
    co_return path;
}

QCoro::Task<> hapusDokumenSementara()
{
    buangTautan(pathDokumen());
    QDir dir(pathDokumen());
    if (dir.exists())
        dir.removeRecursively();
    co_return;
}

} // namespace temp_files
