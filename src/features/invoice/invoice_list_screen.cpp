/*
 * Shows the invoices held by the shared InvoiceController as a list of cards, narrowed by a search
 * text and a VAT choice. The controller's signal and both filter inputs lead to tampilkan(), which
 * filters the controller's current rows afresh and hands them to the list page. The two summary
 * figures come by a separate request and do not depend on the filters. Opening a card or the
 * new-invoice form goes through the Navigator, and a form that reports success makes the
 * controller load again.
 */
#include "features/invoice/invoice_list_screen.h"

#include "core/daftar_muat.h"
#include "core/izin.h"
#include "core/json_nilai.h"
#include "core/layanan.h"
#include "features/invoice/invoice_provider.h"
#include "features/keterangan_dok/keterangan_dok.h"
#include "shared/format.h"
#include "shared/navigasi.h"
#include "shared/warna.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/hitung_pilih.h"
#include "shared/widgets/kartu_baris.h"
#include "shared/widgets/kartu_ringkasan.h"
#include "shared/widgets/kolom_cari.h"
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/pilihan_segmen.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tombol_melayang.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

InvoiceListScreen::InvoiceListScreen(Layanan& layanan, QWidget* parent)
    : QWidget(parent)
    , layanan_(layanan)
    , ctrl_(invoiceControllerProvider(layanan))
    , halaman_(new HalamanDaftar(layanan, QStringLiteral("invoice:"), QStringLiteral("Invoice"),
                                 QStringLiteral("Tidak ada invoice.")))
{
    // Created before the summary request below, which runs through it; as a child of the screen it
    // is deleted along with it.
    pemuat_ = new PemuatLayar(this);
    setObjectName(QStringLiteral("invoiceListScreen"));
    halaman_->setKembaliOtomatis();
    halaman_->setMuat([this] { return ctrl_.muat(); });
    // Names the JSON field that identifies a row; the same field keys the notes block and the
    // detail route.
    halaman_->setPengenal("noInvoice");
    // Two ways to a card: _kartu builds a new widget, _isiUlang refills an existing one. Both take
    // their content from _isiKartu, so a change there reaches new and reused cards alike.
    halaman_->setPembuatKartu([this](const Json& r, int) { return _kartu(r); });
    halaman_->setPengisiKartu([this](const Json& r, int, QWidget* w) { return _isiUlang(r, w); });

    cari_ = new KolomCari(QStringLiteral("Cari No Invoice / Nama / Perusahaan"));
    cari_->setObjectName(QStringLiteral("cariInvoice"));
    // Every change filters at once (the rows are all here already).
    connect(cari_->lineEdit(), &QLineEdit::textChanged, this, [this](const QString& t) {
        teksCari_ = t;
        tampilkan();
    });
    halaman_->tambahKepala(cari_);

    filter_ = new PilihanSegmen({{QString(), QStringLiteral("Semua")},
                                 {QStringLiteral("ppn"), QStringLiteral("PPN")},
                                 {QStringLiteral("nonppn"), QStringLiteral("Non-PPN")}});
    filter_->setObjectName(QStringLiteral("filterPpn"));
    // The code is kept as it comes: empty for all rows, "ppn" or "nonppn" for one side, as
    // invoice::lolosFilter expects.
    connect(filter_, &PilihanSegmen::berubah, this, [this](const QString& kode) {
        filterPpn_ = kode;
        tampilkan();
    });
    halaman_->tambahKepala(filter_);

    auto* isiRingkas = new QWidget;
    auto* lr = new QHBoxLayout(isiRingkas);
    lr->setContentsMargins(16, 12, 16, 12);
    belumLunas_ = teks_label::teksPilih(QString(), 14, 700, theme::css(theme::warna::statusOranye));
    belumLunas_->setObjectName(QStringLiteral("jumlahBelumLunas"));
    overdue_ = teks_label::teksPilih(QString(), 14, 700, theme::css(theme::warna::statusMerah));
    overdue_->setObjectName(QStringLiteral("jumlahOverdue"));
    lr->addWidget(belumLunas_, 1);
    lr->addWidget(overdue_, 1);
    ringkasan_ = new KartuRingkasan(isiRingkas);
    ringkasan_->setObjectName(QStringLiteral("kartuRingkasan"));
    halaman_->tambahKepala(ringkasan_);

    Izin& izin = layanan_.izin();
    hitung_ = new HitungPilih(halaman_, izin.punya(QStringLiteral("HITUNG_PILIH")));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(hitung_);
    // The permission is read once at construction and again on each change, so selection counting
    // follows a permission granted or withdrawn while the screen is open.
    connect(&izin, &Izin::berubah, this,
            [this, &izin] { hitung_->setBoleh(izin.punya(QStringLiteral("HITUNG_PILIH"))); });

    fab_ = new TombolMelayang(this, QStringLiteral("Buat Invoice"), QStringLiteral("add"));
    fab_->tombol()->setObjectName(QStringLiteral("tombolBuatInvoice"));
    fab_->beriRuang(halaman_);
    connect(fab_->tombol(), &QPushButton::clicked, this, [this] { _buat(); });

    // The signal reports only later changes, so the direct call after it is needed to show what
    // the shared controller already holds, perhaps from an earlier opening.
    connect(&ctrl_, &InvoiceController::berubah, this, &InvoiceListScreen::tampilkan);
    tampilkan();
    // The summary once per opening, as a step of its own after the set-up.
    QTimer::singleShot(0, this, [this] { _muatRingkasan(); });
}

