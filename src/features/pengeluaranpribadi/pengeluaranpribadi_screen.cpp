/*
 * Shows the expenses as cards and turns taps into controller calls. State flows one way: the
 * controller's berubah signal leads to tampilkan, which hands rows or an error to the list page,
 * and kartu describes a row as two parts, each with a builder and a filler. Photo uploads, VAT
 * marks and the add sheet's save run through aksi_kit under a key from kunciPengeluaran, to which
 * a card's controls are tied. The categories come separately, on the first show, and are passed to
 * the add sheet. Because the screen can be closed while a request runs, the coroutines hold
 * QPointers and check them before touching it again.
 */
#include "features/pengeluaranpribadi/pengeluaranpribadi_screen.h"

#include "core/hasil_aksi.h"
#include "core/layanan.h"
#include "features/pengeluaranpribadi/pengeluaranpribadi_provider.h"
#include "shared/format.h"
#include "shared/ikon.h"
#include "shared/navigasi.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/daftar_kartu.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/pilihan_kit.h"
#include "shared/widgets/tata_alir.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tombol.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

QLabel* teks(const QString& isi, int ukuran, int bobot = 400, const QString& warnaCss = {})
{
    return teks_label::teksPilih(isi, ukuran, bobot, warnaCss);
}

} // namespace

