/*
 * Builds the form for a new or stored invoice, turns its fields into the JSON the server takes,
 * and checks them before a save. The constructor settles the mode from noInvoice_, lays out the
 * page and, for an edit, switches to a spinner and starts loading. _formData reads the widgets
 * afresh on every call and serves both the live preview and periksa, so a check sees the same
 * values as the preview. Edits to the fields schedule a new preview, and edits to the price or the
 * items also refresh the total line. In an edit, the stored dates and DP stand in for what the
 * form leaves blank or hides.
 */
#include "features/invoice/invoice_create_screen.h"

#include "core/hasil_aksi.h"
#include "core/json_nilai.h"
#include "core/layanan.h"
#include "features/invoice/invoice_provider.h"
#include "shared/format.h"
#include "shared/navigasi.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/editor_baris.h"
#include "shared/widgets/halaman_form.h"
#include "shared/widgets/kolom_bulat.h"
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/kolom_rupiah_tersimpan.h"
#include "shared/widgets/kolom_tanggal.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/pesan_form.h"
#include "shared/widgets/pratinjau_pdf.h"
#include "shared/widgets/spinner.h"
#include "shared/widgets/teks_label.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Compared with < in perbaruiItem: nine rows leave the add button on, ten turn it off.
constexpr int kMaksItem = 10;

// Plain text keeps Qt from reading markup into the label, and wrapping lets the long heading above
// the items break over several lines.
QLabel* tebal(const QString& teks)
{
    auto* l = new LabelTeks(teks);
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    l->setFont(theme::huruf(14, 700));
    return l;
}

// The name becomes the Qt object name. fromLatin1 copies it, so the pointer has to be valid for
// the call alone.
KolomTeks* kolom(const QString& label, const char* nama)
{
    auto* k = new KolomTeks(label);
    k->setObjectName(QString::fromLatin1(nama));
    return k;
}

// The limits run from 1 January of last year to 1 January two years ahead: a field built during
// 2030 gets 2029-01-01 and 2032-01-01. The year is read once, when the field is built, so a form
// left open over New Year keeps its old limits.
KolomTanggal* kolomTanggal(const QString& label, const char* nama)
{
    auto* k = new KolomTanggal(label);
    k->setObjectName(QString::fromLatin1(nama));
    const int tahun = QDate::currentDate().year();
    k->setBatas(QDate(tahun - 1, 1, 1), QDate(tahun + 2, 1, 1));
    return k;
}

} // namespace

namespace {
// Shared by perbaruiTotal and periksa, so the total line and the refused save use the same words.
const QString kTotalTerlaluBesar = QStringLiteral("Total sebelum PPN terlalu besar: periksa unit dan harga satuan");
} // namespace

// The count starts at 1, so a row just added enters the total as soon as its price is typed. The
// three fields are made without a parent and come to belong to this widget through its layouts.
BarisItemInvoice::BarisItemInvoice(QWidget* parent)
    : QWidget(parent)
    , nama_(new KolomTeks(QStringLiteral("Nama kegiatan")))
    , unit_(new KolomBulat(QStringLiteral("Unit")))
    , harga_(new KolomRupiahTersimpan(QStringLiteral("Harga satuan"), nominal::Sen::Boleh))
{
    setObjectName(QStringLiteral("barisItem"));
    nama_->setObjectName(QStringLiteral("kolomNamaItem"));
    unit_->setObjectName(QStringLiteral("kolomUnit"));
    harga_->setObjectName(QStringLiteral("kolomHargaSatuan"));
    nama_->setMaks(200);
    unit_->setNilai(1);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(6);
    l->addWidget(nama_);
    auto* bawah = new QHBoxLayout;
    bawah->setSpacing(8);
    bawah->addWidget(unit_, 1);
    bawah->addWidget(harga_, 2);
    // Until this call the inner layout has no parent widget; adding it here makes the unit and
    // price fields children of this row.
    l->addLayout(bawah);
}

// Serves the running total, where a row without a count adds nothing. The value that is sent comes
// from unitKirim instead.
qint64 BarisItemInvoice::unitBulat() const
{
    return unit_->nilai().value_or(0);
}

// A null from the field is sent as 0, so the "unit" key never carries null.
Json BarisItemInvoice::unitKirim() const
{
    const Json v = unit_->kirim();
    return v.is_null() ? Json(0) : v;
}

