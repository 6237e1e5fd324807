/*
 * Provides the form that creates a purchase order or, when opened with a stored number, edits one.
 * The constructor ties the fields to a PDF preview and starts loading the vendor list and, in edit
 * mode, the order; neither load waits for the other. Preview and save each build their own request
 * from the fields: the preview takes unfinished rows too, while the save filters them and refuses
 * a form without a vendor or items. Item rows remember what was stored, so that untouched values
 * pass through a save unchanged. A successful save closes the page with true.
 */
#include "features/po/po_form_screen.h"

#include "core/api_client.h"
#include "core/hasil_aksi.h"
#include "core/json_nilai.h"
#include "core/layanan.h"
#include "features/po/po_provider.h"
#include "shared/navigasi.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/editor_baris.h"
#include "shared/widgets/halaman_form.h"
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/kolom_rupiah_tersimpan.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/pilihan_kit.h"
#include "shared/widgets/pratinjau_pdf.h"
#include "shared/widgets/snackbar_hasil.h"
#include "shared/widgets/teks_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

BarisItemPo::BarisItemPo(QWidget* parent)
    : QWidget(parent)
    , deskripsi_(new KolomTeks(QStringLiteral("Deskripsi")))
    , qty_(new KolomAngka(QStringLiteral("Qty")))
    , harga_(new KolomRupiahTersimpan(QStringLiteral("Harga Satuan"), nominal::Sen::Boleh))
{
    setObjectName(QStringLiteral("barisItemPo"));
    deskripsi_->setObjectName(QStringLiteral("kolomDeskripsi"));
    qty_->setObjectName(QStringLiteral("kolomQty"));
    harga_->setObjectName(QStringLiteral("kolomHarga"));
    qty_->setTeks(QStringLiteral("1"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(8);
    v->addWidget(deskripsi_);
    auto* h = new QHBoxLayout;
    h->setSpacing(8);
    h->addWidget(qty_, 1);
    h->addWidget(harga_, 2);
    v->addLayout(h);
    v->addWidget(garisPemisah());
}

// Marks the row as stored and keeps its description for utuh to compare against. A missing
// quantity falls back to 1 and a missing price to 0.
void BarisItemPo::setTersimpan(const Json& item)
{
    tersimpan_ = true;
    deskripsiAwal_ = json::teks(item, "deskripsi");
    deskripsi_->setTeks(deskripsiAwal_);
    // The stored quantity and unit price with their own decimals: an untouched row sends them back unchanged.
    qty_->setTersimpan(json::angka(item, "qty", 1));
    harga_->setTersimpan(json::angka(item, "hargaSatuan", 0));
}

// True only for a stored row whose three fields are unchanged; a new row never counts. The
// description is compared by its text, so typing a letter and removing it again still leaves it
// unchanged.
bool BarisItemPo::utuh() const
{
    return tersimpan_ && deskripsi_->teks() == deskripsiAwal_ && !qty_->diubah() && !harga_->diubah();
}

PoCreateScreen::PoCreateScreen(Layanan& layanan, const Json& extra, QWidget* parent)
    : QWidget(parent)
    , layanan_(layanan)
    , ctrl_(poControllerProvider(layanan))
{
    setObjectName(QStringLiteral("poCreateScreen"));
    const QString no = json::teks(extra, "noPo");
    // Must be settled before the title, the save key and the loads below, which depend on it. An
    // empty or absent number means a new order.
    if (!no.isEmpty())
        noPo_ = no;
    halaman_ = new HalamanForm(modeEdit() ? QString(QStringLiteral("Edit PO ") + *noPo_)
                                          : QStringLiteral("Buat Purchase Order"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(halaman_);

    vendor_ = new KolomPilihan(QStringLiteral("Vendor"));
    vendor_->setObjectName(QStringLiteral("pilihanVendor"));
    requisition_ = new KolomTeks(QStringLiteral("Requisition (opsional)"));
    requisition_->setObjectName(QStringLiteral("kolomRequisition"));
    term_ = new KolomTeks(QStringLiteral("Term Pembayaran (opsional)"));
    term_->setObjectName(QStringLiteral("kolomTerm"));
    ppn_ = new BarisCentang(QStringLiteral("Kena PPN"));
    ppn_->setObjectName(QStringLiteral("centangPpn"));
    items_ = new EditorBaris([this](int) { return buatBaris(); }, 1, 0, QStringLiteral("Tambah Item"));
    items_->setObjectName(QStringLiteral("editorItem"));
    submit_ = new BarisCentang(QStringLiteral("Langsung ajukan untuk disetujui"),
                               QStringLiteral("Kalau dimatikan, tersimpan sebagai Draft dulu"));
    submit_->setObjectName(QStringLiteral("centangSubmit"));
    submit_->setDicentang(true);

    halaman_->tambah(vendor_);
    halaman_->tambah(requisition_);
    halaman_->tambah(term_);
    halaman_->tambah(ppn_);
    halaman_->tambah(teks_label::teks(QStringLiteral("Item"), 15, 700));
    halaman_->tambah(items_);
    halaman_->tambah(submit_);

    PratinjauPdf::Opsi opsi;
    opsi.keterangan = [](const Json& reply) -> QString {
        if (json::bendera(reply, "perkiraanNomor"))
            return QStringLiteral("(perkiraan nomor ") + json::teks(reply, "noPo") +
                   QStringLiteral(", nomor pasti dibuat saat Simpan)");
        return QStringLiteral("(belum tersimpan sampai klik Simpan)");
    };
    pratinjau_ = new PratinjauPdf(
        layanan_.apiClient(), QStringLiteral("pratinjau-po"), [this] { return bodyPratinjau(); },
        QStringLiteral("Pratinjau PDF"), std::move(opsi));
    pratinjau_->setObjectName(QStringLiteral("pratinjauPo"));
    halaman_->setPratinjau(pratinjau_);
    // Every field that bodyPratinjau reads reschedules the preview. submit_ is left out because
    // the preview request does not contain it.
    pratinjau_->pantau(requisition_);
    pratinjau_->pantau(term_);
    connect(items_, &EditorBaris::berubah, pratinjau_, &PratinjauPdf::jadwal);
    connect(vendor_, &KolomPilihan::dipilih, pratinjau_, &PratinjauPdf::jadwal);
    connect(ppn_, &BarisCentang::berubah, pratinjau_, &PratinjauPdf::jadwal);

    halaman_->setSimpanHasil([this] { return _submit(); }, QString());
    // The save runs under the PO's key for the whole run: the page opened again while it runs cannot send it again.
    halaman_->setBerjalan(aksi_kit::berjalan(layanan_),
                          QStringLiteral("po-simpan:") + noPo_.value_or(QStringLiteral("baru")));
    // PoDetailScreen::_edit takes this true as the sign to load the order again.
    connect(halaman_, &HalamanForm::tersimpan, this, [this] {
        if (Navigator* n = navigasi::dari(this))
            n->pop(true);
    });

    // The source has to be set before _muatVendor asks for the options. Both loads start here
    // without being awaited, so the stored order may arrive before the vendor list or after it.
    vendor_->setMuatOpsi([this] { return ctrl_.daftarVendor(); }, {}, QStringLiteral("Gagal memuat daftar vendor"));
    _muatVendor();
    if (modeEdit())
        _muatExisting();
}

PoCreateScreen::~PoCreateScreen() = default;

QWidget* PoCreateScreen::buatBaris()
{
    return new BarisItemPo;
}

BarisItemPo* PoCreateScreen::item(int i) const
{
    return qobject_cast<BarisItemPo*>(items_->baris(i));
}

// Describes the form as it stands, without checks: a missing vendor goes as an empty text and
// incomplete rows stay in, so the preview can follow half-typed input. A new order sends an empty
// "noPo".
Json PoCreateScreen::bodyPratinjau() const
{
    Json form = Json::object();
    form["kodeVendor"] = json::s(vendor_->kode().value_or(QString()));
    form["requisition"] = json::s(requisition_->teks().trimmed());
    form["termPembayaran"] = json::s(term_->teks().trimmed());
    form["kenaPpn"] = ppn_->dicentang();
    Json items = Json::array();
    for (int i = 0; i < items_->jumlah(); ++i) {
        BarisItemPo* b = item(i);
        if (!b)
            continue;
        Json it = Json::object();
        it["deskripsi"] = json::s(b->deskripsi()->teks().trimmed());
        it["qty"] = b->qty()->nilai();
        it["hargaSatuan"] = b->harga()->nilaiReal();
        items.push_back(std::move(it));
    }
    form["items"] = std::move(items);
    Json body = Json::object();
    body["form"] = std::move(form);
    body["noPo"] = json::s(noPo_.value_or(QString()));
    return body;
}

Json PoCreateScreen::itemsTersimpan() const
{
    Json items = Json::array();
    for (int i = 0; i < items_->jumlah(); ++i) {
        BarisItemPo* b = item(i);
        if (!b)
            continue;
        const QString deskripsi = b->deskripsi()->teks().trimmed();
        const double qty = b->qty()->nilai();
        const double harga = b->harga()->nilaiReal();
        // An incomplete row is left out without a word. A stored row the user left as it is goes back as it came,
        // and a stored zero quantity or price stays while its own field is untouched.
        const bool kurang =
            deskripsi.isEmpty() || (!(qty > 0) && b->qty()->diubah()) || (!(harga > 0) && b->harga()->diubah());
        // For example, a quantity changed to 0 drops the row, while a stored 0 stays when only the
        // price was changed to 5000. An untouched stored row is kept even with an empty
        // description.
        if (kurang && !b->utuh())
            continue;
        Json it = Json::object();
        it["deskripsi"] = json::s(deskripsi);
        it["qty"] = qty;
        it["hargaSatuan"] = harga;
        items.push_back(std::move(it));
    }
    return items;
}

// Runs when the form page saves. Vendor and items are checked before anything is sent, and a
// refusal comes back as a failed result with its text.
QCoro::Task<HasilAksi> PoCreateScreen::_submit()
{
    QPointer<PoCreateScreen> diri(this);
    // An edited PO without a stored vendor is refused like a new one, never saved with an empty vendor.
    const QString kodeVendor = vendor_->kode().value_or(QString());
    if (kodeVendor.isEmpty())
        co_return HasilAksi::gagal(vendor_->pesanWajib(QStringLiteral("Vendor wajib dipilih")));
    Json items = itemsTersimpan();
    if (items.empty())
        co_return HasilAksi::gagal(QStringLiteral("Isi minimal 1 item (deskripsi, qty, dan harga satuan harus valid)"));
    Json form = Json::object();
    form["kodeVendor"] = json::s(kodeVendor);
    form["requisition"] = json::s(requisition_->teks().trimmed());
    form["termPembayaran"] = json::s(term_->teks().trimmed());
    form["kenaPpn"] = ppn_->dicentang();
    form["items"] = std::move(items);
    form["submit"] = submit_->dicentang();

    const bool edit = modeEdit();
    auto tugas = edit ? ctrl_.ubah(*noPo_, std::move(form)) : ctrl_.buat(std::move(form));
    const Json reply = co_await std::move(tugas);
    if (!diri)
        co_return HasilAksi::gagal(QStringLiteral("Gagal menyimpan PO"));
    HasilAksi hasil = HasilAksi::dari(reply, QStringLiteral("Gagal menyimpan PO"));
    // Only success gets a new text; other results keep the one made from the reply. A new order's
    // number is known only from the reply: "PO-7" gives "PO PO-7 tersimpan".
    if (hasil.jenis == HasilAksi::Jenis::Ok)
        hasil.pesan = edit ? QStringLiteral("PO tersimpan")
                           : QString(QStringLiteral("PO ") + json::teks(reply, "noPo") + QStringLiteral(" tersimpan"));
    co_return hasil;
}

// Loads the vendor choices, then schedules the preview again. Without a reply, or with an error in
// it, the preview is left alone; the field was given its failure text in the constructor.
QCoro::Task<> PoCreateScreen::_muatVendor()
{
    QPointer<PoCreateScreen> diri(this);
    auto tugas = vendor_->muatOpsi();
    const std::optional<Json> reply = co_await std::move(tugas);
    if (!diri || !reply || hasil_aksi::galat(*reply, QString()))
        co_return;
    pratinjau_->jadwal();
}

// Fills the form from the stored order. The page stays busy until the reply is in; on an error
// nothing is filled and the page gets the text through setGagalMuat instead.
QCoro::Task<> PoCreateScreen::_muatExisting()
{
    QPointer<PoCreateScreen> diri(this);
    loading_ = true;
    halaman_->setSibuk(true); // nothing can be saved before the stored PO is in the form
    auto tugas = ctrl_.detail(*noPo_);
    const Json reply = co_await std::move(tugas);
    if (!diri)
        co_return;
    loading_ = false;
    halaman_->setSibuk(false);
    if (const auto galat = hasil_aksi::galat(reply, QStringLiteral("Gagal memuat PO"))) {
        halaman_->setGagalMuat(*galat);
        co_return;
    }
    const Json& po = json::objek(reply, "po");
    // A stored vendor the loaded list lacks stays as a choice of its own, labelled with the PO's vendor name.
    const QString kode = json::teks(po, "kodeVendor");
    vendor_->pilih(kode.isEmpty() ? std::nullopt : std::optional<QString>(kode), json::teks(po, "vendorNama"));
    requisition_->setTeks(json::teks(po, "requisition"));
    term_->setTeks(json::teks(po, "termPembayaran"));
    ppn_->setDicentang(json::bendera(po, "kenaPpn"));
    const std::optional<QString> status = json::teksOpsional(po, "status");
    // A missing or empty status counts as Draft, the one status that shows the submit box. In
    // other statuses the box is hidden but stays ticked, so _submit still sends true.
    status_ = status && !status->isEmpty() ? *status : QStringLiteral("Draft");
    submit_->setDicentang(true);
    submit_->setVisible(status_ == QLatin1String("Draft"));
    const Json& items = json::larik(reply, "items");
    // The editor is reset to the stored count first and then filled in order: three stored items
    // go into rows 0 to 2. An order without items leaves the editor's rows as they are.
    if (!items.empty()) {
        items_->aturUlang(static_cast<int>(items.size()));
        for (int i = 0; i < items_->jumlah() && i < static_cast<int>(items.size()); ++i) {
            item(i)->setTersimpan(items.at(static_cast<std::size_t>(i)));
        }
    }
    pratinjau_->jadwal();
}
