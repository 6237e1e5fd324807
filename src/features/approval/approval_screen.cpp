/*
 * Shows the controller's seven queues as tabs of cards and turns a press on a card into a
 * decision. The controller's berubah signal leads to tampilkan, which refreshes all tabs from the
 * shared state, and the lists ask kartu for their cards, new or refilled. A press goes to _tolak
 * or _setujui, which look the document up again by its identifier and run the decision under its
 * key, either directly or through a dialog. The dialogs' saves go through the simpan functions to
 * the controller, whose reload after a success brings the signal round again.
 */
#include "features/approval/approval_screen.h"

#include "core/layanan.h"
#include "features/antrean/konfirmasi_logout.h"
#include "features/approval/approval_dialog.h"
#include "features/approval/approval_kartu.h"
#include "shared/navigasi.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/daftar_kartu.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/pilihan_kit.h"
#include "shared/widgets/spinner.h"
#include "shared/widgets/teks_label.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QShortcut>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Page numbers of Halaman::tumpuk, and below those of Halaman::isi. They serve both to insert the
// pages and to select them, so pages must be inserted in ascending order: QStackedWidget appends
// when the index is beyond its end.
enum HalamanTumpuk { kSpinner = 0, kIsi = 1 };
enum HalamanIsi { kDaftar = 0, kKosong = 1 };

// Tab i, halaman_[i] and enum value i belong together, e.g. 2 is Pnl. The cast checks nothing, so
// i must lie between 0 and kJumlahJenisApproval - 1.
JenisApproval jenisKe(int i)
{
    return static_cast<JenisApproval>(i);
}

// The dialogs' saves: each reads its form and runs the decision; a refusal keeps the dialog open with its text.
QCoro::Task<HasilAksi> simpanTolak(ApprovalController* c, QPointer<FormAlasanTolak> f, JenisApproval jenis, QString id)
{
    if (!f)
        co_return HasilAksi::gagal(QStringLiteral("Dialog sudah ditutup"));
    const QString alasan = f->alasan();
    // Refused here, before anything is posted, for all seven kinds.
    if (alasan.isEmpty())
        co_return HasilAksi::gagal(QStringLiteral("Alasan penolakan wajib diisi"));
    switch (jenis) {
    case JenisApproval::Request:
        co_return co_await c->rejectRequest(id, alasan);
    case JenisApproval::Po:
        co_return co_await c->rejectPo(id, alasan);
    case JenisApproval::Pnl:
        co_return co_await c->tolakPnl(id, alasan);
    case JenisApproval::Permintaan:
        co_return co_await c->rejectPermintaan(id, alasan);
    case JenisApproval::Pot:
        co_return co_await c->rejectPot(id, alasan);
    case JenisApproval::Pelepasan:
        co_return co_await c->tolakPelepasan(id, alasan);
    case JenisApproval::BuktiInvoice:
        co_return co_await c->tolakBuktiInvoice(id, alasan);
    }
    // Reached only with a value outside the enum.
    co_return HasilAksi::gagal(hasil_aksi::tanpaPengenal());
}

QCoro::Task<HasilAksi> simpanRequest(ApprovalController* c, QPointer<FormApproveRequest> f, QString no)
{
    if (!f)
        co_return HasilAksi::gagal(QStringLiteral("Dialog sudah ditutup"));
    // The form's own check comes first; its text becomes the refusal, and nothing is posted.
    if (auto pesan = f->periksa())
        co_return HasilAksi::gagal(*pesan);
    // One snapshot of the inputs is taken before the wait, so later changes in the form cannot mix
    // into the decision.
    FormApproveRequest::Isian isi = f->isian();
    co_return co_await c->approveRequest(no, std::move(isi.itemDisetujui), isi.judulTraining, isi.kodeKategori,
                                         isi.sumberDana, isi.jumlahDisetujui);
}

QCoro::Task<HasilAksi> simpanPermintaan(ApprovalController* c, QPointer<FormApprovePermintaan> f, QString no)
{
    if (!f)
        co_return HasilAksi::gagal(QStringLiteral("Dialog sudah ditutup"));
    co_return co_await c->approvePermintaan(no, f->pemilikTransfer(), f->jumlahDisetujui());
}

