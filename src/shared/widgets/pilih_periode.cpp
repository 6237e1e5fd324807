/*
 * Holds a date range that the two date fields, the preset chips and the month menu can all change.
 * Presets and months both end in setRentang, which writes the two fields with diam_ raised and
 * then emits periodeBerubah itself. Edits made in the fields arrive through rentangBerubah
 * instead, clear the chips and pass the dates on as they stand.
 */
#include "shared/widgets/pilih_periode.h"

#include "shared/ikon.h"
#include "shared/warna.h"
#include "shared/widgets/kolom_tanggal.h"
#include "shared/widgets/label_kit.h"
#include "shared/widgets/pilihan_kit.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Indexed by month number minus one, so the order is fixed; namaBulan checks the range before it
// reads.
const char* const kBulan[] = {"Januari", "Februari", "Maret",     "April",   "Mei",      "Juni",
                              "Juli",    "Agustus",  "September", "Oktober", "November", "Desember"};

// The constructor compares these codes one by one and takes one it does not know as TahunIni, so a
// new preset needs a branch there too.
std::vector<OpsiPilihan> opsiPreset()
{
    return {{QStringLiteral("hari"), QStringLiteral("Hari ini")},
            {QStringLiteral("minggu"), QStringLiteral("Minggu ini")},
            {QStringLiteral("bulan"), QStringLiteral("Bulan ini")},
            {QStringLiteral("bulanLalu"), QStringLiteral("Bulan lalu")},
            {QStringLiteral("tahun"), QStringLiteral("Tahun ini")}};
}

} // namespace

