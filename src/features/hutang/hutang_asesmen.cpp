// FormAsesmen: the assessment dialog of a payable: date, place, participants.
#include "features/hutang/hutang_dialog.h"

#include "core/json_nilai.h"
#include "features/hutang/hutang_provider.h"
#include "shared/ikon.h"
#include "shared/warna.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/pilih_foto.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tombol.h"

#include <QCalendarWidget>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Both days bound the calendar and the day it opens on.
const QDate kHariPertama(2020, 1, 1);
const QDate kHariTerakhir(2035, 1, 1);

} // namespace

FormAsesmen::FormAsesmen(const Json& baris, QWidget* parent)
    : QWidget(parent)
    , baris_(baris)
    , labelTanggal_(teks_label::teks(QString()))
    , pilih_(tombol::buat(QStringLiteral("Pilih"), tombol::Gaya::Text))
    , kosongkan_(tombol::ikon(QStringLiteral("clear"), QStringLiteral("Kosongkan")))
    , nama_(new KolomTeks(QStringLiteral("Nama Peserta (satu per baris)"), QString(), 6))
{
    setObjectName(QStringLiteral("formAsesmen"));
    setMinimumWidth(440);
    labelTanggal_->setObjectName(QStringLiteral("labelTanggal"));
    labelTanggal_->setWordWrap(true);
    pilih_->setObjectName(QStringLiteral("tombolPilihTanggal"));
    kosongkan_->setObjectName(QStringLiteral("tombolKosongkan"));
    nama_->setObjectName(QStringLiteral("kolomNamaPeserta"));

    const QStringList nama = json::daftarTeks(baris, "namaPeserta");
    // Only a date set by hand becomes the form's own. Any other stored date stays out of tanggal_,
    // and perbarui() merely shows it in the label.
    if (json::bendera(baris, "asesmenManual"))
        tanggal_ = json::teks(baris, "tanggalAsesmen");
    const bool pesertaManual = json::bendera(baris, "pesertaManual");
    // Names set by hand fill the field. Otherwise the field stays empty and the known names appear
    // only in its placeholder, so they are not mistaken for typed input.
    if (pesertaManual)
        nama_->setTeks(nama.join(QLatin1Char('\n')));
    QString hint = QStringLiteral("Kosong = ikut Invoice");
    if (!nama.isEmpty() && !pesertaManual)
        hint += QStringLiteral(":\n") + nama.join(QLatin1Char('\n'));
    nama_->textEdit()->setPlaceholderText(hint);

    QString nomor = json::teks(baris, "noInvoice");
    const QString pnl = json::teks(baris, "noPnl");
    if (!pnl.isEmpty())
        nomor += QStringLiteral(" (PNL ") + pnl + QLatin1Char(')');
    auto* judul = teks_label::teks(nomor, 12, 400, teks_label::abu());
    judul->setObjectName(QStringLiteral("labelNomor"));

    auto* v = hutang_dialog::kolomDialog(this);
    v->addWidget(judul);
    auto* barisTanggal = new QHBoxLayout;
    barisTanggal->setSpacing(4);
    barisTanggal->addWidget(labelTanggal_, 1);
    barisTanggal->addWidget(pilih_);
    barisTanggal->addWidget(kosongkan_);
    v->addLayout(barisTanggal);
    v->addWidget(nama_);

    // The popup is a window of its own, so its place just under the button has to be given in
    // screen coordinates.
    connect(pilih_, &QPushButton::clicked, this, [this] {
        QCalendarWidget* k = kalender();
        k->setSelectedDate(hariAwal());
        k->adjustSize();
        k->move(pilih_->mapToGlobal(QPoint(0, pilih_->height())));
        k->show();
        k->setFocus();
    });
    connect(kosongkan_, &QToolButton::clicked, this, &FormAsesmen::kosongkan);
    perbarui();
}

QCalendarWidget* FormAsesmen::kalender()
{
    // Built on the first press and reused afterwards. The form stays its parent and so deletes it,
    // although the popup flag makes it a separate window.
    if (kalender_)
        return kalender_;
    kalender_ = new QCalendarWidget(this);
    kalender_->setWindowFlags(Qt::Popup);
    kalender_->setObjectName(QStringLiteral("kalenderAsesmen"));
    kalender_->setMinimumDate(kHariPertama);
    kalender_->setMaximumDate(kHariTerakhir);
    kalender_->setFirstDayOfWeek(Qt::Monday);
    kalender_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    kalender_->hide();
    // A mouse click and the Enter key arrive through different signals. A double click can raise
    // both, which does no harm because pilihTanggal() just sets the same day again.
    connect(kalender_, &QCalendarWidget::clicked, this, &FormAsesmen::pilihTanggal);
    connect(kalender_, &QCalendarWidget::activated, this, &FormAsesmen::pilihTanggal);
    return kalender_;
}

QString FormAsesmen::namaPeserta() const
{
    return nama_->teks();
}

QPlainTextEdit* FormAsesmen::kolomNama() const
{
    return nama_->textEdit();
}

QDate FormAsesmen::hariAwal() const
{
    // Only the date part counts: "2024-03-05T10:00:00" is read as 2024-03-05. An empty or
    // unreadable text gives today, and a day outside the calendar's range moves to the nearest
    // bound, so 2019-12-31 opens on 2020-01-01.
    QDate d = QDate::fromString(tanggal_.left(10), Qt::ISODate);
    if (!d.isValid())
        d = QDate::currentDate();
    return std::clamp(d, kHariPertama, kHariTerakhir);
}

void FormAsesmen::pilihTanggal(const QDate& hari)
{
    // Hidden before the check, so the popup closes even when the day is invalid and the old date
    // stays.
    if (kalender_)
        kalender_->hide();
    if (!hari.isValid())
        return;
    // Kept as text in the form 2024-03-05, which hariAwal() reads back.
    tanggal_ = hari.toString(Qt::ISODate).left(10);
    perbarui();
}

void FormAsesmen::kosongkan()
{
    // An empty date means that the assessment follows the PNL; perbarui() then also hides the
    // clear button.
    tanggal_.clear();
    perbarui();
}

void FormAsesmen::perbarui()
{
    QString teks;
    if (!tanggal_.isEmpty()) {
        teks = QStringLiteral("Tanggal: ") + hutang::tgl(Json(json::s(tanggal_)));
    } else {
        teks = QStringLiteral("Tanggal: ikut PNL");
        // The stored date is added in brackets only when it was not set by hand. After a manual
        // date is cleared the label therefore doesn't present that old date as the one being
        // followed.
        const Json* tersimpan = json::ambil(baris_, "tanggalAsesmen");
        if (tersimpan && !tersimpan->is_null() && !json::bendera(baris_, "asesmenManual"))
            teks += QStringLiteral(" (") + hutang::tgl(*tersimpan) + QLatin1Char(')');
    }
    labelTanggal_->setText(teks);
    kosongkan_->setVisible(!tanggal_.isEmpty());
}
