// The request form's rows and small labels: a row of a name, an amount and a delete button (the receipt's items
// and the budget's lines), a grey note and a section title.
#pragma once

#include "features/request/request_form.h"

class KolomRupiah;
class KolomTeks;
class QLabel;
class QToolButton;
class QWidget;

struct BarisIsian {
    QWidget* widget = nullptr;
    KolomTeks* nama = nullptr;
    KolomRupiah* nominal = nullptr;
    QToolButton* hapus = nullptr;
};

namespace request_baris {
// A new row filled with isi; budget: "Pos" lines of the budget (object names "budget..."), else receipt items
// ("item...", the name limited to the stored length).
BarisIsian buat(bool budget, const request_form::Baris& isi);
// A grey note under a field.
QLabel* catatan(const QString& s);
// A bold section title.
QLabel* judulBagian(const QString& s);
} // namespace request_baris
