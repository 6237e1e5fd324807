#include "app/satu_jalan.h"

#include "core/jaringan.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <filesystem>
#include <string_view>

namespace satu_jalan {

QString pesanSudahBerjalan()
{
    return QStringLiteral("Kasora sudah berjalan: bukalah lewat ikon Kasora di pojok kanan bawah layar.");
}

QString namaBawaan()
{
    // Per user and per data folder, short enough for every platform's channel names.
    const QString tempat = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QDir::homePath();
    const QByteArray sidik = QCryptographicHash::hash(tempat.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    const QString nama = QStringLiteral("kasora-") + QString::fromLatin1(sidik);
#if defined(Q_OS_UNIX)
    // The socket file's full path (where a bare name would put it too), so a start can see that it is missing.
    return QDir::cleanPath(QDir::tempPath()) + u'/' + nama;
#else
    return nama;
#endif
}

bool mintaYangBerjalan(const QString& nama, int batasMs)
{
#if defined(Q_OS_UNIX)
    // Without the socket file nobody listens: the start goes on without loading the network module for it.
    if (QDir::isAbsolutePath(nama) && !QFileInfo::exists(nama))
        return false;
#endif
    return jaringan::modul().mintaYangBerjalan(nama, batasMs);
}

bool dengarkan(const QString& nama, std::function<void()> tampilkan, QObject* pemilik)
{
    return jaringan::modul().dengarkan(nama, std::move(tampilkan), pemilik);
}

QString galatMulai(const std::exception& e)
{
    const auto* fs = dynamic_cast<const std::filesystem::filesystem_error*>(&e);
    if (fs && std::string_view(fs->what()).find("Cannot lock box") != std::string_view::npos)
        return pesanSudahBerjalan();
    return QString::fromLocal8Bit(e.what());
}

} // namespace satu_jalan
