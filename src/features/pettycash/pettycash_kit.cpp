/*
 * Asks for a delete confirmation, draws a clickable list row and a progress bar, pins a button to
 * its host's bottom-right corner, and feeds a text field with suggestions from an asynchronous
 * callback. The pieces are independent and share no state. User input leaves them as a signal or a
 * coroutine result, while the pinned button follows its host through an event filter.
 */
#include "features/pettycash/pettycash_kit.h"

#include "shared/ikon.h"
#include "shared/theme.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/label_kit.h"
#include "shared/widgets/tombol.h"

#include <QAbstractButton>
#include <QCompleter>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStringListModel>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace pettycash_kit {

QCoro::Task<bool> konfirmasiHapus(QWidget* konteks, QString judul, QString pesan)
{
    auto* panel = new dialog_kit::Panel(konteks, judul, dialog_kit::Bentuk::Dialog);
    auto* label = new QLabel(pesan);
    label->setObjectName(QStringLiteral("pesanKonfirmasi"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setVisible(!pesan.isEmpty());
    panel->isi()->addWidget(label);
    panel->tambahTombol(tombol::buat(QStringLiteral("Batal"), tombol::Gaya::Text), QVariant(false));
    auto* hapus = tombol::buat(QStringLiteral("Hapus"), tombol::Gaya::Filled);
    hapus->setObjectName(QStringLiteral("tombolYaHapus"));
    hapus->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; }").arg(theme::css(theme::warna::galat)));
    panel->tambahTombol(hapus, QVariant(true));
    auto tugas28 = dialog_kit::tampilkan(panel);
    const QVariant v = co_await std::move(tugas28);
    // Only a variant that really holds a bool, and holds true, counts as yes. Any other result,
    // such as an empty variant, becomes false, so the caller does not delete.
    co_return v.typeId() == QMetaType::Bool && v.toBool();
}

} // namespace pettycash_kit

// ---- UbinDaftar ----

UbinDaftar::UbinDaftar(QWidget* depan, const QString& judul, const QString& subjudul, QWidget* belakang,
                       QWidget* parent)
    : QWidget(parent), judul_(new QLabel(judul)), subjudul_(new QLabel(subjudul))
{
    setCursor(Qt::PointingHandCursor);
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(16, 10, 16, 10);
    l->setSpacing(14);
    if (depan)
        l->addWidget(depan, 0, Qt::AlignVCenter);
    auto* kolom = new QVBoxLayout;
    kolom->setSpacing(2);
    judul_->setTextFormat(Qt::PlainText);
    judul_->setFont(theme::huruf(15, 700));
    judul_->setWordWrap(true);
    subjudul_->setTextFormat(Qt::PlainText);
    subjudul_->setFont(theme::huruf(13));
    subjudul_->setWordWrap(true);
    subjudul_->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::warna::sekunder)));
    kolom->addWidget(judul_);
    kolom->addWidget(subjudul_);
    l->addLayout(kolom, 1);
    if (belakang)
        l->addWidget(belakang, 0, Qt::AlignVCenter);
}

// A click counts on release and only while the cursor is still inside the row, so dragging off
// cancels it. The labels let mouse events through to the row; a button inside it accepts its own,
// and the row stays silent.
void UbinDaftar::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit diklik();
    QWidget::mouseReleaseEvent(e);
}

// ---- TombolMelayang ----

TombolMelayang::TombolMelayang(QWidget* host, const QString& teks, const QString& ikon)
    : QObject(host), host_(host), tombol_(tombol::buat(teks, tombol::Gaya::Filled, ikon, host))
{
    tombol_->setObjectName(QStringLiteral("tombolMelayang"));
    tombol_->setMinimumHeight(48);
    tombol_->setCursor(Qt::PointingHandCursor);
    tombol_->raise();
    host_->installEventFilter(this);
    tata();
}

bool TombolMelayang::eventFilter(QObject* o, QEvent* e)
{
    if (o == host_ && (e->type() == QEvent::Resize || e->type() == QEvent::Show || e->type() == QEvent::LayoutRequest))
        tata();
    return QObject::eventFilter(o, e);
}

// No layout manages the button, so it is placed by hand. In a 400 x 600 host, a size hint of 140 x
// 40 grows to 140 x 48 and lands at (240, 532).
void TombolMelayang::tata()
{
    const QSize s = tombol_->sizeHint().expandedTo(QSize(0, 48));
    tombol_->resize(s);
    tombol_->move(host_->width() - s.width() - 20, host_->height() - s.height() - 20);
}

// ---- BilahKemajuan ----

BilahKemajuan::BilahKemajuan(double nilai, const QColor& warna, QWidget* parent)
    : QWidget(parent), nilai_(std::clamp(std::isfinite(nilai) ? nilai : 0.0, 0.0, 1.0)), warna_(warna)
{
    setFixedHeight(6);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void BilahKemajuan::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QRectF r = rect();
    const qreal jari = r.height() / 2.0;
    QColor latar = warna_;
    latar.setAlphaF(0.18);
    p.setBrush(latar);
    p.drawRoundedRect(r, jari, jari);
    // nilai_ was held to 0..1 at construction, with NaN and infinities turned into 0, so the fill
    // never passes the track. A 200 px bar at 0.25 fills 50 px.
    if (nilai_ > 0) {
        p.setBrush(warna_);
        p.drawRoundedRect(QRectF(r.left(), r.top(), r.width() * nilai_, r.height()), jari, jari);
    }
}

// ---- KolomSaran ----

KolomSaran::KolomSaran(const QString& label, Penyaran penyaran, int minimal, QWidget* parent)
    : KolomTeks(label, {}, 1, parent)
    , penyaran_(std::move(penyaran))
    , minimal_(minimal)
    , pelengkap_(new QCompleter(this))
    , model_(new QStringListModel(this))
{
    pelengkap_->setModel(model_);
    pelengkap_->setCaseSensitivity(Qt::CaseInsensitive);
    pelengkap_->setFilterMode(Qt::MatchContains);
    pelengkap_->setCompletionMode(QCompleter::PopupCompletion);
    lineEdit()->setCompleter(pelengkap_);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& t) { tanya(t); });
}

QStringList KolomSaran::saran() const
{
    return model_->stringList();
}

// Runs on user edits; textEdited stays quiet for setText. teks is taken by value so that it
// survives the wait. With minimal_ at 2, "a" clears the list without asking, while "ab" calls
// penyaran_.
QCoro::Task<> KolomSaran::tanya(QString teks)
{
    if (teks.size() < minimal_ || !penyaran_) {
        model_->setStringList({});
        co_return;
    }
    QPointer<KolomSaran> diri(this);
    const QStringList hasil = co_await penyaran_(teks);
    if (!diri)
        co_return;
    model_->setStringList(hasil);
    // The new list arrives after the keystroke was handled, so the popup is opened here, unless
    // focus has moved on. The completer still filters by the typed text, so a suggestion that does
    // not contain it stays hidden.
    if (!hasil.isEmpty() && lineEdit()->hasFocus())
        pelengkap_->complete();
    emit saranDiterima(hasil);
}
