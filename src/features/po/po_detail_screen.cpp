/*
 * Shows one purchase order and runs the actions its status allows. The first show starts a load;
 * when the loader reports a change, everything below the app bar is drawn again from the loader's
 * data, so the screen keeps no copy of the order itself. The action buttons are rebuilt with that
 * content and share one key in the run-wide set of running actions. A completed void or edit loads
 * the order again, while a delete closes the page. Actions wait for dialogs and the server as
 * coroutines, so the page may be gone when they resume.
 */
#include "features/po/po_detail_screen.h"

#include "core/api_client.h"
#include "core/hasil_aksi.h"
#include "core/layanan.h"
#include "core/muat_layar.h"
#include "features/po/po_provider.h"
#include "shared/format.h"
#include "shared/navigasi.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/baris_label.h"
#include "shared/widgets/batas_baris.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/dokumen_lokal.h"
#include "shared/widgets/gulir_halaman.h"
#include "shared/widgets/keadaan_muat.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/pilihan_kit.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tombol.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QWidget* bungkusKartu(QWidget* isi, int bawah)
{
    auto* card = new NeuCard(isi, QMargins(0, 0, 0, bawah));
    return card;
}

} // namespace

// appBar_ is given the member noPo_, since the parameter has been moved from by then; this works
// because the class declares noPo_ before appBar_. The drawing at the end gives the page some
// content before any load has begun; the load itself waits for showEvent.
PoDetailScreen::PoDetailScreen(Layanan& layanan, QString noPo, QWidget* parent)
    : QWidget(parent)
    , layanan_(layanan)
    , ctrl_(poControllerProvider(layanan))
    , noPo_(std::move(noPo))
    , muat_(new MuatLayar(QStringLiteral("Gagal memuat detail"), this))
    , appBar_(new AppBar(noPo_))
{
    setObjectName(QStringLiteral("poDetailScreen"));
    kolom_ = new QVBoxLayout(this);
    kolom_->setContentsMargins(0, 0, 0, 0);
    kolom_->setSpacing(0);
    kolom_->addWidget(appBar_);
    connect(muat_, &MuatLayar::berubah, this, &PoDetailScreen::gambar);
    gambar();
}

PoDetailScreen::~PoDetailScreen() = default;

bool PoDetailScreen::memuat() const
{
    return muat_->loading();
}

std::optional<QString> PoDetailScreen::error() const
{
    return muat_->error();
}

const Json& PoDetailScreen::po() const
{
    return json::objek(muat_->data(), "po");
}

bool PoDetailScreen::sibuk() const
{
    return aksi_kit::berjalan(layanan_).berjalan(kunciAksi());
}

void PoDetailScreen::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Qt sends a show event each time the widget is shown again, for instance after another page
    // covered it; the flag keeps that from reloading the order.
    if (sudahMuat_)
        return;
    sudahMuat_ = true;
    QPointer<PoDetailScreen> diri(this);
    QTimer::singleShot(0, this, [diri] {
        if (diri)
            diri->_muat();
    });
}

void PoDetailScreen::gambar()
{
    // The listed buttons belong to the content about to go, so the list is emptied first. buatIsi
    // fills it again, and it stays empty while a loading or error view is shown.
    tombol_.clear();
    if (isi_) {
        kolom_->removeWidget(isi_);
        // Hidden now because deleteLater removes the widget only back in the event loop. Deleting
        // at once could destroy a retry button inside its own click handler.
        isi_->hide();
        isi_->deleteLater();
    }
    isi_ = buatIsi();
    kolom_->addWidget(isi_, 1);
    isi_->show(); // at once, not after the next turn of the event loop
}

