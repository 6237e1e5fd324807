/*
 * Builds the form behind a spinner, fetches the depreciation groups, candidate transactions and
 * active users in _muat(), then reveals the fields with whichever lists arrived. setMode()
 * switches between manual and transaction entry by showing and hiding fields of one shared set, so
 * what was typed survives a switch. On save HalamanForm runs _submit(), which checks the fields,
 * builds the JSON with formManual() or formDariTransaksi() and awaits the controller. Two members
 * tie this together: dariTransaksi_ picks the visible fields, the checks and the request, and
 * kandidatBaris_ holds the rows behind the candidate picker.
 */
#include "features/aset/aset_create_screen.h"

#include "core/hasil_aksi.h"
#include "core/layanan.h"
#include "features/aset/aset_provider.h"
#include "shared/format.h"
#include "shared/navigasi.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/halaman_form.h"
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/kolom_tanggal.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/pesan_form.h"
#include "shared/widgets/pilihan_segmen.h"
#include "shared/widgets/spinner.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tombol_memuat.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

const QString kGarisLurus = QStringLiteral("GARIS_LURUS");

// Picks out the two group codes that _submit() restricts to the straight-line method. An empty
// code, meaning no group chosen, gives false.
bool bangunan(const QString& kode)
{
    return kode == QLatin1String("BGN_PERMANEN") || kode == QLatin1String("BGN_TDK_PERMANEN");
}

// Entries of "data" that are not objects are dropped, so the positions in the result may differ
// from those in the reply. The picker's codes are therefore built from this list and never from
// the reply.
std::vector<Json> dataDari(const Json& reply)
{
    std::vector<Json> out;
    for (const Json& r : json::larik(reply, "data"))
        if (r.is_object())
            out.push_back(r);
    return out;
}

} // namespace

