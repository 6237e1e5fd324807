/*
 * Keeps the session in memory and mirrors it to the preferences store, so that a later
 * SessionStore over the same store starts from it. The constructor loads the stored values once;
 * afterwards the getters answer from memory alone. Each change goes to the member first, then to
 * the stored key, and berubah comes last, so a watcher that reads back sees the new state.
 */
#include "core/session.h"

#include "core/json.h"
#include "platform/preferences_store.h"

namespace {
const QString kToken = QStringLiteral("session_csrf_token");
const QString kNamaUser = QStringLiteral("session_nama_user");
const QString kRole = QStringLiteral("session_role");
const QString kHalaman = QStringLiteral("session_halaman");

QString halamanKeTeks(const QStringList& halaman)
{
    Json arr = Json::array();
    for (const QString& h : halaman)
        arr.push_back(json::dariTeks(h));
    return QString::fromStdString(json::dump(arr));
}

// A stored list that is not a JSON list of texts counts as none.
std::optional<QStringList> halamanDariTeks(const QString& teks)
{
    const auto v = json::parse(teks.toUtf8());
    if (!v || !v->is_array())
        return std::nullopt;
    QStringList out;
    for (const Json& e : *v)
        out.append(json::teks(e));
    // A stored "[]" gives an empty list, which is not the same as no list at all.
    return out;
}
} // namespace

QCoro::Task<std::unique_ptr<SessionStore>> SessionStore::create(PreferencesStore& prefs)
{
    co_return std::make_unique<SessionStore>(prefs);
}

SessionStore::SessionStore(PreferencesStore& prefs, QObject* parent)
    : QObject(parent)
    , prefs_(prefs)
{
    muatDariPreferensi();
}

void SessionStore::muatDariPreferensi()
{
    csrfToken_ = prefs_.baca(kToken);
    namaUser_ = prefs_.baca(kNamaUser);
    role_ = prefs_.baca(kRole);
    if (auto h = prefs_.baca(kHalaman))
        halaman_ = halamanDariTeks(*h);
}

// Role and page keys stay as they were; setRole and setHalaman change them.
void SessionStore::setLoggedIn(const QString& token, const QString& idLogin)
{
    csrfToken_ = token;
    namaUser_ = idLogin.trimmed().toLower();
    prefs_.tulis(kToken, *csrfToken_);
    prefs_.tulis(kNamaUser, *namaUser_);
    emit berubah();
}

void SessionStore::setRole(const QString& role)
{
    // An unset role equals no text, so a first setRole("") is still stored and announced.
    if (role_ == role)
        return;
    role_ = role;
    prefs_.tulis(kRole, role);
    emit berubah();
}

void SessionStore::setHalaman(const QStringList& halaman)
{
    if (halaman_ == halaman)
        return;
    halaman_ = halaman;
    prefs_.tulis(kHalaman, halamanKeTeks(halaman));
    emit berubah();
}

void SessionStore::clear()
{
    csrfToken_.reset();
    namaUser_.reset();
    role_.reset();
    halaman_.reset();
    // A key left out here would be loaded again by the next SessionStore.
    for (const QString& k : {kToken, kNamaUser, kRole, kHalaman})
        prefs_.hapus(k);
    emit berubah();
}
