// Saving the certificate form on the register's whole-run controller, so that a page closed while it runs loses
// neither the certificate nor its training outline.
#include "core/api_client.h"
#include "core/hasil_aksi.h"
#include "core/layanan.h"
#include "features/sertifikat/sertifikat_register.h"

QCoro::Task<HasilSimpanForm> SertifikatController::simpanForm(Json form, bool banyak,
                                                              sertifikat_form::KeputusanOutline outline,
                                                              QPointer<QObject> penanya)
{
    using Aksi = sertifikat_form::KeputusanOutline::Aksi;
    QPointer<SertifikatController> diri(this);
    const quint64 g = generasi();
    HasilSimpanForm hasil;
    Json body = Json::object();
    body["form"] = std::move(form);
    auto tugas = layanan_.apiClient().post(
        banyak ? QStringLiteral("tambah-sertifikat-banyak") : QStringLiteral("simpan-sertifikat"), std::move(body));
    hasil.reply = co_await std::move(tugas);
    if (!diri || !masihGenerasi(g) || !json::benar(hasil.reply, "ok"))
        co_return hasil;

    if (outline.aksi != Aksi::Tidak) {
        Json b = Json::object();
        QString aksi;
        if (outline.aksi == Aksi::Simpan) {
            aksi = QStringLiteral("simpan-outline-sertifikat");
            b["judul"] = json::s(outline.judul);
            b["materi"] = json::s(outline.materi);
        } else {
            aksi = QStringLiteral("hapus-outline-sertifikat");
            b["id"] = outline.id;
        }
        auto kirim = layanan_.apiClient().post(aksi, std::move(b));
        const Json r = co_await std::move(kirim);
        if (!diri || !masihGenerasi(g))
            co_return hasil;
        hasil.galatOutline = hasil_aksi::galat(r, QStringLiteral("Gagal"));
    }
    // The page normally hands the reply to the register, which shows it and reloads; without the page, reload here.
    if (!penanya)
        muat();
    co_return hasil;
}