AsetCreateScreen::AsetCreateScreen(Layanan& layanan, QWidget* parent)
    : QWidget(parent)
    , layanan_(layanan)
    , controller_(asetControllerProvider(layanan))
    , halaman_(new HalamanForm(QStringLiteral("Tambah Aset")))
{
    setObjectName(QStringLiteral("asetCreateScreen"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(halaman_);

    spinner_ = new Spinner;
    halaman_->tambah(spinner_);
    // All the fields sit in one container, so _muat() can reveal the whole form with a single call
    // once the lists are in.
    isian_ = new QWidget;
    auto* kolom = new QVBoxLayout(isian_);
    kolom->setContentsMargins(0, 0, 0, 0);
    kolom->setSpacing(12);
    halaman_->tambah(isian_);

    mode_ = new PilihanSegmen({{QStringLiteral("manual"), QStringLiteral("Manual")},
                               {QStringLiteral("transaksi"), QStringLiteral("Dari Transaksi")}});
    mode_->setObjectName(QStringLiteral("modeAset"));
    // Any code other than "transaksi" counts as manual entry.
    connect(mode_, &PilihanSegmen::berubah, this,
            [this](const QString& kode) { setMode(kode == QLatin1String("transaksi")); });
    kolom->addWidget(mode_);

    kandidat_ = new KolomPilihan(QStringLiteral("Transaksi Kandidat"));
    kandidat_->setObjectName(QStringLiteral("kandidatAset"));
    kolom->addWidget(kandidat_);
    // This label has two uses: it says that there are no candidates, and _muat() rewrites it in
    // red when the candidate list could not be loaded.
    tanpaKandidat_ = teks_label::teks(QStringLiteral("Tidak ada transaksi Capex yang bisa dijadikan aset saat ini."),
                                      13, 400, QStringLiteral("color: %1;").arg(theme::css(theme::warna::sekunder)));
    tanpaKandidat_->setObjectName(QStringLiteral("tanpaKandidat"));
    tanpaKandidat_->setWordWrap(true);
    kolom->addWidget(tanpaKandidat_);

    nama_ = new KolomTeks(QStringLiteral("Nama Aset"));
    nama_->setObjectName(QStringLiteral("namaAset"));
    kolom->addWidget(nama_);
    kelompok_ = new KolomPilihan(QStringLiteral("Kelompok Penyusutan"));
    kelompok_->setObjectName(QStringLiteral("kelompokAset"));
    kolom->addWidget(kelompok_);
    metode_ = new KolomPilihan(QStringLiteral("Metode Penyusutan"), QString());
    metode_->setObjectName(QStringLiteral("metodeAset"));
    metode_->setOpsi({{kGarisLurus, QStringLiteral("Garis Lurus")},
                      {QStringLiteral("SALDO_MENURUN"), QStringLiteral("Saldo Menurun")}});
    // Preselected, so the method needs no place in the required check; kodeMetode() falls back to
    // this same code.
    metode_->pilih(kGarisLurus);
    kolom->addWidget(metode_);
    harga_ = new KolomRupiah(QStringLiteral("Harga Perolehan"), nominal::Sen::Boleh);
    harga_->setObjectName(QStringLiteral("hargaAset"));
    kolom->addWidget(harga_);
    tanggalPerolehan_ = new KolomTanggal(QStringLiteral("Tanggal Perolehan"));
    tanggalPerolehan_->setObjectName(QStringLiteral("tanggalPerolehanAset"));
    // The upper limit is taken once, from the day the screen is built. The warranty date below has
    // a fixed upper limit instead, since cover may run into the future.
    tanggalPerolehan_->setBatas(QDate(2015, 1, 1), QDate::currentDate());
    kolom->addWidget(tanggalPerolehan_);
    pemegang_ = new KolomPilihan(QStringLiteral("Pemegang (opsional)"));
    pemegang_->setObjectName(QStringLiteral("pemegangAset"));
    kolom->addWidget(pemegang_);
    lokasi_ = new KolomTeks(QStringLiteral("Lokasi (opsional)"));
    lokasi_->setObjectName(QStringLiteral("lokasiAset"));
    kolom->addWidget(lokasi_);
    garansi_ = new KolomTanggal(QStringLiteral("Garansi Sampai (opsional)"));
    garansi_->setObjectName(QStringLiteral("garansiAset"));
    garansi_->setBatas(QDate(2015, 1, 1), QDate(2035, 1, 1));
    kolom->addWidget(garansi_);
    keteranganGaransi_ = new KolomTeks(QStringLiteral("Keterangan Garansi (opsional)"));
    keteranganGaransi_->setObjectName(QStringLiteral("keteranganGaransiAset"));
    kolom->addWidget(keteranganGaransi_);
    kolom->addStretch(1);

    halaman_->setSimpanHasil([this] { return _submit(); }, QString());
    connect(halaman_, &HalamanForm::tersimpan, this, [this] {
        if (Navigator* n = navigasi::dari(this))
            n->pop(true);
    });
    // The new asset's save runs under one key for the whole run: the form opened again while it runs cannot send
    // it again.
    halaman_->setBerjalan(aksi_kit::berjalan(layanan_), QStringLiteral("aset:baru"));

    // The order matters here. setMode() needs all the fields to exist, and _muat() comes last
    // because a QCoro task starts running at once: hiding the form after it could undo the reveal
    // if the replies were already there.
    setMode(false);
    isian_->setVisible(false);
    _muat();
}

AsetCreateScreen::~AsetCreateScreen() = default;

// Manual mode shows the price and the date and hides both candidate widgets. Transaction mode does
// the reverse and shows one of the two: with three rows the picker, with none the label. As the
// choice depends on kandidatBaris_, this must run again whenever that list changes.
void AsetCreateScreen::setMode(bool dariTransaksi)
{
    dariTransaksi_ = dariTransaksi;
    kandidat_->setVisible(dariTransaksi && !kandidatBaris_.empty());
    tanpaKandidat_->setVisible(dariTransaksi && kandidatBaris_.empty());
    harga_->setVisible(!dariTransaksi);
    tanggalPerolehan_->setVisible(!dariTransaksi);
}

QCoro::Task<> AsetCreateScreen::_muat()
{
    // The user can leave while the lists load, so the screen is watched and no member may be
    // touched after an await until the pointer is checked.
    QPointer<AsetCreateScreen> self(this);
    // Nothing can be saved before the options are in.
    halaman_->setSibuk(true);
    // The three start together; each is awaited in turn.
    auto tKelompok = controller_.daftarKelompokPenyusutan();
    auto tKandidat = controller_.daftarKandidatTransaksi();
    auto tUser = controller_.daftarUserAktif();
    const Json rKelompok = co_await std::move(tKelompok);
    const Json rKandidat = co_await std::move(tKandidat);
    const Json rUser = co_await std::move(tUser);
    // One check after the three awaits is enough: the tasks and replies are locals of the
    // coroutine, and no member is used between them.
    if (!self)
        co_return;
    // The form opens even if some lists failed, and each failure is then reported on its own.
    loading_ = false;
    spinner_->setVisible(false);
    isian_->setVisible(true);
    halaman_->setSibuk(false);

    // A list that failed says so under its field rather than looking empty.
    if (const auto galat = hasil_aksi::galat(rKelompok, QStringLiteral("Gagal memuat kelompok penyusutan")))
        kelompok_->setError(*galat);
    else
        kelompok_->setOpsi(KolomPilihan::dariBaris(json::larik(rKelompok, "data"), "kode_kelompok", "nama_kelompok"));
    if (const auto galat = hasil_aksi::galat(rUser, QStringLiteral("Gagal memuat daftar pengguna")))
        pemegang_->setError(*galat);
    else
        pemegang_->setOpsi(KolomPilihan::dariBaris(json::larik(rUser, "data"), "id", "nama"));
    if (const auto galat = hasil_aksi::galat(rKandidat, QStringLiteral("Gagal memuat transaksi kandidat"))) {
        // kandidatBaris_ stays empty on this path, so the closing setMode() shows this label with
        // the error in place of the picker.
        tanpaKandidat_->setText(*galat);
        tanpaKandidat_->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::warna::galat)));
    } else {
        kandidatBaris_ = dataDari(rKandidat);
        std::vector<OpsiPilihan> opsi;
        // Each option's code is the row's position in kandidatBaris_: the first row gets "0", the
        // second "1". kandidatTerpilih() turns it back into a row, so the list and the options
        // must be replaced together.
        for (size_t i = 0; i < kandidatBaris_.size(); ++i) {
            const Json& k = kandidatBaris_[i];
            const Json* nominal = json::ambil(k, "nominal");
            opsi.push_back({QString::number(i), json::teks(k, "keterangan") + QStringLiteral(", ") +
                                                    format::formatRupiah(nominal ? *nominal : Json(0))});
        }
        kandidat_->setOpsi(opsi);
    }
    // Applied again because the user's mode has not changed but the number of candidates may have.
    setMode(dariTransaksi_);
}

