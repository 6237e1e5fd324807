// KartuRingkasan: the summary card above a list: its figures, or after a failed load the failure's text in red in
// their place, so figures of an earlier load never stand as if they were current. Hidden until a load ends.
#pragma once

#include "core/json.h"
#include "shared/widgets/neu_card.h"

#include <qcorotask.h>

#include <optional>

class PemuatLayar;

class QLabel;

class KartuRingkasan : public NeuCard {
    Q_OBJECT
public:
    explicit KartuRingkasan(QWidget* angka, QWidget* parent = nullptr);

    // The figures (just filled by the screen) are shown and the failure text hidden.
    void tampilkanAngka();
    // The figures are hidden and teks is shown in red in their place.
    void tampilkanGagal(const QString& teks);
    // Loads the summary through the screen's newest-load-wins loader: the reply when it is the newest and ok;
    // nothing when a newer load decides, the card is gone, or it failed (then its text shows in red).
    QCoro::Task<std::optional<Json>> muat(PemuatLayar& pemuat, QCoro::Task<Json> tugas);

    QWidget* angka() const { return angka_; }
    QLabel* labelGalat() const { return galat_; }

private:
    QWidget* angka_;
    QLabel* galat_;
};
