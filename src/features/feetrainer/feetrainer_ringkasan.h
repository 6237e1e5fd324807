// RingkasanFee: the summary card above the trainer fees: how many are unpaid, paid and overdue, and the amount
// still outstanding.
#pragma once

#include "core/json.h"
#include "shared/widgets/kartu_ringkasan.h"

class QLabel;

class RingkasanFee final : public KartuRingkasan {
    Q_OBJECT
public:
    explicit RingkasanFee(QWidget* parent = nullptr);

    // Fills the figures from the summary's reply and shows them.
    void isi(const Json& reply);

private:
    QLabel* belumLunas_ = nullptr;
    QLabel* sudahLunas_ = nullptr;
    QLabel* overdue_ = nullptr;
    QLabel* outstanding_ = nullptr;
};
