/*
 * Holds a date as tanggal_ and, beside it, the stored text tersimpan_, which kirim() prefers while
 * it stands. Calendar picks, the clear button and setTersimpan all go through setTanggal, which
 * drops the stored text, refreshes the field and signals a change. The range widget listens to
 * that signal on its two fields and moves one date when the other passes it.
 */
#include "shared/widgets/kolom_tanggal.h"

#include "shared/format.h"
#include "shared/ikon.h"
#include "shared/warna.h"
#include "shared/widgets/tombol.h"

#include <QCalendarWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolButton>

KolomTanggal::KolomTanggal(const QString& label, const QString& hint, QWidget* parent)
    : KolomTeks(label, hint, 1, parent)
    , hapus_(tombol::ikon(QStringLiteral("clear"), QStringLiteral("Kosongkan tanggal"), this))
{
    setObjectName(QStringLiteral("kolomTanggal"));
    // With typing off, the user changes the date through the calendar or the clear button, so no
    // typed text has to be parsed.
    lineEdit()->setReadOnly(true);
    lineEdit()->setCursor(Qt::PointingHandCursor);
    lineEdit()->installEventFilter(this);
    auto* ikonKal = tombol::ikon(QStringLiteral("calendar_today"), QStringLiteral("Pilih tanggal"), this);
    ikonKal->setIconSize(QSize(18, 18));
    hapus_->setIconSize(QSize(16, 16));
    hapus_->hide();
    tambahAkhiran(hapus_);
    tambahAkhiran(ikonKal);
    connect(ikonKal, &QToolButton::clicked, this, &KolomTanggal::bukaKalender);
    connect(hapus_, &QToolButton::clicked, this, [this] { setTanggal(std::nullopt); });
}

QCalendarWidget* KolomTanggal::kalender() const
{
    if (kalender_)
        return kalender_;
    // Made on first use: a calendar is some forty widgets, and making its arrows loads every image format's
    // plugin.
    auto* diri = const_cast<KolomTanggal*>(this);
    kalender_ = new QCalendarWidget(diri);
    // As a popup the calendar is a window of its own despite its parent, and a click outside
    // closes it.
    kalender_->setWindowFlags(Qt::Popup);
    kalender_->setGridVisible(false);
    kalender_->setFirstDayOfWeek(Qt::Monday);
    kalender_->setLocale(QLocale(QLocale::Indonesian, QLocale::Indonesia));
    kalender_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    kalender_->setStyleSheet(QStringLiteral("QCalendarWidget { background: %1; border: 1px solid %2; }")
                                 .arg(theme::css(theme::warna::permukaan), theme::css(theme::warna::garis)));
    connect(kalender_, &QCalendarWidget::clicked, diri, [diri](QDate d) {
        diri->kalender_->hide();
        diri->setTanggal(d);
    });
    // activated covers the Enter key. If both signals come for one choice, the second setTanggal
    // finds the same date and emits nothing.
    connect(kalender_, &QCalendarWidget::activated, diri, [diri](QDate d) {
        diri->kalender_->hide();
        diri->setTanggal(d);
    });
    if (batasMin_.isValid())
        kalender_->setMinimumDate(batasMin_);
    if (batasMaks_.isValid())
        kalender_->setMaximumDate(batasMaks_);
    return kalender_;
}

void KolomTanggal::setTanggal(const std::optional<QDate>& tanggal)
{
    // A date given here (a stored one) stays as it is; the limits bound only what the calendar offers.
    const std::optional<QDate> t = tanggal && tanggal->isValid() ? tanggal : std::nullopt;
    // Dropping a stored text counts as a change even when the date stays: with "2024-01-31T08:00"
    // stored, picking 31 January turns kirim() into "2024-01-31".
    const bool beda = t != tanggal_ || tersimpan_.has_value();
    tanggal_ = t;
    tersimpan_.reset();
    setTeks(t ? t->toString(QStringLiteral("dd/MM/yyyy")) : QString());
    hapus_->setVisible(t.has_value() && bolehKosong_);
    if (beda)
        emit tanggalBerubah(tanggal_);
}

