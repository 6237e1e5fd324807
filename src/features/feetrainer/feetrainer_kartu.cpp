// The trainer-fee list's cards: made with the row builder and filled again for other rows, with the buttons each
// status offers and the receipt button's spinner.
#include "core/daftar_muat.h"
#include "core/izin.h"
#include "core/json_nilai.h"
#include "core/layanan.h"
#include "features/feetrainer/feetrainer_dialog.h"
#include "features/feetrainer/feetrainer_list_screen.h"
#include "features/feetrainer/feetrainer_provider.h"
#include "features/feetrainer/feetrainer_ringkasan.h"
#include "features/keterangan_dok/keterangan_dok.h"
#include "shared/format.h"
#include "shared/navigasi.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/daftar_kartu.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/dokumen_lokal.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/hitung_pilih.h"
#include "shared/widgets/kartu_baris.h"
#include "shared/widgets/kartu_ringkasan.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tombol.h"
#include "shared/widgets/tombol_ikon_memuat.h"
#include "shared/widgets/tombol_melayang.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Names the section of the receipt button in _tombolKwitansi and is also the name segarkanPutar
// searches for, so both must keep using this one constant or the spinner will not be found.
const char* kBuatKwitansi = "tombolBuatKwitansi";

// The text under a key, or "-" only when the key is absent.
QString atauStrip(const Json& baris, std::string_view kunci)
{
    return json::teksOpsional(baris, kunci).value_or(QStringLiteral("-"));
}

// The object name set here is what tekan later looks up inside a row of buttons.
QPushButton* tombolAksi(const QString& teks, tombol::Gaya gaya, const QString& ikon, const char* nama)
{
    QPushButton* b = tombol::buat(teks, gaya, ikon);
    b->setObjectName(QString::fromLatin1(nama));
    return b;
}

} // namespace

// Each section comes as a pair: a maker that captures nothing and builds an empty widget, and a
// filler that puts one row's data and presses into it. That split lets a widget made for one row
// serve another, so whatever depends on the row belongs in the filler. A text set in a maker would
// stay on the card when it is filled for the next row.
KartuBaris FeeTrainerListScreen::_kartu(const Json& baris)
{
    const QString status = json::teks(baris, "status");
    // The fillers and presses run after this call has returned, when the reference baris may no
    // longer hold; each of them carries its own copy of row.
    const Json row = baris;
    KartuBaris k(atauStrip(baris, "nama"));
    k.status(format::atauStrip(status), feetrainer::warnaStatus(status));

    k.bagian(
        QStringLiteral("barisKegiatanFee"),
        [] {
            auto* barisKegiatan = new QWidget;
            auto* hk = new QHBoxLayout(barisKegiatan);
            hk->setContentsMargins(0, 0, 0, 0);
            auto* kegiatan = teks_label::teksPilih(QString(), 12, 400, theme::css(theme::warna::sekunder));
            kegiatan->setObjectName(QStringLiteral("kegiatanFee"));
            hk->addWidget(kegiatan, 1);
            auto* ubah = tombol::ikon(QStringLiteral("edit"), QStringLiteral("Edit"));
            ubah->setObjectName(QStringLiteral("tombolEditFee"));
            hk->addWidget(ubah, 0, Qt::AlignVCenter);
            return barisKegiatan;
        },
        [this, row](QWidget* w) {
            teks_label::setel(w->findChild<QLabel*>(QStringLiteral("kegiatanFee")), atauStrip(row, "kegiatan"));
            kartu_baris::saatDitekan(w->findChild<QToolButton*>(QStringLiteral("tombolEditFee")),
                                     [this, row] { _bukaForm(row); });
        });

    // A missing client drops the whole line, while a missing due date below still shows its label
    // with "-".
    const QString klien = json::teks(baris, "klien");
    if (!klien.isEmpty())
        k.baris(QStringLiteral("Klien: ") + klien);
    k.baris(QStringLiteral("Jatuh Tempo: ") + atauStrip(baris, "jatuhTempo") + QStringLiteral(" · ") +
            atauStrip(baris, "statusTempo"));
    const Json* total = json::ambil(baris, "totalFee");
    k.jumlah(json::angka(total ? *total : Json(0)));
    const QString alasan = json::teks(baris, "alasanTolak");
    // The reason is shown only while the fee is back in "Proses". Once it is submitted again and
    // the status is "Diajukan", a reason still present in the row stays hidden.
    if (!alasan.isEmpty() && status == QLatin1String("Proses")) {
        const QString teks = QStringLiteral("Ditolak: ") + alasan;
        k.bagian(
            QStringLiteral("alasanTolakFee"),
            [] { return teks_label::teksPilih(QString(), 12, 500, theme::css(theme::warna::statusMerah)); },
            [teks](QWidget* w) { teks_label::setel(static_cast<QLabel*>(w), teks); });
    }
    _tombolPengajuan(k, row, status);
    _tombolKwitansi(k, row, status);

    // The reload captures this pointer and not the screen, so it can still run after the list has
    // been closed.
    FeeTrainerController* ctrl = &ctrl_; // lives for the whole run
    KeteranganDok::Berubah muatUlang = [ctrl] {
        return ctrl->muat();
    };
    keterangan_dok::catatanKartu(k, layanan_, QStringLiteral("FEE"), feetrainer::kunciFee(baris), baris,
                                 std::move(muatUlang));
    k.nama(QStringLiteral("kartuFee"));
    return k;
}