// Builds either the view for the loader's state, whose retry calls _muat, or the full order page.
// keadaan_muat::buat gives null when the order can be drawn, and only then are the action buttons
// made.
QWidget* PoDetailScreen::buatIsi()
{
    if (QWidget* w = keadaan_muat::buat(*muat_, [this] { _muat(); }))
        return w;
    const Json& isiPo = po();
    const Json& items = json::larik(muat_->data(), "items");

    auto* gulir = new GulirHalaman;
    gulir->setWidgetResizable(true);
    gulir->setFrameShape(QFrame::NoFrame);
    auto* badan = new QWidget;
    auto* v = new QVBoxLayout(badan);
    v->setContentsMargins(16, 16, 16, 16);
    v->setSpacing(10);

    // Summary card.
    auto* ringkas = new QWidget;
    auto* rv = new QVBoxLayout(ringkas);
    rv->setContentsMargins(16, 14, 16, 14);
    rv->setSpacing(4);
    const Json* total = json::ambil(isiPo, "grandTotal");
    auto* totalLabel = teks_label::teks(format::formatRupiah(total ? *total : Json(0)), 22, 700);
    totalLabel->setObjectName(QStringLiteral("totalPo"));
    rv->addWidget(totalLabel);
    auto* vendor = teks_label::teks(format::atauStrip(json::teks(isiPo, "vendorNama")), 14, 400, teks_label::abu());
    vendor->setObjectName(QStringLiteral("vendorPo"));
    rv->addWidget(vendor);
    rv->addWidget(garisPemisah());
    const std::pair<const char*, const char*> label[] = {
        {"Status", "status"},
        {"Tanggal", "tanggal"},
        {"Term Pembayaran", "termPembayaran"},
        {"Dibuat Oleh", "dibuatOleh"},
        {"Disetujui Oleh", "approvedOleh"},
    };
    for (const auto& [judul, kunci] : label)
        if (QWidget* b =
                baris_label::buat(QString::fromUtf8(judul), json::teks(isiPo, kunci), QStringLiteral("nilaiBaris")))
            rv->addWidget(b);
    const Json* alasan = json::ambil(isiPo, "voidAlasan");
    if (alasan && alasan->is_string())
        if (QWidget* b = baris_label::buat(QStringLiteral("Alasan Void/Tolak"), json::teks(*alasan),
                                           QStringLiteral("nilaiBaris")))
            rv->addWidget(b);
    v->addWidget(bungkusKartu(ringkas, 4));

    // Actions of the status.
    const QStringList aksi = po::aksiStatus(json::teks(isiPo, "status"));
    // Each button enters tombol_ as it is made, so the order of the blocks below is the order
    // tombolAksi reports. bahaya is set for void and delete.
    auto buatTombol = [this](const QString& teks, const QString& ikon, const char* nama, bool bahaya) {
        auto* b = tombol::buat(teks, tombol::Gaya::Outlined, ikon);
        b->setObjectName(QLatin1String(nama));
        if (bahaya)
            tombol::setBahaya(b);
        tombol_.append(b);
        return b;
    };
    // The one word "cetak" opens three actions: reprint, e-mail and void. Changing where
    // po::aksiStatus gives it therefore moves all three together.
    if (aksi.contains(QStringLiteral("cetak"))) {
        auto* baris = new QHBoxLayout;
        baris->setSpacing(8);
        auto* cetak =
            buatTombol(QStringLiteral("Cetak Ulang PDF"), QStringLiteral("picture_as_pdf"), "tombolCetak", false);
        auto* email = buatTombol(QStringLiteral("Email Vendor"), QStringLiteral("email"), "tombolEmail", false);
        // The action buttons use the same key, "po:PO-7" for an order numbered PO-7, so a running
        // action is tied to this order and not to the buttons of another one.
        aksi_kit::sambung(cetak, aksi_kit::berjalan(layanan_), kunciAksi(), [this] { return _cetakUlang(); });
        aksi_kit::sambung(email, aksi_kit::berjalan(layanan_), kunciAksi(), [this] { return _kirimEmail(); });
        baris->addWidget(cetak, 1);
        baris->addWidget(email, 1);
        v->addLayout(baris);
        auto* voidB = buatTombol(QStringLiteral("Void PO"), QStringLiteral("block"), "tombolVoid", true);
        aksi_kit::sambung(voidB, aksi_kit::berjalan(layanan_), kunciAksi(), [this] { return _bukaVoid(); });
        v->addWidget(voidB);
    }
    if (aksi.contains(QStringLiteral("edit"))) {
        auto* edit = buatTombol(QStringLiteral("Edit PO"), QStringLiteral("edit"), "tombolEdit", false);
        aksi_kit::sambung(edit, aksi_kit::berjalan(layanan_), kunciAksi(), [this] { return _edit(); });
        v->addWidget(edit);
    }
    if (aksi.contains(QStringLiteral("hapus"))) {
        auto* hapus = buatTombol(QStringLiteral("Hapus PO"), QStringLiteral("delete"), "tombolHapus", true);
        // The delete runs through the runner's door on the PO's key; once deleted the page closes.
        aksi_kit::pasang(
            hapus, this, aksi_kit::berjalan(layanan_), kunciAksi(), [this] { return _konfirmasiHapus(); },
            QStringLiteral("PO dihapus"), [this] { return _tutupSesudahHapus(); });
        v->addWidget(hapus);
    }

    // Items.
    auto* judulItem = teks_label::teks(QStringLiteral("Item"), 15, 700);
    v->addWidget(judulItem);
    batas_baris::tambah(v, items, QStringLiteral("item"), [&](const Json& item) {
        auto* w = new QWidget;
        w->setObjectName(QStringLiteral("itemPo"));
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(16, 10, 16, 10);
        auto* kiri = new QVBoxLayout;
        kiri->setSpacing(2);
        kiri->addWidget(teks_label::teks(format::atauStrip(json::teks(item, "deskripsi")), 14, 600));
        const Json* harga = json::ambil(item, "hargaSatuan");
        kiri->addWidget(teks_label::teks(json::teks(item, "qty") + QStringLiteral(" x ") +
                                             format::formatRupiah(harga ? *harga : Json(0)),
                                         13, 400, teks_label::abu()));
        h->addLayout(kiri, 1);
        const Json* t = json::ambil(item, "total");
        h->addWidget(teks_label::teks(format::formatRupiah(t ? *t : Json(0)), 14, 700), 0, Qt::AlignRight);
        v->addWidget(bungkusKartu(w, 8));
    });
    v->addStretch(1);
    gulir->setWidget(badan);
    return gulir;
}