QCoro::Task<HasilAksi> simpanPot(ApprovalController* c, QPointer<FormApprovePot> f, QString no)
{
    if (!f)
        co_return HasilAksi::gagal(QStringLiteral("Dialog sudah ditutup"));
    co_return co_await c->approvePot(no, f->sumberDana(), f->jumlahDisetujui());
}

// The decisions approved with one press; nothing for the kinds approved through their dialogs.
QCoro::Task<std::optional<HasilAksi>> setujuiLangsung(ApprovalController* c, JenisApproval jenis, QString id)
{
    switch (jenis) {
    case JenisApproval::Po:
        co_return co_await c->approvePo(id);
    case JenisApproval::Pnl:
        co_return co_await c->setujuiPnl(id);
    case JenisApproval::Pelepasan:
        co_return co_await c->approvePelepasan(id);
    case JenisApproval::BuktiInvoice:
        co_return co_await c->approveBuktiInvoice(id);
    // _setujui sends these three kinds to their dialogs and does not call this function for them.
    case JenisApproval::Request:
    case JenisApproval::Permintaan:
    case JenisApproval::Pot:
        break;
    }
    co_return std::nullopt;
}

} // namespace

ApprovalListScreen::ApprovalListScreen(Layanan& layanan, QWidget* parent)
    : QWidget(parent)
    , layanan_(layanan)
    , ctrl_(approvalControllerProvider(layanan))
{
    setObjectName(QStringLiteral("approvalListScreen"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);

    appBar_ = new AppBar(QStringLiteral("Approval"));
    auto* keluar = appBar_->tambahAksiIkon(QStringLiteral("logout"), QStringLiteral("Keluar"));
    keluar->setObjectName(QStringLiteral("tombolKeluar"));
    konfirmasi_logout::sambung(keluar, this, layanan_);
    connect(appBar_, &AppBar::kembali, this, [this] {
        if (Navigator* n = navigasi::dari(this))
            n->pop();
    });
    l->addWidget(appBar_);

    tab_ = new Tab;
    tab_->setObjectName(QStringLiteral("tabApproval"));
    // Scroll buttons and no eliding keep the labels whole when the seven tabs do not fit the
    // width; the count at the end of a label would be the first thing cut.
    tab_->tabBar()->setUsesScrollButtons(true);
    tab_->tabBar()->setElideMode(Qt::ElideNone);
    // The tabs are added in enum order, which jenisKe relies on. Their titles stay empty until
    // tampilkan writes them with the counts.
    for (int i = 0; i < kJumlahJenisApproval; ++i)
        tab_->addTab(buatHalaman(jenisKe(i)), QString());
    tab_->setCurrentIndex(0);
    l->addWidget(tab_, 1);

    // The body refreshes on F5 as every list does.
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    // F5 works only while the focus is in this screen or one of its children, so it does not fire
    // for other screens in the same window.
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activated, this, [this] {
        // A press during a load is ignored and does not start an overlapping one. The task is not
        // awaited: it runs on by itself, and the result arrives through berubah.
        if (!ctrl_.state().loading)
            ctrl_.muat();
    });

    connect(&ctrl_, &ApprovalController::berubah, this, &ApprovalListScreen::tampilkan);
    // The controller may already hold lists from an earlier visit, and no signal will announce
    // them, so they are shown at once.
    tampilkan();
}

// Clears the flag before the members go. _bukaApprovePot holds its own copy of the shared pointer,
// so it can still read the flag after the screen is destroyed.
ApprovalListScreen::~ApprovalListScreen()
{
    *hidup_ = false;
}

