// The program's route table and the redirect guard that runs before every navigation.
#pragma once

#include "app/router.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

class Layanan;
class SessionStore;

namespace rute {

// The seven paths that need a page key, with that key.
const std::vector<std::pair<QString, QString>>& penjaga();

// Where a navigation to lokasi really goes: signed out → "/login"; signed in on "/login" →
// "/dashboard"; a guarded path whose key the page keys lack (no list counts as none) → "/dashboard";
// otherwise lokasi itself.
QString redirect(bool masuk, const std::optional<QStringList>& halaman, const QString& lokasi);
// The same, read from the session.
QString redirect(const SessionStore& session, const QString& lokasi);

// Every route whose screen exists, in the table's order.
std::vector<Rute> daftar(Layanan& layanan);

} // namespace rute
