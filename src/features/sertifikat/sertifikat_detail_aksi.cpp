// The certificate detail's actions: the workflow actions, the reason dialogs, delete, edit, the PDF page, stored
// files (upload, open, delete) and the shipping log.
#include "features/sertifikat/sertifikat_detail.h"

#include "core/api_client.h"
#include "core/hasil_aksi.h"
#include "core/layanan.h"
#include "core/temp_files.h"
#include "features/sertifikat/sertifikat_berkas.h"
#include "features/sertifikat/sertifikat_detail_dialog.h"
#include "features/sertifikat/sertifikat_form_aturan.h"
#include "features/sertifikat/sertifikat_pdf.h"
#include "features/sertifikat/sertifikat_register.h"
#include "shared/navigasi.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/dialog_alasan.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/dokumen_lokal.h"
#include "shared/widgets/message_bar.h"

#include <QPointer>

#include <memory>

namespace {

QCoro::Task<HasilAksi> selesaiTanpaHasil()
{
    co_return HasilAksi::sukses();
}

// Posts an action of the certificate and keeps the reply; a picked file that cannot be read leaves it empty.
QCoro::Task<> kirimAksiSertifikat(ApiClient* api, QString aksi, Json body, std::shared_ptr<std::optional<Json>> hasil)
{
    try {
        auto tugas = api->post(std::move(aksi), std::move(body));
        *hasil = co_await std::move(tugas);
    } catch (const LampiranGagalDibaca&) {
        hasil->reset(); // the picked file went away or became unreadable before it was sent
    }
}

QCoro::Task<> unduhBerkasSertifikat(ApiClient* api, QString alamat, std::shared_ptr<std::optional<QByteArray>> isi)
{
    auto unduh = api->unduhFile(std::move(alamat));
    *isi = co_await std::move(unduh);
}

} // namespace

QCoro::Task<HasilAksi> DetailSertifikat::kirimHasil(QString aksi, Json body)
{
    QPointer<DetailSertifikat> diri(this);
    auto balasan = std::make_shared<std::optional<Json>>();
    auto kirim = kirimAksiSertifikat(&layanan_.apiClient(), std::move(aksi), std::move(body), balasan);
    co_await std::move(kirim);
    if (!*balasan)
        co_return HasilAksi::gagal(QStringLiteral("Berkas tidak bisa dibaca saat dikirim, pilih ulang"));
    const Json& r = **balasan;
    const HasilAksi hasil = HasilAksi::dari(r, QStringLiteral("Gagal"));
    if (!diri || !hasil.ok())
        co_return hasil;
    // A replacement answers the new record's id: the page goes on with it.
    if (const Json* baru = json::ambil(r, "idBaru"); baru && !baru->is_null()) {
        const qint64 id = json::bulat(*baru);
        if (id > 0)
            _id = id;
    }
    _muat();
    co_return hasil;
}

QCoro::Task<> DetailSertifikat::_jalankan(QString aksi, Json body, QString sukses)
{
    // Through the runner's door, in the whole-run set under the certificate's key; the door shows the outcome.
    QPointer<DetailSertifikat> diri(this);
    aksi_kit::TugasTanya tugas = [diri, aksi, body] {
        return aksi_kit::pasti(diri ? diri->kirimHasil(aksi, body) : selesaiTanpaHasil());
    };
    auto jalan = aksi_kit::jalankanTanya(this, *berjalan_, kunciAksi(), std::move(tugas), std::move(sukses));
    co_await std::move(jalan);
}

QCoro::Task<> DetailSertifikat::_alasan(QString judul, QString teksYa, QString aksi, Json body, QString sukses)
{
    QPointer<DetailSertifikat> diri(this);
    // The reason goes last into the body; a refused action keeps the dialog open with the reason. The dialog and its
    // write run under the certificate's key, and the door shows the outcome.
    dialog_alasan::KirimHasil kirim = [diri, aksi, body](QString alasan) {
        if (!diri)
            return selesaiTanpaHasil();
        Json b = body;
        b["alasan"] = json::s(alasan);
        return diri->kirimHasil(aksi, std::move(b));
    };
    aksi_kit::TugasTanya tugas = [diri, judul, teksYa, kirim] {
        return dialog_alasan::mintaAksi(diri, judul, teksYa, kirim);
    };
    auto jalan = aksi_kit::jalankanTanya(this, *berjalan_, kunciAksi(), std::move(tugas), std::move(sukses));
    co_await std::move(jalan);
}

