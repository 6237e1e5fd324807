/*
 * Shows a search field and, below it, a result area drawn from the state of a controller that
 * outlives the screen. _cari() starts a search, the controller's berubah signal calls gambar(),
 * and gambar() throws the old area away and builds a new one. A tap on a record opens its note
 * dialog, and a saved note triggers a new search so that the cards show it. Tile and dialog share
 * one key per record, which ties them to the same running save.
 */
#include "features/riwayat_harga/cek_harga_screen.h"

#include "core/layanan.h"
#include "features/riwayat_harga/cek_harga_provider.h"
#include "shared/format.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/gulir_halaman.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/spinner.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tile_daftar.h"
#include "shared/widgets/tombol.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QString biru()
{
    return QStringLiteral("color: %1;").arg(theme::css(theme::warna::primer));
}

} // namespace

CekHargaScreen::CekHargaScreen(Layanan& layanan, QWidget* parent)
    : QWidget(parent)
    , layanan_(layanan)
    , ctrl_(cekHargaControllerProvider(layanan))
{
    setObjectName(QStringLiteral("cekHargaScreen"));
    auto* luar = new QVBoxLayout(this);
    luar->setContentsMargins(0, 0, 0, 0);
    luar->setSpacing(0);
    luar->addWidget(new AppBar(QStringLiteral("Cek Harga Standar")));

    auto* gulir = new GulirHalaman;
    gulir->setWidgetResizable(true);
    gulir->setFrameShape(QFrame::NoFrame);
    auto* badan = new QWidget;
    // The column holds the search row at index 0 and a stretch at its end; gambar() puts the
    // result area between them at index 1. An item added before that place must move the index
    // there too.
    kolom_ = new QVBoxLayout(badan);
    kolom_->setContentsMargins(12, 12, 12, 12);
    kolom_->setSpacing(12);
    auto* baris = new QHBoxLayout;
    baris->setSpacing(8);
    cari_ = new KolomTeks(QStringLiteral("Cari barang/jasa (mis. kertas A4)"));
    cari_->setObjectName(QStringLiteral("kolomCariHarga"));
    baris->addWidget(cari_, 1);
    tombolCari_ = tombol::buat(QString(), tombol::Gaya::Filled, QStringLiteral("search"));
    tombolCari_->setObjectName(QStringLiteral("tombolCariHarga"));
    tombolCari_->setToolTip(QStringLiteral("Cari"));
    baris->addWidget(tombolCari_, 0, Qt::AlignBottom);
    kolom_->addLayout(baris);
    kolom_->addStretch(1);
    gulir->setWidget(badan);
    luar->addWidget(gulir, 1);

    connect(tombolCari_, &QPushButton::clicked, this, &CekHargaScreen::_cari);
    connect(cari_->lineEdit(), &QLineEdit::returnPressed, this, &CekHargaScreen::_cari);
    // The controller lives longer than the screen; with this as the receiver, Qt drops the
    // connection when the screen is destroyed.
    connect(&ctrl_, &CekHargaController::berubah, this, &CekHargaScreen::gambar);
    // Draws the state the controller already holds, such as a search still loading from an earlier
    // visit, without waiting for a change.
    gambar();
}

CekHargaScreen::~CekHargaScreen() = default;

void CekHargaScreen::_cari()
{
    const QString kata = cari_->teks().trimmed();
    if (kata.isEmpty())
        return;
    // Set before the call, so a redraw that happens during cari() already counts as searched.
    sudahCari_ = true;
    ctrl_.cari(kata); // the screen follows the controller's state
}

void CekHargaScreen::gambar()
{
    // The old area leaves the layout and is hidden at once, as it would otherwise stay visible
    // until it is deleted. deleteLater leaves the deletion to the event loop, so a card whose
    // signal is still being handled is not destroyed under its handler.
    if (hasil_) {
        kolom_->removeWidget(hasil_);
        hasil_->hide();
        hasil_->deleteLater();
    }
    hasil_ = new QWidget;
    hasil_->setObjectName(QStringLiteral("hasilCekHarga"));
    auto* v = new QVBoxLayout(hasil_);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    const CekHargaState& s = ctrl_.state();
    if (s.loading) {
        v->addSpacing(32);
        v->addWidget(new Spinner, 0, Qt::AlignCenter);
        v->addSpacing(32);
    }
    if (s.error)
        v->addWidget(new ErrorBanner(s.error));
    // sudahCari_ belongs to this screen, not to the controller: a screen opened again starts with
    // an empty area although the last result is still held. The spinner and the error banner above
    // do not depend on it.
    if (!s.loading && sudahCari_ && !s.error) {
        if (s.ditemukan == 0) {
            auto* kosong = teks_label::teks(QStringLiteral("Tidak ditemukan histori harga untuk kata kunci ini."), 14,
                                            400, teks_label::abu());
            kosong->setObjectName(QStringLiteral("kosongCekHarga"));
            kosong->setAlignment(Qt::AlignCenter);
            v->addSpacing(24);
            v->addWidget(kosong);
            v->addSpacing(24);
        }
        // The summary starts as an empty object and is left so when the reply has none, and then
        // no card is drawn.
        if (s.ringkasan.is_object() && !s.ringkasan.empty()) {
            auto* isi = new QWidget;
            auto* h = new QHBoxLayout(isi);
            h->setContentsMargins(16, 12, 16, 12);
            h->addWidget(ringkasanItem(QStringLiteral("Termurah"), "termurah"), 1);
            h->addWidget(ringkasanItem(QStringLiteral("Rata-rata"), "ratarata"), 1);
            h->addWidget(ringkasanItem(QStringLiteral("Termahal"), "termahal"), 1);
            auto* card = new NeuCard(isi, QMargins(0, 0, 0, 0));
            card->setObjectName(QStringLiteral("ringkasanHarga"));
            v->addWidget(card);
        }
        v->addSpacing(10);
        for (const Json& r : s.rows)
            v->addWidget(kartu(r));
    }
    kolom_->insertWidget(1, hasil_);
    hasil_->show(); // at once, not after the next turn of the event loop
}

