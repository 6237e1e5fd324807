// The fixture of the books' screens: the fund-request tests' window and page stack with the accounting routes
// registered, the hub's five reads answered well, and sample accounts and journals.
#pragma once

#include "features/akuntansi/akuntansi_provider.h"
#include "features/akuntansi/akuntansi_screen.h"
#include "features/akuntansi/buku_besar_screen.h"
#include "features/akuntansi/jurnal_create_screen.h"
#include "features/akuntansi/jurnal_otomatis_screen.h"
#include "lingkungan_dana.h"
#include "shared/warna.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/pilihan_kit.h"
#include "shared/widgets/tombol_memuat.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

using Balasan = TestServer::Balasan;

namespace tes_akuntansi {

inline Json ok(Json data)
{
    Json r = Json::object();
    r["ok"] = true;
    r["data"] = std::move(data);
    return r;
}

// A null error leaves the key out altogether instead of sending an empty text, which is how the
// tests reach the controller's own fallback messages.
inline Json gagal(const char* error)
{
    Json r = Json::object();
    r["ok"] = false;
    if (error)
        r["error"] = error;
    return r;
}

// aktif is a Json and not a bool so that it has three cases: true and false are written as
// isAktif, null leaves the key out. akun("1-1000", "Kas Kantor") gives an active ASET account with
// a DEBIT balance.
inline Json akun(const char* kode, const char* nama, Json aktif = true, const char* tipe = "ASET",
                 const char* saldo = "DEBIT")
{
    Json a = Json::object();
    a["kodeAkun"] = kode;
    a["namaAkun"] = nama;
    a["tipeAkun"] = tipe;
    a["saldoNormal"] = saldo;
    if (!aktif.is_null())
        a["isAktif"] = aktif;
    a["urutan"] = 10;
    return a;
}

// Three active accounts and one inactive, 5-9000. The controller test counts these four rows and
// expects 1-1000 first, so a change here has to be carried over there.
inline Json daftarAkun()
{
    return Json::array({akun("1-1000", "Kas Kantor"), akun("1-1100", "Bank BCA"),
                        akun("5-1000", "Beban Honor", true, "BEBAN"), akun("5-9000", "Beban Lama", false, "BEBAN")});
}

inline Json jurnal(const char* no, const char* status, Json total = 100000)
{
    Json j = Json::object();
    j["noJurnal"] = no;
    j["keterangan"] = "Honor trainer";
    j["tanggal"] = "2025-03-14";
    j["sumberModul"] = "MANUAL";
    j["total"] = std::move(total);
    j["status"] = status;
    return j;
}

// Every label's text under w.
inline QStringList teks(QWidget* w)
{
    QStringList out;
    if (!w)
        return out;
    // The search goes through all levels below w and includes hidden labels, so a text in the
    // result does not prove that it is visible.
    for (QLabel* l : w->findChildren<QLabel*>())
        if (!l->text().isEmpty())
            out << l->text();
    return out;
}

} // namespace tes_akuntansi

// The base class is built first, so nav, layanan and env are ready when this constructor uses
// them. The route lambdas capture this, so the fixture must outlive any navigation that calls
// them.
struct LingkunganAkuntansi : LingkunganDana {
    LingkunganAkuntansi()
    {
        // The route hands the new page to the page stack and keeps only a QPointer, which turns
        // null once the page is destroyed. Opening the route again makes the pointer follow the
        // newer page.
        nav->daftar(QStringLiteral("/akuntansi"), [this](const Json&) {
            hub = new AkuntansiScreen(*layanan);
            return hub.data();
        });
        nav->daftar(QStringLiteral("/akuntansi/jurnal"), [this](const Json& extra) {
            editor = new JurnalCreateScreen(*layanan, extra);
            return editor.data();
        });
        nav->daftar(QStringLiteral("/akuntansi/buku-besar"), [this](const Json& extra) {
            bukuBesar = new BukuBesarScreen(*layanan, extra);
            return bukuBesar.data();
        });
        nav->daftar(QStringLiteral("/akuntansi/jurnal-otomatis"), [this](const Json&) {
            otomatis = new JurnalOtomatisScreen(*layanan);
            return otomatis.data();
        });
        using tes_akuntansi::ok;
        // With these answers a load succeeds from the start, so a test only replaces the reply it
        // is about. The reports are objects, while accounts and journals are arrays.
        setel(QStringLiteral("daftar-akun"), ok(tes_akuntansi::daftarAkun()));
        setel(QStringLiteral("trial-balance"), ok(Json::object()));
        setel(QStringLiteral("neraca"), ok(Json::object()));
        setel(QStringLiteral("laba-rugi"), ok(Json::object()));
        setel(QStringLiteral("daftar-jurnal"), ok(Json::array()));
    }

    void setel(const QString& aksi, const Json& balasan) { env.server.setel(aksi, Balasan::json(balasan)); }
    // The last body of an action as sent, as text.
    QString bodyTerakhir(const QString& aksi) const
    {
        const auto p = env.server.permintaanAksi(aksi);
        // An empty text means the action was not requested. The body stays unparsed, so a
        // comparison also covers key order and number format.
        return p.isEmpty() ? QString() : QString::fromUtf8(p.back().isi);
    }
    AkuntansiController& ctrl() { return akuntansiControllerProvider(*layanan); }
    // The accounts loaded into the controller (the editor's choices come from there).
    void muatCtrl() { tes::tunggu(ctrl().muat()); }
    // Takes the last entry of the open panels as the top one, and gives null when none is open.
    dialog_kit::Panel* panelAtas() const
    {
        const auto p = dialog_kit::panelTerbuka();
        return p.isEmpty() ? nullptr : p.back();
    }
    // Null stands for two cases, no open panel and no button of that name in it, so check the
    // result before clicking.
    QPushButton* tombolPanel(const QString& nama) const
    {
        dialog_kit::Panel* p = panelAtas();
        return p ? p->findChild<QPushButton*>(nama) : nullptr;
    }

    QPointer<AkuntansiScreen> hub;
    QPointer<JurnalCreateScreen> editor;
    QPointer<BukuBesarScreen> bukuBesar;
    QPointer<JurnalOtomatisScreen> otomatis;
};