QString AsetCreateScreen::kodeMetode() const
{
    return metode_->kode().value_or(kGarisLurus);
}

// Reads the chosen code back as an index and checks it against the list. With three rows, "2"
// gives the last row, while "3", a negative number or text that is not a number gives nothing, as
// does no choice at all.
std::optional<Json> AsetCreateScreen::kandidatTerpilih() const
{
    const auto kode = kandidat_->kode();
    if (!kode)
        return std::nullopt;
    bool ok = false;
    const qsizetype i = kode->toLongLong(&ok);
    if (!ok || i < 0 || static_cast<size_t>(i) >= kandidatBaris_.size())
        return std::nullopt;
    return kandidatBaris_[static_cast<size_t>(i)];
}

// Optional fields left blank are sent as empty strings, so each key is present in the form. A
// missing price becomes 0 here, which _submit() has already refused by the time it calls this.
Json AsetCreateScreen::formManual() const
{
    Json f = Json::object();
    f["namaAset"] = json::s(nama_->teks().trimmed());
    f["kelompokPenyusutan"] = json::s(kelompok_->kode().value_or(QString()));
    f["metodePenyusutan"] = json::s(kodeMetode());
    f["hargaPerolehan"] = nominal::keReal(harga_->nilaiSen().value_or(0));
    f["tanggalPerolehan"] =
        json::s(tanggalPerolehan_->tanggal() ? aset::iso(*tanggalPerolehan_->tanggal()) : QString());
    f["pemegangUserId"] = json::s(pemegang_->kode().value_or(QString()));
    f["lokasi"] = json::s(lokasi_->teks().trimmed());
    f["garansiBerlakuSampai"] = json::s(garansi_->tanggal() ? aset::iso(*garansi_->tanggal()) : QString());
    f["garansiKeterangan"] = json::s(keteranganGaransi_->teks().trimmed());
    return f;
}

