#include "features/invoice/invoice_detail_screen.h"

#include "core/hasil_aksi.h"
#include "core/layanan.h"
#include "core/temp_files.h"
#include "features/invoice/invoice_dialog.h"
#include "features/invoice/invoice_provider.h"
#include "features/kelengkapan/minta_kelengkapan.h"
#include "shared/format.h"
#include "shared/navigasi.h"
#include "shared/theme.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/dokumen_lokal.h"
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

namespace {

const QString kKunciBayar = QStringLiteral("bayar");

QLabel* teks(const QString& isi, int ukuran, int bobot = 400, QRgb warna = theme::warna::tinta)
{
    auto* l = teks_label::teksPilih(isi, ukuran, bobot, theme::css(warna));
    l->setWordWrap(true);
    return l;
}

// One label and value line; nothing for an absent or empty value.
QWidget* _baris(const QString& label, const QString& nilai)
{
    if (nilai.isEmpty())
        return nullptr;
    auto* w = new QWidget;
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 2, 0, 2);
    l->setSpacing(8);
    auto* lab = teks(label, 13, 400, theme::warna::sekunder);
    lab->setFixedWidth(110);
    l->addWidget(lab, 0, Qt::AlignTop);
    l->addWidget(teks(nilai, 13), 1);
    return w;
}

QString nomorAman(const QString& no)
{
    // The default names carry the number; folder separators in it would make folders of it.
    QString n = no;
    n.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    return n;
}

} // namespace

InvoiceDetailScreen::InvoiceDetailScreen(Layanan& layanan, QString noInvoice, QWidget* parent)
    : QWidget(parent)
    , layanan_(layanan)
    , ctrl_(invoiceControllerProvider(layanan))
    , noInvoice_(std::move(noInvoice))
    , appBar_(new AppBar(noInvoice_))
    , tumpuk_(new QStackedWidget)
    , pesan_(new QLabel)
    , kolomIsi_(nullptr)
    , berjalan_(new AksiBerjalan(this))
{
    setObjectName(QStringLiteral("invoiceDetailScreen"));
    QToolButton* minta = appBar_->tambahAksiIkon(QStringLiteral("assignment"), QStringLiteral("Minta Kelengkapan"));
    minta->setObjectName(QStringLiteral("tombolMintaKelengkapan"));
    connect(minta, &QToolButton::clicked, this, [this] { _mintaKelengkapan(); });

    auto* spinner = new QWidget;
    auto* ls = new QVBoxLayout(spinner);
    ls->addStretch();
    ls->addWidget(new Spinner, 0, Qt::AlignCenter);
    ls->addStretch();
    pesan_->setObjectName(QStringLiteral("pesanDetail"));
    pesan_->setTextFormat(Qt::PlainText);
    pesan_->setWordWrap(true);
    pesan_->setAlignment(Qt::AlignCenter);
    auto* gulir = new QScrollArea;
    gulir->setObjectName(QStringLiteral("gulirDetail"));
    gulir->setWidgetResizable(true);
    gulir->setFrameShape(QFrame::NoFrame);
    auto* wadah = new QWidget;
    kolomIsi_ = new QVBoxLayout(wadah);
    kolomIsi_->setContentsMargins(16, 8, 16, 24);
    gulir->setWidget(wadah);
    tumpuk_->addWidget(spinner);
    tumpuk_->addWidget(pesan_);
    tumpuk_->addWidget(gulir);

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(appBar_);
    l->addWidget(tumpuk_, 1);
    _muat();
}

InvoiceDetailScreen::~InvoiceDetailScreen() = default;

QCoro::Task<> InvoiceDetailScreen::_muat()
{
    QPointer<InvoiceDetailScreen> diri(this);
    loading_ = true;
    tumpuk_->setCurrentIndex(0);
    const Json reply = co_await ctrl_.detail(noInvoice_);
    if (!diri)
        co_return;
    loading_ = false;
    if (json::benar(reply, "ok")) {
        error_.reset();
        rows_.clear();
        for (const Json& r : json::larik(reply, "data"))
            if (r.is_object())
                rows_.push_back(r);
        const Json& e = json::objek(reply, "emeterai");
        emeterai_ = e.is_object() && json::ambil(reply, "emeterai") ? std::optional<Json>(e) : std::nullopt;
    } else {
        error_ = hasil_aksi::pesan(reply, QStringLiteral("Gagal memuat detail"));
    }
    _isi();
}

