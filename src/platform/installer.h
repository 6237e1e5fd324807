// Starts a downloaded and verified installer of a new program version.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class Installer {
public:
    struct Hasil {
        bool jalan = false;
        QString pesan; // why it could not start, shown to the user
    };
    virtual ~Installer() = default;

    // Starts the installer as a process of its own that outlives this program.
    virtual Hasil jalankan(const QString& path, const QStringList& argumen) = 0;
};

namespace installer {

// The installer of this system: on Windows a detached process; elsewhere it answers that the
// installer cannot run here.
std::unique_ptr<Installer> buatSistem();

// Tests: records each start and answers bisa.
class Palsu final : public Installer {
public:
    struct Panggilan {
        QString path;
        QStringList argumen;
    };
    bool bisa = true;
    std::vector<Panggilan> panggilan;
    Hasil jalankan(const QString& path, const QStringList& argumen) override;
};

} // namespace installer
