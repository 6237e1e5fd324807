/*
 * Keeps a stored double beside the rupiah text that shows it. setTersimpan writes both; nilaiReal,
 * nilaiAda and periksaIsi each ask diubah() first and turn to KolomRupiah's reading of the text
 * once the field counts as edited.
 */
#include "shared/widgets/kolom_rupiah_tersimpan.h"

#include <QLineEdit>
#include <QLocale>

#include <cmath>

KolomRupiahTersimpan::KolomRupiahTersimpan(const QString& label, nominal::Sen sen, const QString& hint, QWidget* parent)
    : KolomRupiah(label, sen, hint, parent)
{
    tersimpan_.ikat(lineEdit());
}

QString KolomRupiahTersimpan::teksTersimpan(double nilai)
{
    if (!std::isfinite(nilai) || nilai < 0 || nilai > static_cast<double>(kMaks))
        return {};
    // The shortest digits that read back as the same double, without an exponent: 1500.4 gives
    // "1500.4", split into "1500", grouped as "1.500", and "4", joined by a comma.
    const QString penuh = QString::number(nilai, 'f', QLocale::FloatingPointShortest);
    const qsizetype titik = penuh.indexOf(QLatin1Char('.'));
    const QString utuh = titik < 0 ? penuh : penuh.left(titik);
    QString teks = kelompokkan(utuh);
    if (titik >= 0)
        teks += QLatin1Char(',') + penuh.mid(titik + 1);
    return teks;
}

void KolomRupiahTersimpan::setTersimpan(std::optional<double> nilai)
{
    const bool ada = nilai && std::isfinite(*nilai);
    const QString teksNilai = ada ? teksTersimpan(*nilai) : QString();
    tersimpan_.simpan(ada ? nilai : std::nullopt, teksNilai);
    setTeks(teksNilai);
}

double KolomRupiahTersimpan::nilaiReal() const
{
    if (!diubah())
        return tersimpan_.nilai();
    const auto sen = nilaiSen();
    return sen ? nominal::keReal(*sen) : 0.0;
}

std::optional<double> KolomRupiahTersimpan::nilaiAda() const
{
    if (!diubah())
        return tersimpan_.ada();
    const auto sen = nilaiSen();
    return sen ? std::optional<double>(nominal::keReal(*sen)) : std::nullopt;
}

std::optional<QString> KolomRupiahTersimpan::periksaIsi()
{
    // KolomRupiah would refuse a stored 1500.4 in a Sen::Tanpa field for its cents.
    if (!diubah())
        return std::nullopt;
    return KolomRupiah::periksaIsi();
}
