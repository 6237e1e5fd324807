/*
 * Turns raw values from message data into what the message screens show or act on: time labels,
 * icon names, routes, titles and the room to open. The functions keep no state, so they can be
 * called in any order.
 */
#include "features/pesan/pesan.h"

#include "core/hasil_aksi.h"
#include "core/json_nilai.h"
#include "shared/ikon.h"
#include "shared/warna.h"
#include "shared/widgets/kolom_teks.h"

namespace pesan {

QString jam(const QString& waktu, const QDate& hariIni)
{
    if (waktu.size() < 16)
        return waktu;
    // The text is cut by position and not converted between time zones: "2024-05-07T09:30:00"
    // gives "09:30" on that date and "07/05 09:30" on another.
    if (waktu.startsWith(hariIni.toString(Qt::ISODate)))
        return waktu.mid(11, 5);
    return waktu.mid(8, 2) + QLatin1Char('/') + waktu.mid(5, 2) + QLatin1Char(' ') + waktu.mid(11, 5);
}

QString jam(const QString& waktu)
{
    return jam(waktu, QDate::currentDate());
}

QString ikonTipe(const QString& tipe)
{
    if (tipe == QLatin1String("GRUP"))
        return QStringLiteral("group");
    if (tipe == QLatin1String("DOKUMEN"))
        return QStringLiteral("description");
    return QStringLiteral("person");
}

QString ruteRuang(qint64 ruangId)
{
    return QStringLiteral("/pesan/") + QString::number(ruangId);
}

std::optional<qint64> ruangDari(const Json& reply)
{
    if (hasil_aksi::galat(reply, QString()))
        return std::nullopt;
    return json::nomor(reply, "ruangId");
}

KolomTeks* kolomCari(const QString& hint, QWidget* parent)
{
    auto* k = new KolomTeks(QString(), hint, 1, parent);
    k->tambahAkhiran(ikon::label(u"search", 20, theme::c(theme::warna::sekunder)));
    return k;
}

QString judulDariExtra(const Json& extra)
{
    if (extra.is_string()) {
        const QString judul = json::teks(extra);
        if (!judul.isEmpty())
            return judul;
    }
    return QStringLiteral("Pesan");
}

} // namespace pesan
