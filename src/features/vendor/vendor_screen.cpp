/*
 * Lists the vendors and opens one form both for adding and for changing. MuatLayar holds the state
 * of the load, and its change signal leads to tampilkan(), which passes that state to the list
 * page. The add button calls _bukaForm without a vendor and a card's button calls it with a copy
 * of its row; the form is then run in a sheet, with simpanVendor doing the checks and the post.
 * After a successful save the whole list is loaded again, so no row is edited in place.
 */
#include "features/vendor/vendor_screen.h"

#include "core/api_client.h"
#include "core/hasil_aksi.h"
#include "core/json_nilai.h"
#include "core/layanan.h"
#include "core/muat_layar.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/kartu_baris.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/tombol.h"
#include "shared/widgets/tombol_melayang.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

FormVendor::FormVendor(const Json& vendor, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("formVendor"));
    setMinimumWidth(380);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(12);
    // Makes one field, filled from the vendor's value under kunci, and appends it to the layout,
    // so the order of the calls below is the order on screen. It captures local variables by
    // reference and must not be kept beyond the constructor.
    auto kolom = [&](const QString& label, const char* kunci, const char* nama) {
        auto* k = new KolomTeks(label);
        k->setObjectName(QLatin1String(nama));
        k->setTeks(json::teks(vendor, kunci));
        v->addWidget(k);
        return k;
    };
    nama_ = kolom(QStringLiteral("Nama Vendor"), "nama", "kolomNama");
    alamat_ = kolom(QStringLiteral("Alamat (opsional)"), "alamat", "kolomAlamat");
    telepon_ = kolom(QStringLiteral("Telepon (opsional)"), "telepon", "kolomTelepon");
    kontakPerson_ = kolom(QStringLiteral("Kontak Person (opsional)"), "kontakPerson", "kolomKontakPerson");
    kontakHp_ = kolom(QStringLiteral("No. HP Kontak (opsional)"), "kontakHp", "kolomKontakHp");
    email_ = kolom(QStringLiteral("Email (opsional)"), "email", "kolomEmail");
}

Json FormVendor::form() const
{
    // Every field is sent, including those left empty, so clearing a value during a change reaches
    // the server too. Outer spaces are dropped: " Toko A " is sent as "Toko A".
    Json f = Json::object();
    f["nama"] = json::s(nama_->teks().trimmed());
    f["alamat"] = json::s(alamat_->teks().trimmed());
    f["telepon"] = json::s(telepon_->teks().trimmed());
    f["kontakPerson"] = json::s(kontakPerson_->teks().trimmed());
    f["kontakHp"] = json::s(kontakHp_->teks().trimmed());
    f["email"] = json::s(email_->teks().trimmed());
    return f;
}

