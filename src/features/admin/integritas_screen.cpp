/*
 * Shows the results of a run of checks as a scrolling list and lets the user start the run again
 * with a floating button. The controller signals berubah, tampilkan turns its state into rows, and
 * the list page calls back into buatBaris to make a widget or isiBaris to refill one. Two kinds of
 * row take this path, a line with the time of the run and a card per check, and a widget's object
 * name tells which kind it is. Making and refilling end in the same filling code, so every part of
 * a reused widget has to be set again, whatever it showed before.
 */
#include "features/admin/integritas_screen.h"

#include "features/admin/admin_kartu.h"
#include "features/admin/admin_provider.h"
#include "shared/format.h"
#include "shared/ikon.h"
#include "shared/warna.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/kartu_baris.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tile_lipat.h"
#include "shared/widgets/tombol_melayang.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using format::atauStrip;

namespace {

HalamanDaftar* pasangHalamanIntegritas(QWidget* layar, Layanan& layanan, const QString& judul)
{
    // Made without a parent: adding it to the layout of layar reparents it, so layar owns and
    // deletes it.
    auto* h = new HalamanDaftar(layanan, QStringLiteral("integritas:"), judul, QString());
    h->setKembaliOtomatis();
    auto* l = new QVBoxLayout(layar);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(h);
    return h;
}

// A check's number of findings: a missing or odd value counts as 0, a fraction is cut.
qint64 jumlahTemuan(const Json& cek)
{
    return json::bulat(cek, "jumlah");
}

} // namespace

IntegritasScreen::IntegritasScreen(Layanan& layanan, QWidget* parent)
    : QWidget(parent)
    , ctrl_(integritasControllerProvider(layanan))
{
    setObjectName(QStringLiteral("integritasScreen"));
    halaman_ = pasangHalamanIntegritas(this, layanan, QStringLiteral("Integritas Data"));
    halaman_->setMuat([this] { return ctrl_.jalankanCek(); });
    halaman_->setPembuatKartu([this](const Json& r, int) { return buatBaris(r); });
    halaman_->setPengisiKartu([](const Json& r, int, QWidget* w) { return isiBaris(r, w); });
    fab_ = new TombolMelayang(this, QStringLiteral("Cek Ulang"), QStringLiteral("refresh"));
    fab_->tombol()->setObjectName(QStringLiteral("tombolCekUlang"));
    fab_->beriRuang(halaman_);
    // The state is asked again at the click, so a click that arrives while a run is loading starts
    // no second one.
    connect(fab_->tombol(), &QPushButton::clicked, this, [this] {
        if (!ctrl_.state().loading)
            ctrl_.jalankanCek();
    });
    connect(&ctrl_, &IntegritasController::berubah, this, &IntegritasScreen::tampilkan);
    // berubah reports only later changes, so the state the controller already holds is shown once
    // by hand.
    tampilkan();
}

QPushButton* IntegritasScreen::tombolCekUlang() const
{
    return fab_->tombol();
}

void IntegritasScreen::tampilkan()
{
    const IntegritasState& s = ctrl_.state();
    // One run at a time: the button waits for the run in flight.
    fab_->tombol()->setEnabled(!s.loading);
    std::vector<Json> rows;
    // The time of the run becomes a row of its own ahead of the checks: an object holding nothing
    // but _waktu, which buatBaris and isiBaris test for.
    if (s.waktuCek) {
        Json w = Json::object();
        w["_waktu"] = json::dariTeks(*s.waktuCek);
        rows.push_back(std::move(w));
    }
    rows.insert(rows.end(), s.data.begin(), s.data.end());
    // While a run is loading the page gets no rows at all, so the results of the previous run are
    // not shown as if they were current.
    halaman_->tampilkan(s.loading, s.error, s.loading ? std::vector<Json>{} : std::move(rows));
}

QWidget* IntegritasScreen::buatBaris(const Json& row)
{
    if (json::teksOpsional(row, "_waktu")) {
        auto* l = teks_label::teks(QString(), 12, 400, teks_label::abu());
        l->setObjectName(QStringLiteral("waktuCek"));
        l->setContentsMargins(16, 4, 16, 4);
        isiBaris(row, l);
        return l;
    }
    return _kartu(row);
}

bool IntegritasScreen::isiBaris(const Json& row, QWidget* w)
{
    if (const auto waktu = json::teksOpsional(row, "_waktu")) {
        // Null when the widget is a card: the result is then false and the widget is left
        // untouched.
        auto* l = w->objectName() == QLatin1String("waktuCek") ? qobject_cast<QLabel*>(w) : nullptr;
        if (l)
            teks_label::setel(l, QStringLiteral("Terakhir dicek: ") + *waktu);
        return l;
    }
    return _isiKartu(row, w);
}

