// TileLipat: an expandable tile: a header row (title, grey subtitle, optional trailing widget, a chevron) that
// opens and closes the content under it on a click, Enter or Space.
#pragma once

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
    // A widget at the right of the header, before the chevron (an amount, a pill).
    void setBelakang(QWidget* w);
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
