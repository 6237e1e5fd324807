/*
 * Shows rows as cards and keeps their buttons in step with the actions running on them. Rows
 * arrive through tampilkan, which stores them and gives daftar_ their count; daftar_ asks back by
 * index, and buatKartu or isiKartu supplies the card. Both end in pasangKunci, which writes the
 * row's number on the card, so that a change in the shared running set can find the card again.
 * The first show starts the load, so setMuat has to be called before it for the opening load to
 * run.
 */
#include "shared/widgets/halaman_daftar.h"

#include "core/json_nilai.h"
#include "shared/navigasi.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/daftar_kartu.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/kartu_baris.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/seksi_daftar.h"
#include "shared/widgets/spinner.h"
#include "shared/widgets/teks_label.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace {
// These values are the positions in tumpuk_; the constructor inserts the pages in this order.
enum Halaman { kDaftar = 0, kSpinner = 1, kKosong = 2 };
const QMargins kMarginBaris(16, 6, 16, 6);
} // namespace

HalamanDaftar::HalamanDaftar(Layanan& layanan, QString awalan, const QString& judul, const QString& kalimatKosong,
                             QWidget* parent)
    : QWidget(parent)
    , appBar_(new AppBar(judul, this))
    , banner_(new ErrorBanner(std::nullopt, this))
    , kepala_(new QVBoxLayout)
    , tumpuk_(new QStackedWidget(this))
    , spinner_(new Spinner(36, 3))
    , kosong_(new LabelTeks(kalimatKosong))
    , daftar_(new DaftarKartu)
    , berjalan_(aksi_kit::berjalan(layanan))
    , awalan_(std::move(awalan))
{
    setObjectName(QStringLiteral("halamanDaftar"));
    // Without a prefix the page would take every key of the run for one of its rows.
    Q_ASSERT(!awalan_.isEmpty());
    // The set reports full keys of all kinds of document. With the prefix "po:", the key "po:17"
    // refreshes the cards numbered 17, while "invoice:17" is passed over.
    connect(&berjalan_, &AksiBerjalan::berubah, this, [this](const QString& kunci) {
        if (kunci.startsWith(awalan_))
            segarkanAksi(kunci.mid(awalan_.size()));
    });
    tombolMuat_ = appBar_->tambahAksiIkon(QStringLiteral("refresh"), QStringLiteral("Muat ulang (F5)"));
    tombolMuat_->setObjectName(QStringLiteral("tombolMuatUlang"));
    connect(tombolMuat_, &QToolButton::clicked, this, [this] { muatUlang(); });
    auto* f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activated, this, [this] { muatUlang(); });

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(appBar_);
    auto* tengah = new QVBoxLayout;
    tengah->setContentsMargins(16, 4, 16, 0);
    tengah->setSpacing(0);
    tengah->addWidget(banner_);
    tengah->addLayout(kepala_);
    l->addLayout(tengah);
    l->addWidget(tumpuk_, 1);

    // Room below the last card, so that the floating feedback button covers none of its buttons.
    daftar_->setPadding(QMargins(0, 4, 0, message_bar::kRuangTombolMengambang));
    daftar_->setPembuat([this](int i) { return buatKartu(i); });
    auto* halSpinner = new QWidget;
    auto* ls = new QVBoxLayout(halSpinner);
    ls->addStretch();
    ls->addWidget(spinner_, 0, Qt::AlignHCenter);
    ls->addStretch();
    kosong_->setObjectName(QStringLiteral("kalimatKosong"));
    kosong_->setTextFormat(Qt::PlainText);
    kosong_->setAlignment(Qt::AlignCenter);
    kosong_->setWordWrap(true);
    kosong_->setStyleSheet(QStringLiteral("color: %1; padding: 32px;").arg(theme::css(theme::warna::sekunder)));
    tumpuk_->insertWidget(kDaftar, daftar_);
    tumpuk_->insertWidget(kSpinner, halSpinner);
    tumpuk_->insertWidget(kKosong, kosong_);
    perbaruiTampilan();
}

HalamanDaftar::~HalamanDaftar() = default;

void HalamanDaftar::setPembuatKartu(PembuatKartu pembuat)
{
    pembuat_ = std::move(pembuat);
    // The held rows are announced again, so that the new maker applies to them too.
    daftar_->setJumlah(static_cast<int>(baris_.size()), true);
}

