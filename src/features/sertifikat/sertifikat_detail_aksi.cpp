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

namespace {

QCoro::Task<std::optional<QString>> selesaiTanpaPesan()
{
    co_return std::nullopt;
}

} // namespace

QCoro::Task<std::optional<QString>> DetailSertifikat::jalankanAksi(QString aksi, Json body, QString sukses)
{
    QPointer<DetailSertifikat> diri(this);
    QPointer<AksiBerjalan> set(berjalan_); // the whole-run set: it outlives this page
    const QString kunci = kunciAksi();
    if (!set->mulai(kunci))
        co_return QStringLiteral("Masih diproses, tunggu sebentar");
    Json r;
    bool terbaca = true;
    try {
        auto tugas = layanan_.apiClient().post(aksi, std::move(body));
        r = co_await std::move(tugas);
    } catch (const LampiranGagalDibaca&) {
        terbaca = false; // the picked file went away or became unreadable before it was sent
    }
    if (set)
        set->selesai(kunci);
    if (!diri)
        co_return std::nullopt;
    if (!terbaca)
        co_return QStringLiteral("Berkas tidak bisa dibaca saat dikirim, pilih ulang");
    if (!json::benar(r, "ok"))
        co_return hasil_aksi::pesan(r, QStringLiteral("Gagal"));
    message_bar::sukses(this, sukses);
    // A replacement answers the new record's id: the page goes on with it.
    if (const Json* baru = json::ambil(r, "idBaru"); baru && !baru->is_null()) {
        const qint64 id = json::bulat(*baru);
        if (id > 0)
            _id = id;
    }
    _muat();
    co_return std::nullopt;
}

QCoro::Task<> DetailSertifikat::_jalankan(QString aksi, Json body, QString sukses)
{
    if (sibuk())
        co_return;
    QPointer<DetailSertifikat> diri(this);
    auto tugas = jalankanAksi(std::move(aksi), std::move(body), std::move(sukses));
    const std::optional<QString> galat = co_await std::move(tugas);
    if (diri && galat)
        message_bar::galat(this, *galat);
}

QCoro::Task<> DetailSertifikat::_alasan(QString judul, QString teksYa, QString aksi, Json body, QString sukses)
{
    if (sibuk())
        co_return;
    QPointer<DetailSertifikat> diri(this);
    // The reason goes last into the body; a refused action keeps the dialog open with the reason.
    auto kirim = [diri, aksi, body, sukses](QString alasan) -> QCoro::Task<std::optional<QString>> {
        if (!diri)
            return selesaiTanpaPesan();
        Json b = body;
        b["alasan"] = json::s(alasan);
        return diri->jalankanAksi(aksi, std::move(b), sukses);
    };
    auto tugas = dialog_alasan::minta(this, std::move(judul), std::move(teksYa), std::move(kirim));
    co_await std::move(tugas);
}

QCoro::Task<> DetailSertifikat::_ubah()
{
    QPointer<DetailSertifikat> diri(this);
    Navigator* n = navigasi::dari(this);
    if (!n || !_hasil || sibuk())
        co_return;
    Json extra = Json::object();
    extra["sertifikat"] = data();
    auto tugas = n->push(QStringLiteral("/sertifikat/form"), std::move(extra));
    const Json hasil = co_await std::move(tugas);
    if (!diri)
        co_return;
    // The form closes with the save reply, or with nothing when it was left unsaved.
    if (json::benar(hasil, "ok"))
        message_bar::sukses(this, sertifikat_form::pesanSimpan(hasil, false));
    _muat();
}

QCoro::Task<> DetailSertifikat::_bukaPdf()
{
    auto tugas = sertifikat_pdf::buka(this, layanan_, {_id});
    co_await std::move(tugas);
}

QCoro::Task<> DetailSertifikat::_hapus()
{
    if (sibuk() || berjalan_->berjalan(kunciHapus()))
        co_return;
    QPointer<DetailSertifikat> diri(this);
    auto tanya =
        dialog_kit::konfirmasiHapus(this, QStringLiteral("Hapus sertifikat yang belum terbit ini?"), QString());
    const bool ya = co_await std::move(tanya);
    if (!diri || !ya)
        co_return;
    // The delete holds its own key in the whole-run set: its button stays off until the answer is in, also on
    // a page opened again meanwhile, while the page itself is not busy (the other buttons stay usable).
    QPointer<AksiBerjalan> set(berjalan_);
    const QString kunci = kunciHapus();
    if (!set->mulai(kunci))
        co_return;
    Json body = Json::object();
    body["id"] = _id;
    auto tugas = layanan_.apiClient().post(QStringLiteral("hapus-sertifikat"), std::move(body));
    const Json r = co_await std::move(tugas);
    if (set)
        set->selesai(kunci);
    if (!diri)
        co_return;
    if (json::benar(r, "ok")) {
        if (Navigator* n = navigasi::dari(this))
            n->pop(true);
        co_return;
    }
    message_bar::galat(this, hasil_aksi::pesan(r, QStringLiteral("Gagal")));
}

QCoro::Task<> DetailSertifikat::_unggah()
{
    if (sibuk())
        co_return;
    QPointer<DetailSertifikat> diri(this);
    auto* form = new FormUnggahArsip;
    QPointer<FormUnggahArsip> f(form);
    // "Pilih File" picks and sends; a refused file or upload keeps the dialog open with the kind chosen.
    auto simpan = [diri, f]() -> QCoro::Task<std::optional<QString>> {
        if (!diri || !f)
            return selesaiTanpaPesan();
        return diri->unggahDengan(f->kodeJenis());
    };
    auto tugas = dialog_kit::jalankanForm(this, QStringLiteral("Unggah file arsip"), form, std::move(simpan),
                                          dialog_kit::Bentuk::Dialog, QStringLiteral("Pilih File"));
    co_await std::move(tugas);
}

QCoro::Task<std::optional<QString>> DetailSertifikat::unggahDengan(QString jenis)
{
    QPointer<DetailSertifikat> diri(this);
    auto pilih = sertifikat_berkas::pilihFile(this);
    const sertifikat_berkas::HasilPilih h = co_await std::move(pilih);
    if (!diri)
        co_return std::nullopt;
    if (!h.galat.isEmpty())
        co_return h.galat;
    if (!h.file)
        co_return std::nullopt; // nothing picked: nothing is sent
    Json body = Json::object();
    body["id"] = _id;
    body["jenis"] = json::s(jenis);
    body["keterangan"] = json::s(h.file->nama);
    body["file"] = h.file->peta();
    auto tugas =
        jalankanAksi(QStringLiteral("unggah-file-sertifikat"), std::move(body), QStringLiteral("File diunggah"));
    co_return co_await std::move(tugas);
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
    auto simpan = [diri, f]() -> QCoro::Task<std::optional<QString>> {
        if (!diri || !f)
            return selesaiTanpaPesan();
        Json body = Json::object();
        body["id"] = diri->_id;
        body["form"] = f->form();
        return diri->jalankanAksi(QStringLiteral("kirim-sertifikat"), std::move(body),
                                  QStringLiteral("Pengiriman dicatat"));
    };
    auto tugas = dialog_kit::jalankanForm(this, QStringLiteral("Catat Pengiriman"), form, std::move(simpan),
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
    QPointer<AksiBerjalan> set(berjalan_);
    const QString kunci = kunciAksi();
    if (!set->mulai(kunci))
        co_return;
    auto unduh = layanan_.apiClient().unduhFile(alamat);
    const std::optional<QByteArray> isi = co_await std::move(unduh);
    if (set)
        set->selesai(kunci);
    if (!diri)
        co_return;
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