VendorScreen::VendorScreen(Layanan& layanan, QWidget* parent)
    : QWidget(parent)
    , layanan_(layanan)
    , halaman_(new HalamanDaftar(layanan, QStringLiteral("vendor:"), QStringLiteral("Kelola Vendor"),
                                 QStringLiteral("Belum ada vendor.")))
{
    muat_ = new MuatLayar(QStringLiteral("Gagal memuat vendor"), this);
    connect(muat_, &MuatLayar::berubah, this, &VendorScreen::tampilkan);
    setObjectName(QStringLiteral("vendorScreen"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(halaman_);
    halaman_->setKembaliOtomatis();
    halaman_->setMuat([this] { return _muat(); });
    // A vendor's save runs under "vendor:<kode>" (a new one under "vendor:baru") in the whole-run set, so the
    // list opened again while it runs shows its buttons disabled.
    halaman_->setPengenal("kode");
    halaman_->setKartuBaris([this](const Json& r, int) { return kartu(r); });
    fab_ = new TombolMelayang(this, QStringLiteral("Tambah"), QStringLiteral("add"));
    fab_->tombol()->setObjectName(QStringLiteral("tombolTambahVendor"));
    fab_->beriRuang(halaman_);
    // This must be the same key that _bukaForm builds for a new vendor; with another one the
    // button would not follow the running save.
    halaman_->berjalan().ikat(fab_->tombol(), halaman_->kunciAksi(QStringLiteral("baru")));
    connect(fab_->tombol(), &QPushButton::clicked, this, [this] { _bukaForm(); });
    tampilkan();
}

VendorScreen::~VendorScreen() = default;

QPushButton* VendorScreen::tombolTambah() const
{
    return fab_->tombol();
}

void VendorScreen::tampilkan()
{
    // During a load neither the old rows nor an old error is passed on; both are read from muat_
    // only once it has finished.
    if (muat_->loading())
        halaman_->tampilkan(true, std::nullopt, {});
    else
        halaman_->tampilkan(false, muat_->error(), muat_->baris());
}

KartuBaris VendorScreen::kartu(const Json& baris)
{
    const QString nama = json::teks(baris, "nama");
    const QString telepon = json::teks(baris, "telepon");
    const QString email = json::teks(baris, "email");
    // The click handler may outlive the screen, so it holds a guarded pointer, together with its
    // own copy of the row.
    QPointer<VendorScreen> diri(this);
    KartuBaris k(nama.isEmpty() ? QStringLiteral("-") : nama);
    k.baris((telepon.isEmpty() ? QStringLiteral("-") : telepon) + QStringLiteral(" · ") +
            (email.isEmpty() ? QStringLiteral("tanpa email") : email));
    k.aksi({.nama = QStringLiteral("tombolUbahVendor"),
            .teks = QStringLiteral("Ubah"),
            .gaya = tombol::Gaya::Text,
            .ikon = QStringLiteral("edit"),
            .klik = [diri, salinan = baris] {
                if (diri)
                    diri->_bukaForm(salinan);
            }});
    return k;
}

QCoro::Task<> VendorScreen::_muat()
{
    // Nothing is returned to the caller: the rows or the error arrive through muat_ and its change
    // signal.
    auto muat = muat_->muat(layanan_.apiClient().post(QStringLiteral("daftar-vendor")));
    co_await std::move(muat);
}

namespace {

// kode: the changed vendor's code as the server sent it; nothing for a new vendor.
QCoro::Task<std::optional<QString>> simpanVendor(ApiClient* api, QPointer<FormVendor> form, std::optional<Json> kode)
{
    // This function uses no member of the screen, so a save can finish after the screen is closed.
    // All reading of the form happens before the await, as the form may be deleted while the post
    // is running.
    if (!form)
        co_return QStringLiteral("Gagal menyimpan");
    if (form->nama()->teks().trimmed().isEmpty())
        co_return QStringLiteral("Nama vendor wajib diisi");
    const bool baru = !kode.has_value();
    // A change without a usable code is refused before posting, since the request could not say
    // which vendor it means.
    if (!baru && !json::pengenal(*kode))
        co_return hasil_aksi::tanpaPengenal();
    Json body = Json::object();
    if (!baru)
        body["kode"] = std::move(*kode);
    body["form"] = form->form();
    const QString aksi = baru ? QStringLiteral("tambah-vendor") : QStringLiteral("ubah-vendor");
    auto tugas = api->post(aksi, std::move(body));
    const Json reply = co_await std::move(tugas);
    co_return hasil_aksi::galat(reply, QStringLiteral("Gagal menyimpan"));
}

} // namespace

QCoro::Task<> VendorScreen::_bukaForm(Json vendor)
{
    QPointer<VendorScreen> diri(this);
    // Anything but an object means a new vendor, which covers the add button's call without an
    // argument.
    const bool baru = !vendor.is_object();
    QPointer<FormVendor> form = new FormVendor(baru ? Json() : vendor);
    // The vendor's code travels as the server gave it (outside the form).
    std::optional<Json> kode;
    if (!baru) {
        const Json* k = json::ambil(vendor, "kode");
        // A row without "kode" gets an empty string instead of leaving the optional empty.
        // simpanVendor takes an empty optional for a new vendor, so the change would otherwise be
        // posted as "tambah-vendor" and create a duplicate.
        kode = k ? *k : Json("");
    }
    // Taken before the sheet runs, so the save handler needs the client but not the screen.
    ApiClient* api = &layanan_.apiClient();
    const QString kunci =
        halaman_->kunciAksi(baru ? QStringLiteral("baru") : json::pengenal(vendor, "kode").value_or(QString()));
    auto tugas = aksi_kit::jalankanFormHasil(
        this, halaman_->berjalan(), kunci, baru ? QStringLiteral("Tambah Vendor") : QStringLiteral("Ubah Vendor"), form,
        [api, form, kode] { return aksi_kit::dariGalat(simpanVendor(api, form, kode)); }, QStringLiteral("Tersimpan"),
        dialog_kit::Bentuk::Lembar);
    const bool jadi = co_await std::move(tugas);
    // A sheet that ends without a save changed nothing, so the list is not loaded again; a closed
    // screen has no list left to refresh.
    if (!diri || !jadi)
        co_return;
    co_await _muat();
}
