// The rules of a parcel's courier quotes: reading a typed price, the quotes that count, the suggested one, and
// the texts of a parcel's status and weight.
#pragma once

#include "core/json.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace pengiriman {

// One quote row as typed: courier, service, price text and the days its field sends (the stored value while
// untouched, else the whole number typed; null when empty), and the stored price while its field is untouched.
struct BarisKetik {
    QString kurir;
    QString layanan;
    QString ongkir;
    Json hari;
    std::optional<double> ongkirTersimpan = std::nullopt;
};
// A price typed by hand in whole rupiah, read as the kit's amount field reads it ("25.000", "Rp 25.000");
// 0 when empty or refused ("25.000,50", "25000.5"), which the sheet refuses to save.
qint64 bacaOngkir(const QString& teks);
// The quote map {kurir, layanan, ongkir, hari} of a typed row (texts trimmed; hari 0 when empty).
Json penawaran(const BarisKetik& b);
// The counted quotes: the rows' quote maps whose ongkir is above 0, in order. Positions refer to this list.
std::vector<Json> hitungPenawaran(const std::vector<BarisKetik>& rows);
// The position among the counted quotes of typed row i, or nothing when that row does not count.
std::optional<int> posisiTerhitung(const std::vector<BarisKetik>& rows, int i);

// The suggested quote: the cheapest of those that arrive by the deadline (or of all when none does, or without
// a readable deadline); equal prices by days (0 or less counts as 99), then by position. Nothing for no quotes.
std::optional<int> saranPengiriman(const std::vector<Json>& quotes, const std::optional<QString>& tenggat,
                                   const QDateTime& sekarang);
std::optional<int> saranPengiriman(const std::vector<Json>& quotes, const std::optional<QString>& tenggat);

// The label of a status ("DRAFT" "Belum pilih kurir", "SIAP_KIRIM" "Siap kirim", "TERKIRIM" "Terkirim",
// "BATAL" "Batal"); any other status as it is.
QString labelStatus(const QString& status);
// The weight as the form shows it: the number with "," for ".", "1" when there is none.
QString teksBerat(const Json& parcel);

} // namespace pengiriman
