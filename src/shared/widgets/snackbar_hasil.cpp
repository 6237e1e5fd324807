#include "shared/widgets/snackbar_hasil.h"

#include "shared/theme.h"
#include "shared/widgets/message_bar.h"

namespace snackbar_hasil {

void tampilkanHasilAksi(QWidget* konteks, const Json& reply, const QString& teksSukses)
{
    using namespace std::chrono_literals;
    const bool ok = json::benar(reply, "ok");
    if (ok && json::benar(reply, "_diantrekan")) {
        message_bar::tampilkan(konteks, QString::fromUtf8(kTeksDiantrekan), theme::c(theme::warna::antre), 4000ms);
    } else if (ok) {
        message_bar::tampilkan(konteks, teksSukses, theme::c(theme::warna::sukses));
    } else {
        const auto error = json::teksOpsional(reply, "error");
        message_bar::tampilkan(konteks, error.value_or(QStringLiteral("Gagal")), theme::c(theme::warna::galat));
    }
}

} // namespace snackbar_hasil
