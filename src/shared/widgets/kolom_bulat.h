// KolomBulat: the kit's field for whole numbers typed by people (counts, participants, days, order numbers). Its
// text is read by nominal::bacaBulat ("25", "1.200"); anything else ("2,5", "25 orang") is refused with a message
// under the field, never read as 0. Filled with a stored value it shows that value as it came and hands it back
// unchanged while the user leaves the field untouched.
#pragma once

#include "core/json.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/nilai_tersimpan.h"

#include <optional>
#include <utility>

class KolomBulat : public KolomTeks {
    Q_OBJECT
public:
    explicit KolomBulat(const QString& label, const QString& hint = {}, bool bolehNegatif = false,
                        QWidget* parent = nullptr);

    // A typed number outside [min, max] is refused with a message naming the range ("Isi 1 sampai 28"); a stored
    // value left untouched is given back whatever it is.
    void setRentang(qint64 min, qint64 max);
    std::optional<std::pair<qint64, qint64>> rentang() const { return rentang_; }
    bool bolehNegatif() const { return bolehNegatif_; }
    // The reading of the text, the range included.
    nominal::BacaanBulat bacaan() const;
    // The number typed; nothing while empty or unreadable, or while an untouched stored value is not whole.
    std::optional<qint64> nilai() const;
    // The stored number while untouched, else the number typed; nothing while empty or unreadable.
    std::optional<double> nilaiReal() const;
    void setNilai(std::optional<qint64> nilai);
    // Shows a stored value (a number or a numeric text) as it is and keeps it to send back until the user edits.
    void setTersimpan(const Json& nilai);
    // The value to send: the stored value itself while untouched (a stored text of a whole number as that number);
    // else the number typed, or null when empty.
    Json kirim() const;
    bool diubah() const { return tersimpan_.diubah(); }
    std::optional<QString> periksaIsi() override;

private:
    void selesaiEdit();
    bool bolehNegatif_;
    std::optional<std::pair<qint64, qint64>> rentang_;
    NilaiTersimpan<Json> tersimpan_;
};
