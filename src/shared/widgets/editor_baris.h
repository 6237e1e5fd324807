// EditorBaris: a form's dynamic rows (items, costs, materials): rows of the same fields that the user adds with
// "Tambah Baris" and removes with each row's delete button, between a minimum and a maximum count. The last
// row that may not go has its delete button disabled; berubah() follows every added, removed or edited row, for
// running totals and the live preview.
#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QPushButton;
class QVBoxLayout;

class EditorBaris : public QWidget {
    Q_OBJECT
public:
    // Makes the fields of a new row (the editor owns it); indeks is its place at the time it is made.
    using Pembuat = std::function<QWidget*(int indeks)>;

    // maksimal 0 means no upper limit. Starts with minimal rows (at least one when minimal is 0 is not forced).
    EditorBaris(Pembuat pembuat, int minimal = 1, int maksimal = 0,
                const QString& teksTambah = QStringLiteral("Tambah Baris"), QWidget* parent = nullptr);

    int jumlah() const { return static_cast<int>(baris_.size()); }
    int minimal() const { return minimal_; }
    int maksimal() const { return maksimal_; }
    // The fields widget of row i (as the maker made it).
    QWidget* baris(int i) const;
    QList<QWidget*> semuaBaris() const { return baris_; }
    QPushButton* tombolTambah() const { return tambah_; }
    // The delete button of row i (objectName "hapusBaris").
    QPushButton* tombolHapus(int i) const;

    // Adds a row at the end; nullptr (and nothing changes) at the maximum.
    QWidget* tambahBaris();
    // Removes row i; false (and nothing changes) at the minimum or for a row that does not exist.
    bool hapusBaris(int i);
    // Back to exactly n rows (clamped to the limits), all fresh; for filling a form from a stored record.
    void aturUlang(int n);

signals:
    void berubah();

private:
    void pantau(QWidget* w);
    void segarkan();

    Pembuat pembuat_;
    int minimal_;
    int maksimal_;
    QVBoxLayout* kolom_;
    QPushButton* tambah_;
    QList<QWidget*> baris_;
    QList<QWidget*> bungkus_;
    bool diam_ = false; // no berubah() while several rows change at once
};
