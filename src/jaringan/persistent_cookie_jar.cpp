/*
 * Mirrors Qt's in-memory cookie jar to one text file, one raw cookie per line. The constructor
 * fills the jar from the file; later, an insert, update or delete that succeeds rewrites the whole
 * file, unless memuat_ is set to hold the write back during a batch.
 */
#include "jaringan/persistent_cookie_jar.h"

#include "platform/folders.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QNetworkCookie>
#include <QSaveFile>

Q_LOGGING_CATEGORY(lcCookie, "kasora.cookie")

namespace {
const QString kNamaFile = QStringLiteral("cookies.txt");

bool kedaluwarsa(const QNetworkCookie& c, const QDateTime& kini)
{
    // A session cookie has no expiry date, so it never counts as expired and is kept on disk too.
    // An expiry equal to kini is already past.
    return !c.isSessionCookie() && c.expirationDate() <= kini;
}
} // namespace

PersistentCookieJar::PersistentCookieJar(QString folder, QObject* parent)
    : QNetworkCookieJar(parent)
    , folder_(std::move(folder))
{
    muat();
}

QString PersistentCookieJar::pathFile() const
{
    return QDir(folder_).filePath(kNamaFile);
}

void PersistentCookieJar::muat()
{
    QFile f(pathFile());
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QDateTime kini = QDateTime::currentDateTimeUtc();
    QList<QNetworkCookie> hasil;
    while (!f.atEnd()) {
        const QByteArray baris = f.readLine().trimmed();
        if (baris.isEmpty())
            continue;
        for (const QNetworkCookie& c : QNetworkCookie::parseCookies(baris)) {
            // Without its domain a cookie read back could not be matched to a host.
            if (!kedaluwarsa(c, kini) && !c.domain().isEmpty())
                hasil.append(c);
        }
    }
    setAllCookies(hasil);
}

bool PersistentCookieJar::simpan()
{
    if (memuat_)
        return true;
    if (!folders::buatPribadi(folder_)) {
        qCWarning(lcCookie, "Folder cookie tidak bisa dibuat");
        return false;
    }
    const QDateTime kini = QDateTime::currentDateTimeUtc();
    // Content goes to a temporary file that replaces the old one only in commit(), so a failed
    // save leaves the earlier cookies on disk. A failed write() makes commit() return false as
    // well.
    QSaveFile f(pathFile());
    if (!f.open(QIODevice::WriteOnly)) {
        qCWarning(lcCookie, "File cookie tidak bisa ditulis");
        return false;
    }
    // The folder is private, so the file is never readable by others, also before its mode is set.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    for (const QNetworkCookie& c : allCookies()) {
        if (kedaluwarsa(c, kini))
            continue;
        f.write(c.toRawForm(QNetworkCookie::Full));
        f.write("\n");
    }
    const bool ok = f.commit();
    folders::filePribadi(pathFile());
    if (!ok)
        qCWarning(lcCookie, "File cookie tidak bisa disimpan");
    return ok;
}

bool PersistentCookieJar::setCookiesFromUrl(const QList<QNetworkCookie>& cookies, const QUrl& url)
{
    // One file write for the whole answer.
    memuat_ = true;
    // The base class calls the virtual insertCookie for each cookie it accepts; with memuat_ set,
    // three cookies cost one write, not three.
    const bool berubah = QNetworkCookieJar::setCookiesFromUrl(cookies, url);
    memuat_ = false;
    if (berubah)
        simpan();
    return berubah;
}

bool PersistentCookieJar::insertCookie(const QNetworkCookie& cookie)
{
    const bool ok = QNetworkCookieJar::insertCookie(cookie);
    if (ok)
        simpan();
    return ok;
}

bool PersistentCookieJar::updateCookie(const QNetworkCookie& cookie)
{
    const bool ok = QNetworkCookieJar::updateCookie(cookie);
    if (ok)
        simpan();
    return ok;
}

bool PersistentCookieJar::deleteCookie(const QNetworkCookie& cookie)
{
    const bool ok = QNetworkCookieJar::deleteCookie(cookie);
    if (ok)
        simpan();
    return ok;
}

bool PersistentCookieJar::hapusSemua()
{
    setAllCookies({});
    // With no file there is nothing to clear on disk; otherwise simpan() leaves an empty file.
    if (!QFile::exists(pathFile()))
        return true;
    return simpan();
}
