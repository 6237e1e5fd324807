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

Json angkaAtauNol(const Json* v)
{
    return Json(v ? json::angka(*v) : 0.0);
}

Json baris(const char* jenis)
{
    Json b = Json::object();
    b["jenis"] = jenis;
    return b;
}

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

QWidget* denganGaris(QWidget* isi)
{
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(16, 4, 16, 4);
    v->setSpacing(8);
    v->addWidget(garisPemisah());
    isi->layout()->setContentsMargins(0, 0, 0, 0);
    v->addWidget(isi);
    return w;
}

} // namespace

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

std::vector<Json> barisTrialBalance(const Json& tb)
{
    std::vector<Json> out;
    const Json& rows = json::larik(tb, "baris");
    if (rows.empty())
        return out;
    for (const Json& r : rows) {
        Json a = baris("akunTb");
        a["nama"] = json::s(namaAkun(r));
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
    h["nilai"] = json::angka(lr, "labaRugiBersih");
    out.push_back(std::move(h));
    return out;
}

QWidget* buat(const Json& r)
{
    const QString jenis = json::teks(r, "jenis");
    if (jenis == QLatin1String("akunTb")) {
        auto* kanan = label(json::teks(r, "sisi"), 14, 700, theme::warna::tinta, "sisiAkun");
        auto* tile = new TileDaftar(nullptr, json::teks(r, "nama"), QString(), kanan, true);
        tile->setObjectName(QStringLiteral("barisTrialBalance"));
        auto* kartu = new NeuCard(tile);
        kartu->setObjectName(QStringLiteral("kartuTrialBalance"));
        return kartu;
    }
    if (jenis == QLatin1String("totalTb")) {
        auto* kanan = label(QStringLiteral("D ") + format::formatRupiah(json::angka(r, "debit")) + QLatin1Char('\n') +
                                QStringLiteral("K ") + format::formatRupiah(json::angka(r, "kredit")),
                            14, 700, theme::warna::tinta, "totalTrialBalance");
        kanan->setAlignment(Qt::AlignRight);
        auto* w =
            denganGaris(barisKiriKanan(kolomJudulBalance(QStringLiteral("Total"), json::bendera(r, "balance")), kanan));
        w->setObjectName(QStringLiteral("barisTotalTrialBalance"));
        return w;
    }
    if (jenis == QLatin1String("judulGrup")) {
        auto* l = label(json::teks(r, "judul"), 15, 700, theme::warna::primer, "judulGrup");
        l->setContentsMargins(16, 0, 16, 4);
        return l;
    }
    if (jenis == QLatin1String("akunGrup")) {
        auto* kiri = new LabelPotong(json::teks(r, "nama"));
        kiri->setObjectName(QStringLiteral("namaAkunGrup"));
        auto* w = barisKiriKanan(
            kiri, label(format::formatRupiah(json::angka(r, "saldo")), 13, 400, theme::warna::tinta, "saldoAkun"));
        w->setObjectName(QStringLiteral("barisAkunGrup"));
        return w;
    }
    if (jenis == QLatin1String("totalGrup")) {
        auto* w = denganGaris(barisKiriKanan(
            label(json::teks(r, "label"), 13, 700, theme::warna::tinta, "labelTotalGrup"),
            label(format::formatRupiah(json::angka(r, "jumlah")), 13, 700, theme::warna::tinta, "jumlahTotalGrup")));
        w->setObjectName(QStringLiteral("barisTotalGrup"));
        return w;
    }
    if (jenis == QLatin1String("totalBaris")) {
        auto* w = barisKiriKanan(
            label(json::teks(r, "label"), 14, 700, theme::warna::tinta, "labelTotalBaris"),
            label(format::formatRupiah(json::angka(r, "jumlah")), 14, 700, theme::warna::primer, "jumlahTotalBaris"),
            QMargins(16, 4, 16, 4));
        w->setObjectName(QStringLiteral("barisTotal"));
        return w;
    }
    if (jenis == QLatin1String("penutupNeraca")) {
        auto* w = denganGaris(barisKiriKanan(
            kolomJudulBalance(QStringLiteral("TOTAL KEWAJIBAN + MODAL"), json::bendera(r, "balance")),
            label(format::formatRupiah(json::angka(r, "jumlah")), 14, 700, theme::warna::tinta, "jumlahPenutup")));
        w->setObjectName(QStringLiteral("barisPenutupNeraca"));
        return w;
    }
    if (jenis == QLatin1String("hasilLabaRugi")) {
        const double nilai = json::angka(r, "nilai");
        const bool laba = nilai >= 0;
        auto* w = denganGaris(
            barisKiriKanan(label(laba ? QStringLiteral("Laba Bersih") : QStringLiteral("Rugi Bersih"), 15, 700,
                                 theme::warna::tinta, "labelHasil"),
                           label(format::formatRupiah(std::abs(nilai)), 18, 700,
                                 laba ? theme::warna::statusHijau : theme::warna::statusMerah, "jumlahHasil")));
        w->setObjectName(QStringLiteral("barisHasilLabaRugi"));
        return w;
    }
    auto* kosong = new QWidget;
    kosong->setObjectName(QStringLiteral("jarakLaporan"));
    kosong->setFixedHeight(static_cast<int>(std::max<qint64>(0, std::min<qint64>(32, json::bulat(r, "tinggi")))));
    return kosong;
}

} // namespace akuntansi_laporan
