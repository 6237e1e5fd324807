// Small helpers the message screens share: the time label, the room-kind icon, the room route and its title.
#pragma once

#include "core/json.h"

#include <QDate>
#include <QString>

#include <optional>

class KolomTeks;
class QWidget;

namespace pesan {

// The short time of a message: "HH:mm" for today, "dd/MM HH:mm" for other days; a text under 16 characters
// unchanged. Positions: year 0-3, month 5-6, day 8-9, hours 11-12, minutes 14-15.
QString jam(const QString& waktu, const QDate& hariIni);
QString jam(const QString& waktu);

// The Material icon of a room kind: "GRUP" a group, "DOKUMEN" a document, anything else a person.
QString ikonTipe(const QString& tipe);

// "/pesan/<id>"
QString ruteRuang(qint64 ruangId);
// The room a good reply opens: its `ruangId`, a whole number above 0 (also written as text). Nothing when the
// reply failed or names no such room, so that no room is ever opened as 0.
std::optional<qint64> ruangDari(const Json& reply);
// The initial title a room route is given: a non-empty text extra as it stands, else "Pesan".
QString judulDariExtra(const Json& extra);

// A search field with the search glyph at its end.
KolomTeks* kolomCari(const QString& hint, QWidget* parent);

} // namespace pesan
