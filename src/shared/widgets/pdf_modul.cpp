#include "shared/widgets/pdf_modul.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace pdf_modul {

namespace {

struct Muatan {
    Mesin* mesin = nullptr;
    QString galat;
};

} // namespace

// Where the module is looked for: beside the program (an installed program and the build's own kasora) and in its
// install folder ../lib/kasora; never in a fixed folder named at build time, where another user of the machine could
// put a file of that name. A run may name one more folder in KASORA_DIR_MODUL (the tests, which live elsewhere in
// the build, name the build's folder there); only an absolute path counts.
QStringList tempatModul()
{
    QStringList tempat;
    const QString dirProgram = QCoreApplication::applicationDirPath();
    if (!dirProgram.isEmpty()) {
        tempat << dirProgram;
        tempat << QDir::cleanPath(QDir(dirProgram).filePath(QStringLiteral("../lib/kasora")));
    }
    const QString dirLain = qEnvironmentVariable("KASORA_DIR_MODUL");
    if (!dirLain.isEmpty() && QDir::isAbsolutePath(dirLain))
        tempat << QDir::cleanPath(dirLain);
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
