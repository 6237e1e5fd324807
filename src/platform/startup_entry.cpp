/*
 * Builds the command that starts the program in the tray and stores it where the system looks at
 * sign-in: a desktop file, or a Run value in the registry on Windows. buatSistem picks the kind at
 * compile time and hands it the running program's path. Xdg writes its path through execDesktop,
 * Registry through perintah, since the two places quote differently. pecahExec reverses
 * execDesktop, so a change to the escaping in one has to be matched in the other.
 */
#include "platform/startup_entry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

namespace startup_entry {

QString perintah(const QString& programPath)
{
    return QStringLiteral("\"") + QDir::toNativeSeparators(programPath) + QStringLiteral("\" --tray");
}

// Two layers of escaping, and their order matters: the backslashes that the quoting adds must
// themselves be doubled by the value-level pass. So /opt/a$b first becomes "/opt/a\$b" and then
// "/opt/a\\$b", and one backslash in the path ends up as four.
QString execDesktop(const QString& programPath)
{
    QString q;
    q.reserve(programPath.size() + 16);
    q += QLatin1Char('"');
    for (const QChar c : programPath) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            q += QLatin1Char('\\');
        q += c;
    }
    q += QLatin1Char('"');
    // The desktop-entry format reads '\' as an escape in every value, and '%' as a field code.
    q.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    q.replace(QLatin1Char('%'), QStringLiteral("%%"));
    // Added outside the quotes, so that it is an argument of its own.
    return q + QStringLiteral(" --tray");
}

// For "/opt/a\\$b" --tray the first pass leaves "/opt/a\$b" --tray, and the split then gives
// /opt/a$b and --tray.
QStringList pecahExec(const QString& exec)
{
    // Undo the value-level escapes first ("\\" -> "\"), then split by the Exec quoting rules.
    QString nilai;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        // Only a doubled backslash is undone here; other escapes, and a single backslash at the
        // end, are kept as written.
        if (exec[i] == QLatin1Char('\\') && i + 1 < exec.size()) {
            const QChar n = exec[i + 1];
            if (n == QLatin1Char('\\')) {
                nilai += QLatin1Char('\\');
                ++i;
                continue;
            }
        }
        nilai += exec[i];
    }
    QStringList hasil;
    QString arg;
    // Tells an empty quoted argument, which is kept, from a run of spaces, which yields nothing.
    bool adaArg = false;
    bool dalamKutip = false;
    for (qsizetype i = 0; i < nilai.size(); ++i) {
        const QChar c = nilai[i];
        if (dalamKutip) {
            // Inside quotes a backslash takes the next character literally, so an escaped quote
            // does not end the argument.
            if (c == QLatin1Char('\\') && i + 1 < nilai.size()) {
                arg += nilai[++i];
            } else if (c == QLatin1Char('"')) {
                dalamKutip = false;
            } else {
                arg += c;
            }
        } else if (c == QLatin1Char('"')) {
            dalamKutip = true;
            adaArg = true;
        } else if (c == QLatin1Char(' ')) {
            if (adaArg)
                hasil.append(arg);
            arg.clear();
            adaArg = false;
        } else {
            arg += c;
            adaArg = true;
        }
    }
    // The last argument has no space after it; one whose closing quote is missing is kept as well.
    if (adaArg)
        hasil.append(arg);
    // Done after the split, on each argument; a single '%' such as in %f stays as it is.
    for (QString& a : hasil)
        a.replace(QStringLiteral("%%"), QStringLiteral("%"));
    return hasil;
}

namespace {

class Xdg final : public StartupEntry {
public:
    Xdg(QString program, QString folder)
        : program_(std::move(program))
        , folder_(std::move(folder))
    {
    }

    QString file() const { return QDir(folder_).filePath(QStringLiteral("kasora.desktop")); }

    // Tells only that the file exists, not that its Exec line names this program.
    bool ada() const override { return QFileInfo::exists(file()); }

    bool buat() override
    {
        // mkpath also succeeds when the folder is already there.
        if (!QDir().mkpath(folder_))
            return false;
        // QSaveFile writes to a temporary file and replaces the entry on commit, so a failed write
        // leaves an earlier entry intact.
        QSaveFile f(file());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        const QString isi = QStringLiteral("[Desktop Entry]\n"
                                           "Type=Application\n"
                                           "Name=Kasora\n"
                                           "Exec=") +
                            execDesktop(program_) +
                            QStringLiteral("\n"
                                           "Terminal=false\n"
                                           "X-GNOME-Autostart-enabled=true\n");
        f.write(isi.toUtf8());
        // commit also reports an error from the write before it, so this one result covers both.
        return f.commit();
    }

    // An entry that is already gone counts as removed.
    bool hapus() override { return !QFileInfo::exists(file()) || QFile::remove(file()); }

private:
    QString program_;
    QString folder_;
};

#ifdef Q_OS_WIN
class Registry final : public StartupEntry {
public:
    explicit Registry(QString program)
        : program_(std::move(program))
    {
    }
    bool ada() const override { return settings().contains(QStringLiteral("Kasora")); }
    bool buat() override
    {
        QSettings s = settings();
        s.setValue(QStringLiteral("Kasora"), perintah(program_));
        // QSettings may delay its writes; sync forces this one out so that status can tell whether
        // it succeeded.
        s.sync();
        return s.status() == QSettings::NoError;
    }
    bool hapus() override
    {
        QSettings s = settings();
        s.remove(QStringLiteral("Kasora"));
        s.sync();
        return s.status() == QSettings::NoError;
    }

private:
    // QSettings cannot be copied; returning the temporary directly builds it in the caller's
    // place.
    static QSettings settings()
    {
        return QSettings(QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run"),
                         QSettings::NativeFormat);
    }
    QString program_;
};
#endif

} // namespace

std::unique_ptr<StartupEntry> buatXdg(const QString& programPath, const QString& folderAutostart)
{
    QString folder = folderAutostart;
    if (folder.isEmpty())
        folder = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
                     .filePath(QStringLiteral("autostart"));
    return std::make_unique<Xdg>(programPath, folder);
}

#ifdef Q_OS_WIN
std::unique_ptr<StartupEntry> buatRegistry(const QString& programPath)
{
    return std::make_unique<Registry>(programPath);
}
#endif

// Needs the QCoreApplication to exist already, as the path is taken from it. The path is stored as
// it is now, so a program moved later needs buat again.
std::unique_ptr<StartupEntry> buatSistem()
{
#ifdef Q_OS_WIN
    return buatRegistry(QCoreApplication::applicationFilePath());
#else
    return buatXdg(QCoreApplication::applicationFilePath());
#endif
}

bool Memori::buat()
{
    // A failed call leaves adaEntri as it was.
    if (gagal)
        return false;
    adaEntri = true;
    return true;
}

bool Memori::hapus()
{
    if (gagal)
        return false;
    adaEntri = false;
    return true;
}

} // namespace startup_entry
