// The upper half of the PnL detail: loading, the status controls and the status actions with their dialogs (the
// cards are built in pnl_detail_kartu, the lines in pnl_detail_pos).
#include "features/pnl/pnl_detail_screen.h"

#include "core/hasil_aksi.h"
#include "core/layanan.h"
#include "core/muat_layar.h"
#include "features/pnl/pnl_detail_kartu.h"
#include "features/pnl/pnl_dialog.h"
#include "features/pnl/pnl_provider.h"
#include "shared/navigasi.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/gulir_halaman.h"
#include "shared/widgets/keadaan_muat.h"
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tombol.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

// noPnl_ must stay declared before appBar_: members are initialised in the order of their
// declaration, and the bar takes its title from the number already moved in.
PnlDetailScreen::PnlDetailScreen(Layanan& layanan, QString noPnl, QWidget* parent)
    : QWidget(parent)
    , layanan_(layanan)
    , ctrl_(pnlControllerProvider(layanan))
    , noPnl_(std::move(noPnl))
    , berjalan_(&aksi_kit::berjalan(layanan))
    , appBar_(new AppBar(noPnl_))
{
    muat_ = new MuatLayar(QStringLiteral("Gagal memuat detail"), this);
    // Each change of the load state redraws the content, so no other method has to call gambar
    // after a load.
    connect(muat_, &MuatLayar::berubah, this, &PnlDetailScreen::gambar);
    setObjectName(QStringLiteral("pnlDetailScreen"));
    kolom_ = new QVBoxLayout(this);
    kolom_->setContentsMargins(0, 0, 0, 0);
    kolom_->setSpacing(0);
    kolom_->addWidget(appBar_);
    // The first drawing needs muat_ for the state and kolom_ for the place, so it comes after both
    // are set up.
    gambar();
}

PnlDetailScreen::~PnlDetailScreen() = default;

bool PnlDetailScreen::memuat() const
{
    return muat_->loading();
}

std::optional<QString> PnlDetailScreen::error() const
{
    return muat_->error();
}

// Gives a reference into the loaded reply, not a copy. Code that needs a value after a wait should
// copy it or call this again, because a reload may have replaced the data.
const Json& PnlDetailScreen::detail() const
{
    return json::objek(muat_->data(), "data");
}

QString PnlDetailScreen::kunciStatus() const
{
    // Keyed by the document: while any write of this PNL runs (a line, its status), every action of it waits.
    return QStringLiteral("pnl:") + noPnl_;
}

// The line is ignored on purpose: all lines share the PnL's key, so moving one line also holds
// back the other lines and the status buttons.
QString PnlDetailScreen::kunciPos(const Json&) const
{
    return kunciStatus();
}

// Asks the runner's set, which comes from layanan and not from this screen, so the answer covers
// any run registered there under this PnL's key.
bool PnlDetailScreen::sibuk() const
{
    return berjalan_->berjalan(kunciStatus());
}

// Loads on the first show only; showing the screen again keeps what is there. The flag is set
// before the timer is started, so a second show event that arrives before it fires does not start
// a second load.
void PnlDetailScreen::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (sudahMuat_)
        return;
    sudahMuat_ = true;
    QPointer<PnlDetailScreen> diri(this);
    // A zero timer puts the load off until control is back in the event loop, after the show event
    // has been handled.
    QTimer::singleShot(0, this, [diri] {
        if (diri)
            diri->_muat();
    });
}

// Replaces the whole content instead of updating it, so scroll position and widget pointers from
// the old content do not carry over.
void PnlDetailScreen::gambar()
{
    if (isi_) {
        kolom_->removeWidget(isi_);
        isi_->hide();
        // deleteLater, because a redraw can be set off by a button inside the content being
        // replaced, and deleting that button during its own click would crash. It is hidden first
        // since it lives on until the event loop runs.
        isi_->deleteLater();
    }
    isi_ = _isi();
    kolom_->addWidget(isi_, 1);
    isi_->show();
}

// Does not draw anything itself: muat_ signals its changes, and gambar is connected to that
// signal.
QCoro::Task<> PnlDetailScreen::_muat()
{
    auto tugas = muat_->muat(ctrl_.detail(noPnl_));
    co_await std::move(tugas);
}

