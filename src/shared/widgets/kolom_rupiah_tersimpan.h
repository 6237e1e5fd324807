// KolomRupiahTersimpan: the rupiah field of a form that edits a stored record. Filled with a stored
// amount it shows the amount with its own decimals ("1.500,4"), and while the user leaves the field untouched
// it hands back exactly the stored amount, so saving an untouched form sends every amount back unchanged.
// Once the user edits it, or its text is replaced by another, the value is the amount KolomRupiah reads from the
// text (refused like any typed amount when it cannot be read). A stored amount the field cannot show (below 0 or past
// its largest) leaves the field empty and is still handed back while the field stays so.
#pragma once

#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/nilai_tersimpan.h"

#include <optional>

class KolomRupiahTersimpan final : public KolomRupiah {
    Q_OBJECT
public:
    explicit KolomRupiahTersimpan(const QString& label, nominal::Sen sen = nominal::Sen::Tanpa,
                                  const QString& hint = {}, QWidget* parent = nullptr);

    // Shows a stored amount (nothing or a non-finite amount: the empty field, no stored amount) and remembers it
    // as the value until the user edits.
    void setTersimpan(std::optional<double> nilai);
    // The stored amount while untouched; else the amount read from the text; 0 when the field is empty (or
    // cannot read its text, which periksaIsi refuses).
    double nilaiReal() const;
    // The same, but nothing while the field is empty or cannot read its text (an empty line tells from a 0).
    std::optional<double> nilaiAda() const;
    // The stored amount while untouched is never refused.
    std::optional<QString> periksaIsi() override;
    bool diubah() const { return tersimpan_.diubah(); }

    // "1.500,4" for 1500.4; "1.500" for 1500; negative or non-finite amounts give the empty text.
    static QString teksTersimpan(double nilai);

private:
    NilaiTersimpan<double> tersimpan_;
};
