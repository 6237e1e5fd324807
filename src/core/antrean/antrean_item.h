// One queued server action and its state, as kept in the offline queue's box.
#pragma once

#include "core/json.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <stdexcept>

// The order is part of the stored form's meaning: screens pick colours and labels by position.
enum class StatusAntrean { menunggu, terkirim, gagal, konflik, tidakPasti };

// A stored map that lacks a required field, or holds one of the wrong type.
class AntreanItemTidakValid : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

namespace antrean_item {
inline constexpr std::array<const char*, 5> kNamaStatus{"menunggu", "terkirim", "gagal", "konflik", "tidakPasti"};
QString namaStatus(StatusAntrean s);
// The status whose name equals the text exactly (case matters); anything else is menunggu.
StatusAntrean _statusDariString(const QString& teks);

// Local time as "yyyy-MM-ddTHH:mm:ss.zzz" (no zone designator).
QString isoLokal(const QDateTime& t);
// ISO-8601 text (date, "T" or blank, time, optional fraction of any length, optional zone) as local time;
// an invalid date-time when the text is not one.
QDateTime dariIso(const QString& teks);
} // namespace antrean_item

// The values AntreanItem::salin may replace; absent ones leave the old value.
struct PerubahanItem {
    std::optional<Json> hasilServer;
    std::optional<qint64> jumlahPercobaan;
    std::optional<QString> pesanError;
    bool resetPesanError = false; // removes pesanError (wins over a given one)
    std::optional<QDateTime> selesaiPada;
};

struct AntreanItem {
    QString idAksi;
    QString userId;
    QString endpoint;
    Json body = Json::object();
    QStringList lampiran;
    QDateTime dibuatPada;
    StatusAntrean status = StatusAntrean::menunggu;
    std::optional<QString> pesanError;
    qint64 jumlahPercobaan = 0;
    bool keputusan = false;
    std::optional<QString> bergantungPada;
    std::optional<Json> hasilServer;
    std::optional<QDateTime> selesaiPada;

    // Reads a stored map; throws AntreanItemTidakValid when idAksi, userId, endpoint or dibuatPada is missing
    // or not text (or dibuatPada is no date-time).
    static AntreanItem fromMap(const Json& map);
    // All thirteen keys, absent values as null.
    Json toMap() const;

    using Perubahan = PerubahanItem;
    // A copy with the new status; given values replace the old ones, absent ones leave them.
    AntreanItem salin(StatusAntrean statusBaru, const Perubahan& p = {}) const;

    bool operator==(const AntreanItem&) const = default;
};
