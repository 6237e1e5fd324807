#include "features/mutasibank/mutasi_bank_baca.h"

#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace mutasi_bank {

namespace {

bool putih(QChar c)
{
    return c.isSpace() || c == QChar(0xFEFF);
}

int jumlahIsi(const QStringList& baris)
{
    return static_cast<int>(std::count_if(baris.begin(), baris.end(), [](const QString& s) { return !s.isEmpty(); }));
}

int kolomDengan(const QStringList& header, std::initializer_list<const char*> kata, int cadangan)
{
    for (int i = 0; i < header.size(); ++i) {
        for (const char* k : kata)
            if (header.at(i).contains(QLatin1String(k), Qt::CaseInsensitive))
                return i;
    }
    return cadangan;
}

QString teksAngka(double v)
{
    return QString::number(v, 'g', 17);
}

} // namespace

QString rapikan(const QString& teks)
{
    qsizetype awal = 0;
    qsizetype akhir = teks.size();
    while (awal < akhir && putih(teks.at(awal)))
        ++awal;
    while (akhir > awal && putih(teks.at(akhir - 1)))
        --akhir;
    return teks.mid(awal, akhir - awal);
}

QChar pemisah(const QString& teks)
{
    // The first 10 lines; counting in them is the same as counting up to the 10th line feed.
    qsizetype batas = teks.size();
    int baris = 0;
    for (qsizetype i = 0; i < teks.size(); ++i) {
        if (teks.at(i) == QLatin1Char('\n') && ++baris == 10) {
            batas = i;
            break;
        }
    }
    const QStringView awal = QStringView(teks).left(batas);
    const qsizetype titikKoma = awal.count(QLatin1Char(';'));
    const qsizetype koma = awal.count(QLatin1Char(','));
    const qsizetype tab = awal.count(QLatin1Char('\t'));
    if (titikKoma >= koma && titikKoma >= tab)
        return QLatin1Char(';');
    if (koma >= tab)
        return QLatin1Char(',');
    return QLatin1Char('\t');
}

Tabel pecahCsv(const QString& teks)
{
    const QChar sep = pemisah(teks);
    Tabel tabel;
    QStringList baris;
    QString sel;
    bool kutip = false;
    const auto tutupBaris = [&] {
        if (jumlahIsi(baris) > 0)
            tabel.append(baris);
        baris.clear();
    };
    for (qsizetype i = 0; i < teks.size(); ++i) {
        const QChar c = teks.at(i);
        if (kutip) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < teks.size() && teks.at(i + 1) == QLatin1Char('"')) {
                    sel += QLatin1Char('"');
                    ++i;
                } else {
                    kutip = false;
                }
            } else {
                sel += c;
            }
            continue;
        }
        if (c == QLatin1Char('"')) {
            kutip = true;
        } else if (c == sep) {
            baris.append(rapikan(sel));
            sel.clear();
        } else if (c == QLatin1Char('\n')) {
            baris.append(rapikan(sel));
            sel.clear();
            tutupBaris();
        } else if (c != QLatin1Char('\r')) {
            sel += c;
        }
    }
    if (!sel.isEmpty() || !baris.isEmpty()) {
        baris.append(rapikan(sel));
        tutupBaris();
    }
    return tabel;
}

std::optional<double> angkaMasuk(const QString& sel)
{
    const QString t = rapikan(sel);
    if (t.isEmpty())
        return std::nullopt;
    static const QRegularExpression debit(QStringLiteral(R"((?<!\w)(DB|D|DEBET|DEBIT)(?!\w))"),
                                          QRegularExpression::CaseInsensitiveOption |
                                              QRegularExpression::UseUnicodePropertiesOption);
    if (debit.match(t).hasMatch())
        return std::nullopt;
    if (t.startsWith(QLatin1Char('-')))
        return std::nullopt;
    QString sisa;
    for (QChar c : t)
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') || c == QLatin1Char(','))
            sisa += c;
    QString utuh = sisa;
    QString desimal;
    static const QRegularExpression ekor(QStringLiteral(R"([.,]([0-9]{1,2})$)"));
    if (const auto m = ekor.match(sisa); m.hasMatch()) {
        desimal = m.captured(1);
        utuh = sisa.left(m.capturedStart(0));
    }
    utuh.remove(QLatin1Char('.'));
    utuh.remove(QLatin1Char(','));
    const QString angka = desimal.isEmpty() ? utuh : utuh + QLatin1Char('.') + desimal;
    if (angka.isEmpty() || angka == QLatin1String("."))
        return std::nullopt;
    bool ok = false;
    const double v = angka.toDouble(&ok);
    if (!ok || !std::isfinite(v) || !(v > 0))
        return std::nullopt;
    return v;
}

