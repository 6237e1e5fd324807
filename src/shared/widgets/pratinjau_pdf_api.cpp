// PratinjauPdf over the shared server client (kept apart so the kit links without the client when unused).
#include "core/api_client.h"
#include "shared/widgets/pratinjau_pdf.h"

PratinjauPdf::PratinjauPdf(ApiClient& api, QString endpoint, std::function<Json()> payload, QString judul, Opsi opsi,
                           QWidget* parent)
    : PratinjauPdf([&api](QString a, Json b) { return api.post(std::move(a), std::move(b)); }, std::move(endpoint),
                   std::move(payload), std::move(judul), std::move(opsi), parent)
{
}