// The amount, date and source reference come from the chosen row and not from the hidden manual
// fields.
Json AsetCreateScreen::formDariTransaksi() const
{
    const Json k = kandidatTerpilih().value_or(Json::object());
    // Copies the value with its JSON type unchanged; a key the row lacks is sent as null.
    auto ambil = [&k](const char* kunci) {
        const Json* v = json::ambil(k, kunci);
        return v ? *v : Json(nullptr);
    };
    Json f = Json::object();
    f["namaAset"] = json::s(nama_->teks().trimmed());
    f["kelompokPenyusutan"] = json::s(kelompok_->kode().value_or(QString()));
    f["metodePenyusutan"] = json::s(kodeMetode());
    f["nominal"] = ambil("nominal");
    f["tanggal"] = ambil("tanggal");
    f["refModul"] = ambil("refModul");
    f["refId"] = ambil("refId");
    f["pemegangUserId"] = json::s(pemegang_->kode().value_or(QString()));
    f["lokasi"] = json::s(lokasi_->teks().trimmed());
    f["garansiBerlakuSampai"] = json::s(garansi_->tanggal() ? aset::iso(*garansi_->tanggal()) : QString());
    f["garansiKeterangan"] = json::s(keteranganGaransi_->teks().trimmed());
    return f;
}

// Checks run from the candidate to the required fields, the building rule and the price, and the
// first failure ends the save before anything is sent.
QCoro::Task<HasilAksi> AsetCreateScreen::_submit()
{
    // The transaction comes first: picking it fills the name.
    if (dariTransaksi_ && !kandidatTerpilih())
        co_return HasilAksi::gagal(QStringLiteral("Pilih transaksi kandidat dulu"));
    QList<QWidget*> wajib{nama_, kelompok_};
    // Required only in manual mode: in transaction mode the field is hidden, and the user could
    // not fill it in.
    if (!dariTransaksi_)
        wajib << tanggalPerolehan_;
    if (auto pesan = pesan_form::periksaWajib(wajib))
        co_return HasilAksi::gagal(*pesan);
    // For example, BGN_PERMANEN with SALDO_MENURUN stops here, while the same method with a group
    // outside bangunan() goes on.
    if (bangunan(kelompok_->kode().value_or(QString())) && kodeMetode() != kGarisLurus)
        co_return HasilAksi::gagal(QStringLiteral("Bangunan wajib pakai metode garis lurus"));
    Json reply;
    if (dariTransaksi_) {
        auto tugas = controller_.buatDariTransaksi(formDariTransaksi());
        reply = co_await std::move(tugas);
    } else {
        // An empty price and a typed zero end the same way, since both arrive here as 0.
        const qint64 harga = harga_->nilaiSen().value_or(0);
        if (harga <= 0)
            co_return HasilAksi::gagal(QStringLiteral("Harga perolehan tidak valid"));
        auto tugas = controller_.buatManual(formManual());
        reply = co_await std::move(tugas);
    }
    // From here on only the reply is used and no member, so the outcome can be built even if the
    // screen closed during the request.
    HasilAksi hasil = HasilAksi::dari(reply, QStringLiteral("Gagal menyimpan aset"));
    if (hasil.jenis == HasilAksi::Jenis::Ok)
        hasil.pesan = QStringLiteral("Aset ") + json::teks(reply, "kodeAset") + QStringLiteral(" tersimpan");
    co_return hasil;
}
