/*
 * Flattens the trial balance, balance sheet and profit-and-loss answers into lists of simple rows,
 * and draws such rows as widgets. Each row is a JSON object whose "jenis" names its kind, next to
 * the few values that kind needs. buat makes the widget for a kind with its texts still empty,
 * stamps the kind on it and calls isi; isi can later fill the same widget with another row of that
 * kind. The object names given in buat are how isi finds the labels, so the two must change
 * together.
 */
#include "features/akuntansi/akuntansi_laporan.h"

#include "core/json_nilai.h"
#include "shared/format.h"
#include "shared/warna.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/pilihan_kit.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tile_daftar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace akuntansi_laporan {

namespace {

// A missing total becomes 0, so the row always carries a number.
Json angkaAtauNol(const Json* v)
{
    return Json(v ? json::angka(*v) : 0.0);
}

// Starts a row; "jenis" is the key that buat and isi choose their branch by.
Json baris(const char* jenis)
{
    Json b = Json::object();
    b["jenis"] = jenis;
    return b;
}

// A space of the given height in pixels. isi limits it to 0 to 32, so the 12 and 16 used below
// pass unchanged.
Json jarak(int tinggi)
{
    Json b = baris("jarak");
    b["tinggi"] = tinggi;
    return b;
}

// "D " and the debit when it is above 0, otherwise "K " and the credit: one side per row.
QString sisi(const Json& r)
{
    const double debit = json::angka(r, "debit");
    if (debit > 0)
        return QStringLiteral("D ") + format::formatRupiah(debit);
    return QStringLiteral("K ") + format::formatRupiah(json::angka(r, "kredit"));
}

QString namaAkun(const Json& r)
{
    return json::teks(r, "kodeAkun") + QStringLiteral(", ") + json::teks(r, "namaAkun");
}

// The left widget takes the free width and the right one keeps its own, so amounts stay at the
// right edge in rows of any width.
QWidget* barisKiriKanan(QWidget* kiri, QWidget* kanan, QMargins margin = QMargins(16, 2, 16, 2))
{
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(margin);
    h->setSpacing(12);
    h->addWidget(kiri, 1);
    h->addWidget(kanan, 0, Qt::AlignRight | Qt::AlignVCenter);
    return w;
}

// The object name matters as much as the look: isi finds the label by it when filling the row.
QLabel* label(const QString& teks, int ukuran, int bobot, QRgb warna, const char* nama)
{
    auto* l = teks_label::teksPilih(teks, ukuran, bobot, theme::css(warna));
    l->setObjectName(QLatin1String(nama));
    return l;
}

QWidget* tandaBalance(bool balance)
{
    return label(balance ? QStringLiteral("Balance ✓") : QStringLiteral("TIDAK balance ⚠"), 12, 600,
                 balance ? theme::warna::statusHijau : theme::warna::statusMerah, "tandaBalance");
}

// The flag given here is only a start value; isiTandaBalance sets the real text and colour when
// the row is filled.
QWidget* kolomJudulBalance(const QString& judul, bool balance)
{
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    v->addWidget(label(judul, 15, 700, theme::warna::tinta, "judulTotal"));
    v->addWidget(tandaBalance(balance));
    return w;
}

// The widget passed in must already have a layout, as its margins are changed here.
QWidget* denganGaris(QWidget* isi)
{
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(16, 4, 16, 4);
    v->setSpacing(8);
    v->addWidget(garisPemisah());
    // The frame already has 16 pixels at each side; with the row's own 16 the text would stand 32
    // pixels in, out of line with the other rows.
    isi->layout()->setContentsMargins(0, 0, 0, 0);
    v->addWidget(isi);
    return w;
}

} // namespace

// Appends one group to out: title, accounts, total and a space, so two accounts give five rows. A
// group without accounts adds nothing, not even its title or total. The total is the one received,
// not a sum of the rows.
void grupAkun(std::vector<Json>& out, const QString& judul, const Json& rows, const Json* total)
{
    if (!rows.is_array() || rows.empty())
        return;
    Json j = baris("judulGrup");
    j["judul"] = json::s(judul);
    out.push_back(std::move(j));
    for (const Json& r : rows) {
        Json a = baris("akunGrup");
        a["nama"] = json::s(namaAkun(r));
        a["saldo"] = json::angka(r, "saldo");
        out.push_back(std::move(a));
    }
    Json t = baris("totalGrup");
    t["label"] = json::s(QStringLiteral("Total ") + judul);
    t["jumlah"] = angkaAtauNol(total);
    out.push_back(std::move(t));
    out.push_back(jarak(12));
}