// Runs one write under kunci and returns nothing on success or else the text of the failure.
// operasi is a function and not a task that has already started, so the request begins only when
// the runner calls it.
QCoro::Task<std::optional<QString>> PnlDetailScreen::_aksi(Operasi operasi, QString kunci)
{
    // Through the runner's door, in the whole-run set under the key: "Berhasil" and a reload, or the red failure.
    auto tugas = aksi_kit::jalankanTanya(
        this, *berjalan_, std::move(kunci), [operasi] { return aksi_kit::pasti(aksi_kit::dariGalat(operasi())); },
        QStringLiteral("Berhasil"), [this] { return _muat(); });
    const std::optional<HasilAksi> hasil = co_await std::move(tugas);
    // No outcome at all means that the operation was not run because the key was taken, and the
    // caller gets the text for that case.
    if (!hasil)
        co_return aksi_kit::teksMasihBerjalan();
    co_return hasil->galat();
}

// While the load state has a widget of its own to show, that widget is the content, with _muat as
// its retry. Only when there is none is the record read and the page built from it.
QWidget* PnlDetailScreen::_isi()
{
    if (QWidget* w = keadaan_muat::buat(*muat_, [this] { _muat(); }))
        return w;
    auto* gulir = new GulirHalaman;
    gulir->setWidgetResizable(true);
    gulir->setFrameShape(QFrame::NoFrame);
    auto* badan = new QWidget;
    auto* v = new QVBoxLayout(badan);
    v->setContentsMargins(16, 12, 16, message_bar::kRuangTombolMengambang);
    v->setSpacing(8);

    // Read once and passed on, so the controls and both sections of one drawing follow the same
    // status.
    const QString status = json::teks(detail(), "status");
    tambahKontrolStatus(v, status);
    v->addWidget(pnl_detail_kartu::kartuHeader(detail()));
    v->addWidget(pnl_detail_kartu::barisInfo(detail()));
    tambahSeksi(v, QStringLiteral("Revenue"), QStringLiteral("revenue"), status);
    tambahSeksi(v, QStringLiteral("Cost"), QStringLiteral("cost"), status);
    v->addStretch(1);
    gulir->setWidget(badan);
    return gulir;
}

// Chooses the buttons by status: a draft can be submitted, edited or deleted, an approved PnL
// issued or unlocked, an issued one closed, unlocked or filled with realised amounts, and a
// finished one only unlocked. A status not named here adds nothing.
void PnlDetailScreen::tambahKontrolStatus(QVBoxLayout* v, const QString& status)
{
    // Ties each button to the PnL's key, so none of them can start an action while another one of
    // this PnL runs. New controls should be made through it as well.
    auto buat = [this](const QString& teks, tombol::Gaya gaya, const QString& ikon, const char* nama) {
        auto* b = tombol::buat(teks, gaya, ikon);
        b->setObjectName(QLatin1String(nama));
        berjalan_->ikat(b, kunciStatus());
        return b;
    };
    // Makes a new button at each call. Three statuses use it, but only one branch runs per
    // drawing, so its object name occurs once.
    auto bukaKunci = [this, buat] {
        auto* b = buat(QStringLiteral("Buka Kunci untuk Revisi"), tombol::Gaya::Outlined, QStringLiteral("lock_open"),
                       "tombolBukaKunci");
        connect(b, &QPushButton::clicked, this, [this] { _bukaBukaKunci(); });
        return b;
    };
    if (status == QLatin1String("Draft")) {
        auto* baris = new QHBoxLayout;
        baris->setSpacing(8);
        auto* ajukan = buat(QStringLiteral("Ajukan"), tombol::Gaya::Filled, QStringLiteral("send"), "tombolAjukan");
        auto* edit =
            buat(QStringLiteral("Edit Header"), tombol::Gaya::Outlined, QStringLiteral("edit"), "tombolEditHeader");
        connect(ajukan, &QPushButton::clicked, this, [this] { _ajukan(); });
        connect(edit, &QPushButton::clicked, this, [this] { _bukaEditHeader(); });
        baris->addWidget(ajukan, 1);
        baris->addWidget(edit, 1);
        v->addLayout(baris);
        auto* hapus =
            buat(QStringLiteral("Hapus PNL"), tombol::Gaya::Outlined, QStringLiteral("delete"), "tombolHapusPnl");
        tombol::setBahaya(hapus);
        connect(hapus, &QPushButton::clicked, this, [this] { _konfirmasiHapusPnl(); });
        v->addWidget(hapus);
    } else if (status == QLatin1String("Disetujui")) {
        auto* terbit =
            buat(QStringLiteral("Terbitkan"), tombol::Gaya::Filled, QStringLiteral("rocket_launch"), "tombolTerbitkan");
        connect(terbit, &QPushButton::clicked, this, [this] { _terbitkan(); });
        v->addWidget(terbit);
        v->addWidget(bukaKunci());
    } else if (status == QLatin1String("Terbit")) {
        const std::optional<QString> pot = json::teksOpsional(detail(), "noPettyCash");
        // An empty pot number counts as none. With the number "A1" the note ends in "belanja pot
        // A1." and the button for a new pot is left out; without one it ends in "belanja pot." and
        // the button is added.
        const bool adaPot = pot && !pot->isEmpty();
        QString catatan =
            QStringLiteral("Kolom Real terisi otomatis dari Invoice, Hutang LSP, Fee Trainer, dan belanja pot");
        if (adaPot)
            catatan += QLatin1Char(' ') + *pot;
        catatan += QLatin1Char('.');
        auto* note = teks_label::teks(catatan, 12, 400, teks_label::abu());
        note->setObjectName(QStringLiteral("catatanTerbit"));
        v->addWidget(note);
        if (!adaPot) {
            auto* b = buat(QStringLiteral("Buat Pot Petty Cash (pilih PIC)"), tombol::Gaya::Outlined,
                           QStringLiteral("account_balance_wallet"), "tombolBuatPot");
            // The PNL's key from the press (the PIC list loads first) until the dialog is closed: one pot dialog at
            // a time, and every other action of the PNL waits meanwhile, as it does while any write of it runs.
            aksi_kit::sambung(b, *berjalan_, kunciStatus(), [this] { return _bukaBuatPot(); });
            v->addWidget(b);
        }
        auto* tutup = buat(QStringLiteral("Tutup PNL (kunci angka Real)"), tombol::Gaya::Filled, QStringLiteral("lock"),
                           "tombolTutupPnl");
        connect(tutup, &QPushButton::clicked, this, [this] { _tutup(); });
        v->addWidget(tutup);
        v->addWidget(bukaKunci());
        auto* judul = teks_label::teks(QStringLiteral("Isi Realisasi Otomatis"), 13, 700);
        judul->setContentsMargins(0, 6, 0, 0);
        v->addWidget(judul);
        auto* baris = new QHBoxLayout;
        baris->setSpacing(8);
        const std::pair<const char*, const char*> sumber[] = {
            {"Dari Invoice", "tombolDariInvoice"},
            {"Dari Hutang", "tombolDariHutang"},
            {"Dari Fee Trainer", "tombolDariFeeTrainer"},
        };
        // The index is the source number that _isiRealisasiOtomatis expects, so the order of the
        // pairs above has meaning: 0 invoice, 1 debt, 2 trainer fee. It is captured by value
        // because the loop variable is gone by the time of a click.
        for (int i = 0; i < 3; ++i) {
            auto* b = buat(QString::fromUtf8(sumber[i].first), tombol::Gaya::Outlined, QString(), sumber[i].second);
            connect(b, &QPushButton::clicked, this, [this, i] { _isiRealisasiOtomatis(i); });
            baris->addWidget(b, 1);
        }
        v->addLayout(baris);
    } else if (status == QLatin1String("Selesai")) {
        v->addWidget(bukaKunci());
    }
}