// Builds one tab page and records its parts in halaman_ for tampilkan. Widgets are created without
// a parent; the layouts and stacks they are put into take them over, and the tab widget takes the
// returned stack.
QWidget* ApprovalListScreen::buatHalaman(JenisApproval jenis)
{
    Halaman& h = halaman_[static_cast<size_t>(jenis)];
    h.tumpuk = new QStackedWidget;
    h.tumpuk->setObjectName(QStringLiteral("halamanApproval_%1").arg(static_cast<int>(jenis)));

    auto* halSpinner = new QWidget;
    auto* ls = new QVBoxLayout(halSpinner);
    ls->addStretch();
    auto* spinner = new Spinner(36, 3);
    spinner->setObjectName(QStringLiteral("spinnerApproval"));
    ls->addWidget(spinner, 0, Qt::AlignHCenter);
    ls->addStretch();
    h.tumpuk->insertWidget(kSpinner, halSpinner);

    auto* wadah = new QWidget;
    auto* lw = new QVBoxLayout(wadah);
    lw->setContentsMargins(0, 0, 0, 0);
    lw->setSpacing(0);
    // The banner has a container of its own, so that hiding the container also removes the
    // 12-pixel margins. tampilkan reaches it as the banner's parentWidget, so the banner must stay
    // its direct child.
    auto* wadahBanner = new QWidget;
    auto* lb = new QVBoxLayout(wadahBanner);
    lb->setContentsMargins(12, 12, 12, 0);
    h.banner = new ErrorBanner;
    lb->addWidget(h.banner);
    lw->addWidget(wadahBanner);
    h.isi = new QStackedWidget;
    h.daftar = new DaftarKartu;
    h.daftar->setObjectName(QStringLiteral("daftarApproval"));
    h.daftar->setPadding(QMargins(12, 7, 12, 7)); // 12 to the cards' edges
    // Both callbacks lead to kartu: without an old card it makes one, with one it refills it and
    // reports whether that worked. The captured kind lets one function serve all seven lists.
    h.daftar->setPembuat([this, jenis](int i) { return kartu(jenis, i, nullptr); });
    h.daftar->setPengisi([this, jenis](int i, QWidget* w) { return kartu(jenis, i, w) != nullptr; });
    h.kosong = new LabelTeks(approval_kartu::kalimatKosong(jenis));
    h.kosong->setObjectName(QStringLiteral("kalimatKosong"));
    h.kosong->setTextFormat(Qt::PlainText);
    h.kosong->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    h.kosong->setWordWrap(true);
    h.kosong->setStyleSheet(QStringLiteral("color: rgba(0,0,0,0.45); padding: 32px;"));
    h.isi->insertWidget(kDaftar, h.daftar);
    h.isi->insertWidget(kKosong, h.kosong);
    lw->addWidget(h.isi, 1);
    h.tumpuk->insertWidget(kIsi, wadah);
    return h.tumpuk;
}

DaftarKartu* ApprovalListScreen::daftar(JenisApproval jenis) const
{
    return halaman_[static_cast<size_t>(jenis)].daftar;
}

void ApprovalListScreen::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Show events come again, for instance when the window is restored after being minimised; the
    // setup and the first load run once per screen.
    if (sudahTampil_)
        return;
    sudahTampil_ = true;
    if (AppBar* bar = appBar_) {
        // The back button is offered only if a navigator is found and has something to pop.
        const Navigator* n = navigasi::dari(this);
        bar->setTombolKembali(n && n->bisaPop());
    }
    // Asked right after the screen is set up, not while it is being built.
    QPointer<ApprovalListScreen> diri(this);
    // Each newly opened screen loads again, even when the controller kept its lists from the last
    // visit.
    QTimer::singleShot(0, this, [diri] {
        if (diri)
            diri->ctrl_.muat();
    });
}

void ApprovalListScreen::tampilkan()
{
    const ApprovalState& s = ctrl_.state();
    // An error with empty text counts as none, so no blank banner appears.
    const bool adaError = s.error && !s.error->isEmpty();
    for (int i = 0; i < kJumlahJenisApproval; ++i) {
        const JenisApproval jenis = jenisKe(i);
        const auto& antrean = s.antrean(jenis);
        const int n = static_cast<int>(antrean.size());
        // Only the closing bracket is added here, so the label must bring the opening one: "X ("
        // with 4 rows becomes "X (4)".
        tab_->setTabText(i, approval_kartu::labelTab(jenis) + QString::number(n) + QLatin1Char(')'));
        Halaman& h = halaman_[static_cast<size_t>(i)];
        h.banner->setTeks(s.error);
        h.banner->parentWidget()->setVisible(adaError);
        h.daftar->setJumlah(n, true);
        // The error plays no part in this choice: after a failed load the banner stands above the
        // rows that were kept. While a load runs, the spinner page covers both.
        h.isi->setCurrentIndex(n == 0 ? kKosong : kDaftar);
        h.tumpuk->setCurrentIndex(s.loading ? kSpinner : kIsi);
    }
}

