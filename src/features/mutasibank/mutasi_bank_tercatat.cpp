/*
 * Holds the map from statement line id to invoice number, drops a write whose session is over and
 * emits berubah after each change.
 */
#include "features/mutasibank/mutasi_bank_tercatat.h"

MutasiBankTercatat::MutasiBankTercatat(Layanan& layanan, QObject* parent)
    : PemuatTerbaru(layanan, parent)
{
}

std::optional<QString> MutasiBankTercatat::invoice(const QString& idBaris) const
{
    const auto it = tercatat_.constFind(idBaris);
    if (it == tercatat_.constEnd())
        return std::nullopt;
    return *it;
}

void MutasiBankTercatat::catat(quint64 sesi, const QString& idBaris, const QString& noInvoice)
{
    if (!masihGenerasi(sesi))
        return;
    // Recording the same line again replaces its earlier invoice number.
    tercatat_.insert(idBaris, noInvoice);
    emit berubah();
}

void MutasiBankTercatat::reset()
{
    PemuatTerbaru::reset();
    tercatat_.clear();
    emit berubah();
}