void HalamanDaftar::setPengisiKartu(PengisiKartu pengisi)
{
    pengisi_ = std::move(pengisi);
    // Without a filler the list gets an empty function, not a wrapper that would refuse each card.
    if (pengisi_)
        daftar_->setPengisi([this](int i, QWidget* w) { return isiKartu(i, w); });
    else
        daftar_->setPengisi({});
}

void HalamanDaftar::setKartuBaris(std::function<KartuBaris(const Json& baris, int indeks)> kartu)
{
    // A grouped list's header rows (seksi_daftar) are the kit's own headers, made and filled again here.
    auto bersama = std::make_shared<std::function<KartuBaris(const Json&, int)>>(std::move(kartu));
    // The filler goes in before the maker, because setPembuatKartu announces the rows again and
    // both should be in place by then. The two share one kartu through the pointer.
    setPengisiKartu([bersama](const Json& baris, int i, QWidget* w) {
        if (seksi_daftar::kepala(baris))
            return seksi_daftar::isiKepala(w, baris);
        // A widget that is no NeuCard, such as a header, is refused before kartu is called for the
        // row.
        return !qobject_cast<NeuCard*>(w) ? false : (*bersama)(baris, i).isiUlang(w);
    });
    setPembuatKartu([bersama](const Json& baris, int i) -> QWidget* {
        if (seksi_daftar::kepala(baris))
            return seksi_daftar::buatKepala(baris);
        return (*bersama)(baris, i).buat();
    });
}

void HalamanDaftar::setMuat(Muat muat)
{
    muat_ = std::move(muat);
}

void HalamanDaftar::setKunci(Kunci kunci)
{
    kunci_ = std::move(kunci);
}

void HalamanDaftar::setPengenal(std::string kunci)
{
    kunci_ = [kunci = std::move(kunci)](const Json& baris) {
        return json::pengenal(baris, kunci).value_or(QString());
    };
}

void HalamanDaftar::setKalimatKosong(const QString& kalimat)
{
    kosong_->setText(kalimat);
}

void HalamanDaftar::tambahKepala(QWidget* w)
{
    kepala_->addWidget(w);
}

void HalamanDaftar::tampilkan(bool loading, const std::optional<QString>& error, std::vector<Json> baris)
{
    loading_ = loading;
    error_ = error;
    // A reload keeps the rows already shown, their buttons working, until its answer comes.
    if (loading && baris.empty() && !baris_.empty()) {
        // Returning here leaves baris_ and the cards untouched; just the banner and the refresh
        // button follow the new state.
        banner_->setTeks(error_);
        perbaruiTampilan();
        return;
    }
    // Compared before the move below replaces the old rows. Going from 20 rows to 20 keeps the
    // scroll position; going from 20 to 21 passes false.
    const bool samaJumlah = baris.size() == baris_.size();
    baris_ = std::move(baris);
    banner_->setTeks(error_);
    // New rows: cards are made again as they come into view; the scroll position stays on a reload.
    daftar_->setJumlah(static_cast<int>(baris_.size()), samaJumlah);
    perbaruiTampilan();
}

void HalamanDaftar::perbaruiTampilan()
{
    // Order decides: held rows win over loading, loading over an error, and an error over the
    // empty sentence.
    const bool adaError = error_ && !error_->isEmpty();
    if (!baris_.empty())
        tumpuk_->setCurrentIndex(kDaftar);
    else if (loading_)
        tumpuk_->setCurrentIndex(kSpinner);
    else if (adaError)
        tumpuk_->setCurrentIndex(kDaftar); // the banner says what went wrong; no "empty" sentence under it
    else
        tumpuk_->setCurrentIndex(kKosong);
    // Two flags hold the button: loading_ is what tampilkan was last told, sedangMuat_ spans the
    // run of muat_. It is enabled once both are over.
    tombolMuat_->setEnabled(!loading_ && !sedangMuat_);
}

// Brings no rows itself: they come through tampilkan. A call during a running load ends at once,
// so pressing F5 twice loads once.
QCoro::Task<> HalamanDaftar::muatUlang()
{
    if (!muat_ || sedangMuat_)
        co_return;
    QPointer<HalamanDaftar> diri(this);
    sedangMuat_ = true;
    perbaruiTampilan();
    co_await muat_();
    // The page may be closed while the load runs; its members are off limits then.
    if (!diri)
        co_return;
    sedangMuat_ = false;
    perbaruiTampilan();
}

