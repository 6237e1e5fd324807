// The invoice detail's content, built anew from the first row: summary, documents, stamp, actions, details,
// participants.
#include "features/invoice/invoice_detail_screen.h"

#include "core/hasil_aksi.h"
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
#include "shared/widgets/batas_baris.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/dokumen_lokal.h"
#include "shared/widgets/keadaan_muat.h"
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

namespace invoice {

// Wrapping is set here for the whole detail page, so a long value such as a company name grows
// downward instead of widening the page.
QLabel* teksDetail(const QString& isi, int ukuran, int bobot, QRgb warna)
{
    auto* l = teks_label::teksPilih(isi, ukuran, bobot, theme::css(warna));
    l->setWordWrap(true);
    return l;
}

} // namespace invoice

namespace {

// One label and value line; nothing for an absent or empty value.
QWidget* _baris(const QString& label, const QString& nilai)
{
    // Callers have to test for null; the details loop in _isi does, so an empty field leaves no
    // gap.
    if (nilai.isEmpty())
        return nullptr;
    auto* w = new QWidget;
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 2, 0, 2);
    l->setSpacing(8);
    auto* lab = invoice::teksDetail(label, 13, 400, theme::warna::sekunder);
    // The fixed width makes the values of all rows start in the same column.
    lab->setFixedWidth(110);
    // Aligned to the top, the label stays beside the first line of a value that wraps.
    l->addWidget(lab, 0, Qt::AlignTop);
    l->addWidget(invoice::teksDetail(nilai, 13), 1);
    return w;
}

} // namespace

