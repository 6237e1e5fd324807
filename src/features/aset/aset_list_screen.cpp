/*
 * Shows the register's rows as cards and narrows them on the client by search text and chip.
 * Typing, a chip and the controller's change signal all end in tampilkan(), which filters the
 * controller's state and passes the result to the list page, which gets its cards from kartu().
 * The search text and filter live on the screen and not in the controller state, so a reload keeps
 * them. Opening a card or the creation form pushes a page, waits for its result and reloads the
 * register if that says something changed.
 */
#include "features/aset/aset_list_screen.h"

#include "core/json_nilai.h"
#include "core/layanan.h"
#include "features/keterangan_dok/keterangan_dok.h"
#include "shared/format.h"
#include "shared/navigasi.h"
#include "shared/warna.h"
#include "shared/widgets/daftar_kartu.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/kartu_baris.h"
#include "shared/widgets/kolom_cari.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/pil_status.h"
#include "shared/widgets/pilihan_kit.h"
#include "shared/widgets/tata_alir.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tombol.h"
#include "shared/widgets/tombol_melayang.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A row without this text shows "-", so a card line keeps its shape when the server leaves a field
// out.
QString atauStripBaris(const Json& baris, std::string_view kunci)
{
    const auto t = json::teksOpsional(baris, kunci);
    return t ? *t : QStringLiteral("-");
}

// Any other code, including the empty one of the "Semua aset" chip, means no filter. A new chip
// needs its code here, in the chip list and in the handler that restores the chosen chip.
aset::Filter filterDari(const QString& kode)
{
    if (kode == QLatin1String("garansi"))
        return aset::Filter::Garansi;
    if (kode == QLatin1String("tanpaFaktur"))
        return aset::Filter::TanpaFaktur;
    return aset::Filter::Semua;
}

} // namespace