QCoro::Task<> PoDetailScreen::_muat()
{
    auto tugas = muat_->muat(ctrl_.detail(noPo_));
    co_await std::move(tugas);
}

// Asks first, then deletes. An empty answer means that the user declined or the page went away
// meanwhile, so no request was sent; otherwise the result is made from the controller's answer.
QCoro::Task<std::optional<HasilAksi>> PoDetailScreen::_konfirmasiHapus()
{
    QPointer<PoDetailScreen> diri(this);
    auto tanya = dialog_kit::konfirmasiHapus(this, QStringLiteral("Hapus PO?"),
                                             QStringLiteral("PO ") + noPo_ +
                                                 QStringLiteral(" (Draft) akan dihapus. Lanjutkan?"));
    const bool ya = co_await std::move(tanya);
    if (!diri || !ya)
        co_return std::nullopt;
    // The PO's buttons stay disabled (its key runs in the door) from the press to the answer.
    auto tugas = aksi_kit::dariGalat(ctrl_.hapus(noPo_));
    co_return co_await std::move(tugas);
}

QCoro::Task<> PoDetailScreen::_tutupSesudahHapus()
{
    if (Navigator* n = navigasi::dari(this))
        n->pop();
    co_return;
}

// Checks the reason and sends the void; the answer is nothing on success, else the text for the
// dialog. A reason of three spaces trims to nothing and is refused before any request, and " salah
// " is sent as "salah".
QCoro::Task<std::optional<QString>> PoDetailScreen::simpanVoid(QString alasan)
{
    QPointer<PoDetailScreen> diri(this);
    const QString bersih = alasan.trimmed();
    if (bersih.isEmpty())
        co_return QStringLiteral("Alasan wajib diisi");
    auto tugas = ctrl_.voidPo(noPo_, bersih);
    co_return co_await std::move(tugas);
}

