/*
 * Edits one trainer fee: fields are filled from a stored record or with a new fee's defaults, then
 * read back into one JSON map that both the save and the receipt preview send. The constructor
 * builds the fields, fills them, settles which rows show, then wires saving and starts loading
 * name suggestions. The proof picture takes its own path: it is uploaded as soon as it is picked,
 * and the form carries only the address that came back. Coroutines that touch the page after a
 * wait check a QPointer first, because the page may be gone by then.
 */
#include "features/feetrainer/feetrainer_create_screen.h"

#include "core/hasil_aksi.h"
#include "core/izin.h"
#include "core/json_nilai.h"
#include "core/layanan.h"
#include "features/feetrainer/feetrainer_provider.h"
#include "shared/navigasi.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/halaman_form.h"
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/kolom_rupiah_tersimpan.h"
#include "shared/widgets/kolom_saran.h"
#include "shared/widgets/kolom_tanggal.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/pesan_form.h"
#include "shared/widgets/pilih_foto.h"
#include "shared/widgets/pratinjau_pdf.h"
#include "shared/widgets/tombol_ikon_memuat.h"

#include <QCheckBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace {

const QString kFeeTrainer = QStringLiteral("Fee Trainer");
const QString kProses = QStringLiteral("Proses");
const QString kSelesai = QStringLiteral("Selesai");

// Uses each word as both code and label, so the text the user reads is also the value sent;
// rewording an option changes the data.
std::vector<OpsiPilihan> opsiSama(const QStringList& nilai)
{
    std::vector<OpsiPilihan> out;
    for (const QString& n : nilai)
        out.push_back({n, n});
    return out;
}

const QStringList& kategoriSemua()
{
    static const QStringList k{kFeeTrainer,
                               QStringLiteral("Refund"),
                               QStringLiteral("Sertifikat"),
                               QStringLiteral("Sewa Alat"),
                               QStringLiteral("Sewa Tempat"),
                               QStringLiteral("Office Supply")};
    return k;
}

const QStringList& statusSemua()
{
    static const QStringList s{kProses, kSelesai, QStringLiteral("Cancel")};
    return s;
}

KolomTeks* kolom(const QString& label, const char* nama, const QString& awal = {})
{
    auto* k = new KolomTeks(label);
    k->setObjectName(QString::fromLatin1(nama));
    k->setTeks(awal);
    return k;
}

KolomTanggal* kolomTanggal(const QString& label, const char* nama)
{
    auto* k = new KolomTanggal(label);
    k->setObjectName(QString::fromLatin1(nama));
    // From 1 January of last year to 1 January two years ahead.
    const int tahun = QDate::currentDate().year();
    // A form built during 2025 gets 2024-01-01 and 2027-01-01. The year is read once, so a form
    // left open over New Year keeps its range.
    k->setBatas(QDate(tahun - 1, 1, 1), QDate(tahun + 2, 1, 1));
    return k;
}

} // namespace

