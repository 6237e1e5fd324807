// Server address settings: a build-time default, overridable by KASORA_ALAMAT_API.
#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace konfigurasi {
// The API base address, ending in "/api/".
QString alamatApi();
// The production origin ("scheme://host/") that begins the server's file links.
QString asalProduksi();
// Tests: replace both settings; empty texts return to the defaults.
void setelUntukTes(const QString& alamatApi, const QString& asalProduksi);
// Moves a link on the production origin to the configured server, keeping path and query.
QString arahkanUrlFile(const QString& alamat);

// Why the API base address cannot be used: it must be https, except on 127.0.0.1 or localhost (the tests and
// the demo server), where http is allowed. Nothing when it may be used.
std::optional<QString> tolakAlamatApi(const QString& alamat);
// The same for the configured base address.
std::optional<QString> tolakAlamatApi();
// "scheme://host:port" of an address (the port written out), the empty text when it has no host.
QString asal(const QUrl& url);
// True when the address lies on the server's own origin: that of the base address, or the production origin of
// the file links when that is https.
bool asalServer(const QUrl& url);
// A file link the server handed out may be fetched: an https address, or one on the server's own origin.
bool tautanBerkasBoleh(const QUrl& url);
} // namespace konfigurasi
