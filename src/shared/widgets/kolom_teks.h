// KolomTeks: a labelled, filled text field (radius 14, focus and error lines, hint, error text), one or more lines.
#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QHBoxLayout;

class KolomTeks : public QWidget {
    Q_OBJECT
public:
    // baris 1 is a one-line field; more gives a multi-line field that shows that many lines.
    explicit KolomTeks(const QString& label, const QString& hint = {}, int baris = 1, QWidget* parent = nullptr);

    QString teks() const;
    // Fills the field with a value (a stored one, say): kept whole even past the limit of setMaks.
    void setTeks(const QString& teks);
    QString label() const { return label_; }
    // The red line under the field and the field's red border; nothing clears it.
    void setError(const std::optional<QString>& error);
    QString error() const;
    // At most this many characters typed (0: no limit). The limit holds for typing and pasting only: a text given
    // by setTeks stays whole, and typing never makes a text longer than the limit or than it already is.
    void setMaks(int maks);
    int maks() const { return maks_; }
    // Why the text cannot be saved: longer than the limit after the user changed it (a value given by setTeks and
    // left as it is passes). Nothing when it may be saved.
    std::optional<QString> periksaPanjang() const;
    // periksaPanjang, with its message shown under the field until the text is short enough or left as given.
    std::optional<QString> tandaiPanjang();
    void setHanyaBaca(bool ya);
    // A short text in front of the typed text (for example "Rp").
    void setAwalan(const QString& awalan);
    // Adds a widget (an icon button) after the typed text, inside the field.
    void tambahAkhiran(QWidget* w);

    QLineEdit* lineEdit() const { return baris_; }
    QPlainTextEdit* textEdit() const { return area_; }
    QWidget* editor() const;

signals:
    void berubah(const QString& teks);

protected:
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // Cuts what the user just typed or pasted so the text grows past neither the limit nor its length before.
    void batasiKetikan();
    // After every change: the text before the next one, a length message that no longer holds, berubah().
    void setelahBerubah();
    QString label_;
    QLabel* labelAtas_;
    QLabel* awalan_;
    QLabel* pesan_;
    QLineEdit* baris_ = nullptr;
    QPlainTextEdit* area_ = nullptr;
    QWidget* isian_;
    QHBoxLayout* barisIsi_ = nullptr;
    int maks_ = 0;
    QString diisi_;             // the text last given by setTeks
    QString sebelum_;           // the text before the latest change
    bool mengisi_ = false;      // setTeks is filling the field
    bool galatPanjang_ = false; // the error shown is periksaPanjang's
};

namespace kolom_teks {
// Checks every text field under akar (periksaPanjang): each field too long shows its message under it; answers the
// first message, nothing when every field may be saved.
std::optional<QString> periksaPanjang(QWidget* akar);
} // namespace kolom_teks

// KolomRupiah: a whole-rupiah amount field that takes digits only and shows them grouped ("1.500.000");
// typing or pasting "Rp 1.500.000" or "1.500.000,00" gives 1500000: the value is the whole part shown.
class KolomRupiah : public KolomTeks {
    Q_OBJECT
public:
    explicit KolomRupiah(const QString& label, const QString& hint = {}, QWidget* parent = nullptr);
    // Nothing while the field is empty.
    std::optional<qint64> nilai() const;
    void setNilai(std::optional<qint64> nilai);
    // The largest amount the field takes (15 digits).
    static constexpr qint64 kMaks = 999'999'999'999'999;
    // Digits of a typed or pasted text: a decimal part after "," is dropped, every non-digit removed.
    static QString hanyaDigit(const QString& teks);
    // Digits grouped by "." in threes.
    static QString kelompokkan(const QString& digit);

private:
    void rapikan();
};

// KolomAngka: a plain number field for the places that allow decimals ("." as the decimal point).
class KolomAngka : public KolomTeks {
    Q_OBJECT
public:
    explicit KolomAngka(const QString& label, const QString& hint = {}, bool bolehNegatif = false,
                        QWidget* parent = nullptr);
    // The number typed; text that is no number counts as 0.
    double nilai() const;
    void setNilai(double nilai);
};
