// FotoTerproteksi over the shared server client (kept apart so the kit links without the client when unused).
#include "core/api_client.h"
#include "shared/widgets/foto_terproteksi.h"

FotoTerproteksi::FotoTerproteksi(ApiClient& api, const QString& alamat, qreal tinggi, QWidget* parent)
    : FotoTerproteksi([&api](QString a) { return api.unduhGambar(std::move(a), true); }, alamat, tinggi, parent)
{
}
