// TileLipat: an expandable tile: a header row (title, grey subtitle, optional trailing widget, a chevron) that
// opens and closes the content under it on a click, Enter or Space.
#pragma once

#include <QColor>
#include <QWidget>

class QLabel;
class QToolButton;
class QVBoxLayout;

class TileLipat : public QWidget {
    Q_OBJECT
public:
    // The content is owned by the tile; it is hidden until opened unless terbuka is set.
    TileLipat(const QString& judul, const QString& subjudul, QWidget* isi, bool terbuka = false,
              QWidget* parent = nullptr);

    bool terbuka() const { return terbuka_; }
    void setTerbuka(bool ya);
    void setSubjudul(const QString& subjudul);
    // The title, as teks_label shows it (a list card filled again for another row).
    void setJudul(const QString& judul);
    // A widget at the right of the header, before the chevron (an amount, a pill).
    void setBelakang(QWidget* w);
    // A widget at the left of the header, before the title (a status icon).
    void setDepan(QWidget* w);
    // The subtitle's colour (grey unless set: a status word in its status colour).
    void setWarnaSubjudul(const QColor& warna);
    QWidget* isi() const { return isi_; }
    QToolButton* kepala() const { return kepala_; }

signals:
    void dibuka(bool terbuka);

private:
    QToolButton* kepala_;
    QLabel* judul_;
    QLabel* subjudul_;
    QLabel* chevron_;
    QWidget* isi_;
    bool terbuka_ = false;
};
