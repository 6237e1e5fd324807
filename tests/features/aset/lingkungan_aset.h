// The fixture of the asset screens: the fund-request tests' window and page stack, with the asset routes
// registered, and sample asset rows.
#pragma once

#include "features/aset/aset_create_screen.h"
#include "features/aset/aset_detail_screen.h"
#include "features/aset/aset_list_screen.h"
#include "features/aset/aset_provider.h"
#include "lingkungan_dana.h"
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/kolom_teks.h"

#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QPushButton>

using Balasan = TestServer::Balasan;

// Builds on the fund-request fixture by giving its page stack a builder for each asset path. A
// builder creates the screen and notes it in a member, so a test navigates first and then reads
// the screen from that member.
struct LingkunganAset : LingkunganDana {
    LingkunganAset()
    {
        // The builders capture this fixture and write to its members, so it has to stay at the
        // same address for as long as the page stack can call them.
        nav->daftar(QStringLiteral("/aset"), [this](const Json&) {
            daftar = new AsetListScreen(*layanan);
            return daftar.data();
        });
        nav->daftar(QStringLiteral("/aset/buat"), [this](const Json&) {
            buat = new AsetCreateScreen(*layanan);
            return buat.data();
        });
        // The detail screen is the one that receives the extra passed with the navigation; the
        // other two builders ignore it.
        nav->daftar(QStringLiteral("/aset/detail"), [this](const Json& extra) {
            detail = new AsetDetailScreen(*layanan, extra);
            return detail.data();
        });
        // Gives the register an empty list from the start, so a test that does not call
        // setelDaftar still gets a good answer.
        env.server.setel(QStringLiteral("daftar-aset"), Balasan::json({{"ok", true}, {"data", Json::array()}}));
    }

    void setelDaftar(const Json& rows)
    {
        env.server.setel(QStringLiteral("daftar-aset"), Balasan::json({{"ok", true}, {"data", rows}}));
    }
    // The last body of an action as sent, as text.
    QString bodyTerakhir(const QString& aksi) const
    {
        const auto p = env.server.permintaanAksi(aksi);
        return p.isEmpty() ? QString() : QString::fromUtf8(p.back().isi);
    }
    // The top panel's form of a type, or null.
    template <class T> T* formTerbuka() const
    {
        const auto panel = dialog_kit::panelTerbuka();
        // The last panel in the list is the one searched. The result is also null when that panel
        // has no child of the type.
        return panel.isEmpty() ? nullptr : panel.back()->findChild<T*>();
    }
    QPushButton* tombolPanel(const QString& nama) const
    {
        const auto panel = dialog_kit::panelTerbuka();
        return panel.isEmpty() ? nullptr : panel.back()->findChild<QPushButton*>(nama);
    }

    // These pointers do not own the screens and turn null when a screen is destroyed, so a test
    // can see that a page was closed.
    QPointer<AsetListScreen> daftar;
    QPointer<AsetCreateScreen> buat;
    QPointer<AsetDetailScreen> detail;
};

namespace tes_aset {

// An ISO date n days from today.
inline std::string hariLagi(int n)
{
    // A negative n gives a past date.
    return QDate::currentDate().addDays(n).toString(Qt::ISODate).toStdString();
}

// The amounts agree with each other: 12500000 - 3125000 = 9375000. With one invoice and no
// warranty date, the row starts without a reminder.
inline Json baris(const char* kode, const char* nama, const char* status = "AKTIF")
{
    return Json{{"kode", kode},
                {"nama", nama},
                {"status", status},
                {"kelompok", "Kelompok 1"},
                {"pemegang", "Sari"},
                {"lokasi", "Jakarta"},
                {"kondisi", "Baik"},
                {"nilaiBuku", 9375000},
                {"hargaPerolehan", 12500000},
                {"akumulasiPenyusutan", 3125000},
                {"tanggalPerolehan", "2025-01-15"},
                {"jumlahFaktur", 1}};
}

// Every label's text under w.
inline QStringList teks(QWidget* w)
{
    QStringList out;
    // The search goes through nested widgets and includes hidden labels, so a text found here is
    // not necessarily visible.
    for (QLabel* l : w->findChildren<QLabel*>())
        if (!l->text().isEmpty())
            out << l->text();
    return out;
}

} // namespace tes_aset
