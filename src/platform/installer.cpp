/*
 * Two installers behind one interface: one launches a detached process on Windows and refuses
 * elsewhere with a message for the user, the other only records calls and answers by a flag.
 */
#include "platform/installer.h"

#include <QProcess>

namespace installer {

namespace {
class Sistem final : public Installer {
public:
    Hasil jalankan(const QString& path, const QStringList& argumen) override
    {
#ifdef Q_OS_WIN
        if (QProcess::startDetached(path, argumen))
            return {true, {}};
        return {false, QStringLiteral("Pemasang tidak bisa dijalankan.")};
#else
        Q_UNUSED(path)
        Q_UNUSED(argumen)
        return {false, QStringLiteral("Pemasang versi baru hanya bisa dijalankan di Windows.")};
#endif
    }
};
} // namespace

std::unique_ptr<Installer> buatSistem()
{
    return std::make_unique<Sistem>();
}

Installer::Hasil Palsu::jalankan(const QString& path, const QStringList& argumen)
{
    // Recorded before bisa is looked at, so a refused start is in the list too.
    panggilan.push_back({path, argumen});
    if (bisa)
        return {true, {}};
    return {false, QStringLiteral("Pemasang tidak bisa dijalankan di sistem ini.")};
}

} // namespace installer