// A check's card: made with all its parts and filled by _isiKartu, also again for other checks as the list scrolls
// (closed, as a card made for the check would be).
QWidget* IntegritasScreen::_kartu(const Json& cek)
{
    auto* isi = new QWidget;
    auto* v = new QVBoxLayout(isi);
    v->setContentsMargins(16, 0, 16, 12);
    v->setSpacing(6);
    // The description has to stay at index 0 of this layout: _isiKartu reads it by position and
    // counts the finding rows from index 1.
    v->addWidget(teks_label::teksPilih(QString(), 12, 400, theme::css(theme::warna::sekunder)));
    auto* tile = new TileLipat(QString(), QString(), isi);
    auto* depan = new QWidget;
    auto* hd = new QHBoxLayout(depan);
    hd->setContentsMargins(0, 0, 0, 0);
    // Both icons are made once, the check mark at index 0 and the warning at index 1; _isiKartu
    // shows one of them and hides the other.
    for (QLabel* ik : {ikon::label(u"check_circle", 24, theme::c(theme::warna::statusHijau)),
                       ikon::label(u"warning", 24, theme::c(theme::warna::statusOranye))}) {
        // Mouse events pass through the icon to the widget beneath, so it does not swallow a click
        // meant for the header.
        ik->setAttribute(Qt::WA_TransparentForMouseEvents);
        hd->addWidget(ik);
    }
    tile->setDepan(depan);
    auto* kartu = new NeuCard(tile);
    kartu->setObjectName(QStringLiteral("kartuCek"));
    _isiKartu(cek, kartu);
    return kartu;
}

bool IntegritasScreen::_isiKartu(const Json& cek, QWidget* w)
{
    auto* tile = kartu_baris::isiBernama<TileLipat>(w, QLatin1String("kartuCek"));
    if (!tile)
        return false;
    const qint64 jumlah = jumlahTemuan(cek);
    const bool aman = jumlah == 0;
    tile->setJudul(atauStrip(json::teks(cek, "label")));
    // With jumlah 3 the subtitle is "3 ditemukan" in orange, with 0 it is "Aman" in green.
    tile->setSubjudul(aman ? QStringLiteral("Aman") : QString::number(jumlah) + QStringLiteral(" ditemukan"));
    tile->setWarnaSubjudul(theme::c(aman ? theme::warna::statusHijau : theme::warna::statusOranye));
    tile->setTerbuka(false);
    // Reached by position: the widget given to setDepan must be the first item of the header's
    // layout, or the icon lines below touch something else.
    QLayout* depan = tile->kepala()->layout()->itemAt(0)->widget()->layout();
    kartu_baris::tampilkanBagian(depan->itemAt(0)->widget(), aman, "ikonAman");
    kartu_baris::tampilkanBagian(depan->itemAt(1)->widget(), !aman, "ikonTemuan");
    auto* v = static_cast<QVBoxLayout*>(tile->isi()->layout());
    const QString deskripsi = json::teks(cek, "deskripsi");
    auto* d = static_cast<QLabel*>(v->itemAt(0)->widget());
    teks_label::setel(d, deskripsi);
    kartu_baris::tampilkanBagian(d, !deskripsi.isEmpty(), "deskripsiCek");
    // Findings only for a check that found something: the card's finding rows in turn, more made when the check
    // has more, those left over hidden and nameless.
    int n = 1;
    if (!aman) {
        // The rows come from data while the subtitle's number comes from jumlah; the two are read
        // separately and not compared.
        for (const Json& temuan : json::larik(cek, "data")) {
            QWidget* baris = n < v->count() ? v->itemAt(n)->widget() : nullptr;
            if (!baris) {
                // Here n equals v->count(), so the new row lands exactly at index n and the
                // positions stay without a gap.
                baris = new QWidget;
                auto* bl = new QVBoxLayout(baris);
                bl->setContentsMargins(8, 4, 8, 4);
                bl->setSpacing(0);
                bl->addWidget(teks_label::teksPilih(QString(), 13, 600));
                bl->addWidget(teks_label::teksPilih(QString(), 12, 400, theme::css(theme::warna::sekunder)));
                v->addWidget(baris);
            }
            ++n;
            teks_label::setel(static_cast<QLabel*>(baris->layout()->itemAt(0)->widget()),
                              atauStrip(json::teks(temuan, "id")));
            teks_label::setel(static_cast<QLabel*>(baris->layout()->itemAt(1)->widget()),
                              atauStrip(json::teks(temuan, "info")));
            kartu_baris::tampilkanBagian(baris, true, "temuan");
        }
    }
    // A card with three finding rows (count 4) refilled with one finding leaves n at 2, so indexes
    // 2 and 3 are hidden; for a check without findings n is still 1 and all of them are.
    for (int k = n; k < v->count(); ++k)
        kartu_baris::tampilkanBagian(v->itemAt(k)->widget(), false, "temuan");
    return true;
}
