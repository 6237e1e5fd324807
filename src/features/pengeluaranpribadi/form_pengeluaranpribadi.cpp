/*
 * Builds the input fields of an expense and keeps the category choice in two steps: the master
 * picked decides which rows the detail field offers. Both fields draw on kategori_, which comes
 * from the constructor or from a later load by the master field itself, so the map has to be
 * replaced before a master is picked from the new list. Photos are kept in the form as chosen and
 * only change the look of their buttons; nothing here sends them.
 */
#include "features/pengeluaranpribadi/form_pengeluaranpribadi.h"

#include "shared/ikon.h"
#include "shared/warna.h"
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/label_kit.h"
#include "shared/widgets/pilihan_kit.h"
#include "shared/widgets/tombol.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Gives a drop-down a new label (the kit's field keeps its label in its first label).
void gantiLabel(KolomPilihan* kolom, const QString& lama, const QString& baru)
{
    // lama has to be the text shown now. If the field already carries baru, no label matches and
    // only the mark is set again.
    for (QLabel* l : kolom->findChildren<QLabel*>())
        if (l->text() == lama) {
            l->setText(baru);
            break;
        }
    label_kit::tandai(kolom, label_kit::Jenis::Kolom, baru);
}

// These texts are also what gantiLabel searches for, so the constructor and masterDipilih have to
// share them.
const QString kLabelRincianKosong = QStringLiteral("Rincian (pilih Master dulu)");
const QString kLabelRincian = QStringLiteral("Rincian");

} // namespace

FormPengeluaranPribadi::FormPengeluaranPribadi(const Json& kategori, bool denganPpn, QWidget* parent)
    : QWidget(parent)
    , kategori_(kategori.is_object() ? kategori : Json::object())
    , keterangan_(new KolomTeks(QStringLiteral("Keterangan")))
    , master_(new KolomPilihan(QStringLiteral("Kategori (Master)")))
    , rincian_(new KolomPilihan(kLabelRincianKosong))
    , nominal_(new KolomRupiah(QStringLiteral("Nominal")))
    , tombolTf_(tombol::buat(QStringLiteral("Foto Bukti TF (opsional)"), tombol::Gaya::Outlined,
                             QStringLiteral("camera_alt")))
    , tombolInvoice_(
          tombol::buat(QStringLiteral("Foto Invoice (opsional)"), tombol::Gaya::Outlined, QStringLiteral("camera_alt")))
{
    setObjectName(QStringLiteral("formPengeluaranPribadi"));
    setMinimumWidth(420);
    keterangan_->setObjectName(QStringLiteral("kolomKeterangan"));
    master_->setObjectName(QStringLiteral("kolomMaster"));
    rincian_->setObjectName(QStringLiteral("kolomRincian"));
    nominal_->setObjectName(QStringLiteral("kolomNominal"));
    tombolTf_->setObjectName(QStringLiteral("tombolFotoTf"));
    tombolInvoice_->setObjectName(QStringLiteral("tombolFotoInvoice"));

    isiMaster();
    // Without a master there are no rows to offer; masterDipilih enables the field.
    rincian_->setEnabled(false);
    connect(master_, &KolomPilihan::dipilih, this, &FormPengeluaranPribadi::masterDipilih);

    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(12);
    l->addWidget(keterangan_);
    l->addWidget(master_);
    l->addWidget(rincian_);
    l->addWidget(nominal_);
    // Without the box kenaPpn_ stays null, which is how ppn() tells "not asked" from "not ticked".
    if (denganPpn) {
        kenaPpn_ = new BarisCentang(QStringLiteral("Kena PPN"));
        kenaPpn_->setObjectName(QStringLiteral("barisKenaPpn"));
        l->addWidget(kenaPpn_);
    }
    l->addWidget(tombolTf_);
    l->addWidget(tombolInvoice_);
    // The returned task is dropped. A QCoro task starts at once and runs on without its handle, so
    // pilihFoto has to check for itself that the form still exists.
    connect(tombolTf_, &QPushButton::clicked, this, [this] { pilihFoto(QStringLiteral("tf")); });
    connect(tombolInvoice_, &QPushButton::clicked, this, [this] { pilihFoto(QStringLiteral("invoice")); });
}