double BarisItemInvoice::hargaSatuanNilai() const
{
    return harga_->nilaiReal();
}

// noInvoice_ has to be set before the body runs: the title, bangunIsi and the key of the save all
// depend on modeEdit(), which tests it for being empty.
InvoiceCreateScreen::InvoiceCreateScreen(Layanan& layanan, const Json& extra, QWidget* parent)
    : QWidget(parent)
    , layanan_(layanan)
    , ctrl_(invoiceControllerProvider(layanan))
    , noInvoice_(extra.is_object() ? json::teks(extra, "noInvoice") : QString())
    , tumpuk_(new QStackedWidget)
{
    setObjectName(QStringLiteral("invoiceCreateScreen"));
    const QString judul = modeEdit() ? QStringLiteral("Edit Invoice ") + noInvoice_ : QStringLiteral("Buat Invoice");
    hal_ = new HalamanForm(judul);
    hal_->setObjectName(QStringLiteral("halamanFormInvoice"));

    // While a stored invoice is read: the app bar and a spinner only.
    auto* memuat = new QWidget;
    auto* lm = new QVBoxLayout(memuat);
    lm->setContentsMargins(0, 0, 0, 0);
    lm->addWidget(new AppBar(judul));
    lm->addStretch();
    lm->addWidget(new Spinner, 0, Qt::AlignCenter);
    lm->addStretch();
    // Added first to get index 0, the number that memuat() compares with and that the edit branch
    // below switches to.
    tumpuk_->addWidget(memuat);
    tumpuk_->addWidget(hal_);
    tumpuk_->setCurrentWidget(hal_);

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(tumpuk_);

    // Needs hal_, which takes in the fields, and comes before the load at the end, so the widgets
    // exist by the time a stored invoice is read.
    bangunIsi();
    hal_->setSimpanHasil([this] { return _submit(); }, QString());
    // The save runs under the invoice's key for the whole run: the page opened again while it runs cannot send it
    // again.
    hal_->setBerjalan(aksi_kit::berjalan(layanan_),
                      QStringLiteral("invoice-simpan:") + (modeEdit() ? noInvoice_ : QStringLiteral("baru")));
    // The true given to pop is the page's result. InvoiceDetailScreen::_edit tests such a result
    // and reloads its invoice only when it is true.
    connect(hal_, &HalamanForm::tersimpan, this, [this] {
        if (Navigator* n = navigasi::dari(this))
            n->pop(true);
    });
    if (modeEdit()) {
        // The spinner page goes up before the load starts. A constructor cannot wait for a
        // coroutine, so the task is started and left to run.
        tumpuk_->setCurrentIndex(0);
        _muatExisting();
    }
}

InvoiceCreateScreen::~InvoiceCreateScreen() = default;

// Read from the visible page instead of a separate flag, so the answer cannot drift from what the
// user sees.
bool InvoiceCreateScreen::memuat() const
{
    return tumpuk_->currentIndex() == 0;
}

