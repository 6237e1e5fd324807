// Server address settings: a build-time default, overridable by KASORA_ALAMAT_API.
#pragma once

#include <QString>

namespace konfigurasi {
// The API base address, ending in "/api/".
QString alamatApi();
// The production origin ("scheme://host/") that begins the server's file links.
QString asalProduksi();
// Tests: replace both settings; empty texts return to the defaults.
void setelUntukTes(const QString& alamatApi, const QString& asalProduksi);
// Moves a link on the production origin to the configured server, keeping path and query.
QString arahkanUrlFile(const QString& alamat);
} // namespace konfigurasi