Json totalBaris(const QString& label, const Json* jumlah)
{
    Json t = baris("totalBaris");
    t["label"] = json::s(label);
    t["jumlah"] = angkaAtauNol(jumlah);
    return t;
}

// Without accounts the list stays empty, and no total row is made even if totals were received.
std::vector<Json> barisTrialBalance(const Json& tb)
{
    std::vector<Json> out;
    const Json& rows = json::larik(tb, "baris");
    if (rows.empty())
        return out;
    for (const Json& r : rows) {
        Json a = baris("akunTb");
        a["nama"] = json::s(namaAkun(r));
        // The side is stored as finished text, while the totals stay numbers that isi formats.
        a["sisi"] = json::s(sisi(r));
        out.push_back(std::move(a));
    }
    Json t = baris("totalTb");
    t["debit"] = json::angka(tb, "totalDebit");
    t["kredit"] = json::angka(tb, "totalKredit");
    t["balance"] = json::bendera(tb, "balance");
    out.push_back(std::move(t));
    return out;
}

// Groups without accounts drop out, but the asset total, running result and closing row appear for
// any non-empty object. The totals and the balance flag are taken as received; nothing is added up
// or compared here.
std::vector<Json> barisNeraca(const Json& n)
{
    std::vector<Json> out;
    if (!n.is_object() || n.empty())
        return out;
    grupAkun(out, QStringLiteral("Aset Lancar"), json::larik(n, "asetLancar"), json::ambil(n, "totalAsetLancar"));
    grupAkun(out, QStringLiteral("Aset Tetap"), json::larik(n, "asetTetap"), json::ambil(n, "totalAsetTetap"));
    out.push_back(totalBaris(QStringLiteral("TOTAL ASET"), json::ambil(n, "totalAset")));
    out.push_back(jarak(16));
    grupAkun(out, QStringLiteral("Kewajiban Jangka Pendek"), json::larik(n, "kewajibanPendek"),
             json::ambil(n, "totalKewajibanPendek"));
    grupAkun(out, QStringLiteral("Kewajiban Jangka Panjang"), json::larik(n, "kewajibanPanjang"),
             json::ambil(n, "totalKewajibanPanjang"));
    grupAkun(out, QStringLiteral("Modal"), json::larik(n, "modal"), json::ambil(n, "totalModal"));
    // The running result is one amount without accounts under it, so it uses the plain total row
    // and not a group.
    out.push_back(totalBaris(QStringLiteral("Laba/Rugi Berjalan"), json::ambil(n, "labaRugiBerjalan")));
    Json p = baris("penutupNeraca");
    p["jumlah"] = json::angka(n, "totalKewajibanModal");
    p["balance"] = json::bendera(n, "balance");
    out.push_back(std::move(p));
    return out;
}

std::vector<Json> barisLabaRugi(const Json& lr)
{
    std::vector<Json> out;
    if (!lr.is_object() || lr.empty())
        return out;
    grupAkun(out, QStringLiteral("Pendapatan"), json::larik(lr, "pendapatan"), json::ambil(lr, "totalPendapatan"));
    grupAkun(out, QStringLiteral("Beban"), json::larik(lr, "beban"), json::ambil(lr, "totalBeban"));
    Json h = baris("hasilLabaRugi");
    // The sign is kept here; isi turns it into the label, the colour and an amount without a
    // minus.
    h["nilai"] = json::angka(lr, "labaRugiBersih");
    out.push_back(std::move(h));
    return out;
}

namespace {

// The kind of report row a widget was made for: it is filled again only with rows of that kind (any other kind
// is a space).
const char* const kJenisBaris = "kasoraJenisLaporan";

// Maps a kind without a branch of its own to "jarak". A new kind must be added to this list as
// well as to buat and isi, else its widget is stamped as a space and isi only sets its height.
QString jenisBaris(const QString& jenis)
{
    static const QStringList kDikenal{QStringLiteral("akunTb"),        QStringLiteral("totalTb"),
                                      QStringLiteral("judulGrup"),     QStringLiteral("akunGrup"),
                                      QStringLiteral("totalGrup"),     QStringLiteral("totalBaris"),
                                      QStringLiteral("penutupNeraca"), QStringLiteral("hasilLabaRugi")};
    return kDikenal.contains(jenis) ? jenis : QStringLiteral("jarak");
}

} // namespace

