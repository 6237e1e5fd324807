// The temporary documents folder "<temp>/dokumen" that holds downloaded documents.
#pragma once

#include <QString>
#include <qcorotask.h>

namespace temp_files {
// Made (with its parents, private to the user) when missing.
QCoro::Task<QString> direktoriDokumenSementara();
// Deletes the folder with everything in it when it exists.
QCoro::Task<> hapusDokumenSementara();
} // namespace temp_files
