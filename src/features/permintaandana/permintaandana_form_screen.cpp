/*
 * Edits the lines of a fund request and sends them as a new request or a change to a stored one.
 * Lines come from the stored details, routine bills or chosen requests and enter through
 * tambahBaris, which keeps baris_, the layout, the buttons and the preview in step. Both loaders
 * filter out what the form already holds and add no more than ruangBaris() allows. Saving goes
 * from rincianTersimpan through bodySimpan to the server; the preview takes its own, unfiltered
 * body from payload. The preview and the add button must exist before the first line.
 */
#include "core/api_client.h"
#include "core/hasil_aksi.h"
#include "core/layanan.h"
#include "features/permintaandana/permintaandana_pilih_request.h"
#include "features/permintaandana/permintaandana_provider.h"
#include "features/permintaandana/permintaandana_screen.h"
#include "shared/format.h"
#include "shared/navigasi.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/halaman_form.h"
#include "shared/widgets/kolom_rupiah_tersimpan.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/pilihan_kit.h"
#include "shared/widgets/pratinjau_pdf.h"
#include "shared/widgets/tata_alir.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tombol.h"
#include "shared/widgets/tombol_memuat.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QLabel* labelTebal(const QString& teks, int ukuran = 15)
{
    auto* l = new LabelTeks(teks);
    l->setTextFormat(Qt::PlainText);
    l->setFont(theme::huruf(ukuran, 700));
    return l;
}

} // namespace