// The page is placed by the layout, but the add button is a plain child outside it, so
// tempatkanTombol must position it by hand. The controller outlives the screen and may already
// hold rows from an earlier visit, which is why the constructor ends by drawing the current state
// instead of waiting for a signal.
PengeluaranPribadiScreen::PengeluaranPribadiScreen(Layanan& layanan, QWidget* parent)
    : QWidget(parent)
    , layanan_(layanan)
    , controller_(pengeluaranPribadiControllerProvider(layanan))
    , halaman_(new HalamanDaftar(layanan, QStringLiteral("pengeluaran-pribadi:"), QStringLiteral("Pengeluaran Pribadi"),
                                 QStringLiteral("Belum ada pengeluaran.")))
    , tambah_(tombol::buat(QStringLiteral("Tambah"), tombol::Gaya::Raised, QStringLiteral("add"), this))
{
    setObjectName(QStringLiteral("pengeluaranPribadiScreen"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(halaman_);
    // Room under the last card so the floating button never covers it.
    halaman_->daftar()->setPadding(QMargins(0, 4, 0, 72));
    // The screen does not call muat itself: the page gets it as a callback and decides when to
    // load.
    halaman_->setMuat([this]() -> QCoro::Task<> { return controller_.muat(); });
    halaman_->setKartuBaris([this](const Json& baris, int) { return kartu(baris); });
    // An expense without its number is shown, its VAT chip and buttons disabled: nothing is sent with an empty id.
    halaman_->setPengenal("id");
    // With this as the receiver, Qt drops the connection when the screen is destroyed, which
    // matters because the controller lives on.
    connect(&controller_, &PengeluaranPribadiController::berubah, this, &PengeluaranPribadiScreen::tampilkan);
    connect(halaman_->appBar(), &AppBar::kembali, this, [this] {
        if (Navigator* n = navigasi::dari(this))
            n->pop();
    });
    tambah_->setObjectName(QStringLiteral("tombolTambah"));
    tambah_->setMinimumHeight(48);
    tambah_->setStyleSheet(QStringLiteral("padding: 0 22px; border-radius: 16px;"));
    // The page became a child of the screen after the button did, when the layout took it in, so
    // it would otherwise lie on top of the button.
    tambah_->raise();
    connect(tambah_, &QPushButton::clicked, this, [this] { _tambah(); });
    tampilkan();
}

PengeluaranPribadiScreen::~PengeluaranPribadiScreen() = default;

// Whether there is a page to go back to depends on the navigator's stack, so it is asked again at
// each show. Outside a navigator the pointer is null and the back button is off.
void PengeluaranPribadiScreen::showEvent(QShowEvent* e)
{
    Navigator* n = navigasi::dari(this);
    halaman_->appBar()->setTombolKembali(n && n->bisaPop());
    QWidget::showEvent(e); // the list loads right after its first frame
    // Set before the load starts, so later shows do not fetch the categories again, even after a
    // failure; the add sheet has its own loader for that case.
    if (!sudahTampil_) {
        sudahTampil_ = true;
        _muatKategori();
    }
    tempatkanTombol();
}

void PengeluaranPribadiScreen::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    tempatkanTombol();
}

// Keeps the button 20 px from the right and bottom edges. The size must be settled first, as the
// position is computed from it: in a 400 x 800 screen a 110 x 48 button lands at x = 400 - 110 -
// 20 = 270 and y = 800 - 48 - 20 = 732. The list's bottom padding of 72 covers this height plus
// margin, so raise it if the button grows.
void PengeluaranPribadiScreen::tempatkanTombol()
{
    tambah_->adjustSize();
    tambah_->move(width() - tambah_->width() - 20, height() - tambah_->height() - 20);
    tambah_->raise();
}

QCoro::Task<> PengeluaranPribadiScreen::_muatKategori()
{
    QPointer<PengeluaranPribadiScreen> diri(this);
    // The screen may be destroyed during this wait. Until diri is checked, only the locals may be
    // used.
    const Json reply = co_await controller_.daftarKategori();
    if (!diri)
        co_return;
    // A failure is said in the add sheet, at the field that needs them.
    galatKategori_ = hasil_aksi::galat(reply, QStringLiteral("Gagal memuat kategori"));
    // On failure kategori_ keeps what it had, at first an empty object. On success galatKategori_
    // has just become empty, so the sheet gets either fresh categories or a reason.
    if (galatKategori_)
        co_return;
    kategori_ = json::objek(reply, "data");
}

void PengeluaranPribadiScreen::tampilkan()
{
    const PengeluaranPribadiState& s = controller_.state();
    // While loading, neither rows nor error are handed over, although the state may still hold
    // rows. Afterwards both go together, since a failed load keeps the earlier rows.
    if (s.loading)
        halaman_->tampilkan(true, std::nullopt, {});
    else
        halaman_->tampilkan(false, s.error, s.data);
}

namespace {

// The description and its date and category at the left, the amount at the right.
QWidget* kepalaPengeluaran()
{
    // The labels start empty and are found again by object name when the card is filled, so these
    // names must match the ones in kartu.
    auto* w = new QWidget;
    auto* atas = new QHBoxLayout(w);
    atas->setContentsMargins(0, 0, 0, 0);
    auto* kiri = new QVBoxLayout;
    kiri->setSpacing(2);
    auto* ket = teks(QString(), 14, 700);
    ket->setObjectName(QStringLiteral("keteranganPengeluaran"));
    kiri->addWidget(ket);
    auto* sub = teks(QString(), 12, 400, theme::css(theme::warna::sekunder));
    sub->setObjectName(QStringLiteral("subPengeluaran"));
    kiri->addWidget(sub);
    atas->addLayout(kiri, 1);
    auto* jumlah = teks(QString(), 14, 700, theme::css(theme::warna::primer));
    jumlah->setObjectName(QStringLiteral("nominalPengeluaran"));
    // The amount stays on one line, and the left column, with the stretch, takes the remaining
    // width.
    jumlah->setWordWrap(false);
    atas->addWidget(jumlah, 0, Qt::AlignTop);
    return w;
}

// The VAT chip and the two photo buttons, in a row that wraps.
QWidget* kendaliPengeluaran()
{
    // The order of insertion is a contract with isiKendali, which fetches the widgets by index:
    // the chip at 0, the transfer photo at 1, the invoice at 2. The chip's label is empty here
    // because it depends on the row.
    auto* wadah = new QWidget;
    auto* alir = new TataAlir(wadah, 8, 8);
    auto* chip = new BarisChip({OpsiPilihan{QStringLiteral("1"), QString()}}, true);
    chip->setObjectName(QStringLiteral("chipPpn"));
    alir->addWidget(chip);
    for (const auto& [label, nama] : {std::pair{"Bukti TF", "tombolBuktiTf"}, std::pair{"Invoice", "tombolInvoice"}}) {
        QPushButton* b = tombol::buat(QString::fromLatin1(label), tombol::Gaya::Outlined, QString());
        b->setObjectName(QString::fromLatin1(nama));
        b->setFont(theme::huruf(12, 600));
        b->setStyleSheet(QStringLiteral("padding: 6px 12px; border-radius: 10px;"));
        b->setIconSize(QSize(18, 18));
        alir->addWidget(b);
    }
    return wadah;
}

} // namespace

KartuBaris PengeluaranPribadiScreen::kartu(const Json& baris)
{
    KartuBaris k{QString()};
    // A row without an amount is shown as zero rupiah. The texts are worked out here and captured
    // by value, so the fillers do not depend on the baris reference staying valid.
    const Json* nominal = json::ambil(baris, "nominal");
    const QString ket = format::atauStrip(json::teks(baris, "keterangan"));
    const QString sub = format::atauStrip(json::teks(baris, "tanggal")) + QStringLiteral(" · ") +
                        format::atauStrip(json::teks(baris, "kategori"));
    const QString jumlah = format::formatRupiah(nominal ? *nominal : Json(0));
    k.bagian(QStringLiteral("kepalaPengeluaran"), &kepalaPengeluaran, [ket, sub, jumlah](QWidget* w) {
        teks_label::setel(w->findChild<QLabel*>(QStringLiteral("keteranganPengeluaran")), ket);
        teks_label::setel(w->findChild<QLabel*>(QStringLiteral("subPengeluaran")), sub);
        teks_label::setel(w->findChild<QLabel*>(QStringLiteral("nominalPengeluaran")), jumlah);
    });
    // The fund holder is captured together with the row, so the VAT rules applied to a card are
    // those of the list it was made from.
    k.bagian(QStringLiteral("kendaliPengeluaran"), &kendaliPengeluaran,
             [this, row = baris, pemilik = controller_.state().pemilik](QWidget* w) { isiKendali(w, row, pemilik); });
    k.nama(QStringLiteral("kartuPengeluaran"));
    return k;
}

void PengeluaranPribadiScreen::isiKendali(QWidget* w, const Json& row, const QString& pemilik)
{
    QLayout* alir = w->layout();
    // Unchecked cast by position: it holds only while kendaliPengeluaran adds the chip first.
    auto* chip = static_cast<BarisChip*>(alir->itemAt(0)->widget());
    const bool adaPpn = pengeluaran_pribadi::adaPpn(pemilik);
    kartu_baris::tampilkanBagian(chip, adaPpn, "chipPpn");
    auto* tekan = chip->findChild<QPushButton*>();
    if (adaPpn) {
        // The chip is checked only for "1". A row marked "0" and an unmarked one both look
        // unchecked and differ by label alone, and a tap on either sends "1".
        const QString ppn = json::teks(row, "ppn");
        chip->setNama(QStringLiteral("1"), pengeluaran_pribadi::labelPpn(ppn));
        {
            const QSignalBlocker blok(chip); // the row's own mark: nothing is sent
            chip->pilih(ppn == QLatin1String("1") ? QStringList{QStringLiteral("1")} : QStringList{});
        }
        const bool bisaDiubah = pengeluaran_pribadi::ppnBisaDiubah(pemilik);
        // Read-only takes both steps: ignoring the mouse stops clicks, while removing focus from
        // the children stops the keyboard from pressing the button. The chip is not disabled, and
        // setting an invalid QVariant removes the dynamic property again.
        chip->setAttribute(Qt::WA_TransparentForMouseEvents, !bisaDiubah);
        chip->setProperty("kasoraHanyaBaca", bisaDiubah ? QVariant() : QVariant(true));
        for (QWidget* c : chip->findChildren<QWidget*>())
            c->setFocusPolicy(bisaDiubah ? Qt::StrongFocus : Qt::NoFocus);
        if (bisaDiubah) {
            // The mark sent is the one the chip shows now, after the click: never the one the row was drawn with.
            const QString id = json::teks(row, "id");
            kartu_baris::saatDitekan(tekan, [this, id, tekan] {
                _ubahPpn(id, tekan->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
            });
            aksi_kit::berjalan(layanan_).ikat(chip, kunciPengeluaran(id));
        } else {
            kartu_baris::saatDitekan(tekan, {});
        }
    } else {
        kartu_baris::saatDitekan(tekan, {});
    }

    // Pairs the row's field that tells whether a photo exists with the type sent on upload. The
    // order must follow that of the buttons in kendaliPengeluaran.
    const struct {
        const char* kunci;
        const char* tipe;
    } foto[] = {{"buktiTf", "tf"}, {"buktiInvoice", "invoice"}};
    for (int i = 0; i < 2; ++i) {
        // Offset by one because the chip sits at 0: i = 0 is the "Bukti TF" button and reads
        // buktiTf.
        auto* b = static_cast<QPushButton*>(alir->itemAt(i + 1)->widget());
        // Any non-empty text counts as a photo. It changes the icon and a property, not the click
        // handler, so an existing photo can be uploaded again.
        const bool ada = !json::teks(row, foto[i].kunci).isEmpty();
        b->setIcon(ada ? ikon::icon(QStringLiteral("check_circle"), theme::c(theme::warna::sukses), 18)
                       : ikon::icon(QStringLiteral("camera_alt"), theme::c(theme::warna::tombolGaris), 18));
        b->setProperty("kasoraAdaFoto", ada);
        kartu_baris::saatDitekan(b, [this, row, tipe = QString::fromLatin1(foto[i].tipe)] { _unggahFoto(row, tipe); });
        // An upload (or a mark) of the expense still running keeps its photo buttons disabled.
        aksi_kit::berjalan(layanan_).ikat(b, kunciPengeluaran(json::teks(row, "id")));
    }
}

// The parameters are taken by value because they must live in the coroutine's frame: a successful
// upload reloads the list, and the card whose handler started this may be gone by then.
QCoro::Task<> PengeluaranPribadiScreen::_unggahFoto(Json baris, QString tipe)
{
    // Picked, read and sent under the expense's key: its buttons wait, and the door shows the outcome.
    const QString id = json::teks(baris, "id");
    // The controller lives for the whole run, so the callbacks hold it directly and need no access
    // to the screen, which they reach only through a QPointer.
    PengeluaranPribadiController* c = &controller_;
    QPointer<QWidget> konteks(this);
    pilih_foto::KirimFoto kirim = [c, id, tipe](pilih_foto::FotoTerbaca f) {
        return aksi_kit::dariGalat(c->uploadFile(id, tipe, std::move(f)));
    };
    aksi_kit::TugasTanya tugas = [konteks, kirim] {
        return pilih_foto::unggah(konteks, kirim);
    };
    auto jalan = aksi_kit::jalankanTanya(this, aksi_kit::berjalan(layanan_), kunciPengeluaran(id), std::move(tugas),
                                         QStringLiteral("File terunggah"));
    co_await std::move(jalan);
}

// Id "17" gives "pengeluaran-pribadi:17", so the mark and both photos of one expense share a key
// while other expenses stay free. The constructor passes the page the same prefix; change both
// together.
QString PengeluaranPribadiScreen::kunciPengeluaran(const QString& id)
{
    return QStringLiteral("pengeluaran-pribadi:") + id;
}

QCoro::Task<> PengeluaranPribadiScreen::_ubahPpn(QString id, QString ppn)
{
    QPointer<PengeluaranPribadiScreen> diri(this);
    PengeluaranPribadiController* c = &controller_;
    const auto hasil = co_await aksi_kit::jalankanTanya(
        this, aksi_kit::berjalan(layanan_), kunciPengeluaran(id),
        [c, id, ppn] { return aksi_kit::pasti(aksi_kit::dariGalat(c->setPpn(id, ppn))); }, QString());
    // The click has already flipped the chip, so a missing result is treated like a failure and
    // the card is redrawn from the state. On success setPpn reloads the list, which redraws it
    // anyway.
    if (diri && (!hasil || !hasil->ok()))
        tampilkan(); // the chip goes back to the mark the server holds
}

QCoro::Task<> PengeluaranPribadiScreen::_tambah()
{
    auto* form = new FormPengeluaranPribadi(kategori_, pengeluaran_pribadi::adaPpn(controller_.state().pemilik));
    PengeluaranPribadiController* c = &controller_;
    form->setMuatKategori([c] { return c->daftarKategori(); }, galatKategori_);
    QPointer<FormPengeluaranPribadi> pf(form);
    QPointer<PengeluaranPribadiScreen> diri(this);
    // A plain lambda, not a coroutine: pf is copied into the frame of _simpanForm, so nothing
    // there refers back to the lambda's captures. Both branches must yield the same task type,
    // hence tanpaAksi.
    aksi_kit::SimpanHasil simpan = [diri, pf]() -> QCoro::Task<HasilAksi> {
        return diri ? diri->_simpanForm(pf) : PengeluaranPribadiScreen::tanpaAksi();
    };
    // The new expense's save runs through the form door under its key: saved (or queued) closes the sheet and the
    // door shows it, orange when a photo failed after the save; a refusal stays in the sheet with everything typed.
    const QString judul = QStringLiteral("Tambah Pengeluaran Pribadi");
    auto tugas =
        aksi_kit::jalankanFormHasil(this, aksi_kit::berjalan(layanan_), kunciPengeluaran(QStringLiteral("baru")), judul,
                                    form, std::move(simpan), QStringLiteral("Tersimpan"), dialog_kit::Bentuk::Lembar);
    co_await std::move(tugas);
}

// Everything needed from the form is read before the first co_await, and after it only locals are
// used, so the sheet or the screen may vanish while the save runs.
QCoro::Task<HasilAksi> PengeluaranPribadiScreen::_simpanForm(QPointer<FormPengeluaranPribadi> form)
{
    if (!form)
        co_return HasilAksi::sukses();
    const QString keterangan = form->keterangan()->teks().trimmed();
    const double nominal = static_cast<double>(form->nominal()->nilai().value_or(0));
    // An empty amount field was read as 0, so it is refused here together with blank descriptions
    // and amounts of zero or less.
    if (keterangan.isEmpty() || nominal <= 0)
        co_return HasilAksi::gagal(QStringLiteral("Lengkapi keterangan dan nominal dulu")); // the sheet keeps it all
    const QString kode = form->kodeKategori();
    const std::optional<bool> ppn = form->ppn();
    const std::optional<pilih_foto::FileFoto> fotoTf = form->fotoTf();
    const std::optional<pilih_foto::FileFoto> fotoInvoice = form->fotoInvoice();
    // A photo picked earlier that can no longer be read is refused here, before anything is sent.
    for (const auto* foto : {&fotoTf, &fotoInvoice}) {
        if (*foto) {
            if (const std::optional<QString> galat = pilih_foto::periksa(**foto))
                co_return HasilAksi::gagal(*galat);
        }
    }
    auto tugas = controller_.simpan(keterangan, nominal, kode, ppn, fotoTf, fotoInvoice);
    const Json reply = co_await std::move(tugas);
    HasilAksi hasil = HasilAksi::dari(reply, QStringLiteral("Gagal menyimpan"));
    // Saved (or queued), but a photo failed after it: the sheet closes all the same and the door says so in orange.
    if (hasil.ok()) {
        // This must stay a success with a warning. A failure would keep the sheet open, and saving
        // again would record the same expense twice.
        if (const auto pesan = json::teksOpsional(reply, "_pesanFotoGagal"))
            hasil = HasilAksi::peringatan(*pesan);
    }
    co_return hasil;
}

QCoro::Task<HasilAksi> PengeluaranPribadiScreen::tanpaAksi()
{
    co_return HasilAksi::sukses();
}
