// Asking a document's owner to complete it: the "Minta Kelengkapan" dialog, opened from several lists.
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
