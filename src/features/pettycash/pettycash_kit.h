// Small screen pieces the petty-cash screens need and the kit does not have yet (kit candidates):
// a clickable list row, a floating extended button, a thin progress bar and a text field with server
// suggestions.
#pragma once

#include "shared/widgets/kolom_teks.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <qcorotask.h>

#include <functional>

class QCompleter;
class QLabel;
class QPushButton;
class QStringListModel;

namespace pettycash_kit {
// A yes/no question whose yes button is a red filled "Hapus"; true only for that button. Goes through the kit's
// panel, so tests answer it with dialog_kit::setNextAnswer(true/false).
QCoro::Task<bool> konfirmasiHapus(QWidget* konteks, QString judul, QString pesan);
} // namespace pettycash_kit

// UbinDaftar: a list row (leading widget, bold title over a grey subtitle, trailing widget) that emits diklik
// when pressed anywhere outside its own buttons.
class UbinDaftar final : public QWidget {
    Q_OBJECT
public:
    UbinDaftar(QWidget* depan, const QString& judul, const QString& subjudul, QWidget* belakang,
               QWidget* parent = nullptr);
    QLabel* labelJudul() const { return judul_; }
    QLabel* labelSubjudul() const { return subjudul_; }

signals:
    void diklik();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QLabel* judul_;
    QLabel* subjudul_;
};

// TombolMelayang: an extended filled button (icon and label) that floats 20 px above the bottom-right corner
// of its host and follows the host's size.
class TombolMelayang final : public QObject {
    Q_OBJECT
public:
    TombolMelayang(QWidget* host, const QString& teks, const QString& ikon);
    QPushButton* tombol() const { return tombol_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void tata();
    QWidget* host_;
    QPushButton* tombol_;
};

// BilahKemajuan: a thin rounded progress bar filled to a fraction (held between 0 and 1) in a colour.
class BilahKemajuan final : public QWidget {
    Q_OBJECT
public:
    explicit BilahKemajuan(double nilai, const QColor& warna, QWidget* parent = nullptr);
    double nilai() const { return nilai_; }
    QColor warna() const { return warna_; }
    QSize sizeHint() const override { return {120, 6}; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    double nilai_;
    QColor warna_;
};

// KolomSaran: a text field whose drop-down suggestions are asked for on every change of its text (no pause);
// a text shorter than minimal characters asks for nothing and shows none.
class KolomSaran final : public KolomTeks {
    Q_OBJECT
public:
    using Penyaran = std::function<QCoro::Task<QStringList>(QString teks)>;
    KolomSaran(const QString& label, Penyaran penyaran, int minimal = 2, QWidget* parent = nullptr);
    QStringList saran() const;
    QCompleter* pelengkap() const { return pelengkap_; }

signals:
    void saranDiterima(const QStringList& saran);

private:
    QCoro::Task<> tanya(QString teks);
    Penyaran penyaran_;
    int minimal_;
    QCompleter* pelengkap_;
    QStringListModel* model_;
};
