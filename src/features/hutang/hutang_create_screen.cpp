/*
 * Builds the page that records or edits a payable, with the fields of its kind and a list of
 * activity lines. The constructor creates all the fields, fills them from the row when editing,
 * then shows a spinner while the partners and the dollar rate are read. The chosen kind drives the
 * rest: ikutiJenis() shows or hides fields and switches each line's price field, and formData()
 * sends only what belongs to that kind. A save goes through periksa(), which counts the activity
 * lines with the same rincianData() that builds the request.
 */
#include "features/hutang/hutang_create_screen.h"

#include "core/hasil_aksi.h"
#include "core/json_nilai.h"
#include "core/layanan.h"
#include "features/hutang/hutang_provider.h"
#include "shared/format.h"
#include "shared/navigasi.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/editor_baris.h"
#include "shared/widgets/halaman_form.h"
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/kolom_rupiah_tersimpan.h"
#include "shared/widgets/kolom_tanggal.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/pesan_form.h"
#include "shared/widgets/spinner.h"
#include "shared/widgets/teks_label.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

KolomTeks* kolom(const QString& label, const char* nama)
{
    auto* k = new KolomTeks(label);
    k->setObjectName(QString::fromLatin1(nama));
    return k;
}

// Both date fields of the page share this range, from 2015-01-01 to 2035-01-01.
KolomTanggal* kolomTanggal(const QString& label, const char* nama)
{
    auto* k = new KolomTanggal(label, QStringLiteral("Pilih tanggal"));
    k->setObjectName(QString::fromLatin1(nama));
    k->setBatas(QDate(2015, 1, 1), QDate(2035, 1, 1));
    return k;
}

} // namespace

// Both price fields exist from the start and setDolar() shows one of them. Switching the currency
// therefore neither rebuilds the line nor loses what was typed in the other field.
BarisKegiatan::BarisKegiatan(bool dolar, QWidget* parent)
    : QWidget(parent)
    , nama_(new KolomTeks(QStringLiteral("Nama Kegiatan")))
    , peserta_(new KolomBulat(QStringLiteral("Peserta")))
    , rupiah_(new KolomRupiahTersimpan(QStringLiteral("Harga Satuan"), nominal::Sen::Boleh))
    , dolar_(new KolomAngka(QStringLiteral("Harga Satuan")))
{
    setObjectName(QStringLiteral("barisKegiatan"));
    nama_->setObjectName(QStringLiteral("kolomNamaKegiatan"));
    peserta_->setObjectName(QStringLiteral("kolomPeserta"));
    rupiah_->setObjectName(QStringLiteral("kolomHargaRupiah"));
    dolar_->setObjectName(QStringLiteral("kolomHargaDolar"));
    // A new line starts with one participant; isi() replaces this for a stored activity.
    peserta_->setNilai(1);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(6);
    l->addWidget(nama_);
    auto* bawah = new QHBoxLayout;
    bawah->setSpacing(8);
    bawah->addWidget(peserta_, 1);
    bawah->addWidget(rupiah_, 2);
    bawah->addWidget(dolar_, 2);
    l->addLayout(bawah);
    setDolar(dolar);
}

void BarisKegiatan::setDolar(bool dolar)
{
    isDolar_ = dolar;
    rupiah_->setVisible(!dolar);
    dolar_->setVisible(dolar);
}

// Call setDolar() first: isDolar_ decides which price field receives the stored price, and the
// other one is left alone.
void BarisKegiatan::isi(const Json& kegiatan)
{
    nama_->setTeks(json::teks(kegiatan, "kegiatan"));
    const Json* peserta = json::ambil(kegiatan, "peserta");
    // Only a count that is really there is handed over as stored. A missing or null one becomes an
    // ordinary 1.
    if (peserta && !peserta->is_null())
        peserta_->setTersimpan(*peserta);
    else
        peserta_->setNilai(1);
    tersimpan_ = true;
    // The stored price with its own decimals, so that saving untouched sends it back unchanged.
    if (isDolar_) {
        const std::optional<QString> teks = json::teksOpsional(kegiatan, "hargaSatuan");
        // NaN as the fallback tells a price that is no number from a genuine 0. Text that is no
        // number is shown as 0, while "12.50" goes into the field with its decimals.
        const bool angka = teks && !std::isnan(json::angka(kegiatan, "hargaSatuan", std::nan("")));
        dolar_->setTeks(angka ? teks->trimmed() : QStringLiteral("0"));
        // Read back from the field instead of the JSON, so that hargaTersimpan() later compares
        // two values parsed in the same way.
        dolarTersimpan_ = dolar_->nilaiAda();
    } else {
        rupiah_->setTersimpan(json::angka(kegiatan, "hargaSatuan"));
    }
}

