// The private documents folder that holds downloaded documents for the length of a session.
#pragma once

#include <QString>
#include <qcorotask.h>

#include <optional>

namespace temp_files {
// "dokumen" inside the user's own folder (folders::milikPengguna: the runtime folder, else the cache folder),
// made when missing with mode 0700 and checked before it is used: a folder, never a link, owned by this user
// and closed to everyone else. Nothing when it cannot be made or fails the check.
std::optional<QString> direktoriDokumen();
// The folder at path made ready for private files: made when missing with mode 0700 (its parents as needed), a
// link there removed (never followed), a folder of ours closed again; nothing when it cannot be made or is not a
// folder of this user's that nobody else may enter.
std::optional<QString> folderPribadi(const QString& path);
// The text shown when direktoriDokumen answers nothing.
QString galatDirektori();
// Deletes the folder with everything in it when it exists.
QCoro::Task<> hapusDokumenSementara();
} // namespace temp_files
