/*
 * Loads a PDF through a given sender, renders its pages to images and shows them beside or below a
 * form. Changes pass through jadwal, which compares a key of the request and starts a timer; the
 * timer runs muat, and muat stores the result for gambarUlang to draw. A generation counter lets
 * only the newest load write its result, and a version counter tells when the page widgets must be
 * rebuilt. The form part moves the same two widgets between a stacked and a side-by-side
 * arrangement as the width changes.
 */
#include "shared/widgets/pratinjau_pdf.h"
#include "shared/widgets/urutan_tab.h"

#include "core/hasil_aksi.h"
#include "shared/warna.h"
#include "shared/widgets/gulir_halaman.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/pdf_modul.h"
#include "shared/widgets/spinner.h"
#include "shared/widgets/teks_label.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The values are the stack's page indexes, so the pages must be inserted in this order.
enum HalamanTumpuk { kMemuat = 0, kPesan = 1, kGambar = 2 };
constexpr double kDpi = 120.0;
const QString kCatatanBawaan = QStringLiteral("(berubah otomatis saat mengetik, belum tersimpan)");

// One rendered page: as wide as it is given, proportions kept, on white with a soft shadow.
class GambarHalaman : public QWidget {
public:
    explicit GambarHalaman(QImage img)
        : img_(std::move(img))
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override
    {
        // 4 pixels each way are kept for the shadow, as in paintEvent: a 1000 x 1400 image in a
        // width of 504 gives 500 * 1400 / 1000 + 4 = 704. An image without width gives 0 instead
        // of a division by zero.
        return img_.width() > 0 ? (w - 4) * img_.height() / img_.width() + 4 : 0;
    }
    QSize sizeHint() const override { return {300, heightForWidth(300)}; }

protected:
    // Its height follows its width; as a minimum height it reaches every layout above it.
    void resizeEvent(QResizeEvent* e) override
    {
        QWidget::resizeEvent(e);
        const int h = heightForWidth(width());
        // A new minimum height can bring another resize; setting it only when it differs lets that
        // come to rest.
        if (minimumHeight() != h)
            setMinimumHeight(h);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The page leaves 4 pixels free at the right and bottom, enough for the shadow moved by 2
        // and 3.
        const QRect r = rect().adjusted(0, 0, -4, -4);
        p.fillRect(r.translated(2, 3), QColor::fromRgba(theme::warna::bayanganGelap));
        p.fillRect(r, Qt::white);
        p.drawImage(r, img_);
    }

private:
    QImage img_;
};

// Renders the PDF's pages (only `halaman` when given) at 120 dpi, in page order; stops at the first failure.
QList<QImage> renderPdf(const QByteArray& pdf, std::optional<int> halaman)
{
    // No data, like no engine below, gives an empty list, which muat treats as a PDF without
    // pages.
    if (pdf.isEmpty())
        return {};
    pdf_modul::Mesin* mesin = pdf_modul::mesin();
    return mesin ? mesin->render(pdf, halaman, kDpi) : QList<QImage>{};
}

} // namespace

