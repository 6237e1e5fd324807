/*
 * Lays out the director's figures as one list of unlike rows. tampilkan turns the controller's
 * state into Json rows tagged with a kind; buatBaris makes the widget for a kind and isiBaris
 * fills it, or refuses a widget of another kind. Division, category and waiting rows carry their
 * data, while period, asset and grid rows read the controller's state when filled. The column
 * count kolom_ both cuts the headline cards into lines and sets the cells per line, so a change of
 * it rebuilds the list.
 */
#include "features/admin/direktur_screen.h"

#include "features/admin/admin_kartu.h"
#include "features/admin/admin_provider.h"
#include "shared/format.h"
#include "shared/ikon.h"
#include "shared/warna.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/kartu_baris.h"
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

// One column per 300 pixels by whole division, held between 2 and 4: 500 gives 1 and so 2, 1000
// gives 3, 1600 gives 5 and so 4. The lower bound also keeps the step of the grid loop in
// tampilkan from being zero, which would never end.
int kolomGrid(int lebarJendela)
{
    return std::clamp(lebarJendela / 300, 2, 4);
}

// Money is formatted from the number; any other kind is shown as the server's text, so a count of
// 12 stays "12".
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
    halaman_ = new HalamanDaftar(layanan, QStringLiteral("direktur:"), QStringLiteral("Pantau Keuangan"), QString());
    halaman_->setMuat([this] { return ctrl_.muat(); });
    halaman_->setKembaliOtomatis();
    halaman_->setPembuatKartu([this](const Json& r, int) { return buatBaris(r); });
    halaman_->setPengisiKartu([this](const Json& r, int, QWidget* w) { return isiBaris(r, w); });
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(halaman_);
    connect(&ctrl_, &DirekturController::berubah, this, &DirekturScreen::tampilkan);
    // The screen may not be in its final window yet, so the column count taken here is provisional
    // until resizeEvent compares it again.
    tampilkan();
}

void DirekturScreen::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The window's width counts, not this screen's. The list is rebuilt only when the count
    // changes: going from 1000 to 1100 pixels stays at 3 columns, while 1200 gives 4.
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
    // Taken afresh because the rows below are cut by it and isiGrid later compares against it.
    // With 3 columns, 7 cards make lines that start at 0, 3 and 6.
    kolom_ = direktur::kolomGrid(window() ? window()->width() : width());
    std::vector<Json> rows;
    if (!s.periode.isEmpty())
        rows.push_back(bagian("periode"));
    // The headline grid goes into the list one line of cards at a time, so that lines are made only in view.
    for (size_t i = 0; i < s.kartu.size(); i += static_cast<size_t>(kolom_))
        rows.push_back(bagian("grid", Json(static_cast<qint64>(i))));
    // Either a figure or a reason for its absence earns the asset row; with neither, it stays out.
    if (s.nilaiAktif || s.galatAset)
        rows.push_back(bagian("aset"));
    // A heading goes in together with its rows, so an empty section leaves no lone title.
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

// The tag picks an empty widget and isiBaris then fills it, so new and reused rows take one path.
// Object names must be set before that call, since isiBaris checks them. A tag not named in the
// branches gets the waiting-document card.
QWidget* DirekturScreen::buatBaris(const Json& baris)
{
    const QString jenis = json::teks(baris, "_jenis");
    QWidget* w = nullptr;
    if (jenis == QLatin1String("periode")) {
        w = teks_label::teks(QString(), 12, 400, teks_label::abu());
        w->setObjectName(QStringLiteral("periode"));
        w->setContentsMargins(16, 4, 16, 4);
    } else if (jenis == QLatin1String("grid")) {
        w = barisGrid();
    } else if (jenis == QLatin1String("aset")) {
        w = _kartuAset();
    } else if (jenis == QLatin1String("judul")) {
        w = admin_kartu::judulBagian(QString());
    } else if (jenis == QLatin1String("divisi") || jenis == QLatin1String("kategori")) {
        w = admin_kartu::namaJumlah(QString(), QString());
    } else {
        w = admin_kartu::ringkas(QString(), {});
        w->setObjectName(QStringLiteral("kartuMenunggu"));
    }
    isiBaris(baris, w);
    return w;
}

