// The kit's amount fields: rupiah (KolomRupiah) and decimal (KolomAngka), both read exactly by core's amount
// reader; what they show is what they send.
#include "shared/format.h"
#include "shared/widgets/kolom_rupiah_tersimpan.h"
#include "shared/widgets/kolom_teks.h"

#include <QLineEdit>

#include <algorithm>
#include <utility>

// ---- KolomRupiah ----

namespace {

// The part before the first "," and the rest from it.
std::pair<QString, QString> pisahKoma(const QString& t)
{
    const qsizetype koma = t.indexOf(QLatin1Char(','));
    return koma < 0 ? std::pair{t, QString()} : std::pair{t.left(koma), t.mid(koma)};
}

QString digitSaja(const QString& t)
{
    QString d;
    for (QChar c : t)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            d += c;
    return d;
}

QString tanpaNolDepan(QString d)
{
    while (d.size() > 1 && d.startsWith(QLatin1Char('0')))
        d.remove(0, 1);
    return d;
}

bool digitDanTitik(const QString& t)
{
    for (QChar c : t)
        if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && c != QLatin1Char('.'))
            return false;
    return true;
}

} // namespace

KolomRupiah::KolomRupiah(const QString& label, const QString& hint, QWidget* parent)
    : KolomRupiah(label, nominal::Sen::Tanpa, hint, parent)
{
}

KolomRupiah::KolomRupiah(const QString& label, nominal::Sen sen, const QString& hint, QWidget* parent)
    : KolomTeks(label, hint, 1, parent)
    , sen_(sen)
{
    setObjectName(QStringLiteral("kolomRupiah"));
    setAwalan(QStringLiteral("Rp"));
    lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { rapikan(); });
    // textChanged comes before textEdited: the text before an edit is the one before the last change.
    auto kini = std::make_shared<QString>();
    connect(lineEdit(), &QLineEdit::textChanged, this, [this, kini](const QString& t) {
        sebelum_ = std::exchange(*kini, t);
        // A message stays only while the text still cannot be read.
        if (!error().isEmpty() && bacaan().galat.isEmpty())
            setError(std::nullopt);
    });
    connect(lineEdit(), &QLineEdit::editingFinished, this, [this] { selesaiEdit(); });
}

QString KolomRupiah::kelompokkan(const QString& digit)
{
    return format::kelompokkanDigit(digit);
}

nominal::Bacaan KolomRupiah::bacaan() const
{
    return nominal::bacaRupiah(teks(), sen_);
}

void KolomRupiah::rapikan()
{
    // Digits typed into a grouped amount are grouped again; a "." the user typed or removed is theirs, and the
    // text is left as it stands, to be read or refused as a whole (regrouping "150.000.5" would make it
    // another number).
    QLineEdit* e = lineEdit();
    const QString baru = e->text();
    const auto [utuhLama, ekorLama] = pisahKoma(sebelum_);
    const auto [utuhBaru, ekorBaru] = pisahKoma(baru);
    Q_UNUSED(ekorLama);
    const bool lamaRapi = utuhLama.isEmpty() || utuhLama == kelompokkan(tanpaNolDepan(digitSaja(utuhLama)));
    if (!lamaRapi || !digitDanTitik(utuhBaru) || utuhBaru.count(QLatin1Char('.')) != utuhLama.count(QLatin1Char('.')))
        return;
    const QString digit = tanpaNolDepan(digitSaja(utuhBaru));
    const QString rapi = kelompokkan(digit) + ekorBaru;
    if (rapi == baru)
        return;
    // Keep the caret after the same number of digits as before.
    int digitSebelum = 0;
    for (int i = 0; i < e->cursorPosition() && i < baru.size(); ++i)
        if (baru.at(i).isDigit())
            ++digitSebelum;
    digitSebelum -= static_cast<int>(digitSaja(utuhBaru).size() - digit.size()); // leading zeros dropped
    e->setText(rapi);
    int pos = 0;
    for (int dilewati = 0; pos < rapi.size() && dilewati < std::max(0, digitSebelum); ++pos)
        if (rapi.at(pos).isDigit())
            ++dilewati;
    e->setCursorPosition(pos);
}