// Makes the fields, adds them to the page in reading order, then makes the preview and connects
// the signals last. That order matters: the connected lambdas use pratinjau_, which is null until
// it is made near the end.
void InvoiceCreateScreen::bangunIsi()
{
    kodeSip_ = kolom(QStringLiteral("Kode SIP"), "kolomKodeSip");
    kegiatan_ = kolom(QStringLiteral("Kegiatan"), "kolomKegiatan");
    jenis_ = new KolomPilihan(QStringLiteral("Jenis Kegiatan"), QString());
    jenis_->setObjectName(QStringLiteral("pilihJenis"));
    std::vector<OpsiPilihan> opsi;
    for (const QString& j : invoice::jenisKegiatan())
        opsi.push_back({j, j});
    jenis_->setOpsi(opsi);
    // front() needs a list with at least one kind in it. Picking the first kind here matches the
    // fallback in _formData.
    jenis_->pilih(invoice::jenisKegiatan().front());
    perusahaan_ = kolom(QStringLiteral("Perusahaan"), "kolomPerusahaan");
    alamat_ = kolom(QStringLiteral("Alamat (opsional)"), "kolomAlamat");
    lsp_ = kolom(QStringLiteral("LSP (opsional)"), "kolomLsp");

    // The factory ignores the row index, so every participant row carries the same object name.
    peserta_ = new EditorBaris(
        [](int) {
            auto* k = new KolomTeks(QStringLiteral("Nama Peserta"));
            k->setObjectName(QStringLiteral("kolomPeserta"));
            return k;
        },
        1, 0, QStringLiteral("Tambah Peserta"));
    peserta_->setObjectName(QStringLiteral("editorPeserta"));

    harga_ = new KolomRupiahTersimpan(QStringLiteral("Harga kegiatan di atas (sebelum PPN)"), nominal::Sen::Boleh);
    harga_->setObjectName(QStringLiteral("kolomHarga"));

    // No upper limit in the editor itself: a stored invoice with more than ten items opens with all of them, and
    // "Tambah Item" stays off until fewer than ten remain.
    item_ = new EditorBaris([](int) { return new BarisItemInvoice; }, 0, 0, QStringLiteral("Tambah Item"));
    item_->setObjectName(QStringLiteral("editorItem"));
    total_ = tebal(QString());
    total_->setObjectName(QStringLiteral("totalSebelumPpn"));
    total_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    ppn_ = new QCheckBox(QStringLiteral("Kena PPN"));
    ppn_->setObjectName(QStringLiteral("centangPpn"));
    dp_ = new KolomRupiah(QStringLiteral("DP (opsional)"));
    dp_->setObjectName(QStringLiteral("kolomDp"));
    // An edit hides the field but still creates it, so the code that watches it needs no special
    // case. _formData then sends dpTersimpan_ and does not read this field.
    dp_->setVisible(!modeEdit());
    catatanTanggal_ =
        new LabelTeks(QStringLiteral("Kosongkan tanggal kalau memang tidak berubah, kegiatan sudah tersimpan "
                                     "dengan rentang tanggal lama."));
    catatanTanggal_->setObjectName(QStringLiteral("catatanTanggal"));
    catatanTanggal_->setWordWrap(true);
    catatanTanggal_->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::warna::sekunder)));
    // The hint that dates may stay empty holds for an edit alone: in a new form periksa requires
    // the start date.
    catatanTanggal_->setVisible(modeEdit());
    mulai_ = kolomTanggal(QStringLiteral("Mulai"), "tanggalMulai");
    selesai_ = kolomTanggal(QStringLiteral("Selesai"), "tanggalSelesai");
    // One container holds both dates, so they share a line of the form with equal widths.
    auto* tanggal = new QWidget;
    auto* lt = new QHBoxLayout(tanggal);
    lt->setContentsMargins(0, 0, 0, 0);
    lt->setSpacing(8);
    lt->addWidget(mulai_, 1);
    lt->addWidget(selesai_, 1);
    term_ = kolom(QStringLiteral("Term (mis. Net 30)"), "kolomTerm");
    marketing_ = kolom(QStringLiteral("Marketing"), "kolomMarketing");
    noPo_ = kolom(QStringLiteral("No. PO"), "kolomNoPo");
    jatuhTempo_ = kolomTanggal(QStringLiteral("Jatuh Tempo"), "tanggalJatuhTempo");

    hal_->tambah(kodeSip_);
    hal_->tambah(kegiatan_);
    hal_->tambah(jenis_);
    hal_->tambah(perusahaan_);
    hal_->tambah(alamat_);
    hal_->tambah(lsp_);
    hal_->tambah(tebal(QStringLiteral("Peserta")));
    hal_->tambah(peserta_);
    hal_->tambah(harga_);
    hal_->tambah(tebal(QStringLiteral("Item tambahan (opsional: kegiatan lain dengan harga berbeda, maks 10)")));
    hal_->tambah(item_);
    hal_->tambah(total_);
    hal_->tambah(ppn_);
    hal_->tambah(dp_);
    hal_->tambah(catatanTanggal_);
    hal_->tambah(tanggal);
    hal_->tambah(term_);
    hal_->tambah(marketing_);
    hal_->tambah(noPo_);
    hal_->tambah(jatuhTempo_);

    PratinjauPdf::Opsi opsiPratinjau;
    // The caption depends on the reply: with perkiraanNomor set, it shows the number the server
    // expects to give and says the final one is made at the save.
    opsiPratinjau.keterangan = [](const Json& reply) {
        if (json::bendera(reply, "perkiraanNomor"))
            return QStringLiteral("(perkiraan nomor %1, nomor pasti dibuat saat Simpan)")
                .arg(json::teks(reply, "noInvoice"));
        return QStringLiteral("(belum tersimpan sampai klik Simpan)");
    };
    pratinjau_ = new PratinjauPdf(
        layanan_.apiClient(), QStringLiteral("pratinjau-invoice"),
        [this] {
            Json body = Json::object();
            body["form"] = _formData();
            body["noInvoice"] = json::s(noInvoice_);
            return body;
        },
        QStringLiteral("Pratinjau PDF"), opsiPratinjau);
    pratinjau_->setObjectName(QStringLiteral("pratinjauInvoice"));
    hal_->setPratinjau(pratinjau_);

    // The casts give the braced list a single element type; without them the loop would not
    // compile, since these two fields have types of their own.
    for (KolomTeks* k : {kodeSip_, kegiatan_, perusahaan_, alamat_, lsp_, static_cast<KolomTeks*>(harga_),
                         static_cast<KolomTeks*>(dp_), term_, marketing_, noPo_})
        pratinjau_->pantau(k);
    auto jadwal = [this] {
        pratinjau_->jadwal();
    };
    connect(peserta_, &EditorBaris::berubah, this, jadwal);
    // A changed row can alter the count, a price or the units, so the add button and the total
    // follow along with the preview.
    connect(item_, &EditorBaris::berubah, this, [this] {
        perbaruiItem();
        pratinjau_->jadwal();
    });
    // The price field is already watched by the preview above; this connection adds the total
    // line.
    connect(harga_, &KolomTeks::berubah, this, &InvoiceCreateScreen::perbaruiTotal);
    connect(jenis_, &KolomPilihan::dipilih, this, jadwal);
    // The VAT tick schedules a preview but leaves the total line alone, because that line is the
    // amount before VAT.
    connect(ppn_, &QCheckBox::toggled, this, jadwal);
    for (KolomTanggal* t : {mulai_, selesai_, jatuhTempo_})
        connect(t, &KolomTanggal::tanggalBerubah, this, jadwal);
    // Sets the add button and the total line to their starting state, before any change signal has
    // come.
    perbaruiItem();
}