// Reads the summary from the controller's current state, so it is to be called while gambar()
// draws that state. A missing price is shown as a formatted 0. The key also names the label, e.g.
// "ringkasan_termurah".
QWidget* CekHargaScreen::ringkasanItem(const QString& label, const char* kunci)
{
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    v->addWidget(teks_label::teks(label, 11, 400, teks_label::abu()), 0, Qt::AlignCenter);
    const Json* nilai = json::ambil(ctrl_.state().ringkasan, kunci);
    auto* angka = teks_label::teks(format::formatRupiah(nilai ? *nilai : Json(0)), 14, 700, biru());
    angka->setObjectName(QStringLiteral("ringkasan_") + QLatin1String(kunci));
    v->addWidget(angka, 0, Qt::AlignCenter);
    return w;
}

QWidget* CekHargaScreen::kartu(const Json& baris)
{
    QString sub = format::atauStrip(json::teks(baris, "sumber")) + QStringLiteral(" · ") +
                  format::atauStrip(json::teks(baris, "tanggal"));
    // The note gets a line of its own under source and date, and an empty one adds no line.
    const QString catatan = json::teks(baris, "catatan");
    if (!catatan.isEmpty())
        sub += QStringLiteral("\nCatatan: ") + catatan;
    const Json* harga = json::ambil(baris, "hargaSatuan");
    const Json* qty = json::ambil(baris, "qty");
    // Price on the first line, quantity on the second: a qty of 3 gives "x3", a record without one
    // gives "x1".
    auto* kanan = teks_label::teks(format::formatRupiah(harga ? *harga : Json(0)) + QStringLiteral("\nx") +
                                       (qty ? json::teks(*qty) : QStringLiteral("1")),
                                   13, 700, biru());
    kanan->setObjectName(QStringLiteral("hargaRekaman"));
    kanan->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* ubin = TileDaftar::bungkus(nullptr, format::atauStrip(json::teks(baris, "keterangan")), sub, kanan);
    ubin->setObjectName(QStringLiteral("ubinHarga"));
    // While the record's note is being saved its tile opens nothing, here or on the screen opened again.
    aksi_kit::berjalan(layanan_).ikat(ubin, kunciCatatan(json::teks(baris, "ref")));
    QPointer<CekHargaScreen> diri(this);
    // The click comes later, when a new search may have replaced the rows that baris refers to, so
    // the handler keeps its own copy.
    const Json salinan = baris;
    connect(ubin, &TileDaftar::clicked, this, [diri, salinan] {
        if (diri)
            diri->_bukaCatatan(salinan);
    });
    auto* card = new NeuCard(ubin, QMargins(0, 0, 0, 8));
    card->setObjectName(QStringLiteral("kartuHarga"));
    return card;
}

// The prefix keeps these keys apart from others in the shared set: ref "A1" gives
// "catatan-harga:A1". The tile and the dialog must both build the key here, or the tile would not
// notice the save.
QString CekHargaScreen::kunciCatatan(const QString& ref)
{
    return QStringLiteral("catatan-harga:") + ref;
}

namespace {

// Reads the field when the save starts, not when the dialog opens, so the text as last typed is
// sent. An emptied field is sent as an empty note. If the field is already gone, nothing is posted
// and the failure text is returned.
QCoro::Task<std::optional<QString>> simpanCatatan(CekHargaController* ctrl, QString ref, QPointer<KolomTeks> kolom)
{
    if (!kolom)
        co_return QStringLiteral("Gagal menyimpan catatan");
    auto tugas = ctrl->simpanCatatan(ref, kolom->teks().trimmed());
    co_return co_await std::move(tugas);
}

} // namespace

// baris is taken by value because it is needed in a coroutine that can outlast the click that
// started it.
QCoro::Task<> CekHargaScreen::_bukaCatatan(Json baris)
{
    QPointer<CekHargaScreen> diri(this);
    auto* isi = new QWidget;
    isi->setObjectName(QStringLiteral("formCatatanHarga"));
    isi->setMinimumWidth(360);
    auto* l = new QVBoxLayout(isi);
    l->setContentsMargins(0, 0, 0, 0);
    QPointer<KolomTeks> kolom = new KolomTeks(QStringLiteral("Catatan"), {}, 3);
    kolom->setObjectName(QStringLiteral("kolomCatatan"));
    kolom->setTeks(json::teks(baris, "catatan"));
    l->addWidget(kolom);
    // The save callback holds the controller, not the screen, so it does not depend on the screen
    // still being there.
    CekHargaController* ctrl = &ctrl_;
    const QString ref = json::teks(baris, "ref");
    // A refused note keeps the dialog open with the note as typed; the record's key is held until it is answered.
    auto tugas = aksi_kit::jalankanFormHasil(
        this, aksi_kit::berjalan(layanan_), kunciCatatan(ref), QStringLiteral("Catatan Harga"), isi,
        [ctrl, ref, kolom] { return aksi_kit::dariGalat(simpanCatatan(ctrl, ref, kolom)); },
        QStringLiteral("Catatan tersimpan"));
    const bool jadi = co_await std::move(tugas);
    if (!diri || !jadi)
        co_return;
    // simpanCatatan leaves the controller's rows alone, so the search is run again with the text
    // now in the field to fetch the changed note.
    _cari();
}
