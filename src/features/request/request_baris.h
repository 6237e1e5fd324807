// The request form's rows and small labels: a row of a name, an amount and a delete button (the receipt's items
// and the budget's lines), a grey note and a section title.
#pragma once

#include "features/request/request_form.h"

#include <vector>

class KolomRupiahTersimpan;
class KolomTeks;
class QLabel;
class QToolButton;
class QVBoxLayout;
class QWidget;

struct BarisIsian {
    QWidget* widget = nullptr;
    KolomTeks* nama = nullptr;
    KolomRupiahTersimpan* nominal = nullptr;
    QToolButton* hapus = nullptr;
    bool tersimpan = false; // filled from a stored line
    QString namaAwal;       // the stored name
    // The line as the form holds it: a stored line left as it is comes back with its stored values.
    request_form::Baris isi() const;
};

namespace request_baris {
// A new row filled with isi; budget: "Pos" lines of the budget (object names "budget..."), else receipt items
// ("item...", the name limited to the stored length).
BarisIsian buat(bool budget, const request_form::Baris& isi);
// Appends row b to daftar and to wadah and shows it at once (a row added while the form is shown).
void pasang(std::vector<BarisIsian>& daftar, QVBoxLayout* wadah, const BarisIsian& b);
// Removes the row whose widget is w, unless it is the last one; true when removed.
bool buang(std::vector<BarisIsian>& daftar, QWidget* w);
// A grey note under a field.
QLabel* catatan(const QString& s);
// A bold section title.
QLabel* judulBagian(const QString& s);
} // namespace request_baris