// Anything but an object is stored as null, so _modeEdit can tell edit from new by record_ alone.
// The initialisers depend on the members' declaration order: id_ is read from record_, and the
// title of hal_ asks _modeEdit, so record_ must stay declared before both.
FeeTrainerCreateScreen::FeeTrainerCreateScreen(Layanan& layanan, const Json& record, QWidget* parent)
    : QWidget(parent)
    , layanan_(layanan)
    , ctrl_(feeTrainerControllerProvider(layanan))
    , record_(record.is_object() ? record : Json())
    , id_(feetrainer::idDari(record_))
    , hal_(new HalamanForm(_modeEdit() ? QStringLiteral("Edit Fee Trainer") : QStringLiteral("Tambah Fee Trainer")))
{
    setObjectName(QStringLiteral("feeTrainerCreateScreen"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(hal_);
    // The field pointers are null until bangun has run, so filling must come after it; the two
    // refreshes further down read the filled values and come last.
    bangun();
    if (_modeEdit())
        _isiDariExisting();
    else
        tanggal_->setTanggal(QDate::currentDate());
    perbaruiBaris();
    perbaruiBukti();

    hal_->setSimpanHasil([this] { return _submit(); }, QStringLiteral("Fee Trainer tersimpan"));
    // The key names what is being saved: a record whose id reads 12 runs under "feetrainer:12",
    // while every new fee shares "feetrainer:baru".
    hal_->setBerjalan(aksi_kit::berjalan(layanan_),
                      QStringLiteral("feetrainer:") +
                          (_modeEdit() ? json::teks(record_, "id") : QStringLiteral("baru")));
    // The true handed to pop tells the opener that something was saved. With no Navigator above
    // the page, nothing is closed.
    connect(hal_, &HalamanForm::tersimpan, this, [this] {
        if (Navigator* n = navigasi::dari(this))
            n->pop(true);
    });
    // Started without waiting, so the form is usable while the names load; a QCoro task keeps
    // running after its handle is dropped.
    _muatNama();
}

FeeTrainerCreateScreen::~FeeTrainerCreateScreen() = default;

// Creates the fields with a new fee's defaults, adds them to the form and connects their signals.
// It must run once, before any other method that reads a field.
void FeeTrainerCreateScreen::bangun()
{
    nama_ = new KolomSaran(
        QStringLiteral("Nama Trainer"), [this](QString teks) { return saran(std::move(teks)); }, 1);
    nama_->setObjectName(QStringLiteral("kolomNamaTrainer"));
    kegiatan_ = kolom(QStringLiteral("Kegiatan"), "kolomKegiatan");
    klien_ = kolom(QStringLiteral("Klien (opsional)"), "kolomKlien");
    noPnl_ = kolom(QStringLiteral("No. PNL (opsional)"), "kolomNoPnl");
    kategori_ = new KolomPilihan(QStringLiteral("Kategori"), QString());
    kategori_->setObjectName(QStringLiteral("pilihKategori"));
    kategori_->setOpsi(opsiSama(kategoriSemua()));
    kategori_->pilih(kFeeTrainer);
    status_ = new KolomPilihan(QStringLiteral("Status"), QString());
    status_->setObjectName(QStringLiteral("pilihStatus"));
    status_->setOpsi(opsiSama(statusSemua()));
    status_->pilih(kProses);
    tanggal_ = kolomTanggal(QStringLiteral("Tanggal"), "tanggalFee");
    // Day counts and quantities typed by people are read by the kit's decimal field or refused, never taken as 0.
    day_ = new KolomAngka(QStringLiteral("Day"));
    day_->setObjectName(QStringLiteral("kolomDay"));
    day_->setNilai(0);
    qty_ = new KolomAngka(QStringLiteral("Qty"));
    qty_->setObjectName(QStringLiteral("kolomQty"));
    qty_->setNilai(0);
    // Rupiah typed by people: "1.500.000" is 1500000.
    fee_ = new KolomRupiahTersimpan(QStringLiteral("Fee"));
    // Unlike transport below, no starting amount is set: the fee has to be typed, and _submit
    // refuses one that is not above 0.
    fee_->setObjectName(QStringLiteral("kolomFee"));
    transport_ = new KolomRupiahTersimpan(QStringLiteral("Transport"));
    transport_->setObjectName(QStringLiteral("kolomTransport"));
    transport_->setTersimpan(0);
    auto* dayQty = new QWidget;
    auto* h = new QHBoxLayout(dayQty);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);
    h->addWidget(day_, 1);
    h->addWidget(qty_, 1);
    pajak_ = new QCheckBox(QStringLiteral("Kena Pajak (PPh 21)"));
    pajak_->setObjectName(QStringLiteral("centangPajak"));
    bukti_ = new TombolIkonMemuat(QStringLiteral("Upload Bukti Pembayaran (opsional)"), tombol::Gaya::Outlined,
                                  QStringLiteral("camera_alt"));
    bukti_->setObjectName(QStringLiteral("tombolBukti"));
    // One picture at a time: a press while one is picked or uploaded does nothing.
    // The upload runs in the whole-run set under the fee's key for its proof (a new fee's own while it has none).
    aksi_kit::sambung(bukti_, aksi_kit::berjalan(layanan_),
                      QStringLiteral("feetrainer-bukti:") + (id_ ? QString::number(*id_) : QStringLiteral("baru")),
                      [this] { return _unggahBukti(); });
    tglAkhir_ = kolomTanggal(QStringLiteral("Tanggal Akhir Training"), "tanggalAkhir");
    sumberDana_ = new KolomPilihan(QStringLiteral("Sumber Dana"), QString());
    sumberDana_->setObjectName(QStringLiteral("pilihSumberDana"));
    // Here code and label differ: choosing "Dana Pribadi: WUN" makes kode() give "WUN", and that
    // code is what _formData sends.
    sumberDana_->setOpsi({{QStringLiteral("KTR"), QStringLiteral("Kantor (KTR)")},
                          {QStringLiteral("WUN"), QStringLiteral("Dana Pribadi: WUN")},
                          {QStringLiteral("JEB"), QStringLiteral("Dana Pribadi: JEB")}});
    sumberDana_->pilih(QStringLiteral("KTR"));
    tanggalBayar_ = kolomTanggal(QStringLiteral("Tanggal Bayar"), "tanggalBayar");

    // The list type is spelled out because the pointers have different classes, from which no
    // common element type could be deduced. dayQty stands for both day_ and qty_, which share one
    // row.
    for (QWidget* w :
         std::initializer_list<QWidget*>{nama_, kegiatan_, klien_, noPnl_, kategori_, status_, tanggal_, dayQty, fee_,
                                         transport_, pajak_, bukti_, tglAkhir_, sumberDana_, tanggalBayar_})
        hal_->tambah(w);

    // Category and status decide which rows show as well as what the receipt says, so they refresh
    // both; the other choices and the dates only reschedule the preview.
    connect(kategori_, &KolomPilihan::dipilih, this, [this] {
        perbaruiBaris();
        jadwalPratinjau();
    });
    connect(status_, &KolomPilihan::dipilih, this, [this] {
        perbaruiBaris();
        jadwalPratinjau();
    });
    connect(sumberDana_, &KolomPilihan::dipilih, this, &FeeTrainerCreateScreen::jadwalPratinjau);
    for (KolomTanggal* t : {tanggal_, tglAkhir_, tanggalBayar_})
        connect(t, &KolomTanggal::tanggalBerubah, this, &FeeTrainerCreateScreen::jadwalPratinjau);
    connect(pajak_, &QCheckBox::toggled, this, &FeeTrainerCreateScreen::jadwalPratinjau);

    // The receipt preview only for those who may edit trainer fees; the others never ask for it.
    if (layanan_.izin().punya(QStringLiteral("FEETRAINER_EDIT"))) {
        PratinjauPdf::Opsi opsi;
        opsi.keterangan = [](const Json& reply) {
            return feetrainer::keteranganPratinjau(reply);
        };
        pratinjau_ = new PratinjauPdf(
            layanan_.apiClient(), QStringLiteral("pratinjau-kwitansi-feetrainer"), [this] { return bodyPratinjau(); },
            QStringLiteral("Pratinjau Kwitansi"), opsi);
        pratinjau_->setObjectName(QStringLiteral("pratinjauKwitansi"));
        // The typed fields all derive from KolomTeks, so the preview can watch them itself.
        // Choices, dates and the tax box have signals of their own and go through jadwalPratinjau
        // instead.
        for (KolomTeks* k : std::initializer_list<KolomTeks*>{nama_, kegiatan_, klien_, day_, qty_, fee_, transport_})
            pratinjau_->pantau(k);
        hal_->setPratinjau(pratinjau_);
    }
}

// Overwrites the defaults set by bangun with the record's values; the constructor calls it in edit
// mode only.
void FeeTrainerCreateScreen::_isiDariExisting()
{
    const Json& r = record_;
    nama_->setTeks(json::teks(r, "nama"));
    kegiatan_->setTeks(json::teks(r, "kegiatan"));
    klien_->setTeks(json::teks(r, "klien"));
    noPnl_->setTeks(json::teks(r, "noPnl"));
    // A stored category or status the form does not offer stays chosen as an option of its own and goes back
    // unchanged; only a missing one takes the form's first.
    const QString kategori = json::teks(r, "kategori");
    kategori_->pilih(kategori.isEmpty() ? kFeeTrainer : kategori);
    const QString status = json::teks(r, "status");
    status_->pilih(status.isEmpty() ? kProses : status);
    // Stored numbers keep their own decimals, so an untouched form sends them back as they are.
    day_->setTersimpan(json::angka(r, "day"));
    qty_->setTersimpan(json::angka(r, "qty"));
    fee_->setTersimpan(json::angka(r, "fee"));
    transport_->setTersimpan(json::angka(r, "transport"));
    pajak_->setChecked(json::bendera(r, "flagPajak"));
    const QString sumber = json::teks(r, "sumberDana");
    // A fee that was not "Selesai" is sent with an empty source, so opening such a record lands
    // here and preselects "KTR", ready for when its status changes.
    sumberDana_->pilih(sumber.isEmpty() ? QStringLiteral("KTR") : sumber);
    const QString bukti = json::teks(r, "bukti");
    // An empty address leaves buktiUrl_ unset, because perbaruiBukti takes a set value, even an
    // empty one, to mean that a proof is attached.
    if (!bukti.isEmpty())
        buktiUrl_ = bukti;
    // Stored dates, also in another writing, are shown and sent back as they came until a date is picked.
    tanggal_->setTersimpan(json::teks(r, "tanggal"));
    tglAkhir_->setTersimpan(json::teks(r, "tglAkhir"));
    tanggalBayar_->setTersimpan(json::teks(r, "tanggalBayar"));
}

// Loads the names that saranUntuk searches. On failure the message goes to the name field and
// saranNama_ stays as it was, so the rest of the form is unaffected.
QCoro::Task<> FeeTrainerCreateScreen::_muatNama()
{
    QPointer<FeeTrainerCreateScreen> diri(this);
    auto tugas = ctrl_.daftarNamaTrainerUnik();
    const Json reply = co_await std::move(tugas);
    if (!diri)
        co_return;
    const std::optional<QString> galat = hasil_aksi::galat(reply, QStringLiteral("Gagal memuat nama trainer"));
    nama_->setGagalSaran(galat);
    if (!galat)
        saranNama_ = json::daftarTeks(reply, "data");
}

QStringList FeeTrainerCreateScreen::saranUntuk(const QString& teks) const
{
    // Every string contains the empty one, so without this check an empty field would suggest the
    // whole list. With "Budi" and "Abudin" loaded, typing "BUD" gives both.
    if (teks.isEmpty())
        return {};
    const QString cari = teks.toLower();
    QStringList out;
    for (const QString& n : saranNama_)
        if (n.toLower().contains(cari))
            out << n;
    return out;
}

// Wraps the local search as a task, the shape the name field's callback returns; it never waits.
// The text is taken by value so that the coroutine owns its copy.
QCoro::Task<QStringList> FeeTrainerCreateScreen::saran(QString teks)
{
    co_return saranUntuk(teks);
}

// Hiding a row clears nothing: the funding source and payment date come back as they were when the
// status returns to "Selesai". Blanking them for sending is the work of _formData.
void FeeTrainerCreateScreen::perbaruiBaris()
{
    tglAkhir_->setVisible(kategori_->kode().value_or(QString()) == kFeeTrainer);
    const bool selesai = status_->kode().value_or(QString()) == kSelesai;
    sumberDana_->setVisible(selesai);
    tanggalBayar_->setVisible(selesai);
}

// Draws the button from buktiUrl_ and mengunggah_, so it has to be called after either changes.
void FeeTrainerCreateScreen::perbaruiBukti()
{
    if (buktiUrl_) {
        bukti_->setText(QStringLiteral("Bukti Pembayaran terpasang, ganti?"));
        bukti_->setIkon(QStringLiteral("check_circle"), theme::c(theme::warna::statusHijau));
    } else {
        bukti_->setText(QStringLiteral("Upload Bukti Pembayaran (opsional)"));
        bukti_->setIkon(QStringLiteral("camera_alt"));
    }
    bukti_->setMemuat(mengunggah_);
}

// pratinjau_ stays null for users without the edit permission, yet the field signals are connected
// for everyone, hence the check.
void FeeTrainerCreateScreen::jadwalPratinjau()
{
    if (pratinjau_)
        pratinjau_->jadwal();
}

// Both _submit and bodyPratinjau use this map, so the receipt is previewed from the same values
// that a save would send.
Json FeeTrainerCreateScreen::_formData() const
{
    const QString status = status_->kode().value_or(kProses);
    const bool selesai = status == kSelesai;
    const std::optional<QDate> tanggal = tanggal_->tanggal();
    Json f = Json::object();
    f["nama"] = json::s(nama_->teks().trimmed());
    f["kegiatan"] = json::s(kegiatan_->teks().trimmed());
    f["klien"] = json::s(klien_->teks().trimmed());
    f["noPnl"] = json::s(noPnl_->teks().trimmed());
    f["kategori"] = json::s(kategori_->kode().value_or(kFeeTrainer));
    f["status"] = json::s(status);
    // A stored date that reads as no date keeps the stored month with it.
    const QString teksTanggal = tanggal_->kirim();
    // Three cases: a readable date such as 2025-03-14 gives the name of its own month; stored text
    // that is no date keeps the record's month; an empty date gives an empty month.
    f["bulan"] = json::s(tanggal                 ? feetrainer::namaBulan(*tanggal)
                         : teksTanggal.isEmpty() ? QString()
                                                 : json::teks(record_, "bulan"));
    f["tanggal"] = json::s(teksTanggal);
    f["day"] = day_->nilai();
    f["qty"] = qty_->nilai();
    f["fee"] = fee_->nilaiReal();
    f["transport"] = transport_->nilaiReal();
    f["flagPajak"] = pajak_->isChecked();
    f["bukti"] = json::s(buktiUrl_.value_or(QString()));
    f["tglAkhir"] = json::s(tglAkhir_->kirim());
    // Source and payment date belong to a finished fee only. Picking "WUN" under "Selesai" and
    // then going back to "Proses" sends both as empty text, though the hidden fields still hold
    // their values.
    f["sumberDana"] = json::s(selesai ? sumberDana_->kode().value_or(QStringLiteral("KTR")) : QString());
    f["tanggalBayar"] = json::s(selesai ? tanggalBayar_->kirim() : QString());
    return f;
}

Json FeeTrainerCreateScreen::bodyPratinjau() const
{
    Json body = Json::object();
    body["form"] = _formData();
    body["id"] = id_.value_or(0);
    return body;
}

// Stops at the first failed check, before anything is sent: missing fields, then the amount, then
// the id. After the wait it touches no member, so it needs no QPointer.
QCoro::Task<HasilAksi> FeeTrainerCreateScreen::_submit()
{
    QList<QWidget*> wajib{nama_, kegiatan_, tanggal_};
    // The payment date is required only while its row shows; otherwise the user would be told to
    // fill in a field they cannot see.
    if (status_->kode().value_or(QString()) == kSelesai)
        wajib << tanggalBayar_;
    if (auto pesan = pesan_form::periksaWajib(wajib))
        co_return HasilAksi::gagal(*pesan);
    // Written as "not above 0" rather than "0 or less" so that a value that is not a number is
    // refused too.
    if (!(fee_->nilaiReal() > 0))
        co_return HasilAksi::gagal(QStringLiteral("Fee harus lebih dari 0"));
    // Without this check *id_ below would read an empty optional for a record that came without a
    // usable id.
    if (_modeEdit() && !id_)
        co_return HasilAksi::gagal(QStringLiteral("Data fee trainer ini tanpa id yang sah, muat ulang daftar"));
    Json form = _formData();
    // Only the chosen branch runs, so form is moved exactly once; it must not be read after this
    // line.
    auto tugas = _modeEdit() ? ctrl_.ubah(*id_, std::move(form)) : ctrl_.tambah(std::move(form));
    // The page's door shows the save.
    co_return HasilAksi::dari(co_await std::move(tugas), QStringLiteral("Gagal menyimpan"));
}

// Picks, reads, checks and uploads one picture. The returned address is only kept in buktiUrl_ and
// reaches the record through _submit.
QCoro::Task<> FeeTrainerCreateScreen::_unggahBukti()
{
    QPointer<FeeTrainerCreateScreen> diri(this);
    auto pilih = pilih_foto::pilihSumberFoto(this);
    const std::optional<pilih_foto::FileFoto> foto = co_await std::move(pilih);
    // Covers a closed page and a cancelled choice alike; neither shows a message.
    if (!diri || !foto)
        co_return;
    QFile f(foto->path);
    if (!f.open(QIODevice::ReadOnly)) {
        message_bar::galat(this, QStringLiteral("Foto tidak bisa dibaca: ") + f.errorString());
        co_return;
    }
    const QByteArray isi = f.readAll();
    f.close();
    // The picture goes with its real type, told from its first bytes.
    const QString mime = pilih_foto::jenisMime(isi);
    if (mime.isEmpty()) {
        message_bar::galat(this, QStringLiteral("Berkas ini bukan foto JPG, PNG atau WEBP"));
        co_return;
    }
    // Set only after the picture has been read and recognised, so the early returns above have no
    // busy state to undo.
    mengunggah_ = true;
    perbaruiBukti();
    // Base64 turns every 3 bytes into 4 characters, so a 3 MB picture is sent as about 4 MB of
    // text.
    auto tugas = ctrl_.uploadBukti(QString::fromLatin1(isi.toBase64()), mime);
    const std::optional<QString> url = co_await std::move(tugas);
    if (!diri)
        co_return;
    // Cleared before the result is looked at, so the button is freed on failure too. A failed
    // upload leaves buktiUrl_ alone, and a proof attached earlier stays.
    mengunggah_ = false;
    if (url)
        buktiUrl_ = url;
    else
        message_bar::galat(this, QStringLiteral("Gagal mengunggah bukti"));
    perbaruiBukti();
    jadwalPratinjau();
}
