/*
 * Shows the routine bills grouped by category and runs their add, edit and delete. A load requests
 * the bills and the categories together and stores both, and the draw groups the stored bills into
 * sections and cards. Adding, editing and deleting run under a key per bill in the list page's
 * running set, and a finished one leads to a fresh load instead of a change to the rows in place.
 * The categories are kept for the form, so their failure does not stop the bills from showing.
 */
#include "features/tagihan_rutin/tagihan_rutin_screen.h"

#include "core/api_client.h"
#include "core/daftar_muat.h"
#include "core/hasil_aksi.h"
#include "core/json_nilai.h"
#include "core/layanan.h"
#include "features/tagihan_rutin/tagihan_rutin_form.h"
#include "shared/format.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/kartu_baris.h"
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/seksi_daftar.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tombol.h"
#include "shared/widgets/tombol_melayang.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tagihan_rutin {

namespace {
// Doubles as a section title and as the mark the sort looks for, so kelompok must use this one
// constant in both places.
const QString kTanpaKategori = QStringLiteral("Tanpa kategori");
const QString kGagalKategori = QStringLiteral("Gagal memuat kategori");
} // namespace

// Month 3 with day 5 gives "Tiap tahun, 5 Maret"; month 0 gives "Tiap bulan, tgl 5". The range
// test also guards the lookup in namaBulan, so a month such as 13 reads as monthly instead of
// indexing past the end.
QString jadwal(const Json& baris)
{
    const QString tanggal = json::teks(baris, "tanggalTagih");
    const qint64 bulan = json::bulat(baris, "bulanTagih", 0);
    if (bulan >= 1 && bulan <= 12)
        return QStringLiteral("Tiap tahun, ") + tanggal + QLatin1Char(' ') + namaBulan().at(static_cast<int>(bulan));
    return QStringLiteral("Tiap bulan, tgl ") + tanggal;
}

// Title "Internet" with number "123" on an inactive bill gives "Internet 123 (nonaktif)". The
// number is left out together with its space when it is empty.
QString judulKartu(const Json& baris)
{
    QString judul = json::teks(baris, "judul");
    const QString nomor = json::teks(baris, "nomorTagihan");
    if (!nomor.isEmpty())
        judul += QLatin1Char(' ') + nomor;
    if (!json::bendera(baris, "aktif"))
        judul += QStringLiteral(" (nonaktif)");
    return judul;
}

QString detailKartu(const Json& baris)
{
    QStringList bagian{jadwal(baris)};
    // Vendor and category are left out when empty, so the joined line has no doubled separator
    // from them.
    for (const char* kunci : {"vendor", "namaKategori"}) {
        const QString t = json::teks(baris, kunci);
        if (!t.isEmpty())
            bagian << t;
    }
    bagian << json::teks(baris, "sumberDana");
    if (json::ambil(baris, "bulanTerakhir"))
        bagian << QStringLiteral("terakhir ") + json::teks(baris, "bulanTerakhir");
    return bagian.join(QStringLiteral(" · "));
}

// Groups by category name, sorts the sections and flattens them into the row list the page draws.
// An inactive bill stays in its section but counts as 0: an active 100000 and an inactive 50000
// contribute 100000.
std::vector<Json> kelompok(const std::vector<Json>& baris)
{
    auto seksi = seksi_daftar::kelompokkan(
        baris,
        [](const Json& r) {
            const QString nama = json::teks(r, "namaKategori");
            return nama.isEmpty() ? kTanpaKategori : nama;
        },
        [](const Json& r) { return json::bendera(r, "aktif") ? json::angka(r, "nominal") : 0.0; });
    std::stable_sort(seksi.begin(), seksi.end(), [](const seksi_daftar::Seksi& a, const seksi_daftar::Seksi& b) {
        const bool aTanpa = a.judul == kTanpaKategori;
        const bool bTanpa = b.judul == kTanpaKategori;
        // When exactly one side is the section without a category, it goes last: it follows
        // "Zakat" although T sorts before Z. Otherwise the names are compared by character code,
        // so upper case comes before lower case.
        if (aTanpa != bTanpa)
            return bTanpa;
        return QString::compare(a.judul, b.judul, Qt::CaseSensitive) < 0;
    });
    return seksi_daftar::ratakan(seksi);
}

} // namespace tagihan_rutin

