// A temporary home for one test: every well-known folder points into a fresh temporary folder.
#pragma once

#include <QString>
#include <QTemporaryDir>

namespace tes {
// The permission bits of a file or folder (for example 0600), or -1 when it does not exist.
int modus(const QString& path);
} // namespace tes

class RumahSementara {
public:
    RumahSementara();
    ~RumahSementara();
    RumahSementara(const RumahSementara&) = delete;
    RumahSementara& operator=(const RumahSementara&) = delete;

    bool siap() const { return dir_.isValid(); }
    QString akar() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};
