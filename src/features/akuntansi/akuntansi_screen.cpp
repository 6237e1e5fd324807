/*
 * Shows the accounting hub: an app bar, an error banner and five tabs of lists, all drawn from the
 * state of one shared controller that outlives the screen. Data flows one way: an action calls the
 * controller, the controller changes its state, and its signal makes tampilkan hand the new rows
 * to the tabs. Taps on cards and buttons run as coroutines that open menus, sheets or other pages,
 * and they check that the screen still exists before touching it after a wait. Writes run under a
 * key in a set of running actions, which keeps a second press from sending the same write again.
 */
#include "features/akuntansi/akuntansi_screen.h"

#include "core/hasil_aksi.h"
#include "core/layanan.h"
#include "features/akuntansi/akuntansi_dialog.h"
#include "features/akuntansi/akuntansi_laporan.h"
#include "features/akuntansi/akuntansi_provider.h"
#include "shared/format.h"
#include "shared/ikon.h"
#include "shared/navigasi.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/dialog_alasan.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/kartu_baris.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/pil_status.h"
#include "shared/widgets/pilihan_kit.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tile_daftar.h"
#include "shared/widgets/tombol.h"
#include "shared/widgets/tombol_melayang.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace {

// Compared letter for letter with the server's `status`; any other text is handled as a journal
// that can no longer be edited, deleted or posted.
const QString kDraft = QStringLiteral("Draft");

// Yields nothing on success, else the message to show. The form's own check comes first, so
// invalid input never reaches the server.
QCoro::Task<std::optional<QString>> simpanAkun(AkuntansiController* ctrl, QPointer<FormAkun> f)
{
    if (!f)
        co_return QStringLiteral("Gagal menyimpan");
    if (const auto pesan = f->periksa())
        co_return pesan;
    // What is needed from the form is read before the wait; the form isn't touched after it, since
    // its sheet may be gone by then.
    Json form = f->form();
    auto tugas = f->edit() ? ctrl->ubahAkun(f->kodeTersimpan(), std::move(form)) : ctrl->tambahAkun(std::move(form));
    co_return co_await std::move(tugas);
}

// The key of a journal's writes (posting, delete, reversal) on the whole-run set.
QString kunciJurnal(const QString& no)
{
    // The prefix differs from the "jurnal:" of the journal tab's rows, so the two kinds of key
    // can't collide in the shared set: journal 7 gives "jurnal-aksi:7" here.
    return QStringLiteral("jurnal-aksi:") + no;
}

// The reversing journal of a posted one; the outcome names the new journal.
QCoro::Task<HasilAksi> buatPembalik(AkuntansiController* ctrl, QString noJurnal, QString keterangan)
{
    auto tugas = ctrl->jurnalPembalik(std::move(noJurnal), std::move(keterangan));
    const Json balasan = co_await std::move(tugas);
    HasilAksi hasil = HasilAksi::dari(balasan, QStringLiteral("Gagal membuat jurnal pembalik"));
    // Only a success gets this text; a failure keeps the message taken from the reply or the
    // fallback. A reply with noJurnal 8 reads "Jurnal pembalik 8 dibuat".
    if (hasil.jenis == HasilAksi::Jenis::Ok)
        hasil.pesan = QStringLiteral("Jurnal pembalik ") + json::teks(balasan, "noJurnal") + QStringLiteral(" dibuat");
    co_return hasil;
}

// The reversal as the door's task: its note (optional), then the write.
QCoro::Task<std::optional<HasilAksi>> mintaPembalik(QPointer<QWidget> konteks, AkuntansiController* ctrl, QString no)
{
    dialog_alasan::Isian isian;
    isian.label = QStringLiteral("Keterangan (opsional)");
    isian.maks = 0;
    // A blank note has to be submitted like any other, since the label calls it optional.
    isian.kosong = dialog_alasan::Isian::Kosong::Kirim;
    // The lambda copies the journal number on each call instead of moving it out, so a second
    // attempt from the same dialog still has it.
    dialog_alasan::KirimHasil kirim = [ctrl, no](QString ket) {
        return buatPembalik(ctrl, no, std::move(ket));
    };
    auto minta = dialog_alasan::mintaAksi(konteks, QStringLiteral("Buat Jurnal Pembalik"), QStringLiteral("Buat"),
                                          std::move(kirim), std::move(isian));
    co_return co_await std::move(minta);
}