void InvoiceDetailScreen::setBusy(bool busy)
{
    busy_ = busy;
    for (const QPointer<QPushButton>& b : tombolSibuk_)
        if (b)
            b->setEnabled(!busy_);
    if (bilah_)
        bilah_->setVisible(busy_);
}

QPushButton* InvoiceDetailScreen::tombolDok(const QString& label, Dokumen jenis)
{
    auto* b = tombol::buat(label, tombol::Gaya::Outlined, QStringLiteral("picture_as_pdf"));
    connect(b, &QPushButton::clicked, this, [this, jenis] { _bukaDokumen(jenis); });
    tombolSibuk_.append(b);
    return b;
}

void InvoiceDetailScreen::_isi()
{
    if (loading_) {
        tumpuk_->setCurrentIndex(0);
        return;
    }
    if (error_ || rows_.empty()) {
        pesan_->setText(error_ ? *error_ : QStringLiteral("Data tidak ditemukan."));
        pesan_->setStyleSheet(
            QStringLiteral("color: %1;").arg(theme::css(error_ ? theme::warna::galat : theme::warna::sekunder)));
        tumpuk_->setCurrentIndex(1);
        return;
    }
    // Built anew from the first row on every change.
    while (QLayoutItem* it = kolomIsi_->takeAt(0)) {
        if (QWidget* w = it->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete it;
    }
    tombolSibuk_.clear();
    const Json& r = rows_.front();
    const invoice::Jumlah j = invoice::hitungJumlah(r);
    const QString status = json::teks(r, "status");
    const bool isVoid = status == QLatin1String("Void");
    const QString link = json::teks(r, "link_invoice");
    const Json emeterai = emeterai_.value_or(Json::object());
    const QString statusMeterai = json::teks(emeterai, "status");
    const QString serial = json::teks(emeterai, "serialNumber");

    // 1. Summary.
    auto* ringkas = new QWidget;
    auto* lr = new QVBoxLayout(ringkas);
    lr->setContentsMargins(16, 14, 16, 14);
    lr->setSpacing(6);
    auto* total = teks(format::formatRupiah(j.total), 24, 800);
    total->setObjectName(QStringLiteral("totalInvoice"));
    lr->addWidget(total);
    const QString perusahaan = json::teks(r, "perusahaan");
    lr->addWidget(teks(perusahaan.isEmpty() ? QStringLiteral("-") : perusahaan, 13, 400, theme::warna::sekunder));
    auto* garis = new QFrame;
    garis->setFrameShape(QFrame::HLine);
    lr->addWidget(garis);
    auto* dibayar = new QHBoxLayout;
    dibayar->addWidget(teks(QStringLiteral("Sudah dibayar"), 13), 1);
    auto* nilaiBayar = teks(format::formatRupiah(j.bayar), 13, 700);
    nilaiBayar->setObjectName(QStringLiteral("sudahDibayar"));
    dibayar->addWidget(nilaiBayar);
    lr->addLayout(dibayar);
    auto* sisa = new QHBoxLayout;
    sisa->addWidget(teks(QStringLiteral("Sisa"), 13), 1);
    auto* nilaiSisa = j.lunas ? teks(QStringLiteral("Lunas"), 13, 700, theme::warna::statusHijau)
                              : teks(format::formatRupiah(j.sisa), 13, 700, theme::warna::statusMerah);
    nilaiSisa->setObjectName(QStringLiteral("sisaInvoice"));
    sisa->addWidget(nilaiSisa);
    lr->addLayout(sisa);
    kolomIsi_->addWidget(new NeuCard(ringkas));

    // 2. Documents.
    auto* dok = new QHBoxLayout;
    auto* pdfInvoice = tombolDok(QStringLiteral("PDF Invoice"), Dokumen::Invoice);
    pdfInvoice->setObjectName(QStringLiteral("tombolPdfInvoice"));
    auto* pdfKwitansi = tombolDok(QStringLiteral("PDF Kwitansi"), Dokumen::Kwitansi);
    pdfKwitansi->setObjectName(QStringLiteral("tombolPdfKwitansi"));
    dok->addWidget(pdfInvoice);
    dok->addWidget(pdfKwitansi);
    auto* wDok = new QWidget;
    wDok->setLayout(dok);
    dok->setContentsMargins(0, 8, 0, 0);
    kolomIsi_->addWidget(wDok);
    auto* tandaTerima = tombolDok(QStringLiteral("Tanda Terima (2 per A4)"), Dokumen::TandaTerima);
    tandaTerima->setObjectName(QStringLiteral("tombolTandaTerima"));
    kolomIsi_->addWidget(tandaTerima);

    // 3. Busy.
    bilah_ = new QProgressBar;
    bilah_->setObjectName(QStringLiteral("bilahSibuk"));
    bilah_->setRange(0, 0);
    bilah_->setTextVisible(false);
    bilah_->setFixedHeight(3);
    bilah_->setVisible(busy_);
    kolomIsi_->addWidget(bilah_);

    // 4. The electronic stamp.
    if (j.ppn && !isVoid) {
        if (statusMeterai == QLatin1String("STAMP")) {
            auto* sn = teks(QStringLiteral("✓ e-Meterai · SN ") + serial, 13, 700, theme::warna::statusHijau);
            sn->setObjectName(QStringLiteral("serialMeterai"));
            kolomIsi_->addWidget(sn);
        } else if (!link.isEmpty()) {
            auto* b = tombol::buat(serial.isEmpty() ? QStringLiteral("Bubuhkan e-Meterai")
                                                    : QStringLiteral("Coba lagi e-Meterai"),
                                   tombol::Gaya::Raised, QStringLiteral("verified_user"));
            b->setObjectName(QStringLiteral("tombolMeterai"));
            connect(b, &QPushButton::clicked, this, [this] { _bubuhkanEmeterai(); });
            tombolSibuk_.append(b);
            kolomIsi_->addWidget(b);
            if (statusMeterai == QLatin1String("GAGAL")) {
                const QString p = json::teks(emeterai, "pesan");
                auto* gagal = teks(p.isEmpty() ? QStringLiteral("gagal") : p, 12, 400, theme::warna::galat);
                gagal->setObjectName(QStringLiteral("gagalMeterai"));
                kolomIsi_->addWidget(gagal);
            }
        } else {
            auto* t = teks(QStringLiteral("e-Meterai: buat PDF Invoice dulu"), 12, 400, theme::warna::sekunder);
            t->setObjectName(QStringLiteral("catatanMeterai"));
            kolomIsi_->addWidget(t);
        }
    }
    setBusy(busy_);

    // 5.-8. Edit, e-mail, payment, void.
    if (!isVoid && !j.lunas) {
        auto* edit = tombol::buat(QStringLiteral("Edit Invoice"), tombol::Gaya::Outlined, QStringLiteral("edit"));
        edit->setObjectName(QStringLiteral("tombolEdit"));
        connect(edit, &QPushButton::clicked, this, [this] { _edit(); });
        kolomIsi_->addWidget(edit);
    }
    auto* email = new QHBoxLayout;
    email->setContentsMargins(0, 0, 0, 0);
    auto* emailInv = tombol::buat(QStringLiteral("Email Invoice"), tombol::Gaya::Outlined, QStringLiteral("send"));
    emailInv->setObjectName(QStringLiteral("tombolEmailInvoice"));
    connect(emailInv, &QPushButton::clicked, this,
            [this] { _kirimEmail(QStringLiteral("invoice"), QStringLiteral("Invoice")); });
    auto* emailKw = tombol::buat(QStringLiteral("Email Kwitansi"), tombol::Gaya::Outlined, QStringLiteral("send"));
    emailKw->setObjectName(QStringLiteral("tombolEmailKwitansi"));
    connect(emailKw, &QPushButton::clicked, this,
            [this] { _kirimEmail(QStringLiteral("kwitansi"), QStringLiteral("Kwitansi")); });
    email->addWidget(emailInv);
    email->addWidget(emailKw);
    auto* wEmail = new QWidget;
    wEmail->setLayout(email);
    kolomIsi_->addWidget(wEmail);
    if (!j.lunas) {
        auto* bayar =
            tombol::buat(QStringLiteral("Catat Pembayaran"), tombol::Gaya::Filled, QStringLiteral("payments"));
        bayar->setObjectName(QStringLiteral("tombolCatatPembayaran"));
        connect(bayar, &QPushButton::clicked, this, [this] { _bukaCatatPembayaran(); });
        berjalan_->ikat(bayar, kKunciBayar);
        kolomIsi_->addWidget(bayar);
    }
    if (j.belumBayar) {
        auto* batal = tombol::buat(QStringLiteral("Void Invoice"), tombol::Gaya::Outlined, QStringLiteral("block"));
        batal->setObjectName(QStringLiteral("tombolVoid"));
        tombol::setBahaya(batal);
        connect(batal, &QPushButton::clicked, this, [this] { _bukaVoid(); });
        kolomIsi_->addWidget(batal);
    }

    // 9. Details.
    const QString tempo = invoice::tanggalJatuhTempo(json::teks(r, "jatuh_tempo"));
    const std::pair<const char*, QString> baris[] = {
        {"Kegiatan", json::teks(r, "kegiatan")},
        {"Marketing", json::teks(r, "marketing")},
        {"Term", json::teks(r, "term")},
        {"No. PO", json::teks(r, "no_po")},
        {"Jatuh Tempo", tempo},
        {"Status", status},
    };
    auto* wBaris = new QWidget;
    auto* lb = new QVBoxLayout(wBaris);
    lb->setContentsMargins(0, 12, 0, 0);
    lb->setSpacing(2);
    for (const auto& [label, nilai] : baris)
        if (QWidget* w = _baris(QString::fromUtf8(label), nilai))
            lb->addWidget(w);
    kolomIsi_->addWidget(wBaris);

    // 10. Participants.
    kolomIsi_->addWidget(teks(QStringLiteral("Peserta"), 14, 700));
    for (const Json& p : rows_) {
        const QString nama = json::teks(p, "nama_peserta");
        auto* l = teks(QStringLiteral("• ") + (nama.isEmpty() ? QStringLiteral("-") : nama), 13);
        l->setObjectName(QStringLiteral("barisPeserta"));
        kolomIsi_->addWidget(l);
    }
    kolomIsi_->addStretch();
    tumpuk_->setCurrentIndex(2);
}

QCoro::Task<> InvoiceDetailScreen::_bukaDokumen(Dokumen jenis)
{
    if (busy_)
        co_return;
    const Json emeterai = emeterai_.value_or(Json::object());
    const QString link = rows_.empty() ? QString() : json::teks(rows_.front(), "link_invoice");
    if (jenis == Dokumen::Invoice && !json::teks(emeterai, "serialNumber").isEmpty() && !link.isEmpty()) {
        co_await _bukaInvoiceBermeterai(link);
        co_return;
    }
    QPointer<InvoiceDetailScreen> diri(this);
    QString bawaan;
    QCoro::Task<Json> tugas = [&]() {
        switch (jenis) {
        case Dokumen::Kwitansi:
            bawaan = QStringLiteral("kwitansi_");
            return ctrl_.generateKwitansi(noInvoice_);
        case Dokumen::TandaTerima:
            bawaan = QStringLiteral("tanda_terima_");
            return ctrl_.tandaTerima(noInvoice_);
        case Dokumen::Invoice:
            break;
        }
        bawaan = QStringLiteral("invoice_");
        return ctrl_.generatePdf(noInvoice_);
    }();
    bawaan += nomorAman(noInvoice_) + QStringLiteral(".pdf");
    setBusy(true);
    const Json reply = co_await std::move(tugas);
    if (!diri)
        co_return;
    setBusy(false);
    const QString data = json::teks(reply, "data");
    if (!json::benar(reply, "ok") || data.isEmpty()) {
        message_bar::galat(this, hasil_aksi::pesan(reply, QStringLiteral("Gagal membuat PDF")));
        co_return;
    }
    const auto isi = QByteArray::fromBase64Encoding(data.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!isi || !invoice::tampakPdf(*isi)) {
        message_bar::galat(this, QStringLiteral("Gagal membuat PDF: berkas dari server bukan PDF"));
        co_return;
    }
    co_await _simpanDanBuka(*isi, invoice::namaFileDokumen(json::teks(reply, "nama"), bawaan));
}

QCoro::Task<> InvoiceDetailScreen::_bukaInvoiceBermeterai(QString link)
{
    QPointer<InvoiceDetailScreen> diri(this);
    setBusy(true);
    const std::optional<QByteArray> isi = co_await ctrl_.unduhFile(link);
    if (!diri)
        co_return;
    setBusy(false);
    if (!isi || isi->isEmpty() || !invoice::tampakPdf(*isi)) {
        message_bar::galat(this, QStringLiteral("Gagal mengunduh PDF bermeterai"));
        co_return;
    }
    co_await _simpanDanBuka(*isi, invoice::namaFileBermeterai(noInvoice_));
}

QCoro::Task<> InvoiceDetailScreen::_simpanDanBuka(QByteArray isi, QString nama)
{
    QPointer<InvoiceDetailScreen> diri(this);
    const QString folder = co_await temp_files::direktoriDokumenSementara();
    if (!diri)
        co_return;
    const std::optional<QString> path = dokumen_lokal::tulisAman(folder, isi, nama);
    if (!path) {
        message_bar::galat(this, QStringLiteral("Gagal menyimpan PDF"));
        co_return;
    }
    dokumenTerakhir_ = *path;
    co_await dokumen_lokal::bukaDokumenLokal(this, *path);
}

QCoro::Task<> InvoiceDetailScreen::_kirimEmail(QString jenis, QString label)
{
    QPointer<InvoiceDetailScreen> diri(this);
    const bool ya = co_await dialog_kit::konfirmasi(
        this, QStringLiteral("Kirim %1 ke Email?").arg(label),
        QStringLiteral("PDF akan dikirim ke alamat email klien yang tercatat di invoice ini."),
        QStringLiteral("Kirim"));
    if (!diri || !ya)
        co_return;
    const std::optional<QString> galat = co_await ctrl_.kirimEmail(noInvoice_, jenis);
    if (!diri)
        co_return;
    if (galat)
        message_bar::galat(this, *galat);
    else
        message_bar::sukses(this, QStringLiteral("%1 terkirim ke email").arg(label));
}

QCoro::Task<> InvoiceDetailScreen::_bukaCatatPembayaran()
{
    if (rows_.empty() || !berjalan_->mulai(kKunciBayar))
        co_return;
    QPointer<InvoiceDetailScreen> diri(this);
    const double sisa = invoice::hitungJumlah(rows_.front()).sisa;
    InvoiceController* ctrl = &ctrl_;
    const QString no = noInvoice_;
    invoice_dialog::Kirim<double> kirim = [ctrl, no](double nominal) {
        return ctrl->catatPembayaran(no, nominal);
    };
    auto tugas = invoice_dialog::catatPembayaran(this, sisa, std::move(kirim));
    const bool tercatat = co_await std::move(tugas);
    if (!diri)
        co_return;
    berjalan_->selesai(kKunciBayar);
    if (!tercatat)
        co_return;
    message_bar::sukses(this, QStringLiteral("Pembayaran dicatat"));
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
    message_bar::sukses(this, QStringLiteral("Invoice di-Void"));
    if (Navigator* n = navigasi::dari(this))
        n->pop();
}

QCoro::Task<> InvoiceDetailScreen::_bubuhkanEmeterai()
{
    if (busy_)
        co_return;
    QPointer<InvoiceDetailScreen> diri(this);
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
    if (!diri || !ya || busy_)
        co_return;
    setBusy(true);
    const Json reply = co_await ctrl_.bubuhkanEmeterai(noInvoice_);
    if (!diri)
        co_return;
    setBusy(false);
    const bool ok = json::benar(reply, "ok");
    if (ok)
        message_bar::sukses(
            this, QStringLiteral("e-Meterai berhasil dibubuhkan (SN %1)").arg(json::teks(reply, "serialNumber")));
    else
        message_bar::galat(this, hasil_aksi::pesan(reply, QStringLiteral("e-Meterai gagal")));
    co_await _muat();
    if (!diri || !ok)
        co_return;
    co_await _bukaInvoiceBermeterai(json::teks(reply, "url"));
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
    if (!diri || !json::benar(hasil))
        co_return;
    co_await _muat();
}

QCoro::Task<> InvoiceDetailScreen::_mintaKelengkapan()
{
    co_await kelengkapan_provider::bukaMintaKelengkapan(this, layanan_, QStringLiteral("INVOICE"), noInvoice_);
}
