/*
 * Builds the four input forms from the kit's drop-downs and text fields and reads them back
 * through const getters. Each constructor stacks its fields in one column and presets the
 * drop-downs that need an answer. The getters trim typed text and fall back to the preset when a
 * drop-down reports no choice, so the caller gets a usable value without checking the widgets
 * itself. Nothing here contacts the server.
 */
#include "features/aset/aset_dialog.h"

#include "features/aset/aset_provider.h"
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/kolom_teks.h"

#include <QVBoxLayout>

namespace {

// Installs the layout on w, which then owns it, so call this once per form and before adding
// fields: the fields are created without a parent and get one through addWidget.
QVBoxLayout* kolom(QWidget* w)
{
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(12);
    w->setMinimumWidth(360);
    return l;
}

// The same text serves as both parts of an option, so what the user reads is also what is sent.
// FormUnggah differs: its code FAKTUR is shown as Faktur.
std::vector<OpsiPilihan> opsiSama(const QStringList& nilai)
{
    std::vector<OpsiPilihan> out;
    for (const QString& n : nilai)
        out.push_back({n, n});
    return out;
}

} // namespace

// An empty stored condition starts as "Baik"; another text is kept as it came. awal_ is both the
// preselected choice and the fallback in kondisi().
FormKondisi::FormKondisi(const QString& kondisiSekarang, QWidget* parent)
    : QWidget(parent)
    , awal_(kondisiSekarang.isEmpty() ? QStringLiteral("Baik") : kondisiSekarang)
{
    auto* l = kolom(this);
    pilihan_ = new KolomPilihan(QStringLiteral("Kondisi"), QString());
    pilihan_->setObjectName(QStringLiteral("pilihKondisi"));
    pilihan_->setOpsi(
        opsiSama({QStringLiteral("Baik"), QStringLiteral("Rusak Ringan"), QStringLiteral("Rusak Berat")}));
    pilihan_->pilih(awal_);
    l->addWidget(pilihan_);
}

QString FormKondisi::kondisi() const
{
    return pilihan_->kode().value_or(awal_);
}

FormPindah::FormPindah(const std::vector<Json>& users, const std::optional<QString>& galatUser, QWidget* parent)
    : QWidget(parent)
{
    auto* l = kolom(this);
    pemegang_ = new KolomPilihan(QStringLiteral("Pemegang Baru (opsional)"));
    pemegang_->setObjectName(QStringLiteral("pemegangBaru"));
    pemegang_->setOpsi(KolomPilihan::dariBaris(Json(users), "id", "nama"));
    // The other two fields are built even when the user list failed, so a change of location can
    // still be entered.
    if (galatUser)
        pemegang_->setError(galatUser);
    l->addWidget(pemegang_);
    lokasi_ = new KolomTeks(QStringLiteral("Lokasi Baru (opsional)"));
    lokasi_->setObjectName(QStringLiteral("lokasiBaru"));
    l->addWidget(lokasi_);
    keterangan_ = new KolomTeks(QStringLiteral("Keterangan (opsional)"));
    keterangan_->setObjectName(QStringLiteral("keteranganPindah"));
    l->addWidget(keterangan_);
}

std::optional<QString> FormPindah::pemegangBaruId() const
{
    return pemegang_->kode();
}

// "  Gudang B " gives "Gudang B". With nullopt, AsetController::ubahPemegangLokasi leaves the key
// out of its request instead of sending an empty location.
std::optional<QString> FormPindah::lokasiBaru() const
{
    const QString t = lokasi_->teks().trimmed();
    if (t.isEmpty())
        return std::nullopt;
    return t;
}

QString FormPindah::catatan() const
{
    return keterangan_->teks().trimmed();
}

FormPelepasan::FormPelepasan(QWidget* parent)
    : QWidget(parent)
{
    auto* l = kolom(this);
    jenis_ = new KolomPilihan(QStringLiteral("Jenis Pelepasan"), QString());
    jenis_->setObjectName(QStringLiteral("jenisPelepasan"));
    jenis_->setOpsi(opsiSama({QStringLiteral("Dijual"), QStringLiteral("Dihibahkan"), QStringLiteral("Dimusnahkan"),
                              QStringLiteral("Hilang")}));
    jenis_->pilih(QStringLiteral("Dijual"));
    l->addWidget(jenis_);
    nilai_ = new KolomRupiah(QStringLiteral("Nilai Jual (opsional)"), nominal::Sen::Boleh);
    nilai_->setObjectName(QStringLiteral("nilaiJual"));
    l->addWidget(nilai_);
    keterangan_ = new KolomTeks(QStringLiteral("Keterangan"));
    keterangan_->setObjectName(QStringLiteral("keteranganPelepasan"));
    l->addWidget(keterangan_);
}

QString FormPelepasan::jenisPelepasan() const
{
    return jenis_->kode().value_or(QStringLiteral("Dijual"));
}

// An empty field and a typed zero both come back as 0, so the caller cannot tell them apart here.
double FormPelepasan::nilai() const
{
    return nominal::keReal(nilai_->nilaiSen().value_or(0));
}

QString FormPelepasan::catatan() const
{
    return keterangan_->teks().trimmed();
}

FormUnggah::FormUnggah(QWidget* parent)
    : QWidget(parent)
{
    auto* l = kolom(this);
    jenis_ = new KolomPilihan(QStringLiteral("Jenis dokumen"), QString());
    jenis_->setObjectName(QStringLiteral("jenisDokumen"));
    jenis_->setOpsi({{QStringLiteral("FAKTUR"), QStringLiteral("Faktur")},
                     {QStringLiteral("GARANSI"), QStringLiteral("Garansi")},
                     {QStringLiteral("LAINNYA"), QStringLiteral("Lainnya")}});
    jenis_->pilih(QStringLiteral("FAKTUR"));
    l->addWidget(jenis_);
    keterangan_ = new KolomTeks(QStringLiteral("Keterangan (opsional)"));
    keterangan_->setObjectName(QStringLiteral("keteranganDokumen"));
    l->addWidget(keterangan_);
}

// The fallback repeats the constructor's preset; change the two together.
QString FormUnggah::kodeJenis() const
{
    return jenis_->kode().value_or(QStringLiteral("FAKTUR"));
}

QString FormUnggah::catatan() const
{
    return keterangan_->teks().trimmed();
}
