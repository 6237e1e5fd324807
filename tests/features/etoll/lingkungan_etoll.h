// The fixture of the toll-card screens: the fund-request tests' window and page stack with the toll routes, and
// sample cards, sorting rows and transactions.
#pragma once

#include "core/izin.h"
#include "features/etoll/etoll_kartu_form.h"
#include "features/etoll/etoll_kartu_screen.h"
#include "features/etoll/etoll_list_screen.h"
#include "features/etoll/etoll_provider.h"
#include "features/etoll/etoll_transaksi_form.h"
#include "features/etoll/etoll_transaksi_screen.h"
#include "lingkungan_dana.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/kolom_teks.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

using Balasan = TestServer::Balasan;

// Built on the inherited server, service and page stack, this registers the three toll routes and
// scripts replies for both list actions. A screen opened by a test therefore finds data from its
// first load. A test changes replies, cards or permissions before it opens a page, then reads the
// page through the stored pointers and the open panel through the helpers below.
struct LingkunganEtoll : LingkunganDana {
    LingkunganEtoll()
    {
        nav->daftar(QStringLiteral("/etoll"), [this](const Json&) {
            rute = new EtollScreen(*layanan);
            return rute.data();
        });
        nav->daftar(QStringLiteral("/etoll/kelola"), [this](const Json&) {
            kelola = new EtollKartuScreen(*layanan, true);
            return kelola.data();
        });
        // The only one of the three routes that hands the caller's extra on to its screen; the
        // other two ignore what was passed.
        nav->daftar(QStringLiteral("/etoll/transaksi"), [this](const Json& extra) {
            transaksi = new EtollTransaksiScreen(*layanan, extra);
            return transaksi.data();
        });
        setelKartu(kartuContoh());
        // An empty list with ok true counts as a successful load, so no error text gets in the way
        // of tests that are not about sorting.
        env.server.setel(QStringLiteral("daftar-perlu-dipilah-etoll"),
                         Balasan::json({{"ok", true}, {"data", Json::array()}}));
    }

    static Json kartuContoh()
    {
        // The rows differ on purpose: card 1 has a holder and a balance, card 2 is inactive with a
        // kind and a holder missing from the choices in setelKartu, and card 3 has no holder or
        // balance at all.
        return Json::parse(R"([
            {"kode": 1, "kendaraan": "Innova B 1234", "noKartu": "6032001", "jenisKartu": "MANDIRI", "aktif": true,
             "pemegang": "Budi", "pemegangUserId": "U-2", "saldo": 487500, "saldoDibacaAt": "2026-12-14 17:42:10"},
            {"kode": 2, "kendaraan": "Xpander B 2456", "noKartu": "-", "jenisKartu": "LAMA", "aktif": false,
             "pemegang": "Dodi Lama", "pemegangUserId": "U-99"},
            {"kode": 3, "kendaraan": "Gran Max", "noKartu": "7546002", "jenisKartu": "BRIZZI", "aktif": true}
        ])");
    }
    // Sets the whole daftar-etoll reply, kinds and holders included, so call it before the load
    // that should see the rows.
    void setelKartu(const Json& rows)
    {
        Json r = Json::object();
        r["ok"] = true;
        r["data"] = rows;
        r["jenisKartu"] = Json::parse(R"({"MANDIRI": "Mandiri e-Money", "BRIZZI": "BRI Brizzi"})");
        // One user id is text and the other a number, so the form meets both types.
        r["pilihanPemegang"] = Json::parse(R"([{"userId": "U-2", "nama": "Budi"}, {"userId": 3, "nama": "Sari"}])");
        env.server.setel(QStringLiteral("daftar-etoll"), Balasan::json(r));
    }
    void setIzin(const QStringList& kunci) { layanan->izin().setKunci(kunci); }

    // The last body of an action as sent.
    Json body(const QString& aksi) const
    {
        const auto p = env.server.permintaanAksi(aksi);
        // Null JSON means nothing was posted, which stays distinct from an empty object that was
        // sent.
        return p.isEmpty() ? Json() : p.back().json();
    }
    template <class T> T* formTerbuka() const
    {
        // The last panel in the list is the one searched, so with stacked panels the earlier ones
        // are ignored. Null means no panel is open or the last one holds no T; check it before
        // use.
        const auto panel = dialog_kit::panelTerbuka();
        return panel.isEmpty() ? nullptr : panel.back()->findChild<T*>();
    }
    QPushButton* tombolPanel(const QString& nama) const
    {
        const auto panel = dialog_kit::panelTerbuka();
        return panel.isEmpty() ? nullptr : panel.back()->findChild<QPushButton*>(nama);
    }
    QString galatPanel() const
    {
        const auto panel = dialog_kit::panelTerbuka();
        // An empty text can also mean that no panel is open, so check for the panel separately
        // when that matters.
        return panel.isEmpty() ? QString() : panel.back()->banner()->teks();
    }

    // Null until the route is first built, and null again once Qt deletes the page. Building the
    // same route again points it at the newer page.
    QPointer<EtollScreen> rute;
    QPointer<EtollKartuScreen> kelola;
    QPointer<EtollTransaksiScreen> transaksi;
};

namespace tes_etoll {

// Every label's text under w.
inline QStringList teks(QWidget* w)
{
    // The search goes through all levels below w and does not look at visibility, so hidden labels
    // are included.
    QStringList out;
    for (QLabel* l : w->findChildren<QLabel*>())
        if (!l->text().isEmpty())
            out << l->text();
    return out;
}

// The argument is a copy, so the caller's object stays as it was; an ok already in it is
// overwritten with true.
inline Json ok(Json isi = Json::object())
{
    isi["ok"] = true;
    return isi;
}

} // namespace tes_etoll
