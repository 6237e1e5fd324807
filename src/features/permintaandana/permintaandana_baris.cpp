/*
 * Lays out one editable line of the request form and answers what the form asks about it: whether
 * it is blank, which amount it stands for and whether a stored line is unchanged. The owner fills
 * the public source fields and the texts after construction. A press on the remove button just
 * emits hapusDiminta, so taking the line out and deleting it is the owner's work.
 */
#include "features/permintaandana/permintaandana_baris.h"

#include "shared/widgets/kolom_rupiah_tersimpan.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/pilihan_kit.h"
#include "shared/widgets/tombol.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

BarisRincianDana::BarisRincianDana(const QString& noRequest_, QWidget* parent)
    : QWidget(parent)
    , noRequest(noRequest_)
    , keterangan_(new KolomTeks(noRequest_.isEmpty() ? QStringLiteral("Keterangan")
                                                     : QStringLiteral("Keterangan (dari Request)")))
    , nominal_(new KolomRupiahTersimpan(QStringLiteral("Nominal")))
    , kelompok_(new KolomTeks(QStringLiteral("Kelompok (opsional)")))
    , hapus_(tombol::ikon(QStringLiteral("close"), QStringLiteral("Hapus baris")))
{
    setObjectName(QStringLiteral("barisRincian"));
    keterangan_->setObjectName(QStringLiteral("kolomKeterangan"));
    nominal_->setObjectName(QStringLiteral("kolomNominal"));
    kelompok_->setObjectName(QStringLiteral("kolomKelompok"));
    hapus_->setObjectName(QStringLiteral("tombolHapusBaris"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 4, 0, 0);
    l->setSpacing(8);
    auto* atas = new QHBoxLayout;
    atas->setSpacing(8);
    atas->addWidget(keterangan_, 1);
    atas->addWidget(hapus_, 0, Qt::AlignVCenter);
    l->addLayout(atas);
    auto* bawah = new QHBoxLayout;
    bawah->setSpacing(12);
    bawah->addWidget(nominal_, 1);
    bawah->addWidget(kelompok_, 1);
    l->addLayout(bawah);
    l->addWidget(garisPemisah());
    connect(hapus_, &QToolButton::clicked, this, &BarisRincianDana::hapusDiminta);
    // The form still fills both fields through their setters after this point; the group stays
    // editable, as it does not come with the request.
    if (dariRequest()) {
        keterangan_->setHanyaBaca(true);
        nominal_->setHanyaBaca(true);
    }
}

bool BarisRincianDana::kosongBawaan() const
{
    return noRequest.isEmpty() && idTagihanRutin == 0 && keterangan_->teks().trimmed().isEmpty() &&
           nominal_->teks().trimmed().isEmpty();
}

double BarisRincianDana::angka() const
{
    return nominal_->nilaiReal();
}

void BarisRincianDana::isiTersimpan(const QString& keterangan, double nominal)
{
    keterangan_->setTeks(keterangan);
    nominal_->setTersimpan(nominal);
    tersimpan_ = true;
    keteranganAwal_ = keterangan;
}

// The description is compared untrimmed, so an added trailing space already counts as a change,
// while typing the first text back makes it match again.
bool BarisRincianDana::utuh() const
{
    return tersimpan_ && keterangan_->teks() == keteranganAwal_ && !nominal_->diubah();
}
