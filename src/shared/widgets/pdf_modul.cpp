#include "shared/widgets/pdf_modul.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>

#ifdef Q_OS_UNIX
#include <dlfcn.h>
#endif

namespace pdf_modul {

namespace {

struct Muatan {
    Mesin* mesin = nullptr;
    QString galat;
};

} // namespace

// The module is looked for beside the program (an installed program and the build's own kasora), in its install
// folder ../lib/kasora, and, where the kit is a shared library of its own, beside that library (the build's test
// programs load it from the build's folder). Never in a folder fixed at build time, where another user of the
// machine could put a file of that name after the build is gone, and never in a folder named relative to the
// working folder.
QStringList tempatModul()
{
    QStringList tempat;
    const auto tambah = [&tempat](const QString& dir) {
        if (!QDir::isAbsolutePath(dir))
            return;
        const QString bersih = QDir::cleanPath(dir);
        if (!tempat.contains(bersih))
            tempat << bersih;
    };
    const QString dirProgram = QCoreApplication::applicationDirPath();
    if (!dirProgram.isEmpty()) {
        tambah(dirProgram);
        tambah(QDir(dirProgram).filePath(QStringLiteral("../lib/kasora")));
    }
#ifdef Q_OS_UNIX
    // The file this code was loaded from: the program itself, or the kit's shared library.
    static const char penanda = 0;
    Dl_info info{};
    if (dladdr(&penanda, &info) != 0 && info.dli_fname) {
        const QFileInfo berkas(QFile::decodeName(info.dli_fname));
        if (berkas.isAbsolute())
            tambah(berkas.path());
    }
#endif
    return tempat;
}

namespace {

Muatan muat()
{
    Muatan m;
    QStringList dicoba;
    for (const QString& dir : tempatModul()) {
        // Kept loaded for the run: the engine's code lives in it.
        auto* lib = new QLibrary(QDir(dir).filePath(QStringLiteral("kasora_pdf")));
        if (!lib->load()) {
            dicoba << lib->errorString();
            delete lib;
            continue;
        }
        const auto buat = reinterpret_cast<KasoraBuatMesinPdf>(lib->resolve("kasora_buat_mesin_pdf"));
        if (buat)
            m.mesin = buat();
        if (m.mesin)
            return m;
        dicoba << QStringLiteral("%1: tidak berisi mesin PDF").arg(lib->fileName());
        lib->unload();
        delete lib;
    }
    m.galat = QStringLiteral("modul PDF tidak bisa dimuat (%1)").arg(dicoba.join(QStringLiteral("; ")));
    return m;
}

const Muatan& muatan()
{
    static const Muatan m = muat();
    return m;
}

} // namespace

Mesin* mesin()
{
    return muatan().mesin;
}

QString galatMuat()
{
    return muatan().galat;
}

} // namespace pdf_modul
