// Well-known folders, redirectable by tests.
#pragma once

#include <QDir>
#include <QFile>
#include <QString>

namespace folders {
// The user's documents folder.
QString dokumen();
// The program's own data folder ("application support").
QString dukunganAplikasi();
// The system's temporary folder.
QString sementara();
// A folder of this user's own for files that live no longer than the session: the runtime folder where the
// system has one (Linux), else the program's cache folder.
QString milikPengguna();

// Tests: every folder above becomes a sub-folder of root ("documents", "support", "temp", "user").
// An empty root returns to the real folders.
void alihkanKe(const QString& root);

// Makes the folder (with parents) private to the user (0700); false when it cannot. Inline, like filePribadi:
// the network module uses both without linking this library.
inline bool buatPribadi(const QString& path)
{
    if (!QDir().mkpath(path))
        return false;
    return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
// True when path is a folder (not a link to one) that belongs to this user and that nobody else may enter
// (no group or other permissions).
bool pribadi(const QString& path);
// Makes the file private to the user (0600).
inline bool filePribadi(const QString& path)
{
    return QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}
} // namespace folders