void HalamanDaftar::setKembaliOtomatis()
{
    // A second connection would pop two pages at one click.
    if (kembaliOtomatis_)
        return;
    kembaliOtomatis_ = true;
    connect(appBar_, &AppBar::kembali, this, [this] {
        if (Navigator* n = navigasi::dari(this); n && n->bisaPop())
            n->pop();
    });
}

void HalamanDaftar::showEvent(QShowEvent* e)
{
    if (kembaliOtomatis_) {
        Navigator* n = navigasi::dari(this);
        // Asked at each show, since what lies beneath the page can differ from one show to the
        // next.
        appBar_->setTombolKembali(n && n->bisaPop());
    }
    QWidget::showEvent(e);
    // Show events come again whenever the page reappears; the flag keeps the automatic load to the
    // first.
    if (!sudahTampil_) {
        sudahTampil_ = true;
        muatUlang();
    }
}

QWidget* HalamanDaftar::buatKartu(int i)
{
    // Guards the index into baris_; a null card is the answer for a row that is not there or when
    // no maker is set.
    if (!pembuat_ || i < 0 || static_cast<std::size_t>(i) >= baris_.size())
        return nullptr;
    const Json& baris = baris_[static_cast<std::size_t>(i)];
    QWidget* kartu = pembuat_(baris, i);
    if (!kartu)
        return nullptr;
    if (auto* neu = qobject_cast<NeuCard*>(kartu); neu && !neu->marginDiberikan())
        neu->setMargin(kMarginBaris);
    pasangKunci(kartu, baris);
    return kartu;
}

bool HalamanDaftar::isiKartu(int i, QWidget* kartu)
{
    if (!pengisi_ || i < 0 || static_cast<std::size_t>(i) >= baris_.size())
        return false;
    const Json& baris = baris_[static_cast<std::size_t>(i)];
    // Nothing of the row the card showed before may stay: its key, its running action's disabled buttons.
    kartu->setProperty("kasoraNomor", QVariant());
    kartu_baris::setTanpaPengenal(kartu, false);
    AksiBerjalan::lepasSemua(kartu);
    // The clearing above has already happened when the filler refuses, so a refused card carries
    // no row's number.
    if (!pengisi_(baris, i, kartu))
        return false;
    pasangKunci(kartu, baris);
    return true;
}

void HalamanDaftar::pasangKunci(QWidget* kartu, const Json& baris)
{
    if (!kunci_)
        return;
    // An empty number marks a row without identifier. With no kunci_ set, this step is skipped and
    // the card gets no number at all.
    const QString nomor = kunci_(baris);
    kartu->setProperty("kasoraNomor", nomor);
    // A row without its identifier is shown, but nothing in its card acts.
    if (nomor.isEmpty())
        kartu_baris::setTanpaPengenal(kartu);
    else
        terapkanAksi(kartu, nomor);
}

void HalamanDaftar::terapkanAksi(QWidget* kartu, const QString& nomor)
{
    // The state is read from the set at this moment, so a card made while its row's action runs
    // starts with its buttons disabled.
    AksiBerjalan::terapkan(kartu, awalan_ + nomor, sedangBerjalan(nomor));
}

bool HalamanDaftar::sedangBerjalan(const QString& nomor) const
{
    return berjalan_.berjalan(awalan_ + nomor);
}

QCoro::Task<bool> HalamanDaftar::bukaAksi(QString nomor, std::function<QCoro::Task<>()> buka)
{
    // kunciAksi, not the bare prefix plus number: an empty number must give an empty key, not
    // "po:", which would count as a real one.
    return aksi_kit::buka(berjalan_, kunciAksi(nomor), std::move(buka)); // nothing runs under an empty key
}

void HalamanDaftar::segarkanAksi(const QString& nomor)
{
    // Just the cards that exist are visited; others take their state when made or filled. The loop
    // goes on after a match, so two rows with the same number both change.
    for (int i : daftar_->barisTerbuat()) {
        QWidget* w = daftar_->widgetBaris(i);
        if (w && w->property("kasoraNomor").toString() == nomor)
            terapkanAksi(w, nomor);
    }
}
