// PilihanSegmen: a segmented choice (joined buttons, one chosen). berubah() tells a new choice; diklik() tells
// every click, also on the segment already chosen (screens that reload or reopen on it).
#pragma once

#include "shared/widgets/kolom_pilihan.h"

#include <QWidget>

#include <optional>
#include <vector>

class QButtonGroup;
class QPushButton;

class PilihanSegmen : public QWidget {
    Q_OBJECT
public:
    // The first option is chosen at the start unless awal names another.
    explicit PilihanSegmen(const std::vector<OpsiPilihan>& opsi, std::optional<QString> awal = std::nullopt,
                           QWidget* parent = nullptr);

    std::optional<QString> kode() const;
    // Chooses by code without a signal; an unknown code changes nothing.
    void pilih(const QString& kode);
    QPushButton* tombol(const QString& kode) const;

signals:
    void berubah(const QString& kode);
    void diklik(const QString& kode);

private:
    std::vector<OpsiPilihan> opsi_;
    QButtonGroup* grup_;
};