// Makes the widget with empty texts and lets isi fill it, so a new widget and a reused one get
// their content by the same path.
QWidget* buat(const Json& r)
{
    const QString jenis = json::teks(r, "jenis");
    QWidget* w = nullptr;
    const QRgb tinta = theme::warna::tinta;
    if (jenis == QLatin1String("akunTb")) {
        auto* tile = new TileDaftar(nullptr, QString(), QString(), label(QString(), 14, 700, tinta, "sisiAkun"), true);
        tile->setObjectName(QStringLiteral("barisTrialBalance"));
        // isi casts the card's child back to TileDaftar without a check, so the tile must stay the
        // card's direct content.
        w = new NeuCard(tile);
        w->setObjectName(QStringLiteral("kartuTrialBalance"));
    } else if (jenis == QLatin1String("totalTb")) {
        auto* kanan = label(QString(), 14, 700, tinta, "totalTrialBalance");
        kanan->setAlignment(Qt::AlignRight);
        w = denganGaris(barisKiriKanan(kolomJudulBalance(QStringLiteral("Total"), false), kanan));
        w->setObjectName(QStringLiteral("barisTotalTrialBalance"));
    } else if (jenis == QLatin1String("judulGrup")) {
        // Here the label itself is the whole row, with no container around it.
        w = label(QString(), 15, 700, theme::warna::primer, "judulGrup");
        w->setContentsMargins(16, 0, 16, 4);
    } else if (jenis == QLatin1String("akunGrup")) {
        auto* kiri = new LabelPotong;
        kiri->setObjectName(QStringLiteral("namaAkunGrup"));
        w = barisKiriKanan(kiri, label(QString(), 13, 400, tinta, "saldoAkun"));
        w->setObjectName(QStringLiteral("barisAkunGrup"));
    } else if (jenis == QLatin1String("totalGrup")) {
        w = denganGaris(barisKiriKanan(label(QString(), 13, 700, tinta, "labelTotalGrup"),
                                       label(QString(), 13, 700, tinta, "jumlahTotalGrup")));
        w->setObjectName(QStringLiteral("barisTotalGrup"));
    } else if (jenis == QLatin1String("totalBaris")) {
        w = barisKiriKanan(label(QString(), 14, 700, tinta, "labelTotalBaris"),
                           label(QString(), 14, 700, theme::warna::primer, "jumlahTotalBaris"), QMargins(16, 4, 16, 4));
        w->setObjectName(QStringLiteral("barisTotal"));
    } else if (jenis == QLatin1String("penutupNeraca")) {
        w = denganGaris(barisKiriKanan(kolomJudulBalance(QStringLiteral("TOTAL KEWAJIBAN + MODAL"), false),
                                       label(QString(), 14, 700, tinta, "jumlahPenutup")));
        w->setObjectName(QStringLiteral("barisPenutupNeraca"));
    } else if (jenis == QLatin1String("hasilLabaRugi")) {
        w = denganGaris(barisKiriKanan(label(QString(), 15, 700, tinta, "labelHasil"),
                                       label(QString(), 18, 700, theme::warna::statusHijau, "jumlahHasil")));
        w->setObjectName(QStringLiteral("barisHasilLabaRugi"));
    } else {
        w = new QWidget;
        w->setObjectName(QStringLiteral("jarakLaporan"));
    }
    // The stamp must be set before isi runs: isi compares it with the row's kind and would
    // otherwise return false and leave the widget empty.
    w->setProperty(kJenisBaris, jenisBaris(jenis));
    isi(w, r);
    return w;
}