QString BarisKegiatan::namaBersih() const
{
    return nama_->teks().trimmed();
}

qint64 BarisKegiatan::jumlahPeserta() const
{
    // The 0 for unreadable text makes rincianData() drop the line, unless it is a stored one left
    // as it was.
    return peserta_->nilai().value_or(0);
}

Json BarisKegiatan::pesertaKirim() const
{
    // An empty count is sent as 0, so the request carries a value instead of null.
    const Json v = peserta_->kirim();
    return v.is_null() ? Json(0) : v;
}

bool BarisKegiatan::utuh() const
{
    // The name is not compared, so changing it alone leaves the line counted as untouched.
    return tersimpan_ && !peserta_->diubah() && hargaTersimpan();
}

double BarisKegiatan::harga() const
{
    return isDolar_ ? dolar_->nilai() : rupiah_->nilaiReal();
}

bool BarisKegiatan::hargaTersimpan() const
{
    // Compared by value, not by text: a stored 12.50 that the field rewrites as 12.5 still counts
    // as unchanged. The first test keeps a line without a stored dollar price from matching when
    // its field is empty too.
    if (isDolar_)
        return dolarTersimpan_ && dolar_->nilaiAda() == dolarTersimpan_;
    return !rupiah_->diubah();
}

// A JSON object as baris means editing; anything else, null included, starts a new payable. The
// order in the body matters: bangunIsi() creates the fields that _isiDariExisting() and
// ikutiJenis() use without checking, and _muat() comes last because it ends by showing the
// finished form.
HutangCreateScreen::HutangCreateScreen(Layanan& layanan, const Json& baris, QWidget* parent)
    : QWidget(parent)
    , layanan_(layanan)
    , ctrl_(hutangControllerProvider(layanan))
    , edit_(baris.is_object())
    , tumpuk_(new QStackedWidget)
{
    setObjectName(QStringLiteral("hutangCreateScreen"));
    const QString judul =
        edit_ ? QStringLiteral("Edit Hutang ") + json::teks(baris, "noInvoice") : QStringLiteral("Tambah Hutang");
    hal_ = new HalamanForm(judul);
    hal_->setObjectName(QStringLiteral("halamanFormHutang"));

    // While the partners and the day's rate are read: the app bar and a spinner only.
    auto* memuat = new QWidget;
    auto* lm = new QVBoxLayout(memuat);
    lm->setContentsMargins(0, 0, 0, 0);
    auto* barMemuat = new AppBar(judul);
    lm->addWidget(barMemuat);
    lm->addStretch();
    lm->addWidget(new Spinner, 0, Qt::AlignCenter);
    lm->addStretch();
    // The loading page must stay the first one added, since memuat() takes index 0 to mean that
    // the page is still loading.
    tumpuk_->addWidget(memuat);
    tumpuk_->addWidget(hal_);
    tumpuk_->setCurrentIndex(0);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(tumpuk_);
    // Goes back only when a navigator is found and has something to return to. The form page is
    // hidden during the load, so the loading page's bar needs this way out.
    auto kembali = [this] {
        if (Navigator* n = navigasi::dari(this); n && n->bisaPop())
            n->pop();
    };
    connect(barMemuat, &AppBar::kembali, this, kembali);

    bangunIsi();
    if (edit_)
        _isiDariExisting(baris);
    // Needed here for a new payable too, because the fields of all kinds are still visible until
    // this first run.
    ikutiJenis();
    hal_->setSimpanHasil([this] { return _submit(); }, QStringLiteral("Hutang tersimpan"));
    // The save runs under the payable's key for the whole run: the page opened again while it runs cannot send it
    // again.
    hal_->setBerjalan(aksi_kit::berjalan(layanan_),
                      QStringLiteral("hutang-simpan:") +
                          (edit_ ? json::teks(baris, "noInvoice") : QStringLiteral("baru")));
    // The value true tells the page that opened this one that something was saved.
    connect(hal_, &HalamanForm::tersimpan, this, [this] {
        if (Navigator* n = navigasi::dari(this))
            n->pop(true);
    });
    // Not waited for: the constructor returns while the load goes on, and _muat() itself checks
    // whether the page still exists.
    _muat();
}

HutangCreateScreen::~HutangCreateScreen() = default;

bool HutangCreateScreen::memuat() const
{
    return tumpuk_->currentIndex() == 0;
}

