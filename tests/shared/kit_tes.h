// Small helpers of the kit tests: running a task while the test drives the screen, and a themed window.
#pragma once

#include "shared/tema_aplikasi.h"
#include "shared/warna.h"
#include "tugas_latar.h"

#include <QApplication>
#include <QDir>
#include <QWidget>

namespace kit_tes {

using tes::Janji;
using tes::mulai;
using tes::mulaiVoid;

inline void pasangTema()
{
    theme::pasangPadaAplikasi();
}

// Saves a picture of w into "<test folder>/gambar/<nama>.png"; true when written.
inline bool simpanGambar(QWidget* w, const QString& nama)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/gambar");
    QDir().mkpath(folder);
    return w->grab().save(folder + QLatin1Char('/') + nama + QStringLiteral(".png"));
}

} // namespace kit_tes