InvoiceListScreen::~InvoiceListScreen() = default;

void InvoiceListScreen::tampilkan()
{
    // Loading flag, error and rows are passed on together, so the page decides which of them to
    // show. Filtering yields a new list and leaves the controller's rows whole for the next change
    // of filter.
    const InvoiceState& s = ctrl_.state();
    halaman_->tampilkan(s.loading, s.error, invoice::saring(s.data, filterPpn_, teksCari_));
}

KartuBaris InvoiceListScreen::_isiKartu(const Json& r)
{
    const QString no = json::teks(r, "noInvoice");
    const bool ppn = invoice::kenaPpn(r);
    // A missing value becomes a dash, so the line keeps its two halves: a company without an
    // activity reads as the company followed by " · -".
    auto atauStrip = [](const QString& t) {
        return t.isEmpty() ? QStringLiteral("-") : t;
    };
    // The flag decides both text and colour: a settled invoice gets a green "Lunas", any other an
    // orange "Sisa " with the kurangBayar amount.
    const bool lunas = json::bendera(r, "lunas");
    const QString chip =
        lunas ? QStringLiteral("Lunas") : QStringLiteral("Sisa ") + format::formatRupiah(json::angka(r, "kurangBayar"));
    const QColor warna = theme::c(lunas ? theme::warna::statusHijau : theme::warna::statusOranye);
    KartuBaris kartu(no + (ppn ? QStringLiteral("  · PPN") : QString()));
    // The click handler keeps its own copy of the number, since the row r is only borrowed for
    // this call.
    kartu.status(chip, warna)
        .baris(atauStrip(json::teks(r, "namaPeserta")))
        .baris(atauStrip(json::teks(r, "perusahaan")) + QStringLiteral(" · ") + atauStrip(json::teks(r, "kegiatan")))
        .jumlah(json::angka(r, "harga"))
        .saatDiklik([this, no] { _buka(no); });
    return kartu;
}

QWidget* InvoiceListScreen::_kartu(const Json& r)
{
    InvoiceController* ctrl = &ctrl_; // lives for the whole run
    // Captures the controller and not the screen, so the notes block can ask for a reload without
    // depending on this widget's lifetime.
    KeteranganDok::Berubah muatUlang = [ctrl] {
        return ctrl->muat();
    };
    return _isiKartu(r)
        .catatan(
            new KeteranganDok(layanan_, QStringLiteral("INV"), json::teks(r, "noInvoice"), r, std::move(muatUlang)))
        .buat();
}

bool InvoiceListScreen::_isiUlang(const Json& r, QWidget* w)
{
    // The key and row passed here must match those given to KeteranganDok in _kartu, so that the
    // card's notes block belongs to the same invoice as its new content.
    KartuBaris isi = _isiKartu(r);
    return keterangan_dok::isiUlangKartu(w, isi, json::teks(r, "noInvoice"), r);
}

QCoro::Task<> InvoiceListScreen::_muatRingkasan()
{
    // The screen can be closed while the request is under way; the QPointer turns null then, and
    // it is tested before any label is touched.
    QPointer<InvoiceListScreen> diri(this);
    auto tugas = ringkasan_->muat(*pemuat_, ctrl_.ringkasan());
    const std::optional<Json> balasan = co_await std::move(tugas);
    if (!diri || !balasan)
        co_return; // a newer load decides, the screen is gone, or the card shows the failure
    const Json& reply = *balasan;
    // A figure missing from the reply, or empty, is shown as "0".
    auto angka = [&reply](const char* kunci) {
        const QString t = json::teks(reply, kunci);
        return t.isEmpty() ? QStringLiteral("0") : t;
    };
    belumLunas_->setText(teks_label::potong(QStringLiteral("Belum Lunas: ") + angka("jumlahBelumLunas")));
    overdue_->setText(teks_label::potong(QStringLiteral("Overdue: ") + angka("jumlahOverdue")));
    // Comes last, so the card turns to its figures only after both labels have been filled.
    ringkasan_->tampilkanAngka();
}

QCoro::Task<> InvoiceListScreen::_buat()
{
    QPointer<InvoiceListScreen> diri(this);
    Navigator* n = navigasi::dari(this);
    if (!n)
        co_return;
    auto tugas = n->push(QStringLiteral("/invoice/form"));
    const Json hasil = co_await std::move(tugas);
    // Only a true result from the form leads to a reload; leaving it without saving costs no
    // request. The guard comes first because ctrl_ is reached through this screen.
    if (!diri || !json::benar(hasil))
        co_return;
    co_await ctrl_.muat();
}

QCoro::Task<> InvoiceListScreen::_buka(QString noInvoice)
{
    Navigator* n = navigasi::dari(this);
    if (!n)
        co_return;
    // The number must stay a single path segment: "INV/001" becomes "/invoice/INV%2F001", where a
    // bare slash would split it in two. The encoded form is pure ASCII, so reading it as Latin-1
    // loses nothing.
    const QString path = QStringLiteral("/invoice/") + QString::fromLatin1(QUrl::toPercentEncoding(noInvoice));
    auto tugas = n->push(path);
    // No member is used after this wait, so the screen may go away meanwhile without a guard.
    co_await std::move(tugas);
}
