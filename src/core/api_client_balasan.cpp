// The client's readings of actions and replies that need no connection: failure replies, which actions are reads
// or may be cached, and the cache key.
#include "core/api_client.h"

#include <algorithm>

namespace api_client {

Json balasanGagal(const QString& error)
{
    Json out = Json::object();
    out["ok"] = false;
    out["error"] = json::dariTeks(error);
    return out;
}

// The fixed text gains a bracketed reason only when json::alasanTolak() finds one, so the user
// sees a body that is too large or too deeply nested told apart from one that simply is not the
// expected JSON.
Json balasanTidakDikenal(const QByteArray& isi)
{
    const QString alasan = json::alasanTolak(std::string_view(isi.constData(), static_cast<std::size_t>(isi.size())));
    QString teks = QString::fromUtf8(kTidakDikenal);
    if (!alasan.isEmpty())
        teks += QStringLiteral(" (") + alasan + QLatin1Char(')');
    return balasanGagal(teks);
}

std::optional<Json> objekJson(const QByteArray& jenisIsi, const QByteArray& isi)
{
    // Parameters after the semicolon are cut off and case is ignored: "Application/JSON;
    // charset=utf-8" is compared as "application/json".
    const QByteArray jenis = jenisIsi.split(';').value(0).trimmed().toLower();
    // The suffix rule admits types such as "application/problem+json"; the slash test refuses a
    // bare "+json" or one with nothing before the slash.
    const bool json =
        jenis == "application/json" || jenis == "text/json" || (jenis.endsWith("+json") && jenis.indexOf('/') > 0);
    if (!json)
        return std::nullopt;
    auto v = json::parse(isi);
    // An array or a bare value is refused even when it is valid JSON, so whoever gets a result can
    // read keys from it.
    if (!v || !v->is_object())
        return std::nullopt;
    return v;
}

bool _bisaDicache(const QString& action)
{
    static const QStringList tepat = {QStringLiteral("trial-balance"), QStringLiteral("neraca"),
                                      QStringLiteral("laba-rugi"), QStringLiteral("buku-besar"),
                                      QStringLiteral("profil-saya")};
    static const QStringList awalan = {
        QStringLiteral("daftar-"),    QStringLiteral("detail-"),  QStringLiteral("rincian-"), QStringLiteral("data-"),
        QStringLiteral("ringkasan-"), QStringLiteral("riwayat-"), QStringLiteral("jumlah-")};
    if (tepat.contains(action))
        return true;
    // Each prefix carries its hyphen, so "data-pagu" matches while "database" does not.
    return std::any_of(awalan.cbegin(), awalan.cend(), [&](const QString& a) { return action.startsWith(a); });
}

bool _aksiCocok(QStringView action, std::initializer_list<QLatin1StringView> awalan,
                std::initializer_list<QLatin1StringView> nama)
{
    // The size test comes first because it keeps action[a.size()] in range. With the prefix
    // "daftar", "daftar-closing" matches, while "daftar" alone and "daftarkan-x" do not.
    const auto diawali = [&](QLatin1StringView a) {
        return action.size() > a.size() && action.startsWith(a) && action[a.size()] == QLatin1Char('-');
    };
    return std::any_of(nama.begin(), nama.end(), [&](QLatin1StringView n) { return action == n; }) ||
           std::any_of(awalan.begin(), awalan.end(), diawali);
}

bool _endpointBaca(const QString& action)
{
    using namespace Qt::Literals::StringLiterals;
    return _aksiCocok(action,
                      {"daftar"_L1, "ringkasan"_L1, "detail"_L1, "data"_L1, "jumlah"_L1, "laporan"_L1, "rekap"_L1},
                      {"profil-saya"_L1, "tugas-saya"_L1, "ping-sesi"_L1, "isi-pesan"_L1, "status-dua-langkah"_L1,
                       "cek-integritas-data"_L1, "cek-pagu"_L1, "tren-kantor"_L1});
}

// The user name is part of the key, so the same action and body asked by two named users give two
// entries. No body and an empty object share one key: without a name, "neraca" gives
// "cache_null_neraca_{}" for both.
QString _kunciCache(const std::optional<QString>& namaUser, const QString& action, const std::optional<Json>& body)
{
    const QString badan = body ? QString::fromStdString(json::dump(*body)) : QStringLiteral("{}");
    return QStringLiteral("cache_") + namaUser.value_or(QStringLiteral("null")) + QLatin1Char('_') + action +
           QLatin1Char('_') + badan;
}

} // namespace api_client
