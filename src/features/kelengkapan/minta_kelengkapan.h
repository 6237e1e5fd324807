// The "Minta Kelengkapan" action that the request and fund-request lists offer: a dialog asking what is missing,
// then the request to complete the document. Opened by other features without reaching the controller.
#pragma once

#include <QString>
#include <qcorotask.h>

class Layanan;
class QWidget;

namespace kelengkapan_provider {
// Asks for the missing items in a dialog and posts "minta-kelengkapan"; the outcome is shown as a
// message bar while konteks is still shown. refTipe: "REQUEST", "PERMINTAAN_DANA" or "INVOICE".
QCoro::Task<> bukaMintaKelengkapan(QWidget* konteks, Layanan& layanan, QString refTipe, QString refId);
} // namespace kelengkapan_provider
