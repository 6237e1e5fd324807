// What the one-click check reaches beyond a route opened as it stands: a record in each status that shows other
// controls, rows that appear only after the user picks a file or types a search, the page or sheet a list's card
// opens when the card itself is the click target, the tabs not shown first, the sheets whose save needs a choice,
// and the checkable controls. And the sweep's own faulty pages, one per reach, that show the check catches what
// hides there.
#pragma once

#include "core/json.h"

#include <QHash>
#include <QString>

#include <string>
#include <utility>
#include <vector>

class ApiClient;
class Layanan;
class QWidget;
struct Rute;

namespace sapu::jangkau {

// A status of a record that shows other controls: the route, the action whose good reply carries the record, and
// the values set in that reply (JSON pointer, value). With kartu the record is the one the route's first card opens;
// with tab (>= 0) the route's tab strip shows that tab first (the card is that tab's list's first).
struct Status {
    QString pola;
    QString aksi;
    QString nama;
    std::vector<std::pair<std::string, Json>> nilai;
    bool kartu = false;
    int tab = -1;
};
const std::vector<Status>& daftarStatus();
// contoh with the status's values set.
Json terapkan(const Json& contoh, const Status& s);

// What a user does on a route before its rows appear: types a text into a field (by object name), answers the
// next file picker with a file, presses a button (by object name).
struct Persiapan {
    QString pola;
    QString kolom;
    QString teks;
    QString berkas;
    QString tombol;
};
const std::vector<Persiapan>& daftarPersiapan();
const Persiapan* persiapanUntuk(const QString& pola);
// Does it on akar; false when its field or button is not there or not usable.
bool siapkan(const Persiapan& p, QWidget* akar);

// Whether w, no button, opens something when clicked: a card made clickable by the kit (it shows the hand), or a
// widget with a diklik() signal.
bool dapatDiklik(const QWidget* w);

// The faulty pages (routes "/sapu/jangkau/..."), and their good replies.
std::vector<Rute> ruteSalah(Layanan& layanan);
QHash<QString, Json> contohSalah();

// The routes of the faulty pages.
inline const QString kMutasiSalah = QStringLiteral("/sapu/jangkau/mutasi");
inline const QString kStatusSalah = QStringLiteral("/sapu/jangkau/status");
inline const QString kKartuSalah = QStringLiteral("/sapu/jangkau/kartu");
inline const QString kCariSalah = QStringLiteral("/sapu/jangkau/cari");
inline const QString kTabSalah = QStringLiteral("/sapu/jangkau/tab");
inline const QString kPilihSalah = QStringLiteral("/sapu/jangkau/pilih");
inline const QString kCentangSalah = QStringLiteral("/sapu/jangkau/centang");

} // namespace sapu::jangkau
