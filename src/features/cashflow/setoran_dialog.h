// "Catat Setoran": the dialog that records cash handed in to a fund source. It checks what was typed and hands it
// to the given sender while it stays open; a refusal or a failed send keeps the dialog and everything typed, with
// the message shown in it.
#pragma once

#include "core/hasil_aksi.h"
#include "shared/widgets/kolom_pilihan.h"

#include <QString>
#include <QWidget>
#include <qcorotask.h>

#include <functional>
#include <optional>
#include <vector>

class KolomRupiah;
class KolomTeks;

namespace setoran_dialog {

struct Setoran {
    QString keterangan; // trimmed
    QString sumberDana; // the fund source's code
    double nominal = 0; // whole rupiah, greater than 0
};

// Sends the deposit; its outcome (done, queued, or the text to show).
using Kirim = std::function<QCoro::Task<HasilAksi>(Setoran)>;

// The form inside the dialog: "Sumber Dana" (the first source chosen), "Nominal" (digits only, grouped as typed)
// and "Keterangan (opsional)".
class IsiSetoran : public QWidget {
    Q_OBJECT
public:
    IsiSetoran(const std::vector<OpsiPilihan>& sumber, Kirim kirim, QWidget* parent = nullptr);

    KolomPilihan* sumber() const { return sumber_; }
    KolomRupiah* nominal() const { return nominal_; }
    KolomTeks* keterangan() const { return keterangan_; }

    // Checks and sends: "Nominal harus lebih dari 0" for an empty or zero amount.
    QCoro::Task<HasilAksi> simpan();

private:
    KolomPilihan* sumber_;
    KolomRupiah* nominal_;
    KolomTeks* keterangan_;
    Kirim kirim_;
};

// Shows the dialog over konteks, under the key its caller runs; true once a deposit was sent and accepted (or queued),
// with the outcome shown through the kit: "Setoran tercatat" on green, or the amber bar of a queued write.
QCoro::Task<bool> catatSetoran(QWidget* konteks, std::vector<OpsiPilihan> sumber, Kirim kirim);

} // namespace setoran_dialog
