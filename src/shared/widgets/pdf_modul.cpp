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

// Where the module is looked for: beside the program (an installed program and the build's own kasora), in
// ../lib/kasora, then in the build folder it was built in (test programs live elsewhere in the build).
QStringList tempatModul()
{
    QStringList tempat;
    const QString dirProgram = QCoreApplication::applicationDirPath();
    if (!dirProgram.isEmpty()) {
        tempat << dirProgram;
        tempat << QDir(dirProgram).filePath(QStringLiteral("../lib/kasora"));
    }
#ifdef KASORA_DIR_MODUL
    tempat << QStringLiteral(KASORA_DIR_MODUL);
#endif
    return tempat;
}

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