// Runs on every change that muat_ reports and picks the page of tumpuk_: 0 for the spinner, 1 for
// an error or an invoice without rows, 2 for the content. The content's widgets do not outlive the
// next build, so a pointer to one must not be kept across it.
void InvoiceDetailScreen::_isi()
{
    // Has to come first, because the test for an empty invoice below looks at rows_.
    bacaData();
    // Tested before the error, so a retry shows the spinner at once. Content built earlier stays
    // in place behind it until the next build.
    if (muat_->loading()) {
        tumpuk_->setCurrentIndex(0);
        return;
    }
    if (muat_->error() || rows_.empty()) {
        // The loader's error with "Coba lagi", else the sentence for an invoice without rows.
        for (QWidget* w : keadaan_->findChildren<QWidget*>(QStringLiteral("keadaanMuat"), Qt::FindDirectChildrenOnly)) {
            // deleteLater leaves the widget alive until control is back in the event loop, which
            // matters when its own retry button led here; hiding it keeps it off the page
            // meanwhile. The message label is also a direct child but has another object name, so
            // it stays.
            w->hide();
            w->deleteLater();
        }
        // The error widget and the plain sentence share one layout, so showing one means hiding or
        // having removed the other. A null result means there is no loader error to show.
        if (QWidget* w = keadaan_muat::buat(*muat_, [this] { _muat(); })) {
            keadaan_->layout()->addWidget(w);
            pesan_->hide();
        } else {
            pesan_->setText(QStringLiteral("Data tidak ditemukan."));
            pesan_->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::warna::sekunder)));
            pesan_->show();
        }
        tumpuk_->setCurrentIndex(1);
        return;
    }
    // Built anew from the first row on every change.
    while (QLayoutItem* it = kolomIsi_->takeAt(0)) {
        // takeAt hands over the layout item but leaves the widget a child of the page, so both
        // have to be disposed of. The widget goes through deleteLater because the rebuild may stem
        // from the action of one of these very buttons. The stretch at the end has no widget and
        // needs just the delete.
        if (QWidget* w = it->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete it;
    }
    // Every row stands for one participant and the invoice's own fields are read from the first:
    // three participants give three rows, a summary from row one and a list from all three. The
    // reference points into rows_, which must not change during the build.
    const Json& r = rows_.front();
    // The amounts and the flags that decide which buttons appear come from this one calculation.
    // _bukaCatatPembayaran uses the same function, so its dialog starts from the remainder shown
    // here.
    const invoice::Jumlah j = invoice::hitungJumlah(r);
    const QString status = json::teks(r, "status");
    const bool isVoid = status == QLatin1String("Void");
    const QString link = json::teks(r, "link_invoice");
    // Without a stamp record an empty object stands in, so the lookups below need no case of their
    // own.
    const Json emeterai = emeterai_.value_or(Json::object());
    const QString statusMeterai = json::teks(emeterai, "status");
    const QString serial = json::teks(emeterai, "serialNumber");

    // 1. Summary.
    auto* ringkas = new QWidget;
    auto* lr = new QVBoxLayout(ringkas);
    lr->setContentsMargins(16, 14, 16, 14);
    lr->setSpacing(6);
    auto* total = invoice::teksDetail(format::formatRupiah(j.total), 24, 800);
    total->setObjectName(QStringLiteral("totalInvoice"));
    lr->addWidget(total);
    const QString perusahaan = json::teks(r, "perusahaan");
    lr->addWidget(
        invoice::teksDetail(perusahaan.isEmpty() ? QStringLiteral("-") : perusahaan, 13, 400, theme::warna::sekunder));
    auto* garis = new QFrame;
    garis->setFrameShape(QFrame::HLine);
    lr->addWidget(garis);
    auto* dibayar = new QHBoxLayout;
    dibayar->addWidget(invoice::teksDetail(QStringLiteral("Sudah dibayar"), 13), 1);
    auto* nilaiBayar = invoice::teksDetail(format::formatRupiah(j.bayar), 13, 700);
    nilaiBayar->setObjectName(QStringLiteral("sudahDibayar"));
    dibayar->addWidget(nilaiBayar);
    lr->addLayout(dibayar);
    auto* sisa = new QHBoxLayout;
    sisa->addWidget(invoice::teksDetail(QStringLiteral("Sisa"), 13), 1);
    // A settled invoice shows the word in green in place of an amount; otherwise the remainder is
    // shown in red.
    auto* nilaiSisa = j.lunas ? invoice::teksDetail(QStringLiteral("Lunas"), 13, 700, theme::warna::statusHijau)
                              : invoice::teksDetail(format::formatRupiah(j.sisa), 13, 700, theme::warna::statusMerah);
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
    // A range from 0 to 0 makes Qt draw a moving bar without a percentage.
    bilah_->setRange(0, 0);
    bilah_->setTextVisible(false);
    bilah_->setFixedHeight(3);
    // setBusy reached the previous bar, if there was one. Taking busy_ over here keeps the new bar
    // visible when a rebuild falls in the middle of an action.
    bilah_->setVisible(busy_);
    kolomIsi_->addWidget(bilah_);

    // 4. The electronic stamp.
    if (j.ppn && !isVoid) {
        // A finished stamp is tested first and shows its serial number. Otherwise the link
        // decides: with one the button appears, without one a note asks for the invoice PDF first.
        // An invoice without VAT, or a void one, shows none of this.
        if (statusMeterai == QLatin1String("STAMP")) {
            auto* sn =
                invoice::teksDetail(QStringLiteral("✓ e-Meterai · SN ") + serial, 13, 700, theme::warna::statusHijau);
            sn->setObjectName(QStringLiteral("serialMeterai"));
            kolomIsi_->addWidget(sn);
        } else if (!link.isEmpty()) {
            // The serial number picks the label, not the status: a failed attempt that left no
            // number is offered as a first stamp again. _bubuhkanEmeterai uses the same test to
            // pick its question.
            auto* b = tombol::buat(serial.isEmpty() ? QStringLiteral("Bubuhkan e-Meterai")
                                                    : QStringLiteral("Coba lagi e-Meterai"),
                                   tombol::Gaya::Raised, QStringLiteral("verified_user"));
            b->setObjectName(QStringLiteral("tombolMeterai"));
            // _sesudahEmeterai is handed over as the follow-up step. It depends on the address
            // that _bubuhkanEmeterai leaves in urlBermeterai_.
            aksi_kit::pasang(
                b, this, *berjalan_, kunci_, [this] { return _bubuhkanEmeterai(); }, QString(),
                [this] { return _sesudahEmeterai(); });
            kolomIsi_->addWidget(b);
            // The reason for the failure stands under the retry button, with a plain word in its
            // place when the server gave none.
            if (statusMeterai == QLatin1String("GAGAL")) {
                const QString p = json::teks(emeterai, "pesan");
                auto* gagal =
                    invoice::teksDetail(p.isEmpty() ? QStringLiteral("gagal") : p, 12, 400, theme::warna::galat);
                gagal->setObjectName(QStringLiteral("gagalMeterai"));
                kolomIsi_->addWidget(gagal);
            }
        } else {
            auto* t = invoice::teksDetail(QStringLiteral("e-Meterai: buat PDF Invoice dulu"), 12, 400,
                                          theme::warna::sekunder);
            t->setObjectName(QStringLiteral("catatanMeterai"));
            kolomIsi_->addWidget(t);
        }
    }

    // 5.-8. Edit, e-mail, payment, void.
    if (!isVoid && !j.lunas) {
        // Offered while the invoice is neither void nor settled. Like the other actions below it
        // runs under kunci_, so one running action holds back the rest.
        auto* edit = tombol::buat(QStringLiteral("Edit Invoice"), tombol::Gaya::Outlined, QStringLiteral("edit"));
        edit->setObjectName(QStringLiteral("tombolEdit"));
        aksi_kit::sambung(edit, *berjalan_, kunci_, [this] { return _edit(); });
        kolomIsi_->addWidget(edit);
    }
    auto* email = new QHBoxLayout;
    email->setContentsMargins(0, 0, 0, 0);
    auto* emailInv = tombol::buat(QStringLiteral("Email Invoice"), tombol::Gaya::Outlined, QStringLiteral("send"));
    emailInv->setObjectName(QStringLiteral("tombolEmailInvoice"));
    // The first argument of _kirimEmail is the word for the server, the second the one the user
    // reads in the question.
    aksi_kit::pasang(
        emailInv, this, *berjalan_, kunci_,
        [this] { return _kirimEmail(QStringLiteral("invoice"), QStringLiteral("Invoice")); },
        QStringLiteral("Invoice terkirim ke email"));
    auto* emailKw = tombol::buat(QStringLiteral("Email Kwitansi"), tombol::Gaya::Outlined, QStringLiteral("send"));
    emailKw->setObjectName(QStringLiteral("tombolEmailKwitansi"));
    aksi_kit::pasang(
        emailKw, this, *berjalan_, kunci_,
        [this] { return _kirimEmail(QStringLiteral("kwitansi"), QStringLiteral("Kwitansi")); },
        QStringLiteral("Kwitansi terkirim ke email"));
    email->addWidget(emailInv);
    email->addWidget(emailKw);
    auto* wEmail = new QWidget;
    wEmail->setLayout(email);
    kolomIsi_->addWidget(wEmail);
    // Disappears once the invoice is settled, as no remainder is left to record.
    if (!j.lunas) {
        auto* bayar =
            tombol::buat(QStringLiteral("Catat Pembayaran"), tombol::Gaya::Filled, QStringLiteral("payments"));
        bayar->setObjectName(QStringLiteral("tombolCatatPembayaran"));
        aksi_kit::sambung(bayar, *berjalan_, kunci_, [this] { return _bukaCatatPembayaran(); });
        kolomIsi_->addWidget(bayar);
    }
    // Has its own flag from hitungJumlah, apart from the one that governs the payment button
    // above.
    if (j.belumBayar) {
        auto* batal = tombol::buat(QStringLiteral("Void Invoice"), tombol::Gaya::Outlined, QStringLiteral("block"));
        batal->setObjectName(QStringLiteral("tombolVoid"));
        tombol::setBahaya(batal);
        aksi_kit::sambung(batal, *berjalan_, kunci_, [this] { return _bukaVoid(); });
        kolomIsi_->addWidget(batal);
    }

    // 9. Details.
    const QString tempo = format::tanggalId(json::teks(r, "jatuh_tempo"));
    // The order here is the order on the page. Fields the server left empty drop out, because
    // _baris returns null for them.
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
    kolomIsi_->addWidget(invoice::teksDetail(QStringLiteral("Peserta"), 14, 700));
    // The callback adds its labels to kolomIsi_ itself, so this call has to stay between the
    // heading and the closing stretch.
    batas_baris::tambah(kolomIsi_, rows_, QStringLiteral("peserta"), [this](const Json& p) {
        const QString nama = json::teks(p, "nama_peserta");
        // A participant without a name still gets a line with a dash, so the list does not hide
        // that the row exists.
        auto* l = invoice::teksDetail(QStringLiteral("• ") + (nama.isEmpty() ? QStringLiteral("-") : nama), 13);
        l->setObjectName(QStringLiteral("barisPeserta"));
        kolomIsi_->addWidget(l);
    });
    kolomIsi_->addStretch();
    // Switched last, so the page appears after it has been built in full.
    tumpuk_->setCurrentIndex(2);
}
