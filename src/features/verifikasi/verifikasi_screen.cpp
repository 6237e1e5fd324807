/*
 * Draws the controller's state as a page with a period line, filter chips, a counts card and one
 * card per expense, and turns presses into loads and marks. Data flows one way: a chip or a saved
 * mark makes the controller load, its berubah signal runs tampilkan, and that refills the labels
 * and the list. The screen keeps its own copy of the chosen filter, which the page's reload and
 * the chip handler both read. A mark goes from a card button through the note dialog to simpan,
 * which checks the note before the controller posts it.
 */
#include "features/verifikasi/verifikasi_screen.h"

#include "core/layanan.h"
#include "features/verifikasi/verifikasi_provider.h"
#include "shared/format.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/gulir_halaman.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/kartu_baris.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/pilihan_kit.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tombol.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace verifikasi {

namespace {
const QColor kHijau(0x2E, 0x7D, 0x32);
const QColor kOranye(0xEF, 0x6C, 0x00);
} // namespace

const std::vector<std::pair<QString, QString>>& chipFilter()
{
    static const std::vector<std::pair<QString, QString>> chip{
        {QStringLiteral("Semua"), QString()},
        {QStringLiteral("Belum"), QStringLiteral("belum")},
        {QStringLiteral("Cocok"), QStringLiteral("cocok")},
        {QStringLiteral("Tidak Cocok"), QStringLiteral("tidakcocok")},
    };
    return chip;
}

// Compares the wording found in a row's "cek" status, not the lower-case codes of the filter:
// "Cocok" gives green, while "cocok" would fall through to orange.
QColor warnaTanda(const QString& status)
{
    if (status == QLatin1String("Cocok"))
        return kHijau;
    if (status == QLatin1String("Tidak Cocok"))
        return theme::c(theme::warna::galat);
    return kOranye;
}

} // namespace verifikasi

namespace {
// These texts serve as button label, as colour key for warnaTanda and as the "status" posted by
// tandai, so rewording one changes what the server receives.
const QString kCocok = QStringLiteral("Cocok");
const QString kTidakCocok = QStringLiteral("Tidak Cocok");

QString warnaCss(const QColor& c)
{
    return QStringLiteral("color: %1;").arg(c.name());
}

// Applies the same test as VerifikasiController::tandai, so a row whose buttons are enabled is not
// refused there for a missing key. A refId of blanks only counts as missing.
bool barisLengkap(const Json& row)
{
    return !json::teks(row, "tipe").trimmed().isEmpty() && !json::teks(row, "refId").trimmed().isEmpty();
}
} // namespace

