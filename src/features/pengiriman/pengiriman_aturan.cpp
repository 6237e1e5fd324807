/*
 * Turns typed courier rows into quote maps and picks the one to suggest. A row counts when its
 * price is above 0, and since uncounted rows are dropped, posisiTerhitung translates a typed row's
 * index into its place in the shortened list. The suggestion works on that list's positions,
 * narrowing by deadline before ranking by price and days.
 */
#include "features/pengiriman/pengiriman_aturan.h"

#include "core/nominal.h"

#include <QDate>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace pengiriman {

// The parser answers in hundredths: "25.000" gives 2500000, which becomes 25000.
qint64 bacaOngkir(const QString& teks)
{
    const auto sen = nominal::bacaRupiah(teks, nominal::Sen::Tanpa).sen;
    return sen ? *sen / 100 : 0;
}

namespace {

// The row's price: the stored one while its field is untouched, else the typed one read.
double ongkirBaris(const BarisKetik& b)
{
    return b.ongkirTersimpan ? *b.ongkirTersimpan : static_cast<double>(bacaOngkir(b.ongkir));
}

} // namespace

Json penawaran(const BarisKetik& b)
{
    Json q = Json::object();
    q["kurir"] = json::s(b.kurir.trimmed());
    q["layanan"] = json::s(b.layanan.trimmed());
    // A stored price goes back as it came: a whole one as the whole number, one with cents unchanged.
    const double ongkir = ongkirBaris(b);
    // A stored 25000.0 is sent as 25000 and a stored 25000.5 as it is. The size limit keeps the
    // cast to qint64 in range.
    if (b.ongkirTersimpan && (std::trunc(ongkir) != ongkir || std::fabs(ongkir) > 9e15))
        q["ongkir"] = ongkir;
    else
        q["ongkir"] = static_cast<qint64>(ongkir);
    q["hari"] = b.hari.is_null() ? Json(0) : b.hari;
    return q;
}

std::vector<Json> hitungPenawaran(const std::vector<BarisKetik>& rows)
{
    std::vector<Json> out;
    for (const BarisKetik& b : rows)
        if (ongkirBaris(b) > 0)
            out.push_back(penawaran(b));
    return out;
}

std::optional<int> posisiTerhitung(const std::vector<BarisKetik>& rows, int i)
{
    // Must use the same test as hitungPenawaran, or positions drift. With prices 0, 12000 and
    // 9000, row 2 has position 1 and row 0 has none.
    if (i < 0 || i >= static_cast<int>(rows.size()) || !(ongkirBaris(rows[static_cast<std::size_t>(i)]) > 0))
        return std::nullopt;
    int posisi = 0;
    for (int j = 0; j < i; ++j)
        if (ongkirBaris(rows[static_cast<std::size_t>(j)]) > 0)
            ++posisi;
    return posisi;
}

namespace {

// The deadline as a moment: a date alone is its local midnight; nothing when it reads as no date.
std::optional<QDateTime> bacaTenggat(const QString& teks)
{
    const QString t = teks.trimmed();
    QDateTime d = QDateTime::fromString(t, Qt::ISODate);
    if (!d.isValid()) {
        const QDate tanggal = QDate::fromString(t, Qt::ISODate);
        if (!tanggal.isValid())
            return std::nullopt;
        d = tanggal.startOfDay();
    }
    return d;
}

} // namespace

std::optional<int> saranPengiriman(const std::vector<Json>& quotes, const std::optional<QString>& tenggat,
                                   const QDateTime& sekarang)
{
    if (quotes.empty())
        return std::nullopt;
    std::vector<int> posisi(quotes.size());
    std::iota(posisi.begin(), posisi.end(), 0);
    const auto hari = [&](int i) {
        return json::bulat(quotes[static_cast<std::size_t>(i)], "hari");
    };
    const auto ongkir = [&](int i) {
        return json::bulat(quotes[static_cast<std::size_t>(i)], "ongkir");
    };
    if (tenggat) {
        if (const auto batas = bacaTenggat(*tenggat)) {
            const QDateTime tengahMalam = sekarang.date().startOfDay();
            // Counted from today's midnight, not from now: on the 3rd at 15:00, a deadline on the
            // 6th at 18:00 is 3.75 days away, so sisa is 3 and a 4-day quote is late.
            const qint64 sisa = tengahMalam.msecsTo(*batas) / (24LL * 3600 * 1000); // fraction dropped
            std::vector<int> tepat;
            for (int i : posisi)
                if (hari(i) > 0 && hari(i) <= sisa)
                    tepat.push_back(i);
            // When nothing arrives in time all positions stay, so posisi is never empty at front()
            // below.
            if (!tepat.empty())
                posisi = std::move(tepat);
        }
    }
    const auto peringkatHari = [&](int i) {
        return hari(i) >= 1 ? hari(i) : 99;
    };
    // Stable, so full ties keep list order. For price/days 30000/1, 20000/4 and 20000/2 with sisa
    // 3, the second is dropped and position 2 wins.
    std::stable_sort(posisi.begin(), posisi.end(), [&](int a, int b) {
        if (ongkir(a) != ongkir(b))
            return ongkir(a) < ongkir(b);
        return peringkatHari(a) < peringkatHari(b);
    });
    return posisi.front();
}

std::optional<int> saranPengiriman(const std::vector<Json>& quotes, const std::optional<QString>& tenggat)
{
    return saranPengiriman(quotes, tenggat, QDateTime::currentDateTime());
}

QString labelStatus(const QString& status)
{
    if (status == QLatin1String("DRAFT"))
        return QStringLiteral("Belum pilih kurir");
    if (status == QLatin1String("SIAP_KIRIM"))
        return QStringLiteral("Siap kirim");
    if (status == QLatin1String("TERKIRIM"))
        return QStringLiteral("Terkirim");
    if (status == QLatin1String("BATAL"))
        return QStringLiteral("Batal");
    return status;
}

QString teksBerat(const Json& parcel)
{
    const Json* berat = json::ambil(parcel, "beratKg");
    if (!berat || berat->is_null())
        return QStringLiteral("1");
    // A weight of 1.5 is shown as "1,5".
    return json::teks(*berat).replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace pengiriman