// Each kind of row is filled in a widget of its own kind only.
bool DirekturScreen::isiBaris(const Json& baris, QWidget* w)
{
    const DirekturState& s = ctrl_.state();
    const QString jenis = json::teks(baris, "_jenis");
    const Json& isi = json::ambil(baris, "isi") ? *json::ambil(baris, "isi") : baris;
    if (jenis == QLatin1String("periode")) {
        // Checks the name too, as another kind of row could also be a QLabel.
        auto* l = w->objectName() == QLatin1String("periode") ? qobject_cast<QLabel*>(w) : nullptr;
        if (l)
            teks_label::setel(l, QStringLiteral("Periode: ") + s.periode);
        return l;
    }
    // For a grid line isi is the index of its first card, not the card.
    if (jenis == QLatin1String("grid"))
        return isiGrid(static_cast<size_t>(json::bulat(isi)), w);
    if (jenis == QLatin1String("aset"))
        return isiAset(w);
    if (jenis == QLatin1String("judul"))
        return admin_kartu::isiJudulBagian(w, json::teks(isi));
    if (jenis == QLatin1String("divisi"))
        return admin_kartu::isiNamaJumlah(w, atauStrip(json::teks(isi, "divisi")),
                                          format::formatRupiah(json::angka(isi, "total")));
    if (jenis == QLatin1String("kategori")) {
        const auto persen = json::teksOpsional(isi, "persen");
        return admin_kartu::isiNamaJumlah(w, atauStrip(json::teks(isi, "nama")),
                                          format::formatRupiah(json::angka(isi, "total")),
                                          persen ? *persen + QLatin1Char('%') : QString());
    }
    // A waiting document: no action.
    if (w->objectName() != QLatin1String("kartuMenunggu"))
        return false;
    const QString sub = atauStrip(json::teks(isi, "jenis")) + QLatin1Char(' ') + json::teks(isi, "no") +
                        QStringLiteral(" · ") + atauStrip(json::teks(isi, "pemohon")) + QStringLiteral(" · diminta ") +
                        atauStrip(json::teks(isi, "diminta"));
    return admin_kartu::isiRingkas(w, atauStrip(json::teks(isi, "judul")), {sub});
}

// isiAset finds the parts by position: in the outer row the icon is 0, the text column 1 and the
// value 2; in the column the title is 0, the error 1 and the count 2. Change the order in both
// places.
QWidget* DirekturScreen::_kartuAset()
{
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(16, 12, 16, 12);
    h->setSpacing(12);
    h->addWidget(ikon::label(u"inventory_2", 28, theme::c(theme::warna::primer)));
    auto* teks = new QVBoxLayout;
    teks->addWidget(teks_label::teks(QStringLiteral("Nilai Aset Aktif"), 14, 600));
    teks->addWidget(
        teks_label::teks(QString(), 12, 400, QStringLiteral("color: %1;").arg(theme::css(theme::warna::galat))));
    teks->addWidget(teks_label::teks(QString(), 12, 400, teks_label::abu()));
    h->addLayout(teks, 1);
    auto* nilai = teks_label::teksPilih(QString(), 15, 700, theme::css(theme::warna::primer));
    nilai->setWordWrap(false);
    h->addWidget(nilai);
    auto* kartu = new NeuCard(w);
    kartu->setObjectName(QStringLiteral("kartuAset"));
    return kartu;
}