QCoro::Task<> PoDetailScreen::_bukaVoid()
{
    QPointer<PoDetailScreen> diri(this);
    auto* isi = new QWidget;
    isi->setObjectName(QStringLiteral("formVoid"));
    isi->setMinimumWidth(360);
    auto* l = new QVBoxLayout(isi);
    l->setContentsMargins(0, 0, 0, 0);
    QPointer<KolomTeks> alasan = new KolomTeks(QStringLiteral("Alasan (wajib)"), {}, 3);
    alasan->setObjectName(QStringLiteral("kolomAlasan"));
    l->addWidget(alasan);
    // A refused reason or a refused void keeps the dialog open with the reason as typed.
    // The PO's key is held by the button's control (aksi_kit::sambung): the form door without a key of its own.
    auto tugas = aksi_kit::jalankanFormHasil(
        this, QStringLiteral("Void PO"), isi,
        [diri, alasan]() -> QCoro::Task<HasilAksi> {
            // The handler itself is no coroutine but must return a task, so the refusal is wrapped
            // in one. That inner lambda captures nothing: captures live in the closure, which is
            // gone after this call, while a coroutine may still be running.
            if (!diri || !alasan)
                return []() -> QCoro::Task<HasilAksi> {
                    co_return HasilAksi::gagal(QStringLiteral("Gagal membatalkan PO"));
                }();
            return aksi_kit::dariGalat(diri->simpanVoid(alasan->teks()));
        },
        QStringLiteral("PO di-Void"), dialog_kit::Bentuk::Dialog, QStringLiteral("Void"));
    // This has to stand between starting the form and waiting for it: QCoro tasks run at once up
    // to their first suspension, so the panel can already be found here. Picking the panel that
    // holds isi leaves other open dialogs alone.
    for (dialog_kit::Panel* p : dialog_kit::panelTerbuka())
        if (p->isAncestorOf(isi))
            if (auto* b = p->findChild<QPushButton*>(QStringLiteral("tombolSimpan")))
                tombol::setBahaya(b);
    const bool jadi = co_await std::move(tugas);
    if (!diri || !jadi)
        co_return;
    co_await _muat();
}

QCoro::Task<> PoDetailScreen::_kirimEmail()
{
    QPointer<PoDetailScreen> diri(this);
    auto tanya = dialog_kit::konfirmasi(this, QStringLiteral("Kirim PO ke Email Vendor?"),
                                        QStringLiteral("PDF PO akan dikirim ke alamat email vendor yang tercatat."),
                                        QStringLiteral("Kirim"));
    const bool ya = co_await std::move(tanya);
    if (!diri || !ya)
        co_return;
    // The PO's key is held by the button's control (aksi_kit::sambung); the send runs under one of its own.
    PoController* ctrl = &ctrl_;
    auto tugas = aksi_kit::jalankanTanya(
        this, aksi_kit::berjalan(layanan_), kunciAksi() + QStringLiteral(":email"),
        [ctrl, no = noPo_] { return aksi_kit::pasti(aksi_kit::dariGalat(ctrl->kirimEmail(no))); },
        QStringLiteral("PO terkirim ke email vendor"));
    co_await std::move(tugas);
}

// Works in three steps: the server answers with the address of the PDF, the file is downloaded and
// saved, then the saved copy is opened. A failure in either of the first two shows a message and
// ends the method.
QCoro::Task<> PoDetailScreen::_cetakUlang()
{
    QPointer<PoDetailScreen> diri(this);
    auto tugas = ctrl_.cetakUlangPdf(noPo_);
    const Json reply = co_await std::move(tugas);
    if (!diri)
        co_return;
    const QString cadangan = QStringLiteral("Gagal membuat PDF");
    const std::optional<QString> galat = hasil_aksi::galat(reply, cadangan);
    const QString url = galat ? QString() : json::teks(reply, "url");
    if (url.isEmpty()) {
        message_bar::galat(this, hasil_aksi::pesan(reply, cadangan));
        co_return;
    }
    // Whatever the address answers with 200 (an HTML page, an empty body) is kept only when it is a PDF.
    auto unduh =
        dokumen_lokal::unduhDanSimpan(layanan_.apiClient(), url, po::namaFilePdf(noPo_), dokumen_lokal::Boleh::Pdf);
    const dokumen_lokal::Simpanan simpan = co_await std::move(unduh);
    if (!diri)
        co_return;
    if (!simpan.path) {
        message_bar::galat(this, simpan.pesan(QStringLiteral("file PDF")));
        co_return;
    }
    const QString path = *simpan.path;
    // Kept before opening, so pdfTerakhir names the saved file whatever comes of opening it.
    pdfTerakhir_ = path;
    co_await dokumen_lokal::bukaDokumenLokal(this, path);
}

// Opens the form page for this order; the "noPo" entry is what makes PoCreateScreen edit instead
// of create. That page closes with true after a save, and only such an answer loads the order
// again; leaving without saving keeps the present view.
QCoro::Task<> PoDetailScreen::_edit()
{
    QPointer<PoDetailScreen> diri(this);
    Navigator* n = navigasi::dari(this);
    if (!n)
        co_return;
    Json extra = Json::object();
    extra["noPo"] = json::s(noPo_);
    auto tugas = n->push(QStringLiteral("/po/buat"), std::move(extra));
    const Json hasil = co_await std::move(tugas);
    if (!diri || !json::benar(hasil))
        co_return;
    co_await _muat();
}
