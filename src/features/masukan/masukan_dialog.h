// The dialogs of the list "Masukan Menu": the administrator's decision on a suggestion, and the attached photo.
#pragma once

#include "shared/widgets/kolom_pilihan.h"

#include <QImage>
#include <QString>
#include <qcorotask.h>

#include <optional>
#include <vector>

class QWidget;

namespace masukan_dialog {

// The statuses of a suggestion as choices, in their order: BARU, DISETUJUI, DIKERJAKAN, SELESAI, DITOLAK.
std::vector<OpsiPilihan> opsiStatus();

struct Keputusan {
    QString status;
    QString balasan;
};

// The dialog "Keputusan" over konteks, opened on the stored status and reply: the status chosen (clearing the
// choice keeps the previous one) and the reply typed; nothing when it is cancelled or closed.
QCoro::Task<std::optional<Keputusan>> mintaKeputusan(QWidget* konteks, Keputusan awal);

// Shows a photo over konteks in a dialog that zooms and moves; completes when it closes.
QCoro::Task<> lihatFoto(QWidget* konteks, QImage gambar);

} // namespace masukan_dialog