bool DirekturScreen::isiAset(QWidget* w)
{
    QWidget* isi = kartu_baris::isiBernama(w, QLatin1String("kartuAset"));
    if (!isi)
        return false;
    const DirekturState& s = ctrl_.state();
    QLayout* h = isi->layout();
    QLayout* teks = h->itemAt(1)->layout();
    auto* galat = static_cast<QLabel*>(teks->itemAt(1)->widget());
    auto* sub = static_cast<QLabel*>(teks->itemAt(2)->widget());
    auto* nilai = static_cast<QLabel*>(h->itemAt(2)->widget());
    // The summary failed: the card says why instead of figures it does not have.
    teks_label::setel(galat, s.galatAset.value_or(QString()));
    teks_label::setel(sub, QString::number(s.jumlahAktif.value_or(0)) + QStringLiteral(" aset"));
    teks_label::setel(nilai, format::formatRupiah(s.nilaiAktif.value_or(0)));
    // Error and figures exclude each other, and all three are switched on each fill so that a
    // reused card recovers from an earlier failure.
    kartu_baris::tampilkanBagian(galat, s.galatAset.has_value(), "galatAset");
    kartu_baris::tampilkanBagian(sub, !s.galatAset, "jumlahAset");
    kartu_baris::tampilkanBagian(nilai, !s.galatAset, "nilaiAset");
    return true;
}

// Makes one cell per column and notes the count on the widget, where isiGrid reads it to recognise
// a line built for another width.
QWidget* DirekturScreen::barisGrid()
{
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("gridKartu"));
    w->setProperty("kolom", kolom_);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(10, 0, 10, 0);
    h->setSpacing(10);
    for (int i = 0; i < kolom_; ++i)
        h->addWidget(_kartu(), 1);
    return w;
}

// Refuses a line built for another number of columns, since the loop below takes one cell per
// column by position. With 7 cards and 3 columns, the line starting at 6 fills its first cell and
// hides the other two.
bool DirekturScreen::isiGrid(size_t mulai, QWidget* w)
{
    if (w->objectName() != QLatin1String("gridKartu") || w->property("kolom").toInt() != kolom_)
        return false;
    const auto& kartu = ctrl_.state().kartu;
    QLayout* h = w->layout();
    for (int k = 0; k < kolom_; ++k) {
        auto* sel = static_cast<NeuCard*>(h->itemAt(k)->widget());
        const size_t i = mulai + static_cast<size_t>(k);
        // Equal columns: a short last line keeps empty cells.
        const bool ada = i < kartu.size();
        sel->setVisible(ada);
        QLayout* v = sel->child()->layout();
        auto* label = static_cast<QLabel*>(v->itemAt(0)->widget());
        auto* nilai = static_cast<QLabel*>(v->itemAt(1)->widget());
        // Hidden cells lose their names, so a lookup by name finds shown cards alone; Qt's child
        // search does not skip hidden widgets.
        label->setObjectName(ada ? QStringLiteral("kartuLabel") : QString());
        nilai->setObjectName(ada ? QStringLiteral("kartuNilai") : QString());
        if (!ada)
            continue;
        teks_label::setel(label, json::teks(kartu[i], "label"));
        teks_label::setel(nilai, direktur::nilaiKartu(kartu[i]));
        const QString gaya = QStringLiteral("color: %1; font-size: 18px; font-weight: 700;")
                                 .arg(theme::css(direktur::warnaKartu(kartu[i]).rgba()));
        // Setting a style sheet makes Qt restyle the widget, so an unchanged one is left alone
        // when cards are refilled.
        if (nilai->styleSheet() != gaya)
            nilai->setStyleSheet(gaya);
    }
    return true;
}

// A headline card of the grid, made empty for isiGrid.
QWidget* DirekturScreen::_kartu()
{
    auto* isi = new QWidget;
    auto* v = new QVBoxLayout(isi);
    v->setContentsMargins(16, 12, 16, 12);
    v->setSpacing(4);
    v->addWidget(teks_label::teks(QString(), 12, 400, teks_label::abu()));
    // One line, cut with an ellipsis when the card is narrower than the value.
    auto* nilai = new LabelPotong;
    nilai->setTextFormat(Qt::PlainText);
    nilai->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    v->addWidget(nilai);
    auto* kartu = new NeuCard(isi);
    QSizePolicy p = kartu->sizePolicy();
    // Without this a hidden cell would drop out of the layout and the cards of a short last line
    // would widen.
    p.setRetainSizeWhenHidden(true);
    kartu->setSizePolicy(p);
    return kartu;
}
