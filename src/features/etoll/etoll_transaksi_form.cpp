/*
 * Builds the two input sheets of the toll-card page and turns what was typed into the JSON to
 * send. The transaction form fills its fields from a stored record or from the current time,
 * remembers the time and amount texts it started with, and on saving compares against them, so
 * that untouched values return exactly as stored. The report form collects days in a sorted set
 * and redraws its chips from that set after every change. Neither form sends anything: the caller
 * reads the result and makes the request.
 */
#include "features/etoll/etoll_transaksi_form.h"

#include "shared/format.h"
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/kolom_rupiah_tersimpan.h"
#include "shared/widgets/kolom_tanggal.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/pilihan_segmen.h"
#include "shared/widgets/tata_alir.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tombol.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Gives the sheet's widget a vertical layout. The layout is installed on w and owned by it, so
// callers use the returned pointer without deleting it.
QVBoxLayout* kolom(QWidget* w)
{
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(12);
    w->setMinimumWidth(440);
    return l;
}

// The earliest day both forms accept. The pickers are limited to it, and tambahTanggal checks it
// again for days that do not come from the picker.
const QDate kAwalPilihanForm(2024, 1, 1);

// The stored time text "yyyy-MM-dd HH:mm[:ss]" as a local date and time; invalid when it reads as none.
QDateTime bacaWaktu(const QString& waktu)
{
    // Qt's ISO format is given a "T" between date and time, so "2025-03-05 07:05:33" becomes
    // "2025-03-05T07:05:33". Only the first space is replaced; a text without one is parsed as it
    // is.
    QString t = waktu;
    const int spasi = t.indexOf(QLatin1Char(' '));
    if (spasi >= 0)
        t[spasi] = QLatin1Char('T');
    QDateTime d = QDateTime::fromString(t, Qt::ISODate);
    // Keeps the clock reading and calls it local time, without converting. A text ending in "Z"
    // would otherwise stay UTC.
    if (d.isValid())
        d.setTimeSpec(Qt::LocalTime);
    return d;
}

} // namespace