namespace {
constexpr char kKunciBaru[] = "baru"; // the key of the bill being added
} // namespace

// Sets up the page around its list. It calls no load itself but gives the list page _muat to call,
// and ends by drawing what the members hold.
TagihanRutinScreen::TagihanRutinScreen(Layanan& layanan, QWidget* parent)
    : QWidget(parent)
    , layanan_(layanan)
    , halaman_(new HalamanDaftar(layanan, QStringLiteral("tagihan-rutin:"), QStringLiteral("Tagihan Rutin"),
                                 QStringLiteral("Belum ada tagihan rutin.")))
{
    // Created before _muat is handed out below, since each load takes its number from it.
    pemuat_ = new PemuatLayar(this);
    setObjectName(QStringLiteral("tagihanRutinScreen"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(halaman_);
    auto* catatan = teks_label::teks(
        QStringLiteral("Isi sekali. Yang jatuh tempo dalam 7 hari otomatis jadi baris di Permintaan Dana Mingguan "
                       "(hapus barisnya bila tidak perlu). Tahunan hanya muncul di bulannya. Tidak membuat Request."),
        12, 400, teks_label::abu());
    catatan->setObjectName(QStringLiteral("catatanTagihan"));
    halaman_->tambahKepala(catatan);
    halaman_->setKembaliOtomatis();
    halaman_->setMuat([this] { return _muat(); });
    halaman_->setPengenal("id");
    halaman_->setKartuBaris([this](const Json& r, int) { return kartu(r); });
    fab_ = new TombolMelayang(this, QStringLiteral("Tambah"), QStringLiteral("add"));
    fab_->tombol()->setObjectName(QStringLiteral("tombolTambahTagihan"));
    fab_->beriRuang(halaman_);
    // The button is bound to the same key that _form uses for a new bill, so it follows that form
    // and its save, even one begun before this screen was opened.
    halaman_->berjalan().ikat(fab_->tombol(), halaman_->kunciAksi(QString::fromLatin1(kKunciBaru)));
    connect(fab_->tombol(), &QPushButton::clicked, this, [this] { _form(); });
    tampilkan();
}

TagihanRutinScreen::~TagihanRutinScreen() = default;

QPushButton* TagihanRutinScreen::tombolTambah() const
{
    return fab_->tombol();
}

// The sections are worked out from rows_ on each draw; rows_ itself stays in the order it was
// received.
void TagihanRutinScreen::tampilkan()
{
    if (loading_)
        halaman_->tampilkan(true, std::nullopt, {});
    else
        halaman_->tampilkan(false, error_, tagihan_rutin::kelompok(rows_));
}

// Describes the card as data plus callbacks. What the callbacks need is copied into them, because
// they run long after the row passed in here may be gone.
KartuBaris TagihanRutinScreen::kartu(const Json& baris)
{
    const bool perkiraan = json::bendera(baris, "nominalBerubah");
    const Json* nominal = json::ambil(baris, "nominal");
    const QString angka =
        (perkiraan ? QStringLiteral("≈ ") : QString()) + format::formatRupiah(nominal ? *nominal : Json(0));
    // The amount, with "perkiraan" under it when the amount changes from month to month.
    const auto buatJumlah = [] {
        // Built without any row values, so the same widget can serve another bill; isiJumlah puts
        // them in.
        auto* jumlah = new QWidget;
        auto* jv = new QVBoxLayout(jumlah);
        jv->setContentsMargins(0, 0, 0, 0);
        jv->setSpacing(0);
        jv->addWidget(
            teks_label::teks(QString(), 14, 700, QStringLiteral("color: %1;").arg(theme::css(theme::warna::primer))));
        jv->addWidget(teks_label::teks(QStringLiteral("perkiraan"), 11, 400, teks_label::abu()));
        return jumlah;
    };
    // Relies on the order above: item 0 is the amount, item 1 the word under it. Both states are
    // written each time, because a reused widget may come from a bill of the other kind; the name
    // is cleared along with hiding the word.
    const auto isiJumlah = [angka, perkiraan](QWidget* w) {
        auto* angkaLabel = static_cast<QLabel*>(w->layout()->itemAt(0)->widget());
        QWidget* kata = w->layout()->itemAt(1)->widget();
        angkaLabel->setObjectName(QStringLiteral("nominalTagihan"));
        teks_label::setel(angkaLabel, angka);
        kata->setObjectName(perkiraan ? QStringLiteral("perkiraanTagihan") : QString());
        kata->setVisible(perkiraan);
    };

    QPointer<TagihanRutinScreen> diri(this);
    // The buttons hand this copy to _form or _hapus, so they act on the bill as the card showed
    // it.
    const Json salinan = baris;
    KartuBaris k(tagihan_rutin::judulKartu(baris));
    k.baris(tagihan_rutin::detailKartu(baris))
        .bagian(QStringLiteral("jumlahTagihan"), buatJumlah, isiJumlah)
        .aksi({.nama = QStringLiteral("tombolUbahTagihan"),
               .teks = QStringLiteral("Ubah"),
               .gaya = tombol::Gaya::Text,
               .ikon = QStringLiteral("edit"),
               .klik =
                   [diri, salinan] {
                       if (diri)
                           diri->_form(salinan);
                   }})
        .aksi({.nama = QStringLiteral("tombolHapusTagihan"),
               .teks = QStringLiteral("Hapus"),
               .gaya = tombol::Gaya::Text,
               .ikon = QStringLiteral("delete"),
               .klik =
                   [diri, salinan] {
                       if (diri)
                           diri->_hapus(salinan);
                   },
               .bahaya = true});
    return k;
}

QCoro::Task<> TagihanRutinScreen::_muat()
{
    QPointer<TagihanRutinScreen> diri(this);
    // Each load takes a number, and only the latest may store its replies. If load 1 answers after
    // load 2 was started, it stops at the check below and load 2 decides.
    const quint64 ke = pemuat_->mulai();
    // Both lists are asked for at once.
    auto tugasTagihan = layanan_.apiClient().post(QStringLiteral("daftar-tagihan-rutin"));
    auto tugasKategori = layanan_.apiClient().post(QStringLiteral("daftar-kategori"));
    // Both requests are already under way, so waiting for them in turn takes about as long as the
    // slower one.
    const Json tagihan = co_await std::move(tugasTagihan);
    const Json kategori = co_await std::move(tugasKategori);
    if (!diri || !pemuat_->masihTerbaru(ke))
        co_return; // the screen is gone, or a newer load decides
    loading_ = false;
    // Success clears an earlier error; failure stores the reply's message, or the general one when
    // it has none.
    error_ = json::benar(tagihan, "ok")
                 ? std::nullopt
                 : std::optional<QString>(hasil_aksi::pesan(tagihan, QStringLiteral("Gagal memuat")));
    rows_.clear();
    for (const Json& r : json::larik(tagihan, "data"))
        rows_.push_back(r);
    // A failed category request does not touch the bills. The categories from an earlier load stay
    // in use, and the message is kept for the form to show at its field.
    if (json::benar(kategori, "ok")) {
        const Json& map = json::objek(kategori, "data");
        kategori_ = map.is_object() ? map : Json::object();
        gagalKategori_.reset();
    } else {
        gagalKategori_ = hasil_aksi::pesan(kategori, tagihan_rutin::kGagalKategori);
    }
    tampilkan();
}

namespace {

// Takes the client and a guarded form instead of the screen, so the save does not depend on the
// screen staying open. The body is read before the first wait, after which the form is no longer
// needed. The result is an error text, or nullopt when there is none.
QCoro::Task<std::optional<QString>> simpanTagihan(ApiClient* api, QPointer<FormTagihanRutin> form)
{
    if (!form)
        co_return QStringLiteral("Gagal menyimpan");
    auto tugas = api->post(QStringLiteral("simpan-tagihan-rutin"), form->body());
    const Json reply = co_await std::move(tugas);
    co_return hasil_aksi::galat(reply, QStringLiteral("Gagal menyimpan"));
}

} // namespace

QCoro::Task<> TagihanRutinScreen::_form(Json baris)
{
    QPointer<TagihanRutinScreen> diri(this);
    const bool baru = !baris.is_object();
    // Held by a guarded pointer because the save callback below keeps it too and may run when the
    // form has been destroyed.
    QPointer<FormTagihanRutin> form = new FormTagihanRutin(kategori_, baru ? Json() : baris);
    // The categories' failed load shows at their field, which loads them again on "Coba lagi".
    ApiClient* apiKategori = &layanan_.apiClient();
    // The callbacks hold the client's pointer and not the screen, so loading the options again
    // does not need the screen.
    form->kategori()->setMuatOpsi([apiKategori] { return apiKategori->post(QStringLiteral("daftar-kategori")); },
                                  [](const Json& r) { return KolomPilihan::dariKategori(json::objek(r, "data")); },
                                  tagihan_rutin::kGagalKategori);
    if (gagalKategori_)
        form->kategori()->setGagalMuat(*gagalKategori_);
    ApiClient* api = &layanan_.apiClient();
    // The form and its save run under the bill's key in the whole-run set (the new bill has one of its own), so
    // the screen opened again while the save runs cannot send it again.
    auto tugas = aksi_kit::jalankanFormHasil(
        this, halaman_->berjalan(),
        halaman_->kunciAksi(baru ? QString::fromLatin1(kKunciBaru) : json::teks(baris, "id")),
        baru ? QStringLiteral("Tambah Tagihan Rutin") : QStringLiteral("Ubah Tagihan Rutin"), form,
        [api, form] { return aksi_kit::dariGalat(simpanTagihan(api, form)); }, QStringLiteral("Tersimpan"),
        dialog_kit::Bentuk::Lembar);
    // False means there was no completed save, and then the list is left alone.
    const bool jadi = co_await std::move(tugas);
    if (!diri || !jadi)
        co_return;
    co_await _muat();
}

// The row is taken by value, so it outlives the card whose button was pressed while the question
// is open.
QCoro::Task<> TagihanRutinScreen::_hapus(Json baris)
{
    QPointer<TagihanRutinScreen> diri(this);
    auto tanya = dialog_kit::konfirmasiHapus(this, QStringLiteral("Hapus tagihan rutin?"),
                                             QStringLiteral("Request yang sudah terbuat tidak ikut terhapus."));
    const bool ya = co_await std::move(tanya);
    if (!diri || !ya)
        co_return;
    Json body = Json::object();
    // The id is sent in its stored type, or as null when the row has none; the key for the running
    // set below is its text form.
    const Json* id = json::ambil(baris, "id");
    body["id"] = id ? *id : Json(nullptr);
    auto tugas = aksi_kit::jalankanTanya(
        this, halaman_->berjalan(), halaman_->kunciAksi(json::pengenal(baris, "id").value_or(QString())),
        [this, body] {
            return aksi_kit::pasti(aksi_kit::dariBalasan(
                layanan_.apiClient().post(QStringLiteral("hapus-tagihan-rutin"), body), QStringLiteral("Gagal")));
        },
        QString());
    // Only the presence of an outcome is tested, so a failed delete reloads the list as well and
    // shows what is stored now.
    const std::optional<HasilAksi> hasil = co_await std::move(tugas);
    if (diri && hasil)
        co_await _muat();
}