VerifikasiScreen::VerifikasiScreen(Layanan& layanan, QWidget* parent)
    : QWidget(parent)
    , ctrl_(verifikasiControllerProvider(layanan))
{
    setObjectName(QStringLiteral("verifikasiScreen"));
    halaman_ = new HalamanDaftar(layanan, QStringLiteral("verifikasi:"), QStringLiteral("Verifikasi Pengeluaran"),
                                 QStringLiteral("Tidak ada data."));
    halaman_->setKembaliOtomatis();
    // Reads filter_ when the page asks for a load, not now, so a reload follows the chip selected
    // at that time.
    halaman_->setMuat([this] { return ctrl_.muat(filter_); });
    halaman_->setKunci(&verifikasi::kunciBaris);
    halaman_->setKartuBaris([this](const Json& r, int) { return _kartu(r); });

    periode_ = teks_label::teks(QString(), 12, 400, teks_label::abu());
    periode_->setObjectName(QStringLiteral("periode"));
    periode_->setContentsMargins(0, 4, 0, 4);
    halaman_->tambahKepala(periode_);

    // chipFilter pairs are (label, value) while OpsiPilihan takes the value first, hence the swap.
    std::vector<OpsiPilihan> opsi;
    for (const auto& [label, nilai] : verifikasi::chipFilter())
        opsi.push_back({nilai, label});
    chip_ = new BarisChip(opsi);
    chip_->setObjectName(QStringLiteral("chipFilter"));
    // Selects "Semua", whose value is empty like the initial filter_. Done before the connect
    // below, so this first selection does not start a load through the handler.
    chip_->pilih({QString()});
    connect(chip_, &BarisChip::berubah, this, [this](const QStringList& t) {
        // A press on the selected chip clears it in the row; the chip stays selected and loads again. A new
        // chip can be reported more than once (the previous one going off); it loads once.
        if (t.isEmpty())
            _chipFilter(filter_);
        else if (t.front() != filter_)
            _chipFilter(t.front());
    });
    auto* gulir = new GulirHalaman;
    gulir->setObjectName(QStringLiteral("gulirChip"));
    gulir->setWidget(chip_);
    gulir->setWidgetResizable(true);
    gulir->setFrameShape(QFrame::NoFrame);
    gulir->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    gulir->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The chips scroll sideways only, so the height is pinned to their own hint plus 16: a hint of
    // 32 gives 48.
    gulir->setFixedHeight(chip_->sizeHint().height() + 16);
    gulir->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    halaman_->tambahKepala(gulir);

    auto* isiRingkasan = new QWidget;
    auto* h = new QHBoxLayout(isiRingkasan);
    h->setContentsMargins(16, 12, 16, 12);
    total_ = teks_label::teks(QString(), 12, 600);
    // An empty status gets the orange of unmarked rows, so the count matches the colour of the
    // cards it counts.
    belum_ = teks_label::teks(QString(), 12, 600, warnaCss(verifikasi::warnaTanda(QString())));
    cocok_ = teks_label::teks(QString(), 12, 600, warnaCss(verifikasi::warnaTanda(kCocok)));
    tidakCocok_ = teks_label::teks(QString(), 12, 600, warnaCss(verifikasi::warnaTanda(kTidakCocok)));
    const QList<QLabel*> angka{total_, belum_, cocok_, tidakCocok_};
    for (int i = 0; i < angka.size(); ++i) {
        angka[i]->setWordWrap(false);
        h->addWidget(angka[i]);
        // Stretch goes between the labels but not after the last: four labels get three gaps and
        // reach both edges of the card.
        if (i + 1 < angka.size())
            h->addStretch(1);
    }
    ringkasan_ = new NeuCard(isiRingkasan);
    ringkasan_->setObjectName(QStringLiteral("kartuRingkasan"));
    halaman_->tambahKepala(ringkasan_);

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(halaman_);
    // The controller outlives the screen and may already hold a list, so the state is drawn once
    // right away instead of waiting for the next berubah.
    connect(&ctrl_, &VerifikasiController::berubah, this, &VerifikasiScreen::tampilkan);
    tampilkan();
}

VerifikasiScreen::~VerifikasiScreen() = default;

void VerifikasiScreen::tampilkan()
{
    const VerifikasiState& s = ctrl_.state();
    periode_->setText(teks_label::potong(QStringLiteral("Periode: ") + s.periode));
    periode_->setVisible(!s.periode.isEmpty());
    // A count that is missing or null reads as "0", so the labels stay complete before the first
    // reply.
    auto nilai = [&s](const char* kunci) {
        const Json* v = json::ambil(s.ringkasan, kunci);
        return v && !v->is_null() ? json::teks(*v) : QStringLiteral("0");
    };
    total_->setText(QStringLiteral("Total: ") + nilai("total"));
    belum_->setText(QStringLiteral("Belum: ") + nilai("belum"));
    cocok_->setText(QStringLiteral("Cocok: ") + nilai("cocok"));
    tidakCocok_->setText(QStringLiteral("Tidak Cocok: ") + nilai("tidakcocok"));
    // With no counts at all the card is hidden rather than showing four zeros.
    ringkasan_->setVisible(!s.ringkasan.empty());
    halaman_->tampilkan(s.loading, s.error, s.items);
}

void VerifikasiScreen::_chipFilter(const QString& nilai)
{
    // Set before the chips and the load, so whatever reads filter_ from here on sees the new
    // choice. The argument may be filter_ itself, when the selected chip is pressed again.
    filter_ = nilai;
    {
        // Keeps this selection from reaching the berubah handler, which could call back here and
        // load twice. The block ends with the scope, before the load starts.
        const QSignalBlocker blok(chip_);
        chip_->pilih({nilai});
    }
    // The task is not awaited: a QCoro coroutine starts at once and runs on by itself, and its
    // result arrives through berubah.
    ctrl_.muat(nilai);
}

