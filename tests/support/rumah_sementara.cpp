/*
 * Redirects the well-known folders to a temporary directory for the object's lifetime.
 */
#include "rumah_sementara.h"

#include "platform/folders.h"

#include <QFile>

#include <sys/stat.h>

namespace tes {
int modus(const QString& path)
{
    struct stat st;
    // lstat reports a symbolic link itself, not its target.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return static_cast<int>(st.st_mode & 07777);
}
} // namespace tes

RumahSementara::RumahSementara()
{
    folders::alihkanKe(dir_.path());
}

RumahSementara::~RumahSementara()
{
    folders::alihkanKe(QString());
}
