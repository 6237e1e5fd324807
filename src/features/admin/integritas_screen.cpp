#include "features/admin/integritas_screen.h"

#include "features/admin/admin_kartu.h"
#include "features/admin/admin_provider.h"
#include "shared/format.h"
#include "shared/ikon.h"
#include "shared/warna.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tile_lipat.h"
#include "shared/widgets/tombol_melayang.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using format::atauStrip;

namespace {

HalamanDaftar* pasangHalamanIntegritas(QWidget* layar, const QString& judul)
{
    auto* h = new HalamanDaftar(judul, QString());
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
    halaman_ = pasangHalamanIntegritas(this, QStringLiteral("Integritas Data"));
    halaman_->setMuat([this] { return ctrl_.jalankanCek(); });
    halaman_->setPembuatKartu([this](const Json& r, int) { return buatBaris(r); });
    fab_ = new TombolMelayang(this, QStringLiteral("Cek Ulang"), QStringLiteral("refresh"));
    fab_->tombol()->setObjectName(QStringLiteral("tombolCekUlang"));
    fab_->beriRuang(halaman_);
    connect(fab_->tombol(), &QPushButton::clicked, this, [this] {
        if (!ctrl_.state().loading)
            ctrl_.jalankanCek();
    });
    connect(&ctrl_, &IntegritasController::berubah, this, &IntegritasScreen::tampilkan);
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
    if (s.waktuCek) {
        Json w = Json::object();
        w["_waktu"] = json::dariTeks(*s.waktuCek);
        rows.push_back(std::move(w));
    }
    rows.insert(rows.end(), s.data.begin(), s.data.end());
    halaman_->tampilkan(s.loading, s.error, s.loading ? std::vector<Json>{} : std::move(rows));
}

QWidget* IntegritasScreen::buatBaris(const Json& row)
{
    if (const auto waktu = json::teksOpsional(row, "_waktu")) {
        auto* l = teks_label::teks(QStringLiteral("Terakhir dicek: ") + *waktu, 12, 400, teks_label::abu());
        l->setObjectName(QStringLiteral("waktuCek"));
        l->setContentsMargins(16, 4, 16, 4);
        return l;
    }
    return _kartu(row);
}

QWidget* IntegritasScreen::_kartu(const Json& cek)
{
    const qint64 jumlah = jumlahTemuan(cek);
    const bool aman = jumlah == 0;
    const QColor warna = theme::c(aman ? theme::warna::statusHijau : theme::warna::statusOranye);
    auto* isi = new QWidget;
    auto* v = new QVBoxLayout(isi);
    v->setContentsMargins(16, 0, 16, 12);
    v->setSpacing(6);
    const QString deskripsi = json::teks(cek, "deskripsi");
    if (!deskripsi.isEmpty()) {
        auto* d = teks_label::teksPilih(deskripsi, 12, 400, theme::css(theme::warna::sekunder));
        d->setObjectName(QStringLiteral("deskripsiCek"));
        v->addWidget(d);
    }
    // Findings only for a check that found something.
    if (!aman) {
        for (const Json& temuan : json::larik(cek, "data")) {
            auto* baris = new QWidget;
            baris->setObjectName(QStringLiteral("temuan"));
            auto* bl = new QVBoxLayout(baris);
            bl->setContentsMargins(8, 4, 8, 4);
            bl->setSpacing(0);
            bl->addWidget(teks_label::teksPilih(atauStrip(json::teks(temuan, "id")), 13, 600));
            bl->addWidget(teks_label::teksPilih(atauStrip(json::teks(temuan, "info")), 12, 400,
                                                theme::css(theme::warna::sekunder)));
            v->addWidget(baris);
        }
    }
    auto* tile =
        new TileLipat(atauStrip(json::teks(cek, "label")),
                      aman ? QStringLiteral("Aman") : QString::number(jumlah) + QStringLiteral(" ditemukan"), isi);
    tile->setWarnaSubjudul(warna);
    auto* ik = ikon::label(aman ? u"check_circle" : u"warning", 24, warna);
    ik->setObjectName(aman ? QStringLiteral("ikonAman") : QStringLiteral("ikonTemuan"));
    tile->setDepan(ik);
    auto* kartu = new NeuCard(tile);
    kartu->setObjectName(QStringLiteral("kartuCek"));
    return kartu;
}