void InvoiceCreateScreen::perbaruiItem()
{
    item_->tombolTambah()->setEnabled(item_->jumlah() < kMaksItem);
    perbaruiTotal();
}

// For example, a price of 1,500,000 and one item of 3 units at 250,000.50 give 150,000,000 + 3 x
// 25,000,050 = 225,000,150 cents, returned as 2,250,001.5. An amount that dariReal cannot convert
// counts as 0.
std::optional<double> InvoiceCreateScreen::totalSebelumPpn() const
{
    // In whole cents: the price plus each item's units times its unit price; nothing past the largest amount an
    // amount field holds (a count of billions times a price, say), which no product of doubles would say.
    qint64 total = nominal::dariReal(harga_->nilaiReal()).value_or(0);
    for (QWidget* w : item_->semuaBaris()) {
        auto* b = qobject_cast<BarisItemInvoice*>(w);
        if (!b)
            continue;
        qint64 baris = 0;
        // The builtins return true on overflow. The addition runs only when the product fitted,
        // and a wrapped value is never used because the function returns at once.
        if (__builtin_mul_overflow(b->unitBulat(), nominal::dariReal(b->hargaSatuanNilai()).value_or(0), &baris) ||
            __builtin_add_overflow(total, baris, &total))
            return std::nullopt;
    }
    // kMaksUtuh is in whole rupiah, hence the factor 100 to compare cents. A total exactly at the
    // limit passes.
    if (total > nominal::kMaksUtuh * 100 || total < -nominal::kMaksUtuh * 100)
        return std::nullopt;
    return nominal::keReal(total);
}

// Without items the line would merely repeat the price, so it is hidden. The text is still set
// then, and periksa makes its own check of the total whether or not the line shows.
void InvoiceCreateScreen::perbaruiTotal()
{
    total_->setVisible(item_->jumlah() > 0);
    const auto total = totalSebelumPpn();
    total_->setText(total ? QStringLiteral("Total sebelum PPN ") + format::formatRupiah(*total) : kTotalTerlaluBesar);
}