QCoro::Task<> DetailSertifikat::_ubah()
{
    if (!_hasil)
        co_return;
    // The form is open under the certificate's key: a delete cannot start meanwhile (nor "Ubah" once a delete
    // runs), so no deleted certificate's page or form is left on screen. The form's door shows its save.
    auto tugas = aksi_kit::buka(*berjalan_, kunciAksi(), [this] { return bukaFormUbah(); });
    co_await std::move(tugas);
}

QCoro::Task<> DetailSertifikat::bukaFormUbah()
{
    QPointer<DetailSertifikat> diri(this);
    Navigator* n = navigasi::dari(this);
    if (!n)
        co_return;
    Json extra = Json::object();
    extra["sertifikat"] = data();
    auto tugas = n->push(QStringLiteral("/sertifikat/form"), std::move(extra));
    co_await std::move(tugas);
    if (diri)
        _muat();
}

QCoro::Task<> DetailSertifikat::_bukaPdf()
{
    auto tugas = sertifikat_pdf::buka(this, layanan_, {_id});
    co_await std::move(tugas);
}

namespace {

// Asks, then deletes the certificate; nothing when the user declines.
QCoro::Task<std::optional<HasilAksi>> tanyaHapusSertifikat(QPointer<QWidget> layar, ApiClient* api, qint64 id)
{
    auto tanya =
        dialog_kit::konfirmasiHapus(layar, QStringLiteral("Hapus sertifikat yang belum terbit ini?"), QString());
    const bool ya = co_await std::move(tanya);
    if (!layar || !ya)
        co_return std::nullopt;
    Json body = Json::object();
    body["id"] = id;
    auto kirim =
        aksi_kit::dariBalasan(api->post(QStringLiteral("hapus-sertifikat"), std::move(body)), QStringLiteral("Gagal"));
    co_return co_await std::move(kirim);
}

} // namespace

QCoro::Task<> DetailSertifikat::_hapus()
{
    // Under the certificate's own key: while the delete waits, none of its actions ("Ubah" among them) can start,
    // also on a page opened again meanwhile.
    if (sibuk())
        co_return;
    QPointer<DetailSertifikat> diri(this);
    QPointer<QWidget> layar(this);
    ApiClient* api = &layanan_.apiClient();
    const qint64 id = _id;
    const auto hasil = co_await aksi_kit::jalankanTanya(
        this, *berjalan_, kunciAksi(), [layar, api, id] { return tanyaHapusSertifikat(layar, api, id); }, QString());
    if (!diri || !hasil || !hasil->ok())
        co_return;
    if (Navigator* n = navigasi::dari(this))
        n->pop(true);
}

QCoro::Task<> DetailSertifikat::_unggah()
{
    if (sibuk())
        co_return;
    QPointer<DetailSertifikat> diri(this);
    auto* form = new FormUnggahArsip;
    QPointer<FormUnggahArsip> f(form);
    // "Pilih File" picks and sends; a refused file or upload keeps the dialog open with the kind chosen.
    auto simpan = [diri, f] {
        if (!diri || !f)
            return selesaiTanpaHasil();
        return diri->unggahDengan(f->kodeJenis());
    };
    // The outcome says "File diunggah" only when a file went: a picker left without one says nothing.
    auto tugas = aksi_kit::jalankanFormHasil(this, *berjalan_, kunciAksi(), QStringLiteral("Unggah file arsip"), form,
                                             std::move(simpan), QString(), dialog_kit::Bentuk::Dialog,
                                             QStringLiteral("Pilih File"));
    co_await std::move(tugas);
}

QCoro::Task<HasilAksi> DetailSertifikat::unggahDengan(QString jenis)
{
    QPointer<DetailSertifikat> diri(this);
    auto pilih = sertifikat_berkas::pilihFile(this);
    const sertifikat_berkas::HasilPilih h = co_await std::move(pilih);
    if (!diri)
        co_return HasilAksi::sukses();
    if (!h.galat.isEmpty())
        co_return HasilAksi::gagal(h.galat);
    if (!h.file)
        co_return HasilAksi::sukses(); // nothing picked: nothing is sent
    Json body = Json::object();
    body["id"] = _id;
    body["jenis"] = json::s(jenis);
    body["keterangan"] = json::s(h.file->nama);
    body["file"] = h.file->peta();
    auto tugas = kirimHasil(QStringLiteral("unggah-file-sertifikat"), std::move(body));
    HasilAksi hasil = co_await std::move(tugas);
    if (hasil.jenis == HasilAksi::Jenis::Ok)
        hasil.pesan = QStringLiteral("File diunggah");
    co_return hasil;
}