FormTransaksi::FormTransaksi(const std::optional<Json>& baris, const Json& operatorMap, QWidget* parent)
    : QWidget(parent)
    , baris_(baris)
{
    setObjectName(QStringLiteral("formTransaksiEtoll"));
    auto* l = kolom(this);
    const Json b = baris.value_or(Json::object());
    terkunci_ = baris && json::teks(b, "sumber") == QLatin1String("KARTU");
    if (terkunci_)
        l->addWidget(teks_label::teks(QStringLiteral("Hasil baca kartu: tanggal, jam & nominal mengikuti data kartu."),
                                      12, 400, teks_label::abu()));

    // A new record starts at the present moment. A stored time that cannot be read gives an
    // invalid value here, and the two fields then stay unfilled instead of showing a wrong time.
    QDateTime waktu = baris ? bacaWaktu(json::teks(b, "waktu")) : QDateTime::currentDateTime();
    tanggal_ = new KolomTanggal(QStringLiteral("Tanggal"));
    tanggal_->setObjectName(QStringLiteral("tanggalTransaksi"));
    tanggal_->setBatas(kAwalPilihanForm, QDate::currentDate());
    jam_ = new KolomTeks(QStringLiteral("Jam"), QStringLiteral("JJ:MM"));
    jam_->setObjectName(QStringLiteral("jamTransaksi"));
    if (waktu.isValid()) {
        tanggal_->setTanggal(waktu.date());
        jam_->setTeks(waktu.time().toString(QStringLiteral("HH:mm")));
    }
    auto* barisWaktu = new QWidget;
    auto* hw = new QHBoxLayout(barisWaktu);
    hw->setContentsMargins(0, 0, 0, 0);
    hw->addWidget(tanggal_, 3);
    hw->addWidget(jam_, 2);
    barisWaktu->setEnabled(!terkunci_);
    l->addWidget(barisWaktu);
    // Must be taken after the fields are filled and be put together the same way as in form(),
    // because the two texts are compared there to tell whether the user changed the time.
    waktuAwal_ = tanggal_->iso() + QLatin1Char(' ') + jam_->teks();

    // The kind can be chosen only for a new record, and the pot field below exists only when
    // editing. The pointer of the field that is not made stays null, so users of tipe() and pot()
    // must allow for that.
    if (!baris) {
        tipe_ = new PilihanSegmen({{QStringLiteral("PEMAKAIAN"), QStringLiteral("Pemakaian")},
                                   {QStringLiteral("TOPUP"), QStringLiteral("Top up")}},
                                  QStringLiteral("PEMAKAIAN"));
        tipe_->setObjectName(QStringLiteral("tipeTransaksi"));
        l->addWidget(tipe_);
    }

    // A stored amount shows with its own decimals and, untouched, goes back as it came.
    auto* nominalKolom = new KolomRupiahTersimpan(QStringLiteral("Nominal (Rp)"));
    nominal_ = nominalKolom;
    nominal_->setObjectName(QStringLiteral("nominalTransaksi"));
    if (baris && json::ambil(b, "nominal"))
        nominalKolom->setTersimpan(json::angka(b, "nominal"));
    nominal_->setEnabled(!terkunci_);
    // Taken from the field after it was filled, so it holds the amount as displayed and not as
    // stored; form() compares displayed text with displayed text.
    nominalAwal_ = nominal_->teks();
    l->addWidget(nominal_);

    gerbang_ = new KolomTeks(QStringLiteral("Gerbang tol"), QStringLiteral("mis. Serang Barat - Cikupa"));
    gerbang_->setObjectName(QStringLiteral("gerbangTransaksi"));
    gerbang_->setMaks(120);
    gerbang_->setTeks(json::teks(b, "gerbang"));
    l->addWidget(gerbang_);

    operator_ = new KolomPilihan(QStringLiteral("Operator"));
    operator_->setObjectName(QStringLiteral("operatorTransaksi"));
    std::vector<OpsiPilihan> opsi;
    if (operatorMap.is_object())
        for (auto it = operatorMap.begin(); it != operatorMap.end(); ++it)
            opsi.push_back({QString::fromStdString(it.key()), json::teks(it.value(), "nama")});
    operator_->setOpsi(opsi);
    const QString op = json::teks(b, "operator");
    if (!op.isEmpty())
        operator_->pilih(op, json::teks(b, "operatorNama"));
    l->addWidget(operator_);

    keterangan_ = new KolomTeks(QStringLiteral("Keterangan"));
    keterangan_->setObjectName(QStringLiteral("keteranganTransaksi"));
    keterangan_->setMaks(255);
    keterangan_->setTeks(json::teks(b, "keterangan"));
    l->addWidget(keterangan_);

    if (baris) {
        pot_ = new KolomTeks(QStringLiteral("Pot Petty Cash"), QStringLiteral("kosong = tanpa pot"));
        pot_->setObjectName(QStringLiteral("potTransaksi"));
        pot_->setMaks(20);
        pot_->setTeks(json::teks(b, "noPettyCash"));
        l->addWidget(pot_);
    }
}

// Returns either the JSON or the first problem found, with the time checked before the amount. It
// changes no field, so the user can correct the input and save again.
std::variant<Json, QString> FormTransaksi::form() const
{
    Json f = Json::object();
    f["gerbang"] = json::s(gerbang_->teks().trimmed());
    f["operator"] = json::s(operator_->kode().value_or(QString()));
    f["keterangan"] = json::s(keterangan_->teks().trimmed());
    if (!terkunci_) {
        const QString jam = jam_->teks().trimmed();
        const QString waktu = tanggal_->iso() + QLatin1Char(' ') + jam;
        // Comparing comes before checking. A stored "2025-03-05 07:05:33" shows as 07:05 and, left
        // alone, goes back with its 33 seconds; a stored time that could not be read also goes
        // back instead of blocking the save.
        if (baris_ && waktu == waktuAwal_ && json::ambil(*baris_, "waktu")) {
            f["waktu"] = json::s(json::teks(*baris_, "waktu")); // untouched: the stored time as it came
        } else {
            if (!tanggal_->tanggal())
                return QStringLiteral("Pilih tanggal transaksi");
            // Needs two digits on both sides and a 24-hour clock: "07:05" and "23:59" pass, "7:05"
            // and "24:00" do not.
            static const QRegularExpression polaJam(QStringLiteral("^([01][0-9]|2[0-3]):[0-5][0-9]$"));
            if (!polaJam.match(jam).hasMatch())
                return QStringLiteral("Jam tidak valid, tulis JJ:MM (mis. 07:05)");
            f["waktu"] = json::s(waktu);
        }
        if (baris_ && nominal_->teks() == nominalAwal_ && json::ambil(*baris_, "nominal")) {
            f["nominal"] = json::s(json::teks(*baris_, "nominal")); // untouched: the stored amount, decimals kept
        } else {
            // Reached for new records and changed amounts. The reading is divided by 100 for
            // sending, so 1250000 in sen goes out as "12500"; a reading with neither an error nor
            // a value goes out as an empty text.
            const nominal::Bacaan dibaca = nominal_->bacaan();
            if (!dibaca.galat.isEmpty())
                return nominal_->label() + QStringLiteral(": ") + dibaca.galat;
            f["nominal"] = json::s(dibaca.sen ? QString::number(*dibaca.sen / 100) : QString());
        }
    }
    if (!baris_)
        f["tipe"] = json::s(tipe_->kode().value_or(QStringLiteral("PEMAKAIAN")));
    else
        f["noPettyCash"] = json::s(pot_->teks().trimmed());
    return f;
}

