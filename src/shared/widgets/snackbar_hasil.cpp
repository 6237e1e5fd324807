/*
 * Reads the reply into a HasilAksi and leaves the choice of message to aksi_kit.
 */
#include "shared/widgets/snackbar_hasil.h"

#include "core/hasil_aksi.h"
#include "shared/widgets/aksi_kit.h"

namespace snackbar_hasil {

void tampilkanHasilAksi(QWidget* konteks, const Json& reply, const QString& teksSukses)
{
    aksi_kit::tampilkanHasil(konteks, HasilAksi::dari(reply), teksSukses);
}

} // namespace snackbar_hasil
