/*
 * Shows one invoice and runs its actions: documents, e-mail, payment, stamp, void and edit. _muat
 * passes the request to muat_, whose berubah signal calls _isi; that reads the reply through
 * bacaData and builds the buttons that start the coroutines here. Those buttons share kunci_,
 * while busy_ drives the progress bar and turns away a second document or stamp run. A coroutine
 * that uses the page again after waiting holds a QPointer to it and tests that first, since the
 * page may have been closed. Payment, stamp and edit lead to a reload, so new amounts come from
 * the server; a void closes the page.
 */
#include "features/invoice/invoice_detail_screen.h"

#include "core/hasil_aksi.h"
#include "core/jenis_berkas.h"
#include "core/layanan.h"
#include "core/muat_layar.h"
#include "features/invoice/invoice_dialog.h"
#include "features/invoice/invoice_provider.h"
#include "features/kelengkapan/minta_kelengkapan.h"
#include "shared/format.h"
#include "shared/navigasi.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/dokumen_lokal.h"
#include "shared/widgets/gulir_halaman.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/spinner.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tombol.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

// The title and kunci_ are built from the member noInvoice_, not from the parameter, which has
// been moved from by then. The member therefore has to be declared before both of them.
InvoiceDetailScreen::InvoiceDetailScreen(Layanan& layanan, QString noInvoice, QWidget* parent)
    : QWidget(parent)
    , layanan_(layanan)
    , ctrl_(invoiceControllerProvider(layanan))
    , noInvoice_(std::move(noInvoice))
    , muat_(new MuatLayar(QStringLiteral("Gagal memuat detail"), this))
    , appBar_(new AppBar(noInvoice_))
    , tumpuk_(new QStackedWidget)
    , keadaan_(new QWidget)
    , pesan_(new LabelTeks)
    , kolomIsi_(nullptr)
    , berjalan_(&aksi_kit::berjalan(layanan))
    , kunci_(QStringLiteral("invoice:") + noInvoice_)
{
    setObjectName(QStringLiteral("invoiceDetailScreen"));
    QToolButton* minta = appBar_->tambahAksiIkon(QStringLiteral("assignment"), QStringLiteral("Minta Kelengkapan"));
    minta->setObjectName(QStringLiteral("tombolMintaKelengkapan"));
    connect(minta, &QToolButton::clicked, this, [this] { _mintaKelengkapan(); });
    // This button follows the key of its own request for this invoice, not kunci_, which the
    // content's actions share.
    berjalan_->ikat(minta, kelengkapan_provider::kunciMinta(QStringLiteral("INVOICE"), noInvoice_));

    auto* spinner = new QWidget;
    auto* ls = new QVBoxLayout(spinner);
    ls->addStretch();
    ls->addWidget(new Spinner, 0, Qt::AlignCenter);
    ls->addStretch();
    pesan_->setObjectName(QStringLiteral("pesanDetail"));
    pesan_->setTextFormat(Qt::PlainText);
    pesan_->setWordWrap(true);
    pesan_->setAlignment(Qt::AlignCenter);
    auto* gulir = new GulirHalaman;
    gulir->setObjectName(QStringLiteral("gulirDetail"));
    gulir->setWidgetResizable(true);
    gulir->setFrameShape(QFrame::NoFrame);
    auto* wadah = new QWidget;
    kolomIsi_ = new QVBoxLayout(wadah);
    kolomIsi_->setContentsMargins(16, 8, 16, 24);
    gulir->setWidget(wadah);
    // The order of the addWidget calls fixes the numbers _isi switches by: 0 spinner, 1 message, 2
    // content.
    tumpuk_->addWidget(spinner);
    auto* lk = new QVBoxLayout(keadaan_);
    lk->setContentsMargins(0, 0, 0, 0);
    // The message label lives permanently in this layout; _isi adds the loader's error widget
    // beside it and hides one of the two.
    lk->addWidget(pesan_);
    tumpuk_->addWidget(keadaan_);
    tumpuk_->addWidget(gulir);

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(appBar_);
    l->addWidget(tumpuk_, 1);
    // Connected before the first load, so that _isi also hears of the change to loading.
    connect(muat_, &MuatLayar::berubah, this, &InvoiceDetailScreen::_isi);
    _muat();
}

InvoiceDetailScreen::~InvoiceDetailScreen() = default;

// Loading state and error are both asked of muat_, which leaves no copy here to fall out of step.
bool InvoiceDetailScreen::memuat() const
{
    return muat_->loading();
}