void HutangCreateScreen::bangunIsi()
{
    jenis_ = new KolomPilihan(QStringLiteral("Jenis"), QString());
    jenis_->setObjectName(QStringLiteral("pilihJenis"));
    std::vector<OpsiPilihan> opsi;
    for (const hutang::Jenis& j : hutang::daftarJenis())
        opsi.push_back({j.nilai, j.label});
    jenis_->setOpsi(opsi);
    jenis_->pilih(QStringLiteral("BNSP"));
    // The kind and the invoice number are both locked when editing, as they say which payable is
    // being changed.
    jenis_->setEnabled(!edit_);
    // Connected only after the first choice above, because ikutiJenis() uses fields that are
    // created further down.
    connect(jenis_, &KolomPilihan::dipilih, this, &HutangCreateScreen::ikutiJenis);

    kurs_ = teks_label::teks(QString(), 12, 400, teks_label::abu());
    kurs_->setObjectName(QStringLiteral("labelKurs"));
    mitra_ = new KolomPilihan(QStringLiteral("Mitra (ketik untuk mencari)"), QString());
    mitra_->setObjectName(QStringLiteral("pilihMitra"));
    mitra_->setBisaDicari(true);
    kodeSip_ = kolom(QStringLiteral("Kode SIP (opsional)"), "kolomKodeSip");
    noInvoice_ = kolom(QStringLiteral("No. Invoice"), "kolomNoInvoice");
    noInvoice_->setEnabled(!edit_);
    tglInvoice_ = kolomTanggal(QStringLiteral("Tgl Invoice"), "tanggalInvoice");
    jatuhTempo_ = kolomTanggal(QStringLiteral("Jth Tempo"), "tanggalJatuhTempo");
    auto* tanggal = new QWidget;
    auto* lt = new QHBoxLayout(tanggal);
    lt->setContentsMargins(0, 0, 0, 0);
    lt->setSpacing(8);
    lt->addWidget(tglInvoice_, 1);
    lt->addWidget(jatuhTempo_, 1);

    // The virtual account and the two tax boxes share one container, so a single call shows or
    // hides them together.
    bnsp_ = new QWidget;
    auto* lb = new QVBoxLayout(bnsp_);
    lb->setContentsMargins(0, 0, 0, 0);
    lb->setSpacing(8);
    noVa_ = kolom(QStringLiteral("No. Virtual Account (opsional)"), "kolomNoVa");
    ppn_ = new QCheckBox(QStringLiteral("Kena PPN"));
    ppn_->setObjectName(QStringLiteral("centangPpn"));
    pph23_ = new QCheckBox(QStringLiteral("Potong PPh 23"));
    pph23_->setObjectName(QStringLiteral("centangPph23"));
    auto* cek = new QHBoxLayout;
    cek->addWidget(ppn_);
    cek->addWidget(pph23_);
    cek->addStretch();
    lb->addWidget(noVa_);
    lb->addLayout(cek);
    kodeBilling_ = kolom(QStringLiteral("Kode Billing (opsional)"), "kolomKodeBilling");

    judulRincian_ = teks_label::teks(QString(), 14, 700);
    judulRincian_->setObjectName(QStringLiteral("judulRincian"));
    // The kind is read each time a line is created, so a line added after a switch to a dollar
    // kind opens with the dollar price field.
    rincian_ = new EditorBaris([this](int) { return new BarisKegiatan(hutang::jenisDolar(kodeJenis())); }, 1, 0,
                               QStringLiteral("Tambah Baris"));
    rincian_->setObjectName(QStringLiteral("editorRincian"));

    hal_->tambah(jenis_);
    hal_->tambah(kurs_);
    hal_->tambah(mitra_);
    hal_->tambah(kodeSip_);
    hal_->tambah(noInvoice_);
    hal_->tambah(tanggal);
    hal_->tambah(bnsp_);
    hal_->tambah(kodeBilling_);
    hal_->tambah(judulRincian_);
    hal_->tambah(rincian_);
}

QString HutangCreateScreen::kodeJenis() const
{
    // Falls back to BNSP when nothing is chosen, the same kind that a new form starts with.
    return jenis_ ? jenis_->kode().value_or(QStringLiteral("BNSP")) : QStringLiteral("BNSP");
}

