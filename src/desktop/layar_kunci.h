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
// Marks a widget as part of the lock (the password dialog, the lock's own message): it stays seen and usable
// while the lock holds everything else back.
void tandaiBagian(QWidget* w);
bool bagian(const QWidget* w);
} // namespace layar_kunci
