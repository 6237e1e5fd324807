// baris_label: the information row of a detail page: a grey label 130 wide (wrapping) and the selectable value.
#pragma once

#include <QString>

class QWidget;

namespace baris_label {
// The row "barisLabel" with its value named namaNilai; nullptr when the value is empty, so the row is left out.
QWidget* buat(const QString& label, const QString& nilai, const QString& namaNilai);
} // namespace baris_label
