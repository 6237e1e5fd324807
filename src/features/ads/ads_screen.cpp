/*
 * Shows the ads controller's rows as a list of cards. The list page gets three callbacks: one
 * starts a load, one makes a card and one refills a card for another row. Results don't come back
 * through the load callback but through the controller's berubah signal, which runs tampilkan and
 * hands the page a spinner, an error or the rows.
 */
#include "features/ads/ads_screen.h"

#include "core/layanan.h"
#include "features/ads/ads_provider.h"
#include "shared/format.h"
#include "shared/navigasi.h"
#include "shared/warna.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/teks_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

AdsScreen::AdsScreen(Layanan& layanan, QWidget* parent)
    : QWidget(parent)
    , ads_(layanan.kontroler<AdsController>())
    , halaman_(new HalamanDaftar(layanan, QStringLiteral("ads:"), QStringLiteral("Evaluasi Ads Training"),
                                 QStringLiteral("Belum ada data Ads.")))
{
    setObjectName(QStringLiteral("adsScreen"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(halaman_);
    // The flag is set before the load starts, so a state published during this load already counts
    // as this screen's own.
    halaman_->setMuat([this]() -> QCoro::Task<> {
        sudahMuat_ = true;
        return ads_.muat();
    });
    halaman_->setPembuatKartu([this](const Json& baris, int) { return kartu(baris); });
    halaman_->setPengisiKartu([this](const Json& baris, int, QWidget* w) { return isiKartu(baris, w); });
    connect(&ads_, &AdsController::berubah, this, &AdsScreen::tampilkan);
    // The navigator is looked up at the click; without one the click does nothing.
    connect(halaman_->appBar(), &AppBar::kembali, this, [this] {
        if (Navigator* n = navigasi::dari(this))
            n->pop();
    });
    // berubah only reports later changes, so the page needs this first call. sudahMuat_ is still
    // false here, which gives the spinner whatever the controller holds.
    tampilkan();
}

AdsScreen::~AdsScreen() = default;

void AdsScreen::showEvent(QShowEvent* e)
{
    // Checked again at each show, because whether there is a page to go back to depends on the
    // navigator at that moment.
    Navigator* n = navigasi::dari(this);
    halaman_->appBar()->setTombolKembali(n && n->bisaPop());
    // The list page loads right after its first frame.
    QWidget::showEvent(e);
}

void AdsScreen::tampilkan()
{
    const AdsState& s = ads_.state();
    if (!sudahMuat_ || s.loading)
        halaman_->tampilkan(true, std::nullopt, {});
    else if (s.error)
        halaman_->tampilkan(false, s.error, {});
    else
        halaman_->tampilkan(false, std::nullopt, s.data);
}

// Builds the labels without text and leaves the filling to isiKartu, which finds them by object
// name; a name changed here must change there too.
QWidget* AdsScreen::kartu(const Json& baris) const
{
    auto* isi = new QWidget;
    auto* l = new QHBoxLayout(isi);
    l->setContentsMargins(16, 12, 16, 12);
    l->setSpacing(12);
    auto* kolom = new QVBoxLayout;
    kolom->setSpacing(2);
    auto* judul = new LabelTeks;
    judul->setObjectName(QStringLiteral("judulAds"));
    // Plain text, so HTML tags in a title are shown as characters and not rendered.
    judul->setTextFormat(Qt::PlainText);
    judul->setWordWrap(true);
    judul->setFont(theme::huruf(14, 600));
    judul->setTextInteractionFlags(Qt::TextSelectableByMouse);
    kolom->addWidget(judul);
    auto* sub = new LabelTeks;
    sub->setObjectName(QStringLiteral("subjudulAds"));
    sub->setTextFormat(Qt::PlainText);
    sub->setFont(theme::huruf(12));
    sub->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::warna::sekunder)));
    kolom->addWidget(sub);
    l->addLayout(kolom, 1);
    auto* jumlah = new LabelTeks;
    jumlah->setObjectName(QStringLiteral("nominalAds"));
    jumlah->setTextFormat(Qt::PlainText);
    jumlah->setFont(theme::huruf(14, 700));
    jumlah->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::warna::primer)));
    jumlah->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->addWidget(jumlah, 0, Qt::AlignVCenter);
    auto* kartu = new NeuCard(isi);
    // The name must be set before isiKartu runs, as it refuses a widget with another name.
    kartu->setObjectName(QStringLiteral("kartuAds"));
    isiKartu(baris, kartu);
    return kartu;
}

// All checks come before the first write, so a refused widget is left as it was.
bool AdsScreen::isiKartu(const Json& baris, QWidget* kartu) const
{
    if (kartu->objectName() != QLatin1String("kartuAds"))
        return false;
    auto* judul = kartu->findChild<QLabel*>(QStringLiteral("judulAds"));
    auto* sub = kartu->findChild<QLabel*>(QStringLiteral("subjudulAds"));
    auto* jumlah = kartu->findChild<QLabel*>(QStringLiteral("nominalAds"));
    if (!judul || !sub || !jumlah)
        return false;
    const QString judulTeks = json::teks(baris, "judul");
    teks_label::setel(judul, judulTeks.isEmpty() ? QStringLiteral("-") : judulTeks);
    // The count may be a number or a text: 3.0 shows as "3", 2.5 as "2.5", and a text goes through
    // json::teks. Missing, null or any other type ends as "0".
    const Json* kali = json::ambil(baris, "jumlahKali");
    const QString kaliTeks = kali && kali->is_number() ? QString::number(json::angka(*kali), 'g', 15)
                                                       : (kali && kali->is_string() ? json::teks(*kali) : QString());
    teks_label::setel(sub, QStringLiteral("Sudah ") + (kaliTeks.isEmpty() ? QStringLiteral("0") : kaliTeks) +
                               QStringLiteral(" kali diiklankan"));
    const Json* nominal = json::ambil(baris, "totalNominal");
    teks_label::setel(jumlah, format::formatRupiah(nominal ? *nominal : Json(0)));
    return true;
}
