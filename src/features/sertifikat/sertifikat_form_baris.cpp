/*
 * Provides two input widgets for the form: a date row and a text field with scheme suggestions.
 * The date row keeps its date as text; clearing and picking both pass through setNilai, which
 * redraws the row and emits berubah. The scheme field asks the function given at construction for
 * names whenever the user types or enters the field, shows them through a completer and emits
 * skemaDipilih once a choice is in place.
 */
#include "features/sertifikat/sertifikat_form_baris.h"

#include "features/sertifikat/sertifikat_form_aturan.h"
#include "shared/format.h"
#include "shared/widgets/pilih_tanggal.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tombol.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStringListModel>
#include <QTimer>
#include <QToolButton>

// ---- BarisTanggal ----

BarisTanggal::BarisTanggal(const QString& label, const QString& nilai, QWidget* parent)
    : QWidget(parent)
    , label_(label)
    , nilai_(nilai)
    , teks_(teks_label::teks(QString(), 14))
    , kosongkan_(tombol::ikon(QStringLiteral("close"), QStringLiteral("Kosongkan")))
    , pilih_(tombol::ikon(QStringLiteral("calendar_today"), QStringLiteral("Pilih tanggal")))
{
    setObjectName(QStringLiteral("barisTanggal"));
    teks_->setObjectName(QStringLiteral("teksTanggal"));
    kosongkan_->setObjectName(QStringLiteral("tombolKosongkan"));
    pilih_->setObjectName(QStringLiteral("tombolPilihTanggal"));
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(4, 0, 0, 0);
    h->setSpacing(2);
    h->addWidget(teks_, 1);
    h->addWidget(kosongkan_);
    h->addWidget(pilih_);
    connect(kosongkan_, &QToolButton::clicked, this, [this] { setNilai(QString()); });
    connect(pilih_, &QToolButton::clicked, this, [this] { _pilihTanggal(); });
    // Comes after the layout has adopted the buttons: making a widget visible while it has no
    // parent would open it as a separate window.
    segarkan();
}

void BarisTanggal::setNilai(const QString& nilai)
{
    // An unchanged value emits nothing, so a listener that writes the same date back does not
    // start a loop.
    if (nilai == nilai_)
        return;
    nilai_ = nilai;
    segarkan();
    emit berubah();
}

void BarisTanggal::segarkan()
{
    teks_->setText(label_ + QStringLiteral(": ") +
                   (nilai_.isEmpty() ? QStringLiteral("-") : format::tanggalId(nilai_)));
    kosongkan_->setVisible(!nilai_.isEmpty());
}

QCoro::Task<> BarisTanggal::_pilihTanggal()
{
    // The row may be destroyed while the picker is open, so the coroutine checks this pointer
    // before touching a member again.
    QPointer<BarisTanggal> diri(this);
    const QDate awal = sertifikat_form::awalPemilih(nilai_, QDate::currentDate());
    auto tugas = pilih_tanggal::pilih(this, label_, awal, sertifikat_form::kTanggalMin, sertifikat_form::kTanggalMaks);
    const std::optional<QDate> d = co_await std::move(tugas);
    if (!diri || !d)
        co_return;
    // Zero-padded to the form that bacaTanggal reads: 5 March 2024 becomes 2024-03-05.
    const QString teks = QStringLiteral("%1-%2-%3")
                             .arg(d->year(), 4, 10, QLatin1Char('0'))
                             .arg(d->month(), 2, 10, QLatin1Char('0'))
                             .arg(d->day(), 2, 10, QLatin1Char('0'));
    // The value is set first so that listeners of dipilih already find it in the row. Picking the
    // date already held emits dipilih but not berubah.
    setNilai(teks);
    emit dipilih(teks);
}

// ---- KolomSkema ----

KolomSkema::KolomSkema(const QString& label, Penyaran penyaran, QWidget* parent)
    : KolomTeks(label, {}, 1, parent)
    , penyaran_(std::move(penyaran))
    , pelengkap_(new QCompleter(this))
    , model_(new QStringListModel(this))
{
    pelengkap_->setModel(model_);
    // The supplied function has already filtered the names; the completer's own prefix matching
    // would drop those that contain the text further in.
    pelengkap_->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    pelengkap_->setCaseSensitivity(Qt::CaseInsensitive);
    pelengkap_->setMaxVisibleItems(8);
    pelengkap_->popup()->setMaximumSize(420, 240);
    lineEdit()->setCompleter(pelengkap_);
    // textEdited fires only for the user's typing, so text set by the program does not open the
    // list.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { tawarkan(); });
    connect(pelengkap_, qOverload<const QString&>(&QCompleter::activated), this, [this](const QString& nama) {
        // The completer writes the text itself; the choice is told once that is done.
        QTimer::singleShot(0, this, [this, nama] {
            if (lineEdit()->text() != nama)
                setTeks(nama);
            emit skemaDipilih(nama);
        });
    });
}

QStringList KolomSkema::saran() const
{
    return model_->stringList();
}

void KolomSkema::tawarkan()
{
    // The model is refilled even without focus, and without a supplied function it becomes empty.
    // The popup needs focus because a delayed call can arrive after the user has moved on.
    model_->setStringList(penyaran_ ? penyaran_(lineEdit()->text()) : QStringList());
    if (lineEdit()->hasFocus() && !model_->stringList().isEmpty())
        pelengkap_->complete();
}

bool KolomSkema::eventFilter(QObject* o, QEvent* e)
{
    // Coming back from the suggestion list or from another window offers nothing again.
    if (o == lineEdit() && e->type() == QEvent::FocusIn && !pelengkap_->popup()->isVisible()) {
        // This filter runs before the line edit handles the event, so the offer is deferred by a
        // zero timer and tawarkan checks the focus again.
        const Qt::FocusReason alasan = static_cast<QFocusEvent*>(e)->reason();
        if (alasan != Qt::PopupFocusReason && alasan != Qt::ActiveWindowFocusReason)
            QTimer::singleShot(0, this, [this] { tawarkan(); });
    }
    // The event is passed on in every case, so the base class keeps its own handling.
    return KolomTeks::eventFilter(o, e);
}