QWidget* ApprovalListScreen::kartu(JenisApproval jenis, int i, QWidget* lama)
{
    const auto& antrean = ctrl_.state().antrean(jenis);
    // An index outside the current queue gives no card, as the queue can be shorter than when the
    // index was issued.
    if (i < 0 || static_cast<size_t>(i) >= antrean.size())
        return nullptr;
    const Json& baris = antrean[static_cast<size_t>(i)];
    const QString id = ApprovalController::idBaris(jenis, baris);
    QPointer<ApprovalListScreen> diri(this);
    // The presses carry the document's id, not the index i: after a reload the same index may hold
    // another document. The QPointer makes a press that comes after the screen is gone do nothing.
    auto tolak = [diri, jenis, id] {
        if (diri)
            diri->_tolak(jenis, id);
    };
    auto setujui = [diri, jenis, id] {
        if (diri)
            diri->_setujui(jenis, id);
    };
    QWidget* w = lama;
    // A refill replaces the two callbacks together with the content; otherwise the buttons would
    // still act on the previous document.
    if (!w)
        w = approval_kartu::buat(jenis, baris, layanan_.apiClient(), std::move(tolak), std::move(setujui));
    else if (!approval_kartu::isiUlang(w, jenis, baris, std::move(tolak), std::move(setujui)))
        return nullptr;
    w->setProperty("kasoraJenis", static_cast<int>(jenis));
    // Nothing of the row the card showed before stays: its key, the buttons its decision disabled.
    AksiBerjalan::lepasSemua(w);
    // The order matters: the old key is released, then the buttons are reset, and only then is the
    // new key bound. Resetting after the binding would enable the buttons of a document whose
    // decision is still running. A row without an identifier keeps them disabled, with the reason
    // as tooltip.
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
        b->setEnabled(!id.isEmpty());
        b->setToolTip(id.isEmpty() ? QStringLiteral("Dokumen ini tidak punya nomor") : QString());
    }
    // Disabled while the document's decision or dialog runs, on this inbox or on one opened before.
    if (!id.isEmpty())
        aksi_kit::berjalan(layanan_).ikat(w, ApprovalController::kunciAksi(jenis, id));
    return w;
}

// Searches in queue order, so the first of several equal identifiers wins. The pointer refers to a
// row in the controller's state and is good only until that state changes; whoever needs the row
// longer must copy it.
const Json* ApprovalListScreen::barisSekarang(JenisApproval jenis, const QString& id) const
{
    for (const Json& baris : ctrl_.state().antrean(jenis))
        if (ApprovalController::idBaris(jenis, baris) == id)
            return &baris;
    return nullptr;
}

void ApprovalListScreen::_tolak(JenisApproval jenis, const QString& id)
{
    // After a reload the document may have left the queue, and then no dialog opens.
    if (!barisSekarang(jenis, id))
        return;
    aksi_kit::buka(aksi_kit::berjalan(layanan_), ApprovalController::kunciAksi(jenis, id),
                   [this, jenis, id] { return _konfirmasiTolak(jenis, id); });
}

void ApprovalListScreen::_setujui(JenisApproval jenis, const QString& id)
{
    const Json* baris = barisSekarang(jenis, id);
    if (!baris)
        return;
    AksiBerjalan& berjalan = aksi_kit::berjalan(layanan_);
    const QString kunci = ApprovalController::kunciAksi(jenis, id);
    switch (jenis) {
    case JenisApproval::Request:
        // The row is copied into the lambda because the pointer would dangle if a reload replaced
        // the queue while the dialog is open.
        aksi_kit::buka(berjalan, kunci, [this, b = *baris] { return _bukaApproveRequest(b); });
        break;
    case JenisApproval::Permintaan:
        aksi_kit::buka(berjalan, kunci, [this, b = *baris] { return _bukaApprovePermintaan(b); });
        break;
    case JenisApproval::Pot:
        aksi_kit::buka(berjalan, kunci, [this, b = *baris] { return _bukaApprovePot(b); });
        break;
    case JenisApproval::Po:
    case JenisApproval::Pnl:
    case JenisApproval::Pelepasan:
    case JenisApproval::BuktiInvoice: {
        // The direct approval captures the controller and not the screen, since the decision
        // itself needs nothing from the screen.
        ApprovalController* c = &ctrl_;
        aksi_kit::jalankanTanya(
            this, berjalan, kunci, [c, jenis, id] { return setujuiLangsung(c, jenis, id); },
            QStringLiteral("Berhasil"));
        break;
    }
    }
}

