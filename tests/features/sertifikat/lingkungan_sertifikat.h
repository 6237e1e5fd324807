// The fixture of the certificate screens: the fund-request tests' window and page stack with the certificate
// routes registered, and sample certificate rows.
#pragma once

#include "features/sertifikat/daftar_materi.h"
#include "features/sertifikat/sertifikat_detail.h"
#include "features/sertifikat/sertifikat_pdf.h"
#include "features/sertifikat/sertifikat_register.h"
#include "features/sertifikat/sertifikat_screen.h"
#include "lingkungan_dana.h"

#include <QLabel>
#include <QPushButton>

using Balasan = TestServer::Balasan;

// Each route factory runs when its path is pushed, builds the page from the layanan of the base
// fixture and keeps it in a QPointer, so a test reaches a page through that pointer and reads null
// before the push and after the page is destroyed. The server holds one prepared reply per action
// name, so a reply has to be set before the step that triggers its request.
struct LingkunganSertifikat : LingkunganDana {
    LingkunganSertifikat()
    {
        // The factories capture this, so the fixture must stay alive and at the same address for
        // as long as nav can call them.
        nav->daftar(QStringLiteral("/sertifikat"), [this](const Json&) {
            daftar = new SertifikatScreen(*layanan);
            return daftar.data();
        });
        nav->daftar(QStringLiteral("/sertifikat/pdf"), [this](const Json& extra) {
            pdf = new HalamanPdfSertifikat(*layanan, extra);
            return pdf.data();
        });
        nav->daftar(QStringLiteral("/sertifikat/outline"), [this](const Json& extra) {
            outline = new HalamanOutline(*layanan, extra);
            return outline.data();
        });
        nav->daftar(QStringLiteral("/sertifikat/detail"), [this](const Json& extra) {
            detail = new DetailSertifikat(*layanan, extra);
            return detail.data();
        });
        // A test that says nothing about the register still gets a successful, empty list.
        setelDaftar(Json::array());
        env.server.setel(QStringLiteral("pdf-sertifikat"),
                         Balasan::json({{"ok", true}, {"jumlah", 1}, {"pdf", tes_dana::pdfBase64()}}));
        env.server.setel(QStringLiteral("pratinjau-outline-sertifikat"),
                         Balasan::json({{"ok", true}, {"pdf", tes_dana::pdfBase64()}}));
    }

    // The keys of tambahan are written last, so they can add to the reply or replace its "ok" and
    // "data".
    void setelDaftar(const Json& rows, Json tambahan = Json::object())
    {
        Json r = {{"ok", true}, {"data", rows}};
        for (auto it = tambahan.begin(); it != tambahan.end(); ++it)
            r[it.key()] = it.value();
        env.server.setel(QStringLiteral("daftar-sertifikat"), Balasan::json(r));
    }
    // The bodies of an action as sent, as texts, oldest first.
    QStringList body(const QString& aksi) const
    {
        QStringList out;
        for (const auto& p : env.server.permintaanAksi(aksi))
            out << QString::fromUtf8(p.isi);
        return out;
    }
    SertifikatController& ctrl() { return layanan->kontroler<SertifikatController>(); }

    QPointer<SertifikatScreen> daftar;
    QPointer<HalamanPdfSertifikat> pdf;
    QPointer<HalamanOutline> outline;
    QPointer<DetailSertifikat> detail;
};

namespace tes_sertifikat {

inline Json baris(qint64 id, const char* jenis, const char* status, const char* nama = "Peserta")
{
    return Json{{"id", id},
                {"jenis", jenis},
                {"status", status},
                {"namaPeserta", nama},
                {"judulTraining", "K3 Umum"},
                {"perusahaan", "PT Maju"}};
}

// Every label's text under w.
inline QStringList teks(QWidget* w)
{
    QStringList out;
    // The search goes through all levels below w and takes hidden labels too; labels without text
    // are left out.
    for (QLabel* l : w->findChildren<QLabel*>())
        if (!l->text().isEmpty())
            out << l->text();
    return out;
}

} // namespace tes_sertifikat
