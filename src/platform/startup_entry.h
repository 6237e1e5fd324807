// The per-user entry that starts the program hidden in the tray when the user signs in to the system.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class StartupEntry {
public:
    virtual ~StartupEntry() = default;

    virtual bool ada() const = 0;
    // false when the entry could not be written or removed.
    virtual bool buat() = 0;
    virtual bool hapus() = 0;
};

namespace startup_entry {

// The command the entry runs: the program's path in double quotes (so a path with spaces stays
// one argument), one space, then --tray.
QString perintah(const QString& programPath);

// The Exec value of a desktop entry for the program: the path quoted as desktop entries need it
// ('"', '`', '$' and '\' escaped inside the quotes, '%' doubled), then --tray.
QString execDesktop(const QString& programPath);
// Splits an Exec value back into its arguments (quotes, escapes and "%%" undone).
QStringList pecahExec(const QString& exec);

// Linux: "<autostart folder>/kasora.desktop"; the folder defaults to "<XDG config>/autostart".
std::unique_ptr<StartupEntry> buatXdg(const QString& programPath, const QString& folderAutostart = {});
#ifdef Q_OS_WIN
// Windows: value "Kasora" under HKCU\Software\Microsoft\Windows\CurrentVersion\Run.
std::unique_ptr<StartupEntry> buatRegistry(const QString& programPath);
#endif
// The entry of this system for the running program.
std::unique_ptr<StartupEntry> buatSistem();

// Tests: kept in memory.
class Memori final : public StartupEntry {
public:
    bool adaEntri = false;
    bool gagal = false; // every write fails
    bool ada() const override { return adaEntri; }
    bool buat() override;
    bool hapus() override;
};

} // namespace startup_entry
