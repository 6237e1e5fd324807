// KolomCari: the search field of a list page with a row of filter chips under it that scrolls sideways when it
// is wider than the page. cari() comes 300 ms after the last keystroke (Enter sends it at once).
#pragma once

#include "shared/widgets/kolom_pilihan.h"

#include <QTimer>
#include <QWidget>

#include <vector>

class BarisChip;
class QLineEdit;
class QScrollArea;

class KolomCari : public QWidget {
    Q_OBJECT
public:
    static constexpr int kJedaMs = 300;

    // Without chips the row is left out; banyak allows several chips at once.
    explicit KolomCari(const QString& petunjuk = QStringLiteral("Cari..."), const std::vector<OpsiPilihan>& chip = {},
                       bool banyak = false, QWidget* parent = nullptr);

    QString teks() const;
    void setTeks(const QString& teks);
    QLineEdit* lineEdit() const { return edit_; }
    BarisChip* chip() const { return chip_; }
    QScrollArea* gulirChip() const { return gulir_; }
    QStringList terpilih() const;
    // The pause after the last keystroke before cari() comes (kJedaMs unless a screen needs another).
    void setJeda(int ms);

signals:
    // The trimmed text, after the pause or on Enter; once per change.
    void cari(const QString& teks);
    void chipBerubah(const QStringList& terpilih);

private:
    void kirim();

    QLineEdit* edit_;
    BarisChip* chip_ = nullptr;
    QScrollArea* gulir_ = nullptr;
    QTimer jeda_;
    QString terakhir_;
};
