// A temporary home for one test: every well-known folder points into a fresh temporary folder.
#pragma once

#include <QString>
#include <QTemporaryDir>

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
