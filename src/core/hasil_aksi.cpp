#include "core/hasil_aksi.h"

HasilAksi HasilAksi::dari(const Json& reply, const QString& cadangan)
{
    if (json::benar(reply, "ok"))
        return {json::benar(reply, "_diantrekan") ? Jenis::Diantrekan : Jenis::Ok, {}};
    return gagal(hasil_aksi::pesan(reply, cadangan));
}

std::optional<QString> HasilAksi::galat() const
{
    if (ok())
        return std::nullopt;
    return pesan;
}

namespace hasil_aksi {

std::optional<QString> galat(const Json& reply, const QString& cadangan)
{
    return HasilAksi::dari(reply, cadangan).galat();
}

QString pesan(const Json& reply, const QString& cadangan)
{
    // An error that is null, empty or blank names nothing: the fallback is shown, never an empty red bar.
    const std::optional<QString> t = json::teksOpsional(reply, "error");
    return t && !t->trimmed().isEmpty() ? *t : cadangan;
}

QString tanpaPengenal()
{
    return QStringLiteral("Data ini tidak punya nomor, tidak bisa diproses");
}

} // namespace hasil_aksi