// Reads without checking or changing the form, so it also works on incomplete input. Text is
// trimmed on the way out.
Json InvoiceCreateScreen::_formData() const
{
    Json f = Json::object();
    f["kodeSIP"] = json::s(kodeSip_->teks().trimmed());
    f["kegiatan"] = json::s(kegiatan_->teks().trimmed());
    Json peserta = Json::array();
    for (QWidget* w : peserta_->semuaBaris()) {
        const auto* k = qobject_cast<KolomTeks*>(w);
        const QString nama = k ? k->teks().trimmed() : QString();
        // Blank rows are dropped: rows holding a name, two spaces and another name give a list of
        // two. periksa relies on this when it asks for at least one participant.
        if (!nama.isEmpty())
            peserta.push_back(json::s(nama));
    }
    f["pesertaList"] = std::move(peserta);
    Json item = Json::array();
    for (QWidget* w : item_->semuaBaris()) {
        const auto* b = qobject_cast<BarisItemInvoice*>(w);
        if (!b)
            continue;
        // An item row goes out even when its name is empty, in step with totalSebelumPpn, which
        // also counts every row.
        Json i = Json::object();
        i["kegiatan"] = json::s(b->nama()->teks().trimmed());
        i["unit"] = b->unitKirim();
        i["hargaSatuan"] = b->hargaSatuanNilai();
        item.push_back(std::move(i));
    }
    f["itemTambahan"] = std::move(item);
    f["perusahaan"] = json::s(perusahaan_->teks().trimmed());
    f["alamat"] = json::s(alamat_->teks().trimmed());
    f["lsp"] = json::s(lsp_->teks().trimmed());
    f["harga"] = harga_->nilaiReal();
    // An edit sends the stored dates back unless another one was picked; a date the form never knew is left
    // out rather than sent empty.
    QString mulai = mulai_->iso();
    if (mulai.isEmpty() && mulaiTersimpan_)
        mulai = *mulaiTersimpan_;
    QString selesai = selesai_->iso();
    if (selesai.isEmpty() && selesaiTersimpan_)
        selesai = *selesaiTersimpan_;
    // Comes after the stored end date has been tried. A new form with the start 2030-05-04 and no
    // end sends that day for both.
    if (selesai.isEmpty())
        selesai = mulai;
    if (!modeEdit() || !mulai.isEmpty())
        f["tglMulai"] = json::s(mulai);
    if (!modeEdit() || !selesai.isEmpty())
        f["tglSelesai"] = json::s(selesai);
    f["term"] = json::s(term_->teks().trimmed());
    f["marketing"] = json::s(marketing_->teks().trimmed());
    f["jatuhTempo"] = json::s(jatuhTempo_->iso());
    f["noPO"] = json::s(noPo_->teks().trimmed());
    f["jenisKegiatan"] = json::s(jenis_->kode().value_or(invoice::jenisKegiatan().front()));
    f["ppn"] = ppn_->isChecked();
    // A new invoice sends the field, with 0 when it is empty. An edit sends the stored amount, and
    // leaves the key out if none is known.
    if (!modeEdit())
        f["dp"] = static_cast<double>(dp_->nilai().value_or(0));
    else if (dpTersimpan_)
        f["dp"] = *dpTersimpan_;
    return f;
}

// Returns the first complaint found, or nothing when the form may be sent.
std::optional<QString> InvoiceCreateScreen::periksa() const
{
    QList<QWidget*> wajib{kodeSip_, kegiatan_, perusahaan_};
    // An edit may leave the start empty because the stored date fills in. The end is not required
    // in either mode, since it falls back to the start.
    if (!modeEdit())
        wajib << mulai_;
    wajib << term_ << marketing_ << jatuhTempo_ << noPo_;
    if (auto pesan = pesan_form::periksaWajib(wajib))
        return pesan;
    const Json f = _formData();
    if (json::larik(f, "pesertaList").empty())
        return QStringLiteral("Minimal 1 nama peserta harus diisi");
    // Written as a negated comparison so that a value that is not a number is refused along with
    // zero and negative amounts.
    if (!(harga_->nilaiReal() > 0))
        return QStringLiteral("Harga harus lebih dari 0");
    if (!totalSebelumPpn())
        return kTotalTerlaluBesar;
    return std::nullopt;
}
