#include "features/closing/closing_list_screen.h"

#include "core/layanan.h"
#include "features/closing/closing_provider.h"
#include "shared/format.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tombol.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
} // namespace

ClosingListScreen::ClosingListScreen(Layanan& layanan, QWidget* parent)
    : QWidget(parent)
    , ctrl_(closingControllerProvider(layanan))
{
    setObjectName(QStringLiteral("closingListScreen"));
    halaman_ = new HalamanDaftar(QStringLiteral("Verifikasi Closing Petty Cash"),
                                 QStringLiteral("Tidak ada pot menunggu verifikasi closing."));
    halaman_->setMuat([this] { return ctrl_.muat(); });
    halaman_->setKembaliOtomatis();
    halaman_->setPengenal("no");
    halaman_->setBerjalan(aksi_kit::berjalan(layanan), QStringLiteral("closing:"));
    halaman_->setPembuatKartu([this](const Json& r, int) { return _kartu(r); });
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(halaman_);
    connect(&ctrl_, &ClosingController::berubah, this, &ClosingListScreen::tampilkan);
    tampilkan();
}

ClosingListScreen::~ClosingListScreen() = default;

void ClosingListScreen::tampilkan()
{
    const ClosingState& s = ctrl_.state();
    halaman_->tampilkan(s.loading, s.error, s.rows);
}

QWidget* ClosingListScreen::_kartu(const Json& row)
{
    const QString no = json::teks(row, "no");
    auto* isi = new QWidget;
    auto* v = new QVBoxLayout(isi);
    v->setContentsMargins(16, 14, 16, 14);
    v->setSpacing(6);
    v->addWidget(teks_label::teksPilih(format::atauStrip(no), 15, 700));
    v->addWidget(teks_label::teks(QStringLiteral("PIC: ") + format::atauStrip(json::teks(row, "picNama")), 12, 400,
                                  teks_label::abu()));
    const qint64 tanpaBukti = json::bulat(row, "tanpaBukti");
    if (tanpaBukti > 0) {
        auto* peringatan = teks_label::teks(QStringLiteral("⚠ ") + QString::number(tanpaBukti) +
                                                QStringLiteral(" transaksi belum ada bukti"),
                                            12, 700, QStringLiteral("color: %1;").arg(theme::css(theme::warna::galat)));
        peringatan->setObjectName(QStringLiteral("peringatanBukti"));
        v->addWidget(peringatan);
    }
    auto* angka = new QHBoxLayout;
    angka->addWidget(
        teks_label::teksPilih(QStringLiteral("Keluar: ") + format::formatRupiah(json::angka(row, "totalKeluar")), 12));
    angka->addStretch(1);
    angka->addWidget(teks_label::teksPilih(QStringLiteral("Sisa: ") + format::formatRupiah(json::angka(row, "saldo")),
                                           14, 700, theme::css(theme::warna::primer)));
    // Amounts stay on one line beside each other.
    for (int i = 0; i < angka->count(); ++i)
        if (auto* label = qobject_cast<QLabel*>(angka->itemAt(i)->widget()))
            label->setWordWrap(false);
    v->addLayout(angka);

    auto* tombolBaris = new QHBoxLayout;
    tombolBaris->setSpacing(8);
    auto* kembalikan = tombol::buat(QStringLiteral("Kembalikan ke Active"), tombol::Gaya::Outlined);
    kembalikan->setObjectName(QStringLiteral("tombolKembalikan"));
    auto* verifikasi = tombol::buat(QStringLiteral("Verifikasi"), tombol::Gaya::Filled);
    verifikasi->setObjectName(QStringLiteral("tombolVerifikasi"));
    for (QPushButton* b : {kembalikan, verifikasi}) {
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        tombolBaris->addWidget(b, 1);
        if (no.trimmed().isEmpty()) {
            // Nothing to name the pot by: the server could not tell which pot is meant.
            b->setEnabled(false);
            b->setToolTip(QStringLiteral("Pot ini tidak punya nomor"));
        }
    }
    connect(kembalikan, &QPushButton::clicked, this, [this, no] { _aksi(no, false); });
    connect(verifikasi, &QPushButton::clicked, this, [this, no] { _aksi(no, true); });
    v->addLayout(tombolBaris);

    auto* kartu = new NeuCard(isi);
    kartu->setProperty("noPC", no);
    return kartu;
}

QCoro::Task<> ClosingListScreen::_aksi(QString noPC, bool verifikasi)
{
    // One press, one decision: the pot's buttons stay disabled until the answer, also on a list opened again.
    auto tugas = halaman_->jalankanAksi(
        noPC,
        [this, noPC, verifikasi] {
            return aksi_kit::dariGalat(verifikasi ? ctrl_.verifikasi(noPC) : ctrl_.kembalikan(noPC));
        },
        QStringLiteral("Berhasil"));
    co_await std::move(tugas);
}
