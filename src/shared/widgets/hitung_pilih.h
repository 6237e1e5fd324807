// HitungPilih: for users with "HITUNG_PILIH", lets texts be selected across a whole list page and sums the money
// amounts in the selection in a dark green bar; other users get the page unchanged.
#pragma once

#include <QList>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QMouseEvent;

namespace hitung_pilih {
// The money amounts in a text, in order, negative ones negated ("." groups thousands, "," is the decimal point).
QList<double> angkaTerpilih(const QString& teks);
// The same amounts in whole cents, read from their digits (a third decimal and on rounds to the cent, halves away
// from zero), so their sum is exact: the selection's total is made from these, never by adding doubles.
QList<qint64> senTerpilih(const QString& teks);
// The sum of the amounts in a text, in cents.
qint64 jumlahSen(const QString& teks);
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

    // The selected text: the selected part of each label in reading order, one label per line (empty when
    // nothing is selected).
    QString teksTerpilih() const;
    // Selects from one label to another (in reading order, both included whole), as a mouse drag does.
    void pilihRentang(QLabel* dari, QLabel* sampai);
    // Selects from a character of one label to a character of another (positions in the label's plain
    // text, the end one not included), as a drag from one point to another does.
    void pilihRentang(QLabel* dari, int posDari, QLabel* sampai, int posSampai);
    void pilihSemua();
    void bersihkanPilihan();
    const QList<double>& angka() const { return angka_; }
    // How often the sum bar was rebuilt (it is rebuilt only when the count or the sum changes).
    int jumlahBangun() const { return bangun_; }

    // The plain text a label shows, and the character of it at a point of the label (the nearest one).
    static QString teksPolos(const QLabel* l);
    static int posisiDi(const QLabel* l, const QPointF& titik);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    class Sorot;
    // One end of the selection: a label and a character position in its plain text.
    struct Ujung {
        QPointer<QLabel> label;
        int pos = 0;
    };
    // The selected characters [awal, akhir) of one label.
    struct Bagian {
        QPointer<QLabel> label;
        int awal = 0;
        int akhir = 0;
    };
    QList<QLabel*> labelUrut() const;
    QLabel* labelDi(const QPoint& global) const;
    void setUjung(Ujung jangkar, Ujung fokus);
    void pilihanBerubah();
    void salin() const;
    bool sudahDitangani(const QMouseEvent* me);

    QWidget* child_;
    bool boleh_;
    QWidget* bar_;
    QLabel* barJumlah_;
    QLabel* barTotal_;
    Sorot* sorot_;
    Ujung jangkar_;
    Ujung fokus_;
    bool seret_ = false;
    // The last mouse event acted on.
    struct Jejak {
        const void* event = nullptr;
        int jenis = 0;
        quint64 waktu = 0;
        QPointF global;
        bool operator==(const Jejak&) const = default;
    };
    Jejak jejak_;
    QList<Bagian> pilihan_;
    QList<double> angka_;
    qint64 jumlahSen_ = 0;
    int bangun_ = 0;
};