std::optional<QString> InvoiceDetailScreen::error() const
{
    return muat_->error();
}

// Nothing follows the wait: muat_ keeps the reply and its signal redraws the page. Callers that
// wait for this continue once the load has ended.
QCoro::Task<> InvoiceDetailScreen::_muat()
{
    auto tugas = muat_->muat(ctrl_.detail(noInvoice_));
    co_await std::move(tugas);
}

// Fills rows_ and emeterai_ again from the loader's current data. Entries that are not objects are
// skipped, so the rest of the page can look up keys in a row without testing its type.
void InvoiceDetailScreen::bacaData()
{
    const Json& reply = muat_->data();
    rows_.clear();
    for (const Json& r : json::larik(reply, "data"))
        if (r.is_object())
            rows_.push_back(r);
    const Json& e = json::objek(reply, "emeterai");
    // Both tests must hold: the value is an object and the key is found in the reply. Otherwise
    // the member is empty, and its readers put an empty object in its place.
    emeterai_ = e.is_object() && json::ambil(reply, "emeterai") ? std::optional<Json>(e) : std::nullopt;
}

void InvoiceDetailScreen::setBusy(bool busy)
{
    // The buttons follow the invoice's key, which runs for every action here: disabled while it runs, on this page
    // or on one opened again meanwhile. Enabling them here would undo that on a page opened again.
    busy_ = busy;
    // The bar exists once _isi has built the content. Before that only the flag changes, and _isi
    // applies it to the bar it makes.
    if (bilah_)
        bilah_->setVisible(busy_);
}

QPushButton* InvoiceDetailScreen::tombolDok(const QString& label, Dokumen jenis)
{
    auto* b = tombol::buat(label, tombol::Gaya::Outlined, QStringLiteral("picture_as_pdf"));
    // A document is made under the invoice's key for the whole run: the page opened again while it is made cannot
    // ask for it again.
    aksi_kit::sambung(b, *berjalan_, kunci_, [this, jenis] { return _bukaDokumen(jenis); });
    return b;
}

// Picks the source, waits for the reply, checks it and passes the bytes to _simpanDanBuka. Each
// failure ends in one message and writes no file.
QCoro::Task<> InvoiceDetailScreen::_bukaDokumen(Dokumen jenis)
{
    if (busy_)
        co_return;
    const Json emeterai = emeterai_.value_or(Json::object());
    const QString link = rows_.empty() ? QString() : json::teks(rows_.front(), "link_invoice");
    // An invoice that has a serial number and a link is downloaded from that link instead of being
    // generated again. The receipt and the handover form do not take this path.
    if (jenis == Dokumen::Invoice && !json::teks(emeterai, "serialNumber").isEmpty() && !link.isEmpty()) {
        co_await _bukaInvoiceBermeterai(link);
        co_return;
    }
    QPointer<InvoiceDetailScreen> diri(this);
    QString bawaan;
    // A plain function called on the spot, not a coroutine: it sets the default name and returns
    // the controller's task. Its references to the locals are finished with before the first wait.
    QCoro::Task<Json> tugas = [&]() {
        switch (jenis) {
        case Dokumen::Kwitansi:
            bawaan = QStringLiteral("kwitansi_");
            return ctrl_.generateKwitansi(noInvoice_);
        case Dokumen::TandaTerima:
            bawaan = QStringLiteral("tanda_terima_");
            return ctrl_.tandaTerima(noInvoice_);
        case Dokumen::Invoice:
            // Leaves the switch for the shared ending below, so every path returns a task.
            break;
        }
        bawaan = QStringLiteral("invoice_");
        return ctrl_.generatePdf(noInvoice_);
    }();
    // The default names carry the whole number; folder separators in it would make folders of it.
    bawaan += dokumen_lokal::nomorAman(noInvoice_) + QStringLiteral(".pdf");
    setBusy(true);
    const Json reply = co_await std::move(tugas);
    // Tested before setBusy, which would otherwise write to a page that is gone.
    if (!diri)
        co_return;
    setBusy(false);
    const QString cadangan = QStringLiteral("Gagal membuat PDF");
    const std::optional<QString> galat = hasil_aksi::galat(reply, cadangan);
    // A reported error and a reply without data both end up as an empty string, so a single branch
    // handles them.
    const QString data = galat ? QString() : json::teks(reply, "data");
    if (data.isEmpty()) {
        message_bar::galat(this, hasil_aksi::pesan(reply, cadangan));
        co_return;
    }
    // By default Qt skips characters that are not Base64 and decodes the rest; this option makes a
    // damaged reply fail instead. The decoded bytes must then also pass as a PDF before anything
    // is saved.
    const auto isi = QByteArray::fromBase64Encoding(data.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!isi || !jenis_berkas::pdf(*isi)) {
        message_bar::galat(this, QStringLiteral("Gagal membuat PDF: berkas dari server bukan PDF"));
        co_return;
    }
    co_await _simpanDanBuka(*isi, invoice::namaFileDokumen(json::teks(reply, "nama"), bawaan));
}