// Fields of the other kinds are hidden, not cleared: switching back shows what was typed.
void HutangCreateScreen::ikutiJenis()
{
    // Runs at construction, after each choice of a kind and once the rate has been read. It sets
    // everything from the current state, so repeated calls are harmless.
    const QString jenis = kodeJenis();
    const bool dolar = hutang::jenisDolar(jenis);
    mitra_->setVisible(jenis == QLatin1String("BNSP"));
    bnsp_->setVisible(jenis == QLatin1String("BNSP"));
    kodeBilling_->setVisible(jenis == QLatin1String("KEMNAKER"));
    // The rate shows only for a dollar kind, and only once there is a value or an error to tell.
    // Until _muat() has its answer there is neither, and the label stays hidden.
    kurs_->setVisible(dolar && (nilaiKurs_ || galatKurs_));
    teks_label::setel(kurs_, nilaiKurs_   ? QStringLiteral("Kurs USD hari ini: ") + format::formatRupiah(*nilaiKurs_)
                             : galatKurs_ ? QStringLiteral("Kurs USD hari ini tidak bisa dimuat: ") + *galatKurs_
                                          : QString());
    judulRincian_->setText(QStringLiteral("Rincian Kegiatan") +
                           (dolar ? QStringLiteral(" (harga dalam USD)") : QString()));
    // Lines that already exist need the switch as well, as the editor's factory sets the currency
    // only for new ones.
    for (QWidget* w : rincian_->semuaBaris())
        if (auto* b = qobject_cast<BarisKegiatan*>(w))
            b->setDolar(dolar);
}

void HutangCreateScreen::_isiDariExisting(const Json& r)
{
    const QString jenis = json::teks(r, "jenis");
    // A stored kind the form does not offer stays chosen as an option of its own.
    jenis_->pilih(jenis.isEmpty() ? QStringLiteral("BNSP") : jenis);
    // The partner is chosen together with its name because the list of options is not loaded yet;
    // _muat() fetches it later.
    const QString lsp = json::teks(r, "kodeLSP");
    if (!lsp.isEmpty())
        mitra_->pilih(lsp, json::teks(r, "namaLSP"));
    kodeSip_->setTeks(json::teks(r, "kodeSIP"));
    noInvoice_->setTeks(json::teks(r, "noInvoice"));
    // Kept apart from the field, since the update names the payable by the number it was opened
    // with.
    noInvoiceLama_ = json::teks(r, "noInvoice");
    noVa_->setTeks(json::teks(r, "noVA"));
    kodeBilling_->setTeks(json::teks(r, "kodeBilling"));
    ppn_->setChecked(json::bendera(r, "ppn"));
    pph23_->setChecked(json::bendera(r, "pph23"));
    tglInvoice_->setTersimpan(json::teks(r, "tanggalInvoice"));
    jatuhTempo_->setTersimpan(json::teks(r, "jatuhTempo"));
    const Json& rincian = json::larik(r, "rincian");
    // Without stored activities the editor keeps the lines it already has.
    if (rincian.empty())
        return;
    // Read after the kind has been chosen above; taken earlier it would describe the default kind
    // and fill the wrong price field.
    const bool dolar = hutang::jenisDolar(kodeJenis());
    // One line is made for each stored activity, and the lines are then filled in the stored
    // order.
    rincian_->aturUlang(static_cast<int>(rincian.size()));
    for (int i = 0; i < rincian_->jumlah(); ++i)
        if (auto* b = qobject_cast<BarisKegiatan*>(rincian_->baris(i))) {
            // The currency goes first because isi() fills only the price field of the current one.
            b->setDolar(dolar);
            b->isi(rincian.at(static_cast<std::size_t>(i)));
        }
}

QCoro::Task<> HutangCreateScreen::_muat()
{
    // The page can be closed during either wait, so its members are touched again only after this
    // pointer has been checked.
    QPointer<HutangCreateScreen> diri(this);
    HutangController* c = &ctrl_;
    // The partners' list is the field's own load: a failure shows at the field with "Coba lagi".
    mitra_->setMuatOpsi([c] { return c->daftarLsp(); }, {}, QStringLiteral("Gagal memuat daftar LSP"));
    auto tLsp = mitra_->muatOpsi();
    co_await std::move(tLsp);
    if (!diri)
        co_return;
    const Json kurs = co_await c->kursHariIni();
    if (!diri)
        co_return;
    // A failed rate doesn't hold the form back. The error is kept for the label, and the page
    // opens all the same.
    galatKurs_ = hasil_aksi::galat(kurs, QStringLiteral("Gagal memuat kurs"));
    if (!galatKurs_) {
        const Json* nilai = json::ambil(kurs, "nilai");
        // A missing, null or blank rate counts as none, so the label stays hidden instead of
        // showing a rate of zero.
        if (nilai && (nilai->is_number() || nilai->is_string()) && !json::teks(*nilai).trimmed().isEmpty())
            nilaiKurs_ = json::angka(*nilai);
        else
            nilaiKurs_.reset();
    }
    // The label is brought up to date before the form replaces the spinner.
    ikutiJenis();
    tumpuk_->setCurrentWidget(hal_);
}