void KolomTanggal::setTersimpan(const QString& teks)
{
    const QDate d = QDate::fromString(teks.left(10), QStringLiteral("yyyy-MM-dd"));
    // setTanggal resets tersimpan_, so the stored text is put in place after it. A tanggalBerubah
    // emitted here therefore runs while kirim() still answers iso().
    setTanggal(d.isValid() ? std::optional<QDate>(d) : std::nullopt);
    if (teks.isEmpty())
        return;
    tersimpan_ = teks;
    if (!d.isValid()) {
        // Another writing is shown as it came, never cut into day, month and year.
        setTeks(format::tanggalId(teks));
        // setTanggal hid the button because there is no date, yet there is a text to clear.
        hapus_->setVisible(bolehKosong_);
    }
}

QString KolomTanggal::kirim() const
{
    return tersimpan_.value_or(iso());
}

void KolomTanggal::setBolehKosong(bool boleh)
{
    bolehKosong_ = boleh;
    hapus_->setVisible(boleh && (tanggal_.has_value() || tersimpan_.has_value()));
}

QString KolomTanggal::iso() const
{
    return tanggal_ ? tanggal_->toString(Qt::ISODate) : QString();
}

void KolomTanggal::setBatas(const QDate& min, const QDate& maks)
{
    // Kept as the calendar keeps them: a new limit past the other one moves that one along.
    if (min.isValid()) {
        batasMin_ = min;
        if (batasMaks_.isValid() && batasMaks_ < min)
            batasMaks_ = min;
    }
    // The maximum is applied last and wins when the two cross: a minimum of the 20th with a
    // maximum of the 10th leaves both on the 10th. An invalid date leaves its limit as it was.
    if (maks.isValid()) {
        batasMaks_ = maks;
        if (batasMin_.isValid() && batasMin_ > maks)
            batasMin_ = maks;
    }
    if (!kalender_)
        return;
    if (min.isValid())
        kalender_->setMinimumDate(min);
    if (maks.isValid())
        kalender_->setMaximumDate(maks);
}

void KolomTanggal::bukaKalender()
{
    QCalendarWidget* k = kalender();
    // Selecting from code emits neither clicked nor activated, so opening the calendar on today
    // does not fill an empty field.
    k->setSelectedDate(tanggal_.value_or(QDate::currentDate()));
    k->adjustSize();
    k->move(mapToGlobal(QPoint(0, height())));
    k->show();
    k->setFocus();
}

bool KolomTanggal::eventFilter(QObject* o, QEvent* e)
{
    if (o == lineEdit() && e->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        bukaKalender();
        return true;
    }
    // The base class recolours the label on focus changes of the same editor, so other events must
    // reach it.
    return KolomTeks::eventFilter(o, e);
}

KolomRentangTanggal::KolomRentangTanggal(const QString& labelDari, const QString& labelSampai, QWidget* parent)
    : QWidget(parent)
    , dari_(new KolomTanggal(labelDari))
    , sampai_(new KolomTanggal(labelSampai))
{
    setObjectName(QStringLiteral("kolomRentangTanggal"));
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(12);
    // Adding the fields to the layout makes them children of this widget, which then owns them.
    l->addWidget(dari_);
    l->addWidget(sampai_);
    connect(dari_, &KolomTanggal::tanggalBerubah, this, [this](const std::optional<QDate>& d) {
        // With 10 to 12 March, a start of the 20th moves the end to the 20th. The end's own
        // handler then finds the dates equal and stops, so the two do not call each other
        // endlessly; rentangBerubah is emitted twice, both times with the range in order.
        if (d && sampai_->tanggal() && *sampai_->tanggal() < *d)
            sampai_->setTanggal(d);
        emit rentangBerubah();
    });
    connect(sampai_, &KolomTanggal::tanggalBerubah, this, [this](const std::optional<QDate>& s) {
        // An empty side is left empty: the other date is moved only when both are set.
        if (s && dari_->tanggal() && *dari_->tanggal() > *s)
            dari_->setTanggal(s);
        emit rentangBerubah();
    });
}
