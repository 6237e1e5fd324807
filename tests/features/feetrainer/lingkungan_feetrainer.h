// The fixture of the trainer-fee screens: the fund-request tests' window and page stack with the trainer-fee
// routes, sample fee records, a receipt PDF served by the test server, and the opener of documents caught.
#pragma once

#include "core/izin.h"
#include "features/feetrainer/feetrainer_create_screen.h"
#include "features/feetrainer/feetrainer_dialog.h"
#include "features/feetrainer/feetrainer_list_screen.h"
#include "features/feetrainer/feetrainer_provider.h"
#include "features/feetrainer/rekap_kumulatif_screen.h"
#include "features/feetrainer/trainer_master_screen.h"
#include "lingkungan_dana.h"
#include "shared/widgets/dokumen_lokal.h"
#include "shared/widgets/kolom_teks.h"

#include <QLabel>
#include <QPushButton>
#include <QUrl>

using Balasan = TestServer::Balasan;

// The constructor registers a factory per route and gives the server its default replies; a test
// then overrides replies with setel or setelDaftar before it triggers a load. Screens exist only
// once their route is visited, so daftar, form, master and rekap are null until then.
struct LingkunganFee : LingkunganDana {
    LingkunganFee()
    {
        // The lambda keeps the new screen in a QPointer before handing the raw pointer to the
        // stack. Visiting the route again builds another screen, and daftar then points at the
        // newest one.
        nav->daftar(QStringLiteral("/feetrainer"), [this](const Json&) {
            daftar = new FeeTrainerListScreen(*layanan);
            return daftar.data();
        });
        nav->daftar(QStringLiteral("/feetrainer/form"), [this](const Json& extra) {
            form = new FeeTrainerCreateScreen(*layanan, extra);
            return form.data();
        });
        nav->daftar(QStringLiteral("/feetrainer/trainer"), [this](const Json&) {
            master = new TrainerMasterScreen(*layanan);
            return master.data();
        });
        nav->daftar(QStringLiteral("/feetrainer/rekap"), [this](const Json&) {
            rekap = new RekapKumulatifScreen(*layanan);
            return rekap.data();
        });
        // An empty list lets a list load succeed with no rows in tests that set none of their own.
        setelDaftar(Json::array());
        env.server.setel(QStringLiteral("ringkasan-fee-trainer"), Balasan::json({{"ok", true}}));
        env.server.setel(QStringLiteral("daftar-nama-trainer-unik"),
                         Balasan::json({{"ok", true}, {"data", {"Budi Hartono", "sari wulandari", "Andi Wijaya"}}}));
        // The sample PDF is kept as Base64 text, so it is decoded first and the server sends the
        // raw bytes under the PDF content type.
        env.server.setelPath(QStringLiteral("/files/kwitansi.pdf"),
                             Balasan::teks(QByteArray::fromBase64(QByteArray::fromStdString(tes_dana::pdfBase64())),
                                           QByteArrayLiteral("application/pdf")));
        // The path is recorded before the result is returned, so dibuka also holds files whose
        // opening is made to fail. pembukaBerhasil is read at each call, which lets a test change
        // it after construction.
        dokumen_lokal::setPembuka([this](const QUrl& u) {
            dibuka << u.toLocalFile();
            return pembukaBerhasil;
        });
    }
    // The opener is set through a free function and its lambda holds this fixture's address.
    // Without the reset it would stay in place and point at a destroyed object.
    ~LingkunganFee() { dokumen_lokal::setPembuka(nullptr); }

    void setelDaftar(const Json& rows)
    {
        env.server.setel(QStringLiteral("daftar-feetrainer"), Balasan::json({{"ok", true}, {"data", rows}}));
    }
    // The bodies of an action as sent, as text, oldest first.
    QStringList body(const QString& aksi) const
    {
        QStringList out;
        for (const auto& p : env.server.permintaanAksi(aksi))
            out << QString::fromUtf8(p.isi);
        return out;
    }
    // Answers a null string when the action was never requested, so a comparison with an expected
    // body fails instead of back() reading an empty list.
    QString bodyTerakhir(const QString& aksi) const
    {
        const QStringList b = body(aksi);
        return b.isEmpty() ? QString() : b.back();
    }
    QString alamatKwitansi() const { return env.server.alamat(QStringLiteral("/files/kwitansi.pdf")); }
    void izin(const QStringList& kunci) { layanan->izin().setKunci(kunci); }
    // Looks only in the last panel of panelTerbuka(). The result is null when no panel is open or
    // when it holds no T of that name; with the name left out, the first T found is taken.
    template <class T> T* diPanel(const QString& nama = {}) const
    {
        const auto panel = dialog_kit::panelTerbuka();
        return panel.isEmpty() ? nullptr : panel.back()->findChild<T*>(nama);
    }

    // QPointer owns nothing and turns null when the screen is deleted, so a test can check that a
    // page is gone without touching freed memory.
    QPointer<FeeTrainerListScreen> daftar;
    QPointer<FeeTrainerCreateScreen> form;
    QPointer<TrainerMasterScreen> master;
    QPointer<RekapKumulatifScreen> rekap;
    QStringList dibuka; // files handed to the default application
    bool pembukaBerhasil = true;
};

namespace tes_fee {

inline Json baris(qint64 id, const char* status, const char* noKwitansi = "")
{
    return Json{{"id", id},
                {"nama", "Budi Hartono"},
                {"kegiatan", "Ahli K3 Umum"},
                {"klien", "PT Maju"},
                {"status", status},
                {"jatuhTempo", "20/03/2025"},
                {"statusTempo", "Belum jatuh tempo"},
                {"totalFee", 7850000},
                {"alasanTolak", ""},
                {"noKwitansi", noKwitansi},
                {"linkPdf", ""}};
}

// Every non-empty label text under w.
inline QStringList teks(QWidget* w)
{
    QStringList out;
    // A null widget gives an empty list, so a search that found nothing can be passed straight in.
    if (!w)
        return out;
    // findChildren goes down through all depths but leaves out w itself, so the text of a label
    // passed as w is not listed.
    for (QLabel* l : w->findChildren<QLabel*>())
        if (!l->text().isEmpty())
            out << l->text();
    return out;
}

// The submission and receipt buttons of a card, by object name, sorted.
inline QStringList tombol(QWidget* w)
{
    // w must not be null here, unlike in teks(). Hidden buttons are listed too, since visibility
    // is not asked. An expected list has to be in sorted order: tombolTolak and tombolAcc come
    // back as tombolAcc, tombolTolak.
    static const QStringList milikKartu{"tombolAjukan",       "tombolAcc",           "tombolTolak",
                                        "tombolBuatKwitansi", "tombolLihatKwitansi", "tombolEmailKwitansi",
                                        "tombolBuatUlang",    "tombolVoidKwitansi"};
    QStringList out;
    for (QPushButton* b : w->findChildren<QPushButton*>())
        if (milikKartu.contains(b->objectName()))
            out << b->objectName();
    out.sort();
    return out;
}

} // namespace tes_fee
