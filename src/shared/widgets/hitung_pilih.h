// HitungPilih: for users with "HITUNG_PILIH", lets texts be selected across a whole list page and sums the money
// amounts in the selection in a dark green bar; other users get the page unchanged.
#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;

namespace hitung_pilih {
// The money amounts in a text, in order, negative ones negated ("." groups thousands, "," is the decimal point).
QList<double> angkaTerpilih(const QString& teks);
} // namespace hitung_pilih

class HitungPilih : public QWidget {
    Q_OBJECT
public:
    // boleh: the profile's permission list holds "HITUNG_PILIH".
    HitungPilih(QWidget* child, bool boleh, QWidget* parent = nullptr);
    ~HitungPilih() override;

    void setBoleh(bool boleh);
    bool boleh() const { return boleh_; }
    QWidget* child() const { return child_; }

    // The selected texts in reading order, one per line (empty when nothing is selected).
    QString teksTerpilih() const;
    // Selects the texts from one label to another (in reading order, both included), as a mouse drag does.
    void pilihRentang(QLabel* dari, QLabel* sampai);
    void pilihSemua();
    void bersihkanPilihan();
    const QList<double>& angka() const { return angka_; }
    // How often the sum bar was rebuilt (it is rebuilt only when the count or the sum changes).
    int jumlahBangun() const { return bangun_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    class Sorot;
    QList<QLabel*> labelUrut() const;
    QLabel* labelDi(const QPoint& global) const;
    void setPilihan(QList<QLabel*> pilihan);
    void pilihanBerubah();
    void salin() const;

    QWidget* child_;
    bool boleh_;
    QWidget* bar_;
    QLabel* barJumlah_;
    QLabel* barTotal_;
    Sorot* sorot_;
    QList<QPointer<QLabel>> pilihan_;
    QPointer<QLabel> jangkar_;
    QList<double> angka_;
    int bangun_ = 0;
};
