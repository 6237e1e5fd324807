#include "features/request/request_form.h"

#include "core/antrean/lampiran_foto.h"
#include "core/api_client.h"
#include "core/json_nilai.h"
#include "core/nominal.h"

#include <QFileInfo>

namespace request_form {
namespace {

double angka(const std::optional<double>& n)
{
    return n.value_or(0);
}

Json petaLampiran(const LampiranFoto& lampiran)
{
    Json m = Json::object();
    m["mime"] = json::dariTeks(lampiran.mimeType);
    m["base64"] = lampiran.keJson();
    return m;
}

// A stored amount as it is, with its own decimals; nothing when absent.
std::optional<double> nominalTersimpan(const Json* v)
{
    if (!v || v->is_null())
        return std::nullopt;
    return json::angka(*v);
}

} // namespace

bool pakaiItem(const QString& jenis)
{
    return jenis == QLatin1String("BAYAR") || jenis == QLatin1String("REIMBURSE");
}

QString labelNominal(const QString& jenis)
{
    return kJenis.contains(jenis) ? QStringLiteral("Estimasi Harga") : QStringLiteral("Nominal");
}

std::variant<QString, Json> susun(const Isian& in)
{
    const QString judul = in.judul.trimmed();
    if (judul.isEmpty())
        return QStringLiteral("Judul wajib diisi");
    Json form = Json::object();
    form["jenis"] = json::dariTeks(in.jenis);
    form["judul"] = json::dariTeks(judul);
    form["keterangan"] = json::dariTeks(in.keterangan.trimmed());
    form["submit"] = in.submit;

    if (in.jenis == QLatin1String("BUDGET")) {
        const QString klien = in.klien.trimmed();
        if (klien.isEmpty())
            return QStringLiteral("Nama PT/Klien wajib diisi");
        if (in.mulai.trimmed().isEmpty())
            return QStringLiteral("Tanggal mulai wajib diisi");
        if (!in.picId)
            return QStringLiteral("Pilih PIC pemegang kas");
        if (!in.jumlahPeserta.is_number() || json::angka(in.jumlahPeserta) < 1)
            return QStringLiteral("Jumlah peserta harus lebih dari 0");
        if (!in.fileUtama && !in.adaFileTersimpan)
            return QStringLiteral("File PNL wajib diunggah untuk request Inhouse");
        Json sub = Json::array();
        for (const Baris& b : in.budget) {
            // A stored line goes back as it came, a 0 included; a typed one needs a name and an amount.
            const QString pos = b.tersimpan ? b.nama : b.nama.trimmed();
            const double nominal = angka(b.nominal);
            if (!b.tersimpan && (pos.isEmpty() || nominal <= 0))
                continue;
            sub.push_back(Json{{"grup", json::s(pos)}, {"nominal", nominal}});
        }
        if (sub.empty())
            return QStringLiteral("Isi minimal 1 rincian anggaran");
        form["klien"] = json::dariTeks(klien);
        form["tanggalMulai"] = json::dariTeks(in.mulai);
        form["tanggalSelesai"] = json::dariTeks(in.selesai.isEmpty() ? in.mulai : in.selesai);
        form["picKasId"] = json::dariTeks(*in.picId);
        form["jumlahPeserta"] = in.jumlahPeserta;
        form["subList"] = std::move(sub);
        if (in.fileUtama)
            form["pnl"] = petaLampiran(LampiranFoto{*in.fileUtama, in.mimeUtama});
        return form;
    }

    double total = angka(in.nominal);
    Json items = Json::array();
    if (pakaiItem(in.jenis)) {
        // The total is the sum of the items in whole cents.
        qint64 totalSen = 0;
        const bool banyak = in.items.size() >= 2;
        int i = 0;
        for (const Baris& b : in.items) {
            ++i;
            const QString nama = b.tersimpan ? b.nama : b.nama.trimmed();
            const double nominal = angka(b.nominal);
            if (!b.tersimpan && nama.trimmed().isEmpty() && nominal <= 0 && banyak)
                continue;
            if (nama.trimmed().isEmpty())
                return QStringLiteral("Item %1: nama item wajib diisi").arg(i);
            if (nominal <= 0 && !b.tersimpan)
                return QStringLiteral("Item %1: nominal harus lebih dari 0").arg(i);
            items.push_back(Json{{"keterangan", json::s(nama)}, {"nominal", nominal}});
            totalSen += nominal::dariReal(nominal).value_or(0);
        }
        total = nominal::keReal(totalSen);
    }
    const QString vendor = in.vendor.trimmed();
    if (in.jenis == QLatin1String("BAYAR") && vendor.isEmpty())
        return QStringLiteral("Nama vendor/penerima wajib diisi");
    if (total <= 0)
        return QStringLiteral("Nominal harus lebih dari 0");
    if (in.jenis == QLatin1String("REIMBURSE") && !in.fileUtama && !in.adaFileTersimpan)
        return QStringLiteral("Bukti pembayaran (struk) wajib diunggah");
    const QString judulTraining = in.judulTraining.trimmed();
    if (in.kodeKategori == kKategoriAds) {
        if (in.keterangan.trimmed().size() < kMinKeteranganAds)
            return QStringLiteral("Keterangan untuk kategori Ads wajib diisi lebih lengkap (minimal 10 karakter)");
        if (judulTraining.size() < kMinJudulTraining)
            return QStringLiteral("Judul Training wajib diisi untuk kategori Ads");
    }
    form["kodeKategori"] = json::dariTeks(in.kodeKategori.value_or(QString()));
    form["sumberDana"] = json::dariTeks(in.sumberDana);
    form["nominal"] = total;
    form["judulTraining"] = json::dariTeks(judulTraining);
    if (pakaiItem(in.jenis))
        form["items"] = std::move(items);
    if (in.jenis == QLatin1String("BAYAR"))
        form["vendor"] = json::dariTeks(vendor);
    if (in.jenis == QLatin1String("BELI")) {
        const bool asalSama = !in.perluPoAsal.is_null() && json::bendera(in.perluPoAsal) == in.perluPo;
        form["perluPo"] = asalSama ? in.perluPoAsal : Json(in.perluPo);
        const QString link = in.linkBeli.trimmed();
        if (!link.isEmpty())
            form["linkBeli"] = json::dariTeks(link);
    }
    if (in.fileUtama) {
        QStringList semua{*in.fileUtama};
        semua += in.fotoTambahan;
        // Each photo goes with the type its bytes tell; one that cannot be read or is no picture stops the save.
        Json daftar = Json::array();
        for (const QString& p : std::as_const(semua)) {
            try {
                daftar.push_back(petaLampiran(LampiranFoto::gambar(p)));
            } catch (const LampiranGagalDibaca&) {
                return QStringLiteral("Foto \"%1\" tidak bisa dibaca atau bukan foto JPG, PNG atau WEBP. Pilih "
                                      "ulang fotonya lalu simpan lagi.")
                    .arg(QFileInfo(p).fileName());
            }
        }
        if (daftar.size() == 1)
            form["invoice"] = std::move(daftar.front());
        else
            form["invoiceList"] = std::move(daftar);
    }
    return form;
}

Isian dariExisting(const Json& r)
{
    Isian in;
    in.modeEdit = true;
    in.jenis = json::teks(r, "jenis");
    if (in.jenis.isEmpty())
        in.jenis = QStringLiteral("BAYAR");
    in.judul = json::teks(r, "judul");
    in.keterangan = json::teks(r, "keterangan");
    in.vendor = json::teks(r, "vendor");
    in.linkBeli = json::teks(r, "linkBeli");
    in.klien = json::teks(r, "klien");
    in.judulTraining = json::teks(r, "judulTraining");
    in.nominal = nominalTersimpan(json::ambil(r, "diminta"));
    const QString kode = json::teks(r, "kodeKategori");
    if (!kode.isEmpty())
        in.kodeKategori = kode;
    in.sumberDana = json::teks(r, "sumberDana");
    if (in.sumberDana.isEmpty())
        in.sumberDana = QStringLiteral("KTR");
    in.perluPo = json::bendera(r, "perluPo");
    if (const Json* po = json::ambil(r, "perluPo"))
        in.perluPoAsal = *po;
    if (pakaiItem(in.jenis)) {
        const Json& items = json::larik(r, "items");
        in.items.clear();
        for (const Json& it : items) {
            in.items.push_back(Baris{json::teks(it, "keterangan"), nominalTersimpan(json::ambil(it, "nominal")), true});
        }
        if (in.items.empty())
            in.items.push_back(Baris{in.judul, in.nominal});
    }
    // Stored dates as they came, in whatever writing; the date fields show and send them back unchanged.
    in.mulai = json::teks(r, "tanggalMulaiRaw");
    in.selesai = json::teks(r, "tanggalSelesaiRaw");
    const QString pic = json::teks(r, "picKasId");
    if (!pic.isEmpty())
        in.picId = pic;
    in.adaFileTersimpan = !json::teks(r, "pnlUrl").isEmpty() || !json::teks(r, "invoiceUrl").isEmpty();
    return in;
}

std::optional<QString> mimePnl(const QString& path)
{
    QString nama = path;
    nama = nama.mid(nama.lastIndexOf(QLatin1Char('\\')) + 1);
    nama = nama.mid(nama.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype titik = nama.lastIndexOf(QLatin1Char('.'));
    if (titik < 0)
        return std::nullopt;
    const QString ext = nama.mid(titik + 1).toLower();
    if (ext == QLatin1String("xlsx"))
        return QStringLiteral("application/vnd.openxmlformats-officedocument.spreadsheetml.sheet");
    if (ext == QLatin1String("xls"))
        return QStringLiteral("application/vnd.ms-excel");
    if (ext == QLatin1String("pdf"))
        return QStringLiteral("application/pdf");
    return std::nullopt;
}

} // namespace request_form