// Submitting, issuing and closing have the same shape: no question beforehand, one controller call
// under the PnL's key, and _aksi for the message and the reload that brings the buttons of the new
// status.
QCoro::Task<> PnlDetailScreen::_ajukan()
{
    auto tugas = _aksi([this] { return ctrl_.ajukan(noPnl_); }, kunciStatus());
    co_await std::move(tugas);
}

QCoro::Task<> PnlDetailScreen::_terbitkan()
{
    auto tugas = _aksi([this] { return ctrl_.terbitkan(noPnl_); }, kunciStatus());
    co_await std::move(tugas);
}

QCoro::Task<> PnlDetailScreen::_tutup()
{
    auto tugas = _aksi([this] { return ctrl_.tutup(noPnl_); }, kunciStatus());
    co_await std::move(tugas);
}

// The form is filled from the record as loaded now. Title and client are read and trimmed at each
// attempt to save, so a corrected entry is picked up after a refusal.
QCoro::Task<> PnlDetailScreen::_bukaEditHeader()
{
    auto* form = new FormHeaderPnl(detail());
    // A refused change keeps the dialog open with everything typed; the server decides about an empty title.
    auto tugas = _formPnl(QStringLiteral("Ubah Header PNL"), form, [this, form] {
        const QString judul = form->judul()->teks().trimmed();
        const QString klien = form->klien()->teks().trimmed();
        return aksi_kit::dariGalat(ctrl_.ubahHeader(noPnl_, judul, klien, form->jumlahPeserta()));
    });
    co_await std::move(tugas);
}

