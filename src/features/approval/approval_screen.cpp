#include "features/approval/approval_screen.h"

#include "core/layanan.h"
#include "features/antrean/konfirmasi_logout.h"
#include "features/approval/approval_dialog.h"
#include "features/approval/approval_kartu.h"
#include "shared/navigasi.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/daftar_kartu.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/pilihan_kit.h"
#include "shared/widgets/spinner.h"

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

enum HalamanTumpuk { kSpinner = 0, kIsi = 1 };
enum HalamanIsi { kDaftar = 0, kKosong = 1 };

QString kunciLayar(JenisApproval jenis, const QString& id)
{
    return QString::number(static_cast<int>(jenis)) + QLatin1Char('|') + id;
}

JenisApproval jenisKe(int i)
{
    return static_cast<JenisApproval>(i);
}

// The dialogs' saves: each reads its form and runs the decision; a message keeps the dialog open.
QCoro::Task<std::optional<QString>> simpanTolak(ApprovalController* c, QPointer<FormAlasanTolak> f, JenisApproval jenis,
                                                QString id)
{
    if (!f)
        co_return QStringLiteral("Dialog sudah ditutup");
    const QString alasan = f->alasan();
    if (alasan.isEmpty())
        co_return QStringLiteral("Alasan penolakan wajib diisi");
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
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> simpanRequest(ApprovalController* c, QPointer<FormApproveRequest> f, QString no)
{
    if (!f)
        co_return QStringLiteral("Dialog sudah ditutup");
    if (auto pesan = f->periksa())
        co_return pesan;
    FormApproveRequest::Isian isi = f->isian();
    co_return co_await c->approveRequest(no, std::move(isi.itemDisetujui), isi.judulTraining, isi.kodeKategori,
                                         isi.sumberDana, isi.jumlahDisetujui);
}

QCoro::Task<std::optional<QString>> simpanPermintaan(ApprovalController* c, QPointer<FormApprovePermintaan> f,
                                                     QString no)
{
    if (!f)
        co_return QStringLiteral("Dialog sudah ditutup");
    co_return co_await c->approvePermintaan(no, f->pemilikTransfer(), f->jumlahDisetujui());
}

QCoro::Task<std::optional<QString>> simpanPot(ApprovalController* c, QPointer<FormApprovePot> f, QString no)
{
    if (!f)
        co_return QStringLiteral("Dialog sudah ditutup");
    co_return co_await c->approvePot(no, f->sumberDana(), f->jumlahDisetujui());
}

QCoro::Task<std::optional<QString>> setujuiLangsung(ApprovalController* c, JenisApproval jenis, QString id)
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
    case JenisApproval::Request:
    case JenisApproval::Permintaan:
    case JenisApproval::Pot:
        break; // approved through their dialogs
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
    tab_->tabBar()->setUsesScrollButtons(true);
    tab_->tabBar()->setElideMode(Qt::ElideNone);
    for (int i = 0; i < kJumlahJenisApproval; ++i)
        tab_->addTab(buatHalaman(jenisKe(i)), QString());
    tab_->setCurrentIndex(0);
    l->addWidget(tab_, 1);

    // The body refreshes on F5 as every list does.
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activated, this, [this] {
        if (!ctrl_.state().loading)
            ctrl_.muat();
    });

    connect(&ctrl_, &ApprovalController::berubah, this, &ApprovalListScreen::tampilkan);
    connect(&ctrl_, &ApprovalController::keputusanBerubah, this, &ApprovalListScreen::segarkanTombol);
    tampilkan();
}

ApprovalListScreen::~ApprovalListScreen()
{
    *hidup_ = false;
}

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
    h.daftar->setPembuat([this, jenis](int i) { return kartu(jenis, i, nullptr); });
    h.daftar->setPengisi([this, jenis](int i, QWidget* w) { return kartu(jenis, i, w) != nullptr; });
    h.kosong = new QLabel(approval_kartu::kalimatKosong(jenis));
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
    if (sudahTampil_)
        return;
    sudahTampil_ = true;
    if (AppBar* bar = appBar_) {
        const Navigator* n = navigasi::dari(this);
        bar->setTombolKembali(n && n->bisaPop());
    }
    // Asked right after the screen is set up, not while it is being built.
    QPointer<ApprovalListScreen> diri(this);
    QTimer::singleShot(0, this, [diri] {
        if (diri)
            diri->ctrl_.muat();
    });
}