// An empty hariIni is replaced by the system date, so hariIni_ can be called without a test.
PilihPeriode::PilihPeriode(std::function<QDate()> hariIni, QWidget* parent)
    : QWidget(parent)
    , hariIni_(hariIni ? std::move(hariIni) : [] { return QDate::currentDate(); })
    , rentang_(new KolomRentangTanggal)
    , preset_(new BarisChip(opsiPreset()))
    , tombolBulan_(new QToolButton(this))
    , menu_(new QMenu(this))
{
    setObjectName(QStringLiteral("pilihPeriode"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(8);
    auto* atas = new QHBoxLayout;
    atas->setSpacing(8);
    atas->addWidget(rentang_, 1);
    tombolBulan_->setObjectName(QStringLiteral("tombolPilihBulan"));
    tombolBulan_->setText(QStringLiteral("Pilih bulan"));
    tombolBulan_->setIcon(ikon::icon(QStringLiteral("date_range"), theme::c(theme::warna::tombolGaris), 20));
    tombolBulan_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tombolBulan_->setPopupMode(QToolButton::InstantPopup);
    tombolBulan_->setCursor(Qt::PointingHandCursor);
    tombolBulan_->setMenu(menu_);
    label_kit::tandai(tombolBulan_, label_kit::Jenis::Tombol, tombolBulan_->text());
    atas->addWidget(tombolBulan_, 0, Qt::AlignVCenter);
    l->addLayout(atas);
    preset_->setObjectName(QStringLiteral("presetPeriode"));
    l->addWidget(preset_);

    // The months are listed anew at each opening, so they follow the current day; the direct call
    // fills the menu before it is first opened.
    connect(menu_, &QMenu::aboutToShow, this, &PilihPeriode::isiMenu);
    isiMenu();
    connect(preset_, &BarisChip::berubah, this, [this](const QStringList& kode) {
        // Switching the chosen chip off gives an empty list, which leaves the dates as they are.
        if (diam_ || kode.isEmpty())
            return;
        const QString& k = kode.front();
        const Preset p = k == QLatin1String("hari")        ? Preset::HariIni
                         : k == QLatin1String("minggu")    ? Preset::MingguIni
                         : k == QLatin1String("bulan")     ? Preset::BulanIni
                         : k == QLatin1String("bulanLalu") ? Preset::BulanLalu
                                                           : Preset::TahunIni;
        terapkan(p);
    });
    connect(rentang_, &KolomRentangTanggal::rentangBerubah, this, [this] {
        // Signals the fields send while setRentang writes them stop here; otherwise a half-changed
        // range would be told and the chip cleared.
        if (diam_)
            return;
        // A date typed or picked by hand is no preset any more.
        const QSignalBlocker blok(preset_);
        preset_->pilih({});
        // An empty field is told as an invalid QDate, so listeners must expect one.
        emit periodeBerubah(rentang_->dari()->tanggal().value_or(QDate()),
                            rentang_->sampai()->tanggal().value_or(QDate()));
    });
}

std::pair<QDate, QDate> PilihPeriode::rentangPreset(Preset p, const QDate& h)
{
    switch (p) {
    case Preset::HariIni:
        return {h, h};
    case Preset::MingguIni: {
        // dayOfWeek() runs from 1 for Monday to 7 for Sunday: Wednesday the 12th goes back 2 days
        // to the 10th, and the week ends on the 16th.
        const QDate senin = h.addDays(1 - h.dayOfWeek());
        return {senin, senin.addDays(6)};
    }
    case Preset::BulanIni: {
        const QDate awal(h.year(), h.month(), 1);
        // One month on and one day back finds the last day for any month length: 1 February, 1
        // March, then 28 or 29 February.
        return {awal, awal.addMonths(1).addDays(-1)};
    }
    case Preset::BulanLalu: {
        // Going back from the first of the month also crosses the year: in January it gives 1
        // December of the year before.
        const QDate awal = QDate(h.year(), h.month(), 1).addMonths(-1);
        return {awal, awal.addMonths(1).addDays(-1)};
    }
    case Preset::TahunIni:
        return {QDate(h.year(), 1, 1), QDate(h.year(), 12, 31)};
    }
    return {h, h};
}

QString PilihPeriode::namaBulan(int tahun, int bulan)
{
    if (bulan < 1 || bulan > 12)
        return {};
    return QStringLiteral("%1 %2").arg(QString::fromUtf8(kBulan[bulan - 1])).arg(tahun);
}

void PilihPeriode::terapkan(Preset p)
{
    const auto [dari, sampai] = rentangPreset(p, hariIni_());
    // The chip row may tell the same choice twice; the period changes once.
    if (rentang_->dari()->tanggal() == dari && rentang_->sampai()->tanggal() == sampai)
        return;
    setRentang(dari, sampai);
}

void PilihPeriode::pilihBulan(int tahun, int bulan)
{
    const QDate awal(tahun, bulan, 1);
    // A month such as 13 makes no valid date; then both the range and the chips stay as they were.
    if (!awal.isValid())
        return;
    {
        const QSignalBlocker blok(preset_);
        preset_->pilih({});
    }
    setRentang(awal, awal.addMonths(1).addDays(-1));
}

void PilihPeriode::setRentang(const QDate& dari, const QDate& sampai)
{
    diam_ = true;
    // The end first when moving forward, the start first when moving back, so the pair never crosses.
    if (rentang_->dari()->tanggal() && dari > *rentang_->dari()->tanggal()) {
        // From March to April the end becomes 30 April before the start becomes 1 April; the other
        // order would put the start after 31 March.
        rentang_->sampai()->setTanggal(sampai);
        rentang_->dari()->setTanggal(dari);
    } else {
        rentang_->dari()->setTanggal(dari);
        rentang_->sampai()->setTanggal(sampai);
    }
    diam_ = false;
    // Told once by hand because the field handler was muted, and after diam_ is lowered, so a
    // listener may change the range again.
    emit periodeBerubah(dari, sampai);
}

void PilihPeriode::isiMenu()
{
    menu_->clear();
    const QDate h = hariIni_();
    QDate b(h.year(), h.month(), 1);
    // The current month comes first: opened in March, the list ends with April two years back.
    for (int i = 0; i < 24; ++i, b = b.addMonths(-1)) {
        const int tahun = b.year();
        const int bulan = b.month();
        QAction* a = menu_->addAction(namaBulan(tahun, bulan));
        a->setObjectName(QStringLiteral("bulan:%1-%2").arg(tahun).arg(bulan, 2, 10, QLatin1Char('0')));
        connect(a, &QAction::triggered, this, [this, tahun, bulan] { pilihBulan(tahun, bulan); });
    }
}