Kolom tebakKolom(const QStringList& header)
{
    Kolom k;
    k.tanggal = kolomDengan(header, {"tanggal", "tgl", "date"}, 0);
    k.keterangan = kolomDengan(header, {"keterangan", "uraian", "deskripsi", "description", "remark"}, 1);
    k.nominal = kolomDengan(header, {"kredit", "credit", "masuk", "jumlah", "amount", "mutasi"},
                            std::max(0, static_cast<int>(header.size()) - 1));
    return k;
}

std::optional<Mutasi> dariTabel(const Tabel& tabel)
{
    for (qsizetype i = 0; i < tabel.size(); ++i) {
        if (jumlahIsi(tabel.at(i)) <= 2)
            continue;
        Mutasi m;
        m.header = tabel.at(i);
        const qsizetype minimum = m.header.size() - 1;
        for (qsizetype j = i + 1; j < tabel.size(); ++j)
            if (tabel.at(j).size() >= minimum)
                m.data.append(tabel.at(j));
        m.kolom = tebakKolom(m.header);
        return m;
    }
    return std::nullopt;
}

QString pesanGagal(GagalBaca g)
{
    switch (g) {
    case GagalBaca::TerlaluBesar:
        return QStringLiteral("File terlalu besar (maks 5 MB)");
    case GagalBaca::TidakTerbaca:
        return QStringLiteral("File tidak bisa dibaca");
    case GagalBaca::BukanTabel:
        break;
    }
    return QStringLiteral("Isi file tidak terbaca sebagai tabel");
}

std::variant<Mutasi, GagalBaca> bacaFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return GagalBaca::TidakTerbaca;
    if (f.size() > kBatasUkuran)
        return GagalBaca::TerlaluBesar;
    // One byte past the limit tells a file that grew since its size was asked.
    const QByteArray isi = f.read(kBatasUkuran + 1);
    if (isi.size() > kBatasUkuran)
        return GagalBaca::TerlaluBesar;
    if (f.error() != QFileDevice::NoError)
        return GagalBaca::TidakTerbaca;
    auto m = dariTabel(pecahCsv(QString::fromUtf8(isi)));
    if (!m)
        return GagalBaca::BukanTabel;
    return std::move(*m);
}

std::vector<Entri> entri(const Mutasi& m)
{
    std::vector<Entri> out;
    for (qsizetype i = 0; i < m.data.size(); ++i) {
        const QStringList& baris = m.data.at(i);
        const auto nominal = angkaMasuk(baris.value(m.kolom.nominal));
        if (!nominal)
            continue;
        Entri e;
        e.tgl = baris.value(m.kolom.tanggal);
        e.ket = baris.value(m.kolom.keterangan);
        e.nominal = *nominal;
        e.id = QString::number(i) + QLatin1Char('|') + e.tgl + QLatin1Char('|') + e.ket + QLatin1Char('|') +
               teksAngka(e.nominal);
        out.push_back(std::move(e));
    }
    return out;
}

std::vector<Json> invoiceBelumLunas(const Json& reply)
{
    std::vector<Json> out;
    for (const Json& r : json::larik(reply, "data"))
        if (r.is_object() && json::angka(r, "kurangBayar") > 0 && json::teks(r, "status") != QLatin1String("Void"))
            out.push_back(r);
    return out;
}

std::vector<Saran> cocokkan(const std::vector<Json>& invoice, const QString& keterangan, double nominal)
{
    const QString ket = keterangan.toUpper();
    static const QRegularExpression bentukUsaha(QStringLiteral(R"(\b(PT|CV|TBK|PERSERO)\b)"));
    static const QRegularExpression bukanHuruf(QStringLiteral("[^A-Z0-9 ]"));
    static const QRegularExpression spasi(QStringLiteral(R"(\s+)"));
    std::vector<Saran> saran;
    for (std::size_t i = 0; i < invoice.size(); ++i) {
        const Json& inv = invoice[i];
        const double sisa = json::angka(inv, "kurangBayar");
        int skor = 0;
        if (std::fabs(sisa - nominal) < 1)
            skor += 2;
        const QString no = json::teks(inv, "noInvoice");
        if (!no.isEmpty() && ket.contains(no.toUpper()))
            skor += 3;
        QString nama = json::teks(inv, "perusahaan").toUpper();
        nama.replace(bentukUsaha, QStringLiteral(" "));
        nama.replace(bukanHuruf, QStringLiteral(" "));
        const QStringList kata = nama.split(spasi, Qt::SkipEmptyParts);
        if (std::any_of(kata.begin(), kata.end(),
                        [&ket](const QString& k) { return k.size() >= 4 && ket.contains(k); }))
            skor += 1;
        if (skor >= 2 && !(nominal > sisa + 1))
            saran.push_back({static_cast<int>(i), skor});
    }
    std::stable_sort(saran.begin(), saran.end(), [](const Saran& a, const Saran& b) { return a.skor > b.skor; });
    if (saran.size() > 3)
        saran.resize(3);
    return saran;
}

} // namespace mutasi_bank