// Does not go through _aksi, because a success has to leave the page: reloading a PnL that was
// just deleted would find nothing. That is why no reload step is passed to the runner.
QCoro::Task<> PnlDetailScreen::_konfirmasiHapusPnl()
{
    QPointer<PnlDetailScreen> diri(this);
    auto tanya = dialog_kit::konfirmasiHapus(this, QStringLiteral("Hapus PNL?"),
                                             noPnl_ + QStringLiteral(" (Draft) akan dihapus."));
    const bool ya = co_await std::move(tanya);
    if (!diri || !ya)
        co_return;
    // Copies for the operation, so the deletion itself does not reach into the screen.
    PnlController* ctrl = &ctrl_;
    const QString no = noPnl_;
    const auto hasil = co_await aksi_kit::jalankanTanya(
        this, *berjalan_, kunciStatus(),
        [ctrl, no] { return aksi_kit::pasti(aksi_kit::dariGalat(ctrl->hapusPnl(no))); }, QStringLiteral("PNL dihapus"));
    // The page is left only after a confirmed deletion. A run that gave no outcome or failed keeps
    // it open, and a screen that is already gone has nothing to pop.
    if (!diri || !hasil || !hasil->ok())
        co_return;
    if (Navigator* n = navigasi::dari(this))
        n->pop();
}

// The trimmed note goes along as typed, even when empty; no check for that is made here.
QCoro::Task<> PnlDetailScreen::_bukaBukaKunci()
{
    auto* form = new FormBukaKunci;
    auto tugas = _formPnl(
        QStringLiteral("Buka Kunci PNL"), form,
        [this, form] { return aksi_kit::dariGalat(ctrl_.bukaKunci(noPnl_, form->catatan()->teks().trimmed())); },
        QStringLiteral("Buka Kunci"));
    co_await std::move(tugas);
}

// The shared way for the dialogs that change this PnL: it runs simpan under the PnL's key and
// reloads after a save. isi has to be a new widget for each call, as the save steps keep a plain
// pointer to it while the dialog is open.
QCoro::Task<> PnlDetailScreen::_formPnl(QString judul, QWidget* isi, std::function<QCoro::Task<HasilAksi>()> simpan,
                                        QString teksSimpan)
{
    QPointer<PnlDetailScreen> diri(this);
    auto tugas =
        aksi_kit::jalankanFormHasil(this, *berjalan_, kunciStatus(), std::move(judul), isi, std::move(simpan),
                                    QStringLiteral("Berhasil"), dialog_kit::Bentuk::Dialog, std::move(teksSimpan));
    // The wait is evaluated first, so diri is tested only after the dialog is closed and tells
    // whether the screen is still there for the reload.
    if (co_await std::move(tugas) && diri)
        _muat();
}

// Loads the candidates before the dialog opens, so the wait comes ahead of it. A failed load does
// not end the method: the dialog opens with an empty list and the error at its field.
QCoro::Task<> PnlDetailScreen::_bukaBuatPot()
{
    QPointer<PnlDetailScreen> diri(this);
    auto calonTugas = ctrl_.daftarCalonPic();
    const Json reply = co_await std::move(calonTugas);
    if (!diri)
        co_return;
    // A failed candidates' list says so at its field, which loads it again on "Coba lagi".
    const QString gagalCalon = QStringLiteral("Gagal memuat calon PIC");
    const std::optional<QString> galat = hasil_aksi::galat(reply, gagalCalon);
    std::vector<Json> calon;
    // The data is read only when the reply carries no error, and entries that are not objects are
    // dropped.
    if (!galat)
        for (const Json& c : json::larik(reply, "data"))
            if (c.is_object())
                calon.push_back(c);
    auto* form = new FormBuatPot(calon, json::teks(detail(), "pic"));
    // The loader is given the controller and not the screen, so loading the list again does not
    // depend on this object.
    PnlController* c = &ctrl_;
    form->pilihan()->setMuatOpsi([c] { return c->daftarCalonPic(); },
                                 [](const Json& r) { return FormBuatPot::opsiCalon(r); }, gagalCalon);
    if (galat)
        form->pilihan()->setGagalMuat(*galat);
    // The button holds the PNL's key already: the keyless form door, under that key.
    auto tugas = aksi_kit::jalankanFormHasil(
        this, QStringLiteral("Buat Pot Petty Cash"), form,
        [this, form] {
            const std::optional<QString> pic = form->picUserId();
            // Without a chosen person nothing is sent; the message comes back as a refused save.
            if (!pic)
                return aksi_kit::dariGalat(dialog_kit::langsung(
                    form->pilihan()->pesanWajib(QStringLiteral("Pilih pemegang dana (PIC) dulu"))));
            return aksi_kit::dariGalat(ctrl_.buatPot(noPnl_, *pic));
        },
        QStringLiteral("Berhasil"), dialog_kit::Bentuk::Dialog, QStringLiteral("Buat Pot"));
    if (co_await std::move(tugas) && diri)
        _muat();
}
