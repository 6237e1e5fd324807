/*
 * Finds a module's entry point, first in a copy the process already holds, then by loading it from
 * a list of folders. tempat builds that list in order, and muat tries each folder until one yields
 * the symbol, gathering the reasons of the failed ones for galat.
 */
#include "core/modul_dinamis.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>

#ifdef Q_OS_UNIX
#include <dlfcn.h>
#endif

namespace modul_dinamis {

QStringList tempat()
{
    QStringList hasil;
    const auto tambah = [&hasil](const QString& dir) {
        if (!QDir::isAbsolutePath(dir))
            return;
        // Folds "..", so /opt/app/bin/../lib/kasora is listed as /opt/app/lib/kasora and a folder
        // spelled two ways appears once.
        const QString bersih = QDir::cleanPath(dir);
        if (!hasil.contains(bersih))
            hasil << bersih;
    };
    const QString dirProgram = QCoreApplication::applicationDirPath();
    if (!dirProgram.isEmpty()) {
        tambah(dirProgram);
        tambah(QDir(dirProgram).filePath(QStringLiteral("../lib/kasora")));
    }
#ifdef Q_OS_UNIX
    // The file this code was loaded from: the program itself, or the layer's shared library.
    static const char penanda = 0;
    Dl_info info{};
    // dladdr names the file that holds the address of penanda. That name can be relative, and is
    // then skipped, since it would depend on the working folder.
    if (dladdr(&penanda, &info) != 0 && info.dli_fname) {
        const QFileInfo berkas(QFile::decodeName(info.dli_fname));
        if (berkas.isAbsolute())
            tambah(berkas.path());
    }
#endif
    return hasil;
}

QFunctionPointer muat(const QString& nama, const char* pintu, QString* galat, const QStringList& diTempat)
{
#ifdef Q_OS_UNIX
    // Only a copy already loaded: RTLD_NOLOAD never searches the file system.
    const QStringList berkasBerkas = {QStringLiteral("lib%1.so").arg(nama), QStringLiteral("%1.so").arg(nama)};
    for (const QString& berkas : berkasBerkas) {
        // A successful dlopen adds a reference to the library; it is kept when the symbol is
        // returned, so the code behind it stays loaded.
        if (void* h = dlopen(QFile::encodeName(berkas).constData(), RTLD_NOW | RTLD_NOLOAD)) {
            if (void* f = dlsym(h, pintu))
                return reinterpret_cast<QFunctionPointer>(f);
        }
    }
#endif
    QStringList dicoba;
    for (const QString& dir : diTempat) {
        // Kept loaded for the run: the module's code is used until the end.
        QLibrary pustaka(QDir(dir).filePath(nama));
        if (!pustaka.load()) {
            dicoba << pustaka.errorString();
            continue;
        }
        // Destroying a QLibrary does not unload it, so the pointer stays valid after pustaka goes
        // out of scope.
        if (QFunctionPointer f = pustaka.resolve(pintu))
            return f;
        dicoba << QStringLiteral("%1: tanpa %2").arg(pustaka.fileName(), QString::fromLatin1(pintu));
        pustaka.unload();
    }
    if (galat)
        *galat = dicoba.isEmpty() ? QStringLiteral("tidak ditemukan") : dicoba.join(QStringLiteral("; "));
    return nullptr;
}

} // namespace modul_dinamis
