// The fixture of the parcel shipments: the fund-request tests' window and page stack with "/pengiriman", and
// sample parcels.
#pragma once

#include "features/pengiriman/pengiriman_form.h"
#include "features/pengiriman/pengiriman_screen.h"
#include "lingkungan_dana.h"
#include "shared/widgets/daftar_kartu.h"
#include "shared/widgets/editor_baris.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/kolom_tanggal.h"
#include "shared/widgets/kolom_teks.h"

#include <QLabel>
#include <QPushButton>

using Balasan = TestServer::Balasan;

// Registers the page factory first and then stores a good list answer, so a test may replace that
// answer up to the moment it opens the page. Opening "/pengiriman" runs the factory, which fills
// layar; from then on the helpers read cards through layar, requests through env.server and
// dialogs through the last open panel. Before that, layar is null and kartu() gives nullptr, so
// tests poll for a card instead of assuming it.
struct LingkunganPengiriman : LingkunganDana {
    LingkunganPengiriman()
    {
        nav->daftar(QStringLiteral("/pengiriman"), [this](const Json&) {
            layar = new PengirimanScreen(*layanan);
            return layar.data();
        });
        setelDaftar(contoh());
    }

    // The tests address these rows by position, so their order matters. Row 0 has a choice (1)
    // that differs from the recommendation (2) and therefore a reason; row 3 has no "penawaran"
    // key at all. Ids are numbers except "S-56", which checks that an id goes back in its own
    // type.
    static Json contoh()
    {
        return Json::parse(R"([
          {"id": 57, "noKirim": "KRM-55", "status": "DRAFT", "penerima": "Ibu Maya", "perusahaan": "PT Sinar Baja",
           "telepon": "0254-391234", "alamat": "Jl. Anyer 12", "kodePos": "42435", "isi": "DOKUMEN",
           "keteranganIsi": "Invoice", "beratKg": 1.5, "tenggat": "2026-12-20", "pembuat": "Sari",
           "penawaran": [{"kurir": "TIKI", "layanan": "REG", "ongkir": 25000, "hari": 3},
                         {"kurir": "JNE", "layanan": "YES", "ongkir": 38000, "hari": 1},
                         {"kurir": "SiCepat", "layanan": "BEST", "ongkir": 22000, "hari": 2}],
           "rekomendasi": 2, "pilihan": 1, "alasanPilihan": "Perlu besok"},
          {"id": "S-56", "noKirim": "KRM-54", "status": "SIAP_KIRIM", "penerima": "Pak Hendra", "alamat": "Jl. Gatot 5",
           "isi": "BARANG", "beratKg": 3, "pembuat": "Rina", "penawaran": [], "rekomendasi": 0},
          {"id": 55, "noKirim": "KRM-53", "status": "TERKIRIM", "penerima": "Ibu Dewi", "alamat": "Jl. Pemuda 8",
           "isi": "DOKUMEN", "beratKg": 0.5, "pembuat": "Sari", "noResi": "TK03", "tanggalKirim": "2026-12-07",
           "keteranganBiaya": "Ongkir TIKI REG KRM-53 Rp21.000", "penawaran": []},
          {"id": 54, "noKirim": "KRM-52", "status": "BATAL", "penerima": "Pak Yudi", "alamat": "Jl. Yani 3",
           "isi": "DOKUMEN", "beratKg": 1, "pembuat": "Rina"}
        ])");
    }
    void setelDaftar(const Json& rows)
    {
        env.server.setel(QStringLiteral("daftar-pengiriman"), Balasan::json({{"ok", true}, {"data", rows}}));
    }
    // Gives the body of the latest request for the action, or a null Json when none was sent, so a
    // missing request shows as a failed comparison.
    Json body(const QString& aksi) const
    {
        const auto p = env.server.permintaanAksi(aksi);
        return p.isEmpty() ? Json() : p.back().json();
    }
    // Looks only inside the last open panel and gives nullptr while none is open, which makes it
    // fit for polling.
    template <class T> T* formTerbuka() const
    {
        const auto panel = dialog_kit::panelTerbuka();
        return panel.isEmpty() ? nullptr : panel.back()->findChild<T*>();
    }
    QPushButton* tombolPanel(const QString& nama) const
    {
        const auto panel = dialog_kit::panelTerbuka();
        return panel.isEmpty() ? nullptr : panel.back()->findChild<QPushButton*>(nama);
    }
    // An empty text means either no open panel or an empty banner, so wait for the expected text,
    // not for emptiness.
    QString galatPanel() const
    {
        const auto panel = dialog_kit::panelTerbuka();
        return panel.isEmpty() ? QString() : panel.back()->banner()->teks();
    }
    QWidget* kartu(int i) const { return layar ? layar->halaman()->daftar()->widgetBaris(i) : nullptr; }

    QPointer<PengirimanScreen> layar;
};

namespace tes_kirim {

// Collects QLabel texts at any depth; button captions are not among them and must be checked on
// the button itself.
inline QStringList teks(QWidget* w)
{
    QStringList out;
    for (QLabel* l : w->findChildren<QLabel*>())
        if (!l->text().isEmpty())
            out << l->text();
    return out;
}

} // namespace tes_kirim