void ApprovalListScreen::tampilkan()
{
    const ApprovalState& s = ctrl_.state();
    const bool adaError = s.error && !s.error->isEmpty();
    for (int i = 0; i < kJumlahJenisApproval; ++i) {
        const JenisApproval jenis = jenisKe(i);
        const auto& antrean = s.antrean(jenis);
        const int n = static_cast<int>(antrean.size());
        tab_->setTabText(i, approval_kartu::labelTab(jenis) + QString::number(n) + QLatin1Char(')'));
        Halaman& h = halaman_[static_cast<size_t>(i)];
        h.banner->setTeks(s.error);
        h.banner->parentWidget()->setVisible(adaError);
        h.daftar->setJumlah(n, true);
        h.isi->setCurrentIndex(n == 0 ? kKosong : kDaftar);
        h.tumpuk->setCurrentIndex(s.loading ? kSpinner : kIsi);
    }
}

QWidget* ApprovalListScreen::kartu(JenisApproval jenis, int i, QWidget* lama)
{
    const auto& antrean = ctrl_.state().antrean(jenis);
    if (i < 0 || static_cast<size_t>(i) >= antrean.size())
        return nullptr;
    const Json& baris = antrean[static_cast<size_t>(i)];
    QPointer<ApprovalListScreen> diri(this);
    auto tolak = [diri, jenis, baris] {
        if (diri)
            diri->_tolak(jenis, baris);
    };
    auto setujui = [diri, jenis, baris] {
        if (diri)
            diri->_setujui(jenis, baris);
    };
    QWidget* w = lama;
    if (!w)
        w = approval_kartu::buat(jenis, baris, layanan_.apiClient(), std::move(tolak), std::move(setujui));
    else if (!approval_kartu::isiUlang(w, jenis, baris, std::move(tolak), std::move(setujui)))
        return nullptr;
    w->setProperty("kasoraJenis", static_cast<int>(jenis));
    const QString id = ApprovalController::idBaris(jenis, baris);
    const bool kunci = terkunci(jenis, id);
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
        b->setEnabled(!kunci && !id.isEmpty());
        b->setToolTip(id.isEmpty() ? QStringLiteral("Dokumen ini tidak punya nomor") : QString());
    }
    return w;
}

bool ApprovalListScreen::terkunci(JenisApproval jenis, const QString& id) const
{
    return ctrl_.sedangDiputuskan(jenis, id) || membuka_.contains(kunciLayar(jenis, id));
}

void ApprovalListScreen::segarkanTombol(JenisApproval jenis, const QString& id)
{
    DaftarKartu* d = daftar(jenis);
    const bool kunci = terkunci(jenis, id);
    for (int i : d->barisTerbuat()) {
        QWidget* w = d->widgetBaris(i);
        if (!w || w->property("kasoraNomor").toString() != id)
            continue;
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
            b->setEnabled(!kunci && !id.isEmpty());
    }
}

void ApprovalListScreen::_tolak(JenisApproval jenis, const Json& baris)
{
    const QString id = ApprovalController::idBaris(jenis, baris);
    if (id.isEmpty() || terkunci(jenis, id))
        return;
    _kunciSelama(jenis, id, _konfirmasiTolak(jenis, id));
}

void ApprovalListScreen::_setujui(JenisApproval jenis, const Json& baris)
{
    const QString id = ApprovalController::idBaris(jenis, baris);
    if (id.isEmpty() || terkunci(jenis, id))
        return;
    switch (jenis) {
    case JenisApproval::Request:
        _kunciSelama(jenis, id, _bukaApproveRequest(baris));
        break;
    case JenisApproval::Permintaan:
        _kunciSelama(jenis, id, _bukaApprovePermintaan(baris));
        break;
    case JenisApproval::Pot:
        _kunciSelama(jenis, id, _bukaApprovePot(baris));
        break;
    case JenisApproval::Po:
    case JenisApproval::Pnl:
    case JenisApproval::Pelepasan:
    case JenisApproval::BuktiInvoice:
        _setujuiLangsung(jenis, id);
        break;
    }
}

