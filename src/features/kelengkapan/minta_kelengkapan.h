// The "Minta Kelengkapan" action that the request and fund-request lists offer: a dialog asking what is missing,
// then the request to complete the document. Opened by other features without reaching the controller.
#pragma once

#include <QString>
#include <qcorotask.h>

class Layanan;
class QWidget;

namespace kelengkapan_provider {
// Asks for the missing items in a dialog and posts "minta-kelengkapan" with the trimmed note. A blank note or a
// refusal keeps the dialog open with the note as typed and the message; a request sent closes it and shows the
// green message bar while konteks is still shown. refTipe: "REQUEST", "PERMINTAAN_DANA" or "INVOICE".
// One request per document at a time for the whole run: a second press meanwhile opens nothing.
QCoro::Task<> bukaMintaKelengkapan(QWidget* konteks, Layanan& layanan, QString refTipe, QString refId);
// The whole-run key of that request: a button bound to it (aksi_kit::berjalan(...).ikat) is disabled while the
// document's dialog is open or its request runs, also on a screen opened again meanwhile.
QString kunciMinta(const QString& refTipe, const QString& refId);
} // namespace kelengkapan_provider