Json HutangCreateScreen::rincianData() const
{
    Json daftar = Json::array();
    // A line with a name, 2 participants and a price of 150000 is sent. Without the name it is
    // skipped, unless utuh() holds, which overrules the checks on name, count and price.
    for (QWidget* w : rincian_->semuaBaris()) {
        const auto* b = qobject_cast<BarisKegiatan*>(w);
        if (!b)
            continue;
        const QString nama = b->namaBersih();
        const qint64 peserta = b->jumlahPeserta();
        const double harga = b->harga();
        // Incomplete typed lines are left out without a word; a stored line the user left as it is goes back as
        // it came, its zero participants or price included.
        if (!b->utuh() && (nama.isEmpty() || peserta <= 0 || (!(harga > 0) && !b->hargaTersimpan())))
            continue;
        Json k = Json::object();
        k["kegiatan"] = json::s(nama);
        // The count is checked as a number but sent through pesertaKirim(), which returns an
        // untouched stored count in its original form.
        k["peserta"] = b->pesertaKirim();
        k["hargaSatuan"] = harga;
        daftar.push_back(std::move(k));
    }
    return daftar;
}

std::optional<QString> HutangCreateScreen::periksa() const
{
    // No partner can be chosen when their list failed to load: the save names that load, not the user.
    if (kodeJenis() == QLatin1String("BNSP") && !mitra_->kode() && mitra_->gagalMuat())
        return mitra_->pesanWajib(QStringLiteral("Mitra wajib dipilih"));
    // The partner is required for BNSP alone; for the other kinds its field is hidden, and the
    // user could not fill it.
    QList<QWidget*> wajib;
    if (kodeJenis() == QLatin1String("BNSP"))
        wajib << mitra_;
    wajib << noInvoice_;
    if (auto pesan = pesan_form::periksaWajib(wajib))
        return pesan;
    // Uses the very list that will be sent, so half-filled lines cannot satisfy the check and then
    // vanish from the request.
    if (rincianData().empty())
        return QStringLiteral("Isi minimal 1 baris kegiatan (nama, peserta, harga satuan)");
    return std::nullopt;
}

Json HutangCreateScreen::formData() const
{
    const QString jenis = kodeJenis();
    // The common keys come first, then those of the kind. Hidden fields keep their text, so this
    // choice is what holds it back: a virtual account typed under BNSP is not sent after a switch
    // to KEMNAKER.
    Json f = Json::object();
    f["noInvoice"] = json::s(noInvoice_->teks().trimmed());
    f["kodeSIP"] = json::s(kodeSip_->teks().trimmed());
    f["kegiatanList"] = rincianData();
    f["tanggalInvoice"] = json::s(tglInvoice_->kirim());
    f["jatuhTempo"] = json::s(jatuhTempo_->kirim());
    if (jenis == QLatin1String("BNSP")) {
        f["kodeLSP"] = json::s(mitra_->kode().value_or(QString()));
        f["noVA"] = json::s(noVa_->teks().trimmed());
        f["ppn"] = ppn_->isChecked();
        f["pph23"] = pph23_->isChecked();
    } else if (jenis == QLatin1String("KEMNAKER")) {
        f["kodeBilling"] = json::s(kodeBilling_->teks().trimmed());
    }
    return f;
}

QCoro::Task<HasilAksi> HutangCreateScreen::_submit()
{
    // A failed check ends the save here, before anything is posted.
    if (const std::optional<QString> salah = periksa())
        co_return HasilAksi::gagal(*salah);
    const QString jenis = kodeJenis();
    // The whole form is read before the wait, so later typing cannot alter a save under way.
    // Nothing of the page is used after the wait either.
    Json form = formData();
    // An edit passes the old invoice number separately from the form, to name the payable it
    // changes.
    auto tugas =
        edit_ ? ctrl_.ubahHutang(jenis, noInvoiceLama_, std::move(form)) : ctrl_.tambahHutang(jenis, std::move(form));
    // The page's door shows the save.
    co_return HasilAksi::dari(co_await std::move(tugas), QStringLiteral("Gagal menyimpan hutang"));
}