QCoro::Task<> DetailSertifikat::_hapusFile(qint64 idFile)
{
    if (sibuk())
        co_return;
    QPointer<DetailSertifikat> diri(this);
    auto tanya = dialog_kit::konfirmasiHapus(this, QStringLiteral("Hapus file ini dari arsip?"), QString());
    const bool ya = co_await std::move(tanya);
    if (!diri || !ya)
        co_return;
    Json body = Json::object();
    body["id"] = idFile;
    auto tugas = _jalankan(QStringLiteral("hapus-file-sertifikat"), std::move(body), QStringLiteral("File dihapus"));
    co_await std::move(tugas);
}

QCoro::Task<> DetailSertifikat::_kirim()
{
    if (sibuk() || !_hasil)
        co_return;
    QPointer<DetailSertifikat> diri(this);
    auto* form = new FormKirim(data(), QDate::currentDate());
    QPointer<FormKirim> f(form);
    // A refused shipment keeps the sheet open with everything typed and picked.
    auto simpan = [diri, f] {
        if (!diri || !f)
            return selesaiTanpaHasil();
        Json body = Json::object();
        body["id"] = diri->_id;
        body["form"] = f->form();
        return diri->kirimHasil(QStringLiteral("kirim-sertifikat"), std::move(body));
    };
    auto tugas = aksi_kit::jalankanFormHasil(this, *berjalan_, kunciAksi(), QStringLiteral("Catat Pengiriman"), form,
                                             std::move(simpan), QStringLiteral("Pengiriman dicatat"),
                                             dialog_kit::Bentuk::Lembar, QStringLiteral("Catat Pengiriman"));
    co_await std::move(tugas);
}

QCoro::Task<> DetailSertifikat::_ubahKirim(Json kirim, QString status)
{
    if (sibuk())
        co_return;
    Json body = Json::object();
    body["id"] = json::bulat(kirim, "id");
    body["status"] = json::s(status);
    body["tanggal"] = json::s(sertifikat::iso(QDate::currentDate()));
    const QString sukses = QStringLiteral("Status pengiriman: ") + status;
    if (status == QLatin1String("Diterima")) {
        body["alasan"] = "";
        auto tugas = _jalankan(QStringLiteral("ubah-kirim-sertifikat"), std::move(body), sukses);
        co_await std::move(tugas);
        co_return;
    }
    auto tugas = _alasan(sertifikat_detail::judulAlasanKirim(status), QStringLiteral("Tandai ") + status,
                         QStringLiteral("ubah-kirim-sertifikat"), std::move(body), sukses);
    co_await std::move(tugas);
}

QCoro::Task<> DetailSertifikat::_bukaFile(QString alamat, QString dasar)
{
    QPointer<DetailSertifikat> diri(this);
    ApiClient* api = &layanan_.apiClient();
    auto isiBerkas = std::make_shared<std::optional<QByteArray>>();
    // The download holds the certificate's key in the whole-run set until the bytes are in.
    auto unduh = aksi_kit::buka(*berjalan_, kunciAksi(),
                                [api, alamat, isiBerkas] { return unduhBerkasSertifikat(api, alamat, isiBerkas); });
    if (!co_await std::move(unduh) || !diri)
        co_return;
    const std::optional<QByteArray>& isi = *isiBerkas;
    if (!isi || isi->isEmpty()) {
        message_bar::galat(this, QStringLiteral("Gagal mengunduh file"));
        co_return;
    }
    // Only a PDF or a picture, told from its bytes, is written and offered.
    const std::optional<QString> jenis = sertifikat_berkas::jenisDariIsi(*isi);
    if (!jenis) {
        message_bar::galat(this, QStringLiteral("File tidak dibuka: bukan PDF, JPG, PNG atau WEBP"));
        co_return;
    }
    const std::optional<QString> dir = temp_files::direktoriDokumen();
    if (!dir) {
        message_bar::galat(this, QStringLiteral("Gagal menyimpan file: ") + temp_files::galatDirektori());
        co_return;
    }
    const std::optional<QString> path =
        dokumen_lokal::tulisAman(*dir, *isi, sertifikat_berkas::namaBerkas(dasar, *jenis));
    if (!path) {
        message_bar::galat(this, QStringLiteral("Gagal menyimpan file"));
        co_return;
    }
    berkasTerakhir_ = *path;
    auto buka = dokumen_lokal::bukaDokumenLokal(this, *path);
    co_await std::move(buka);
}