namespace {

// findChild searches only below a widget, so w itself is tested first; the group title needs this
// because its label is the row.
void setelLabelLaporan(QWidget* w, const char* nama, const QString& teks)
{
    auto* l = qobject_cast<QLabel*>(w) && w->objectName() == QLatin1String(nama)
                  ? static_cast<QLabel*>(w)
                  : w->findChild<QLabel*>(QLatin1String(nama));
    teks_label::setel(l, teks);
}

// Setting a style sheet makes Qt work out the widget's style again, so it is skipped when the
// colour is already right.
void warnaiLabelLaporan(QLabel* l, QRgb warna)
{
    const QString gaya = QStringLiteral("color: %1;").arg(theme::css(warna));
    if (l->styleSheet() != gaya)
        l->setStyleSheet(gaya);
}

// Text and colour are set together on every fill, since a reused widget may still show the
// opposite result.
void isiTandaBalance(QWidget* w, bool balance)
{
    auto* tanda = w->findChild<QLabel*>(QStringLiteral("tandaBalance"));
    teks_label::setel(tanda, balance ? QStringLiteral("Balance ✓") : QStringLiteral("TIDAK balance ⚠"));
    warnaiLabelLaporan(tanda, balance ? theme::warna::statusHijau : theme::warna::statusMerah);
}

} // namespace

// Returns false, with the widget untouched, when it was made for another kind. A widget that buat
// did not make has no stamp and reads as an empty text, which jenisBaris never returns, so it is
// refused too.
bool isi(QWidget* w, const Json& r)
{
    const QString jenis = jenisBaris(json::teks(r, "jenis"));
    if (w->property(kJenisBaris).toString() != jenis)
        return false;
    if (jenis == QLatin1String("akunTb")) {
        // The casts rest on the stamp checked above: a widget stamped "akunTb" was built as a card
        // holding a tile.
        static_cast<TileDaftar*>(static_cast<NeuCard*>(w)->child())->setTeks(json::teks(r, "nama"), QString());
        setelLabelLaporan(w, "sisiAkun", json::teks(r, "sisi"));
    } else if (jenis == QLatin1String("totalTb")) {
        // Both totals share one label, debit on the first line and credit on the second.
        setelLabelLaporan(w, "totalTrialBalance",
                          QStringLiteral("D ") + format::formatRupiah(json::angka(r, "debit")) + QLatin1Char('\n') +
                              QStringLiteral("K ") + format::formatRupiah(json::angka(r, "kredit")));
        isiTandaBalance(w, json::bendera(r, "balance"));
    } else if (jenis == QLatin1String("judulGrup")) {
        setelLabelLaporan(w, "judulGrup", json::teks(r, "judul"));
    } else if (jenis == QLatin1String("akunGrup")) {
        setelLabelLaporan(w, "namaAkunGrup", json::teks(r, "nama"));
        setelLabelLaporan(w, "saldoAkun", format::formatRupiah(json::angka(r, "saldo")));
    } else if (jenis == QLatin1String("totalGrup") || jenis == QLatin1String("totalBaris")) {
        // Both kinds of total carry the same keys and differ only in the names of their labels.
        const bool grup = jenis == QLatin1String("totalGrup");
        setelLabelLaporan(w, grup ? "labelTotalGrup" : "labelTotalBaris", json::teks(r, "label"));
        setelLabelLaporan(w, grup ? "jumlahTotalGrup" : "jumlahTotalBaris",
                          format::formatRupiah(json::angka(r, "jumlah")));
    } else if (jenis == QLatin1String("penutupNeraca")) {
        setelLabelLaporan(w, "jumlahPenutup", format::formatRupiah(json::angka(r, "jumlah")));
        isiTandaBalance(w, json::bendera(r, "balance"));
    } else if (jenis == QLatin1String("hasilLabaRugi")) {
        const double nilai = json::angka(r, "nilai");
        // Zero counts as a profit. A value of -250000 shows "Rugi Bersih" with 250000 in red; the
        // label carries the sign, so the amount is made positive.
        const bool laba = nilai >= 0;
        setelLabelLaporan(w, "labelHasil", laba ? QStringLiteral("Laba Bersih") : QStringLiteral("Rugi Bersih"));
        setelLabelLaporan(w, "jumlahHasil", format::formatRupiah(std::abs(nilai)));
        warnaiLabelLaporan(w->findChild<QLabel*>(QStringLiteral("jumlahHasil")),
                           laba ? theme::warna::statusHijau : theme::warna::statusMerah);
    } else {
        // The height is limited while still 64 bits wide, so a huge value cannot overflow the int:
        // 12 stays 12, 500 becomes 32 and -5 becomes 0.
        w->setFixedHeight(static_cast<int>(std::max<qint64>(0, std::min<qint64>(32, json::bulat(r, "tinggi")))));
    }
    return true;
}

} // namespace akuntansi_laporan
