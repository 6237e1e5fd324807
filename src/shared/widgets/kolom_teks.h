// KolomTeks: a labelled, filled text field (radius 14, focus and error lines, hint, error text), one or more lines.
#pragma once

#include "core/nominal.h"
#include "shared/widgets/nilai_tersimpan.h"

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
    ~KolomTeks() override;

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
    // The message of a text the field cannot read (also shown under it); nothing when it reads. Plain text
    // fields read every text.
    virtual std::optional<QString> periksaIsi() { return std::nullopt; }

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

// KolomRupiah: the one field every typed rupiah amount goes through. Its text is read by nominal::bacaRupiah:
// Indonesian writing exactly ("1.500.000", "1500000", "Rp 1.500.000", "1.500.000,50"), anything else refused
// with a message under the field when editing ends and by periksaIsi (which the kit's forms run before they
// save). While the user types, digits keep their "." groups; after editing the field shows the canonical writing
// of the amount it sends. An amount of whole rupiah (Sen::Tanpa) refuses cents.
class KolomRupiah : public KolomTeks {
    Q_OBJECT
public:
    explicit KolomRupiah(const QString& label, const QString& hint = {}, QWidget* parent = nullptr);
    KolomRupiah(const QString& label, nominal::Sen sen, const QString& hint = {}, QWidget* parent = nullptr);

    nominal::Sen sen() const { return sen_; }
    nominal::Bacaan bacaan() const;
    // Whole rupiah; nothing while the field is empty, cannot read its text, or holds cents.
    std::optional<qint64> nilai() const;
    // The amount in cents; nothing while empty or unreadable.
    std::optional<qint64> nilaiSen() const;
    void setNilai(std::optional<qint64> rupiah);
    void setNilaiSen(std::optional<qint64> sen);
    std::optional<QString> periksaIsi() override;
    // The largest whole amount the field takes (15 digits).
    static constexpr qint64 kMaks = nominal::kMaksUtuh;
    // Digits grouped by "." in threes.
    static QString kelompokkan(const QString& digit);

private:
    void rapikan();
    void selesaiEdit();
    nominal::Sen sen_;
    QString sebelum_; // the text before the last edit
};

// KolomAngka: the kit's decimal field (quantities, US-dollar prices, rates, weights). Its text is read by
// nominal::bacaDesimal ("2,5", "2.5", "1.500,25", "1,500.25"); a text that could mean two numbers ("1.500") or
// none is refused with a message. After editing the field shows the number it sends ("." as the decimal mark).
// Filled with setTersimpan, it shows a stored number with all its decimals ("0.3333333333") and hands that number
// back unchanged, never refused, while the user leaves the field untouched.
class KolomAngka : public KolomTeks {
    Q_OBJECT
public:
    explicit KolomAngka(const QString& label, const QString& hint = {}, bool bolehNegatif = false,
                        QWidget* parent = nullptr);
    nominal::BacaanDesimal bacaan() const;
    // The number typed (or stored and untouched); 0 while empty or unreadable (a form refuses an unreadable text
    // through periksaIsi).
    double nilai() const;
    // Nothing while empty or unreadable.
    std::optional<double> nilaiAda() const;
    void setNilai(double nilai);
    // Shows a stored number as it is (nothing or a non-finite one: the empty field) and keeps it as the value
    // until the user edits.
    void setTersimpan(std::optional<double> nilai);
    bool diubah() const { return tersimpan_.diubah(); }
    std::optional<QString> periksaIsi() override;

private:
    void selesaiEdit();
    bool bolehNegatif_;
    NilaiTersimpan<double> tersimpan_;
};

namespace kolom_teks {
// The first field under akar (akar included) that is not hidden and cannot be saved as it stands: a text the user
// changed past its limit (tandaiPanjang, whose message names the field) or a text the field cannot read (its label
// with the message: "Debit: Tulis nominal ..."). Every such field shows its message under it; the first one gets
// the focus and its message is answered. Nothing when every field may be saved. The kit's form page and form
// dialogs run it before they save.
std::optional<QString> periksaSemua(QWidget* akar);
} // namespace kolom_teks