KartuBaris VerifikasiScreen::_kartu(const Json& row)
{
    const Json& cek = json::objek(row, "cek");
    const QString status = json::teks(cek, "status");
    KartuBaris k(format::atauStrip(json::teks(row, "keterangan")));
    // An unmarked row has an empty status: the text becomes "Belum" while the colour lookup still
    // gets the empty string and returns orange.
    k.status(status.isEmpty() ? QStringLiteral("Belum") : status, verifikasi::warnaTanda(status));
    k.baris(format::atauStrip(json::teks(row, "sumberLabel")) + QStringLiteral(" · ") +
            format::atauStrip(json::teks(row, "kategori")));
    k.baris(format::atauStrip(json::teks(row, "tanggal")));
    k.jumlah(json::angka(row, "nominal"));
    const QString catatan = json::teks(cek, "catatan");
    if (!catatan.isEmpty())
        k.label(QStringLiteral("catatanTanda"), QStringLiteral("Catatan: ") + catatan, 12, 400, teks_label::abu());
    // Two steps: the first function builds both buttons without any row data, the second receives
    // that widget and ties it to this row.
    k.bagian(
        QStringLiteral("tombolTanda"),
        [] {
            auto* w = new QWidget;
            auto* h = new QHBoxLayout(w);
            h->setContentsMargins(0, 0, 0, 0);
            h->setSpacing(8);
            for (const QString& label : {kCocok, kTidakCocok}) {
                auto* b = tombol::buat(label, tombol::Gaya::Outlined);
                // The second function finds the buttons by these names. A name changed in one
                // place only would make findChild return null there, and the next call would go
                // through that null pointer.
                b->setObjectName(label == kCocok ? QStringLiteral("tombolCocok") : QStringLiteral("tombolTidakCocok"));
                b->setStyleSheet(QStringLiteral("QPushButton { color: %1; border-color: %1; }")
                                     .arg(verifikasi::warnaTanda(label).name()));
                b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
                h->addWidget(b, 1);
            }
            return w;
        },
        [this, row](QWidget* w) {
            const bool lengkap = barisLengkap(row);
            for (const QString& label : {kCocok, kTidakCocok}) {
                auto* b = w->findChild<QPushButton*>(label == kCocok ? QStringLiteral("tombolCocok")
                                                                     : QStringLiteral("tombolTidakCocok"));
                b->setEnabled(lengkap);
                b->setToolTip(lengkap ? QString() : verifikasi::pesanBarisTakLengkap());
                // The row is captured by value, because the press comes long after the reference
                // given to _kartu has ended.
                kartu_baris::saatDitekan(b, [this, row, label] { _bukaTandai(row, label); });
            }
        });
    k.properti("kunciVerifikasi", verifikasi::kunciBaris(row));
    return k;
}

// Returns the text to show on refusal or failure, nullopt on success. The note is trimmed, so "  "
// counts as empty: refused for "Tidak Cocok", sent as an empty note for "Cocok". A field that no
// longer exists also counts as empty.
QCoro::Task<std::optional<QString>> VerifikasiScreen::simpan(Json row, QString status, QPointer<KolomTeks> kolom)
{
    const QString catatan = kolom ? kolom->teks().trimmed() : QString();
    if (status == kTidakCocok && catatan.isEmpty())
        co_return QStringLiteral("Catatan wajib diisi bila Tidak Cocok");
    auto tugas = ctrl_.tandai(json::teks(row, "tipe"), json::teks(row, "refId"), status, catatan);
    co_return co_await std::move(tugas);
}

// Row and status are taken by value since the coroutine is suspended while the dialog is open, and
// a reload may replace the list meanwhile.
QCoro::Task<> VerifikasiScreen::_bukaTandai(Json row, QString status)
{
    // One mark at a time per row: its buttons are disabled while it is sent.
    if (!barisLengkap(row) || halaman_->sedangBerjalan(verifikasi::kunciBaris(row)))
        co_return;
    const bool tidakCocok = status == kTidakCocok;
    auto* kolom =
        new KolomTeks(tidakCocok ? QStringLiteral("Catatan (wajib)") : QStringLiteral("Catatan (opsional)"), {}, 3);
    kolom->setObjectName(QStringLiteral("kolomCatatan"));
    kolom->setMinimumWidth(360);
    // The dialog gets the field itself; the save function holds only this guarded pointer, which
    // turns null if the field is deleted.
    QPointer<KolomTeks> k(kolom);
    // The note is read when the function runs, not when the dialog opens, so a note corrected
    // after a refusal is the one sent.
    aksi_kit::SimpanHasil simpanFn = [this, row, status, k] {
        return aksi_kit::dariGalat(simpan(row, status, k));
    };
    auto tugas =
        aksi_kit::jalankanFormHasil(this, halaman_->berjalan(), halaman_->kunciAksi(verifikasi::kunciBaris(row)),
                                    tidakCocok ? QStringLiteral("Tandai Tidak Cocok") : QStringLiteral("Tandai Cocok"),
                                    kolom, std::move(simpanFn), QStringLiteral("Tersimpan"));
    co_await std::move(tugas);
}