namespace {
// The master categories of a category map: its keys, each its own name.
std::vector<OpsiPilihan> grupKategori(const Json& kategori)
{
    std::vector<OpsiPilihan> grup;
    // The constructor swaps anything but an object for an empty one, so missing categories give an
    // empty list here.
    for (auto it = kategori.begin(); it != kategori.end(); ++it)
        grup.push_back({QString::fromStdString(it.key()), QString::fromStdString(it.key())});
    return grup;
}
} // namespace

void FormPengeluaranPribadi::isiMaster()
{
    master_->setOpsi(grupKategori(kategori_));
}

void FormPengeluaranPribadi::setMuatKategori(std::function<QCoro::Task<Json>()> muat,
                                             const std::optional<QString>& galat)
{
    // The reply is stored in kategori_ as well as turned into options: masterDipilih looks the
    // details up there, and new masters over the old map would find no rows.
    master_->setMuatOpsi(
        std::move(muat),
        [this](const Json& reply) {
            kategori_ = json::objek(reply, "data");
            return grupKategori(kategori_);
        },
        QStringLiteral("Gagal memuat kategori"));
    if (galat)
        master_->setGagalMuat(galat);
    else if (kategori_.empty())
        master_->muatOpsi(); // the page's own load has not answered yet (or gave nothing): the field asks itself
}

void FormPengeluaranPribadi::masterDipilih(const std::optional<QString>& master)
{
    // A new group empties the chosen detail.
    std::vector<OpsiPilihan> opsi;
    // A row without a code is left out, since the code is what kodeKategori returns. With no
    // master the list stays empty.
    if (master)
        for (const Json& r : json::larik(kategori_, json::s(*master)))
            if (const QString kode = json::teks(r, "kode"); !kode.isEmpty())
                opsi.push_back({kode, json::teks(r, "nama")});
    // The choice is cleared before the options change, so that no code of the former group stays
    // selected.
    rincian_->pilih(std::nullopt);
    rincian_->setOpsi(opsi);
    rincian_->setEnabled(master.has_value());
    const bool ada = master.has_value();
    // The second argument is the label expected on the field. Going from one master to another,
    // that label is already gone, and "Rincian" simply stays.
    gantiLabel(rincian_, ada ? kLabelRincianKosong : kLabelRincian, ada ? kLabelRincian : kLabelRincianKosong);
}

QString FormPengeluaranPribadi::kodeKategori() const
{
    return rincian_->kode().value_or(QString());
}

std::optional<bool> FormPengeluaranPribadi::ppn() const
{
    if (!kenaPpn_)
        return std::nullopt;
    return kenaPpn_->dicentang();
}

void FormPengeluaranPribadi::perbaruiTombolFoto()
{
    // Both buttons are redrawn from the stored photos, so this has to run after either one
    // changes. The marks are set again because they carry the button's text.
    const QColor hijau = theme::c(theme::warna::sukses);
    const QColor biasa = theme::c(theme::warna::tombolGaris);
    tombolTf_->setText(fotoTf_ ? QStringLiteral("Bukti TF terpasang, ganti?")
                               : QStringLiteral("Foto Bukti TF (opsional)"));
    tombolTf_->setIcon(fotoTf_ ? ikon::icon(QStringLiteral("check_circle"), hijau, 18)
                               : ikon::icon(QStringLiteral("camera_alt"), biasa, 18));
    tombolInvoice_->setText(fotoInvoice_ ? QStringLiteral("Invoice terpasang, ganti?")
                                         : QStringLiteral("Foto Invoice (opsional)"));
    tombolInvoice_->setIcon(fotoInvoice_ ? ikon::icon(QStringLiteral("check_circle"), hijau, 18)
                                         : ikon::icon(QStringLiteral("camera_alt"), biasa, 18));
    label_kit::tandai(tombolTf_, label_kit::Jenis::Tombol, tombolTf_->text());
    label_kit::tandai(tombolInvoice_, label_kit::Jenis::Tombol, tombolInvoice_->text());
}

QCoro::Task<> FormPengeluaranPribadi::pilihFoto(QString tipe)
{
    // The form may be closed while the dialog is open; the pointer is checked before a member is
    // touched.
    QPointer<FormPengeluaranPribadi> diri(this);
    const std::optional<pilih_foto::FileFoto> foto = co_await pilih_foto::pilihSumberFoto(this);
    // A cancelled dialog keeps the photo chosen earlier.
    if (!diri || !foto)
        co_return;
    // Every tipe other than "tf" lands in the invoice slot.
    if (tipe == QLatin1String("tf"))
        fotoTf_ = foto;
    else
        fotoInvoice_ = foto;
    perbaruiTombolFoto();
}
