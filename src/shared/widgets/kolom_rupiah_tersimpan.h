// KolomRupiahTersimpan: the digits-only rupiah field of a form that edits a stored record. Filled with a stored
// amount it shows the amount with its own decimals ("1.500,4"), and while the user leaves the field untouched
// it hands back exactly the stored amount, so saving an untouched form sends every amount back unchanged.
// Once the user edits it, the value is the whole rupiah typed (as KolomRupiah reads it).
#pragma once

#include "shared/widgets/kolom_teks.h"

#include <optional>

class KolomRupiahTersimpan final : public KolomRupiah {
    Q_OBJECT
public:
    explicit KolomRupiahTersimpan(const QString& label, const QString& hint = {}, QWidget* parent = nullptr);

    // Shows a stored amount (nothing: the empty field) and remembers it as the value until the user edits.
    void setTersimpan(std::optional<double> nilai);
    // The stored amount while untouched; else the whole rupiah typed; 0 when the field is empty.
    double nilaiReal() const;
    bool diubah() const { return !tersimpan_.has_value(); }

    // "1.500,4" for 1500.4; "1.500" for 1500; negative or non-finite amounts give the empty text.
    static QString teksTersimpan(double nilai);

private:
    std::optional<double> tersimpan_;
};