// The link is taken by value, so the coroutine's own copy lasts through the wait, whatever becomes
// of the caller's string.
QCoro::Task<> InvoiceDetailScreen::_bukaInvoiceBermeterai(QString link)
{
    QPointer<InvoiceDetailScreen> diri(this);
    setBusy(true);
    const std::optional<QByteArray> isi = co_await ctrl_.unduhFile(link);
    if (!diri)
        co_return;
    setBusy(false);
    // A failed download and a file that is not a PDF, such as an error page, give the same
    // message.
    if (!isi || !jenis_berkas::pdf(*isi)) {
        message_bar::galat(this, QStringLiteral("Gagal mengunduh PDF bermeterai"));
        co_return;
    }
    co_await _simpanDanBuka(*isi, invoice::namaFileBermeterai(noInvoice_));
}

// Nothing on the page is touched after the wait, so no QPointer is needed here; dokumenTerakhir_
// is set before the document opens.
QCoro::Task<> InvoiceDetailScreen::_simpanDanBuka(QByteArray isi, QString nama)
{
    const dokumen_lokal::Simpanan simpan = dokumen_lokal::simpanUnduhan(isi, nama, dokumen_lokal::Boleh::Pdf);
    const std::optional<QString>& path = simpan.path;
    if (!path) {
        message_bar::galat(this, QStringLiteral("Gagal menyimpan PDF: ") + simpan.alasan);
        co_return;
    }
    dokumenTerakhir_ = *path;
    co_await dokumen_lokal::bukaDokumenLokal(this, *path);
}

// An empty result means nothing was sent: the user declined or the page was closed during the
// question. Otherwise the server's answer goes back to the button's handler, which has the success
// text.
QCoro::Task<std::optional<HasilAksi>> InvoiceDetailScreen::_kirimEmail(QString jenis, QString label)
{
    QPointer<InvoiceDetailScreen> diri(this);
    auto tanya =
        dialog_kit::konfirmasi(this, QStringLiteral("Kirim %1 ke Email?").arg(label),
                               QStringLiteral("PDF akan dikirim ke alamat email klien yang tercatat di invoice ini."),
                               QStringLiteral("Kirim"));
    const bool ya = co_await std::move(tanya);
    if (!diri || !ya)
        co_return std::nullopt;
    // One press, one e-mail: the invoice's key runs in the door until the answer is in.
    auto tugas = aksi_kit::dariGalat(ctrl_.kirimEmail(noInvoice_, jenis));
    co_return co_await std::move(tugas);
}

QCoro::Task<> InvoiceDetailScreen::_bukaCatatPembayaran()
{
    if (rows_.empty())
        co_return;
    QPointer<InvoiceDetailScreen> diri(this);
    // Worked out before the dialog opens, because a reload during the wait could replace rows_.
    const double sisa = invoice::hitungJumlah(rows_.front()).sisa;
    InvoiceController* ctrl = &ctrl_;
    const QString no = noInvoice_;
    // Captures the controller and the number instead of the page, so the call does not depend on
    // the page still being there when the dialog sends.
    invoice_dialog::Kirim<double> kirim = [ctrl, no](double nominal) {
        return ctrl->catatPembayaran(no, nominal);
    };
    auto tugas = invoice_dialog::catatPembayaran(this, sisa, std::move(kirim));
    const bool tercatat = co_await std::move(tugas);
    if (!diri || !tercatat)
        co_return;
    // The paid and remaining amounts are read from the server again instead of being adjusted
    // here.
    co_await _muat();
}

