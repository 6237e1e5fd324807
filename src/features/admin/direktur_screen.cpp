#include "features/admin/direktur_screen.h"

#include "features/admin/admin_kartu.h"
#include "features/admin/admin_provider.h"
#include "shared/format.h"
#include "shared/ikon.h"
#include "shared/warna.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tile_daftar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>

using format::atauStrip;

namespace direktur {

int kolomGrid(int lebarJendela)
{
    return std::clamp(lebarJendela / 300, 2, 4);
}

QString nilaiKartu(const Json& kartu)
{
    if (json::teks(kartu, "tipe") == QLatin1String("uang"))
        return format::formatRupiah(json::angka(kartu, "nilai"));
    return json::teks(kartu, "nilai");
}

QColor warnaKartu(const Json& kartu)
{
    const QString w = json::teks(kartu, "warna");
    if (w == QLatin1String("danger"))
        return theme::c(theme::warna::statusMerah);
    if (w == QLatin1String("warning"))
        return theme::c(theme::warna::statusOranye);
    return theme::c(theme::warna::primer);
}

} // namespace direktur

namespace {

// The page is one list of parts; each part is a row of this kind.
Json bagian(const char* jenis, const Json& isi = Json())
{
    Json b = Json::object();
    b["_jenis"] = jenis;
    b["isi"] = isi;
    return b;
}

} // namespace

DirekturScreen::DirekturScreen(Layanan& layanan, QWidget* parent)
    : QWidget(parent)
    , ctrl_(direkturControllerProvider(layanan))
{
    setObjectName(QStringLiteral("direkturScreen"));
    // An overview with nothing in it is an empty page, without a sentence.
    halaman_ = new HalamanDaftar(QStringLiteral("Pantau Keuangan"), QString());
    halaman_->setMuat([this] { return ctrl_.muat(); });
    halaman_->setKembaliOtomatis();
    halaman_->setPembuatKartu([this](const Json& r, int) { return buatBaris(r); });
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(halaman_);
    connect(&ctrl_, &DirekturController::berubah, this, &DirekturScreen::tampilkan);
    tampilkan();
}

void DirekturScreen::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    const QWidget* jendela = window();
    const int kolom = direktur::kolomGrid(jendela ? jendela->width() : width());
    if (kolom != kolom_) {
        kolom_ = kolom;
        tampilkan();
    }
}

void DirekturScreen::tampilkan()
{
    const DirekturState& s = ctrl_.state();
    kolom_ = direktur::kolomGrid(window() ? window()->width() : width());
    std::vector<Json> rows;
    if (!s.periode.isEmpty())
        rows.push_back(bagian("periode"));
    // The headline grid goes into the list one line of cards at a time, so that lines are made only in view.
    for (size_t i = 0; i < s.kartu.size(); i += static_cast<size_t>(kolom_))
        rows.push_back(bagian("grid", Json(static_cast<qint64>(i))));
    if (s.nilaiAktif || s.galatAset)
        rows.push_back(bagian("aset"));
    const auto seksi = [&rows](const char* judul, const char* jenis, const std::vector<Json>& isi) {
        if (isi.empty())
            return;
        rows.push_back(bagian("judul", Json(judul)));
        for (const Json& r : isi)
            rows.push_back(bagian(jenis, r));
    };
    seksi("Pengeluaran per Divisi", "divisi", s.perDivisi);
    seksi("Top 5 Kategori", "kategori", s.kategori);
    seksi("Menunggu Approval", "menunggu", s.menunggu);
    // While loading only the spinner shows; the held figures come back when the load ends.
    halaman_->tampilkan(s.loading, s.error, s.loading ? std::vector<Json>{} : std::move(rows));
}