PratinjauPdf::PratinjauPdf(Pengirim kirim, QString endpoint, std::function<Json()> payload, QString judul, Opsi opsi,
                           QWidget* parent)
    : QWidget(parent)
    , kirim_(std::move(kirim))
    , endpoint_(std::move(endpoint))
    , payload_(std::move(payload))
    , judul_(std::move(judul))
    , opsi_(std::move(opsi))
    , judulLabel_(new LabelTeks)
    , catatanLabel_(new LabelTeks)
    , tumpuk_(new QStackedWidget)
    , pesan_(new LabelTeks)
    , halamanWadah_(new QWidget)
    , halamanKolom_(new QVBoxLayout(halamanWadah_))
    , memuatLabel_(new LabelTeks(QStringLiteral("Menyiapkan pratinjau...")))
{
    setObjectName(QStringLiteral("pratinjauPdf"));
    jeda_.setSingleShot(true);
    // The wait after typing is never cut short: a coarse timer may end it up to 5% early.
    jeda_.setTimerType(Qt::PreciseTimer);
    jeda_.setInterval(kJedaMs);
    // The returned task is dropped and the coroutine runs on without an owner, so muat itself has
    // to notice when the widget is gone.
    connect(&jeda_, &QTimer::timeout, this, [this] { muat(); });

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(6);
    auto* baris = new QHBoxLayout;
    baris->setSpacing(6);
    judulLabel_->setTextFormat(Qt::PlainText);
    judulLabel_->setFont(theme::huruf(14, 700));
    teks_label::setel(judulLabel_, judul_);
    catatanLabel_->setObjectName(QStringLiteral("pratinjauCatatan"));
    catatanLabel_->setTextFormat(Qt::PlainText);
    catatanLabel_->setWordWrap(true);
    catatanLabel_->setFont(theme::huruf(12));
    catatanLabel_->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::warna::sekunder)));
    baris->addWidget(judulLabel_);
    baris->addWidget(catatanLabel_, 1);
    l->addLayout(baris);

    auto* kotak = new QWidget;
    kotak->setObjectName(QStringLiteral("pratinjauKotak"));
    kotak->setAttribute(Qt::WA_StyledBackground);
    kotak->setStyleSheet(QStringLiteral("QWidget#pratinjauKotak { background: %1; border-radius: 10px; }")
                             .arg(theme::css(theme::warna::isianKolom)));
    kotak->setMinimumHeight(240);
    auto* kl = new QVBoxLayout(kotak);
    kl->setContentsMargins(8, 8, 8, 8);
    kl->addWidget(tumpuk_);
    l->addWidget(kotak, 1);

    auto* halMemuat = new QWidget;
    auto* ml = new QVBoxLayout(halMemuat);
    ml->addStretch();
    ml->addWidget(new Spinner(28, 3), 0, Qt::AlignHCenter);
    memuatLabel_->setAlignment(Qt::AlignCenter);
    ml->addWidget(memuatLabel_);
    ml->addStretch();
    pesan_->setObjectName(QStringLiteral("pratinjauPesan"));
    pesan_->setTextFormat(Qt::PlainText);
    pesan_->setAlignment(Qt::AlignCenter);
    pesan_->setWordWrap(true);
    halamanKolom_->setContentsMargins(0, 0, 0, 0);
    halamanKolom_->setSpacing(8);
    tumpuk_->insertWidget(kMemuat, halMemuat);
    tumpuk_->insertWidget(kPesan, pesan_);
    tumpuk_->insertWidget(kGambar, halamanWadah_);
    // The effect stays in place for good; gambarUlang only changes its opacity.
    auto* redup = new QGraphicsOpacityEffect(halamanWadah_);
    redup->setOpacity(1.0);
    halamanWadah_->setGraphicsEffect(redup);
    gambarUlang();
}

PratinjauPdf::~PratinjauPdf() = default;

void PratinjauPdf::pantau(KolomTeks* kolom)
{
    connect(kolom, &KolomTeks::berubah, this, &PratinjauPdf::jadwal);
}

void PratinjauPdf::perbarui(QString endpoint, Opsi opsi)
{
    endpoint_ = std::move(endpoint);
    opsi_ = std::move(opsi);
    // A load starts only if the key differs, so new options with the same page and endpoint wait
    // for the next load.
    jadwal();
}

QString PratinjauPdf::kunciSekarang() const
{
    // Everything that decides the request goes into the key: body|2|endpoint for page 2,
    // body|null|endpoint for all pages. An input left out here would change without a reload.
    const Json body = payload_ ? payload_() : Json::object();
    return QString::fromStdString(json::dump(body)) + QLatin1Char('|') +
           (opsi_.halaman ? QString::number(*opsi_.halaman) : QStringLiteral("null")) + QLatin1Char('|') + endpoint_;
}

void PratinjauPdf::jadwal()
{
    // kunciTerakhir_ belongs to the last load begun, whether or not it succeeded, so a failed load
    // is not repeated until something changes.
    if (kunciSekarang() == kunciTerakhir_)
        return;    // a pending timer keeps running
    jeda_.start(); // each change starts the wait again
}