AsetListScreen::AsetListScreen(Layanan& layanan, QWidget* parent)
    : QWidget(parent)
    , layanan_(layanan)
    , controller_(asetControllerProvider(layanan))
    , halaman_(new HalamanDaftar(layanan, QStringLiteral("aset:"), QStringLiteral("Aset"),
                                 QStringLiteral("Tidak ada aset.")))
{
    setObjectName(QStringLiteral("asetListScreen"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(halaman_);
    halaman_->setKembaliOtomatis();
    // This lambda is no coroutine: it hands on the task of muat(). A coroutine lambda would lose
    // its captured this if the lambda object were destroyed while the load was still waiting.
    halaman_->setMuat([this]() -> QCoro::Task<> { return controller_.muat(); });
    halaman_->setPengenal("kode");
    halaman_->setKartuBaris([this](const Json& baris, int) { return kartu(baris); });

    const std::vector<OpsiPilihan> chip{
        {QString(), QStringLiteral("Semua aset")},
        {QStringLiteral("garansi"), QStringLiteral("Garansi habis ≤ 30 hari")},
        {QStringLiteral("tanpaFaktur"), QStringLiteral("Belum ada faktur")},
    };
    cari_ = new KolomCari(QStringLiteral("Cari kode / nama aset"), chip);
    cari_->setObjectName(QStringLiteral("cariAset"));
    // Marks the empty code as chosen to agree with the initial filter_. It runs before the chip
    // signal is connected, so it does not reach the handler below.
    if (cari_->chip())
        cari_->chip()->pilih({QString()});
    halaman_->tambahKepala(cari_);
    // Every keystroke filters the rows already loaded; nothing is asked of the server.
    connect(cari_->lineEdit(), &QLineEdit::textChanged, this, [this](const QString& t) {
        teksCari_ = t;
        tampilkan();
    });
    connect(cari_, &KolomCari::chipBerubah, this, [this](const QStringList& terpilih) {
        if (terpilih.isEmpty()) { // choosing the chosen chip again keeps it
            // Turns filter_ back into its chip code, the reverse of filterDari. With Garansi
            // active, a second click on that chip delivers an empty list; "garansi" is chosen
            // again and the rows need no new filtering.
            const QString kode = filter_ == aset::Filter::Garansi       ? QStringLiteral("garansi")
                                 : filter_ == aset::Filter::TanpaFaktur ? QStringLiteral("tanpaFaktur")
                                                                        : QString();
            cari_->chip()->pilih({kode});
            return;
        }
        filter_ = filterDari(terpilih.front());
        tampilkan();
    });

    connect(&controller_, &AsetController::berubah, this, &AsetListScreen::tampilkan);

    fab_ = new TombolMelayang(this, QStringLiteral("Tambah"), QStringLiteral("add"));
    fab_->tombol()->setObjectName(QStringLiteral("tombolTambahAset"));
    fab_->beriRuang(halaman_->daftar());
    connect(fab_->tombol(), &QPushButton::clicked, this, [this] { bukaBuat(); });
    // The signal reports only later changes, so what the controller already holds is drawn once
    // here.
    tampilkan();
}

AsetListScreen::~AsetListScreen() = default;

// Only a load with no rows yet shows the bare loading state. During a reload the old rows stay on
// screen, still filtered, with the loading flag passed along. The clock is read on each call, so
// warranty days are counted from the current date.
void AsetListScreen::tampilkan()
{
    const AsetState& s = controller_.state();
    if (s.loading && s.rows.empty()) {
        halaman_->tampilkan(true, std::nullopt, {});
        return;
    }
    halaman_->tampilkan(s.loading, s.error, aset::pilihBaris(s.rows, teksCari_, filter_, QDateTime::currentDateTime()));
}

// Builds the card description for one row. The lambdas capture their data by value because they
// may run after this method has returned and baris is gone.
KartuBaris AsetListScreen::kartu(const Json& baris)
{
    const QString kode = json::teks(baris, "kode");
    KartuBaris k(atauStripBaris(baris, "nama"));
    k.status(atauStripBaris(baris, "status"), theme::c(theme::warna::statusAbu));
    k.baris(atauStripBaris(baris, "kode") + QStringLiteral(" · ") + atauStripBaris(baris, "kelompok"));
    k.baris(QStringLiteral("Pemegang: ") + atauStripBaris(baris, "pemegang") + QStringLiteral(" · Lokasi: ") +
            atauStripBaris(baris, "lokasi"));
    k.baris(QStringLiteral("Kondisi: ") + atauStripBaris(baris, "kondisi"));

    auto tanda = aset::tanda(baris, QDateTime::currentDateTime());
    if (!tanda.empty()) {
        // The marks as pills in a flow; the card's pills are set again in turn, those left over hidden.
        k.bagian(
            QStringLiteral("tandaAset"),
            [] {
                auto* wadah = new QWidget;
                new TataAlir(wadah, 6, 6);
                return wadah;
            },
            [tanda = std::move(tanda)](QWidget* wadah) {
                const QList<PilStatus*> ada = wadah->findChildren<PilStatus*>(QString(), Qt::FindDirectChildrenOnly);
                // n counts the marks already placed. With two pills present and one mark now, the
                // first is set and shown and the second is hidden by the loop below; with one pill
                // and two marks, a second pill is added.
                qsizetype n = 0;
                for (const auto& t : tanda) {
                    if (n < ada.size()) {
                        ada[n]->setStatus(t.teks, theme::c(t.warna));
                        ada[n]->setObjectName(QStringLiteral("pilStatus"));
                        ada[n]->show();
                    } else {
                        // The cast relies on the factory above having given this container a
                        // TataAlir layout; change both together.
                        static_cast<TataAlir*>(wadah->layout())->addWidget(new PilStatus(t.teks, theme::c(t.warna)));
                    }
                    ++n;
                }
                // A hidden pill also loses its object name, so a lookup by "pilStatus" does not
                // find a leftover from an earlier row.
                for (; n < ada.size(); ++n) {
                    ada[n]->hide();
                    ada[n]->setObjectName(QString());
                }
            });
    }
    // A missing book value is formatted as 0, unlike the text fields, which show "-".
    const Json* nilai = json::ambil(baris, "nilaiBuku");
    const QString nilaiBuku = QStringLiteral("Nilai Buku: ") + format::formatRupiah(nilai ? *nilai : Json(0));
    k.bagian(
        QStringLiteral("nilaiBukuAset"),
        [] { return teks_label::teksPilih(QString(), 14, 700, theme::css(theme::warna::primer)); },
        [nilaiBuku](QWidget* w) { teks_label::setel(static_cast<QLabel*>(w), nilaiBuku); });

    if (json::bendera(baris, "bolehDiskusi"))
        k.aksi(keterangan_dok::tombolDiskusi(QStringLiteral("tombolDiskusiAset"), this, layanan_,
                                             QStringLiteral("ASET"), kode));
    // The click handler may outlive the screen, hence the guarded pointer. It holds its own copy
    // of the row, so a click opens the row this card was drawn from, even after the register has
    // been reloaded. The returned task is dropped on purpose: a QCoro task starts at once and runs
    // on without being awaited.
    QPointer<AsetListScreen> diri(this);
    k.saatDiklik([diri, row = baris] {
        if (diri)
            diri->bukaDetail(row);
    });
    return k;
}

// The row is taken by value, so it lives in the coroutine and does not depend on the caller's
// data.
QCoro::Task<> AsetListScreen::bukaDetail(Json baris)
{
    QPointer<AsetListScreen> self(this);
    Navigator* n = navigasi::dari(this);
    if (!n)
        co_return;
    auto tugas = n->push(QStringLiteral("/aset/detail"), std::move(baris));
    const Json hasil = co_await std::move(tugas);
    // The screen may be destroyed while the other page is open. self must be tested first, since
    // controller_ is reached through this. Closing without a boolean true, for example by going
    // back, leaves the register as it is.
    if (self && hasil.is_boolean() && json::benar(hasil))
        co_await controller_.muat();
}

// Same flow as bukaDetail, but there is no row to hand over, so the page gets a JSON null.
QCoro::Task<> AsetListScreen::bukaBuat()
{
    QPointer<AsetListScreen> self(this);
    Navigator* n = navigasi::dari(this);
    if (!n)
        co_return;
    auto tugas = n->push(QStringLiteral("/aset/buat"), nullptr);
    const Json hasil = co_await std::move(tugas);
    if (self && json::benar(hasil))
        co_await controller_.muat();
}