QWidget* DirekturScreen::buatBaris(const Json& baris)
{
    const DirekturState& s = ctrl_.state();
    const QString jenis = json::teks(baris, "_jenis");
    const Json& isi = json::ambil(baris, "isi") ? *json::ambil(baris, "isi") : baris;
    if (jenis == QLatin1String("periode")) {
        auto* l = teks_label::teks(QStringLiteral("Periode: ") + s.periode, 12, 400, teks_label::abu());
        l->setObjectName(QStringLiteral("periode"));
        l->setContentsMargins(16, 4, 16, 4);
        return l;
    }
    if (jenis == QLatin1String("grid"))
        return barisGrid(static_cast<size_t>(json::bulat(isi)));
    if (jenis == QLatin1String("aset")) {
        auto* w = new QWidget;
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(16, 12, 16, 12);
        h->setSpacing(12);
        h->addWidget(ikon::label(u"inventory_2", 28, theme::c(theme::warna::primer)));
        auto* teks = new QVBoxLayout;
        teks->addWidget(teks_label::teks(QStringLiteral("Nilai Aset Aktif"), 14, 600));
        if (s.galatAset) {
            // The summary failed: the card says why instead of figures it does not have.
            auto* galat = teks_label::teks(*s.galatAset, 12, 400,
                                           QStringLiteral("color: %1;").arg(theme::css(theme::warna::galat)));
            galat->setObjectName(QStringLiteral("galatAset"));
            teks->addWidget(galat);
            h->addLayout(teks, 1);
        } else {
            auto* sub = teks_label::teks(QString::number(s.jumlahAktif.value_or(0)) + QStringLiteral(" aset"), 12, 400,
                                         teks_label::abu());
            sub->setObjectName(QStringLiteral("jumlahAset"));
            teks->addWidget(sub);
            h->addLayout(teks, 1);
            auto* nilai = teks_label::teksPilih(format::formatRupiah(s.nilaiAktif.value_or(0)), 15, 700,
                                                theme::css(theme::warna::primer));
            nilai->setObjectName(QStringLiteral("nilaiAset"));
            nilai->setWordWrap(false);
            h->addWidget(nilai);
        }
        auto* kartu = new NeuCard(w);
        kartu->setObjectName(QStringLiteral("kartuAset"));
        return kartu;
    }
    if (jenis == QLatin1String("judul"))
        return admin_kartu::judulBagian(json::teks(isi));
    if (jenis == QLatin1String("divisi"))
        return _baris(atauStrip(json::teks(isi, "divisi")), json::angka(isi, "total"), {});
    if (jenis == QLatin1String("kategori")) {
        const auto persen = json::teksOpsional(isi, "persen");
        return _baris(atauStrip(json::teks(isi, "nama")), json::angka(isi, "total"),
                      persen ? *persen + QLatin1Char('%') : QString());
    }
    // A waiting document: no action.
    const QString sub = atauStrip(json::teks(isi, "jenis")) + QLatin1Char(' ') + json::teks(isi, "no") +
                        QStringLiteral(" · ") + atauStrip(json::teks(isi, "pemohon")) + QStringLiteral(" · diminta ") +
                        atauStrip(json::teks(isi, "diminta"));
    auto* kartu = admin_kartu::ringkas(atauStrip(json::teks(isi, "judul")), {sub});
    kartu->setObjectName(QStringLiteral("kartuMenunggu"));
    return kartu;
}

QWidget* DirekturScreen::barisGrid(size_t mulai)
{
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("gridKartu"));
    w->setProperty("kolom", kolom_);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(10, 0, 10, 0);
    h->setSpacing(10);
    const auto& kartu = ctrl_.state().kartu;
    for (size_t i = mulai; i < mulai + static_cast<size_t>(kolom_); ++i) {
        // Equal columns: a short last line keeps empty cells.
        QWidget* sel = i < kartu.size() ? _kartu(kartu[i]) : new QWidget;
        h->addWidget(sel, 1);
    }
    return w;
}

QWidget* DirekturScreen::_kartu(const Json& kartu)
{
    auto* isi = new QWidget;
    auto* v = new QVBoxLayout(isi);
    v->setContentsMargins(16, 12, 16, 12);
    v->setSpacing(4);
    auto* label = teks_label::teks(json::teks(kartu, "label"), 12, 400, teks_label::abu());
    label->setObjectName(QStringLiteral("kartuLabel"));
    v->addWidget(label);
    // One line, cut with an ellipsis when the card is narrower than the value.
    auto* nilai = new LabelPotong(direktur::nilaiKartu(kartu));
    nilai->setTextFormat(Qt::PlainText);
    nilai->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    nilai->setObjectName(QStringLiteral("kartuNilai"));
    nilai->setStyleSheet(QStringLiteral("color: %1; font-size: 18px; font-weight: 700;")
                             .arg(theme::css(direktur::warnaKartu(kartu).rgba())));
    v->addWidget(nilai);
    return new NeuCard(isi);
}

QWidget* DirekturScreen::_baris(const QString& nama, double total, const QString& catatan)
{
    return admin_kartu::namaJumlah(nama, format::formatRupiah(total), catatan);
}
