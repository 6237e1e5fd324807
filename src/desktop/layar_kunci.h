// The lock screen over the whole window while the idle lock holds.
#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

class LayarKunci final : public QWidget {
    Q_OBJECT
public:
    explicit LayarKunci(QWidget* parent = nullptr);

    QPushButton* tombolBuka() const { return buka_; }
    QPushButton* tombolKeluar() const { return keluar_; }
    // Locks the buttons while an unlock or a sign-out runs.
    void setSibuk(bool sibuk);

signals:
    void bukaDiminta();
    void keluarDiminta();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QPushButton* buka_;
    QPushButton* keluar_;
};

namespace layar_kunci {
// The hint under the title and the prefix of a platform error, for this system's user check.
QString petunjuk();
QString awalanGalat();
} // namespace layar_kunci
