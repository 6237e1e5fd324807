/*
 * Keeps a whole-number field whose text is the only record of what was typed: bacaan() parses it
 * afresh and lays the range over the result. diubah() decides which side answers: while it is
 * false, the getters, the check and kirim() work from the stored JSON value and the text is not
 * judged. Errors are raised on leaving the field or by periksaIsi(), and withdrawn as the text
 * changes.
 */
#include "shared/widgets/kolom_bulat.h"

#include <QLineEdit>

#include <cmath>

KolomBulat::KolomBulat(const QString& label, const QString& hint, bool bolehNegatif, QWidget* parent)
    : KolomTeks(label, hint, 1, parent)
    , bolehNegatif_(bolehNegatif)
{
    setObjectName(QStringLiteral("kolomBulat"));
    lineEdit()->setInputMethodHints(Qt::ImhDigitsOnly);
    tersimpan_.ikat(lineEdit());
    connect(lineEdit(), &QLineEdit::textChanged, this, [this] {
        if (!error().isEmpty() && (!diubah() || bacaan().galat.isEmpty()))
            setError(std::nullopt);
    });
    connect(lineEdit(), &QLineEdit::editingFinished, this, [this] { selesaiEdit(); });
}

void KolomBulat::setRentang(qint64 min, qint64 max)
{
    rentang_ = std::pair{min, max};
}

nominal::BacaanBulat KolomBulat::bacaan() const
{
    nominal::BacaanBulat b = nominal::bacaBulat(teks(), bolehNegatif_);
    // Both ends are allowed. With setRentang(1, 28), "30" parses to 30, then loses its nilai and
    // gets a galat, so callers treat it like unreadable text; a reading without a nilai passes
    // through as it is.
    if (rentang_ && b.nilai && (*b.nilai < rentang_->first || *b.nilai > rentang_->second)) {
        b.nilai.reset();
        b.galat = QStringLiteral("Isi %1 sampai %2").arg(rentang_->first).arg(rentang_->second);
    }
    return b;
}

std::optional<double> KolomBulat::nilaiReal() const
{
    if (!diubah()) {
        const Json& v = tersimpan_.nilai();
        if (v.is_number())
            return json::angka(v);
        const auto b = nominal::bacaDesimal(json::teks(v), 18, true);
        return b.nilai ? std::optional<double>(b.nilai->real()) : std::nullopt;
    }
    const auto n = bacaan().nilai;
    return n ? std::optional<double>(static_cast<double>(*n)) : std::nullopt;
}

std::optional<qint64> KolomBulat::nilai() const
{
    if (!diubah()) {
        const auto r = nilaiReal();
        // 2.5 truncates to 2 and is refused, and NaN fails the same comparison. The 9e15 limit
        // lies under 2^53, where a double still holds whole numbers exactly, so the cast loses
        // nothing.
        if (!r || std::trunc(*r) != *r || std::fabs(*r) > 9e15)
            return std::nullopt;
        return static_cast<qint64>(*r);
    }
    return bacaan().nilai;
}

void KolomBulat::setNilai(std::optional<qint64> nilai)
{
    tersimpan_.lupakan();
    setTeks(nilai ? QString::number(*nilai) : QString());
}

void KolomBulat::setTersimpan(const Json& nilai)
{
    if (nilai.is_null() || (!nilai.is_number() && !nilai.is_string())) {
        setNilai(std::nullopt);
        return;
    }
    const QString teksNilai = json::teks(nilai);
    tersimpan_.simpan(nilai, teksNilai);
    setTeks(teksNilai);
}

Json KolomBulat::kirim() const
{
    if (!diubah()) {
        // A stored count written as text that reads as one goes as the number it says; anything else as it came.
        const Json& v = tersimpan_.nilai();
        if (v.is_string())
            if (const auto n = nominal::bacaBulat(json::teks(v)).nilai)
                return Json(*n);
        return v;
    }
    const auto n = bacaan().nilai;
    // Empty and unreadable text both end as null here; periksaIsi() is what tells them apart.
    return n ? Json(*n) : Json();
}

std::optional<QString> KolomBulat::periksaIsi()
{
    if (!diubah())
        return std::nullopt;
    const nominal::BacaanBulat b = bacaan();
    if (b.galat.isEmpty())
        return std::nullopt;
    setError(b.galat);
    return b.galat;
}

void KolomBulat::selesaiEdit()
{
    if (!diubah())
        return;
    const nominal::BacaanBulat b = bacaan();
    if (!b.galat.isEmpty()) {
        setError(b.galat);
        return;
    }
    if (b.nilai && teks() != QString::number(*b.nilai))
        setTeks(QString::number(*b.nilai));
}