PermintaanDanaCreateScreen::PermintaanDanaCreateScreen(Layanan& layanan, const Json& extra, QWidget* parent)
    : QWidget(parent)
    , layanan_(layanan)
    , kolomBaris_(new QVBoxLayout)
{
    setObjectName(QStringLiteral("permintaanDanaCreateScreen"));
    // The number is read first because the title, the draft switch and the save key depend on it;
    // a missing or null "no" leaves no_ unset, which means a new request.
    if (extra.is_object()) {
        if (const Json* no = json::ambil(extra, "no"); no && !no->is_null())
            no_ = json::teks(*no);
    }
    hal_ =
        new HalamanForm(modeEdit() ? QStringLiteral("Edit Permintaan Dana") : QStringLiteral("Buat Permintaan Dana"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(hal_);

    auto* judulRincian = labelTebal(QStringLiteral("Rincian Kebutuhan"));
    auto* wadahBaris = new QWidget;
    wadahBaris->setObjectName(QStringLiteral("wadahBaris"));
    wadahBaris->setLayout(kolomBaris_);
    kolomBaris_->setContentsMargins(0, 0, 0, 0);
    kolomBaris_->setSpacing(8);

    auto* tombolBaris = new QWidget;
    auto* alir = new TataAlir(tombolBaris, 8, 4);
    auto* tambah = tombol::buat(QStringLiteral("Tambah Baris"), tombol::Gaya::Text, QStringLiteral("add"));
    tambah->setObjectName(QStringLiteral("tombolTambahBaris"));
    auto* pilihRequest =
        tombol::buat(QStringLiteral("Pilih dari Request"), tombol::Gaya::Text, QStringLiteral("checklist"));
    pilihRequest->setObjectName(QStringLiteral("tombolPilihRequest"));
    auto* tagihan = tombol::buat(QStringLiteral("Tagihan Rutin"), tombol::Gaya::Text, QStringLiteral("event_repeat"));
    tagihan->setObjectName(QStringLiteral("tombolTagihanRutin"));
    alir->addWidget(tambah);
    alir->addWidget(pilihRequest);
    alir->addWidget(tagihan);
    tambah_ = tambah;
    connect(tambah, &QPushButton::clicked, this, [this] { tambahBaris(); });
    // Each load that offers lines runs once at a time: a press while it (or its dialog) runs does nothing.
    aksi_kit::sambungMuat(pilihRequest, [this] { return _pilihRequest(); });
    // The user asked for this load, so true has its failure or empty result reported; the
    // automatic load at the end of the constructor passes false.
    aksi_kit::sambungMuat(tagihan, [this] { return _isiTagihanRutin(true); });

    hal_->tambah(judulRincian);
    hal_->tambah(wadahBaris);
    hal_->tambah(tombolBaris);
    if (!modeEdit()) {
        submit_ = new BarisCentang(QStringLiteral("Langsung ajukan untuk disetujui"),
                                   QStringLiteral("Kalau dimatikan, tersimpan sebagai Draft dulu"));
        submit_->setObjectName(QStringLiteral("barisSubmit"));
        submit_->setDicentang(true);
        hal_->tambah(submit_);
    }
    hal_->tombolSimpan()->setMinimumHeight(44);

    PratinjauPdf::Opsi opsi;
    opsi.keterangan = [](const Json&) {
        return QStringLiteral("(nama penyetuju terisi setelah disetujui)");
    };
    pratinjau_ = new PratinjauPdf(
        layanan_.apiClient(), QStringLiteral("pratinjau-permintaan-dana"), [this] { return payload(); },
        QStringLiteral("Pratinjau PDF Anggaran"), opsi);
    pratinjau_->setObjectName(QStringLiteral("pratinjauPdf"));
    hal_->setPratinjau(pratinjau_);

    // The lines the request already has, else one empty line. A stored request with more lines than a form can
    // hold is not opened for editing: saving the lines shown would drop the others.
    const Json& rincian = json::larik(extra, "rincian");
    if (static_cast<int>(rincian.size()) > kMaksBaris) {
        // From here ruangBaris() gives 0 and tambahBaris adds nothing. The return below also skips
        // the save handler, so this page holds no lines and has nothing to save with.
        terlaluBanyak_ = true;
        setError(QStringLiteral("Permintaan dana ini punya %1 rincian, lebih dari %2 yang bisa diubah di sini. "
                                "Rinciannya tidak diubah.")
                     .arg(static_cast<int>(rincian.size()))
                     .arg(kMaksBaris));
        tombolBaris->setEnabled(false);
        hal_->tombolSimpan()->setEnabled(false);
        wadahBaris->hide();
        return;
    }
    hal_->setSimpanHasil([this] { return _simpan(); }, QString());
    // The save runs under the request's key for the whole run: the form opened again while it runs cannot send it
    // again.
    hal_->setBerjalan(aksi_kit::berjalan(layanan_), kunciSimpan());
    // The popped true is what the list's _edit takes as its sign to reload.
    connect(hal_, &HalamanForm::tersimpan, this, [this] {
        emit tersimpan();
        if (Navigator* n = navigasi::dari(this))
            n->pop(Json(true));
    });
    isiDariRincian(rincian);
    // Covers a new form and a stored request without details, so the user has a line to type in;
    // tambahkanTagihan drops it again if it is still blank when bills arrive.
    if (baris_.empty())
        tambahBaris();
    if (rincian.empty() && !modeEdit()) {
        // The bills that fall due are in the form from the start (failures are not reported).
        QPointer<PermintaanDanaCreateScreen> diri(this);
        // The zero timer lets the constructor return before the load starts. The returned task is
        // not kept: a QCoro task starts at once and runs on without its handle, so the coroutine
        // guards itself with a QPointer.
        QTimer::singleShot(0, this, [diri] {
            if (diri)
                diri->_isiTagihanRutin(false);
        });
    }
}

PermintaanDanaCreateScreen::~PermintaanDanaCreateScreen() = default;

bool PermintaanDanaCreateScreen::submit() const
{
    return submit_ && submit_->dicentang();
}

// Blank lines count as taken: with one untouched line the room is kMaksBaris - 1 until
// _kosongBawaanDibuang removes it, which is why the two tambahkan methods call that before they
// count.
int PermintaanDanaCreateScreen::ruangBaris() const
{
    return terlaluBanyak_ ? 0 : std::max(0, kMaksBaris - static_cast<int>(baris_.size()));
}

// Returns null when the form is full. Callers that use the result have made sure of room first:
// isiDariRincian through the size test in the constructor, the two tambahkan methods through
// ruangBaris().
BarisRincianDana* PermintaanDanaCreateScreen::tambahBaris(const QString& noRequest)
{
    if (ruangBaris() == 0)
        return nullptr;
    auto* b = new BarisRincianDana(noRequest);
    baris_.push_back(b);
    // kolomBaris_ is the layout of wadahBaris, so this gives the line that widget as its parent,
    // which owns it; baris_ holds plain pointers.
    kolomBaris_->addWidget(b);
    connect(b, &BarisRincianDana::hapusDiminta, this, [this, b] { hapusBaris(b); });
    // The preview follows the description and amount; the group is not part of it.
    pratinjau_->pantau(b->keterangan());
    pratinjau_->pantau(b->nominal());
    perbaruiTombolHapus();
    rincianBerubah();
    return b;
}

void PermintaanDanaCreateScreen::hapusBaris(BarisRincianDana* b)
{
    if (baris_.size() <= 1)
        return; // the last line stays
    const auto it = std::find(baris_.begin(), baris_.end(), b);
    if (it == baris_.end())
        return;
    baris_.erase(it);
    kolomBaris_->removeWidget(b);
    b->hide();
    // The call comes from a signal the line itself is emitting, so the line must outlive this
    // function; deleteLater removes it once control is back in the event loop.
    b->deleteLater();
    perbaruiTombolHapus();
    rincianBerubah();
}

// Takes out the lines that hold nothing, so that loaded ones fill their place. It can leave baris_
// empty and updates neither buttons nor preview; the caller must add a line again if needed and
// then call perbaruiTombolHapus and rincianBerubah.
void PermintaanDanaCreateScreen::_kosongBawaanDibuang()
{
    std::vector<BarisRincianDana*> sisa;
    for (BarisRincianDana* b : baris_) {
        if (b->kosongBawaan()) {
            kolomBaris_->removeWidget(b);
            b->hide();
            b->deleteLater();
        } else {
            sisa.push_back(b);
        }
    }
    baris_ = std::move(sisa);
}

// Must run after each change to the number of lines: a lone line cannot be removed, from two on
// each can, and adding stops at kMaksBaris.
void PermintaanDanaCreateScreen::perbaruiTombolHapus()
{
    const bool boleh = baris_.size() > 1;
    for (BarisRincianDana* b : baris_)
        b->tombolHapus()->setEnabled(boleh);
    tambah_->setEnabled(ruangBaris() > 0);
}

void PermintaanDanaCreateScreen::rincianBerubah()
{
    // A line added or removed changes the preview's body; fields of a new line are watched from now on.
    pratinjau_->jadwal();
}

void PermintaanDanaCreateScreen::setError(std::optional<QString> error)
{
    hal_->setError(error);
}

std::optional<QString> PermintaanDanaCreateScreen::error() const
{
    const QString teks = hal_->banner()->teks();
    return teks.isEmpty() ? std::nullopt : std::optional<QString>(teks);
}

bool PermintaanDanaCreateScreen::menyimpan() const
{
    return hal_->sibuk();
}

// Carries blank and half-typed lines too, with 0 for an empty amount, so the body mirrors the form
// as it stands. A new request sends "no" as an empty string.
Json PermintaanDanaCreateScreen::payload() const
{
    Json rincian = Json::array();
    for (const BarisRincianDana* b : baris_)
        rincian.push_back(Json{{"keterangan", json::s(b->keterangan()->teks().trimmed())}, {"nominal", b->angka()}});
    Json body = Json::object();
    body["form"] = Json{{"rincian", std::move(rincian)}};
    body["no"] = json::s(no_.value_or(QString()));
    return body;
}

Json PermintaanDanaCreateScreen::rincianTersimpan() const
{
    Json hasil = Json::array();
    for (const BarisRincianDana* b : baris_) {
        // A stored line left as it is goes back as it came, a 0 included.
        const QString keterangan = b->utuh() ? b->keterangan()->teks() : b->keterangan()->teks().trimmed();
        const double nominal = b->angka();
        // A typed line "Solar" with amount 0 is left out, while a stored "Solar" with 0 that
        // nobody changed is kept. Lines from bills and requests count as typed here, since
        // isiTersimpan was not called for them.
        if (!b->utuh() && (keterangan.isEmpty() || nominal <= 0))
            continue;
        Json r = Json::object();
        r["keterangan"] = json::s(keterangan);
        r["nominal"] = nominal;
        r["kelompok"] = json::s(b->kelompok()->teks().trimmed());
        r["noRequest"] = json::s(b->noRequest);
        r["idTagihanRutin"] = b->idTagihanRutin;
        r["periodeTagihan"] = json::s(b->periodeTagihan);
        hasil.push_back(std::move(r));
    }
    return hasil;
}

QCoro::Task<> PermintaanDanaCreateScreen::_isiTagihanRutin(bool lapor)
{
    QPointer<PermintaanDanaCreateScreen> diri(this);
    Json body = permintaan_dana::bodyNo(no_.value_or(QString()));
    const Json reply =
        co_await layanan_.apiClient().post(QStringLiteral("daftar-tagihan-rutin-untuk-pd"), std::move(body));
    // The page may have been closed during the wait, and no member may be touched before this
    // test.
    if (!diri)
        co_return;
    if (const auto galat = hasil_aksi::galat(reply, QStringLiteral("Gagal memuat Tagihan Rutin"))) {
        if (lapor)
            setError(*galat);
        co_return;
    }
    // Compared after the reply has come, so lines added or removed during the wait are taken into
    // account.
    const std::vector<Json> baru = tagihanBelumAda(reply);
    if (baru.empty()) {
        if (lapor)
            message_bar::tampilkan(this, QStringLiteral("Tidak ada Tagihan Rutin yang jatuh tempo minggu ini"),
                                   theme::c(theme::warna::tinta), std::chrono::seconds(4));
        co_return;
    }
    tambahkanTagihan(baru);
}

QCoro::Task<> PermintaanDanaCreateScreen::_pilihRequest()
{
    QPointer<PermintaanDanaCreateScreen> diri(this);
    Json body = permintaan_dana::bodyNo(no_.value_or(QString()));
    const Json reply = co_await layanan_.apiClient().post(QStringLiteral("daftar-request-untuk-pd"), std::move(body));
    if (!diri)
        co_return;
    if (const auto galat = hasil_aksi::galat(reply, QStringLiteral("Gagal memuat Request"))) {
        setError(*galat);
        co_return;
    }
    const std::vector<Json> terpilih =
        co_await DialogPilihRequest::pilih(this, requestBelumDiambil(reply), ruangBaris());
    // The dialog was a second wait, so the page is tested again. An empty choice leaves the form
    // as it is, blank lines included.
    if (!diri || terpilih.empty())
        co_return;
    tambahkanRequest(terpilih);
}

// New requests share the key "pd-simpan:baru", so one of them is saved at a time, whichever form
// sends it; an edit has its number in the key.
QString PermintaanDanaCreateScreen::kunciSimpan() const
{
    return QStringLiteral("pd-simpan:") + no_.value_or(QStringLiteral("baru"));
}

QCoro::Task<HasilAksi> PermintaanDanaCreateScreen::_simpan()
{
    Json rincian = rincianTersimpan();
    if (rincian.empty())
        co_return HasilAksi::gagal(QStringLiteral("Isi minimal 1 rincian kebutuhan (keterangan + nominal)"));
    // Taken before the wait: after it the code works with locals and the reply, so it does not
    // depend on the page being open.
    const bool edit = modeEdit();
    const QString aksi = edit ? QStringLiteral("ubah-permintaan-dana") : QStringLiteral("buat-permintaan-dana");
    auto tugas = layanan_.apiClient().post(aksi, bodySimpan(std::move(rincian)));
    const Json reply = co_await std::move(tugas);
    // A refusal keeps every line and the switch as they were, with its text in the banner.
    HasilAksi hasil = HasilAksi::dari(reply, QStringLiteral("Gagal menyimpan permintaan dana"));
    if (hasil.jenis == HasilAksi::Jenis::Ok)
        hasil.pesan = edit ? QStringLiteral("Permintaan dana tersimpan")
                           : json::teks(reply, "noPermintaan") + QStringLiteral(" tersimpan (") +
                                 json::teks(reply, "status") + QLatin1Char(')');
    co_return hasil;
}

// The request number goes into the constructor because it decides there whether the line is
// read-only. isiTersimpan marks the line as stored; the group and bill fields set after it do not
// affect utuh().
void PermintaanDanaCreateScreen::isiDariRincian(const Json& rincian)
{
    for (const Json& r : rincian) {
        BarisRincianDana* b = tambahBaris(json::teks(r, "noRequest"));
        b->isiTersimpan(json::teks(r, "keterangan"), json::angka(r, "nominal"));
        b->kelompok()->setTeks(json::teks(r, "kelompok"));
        b->periodeTagihan = json::teks(r, "periodeTagihan");
        b->idTagihanRutin = json::bulat(r, "idTagihanRutin");
    }
}

// A bill is identified by id and period together: with bill 7 of period A in the form, "7|A" is
// skipped but "7|B" is still offered. The key put together here must match the format kunciTagihan
// yields.
std::vector<Json> PermintaanDanaCreateScreen::tagihanBelumAda(const Json& reply) const
{
    QSet<QString> sudahAda;
    for (const BarisRincianDana* b : baris_)
        if (b->idTagihanRutin > 0)
            sudahAda.insert(QString::number(b->idTagihanRutin) + QLatin1Char('|') + b->periodeTagihan);
    std::vector<Json> baru;
    for (const Json& r : json::larik(reply, "data")) {
        const Json* id = json::ambil(r, "id");
        const Json* periode = json::ambil(r, "periode");
        if (!sudahAda.contains(permintaan_dana::kunciTagihan(id ? *id : Json(), periode ? *periode : Json())))
            baru.push_back(r);
    }
    return baru;
}

void PermintaanDanaCreateScreen::tambahkanTagihan(const std::vector<Json>& tagihan)
{
    _kosongBawaanDibuang();
    const int muat = std::min(static_cast<int>(tagihan.size()), ruangBaris());
    for (int i = 0; i < muat; ++i) {
        const Json& r = tagihan[static_cast<std::size_t>(i)];
        BarisRincianDana* b = tambahBaris();
        b->idTagihanRutin = json::bulat(r, "id");
        b->periodeTagihan = json::teks(r, "periode");
        b->keterangan()->setTeks(permintaan_dana::keteranganTagihan(r));
        b->nominal()->setTersimpan(json::angka(r, "nominal"));
        b->kelompok()->setTeks(json::teks(r, "kelompok"));
    }
    if (baris_.empty())
        tambahBaris();
    // Repeated after the loop because dropping blank lines changes the count even when no line is
    // added.
    perbaruiTombolHapus();
    rincianBerubah();
    laporTakMuat(static_cast<int>(tagihan.size()) - muat, QStringLiteral("Tagihan Rutin"));
}

std::vector<Json> PermintaanDanaCreateScreen::requestBelumDiambil(const Json& reply) const
{
    QSet<QString> sudahDiambil;
    for (const BarisRincianDana* b : baris_)
        if (b->dariRequest())
            sudahDiambil.insert(b->noRequest);
    std::vector<Json> tawaran;
    for (const Json& r : json::larik(reply, "data"))
        if (!sudahDiambil.contains(json::teks(r, "no")))
            tawaran.push_back(r);
    return tawaran;
}

void PermintaanDanaCreateScreen::tambahkanRequest(const std::vector<Json>& request)
{
    setError(std::nullopt);
    _kosongBawaanDibuang();
    const int muat = std::min(static_cast<int>(request.size()), ruangBaris());
    for (int i = 0; i < muat; ++i) {
        const Json& r = request[static_cast<std::size_t>(i)];
        BarisRincianDana* b = tambahBaris(json::teks(r, "no"));
        b->keterangan()->setTeks(permintaan_dana::keteranganRequest(r));
        b->nominal()->setTersimpan(json::angka(r, "nominal"));
    }
    if (baris_.empty())
        tambahBaris();
    perbaruiTombolHapus();
    rincianBerubah();
    laporTakMuat(static_cast<int>(request.size()) - muat, QStringLiteral("Request"));
}

// With 5 chosen and room for 3, sisa is 2 and the message names 2 left out; 0 leaves the banner
// alone.
void PermintaanDanaCreateScreen::laporTakMuat(int sisa, const QString& jenis)
{
    if (sisa <= 0)
        return;
    setError(QStringLiteral("%1 %2 tidak ditambahkan: form ini menampung paling banyak %3 baris rincian.")
                 .arg(sisa)
                 .arg(jenis)
                 .arg(kMaksBaris));
}

// An edit sends the number beside the form and no submit flag; a new request sends submit inside
// the form and no number. no_ may be dereferenced because modeEdit() holds.
Json PermintaanDanaCreateScreen::bodySimpan(Json rincian) const
{
    Json form = Json::object();
    form["rincian"] = std::move(rincian);
    Json body = Json::object();
    if (modeEdit()) {
        body["no"] = json::s(*no_);
        body["form"] = std::move(form);
    } else {
        form["submit"] = submit();
        body["form"] = std::move(form);
    }
    return body;
}
