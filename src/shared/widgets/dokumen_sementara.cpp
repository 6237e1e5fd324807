// Writing downloaded documents into the temporary documents folder (kept apart: it needs the core's folder).
#include "core/temp_files.h"
#include "shared/widgets/dokumen_lokal.h"

namespace dokumen_lokal {

QCoro::Task<std::optional<QString>> simpanSementara(QByteArray isi, QString namaDariServer)
{
    const QString folder = co_await temp_files::direktoriDokumenSementara();
    co_return tulisAman(folder, isi, namaDariServer);
}

} // namespace dokumen_lokal