// The delete as the door's task: confirmed first.
QCoro::Task<std::optional<HasilAksi>> tanyaHapusJurnal(QPointer<QWidget> konteks, AkuntansiController* ctrl, QString no)
{
    auto tanya = dialog_kit::konfirmasiHapus(konteks, QStringLiteral("Hapus Jurnal?"), QString());
    const bool ya = co_await std::move(tanya);
    // The widget may have been destroyed while the question was open. The empty result means that
    // nothing was sent, which the detail sheet tells apart from an outcome.
    if (!konteks || !ya)
        co_return std::nullopt;
    auto tugas = aksi_kit::dariGalat(ctrl->hapusJurnal(std::move(no)));
    co_return co_await std::move(tugas);
}

} // namespace

AkuntansiScreen::AkuntansiScreen(Layanan& layanan, QWidget* parent)
    : QWidget(parent)
    , layanan_(layanan)
    , ctrl_(akuntansiControllerProvider(layanan))
{
    setObjectName(QStringLiteral("akuntansiScreen"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);

    appBar_ = new AppBar(QStringLiteral("Akuntansi"));
    auto* otomatis = appBar_->tambahAksiIkon(QStringLiteral("autorenew"), QStringLiteral("Jurnal Otomatis"));
    otomatis->setObjectName(QStringLiteral("tombolJurnalOtomatis"));
    connect(otomatis, &QToolButton::clicked, this, [this] {
        if (Navigator* n = navigasi::dari(this))
            n->push(QStringLiteral("/akuntansi/jurnal-otomatis")); // nothing is reloaded when it closes
    });
    auto* muat = appBar_->tambahAksiIkon(QStringLiteral("refresh"), QStringLiteral("Muat ulang (F5)"));
    muat->setObjectName(QStringLiteral("tombolMuatUlang"));
    // A press during a load is ignored, which saves five needless requests. The task may be
    // dropped: a QCoro coroutine runs on without being awaited, and its result arrives through the
    // controller's signal.
    connect(muat, &QToolButton::clicked, this, [this] {
        if (!ctrl_.state().loading)
            ctrl_.muat();
    });
    l->addWidget(appBar_);

    auto* wadahBanner = new QWidget;
    wadahBanner->setObjectName(QStringLiteral("wadahBanner"));
    auto* lb = new QVBoxLayout(wadahBanner);
    lb->setContentsMargins(12, 12, 12, 12);
    banner_ = new ErrorBanner;
    lb->addWidget(banner_);
    l->addWidget(wadahBanner);

    tab_ = new Tab;
    tab_->setObjectName(QStringLiteral("tabAkuntansi"));
    // Scroll buttons together with no eliding keep the five titles readable in a narrow window:
    // the bar scrolls instead of cutting the text.
    tab_->tabBar()->setUsesScrollButtons(true);
    tab_->tabBar()->setElideMode(Qt::ElideNone);
    // Each tab: its title, its empty sentence, and the prefix of its rows' keys in the whole-run set.
    const std::array<std::array<QString, 3>, kJumlahTab> tabs{{
        {QStringLiteral("COA"), QStringLiteral("Belum ada akun."), QStringLiteral("akun:")},
        {QStringLiteral("Jurnal"), QStringLiteral("Belum ada jurnal."), QStringLiteral("jurnal:")},
        {QStringLiteral("Trial Balance"), QStringLiteral("Belum ada data trial balance."),
         QStringLiteral("trial-balance:")},
        {QStringLiteral("Neraca"), QStringLiteral("Belum ada data neraca."), QStringLiteral("neraca:")},
        {QStringLiteral("Laba Rugi"), QStringLiteral("Belum ada data laba rugi."), QStringLiteral("laba-rugi:")},
    }};
    // The position in the table is the tab index, so its order has to match the TabAkuntansi
    // constants used with halaman below.
    for (int i = 0; i < kJumlahTab; ++i) {
        const auto& [judul, kosong, awalan] = tabs[static_cast<std::size_t>(i)];
        auto* h = new HalamanDaftar(layanan, awalan, judul, kosong);
        h->appBar()->hide(); // the hub's own bar stands above the tabs
        // The index is captured by value, since the loop variable is gone when the list calls
        // this.
        h->setMuat([this, i] { return muatPertama(i); });
        halaman_[static_cast<std::size_t>(i)] = h;
        tab_->addTab(h, judul);
    }
    halaman(kCoa)->setObjectName(QStringLiteral("tabCoa"));
    // The same field feeds kunciAksi in _setAktif and _bukaFormAkun, so the rows and their running
    // actions go by one value.
    halaman(kCoa)->setPengenal("kodeAkun");
    halaman(kCoa)->setPembuatKartu([this](const Json& r, int) { return _kartuAkun(r); });
    // The filler puts new data into a card that already exists, so a refresh needn't build each
    // one again; it has to set whatever the builder sets, or a reused card would show parts of its
    // former row.
    halaman(kCoa)->setPengisiKartu([this](const Json& r, int, QWidget* w) { return _isiKartuAkun(r, w); });
    halaman(kJurnal)->setObjectName(QStringLiteral("tabJurnal"));
    halaman(kJurnal)->setPengenal("noJurnal");
    halaman(kJurnal)->setPembuatKartu([this](const Json& r, int) { return _kartuJurnal(r); });
    halaman(kJurnal)->setPengisiKartu([this](const Json& r, int, QWidget* w) { return _isiKartuJurnal(r, w); });
    halaman(kTrialBalance)->setObjectName(QStringLiteral("tabTrialBalance"));
    halaman(kNeraca)->setObjectName(QStringLiteral("tabNeraca"));
    halaman(kLabaRugi)->setObjectName(QStringLiteral("tabLabaRugi"));
    // One builder serves the three reports because the kind stored in each row picks the widget.
    // On reuse, isi answers false for a widget made for another kind, such as a total line offered
    // to an account card.
    for (TabAkuntansi t : {kTrialBalance, kNeraca, kLabaRugi}) {
        halaman(t)->setPembuatKartu([](const Json& r, int) { return akuntansi_laporan::buat(r); });
        halaman(t)->setPengisiKartu([](const Json& r, int, QWidget* w) { return akuntansi_laporan::isi(w, r); });
    }
    l->addWidget(tab_, 1);

    fab_ = new TombolMelayang(this, QStringLiteral("Akun"), QStringLiteral("add"));
    fab_->tombol()->setObjectName(QStringLiteral("tombolMelayangAkuntansi"));
    fab_->ikutiTab(tab_);
    connect(fab_->tombol(), &QPushButton::clicked, this, [this] {
        // The index is read at the time of the press, as one button serves two tabs. On the report
        // tabs neither branch applies.
        if (tab_->currentIndex() == kCoa)
            _bukaFormAkun();
        else if (tab_->currentIndex() == kJurnal)
            _bukaEditor(QString());
    });
    connect(tab_, &QTabWidget::currentChanged, this, &AkuntansiScreen::ikutiTab);
    // Run by hand once: the tab widget announced its first current tab while the pages were being
    // added, before this connection existed.
    ikutiTab(tab_->currentIndex());

    connect(&ctrl_, &AkuntansiController::berubah, this, &AkuntansiScreen::tampilkan);
    // The controller may already hold data from an earlier visit, and no signal would come for it.
    // This has to stay last, because it uses the banner and all five pages.
    tampilkan();
}

AkuntansiScreen::~AkuntansiScreen() = default;

QCoro::Task<> AkuntansiScreen::muatPertama(int indeks)
{
    // Each tab's list runs this when it is first shown: only the first of them loads (the hub's opening), the
    // others come onto the data already there. F5 in a tab reloads.
    auto& sudah = sudahTampil_[static_cast<std::size_t>(indeks)];
    // Opening on COA marks that tab and loads. Showing Jurnal for the first time then marks it and
    // returns, as dimuat_ is set. The next call for Jurnal finds it marked and loads, which is how
    // F5 gets through.
    if (!sudah) {
        sudah = true;
        if (dimuat_)
            co_return;
    }
    // Set before the wait, so a tab first shown while the opening load is still running doesn't
    // start another.
    dimuat_ = true;
    co_await ctrl_.muat();
}

void AkuntansiScreen::ikutiTab(int indeks)
{
    QPushButton* b = fab_->tombol();
    const bool coa = indeks == kCoa;
    // Only accounts and journals can be added by hand, so the button disappears on the report
    // tabs; the text it gets there is not seen.
    b->setVisible(coa || indeks == kJurnal);
    b->setText(coa ? QStringLiteral("Akun") : QStringLiteral("Jurnal"));
    b->setProperty("kasoraLabel", b->text());
}

void AkuntansiScreen::tampilkan()
{
    // Everything is redrawn from the state on each change, so this can be called at any time and
    // in any order with the loads.
    const AkuntansiState& s = ctrl_.state();
    banner_->setTeks(s.error);
    // The wrapper is hidden, not just the banner, because its 12 pixel margins would otherwise
    // leave an empty strip above the tabs.
    banner_->parentWidget()->setVisible(s.error && !s.error->isEmpty());
    // The shared error is already in the banner, so the lists get none of their own. The journal
    // tab is the exception, as its read can fail while the rest succeeds.
    halaman(kCoa)->tampilkan(s.loading, std::nullopt, s.akun);
    halaman(kJurnal)->tampilkan(s.loading, s.errorJurnal, s.jurnal);
    halaman(kTrialBalance)->tampilkan(s.loading, std::nullopt, akuntansi_laporan::barisTrialBalance(s.trialBalance));
    halaman(kNeraca)->tampilkan(s.loading, std::nullopt, akuntansi_laporan::barisNeraca(s.neraca));
    halaman(kLabaRugi)->tampilkan(s.loading, std::nullopt, akuntansi_laporan::barisLabaRugi(s.labaRugi));
}

QCoro::Task<> AkuntansiScreen::_bukaAksiAkun(Json akun)
{
    QPointer<AkuntansiScreen> diri(this);
    // Read from the copy of the account this menu was opened for; _setAktif gets the same copy, so
    // the action matches the label that was chosen even if a reload came in between.
    const bool aktif = akuntansi::akunAktif(akun);
    QList<dialog_kit::Opsi> opsi{
        {QStringLiteral("Ubah Akun"), QStringLiteral("edit")},
        {QStringLiteral("Buku Besar"), QStringLiteral("list_alt")},
        {aktif ? QStringLiteral("Nonaktifkan Akun") : QStringLiteral("Aktifkan Akun"),
         aktif ? QStringLiteral("block") : QStringLiteral("check")},
    };
    const QString judul = json::teks(akun, "kodeAkun") + QStringLiteral(", ") + json::teks(akun, "namaAkun");
    auto tugas = dialog_kit::pilih(this, judul, std::move(opsi));
    const std::optional<int> pilihan = co_await std::move(tugas);
    // No choice means that the menu was dismissed.
    if (!diri || !pilihan)
        co_return;
    // The numbers are positions in the option list above, so adding or moving an option means
    // changing these branches too.
    if (*pilihan == 0)
        co_await _bukaFormAkun(std::move(akun));
    else if (*pilihan == 1)
        co_await _bukaBukuBesar(std::move(akun));
    else if (*pilihan == 2)
        co_await _setAktif(std::move(akun));
}

QCoro::Task<> AkuntansiScreen::_setAktif(Json akun)
{
    const QString kode = json::teks(akun, "kodeAkun");
    // The wanted state is the opposite of the present one: an active account gives false, which
    // deactivates it.
    const bool aktif = !akuntansi::akunAktif(akun);
    // One change at a time per account: its card stays disabled until the answer is in.
    auto tugas = aksi_kit::jalankanTanya(
        this, halaman(kCoa)->berjalan(), halaman(kCoa)->kunciAksi(kode),
        [this, kode, aktif] { return aksi_kit::pasti(aksi_kit::dariGalat(ctrl_.setAktifAkun(kode, aktif))); },
        QStringLiteral("Status akun diubah"));
    co_await std::move(tugas);
}

QCoro::Task<> AkuntansiScreen::_bukaFormAkun(Json akun)
{
    QPointer<AkuntansiScreen> diri(this);
    auto* form = new FormAkun(akun);
    // The save holds this guarded pointer instead of the raw one, so a sheet that is gone leads to
    // simpanAkun's failure text and not to a dangling form.
    QPointer<FormAkun> f(form);
    AkuntansiController* ctrl = &ctrl_; // lives for the whole run
    // Captures the controller and not the screen, so a save under way doesn't depend on the screen
    // staying open.
    aksi_kit::SimpanHasil simpan = [ctrl, f] {
        return aksi_kit::dariGalat(simpanAkun(ctrl, f));
    };
    const QString judul = form->edit() ? QStringLiteral("Ubah Akun") : QStringLiteral("Tambah Akun");
    // The account's key (a new one has its own): the sheet opened again while its save runs cannot send it twice. A
    // refused or failed save keeps the sheet open with everything typed and its message.
    HalamanDaftar* coa = halaman(kCoa);
    // For an existing account this is the key _setAktif uses as well, so saving its form and
    // switching its status count as the same running action.
    const QString kunci = coa->kunciAksi(form->edit() ? json::teks(akun, "kodeAkun") : QStringLiteral("baru"));
    auto tugas = aksi_kit::jalankanFormHasil(this, coa->berjalan(), kunci, judul, form, std::move(simpan),
                                             QStringLiteral("Tersimpan"), dialog_kit::Bentuk::Lembar);
    co_await std::move(tugas);
}

QCoro::Task<> AkuntansiScreen::_bukaEditor(QString noJurnal)
{
    QPointer<AkuntansiScreen> diri(this);
    Navigator* n = navigasi::dari(this);
    if (!n)
        co_return;
    // An empty number opens the editor for a new journal, with null as its argument; otherwise the
    // argument carries the number of the journal to edit.
    Json extra = nullptr;
    if (!noJurnal.isEmpty()) {
        extra = Json::object();
        extra["noJurnal"] = json::s(noJurnal);
    }
    auto tugas = n->push(QStringLiteral("/akuntansi/jurnal"), std::move(extra));
    const Json hasil = co_await std::move(tugas);
    // Only a result of true from the editor leads to a reload; leaving it in another way keeps the
    // lists as they are.
    if (!diri || !json::benar(hasil))
        co_return;
    co_await ctrl_.muat();
}

QCoro::Task<> AkuntansiScreen::_bukaBukuBesar(Json akun)
{
    // No guard for the screen is needed in this method, as nothing of it is used after the wait.
    Navigator* n = navigasi::dari(this);
    if (!n)
        co_return;
    Json extra = Json::object();
    extra["kodeAkun"] = json::s(json::teks(akun, "kodeAkun"));
    extra["namaAkun"] = json::s(json::teks(akun, "namaAkun"));
    auto tugas = n->push(QStringLiteral("/akuntansi/buku-besar"), std::move(extra));
    co_await std::move(tugas);
}

QCoro::Task<> AkuntansiScreen::_bukaDetailJurnal(Json jurnal)
{
    QPointer<AkuntansiScreen> diri(this);
    // Only the number is taken from the row. The journal is read anew, so the status that decides
    // the buttons is the server's present one and not that of a list loaded earlier.
    const QString no = json::teks(jurnal, "noJurnal");
    auto tugasDetail = ctrl_.detailJurnal(no);
    const Json reply = co_await std::move(tugasDetail);
    if (!diri)
        co_return;
    if (!json::benar(reply, "ok")) {
        message_bar::galat(this, hasil_aksi::pesan(reply, QStringLiteral("Gagal memuat jurnal")));
        co_return;
    }
    // Held by reference, which works across the waits below because the reply lives in this
    // coroutine's frame until the end.
    const Json& data = json::objek(reply, "data");
    const bool draft = json::teks(data, "status") == kDraft;

    auto* panel = new dialog_kit::Panel(this, akuntansi::judulDetail(data), dialog_kit::Bentuk::Lembar);
    // The user can close the sheet while a write is running, so the code after a wait goes through
    // this pointer and not through `panel`.
    QPointer<dialog_kit::Panel> p(panel);
    panel->isi()->addWidget(new IsiDetailJurnal(data));
    // These labels are also the values the loop below compares, so a button and its branch have to
    // share the same constant.
    const QString kEdit = QStringLiteral("Edit");
    const QString kPosting = QStringLiteral("Posting");
    const QString kHapus = QStringLiteral("Hapus");
    const QString kPembalik = QStringLiteral("Buat Jurnal Pembalik");
    // A draft can still be deleted, edited or posted. Any other journal stays as it is and can
    // only be offset by a reversing one.
    if (draft) {
        auto* hapus = tombol::buat(kHapus, tombol::Gaya::Outlined, QStringLiteral("delete"));
        hapus->setObjectName(QStringLiteral("tombolHapusJurnal"));
        tombol::setBahaya(hapus);
        panel->tambahTombolAksi(hapus);
        auto* edit = tombol::buat(kEdit, tombol::Gaya::Outlined, QStringLiteral("edit"));
        edit->setObjectName(QStringLiteral("tombolEditJurnal"));
        // Edit is added with a value and reaches the loop as the closing of the sheet, so the
        // editor opens once the sheet is out of the way. The other buttons report a press while it
        // stays open.
        panel->tambahTombol(edit, kEdit);
        auto* posting = tombol::buat(kPosting, tombol::Gaya::Filled, QStringLiteral("check"));
        posting->setObjectName(QStringLiteral("tombolPostingJurnal"));
        panel->tambahTombolAksi(posting);
    } else {
        auto* balik = tombol::buat(kPembalik, tombol::Gaya::Outlined, QStringLiteral("undo"));
        balik->setObjectName(QStringLiteral("tombolJurnalPembalik"));
        panel->tambahTombolAksi(balik);
    }
    // The journal's writes disable its buttons while they run, here and on a sheet opened again for it.
    for (QPushButton* b : panel->findChildren<QPushButton*>()) {
        // Picked by object name, so that other buttons of the panel, which start no write, aren't
        // disabled along with these.
        const QString nama = b->objectName();
        if (nama == QLatin1String("tombolHapusJurnal") || nama == QLatin1String("tombolEditJurnal") ||
            nama == QLatin1String("tombolPostingJurnal") || nama == QLatin1String("tombolJurnalPembalik"))
            aksi_kit::berjalan(layanan_).ikat(b, kunciJurnal(no));
    }
    panel->tampil();

    // Each pass handles one event. The loop ends when the sheet closes, the screen goes away or an
    // action has brought an outcome.
    while (true) {
        const dialog_kit::Panel::Kejadian k = co_await panel->tungguKejadian();
        if (!diri)
            co_return;
        if (k.tutup || !p) {
            // Every other way of closing, such as dismissing the sheet, carries a different value
            // and simply ends here.
            if (k.nilai.toString() == kEdit)
                co_await _bukaEditor(no);
            co_return;
        }
        const QString aksi = k.nilai.toString();
        aksi_kit::TugasTanya tugas;
        // Left empty for the reversal, whose outcome brings its own text with the number of the
        // new journal.
        QString sukses;
        AkuntansiController* c = &ctrl_;
        if (aksi == kPosting) {
            // Only prepared here; the write starts when jalankanTanya calls it, after the key has
            // been taken into account.
            tugas = [c, no] {
                return aksi_kit::pasti(aksi_kit::dariGalat(c->postingJurnal(no)));
            };
            sukses = QStringLiteral("Jurnal diposting");
        } else if (aksi == kHapus) {
            tugas = [this, c, no] {
                return tanyaHapusJurnal(this, c, no);
            };
            sukses = QStringLiteral("Jurnal dihapus");
        } else if (aksi == kPembalik) {
            // The note's dialog runs the reversal: a refusal keeps it open with the note as typed.
            tugas = [this, c, no] {
                return mintaPembalik(this, c, no);
            };
        } else {
            // An event with an unknown value is ignored and the next one awaited.
            continue;
        }
        // One press, one write: the journal's key runs on the whole-run set, so the sheet's buttons (and a sheet
        // opened again for it) wait for the answer.
        auto jalan =
            aksi_kit::jalankanTanya(this, aksi_kit::berjalan(layanan_), kunciJurnal(no), std::move(tugas), sukses);
        const std::optional<HasilAksi> hasil = co_await std::move(jalan);
        if (!diri)
            co_return;
        // No outcome, for instance after a delete that wasn't confirmed, leaves the sheet open for
        // another choice.
        if (!hasil)
            continue;
        // The sheet still shows the journal as it was before the action, so it is closed, unless
        // the user has already done so during the wait.
        if (p)
            p->tutup(QVariant());
        co_return;
    }
}