namespace {

// A row of buttons side by side, each as wide as the others; isi gives each its press for the row shown.
QWidget* barisTombol(std::initializer_list<QPushButton*> tombol, int jarak)
{
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(jarak);
    for (QPushButton* b : tombol)
        h->addWidget(b, 1);
    return w;
}

// The name must be one given to tombolAksi in the maker of the same section; the press is bound
// anew at each fill because it carries the row.
void tekan(QWidget* w, const char* nama, std::function<void()> klik)
{
    kartu_baris::saatDitekan(w->findChild<QPushButton*>(QString::fromLatin1(nama)), std::move(klik));
}

} // namespace

// Decides the submission buttons by status: "Proses" gets the submit button, "Diajukan" gets
// approve and reject, and every other status gets none. The two cases use different section names
// because their widgets are built differently.
void FeeTrainerListScreen::_tombolPengajuan(KartuBaris& k, const Json& row, const QString& status)
{
    if (status == QLatin1String("Proses")) {
        k.bagian(
            QStringLiteral("tombolAjukan"),
            [] {
                return tombolAksi(QStringLiteral("Ajukan Pembayaran"), tombol::Gaya::Filled, QStringLiteral("send"),
                                  "tombolAjukan");
            },
            [this, row](QWidget* w) {
                // The cast holds because the maker of this section returns the button itself. If
                // the maker is changed to return a container, this has to become a lookup by name,
                // as in the section below.
                kartu_baris::saatDitekan(static_cast<QPushButton*>(w), [this, row] { _aksi(row, Aksi::Ajukan); });
            });
        return;
    }
    if (status != QLatin1String("Diajukan"))
        return;
    k.bagian(
        QStringLiteral("pengajuanFee"),
        [] {
            auto* tolak = tombolAksi(QStringLiteral("Tolak"), tombol::Gaya::Outlined, QString(), "tombolTolak");
            tombol::setBahaya(tolak);
            return barisTombol({tombolAksi(QStringLiteral("ACC"), tombol::Gaya::Filled, QString(), "tombolAcc"), tolak},
                               8);
        },
        [this, row](QWidget* w) {
            tekan(w, "tombolAcc", [this, row] { _aksi(row, Aksi::Setujui); });
            // Rejecting has its own method because it needs a typed reason, which the plain
            // actions of _aksi do not take.
            tekan(w, "tombolTolak", [this, row] { _tolak(row); });
        });
}

// The receipt number decides first and the status second. Without a number, "Proses" offers the
// make button and "Diajukan" or "Selesai" offers nothing; with a number, the four receipt buttons
// appear whatever the status is.
void FeeTrainerListScreen::_tombolKwitansi(KartuBaris& k, const Json& row, const QString& status)
{
    if (json::teks(row, "noKwitansi").isEmpty()) {
        if (status != QLatin1String("Proses"))
            return;
        k.bagian(
            QString::fromLatin1(kBuatKwitansi),
            [] {
                return new TombolIkonMemuat(QStringLiteral("Buat Kwitansi"), tombol::Gaya::Outlined,
                                            QStringLiteral("receipt"));
            },
            [this, row](QWidget* w) {
                auto* buat = static_cast<TombolIkonMemuat*>(w);
                // The spinner is set at each fill from the set of running actions. Otherwise a
                // reused card could keep the spinner of the row it showed before, and a card built
                // while its action runs would show none.
                buat->setMemuat(halaman_->sedangBerjalan(feetrainer::kunciFee(row)));
                kartu_baris::saatDitekan(buat, [this, row] { _aksi(row, Aksi::BuatKwitansi); });
            });
        return;
    }
    k.bagian(
        QStringLiteral("kwitansiFee"),
        [] {
            auto* batal = tombolAksi(QStringLiteral("Void"), tombol::Gaya::Outlined, QString(), "tombolVoidKwitansi");
            tombol::setBahaya(batal);
            return barisTombol(
                {tombolAksi(QStringLiteral("Lihat"), tombol::Gaya::Outlined, QString(), "tombolLihatKwitansi"),
                 tombolAksi(QStringLiteral("Kirim Email"), tombol::Gaya::Outlined, QString(), "tombolEmailKwitansi"),
                 tombolAksi(QStringLiteral("Buat Ulang"), tombol::Gaya::Outlined, QString(), "tombolBuatUlang"), batal},
                6);
        },
        [this, row](QWidget* w) {
            // Viewing downloads a file and then opens it, so it does not go through _aksi, which
            // only reports success or an error text.
            tekan(w, "tombolLihatKwitansi", [this, row] { _lihatKwitansi(row); });
            tekan(w, "tombolEmailKwitansi", [this, row] { _aksi(row, Aksi::KirimEmail); });
            tekan(w, "tombolBuatUlang", [this, row] { _aksi(row, Aksi::BuatUlangKwitansi); });
            tekan(w, "tombolVoidKwitansi", [this, row] { _aksi(row, Aksi::VoidKwitansi); });
        });
}

// Takes the record's key without the page's prefix. Only cards already built are visited; one
// built later reads the same running state in its fill step.
void FeeTrainerListScreen::segarkanPutar(const QString& kunci)
{
    const bool jalan = halaman_->sedangBerjalan(kunci);
    for (int i : halaman_->daftar()->barisTerbuat()) {
        QWidget* w = halaman_->daftar()->widgetBaris(i);
        // Cards are matched by the record number kept on the widget, not by position, because a
        // reload can move a fee to another place in the list.
        if (!w || w->property("kasoraNomor").toString() != kunci)
            continue;
        // A matching card without the make button, such as one whose receipt exists, is passed
        // over.
        if (auto* b = w->findChild<TombolIkonMemuat*>(QString::fromLatin1(kBuatKwitansi)))
            b->setMemuat(jalan);
    }
}