void KolomRupiah::selesaiEdit()
{
    // A stored amount the user has not touched stays as it was shown, and is sent back as it came.
    if (auto* t = qobject_cast<KolomRupiahTersimpan*>(this); t && !t->diubah())
        return;
    const nominal::Bacaan b = bacaan();
    if (!b.galat.isEmpty()) {
        setError(b.galat);
        return;
    }
    if (b.sen && teks() != nominal::tulisRupiah(*b.sen))
        setTeks(nominal::tulisRupiah(*b.sen));
    else if (b.kosong && !teks().isEmpty())
        setTeks(QString());
}

std::optional<qint64> KolomRupiah::nilaiSen() const
{
    return bacaan().sen;
}

std::optional<qint64> KolomRupiah::nilai() const
{
    const auto sen = nilaiSen();
    if (!sen || *sen % 100 != 0)
        return std::nullopt;
    return *sen / 100;
}

void KolomRupiah::setNilaiSen(std::optional<qint64> sen)
{
    if (!sen || *sen < 0 || *sen / 100 > kMaks) {
        setTeks(QString());
        return;
    }
    setTeks(nominal::tulisRupiah(*sen));
}

void KolomRupiah::setNilai(std::optional<qint64> rupiah)
{
    if (!rupiah || *rupiah < 0) {
        setTeks(QString());
        return;
    }
    setNilaiSen(std::min(*rupiah, kMaks) * 100);
}

std::optional<QString> KolomRupiah::periksaIsi()
{
    const nominal::Bacaan b = bacaan();
    if (b.galat.isEmpty())
        return std::nullopt;
    setError(b.galat);
    return b.galat;
}

// ---- KolomAngka ----

KolomAngka::KolomAngka(const QString& label, const QString& hint, bool bolehNegatif, QWidget* parent)
    : KolomTeks(label, hint, 1, parent)
    , bolehNegatif_(bolehNegatif)
{
    setObjectName(QStringLiteral("kolomAngka"));
    lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    tersimpan_.ikat(lineEdit());
    connect(lineEdit(), &QLineEdit::textChanged, this, [this] {
        if (!error().isEmpty() && (!diubah() || bacaan().galat.isEmpty()))
            setError(std::nullopt);
    });
    connect(lineEdit(), &QLineEdit::editingFinished, this, [this] { selesaiEdit(); });
}

nominal::BacaanDesimal KolomAngka::bacaan() const
{
    return nominal::bacaDesimal(teks(), 6, bolehNegatif_);
}

void KolomAngka::selesaiEdit()
{
    if (!diubah())
        return;
    const nominal::BacaanDesimal b = bacaan();
    if (!b.galat.isEmpty()) {
        setError(b.galat);
        return;
    }
    if (b.nilai && teks() != nominal::tulisDesimal(*b.nilai))
        setTeks(nominal::tulisDesimal(*b.nilai));
}

std::optional<double> KolomAngka::nilaiAda() const
{
    if (!diubah())
        return tersimpan_.ada();
    const nominal::BacaanDesimal b = bacaan();
    if (!b.nilai)
        return std::nullopt;
    return b.nilai->real();
}

double KolomAngka::nilai() const
{
    return nilaiAda().value_or(0);
}

void KolomAngka::setNilai(double nilai)
{
    tersimpan_.lupakan();
    const auto d = nominal::desimalDari(nilai);
    setTeks(d ? nominal::tulisDesimal(*d) : QString());
}

void KolomAngka::setTersimpan(std::optional<double> nilai)
{
    const auto d = nilai ? nominal::desimalDari(*nilai) : std::nullopt;
    const QString teksNilai = d ? nominal::tulisDesimal(*d) : QString();
    tersimpan_.simpan(d ? nilai : std::nullopt, teksNilai);
    setTeks(teksNilai);
}

std::optional<QString> KolomAngka::periksaIsi()
{
    if (!diubah())
        return std::nullopt;
    const nominal::BacaanDesimal b = bacaan();
    if (b.galat.isEmpty())
        return std::nullopt;
    setError(b.galat);
    return b.galat;
}