FormLaporan::FormLaporan(const QString& namaPemakai, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("formLaporanEtoll"));
    auto* l = kolom(this);
    l->addWidget(teks_label::teks(QStringLiteral("Nama pemakai: ") + namaPemakai +
                                  QStringLiteral(" (otomatis dari akun yang login)")));
    kegiatan_ =
        new KolomTeks(QStringLiteral("Kegiatan"), QStringLiteral("mis. Pelatihan K3 Umum di PT Sinar Baja, Cilegon"));
    kegiatan_->setObjectName(QStringLiteral("kegiatanLaporan"));
    kegiatan_->setMaks(150);
    l->addWidget(kegiatan_);
    // Each day picked here joins the set of dates; the field is then emptied for the next one.
    pilih_ = new KolomTanggal(QStringLiteral("Tanggal (boleh beberapa)"), QStringLiteral("Pilih tanggal"));
    pilih_->setObjectName(QStringLiteral("pilihTanggalLaporan"));
    pilih_->setBatas(kAwalPilihanForm, QDate::currentDate());
    // Emptying the field changes its date as well, and the test for no date ends such a call
    // before it could add anything.
    connect(pilih_, &KolomTanggal::tanggalBerubah, this, [this](const std::optional<QDate>& d) {
        if (!d)
            return;
        tambahTanggal(*d);
        pilih_->setTanggal(std::nullopt);
    });
    l->addWidget(pilih_);
    chip_ = new QWidget;
    chip_->setObjectName(QStringLiteral("tanggalLaporan"));
    // The flow layout installs itself on chip_, where gambarChip later finds it through layout().
    // It therefore has to exist before the first drawing below.
    new TataAlir(chip_, 6, 6);
    l->addWidget(chip_);
    gambarChip();
}

QString FormLaporan::kegiatan() const
{
    return kegiatan_->teks();
}

// A day outside 1 January 2024 to today is ignored without a message. The set drops a repeated
// day, and because the texts are yyyy-MM-dd their text order is also their date order.
void FormLaporan::tambahTanggal(const QDate& d)
{
    if (!d.isValid() || d < kAwalPilihanForm || d > QDate::currentDate())
        return;
    tanggal_.insert(etoll::iso(d));
    gambarChip();
}

void FormLaporan::hapusTanggal(const QString& iso)
{
    tanggal_.erase(iso);
    gambarChip();
}

// Rebuilds the whole row from the set: the old chips, or the notice for an empty set, are taken
// out first, then one chip per day is added in ascending order.
void FormLaporan::gambarChip()
{
    for (QWidget* w : chip_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        w->hide();
        w->setParent(nullptr); // leaves the layout now; a chip may be the one whose click runs this
        // Deletion waits for the event loop, since the clicked button is still delivering its
        // signal when this runs.
        w->deleteLater();
    }
    auto* alir = chip_->layout();
    if (tanggal_.empty()) {
        alir->addWidget(teks_label::teks(QStringLiteral("Belum ada tanggal dipilih."), 13, 400, teks_label::abu()));
        return;
    }
    for (const QString& t : tanggal_) {
        auto* chip = tombol::buat(format::tanggalId(t), tombol::Gaya::Outlined, QStringLiteral("close"));
        chip->setObjectName(QStringLiteral("chipTanggal"));
        chip->setToolTip(QStringLiteral("Hapus tanggal"));
        // The day's text is captured by value. A reference to the set's element would be left
        // dangling as soon as hapusTanggal erases it.
        connect(chip, &QPushButton::clicked, this, [this, t] { hapusTanggal(t); });
        alir->addWidget(chip);
    }
}