QCoro::Task<> ApprovalListScreen::_kunciSelama(JenisApproval jenis, QString id, QCoro::Task<> langkah)
{
    QPointer<ApprovalListScreen> diri(this);
    const std::shared_ptr<bool> hidup = hidup_;
    const QString k = kunciLayar(jenis, id);
    membuka_.insert(k);
    segarkanTombol(jenis, id);
    co_await std::move(langkah);
    if (!diri || !*hidup)
        co_return;
    membuka_.remove(k);
    segarkanTombol(jenis, id);
}

QCoro::Task<> ApprovalListScreen::_setujuiLangsung(JenisApproval jenis, QString id)
{
    QPointer<ApprovalListScreen> diri(this);
    const std::shared_ptr<bool> hidup = hidup_;
    auto tugas = setujuiLangsung(&ctrl_, jenis, id);
    const std::optional<QString> hasil = co_await std::move(tugas);
    if (!diri || !*hidup)
        co_return;
    _tampilkanHasil(hasil);
}

QCoro::Task<> ApprovalListScreen::_konfirmasiTolak(JenisApproval jenis, QString id)
{
    ApprovalController* c = &ctrl_;
    QPointer<FormAlasanTolak> form = new FormAlasanTolak;
    auto tugas = aksi_kit::jalankanFormHasil(
        this, QStringLiteral("Alasan Penolakan ") + id, form,
        [c, form, jenis, id] { return aksi_kit::dariGalat(simpanTolak(c, form, jenis, id)); },
        QStringLiteral("Berhasil"), dialog_kit::Bentuk::Dialog, QStringLiteral("Tolak"));
    co_await std::move(tugas);
}

QCoro::Task<> ApprovalListScreen::_bukaApproveRequest(Json baris)
{
    ApprovalController* c = &ctrl_;
    const QString no = json::teks(baris, "no");
    QPointer<FormApproveRequest> form = new FormApproveRequest(baris);
    auto tugas = aksi_kit::jalankanFormHasil(
        this, QStringLiteral("Setujui ") + no, form,
        [c, form, no] { return aksi_kit::dariGalat(simpanRequest(c, form, no)); }, QStringLiteral("Berhasil"),
        dialog_kit::Bentuk::Dialog, QStringLiteral("Setujui"));
    co_await std::move(tugas);
}

QCoro::Task<> ApprovalListScreen::_bukaApprovePermintaan(Json baris)
{
    ApprovalController* c = &ctrl_;
    const QString no = json::teks(baris, "no");
    QPointer<FormApprovePermintaan> form = new FormApprovePermintaan(baris);
    auto tugas = aksi_kit::jalankanFormHasil(
        this, QStringLiteral("Setujui ") + no, form,
        [c, form, no] { return aksi_kit::dariGalat(simpanPermintaan(c, form, no)); }, QStringLiteral("Berhasil"),
        dialog_kit::Bentuk::Dialog, QStringLiteral("Setujui"));
    co_await std::move(tugas);
}

QCoro::Task<> ApprovalListScreen::_bukaApprovePot(Json baris)
{
    QPointer<ApprovalListScreen> diri(this);
    const std::shared_ptr<bool> hidup = hidup_;
    ApprovalController* c = &ctrl_;
    const QString no = json::teks(baris, "no");
    const Json sumber = co_await c->daftarSumberDana();
    if (!diri || !*hidup)
        co_return;
    QPointer<FormApprovePot> form = new FormApprovePot(baris, sumber);
    auto tugas = aksi_kit::jalankanFormHasil(
        this, QStringLiteral("Setujui ") + no, form,
        [c, form, no] { return aksi_kit::dariGalat(simpanPot(c, form, no)); }, QStringLiteral("Berhasil"),
        dialog_kit::Bentuk::Dialog, QStringLiteral("Setujui"));
    co_await std::move(tugas);
}

void ApprovalListScreen::_tampilkanHasil(const std::optional<QString>& hasil)
{
    if (hasil)
        message_bar::tampilkan(this, *hasil, theme::c(theme::warna::galat));
    else
        message_bar::tampilkan(this, QStringLiteral("Berhasil"), theme::c(theme::warna::sukses));
}