void PratinjauPdf::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // A widget can be shown many times; only the first showing loads by itself.
    if (!sudahTampil_) {
        sudahTampil_ = true;
        // The first load is not delayed: it runs right after the first frame.
        QTimer::singleShot(0, this, [this] { muat(); });
    }
}

QCoro::Task<> PratinjauPdf::muat()
{
    // This load takes the current input, so a wait still running would only fetch the same again.
    jeda_.stop();
    QPointer<PratinjauPdf> diri(this);
    // Load 1 holds 1; when load 2 raises generasi_ to 2, the late reply of load 1 no longer
    // matches. It must leave loading_ alone too, since load 2 is still under way.
    const quint64 generasi = ++generasi_;
    // Noted before the wait, so changes made while the reply is pending differ from it and start a
    // new load.
    kunciTerakhir_ = kunciSekarang();
    loading_ = true;
    gambarUlang();
    // The body and the call are made before the wait, outside the awaited expression.
    Json body = payload_ ? payload_() : Json::object();
    QCoro::Task<Json> kiriman = kirim_(endpoint_, std::move(body));
    const Json reply = co_await std::move(kiriman);
    // diri is tested first, because generasi_ cannot be read once the widget is destroyed.
    if (!diri || generasi != generasi_)
        co_return; // closed, or a newer load started: this reply is dropped
    if (!json::benar(reply, "ok")) {
        loading_ = false;
        gambar_.clear();
        // Raised with the cleared list, or gambarUlang would keep the old pages' widgets.
        ++versiGambar_;
        error_ = hasil_aksi::pesan(reply, QStringLiteral("Pratinjau gagal dimuat"));
        gambarUlang();
        emit dimuat();
        co_return;
    }
    const auto b64 =
        QByteArray::fromBase64Encoding(json::teks(reply, "pdf").toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Text that is not valid base64 gives no pages and so ends in the same message as an empty
    // PDF.
    const QList<QImage> gambar = b64 ? renderPdf(*b64, opsi_.halaman) : QList<QImage>();
    if (!diri || generasi != generasi_)
        co_return;
    loading_ = false;
    gambar_ = gambar;
    ++versiGambar_;
    // Without a keterangan function the note goes back to the built-in text.
    catatan_ = opsi_.keterangan ? std::optional<QString>(opsi_.keterangan(reply)) : std::nullopt;
    if (!gambar_.isEmpty())
        error_.reset();
    else
        error_ = opsi_.pesanKosong.value_or(QStringLiteral("Halaman belum ada"));
    gambarUlang();
    // Sent after the result is drawn, for failures as well; a dropped reply sends nothing.
    emit dimuat();
}

void PratinjauPdf::gambarUlang()
{
    teks_label::setel(catatanLabel_, catatan_.value_or(kCatatanBawaan));
    // Page widgets are rebuilt only when the images changed.
    if (versiTergambar_ != versiGambar_) {
        versiTergambar_ = versiGambar_;
        // takeAt() hands over the item but deleting the item does not delete its widget, so both
        // go here. The closing stretch has no widget, and deleting null does nothing.
        while (QLayoutItem* it = halamanKolom_->takeAt(0)) {
            delete it->widget();
            delete it;
        }
        for (const QImage& img : gambar_) {
            auto* g = new GambarHalaman(img);
            g->setObjectName(QStringLiteral("halamanPratinjau"));
            halamanKolom_->addWidget(g);
            // A widget added to a parent already on screen starts hidden; this shows it without
            // waiting for the event loop.
            g->show();
        }
        halamanKolom_->addStretch();
    }
    if (auto* efek = qobject_cast<QGraphicsOpacityEffect*>(halamanWadah_->graphicsEffect()))
        efek->setOpacity(loading_ ? 0.55 : 1.0);
    // Images come before the loading state: during a reload the old pages stay, dimmed, and the
    // spinner appears only when there are none.
    if (!gambar_.isEmpty()) {
        tumpuk_->setCurrentIndex(kGambar);
    } else if (loading_) {
        tumpuk_->setCurrentIndex(kMemuat);
    } else {
        const QString t = error_.value_or(QString());
        // Grey marks the caller's own text for an empty preview; other messages, the built-in
        // empty text included, are red.
        const bool abu = opsi_.pesanKosong && t == *opsi_.pesanKosong;
        pesan_->setText(t);
        pesan_->setStyleSheet(
            QStringLiteral("color: %1;").arg(theme::css(abu ? theme::warna::sekunder : theme::warna::galat)));
        pesan_->setProperty("kasoraAbu", abu);
        tumpuk_->setCurrentIndex(kPesan);
    }
}

// ---- FormDenganPratinjau ----

FormDenganPratinjau::FormDenganPratinjau(QList<QWidget*> bagianForm, QWidget* pratinjau, int inset, QWidget* parent)
    : QWidget(parent)
    , kolomForm_(new QWidget)
    , pratinjau_(pratinjau)
    , inset_(inset)
{
    setObjectName(QStringLiteral("formDenganPratinjau"));
    urutan_tab::pasang(kolomForm_);
    auto* l = new QVBoxLayout(kolomForm_);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(12);
    for (QWidget* w : bagianForm)
        l->addWidget(w);
    // This layout must exist before tata, which adds the arrangement to it.
    auto* luar = new QVBoxLayout(this);
    luar->setContentsMargins(0, 0, 0, 0);
    tata(false);
}

namespace {
// isi becomes a descendant of the returned scroll area and is deleted with it unless it is taken
// out first.
QScrollArea* gulirDengan(QWidget* isi, int inset)
{
    auto* s = new GulirHalaman;
    s->setFrameShape(QFrame::NoFrame);
    s->setWidgetResizable(true);
    s->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* wadah = new QWidget;
    auto* l = new QVBoxLayout(wadah);
    // Room below the last control for the floating feedback button.
    l->setContentsMargins(inset, inset, inset, std::max(inset, message_bar::kRuangTombolMengambang));
    l->addWidget(isi);
    l->addStretch();
    s->setWidget(wadah);
    return s;
}
} // namespace

void FormDenganPratinjau::tata(bool berdampingan)
{
    // A resize that stays on the same side of the limit ends here, so scroll positions survive it;
    // sudahTata_ lets the very first call through.
    if (sudahTata_ && berdampingan == berdampingan_)
        return;
    sudahTata_ = true;
    berdampingan_ = berdampingan;
    // Take the form and the preview out of the old arrangement before it goes.
    kolomForm_->setParent(nullptr);
    // Both widgets sit deep inside isi_, and the delete below would destroy them if they still had
    // their parents there.
    pratinjau_->setParent(nullptr);
    delete isi_;
    isi_ = new QWidget(this);
    if (berdampingan) {
        auto* l = new QHBoxLayout(isi_);
        l->setContentsMargins(0, 0, 0, 0);
        l->setSpacing(0);
        // Each side scrolls on its own and the width is shared 5 to 6: 1100 pixels give 500 for
        // the form and 600 for the preview, minimum sizes permitting.
        l->addWidget(gulirDengan(kolomForm_, inset_), 5);
        l->addWidget(gulirDengan(pratinjau_, inset_), 6);
    } else {
        auto* kolom = new QWidget;
        auto* kl = new QVBoxLayout(kolom);
        kl->setContentsMargins(0, 0, 0, 0);
        kl->setSpacing(20);
        kl->addWidget(kolomForm_);
        kl->addWidget(pratinjau_);
        auto* l = new QVBoxLayout(isi_);
        l->setContentsMargins(0, 0, 0, 0);
        // Stacked, the form and the preview share one scroll area and move together.
        l->addWidget(gulirDengan(kolom, inset_));
    }
    layout()->addWidget(isi_);
    // setParent() hides a widget, so both must be shown again after the move.
    kolomForm_->show();
    pratinjau_->show();
}

void FormDenganPratinjau::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    tata(e->size().width() >= kLebarBerdampingan);
}