QCoro::Task<> InvoiceDetailScreen::_bukaVoid()
{
    QPointer<InvoiceDetailScreen> diri(this);
    InvoiceController* ctrl = &ctrl_;
    const QString no = noInvoice_;
    invoice_dialog::Kirim<QString> kirim = [ctrl, no](QString alasan) {
        return ctrl->voidInvoice(no, alasan);
    };
    auto tugas = invoice_dialog::voidInvoice(this, std::move(kirim));
    const bool batal = co_await std::move(tugas);
    if (!diri || !batal)
        co_return;
    // A voided invoice closes its page, so there is nothing to reload. Without a Navigator around
    // it the page stays as it is.
    if (Navigator* n = navigasi::dari(this))
        n->pop();
}

// Asks first, then sends, and leaves the address of the stamped file in urlBermeterai_ for
// _sesudahEmeterai. An empty result means no request was made.
QCoro::Task<std::optional<HasilAksi>> InvoiceDetailScreen::_bubuhkanEmeterai()
{
    if (busy_)
        co_return std::nullopt;
    QPointer<InvoiceDetailScreen> diri(this);
    // A serial number already held means a retry, which reuses that number and takes no further
    // quota; the question has to tell the user which of the two applies.
    const bool ulang = !json::teks(emeterai_.value_or(Json::object()), "serialNumber").isEmpty();
    auto tanya =
        ulang ? dialog_kit::konfirmasi(this, QStringLiteral("Coba lagi e-Meterai?"),
                                       QStringLiteral("Nomor seri yang sama dipakai, kuota tidak terpotong lagi."),
                                       QStringLiteral("Coba lagi"))
              : dialog_kit::konfirmasi(this, QStringLiteral("Bubuhkan e-Meterai?"),
                                       QStringLiteral("Memakai 1 kuota e-Meterai Peruri (Rp10.000). Setelah "
                                                      "dibubuhkan, isi invoice tidak bisa diubah lagi."),
                                       QStringLiteral("Bubuhkan"));
    const bool ya = co_await std::move(tanya);
    // busy_ is tested a second time because another action may have started while the question was
    // open.
    if (!diri || !ya || busy_)
        co_return std::nullopt;
    setBusy(true);
    auto kirim = ctrl_.bubuhkanEmeterai(noInvoice_);
    const Json reply = co_await std::move(kirim);
    HasilAksi hasil = HasilAksi::dari(reply, QStringLiteral("e-Meterai gagal"));
    // The outcome is returned even when the page has gone; just the updates to the page are
    // skipped.
    if (!diri)
        co_return hasil;
    setBusy(false);
    // A result that counts as ok() without being Ok takes neither branch: it keeps its own
    // message, stores no address and starts no reload here.
    if (hasil.jenis == HasilAksi::Jenis::Ok) {
        hasil.pesan = QStringLiteral("e-Meterai berhasil dibubuhkan (SN %1)").arg(json::teks(reply, "serialNumber"));
        urlBermeterai_ = json::teks(reply, "url");
    } else if (!hasil.ok()) {
        _muat(); // a refusal may have kept a serial number: "Coba lagi" shows with it
    }
    co_return hasil;
}

QCoro::Task<> InvoiceDetailScreen::_sesudahEmeterai()
{
    QPointer<InvoiceDetailScreen> diri(this);
    // Takes the address and clears the member in one step, before the wait, so a later run cannot
    // open the file of an earlier one.
    const QString url = std::exchange(urlBermeterai_, QString());
    // Reloads before opening, so the page behind the document already shows the new state. Without
    // an address the reload is all that happens.
    co_await _muat();
    if (!diri || url.isEmpty())
        co_return;
    co_await _bukaInvoiceBermeterai(url);
}

QCoro::Task<> InvoiceDetailScreen::_edit()
{
    QPointer<InvoiceDetailScreen> diri(this);
    Navigator* n = navigasi::dari(this);
    if (!n)
        co_return;
    Json extra = Json::object();
    extra["noInvoice"] = json::s(noInvoice_);
    auto tugas = n->push(QStringLiteral("/invoice/form"), std::move(extra));
    const Json hasil = co_await std::move(tugas);
    // The form hands back true after a save. Leaving it in another way gives no true result, and
    // the page keeps the data it has.
    if (!diri || !json::benar(hasil))
        co_return;
    co_await _muat();
}

// Runs apart from busy_ and kunci_, so it neither shows the progress bar nor holds back the
// invoice's other actions.
QCoro::Task<> InvoiceDetailScreen::_mintaKelengkapan()
{
    co_await kelengkapan_provider::bukaMintaKelengkapan(this, layanan_, QStringLiteral("INVOICE"), noInvoice_);
}