// The parameters are values, so the coroutine keeps the id after the lambda that started it is
// gone.
QCoro::Task<> ApprovalListScreen::_konfirmasiTolak(JenisApproval jenis, QString id)
{
    ApprovalController* c = &ctrl_;
    // The save and the dialog share this form; the QPointer becomes null when the form is deleted,
    // which simpanTolak checks first.
    QPointer<FormAlasanTolak> form = new FormAlasanTolak;
    auto tugas = aksi_kit::jalankanFormHasil(
        this, QStringLiteral("Alasan Penolakan ") + id, form,
        [c, form, jenis, id] { return simpanTolak(c, form, jenis, id); }, QStringLiteral("Berhasil"),
        dialog_kit::Bentuk::Dialog, QStringLiteral("Tolak"));
    // Waiting to the end keeps this task unfinished until the dialog flow is over. No member is
    // used afterwards, as the screen may be gone by then.
    co_await std::move(tugas);
}

// baris is an own copy: the dialog keeps showing the row it was opened with, even if the queue is
// reloaded behind it.
QCoro::Task<> ApprovalListScreen::_bukaApproveRequest(Json baris)
{
    ApprovalController* c = &ctrl_;
    const QString no = json::teks(baris, "no");
    QPointer<FormApproveRequest> form = new FormApproveRequest(baris);
    auto tugas = aksi_kit::jalankanFormHasil(
        this, QStringLiteral("Setujui ") + no, form, [c, form, no] { return simpanRequest(c, form, no); },
        QStringLiteral("Berhasil"), dialog_kit::Bentuk::Dialog, QStringLiteral("Setujui"));
    co_await std::move(tugas);
}

QCoro::Task<> ApprovalListScreen::_bukaApprovePermintaan(Json baris)
{
    ApprovalController* c = &ctrl_;
    const QString no = json::teks(baris, "no");
    QPointer<FormApprovePermintaan> form = new FormApprovePermintaan(baris);
    auto tugas = aksi_kit::jalankanFormHasil(
        this, QStringLiteral("Setujui ") + no, form, [c, form, no] { return simpanPermintaan(c, form, no); },
        QStringLiteral("Berhasil"), dialog_kit::Bentuk::Dialog, QStringLiteral("Setujui"));
    co_await std::move(tugas);
}

// Unlike the other two approval dialogs, this one needs an answer from the server before its form
// can be built, so the screen can disappear between the press and the dialog.
QCoro::Task<> ApprovalListScreen::_bukaApprovePot(Json baris)
{
    QPointer<ApprovalListScreen> diri(this);
    // Copied before the wait, because hidup_ itself is a member and cannot be read once the screen
    // is destroyed.
    const std::shared_ptr<bool> hidup = hidup_;
    ApprovalController* c = &ctrl_;
    const QString no = json::teks(baris, "no");
    const Json sumber = co_await c->daftarSumberDana();
    // Both checks are needed: the flag covers the time during destruction when the QPointer is
    // still set. Everything below uses this as the dialog's parent, so it must come after them.
    if (!diri || !*hidup)
        co_return;
    // The form receives the reply as it came, without a check of "ok" here.
    QPointer<FormApprovePot> form = new FormApprovePot(baris, sumber);
    auto tugas = aksi_kit::jalankanFormHasil(
        this, QStringLiteral("Setujui ") + no, form, [c, form, no] { return simpanPot(c, form, no); },
        QStringLiteral("Berhasil"), dialog_kit::Bentuk::Dialog, QStringLiteral("Setujui"));
    co_await std::move(tugas);
}
