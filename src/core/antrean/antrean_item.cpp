#include "core/antrean/antrean_item.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace antrean_item {

QString namaStatus(StatusAntrean s)
{
    return QString::fromLatin1(kNamaStatus[static_cast<std::size_t>(s)]);
}

StatusAntrean _statusDariString(const QString& teks)
{
    for (std::size_t i = 0; i < kNamaStatus.size(); ++i) {
        if (teks == QLatin1String(kNamaStatus[i]))
            return static_cast<StatusAntrean>(i);
    }
    return StatusAntrean::menunggu;
}

QString isoLokal(const QDateTime& t)
{
    return t.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

QDateTime dariIso(const QString& teks)
{
    static const QRegularExpression pola(
        QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})[T "
                       "](\\d{2}):(\\d{2})(?::(\\d{2})(?:[.,](\\d+))?)?(Z|[+-]\\d{2}(?::?\\d{2})?)?\\z"));
    const auto m = pola.match(teks.trimmed());
    if (!m.hasMatch())
        return {};
    const QDate tanggal(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const int ms = m.captured(7).isEmpty() ? 0 : QString(m.captured(7) + QStringLiteral("00")).left(3).toInt();
    const QTime jam(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).isEmpty() ? 0 : m.captured(6).toInt(),
                    ms);
    if (!tanggal.isValid() || !jam.isValid())
        return {};
    const QString zona = m.captured(8);
    if (zona.isEmpty())
        return QDateTime(tanggal, jam, Qt::LocalTime);
    int detik = 0;
    if (zona != QLatin1String("Z")) {
        const QString angka = QString(zona).remove(QLatin1Char(':'));
        detik = angka.mid(1, 2).toInt() * 3600 + (angka.size() > 3 ? angka.mid(3, 2).toInt() * 60 : 0);
        if (angka.startsWith(QLatin1Char('-')))
            detik = -detik;
    }
    return QDateTime(tanggal, jam, QTimeZone(detik)).toLocalTime();
}

} // namespace antrean_item

namespace {

QString teksWajib(const Json& map, std::string_view kunci)
{
    const Json* v = json::ambil(map, kunci);
    if (!v || !v->is_string())
        throw AntreanItemTidakValid("Item antrean tanpa " + std::string(kunci) + " yang berupa teks");
    return json::q(v->get<std::string>());
}

std::optional<QString> teksAtauKosong(const Json& map, std::string_view kunci)
{
    const Json* v = json::ambil(map, kunci);
    if (!v || v->is_null())
        return std::nullopt;
    return json::teks(*v);
}

Json atauNull(const std::optional<QString>& t)
{
    return t ? json::dariTeks(*t) : Json(nullptr);
}

} // namespace

AntreanItem AntreanItem::fromMap(const Json& map)
{
    if (!map.is_object())
        throw AntreanItemTidakValid("Item antrean bukan peta");
    AntreanItem it;
    it.idAksi = teksWajib(map, "idAksi");
    it.userId = teksWajib(map, "userId");
    it.endpoint = teksWajib(map, "endpoint");
    it.dibuatPada = antrean_item::dariIso(teksWajib(map, "dibuatPada"));
    if (!it.dibuatPada.isValid())
        throw AntreanItemTidakValid("Item antrean dengan dibuatPada yang bukan tanggal-waktu");

    if (const Json* b = json::ambil(map, "body"); b && b->is_object())
        it.body = *b;
    if (const Json* l = json::ambil(map, "lampiran"); l && l->is_array()) {
        for (const Json& e : *l)
            it.lampiran.append(json::teks(e));
    }
    if (const Json* s = json::ambil(map, "status"); s && s->is_string())
        it.status = antrean_item::_statusDariString(json::q(s->get<std::string>()));
    it.pesanError = teksAtauKosong(map, "pesanError");
    it.jumlahPercobaan = json::bulat(map, "jumlahPercobaan", 0);
    it.keputusan = json::benar(map, "keputusan");
    it.bergantungPada = teksAtauKosong(map, "bergantungPada");
    if (const Json* h = json::ambil(map, "hasilServer"); h && h->is_object())
        it.hasilServer = *h;
    if (const auto selesai = teksAtauKosong(map, "selesaiPada")) {
        const QDateTime t = antrean_item::dariIso(*selesai);
        if (t.isValid())
            it.selesaiPada = t;
    }
    return it;
}

Json AntreanItem::toMap() const
{
    Json m = Json::object();
    m["idAksi"] = json::dariTeks(idAksi);
    m["userId"] = json::dariTeks(userId);
    m["endpoint"] = json::dariTeks(endpoint);
    m["body"] = body;
    Json l = Json::array();
    for (const QString& p : lampiran)
        l.push_back(json::dariTeks(p));
    m["lampiran"] = std::move(l);
    m["dibuatPada"] = json::dariTeks(antrean_item::isoLokal(dibuatPada));
    m["status"] = json::dariTeks(antrean_item::namaStatus(status));
    m["pesanError"] = atauNull(pesanError);
    m["jumlahPercobaan"] = jumlahPercobaan;
    m["keputusan"] = keputusan;
    m["bergantungPada"] = atauNull(bergantungPada);
    m["hasilServer"] = hasilServer ? *hasilServer : Json(nullptr);
    m["selesaiPada"] = selesaiPada ? json::dariTeks(antrean_item::isoLokal(*selesaiPada)) : Json(nullptr);
    return m;
}

AntreanItem AntreanItem::salin(StatusAntrean statusBaru, const Perubahan& p) const
{
    AntreanItem it = *this;
    it.status = statusBaru;
    if (p.hasilServer)
        it.hasilServer = p.hasilServer;
    if (p.jumlahPercobaan)
        it.jumlahPercobaan = *p.jumlahPercobaan;
    if (p.resetPesanError)
        it.pesanError.reset();
    else if (p.pesanError)
        it.pesanError = p.pesanError;
    if (p.selesaiPada)
        it.selesaiPada = p.selesaiPada;
    return it;
}
