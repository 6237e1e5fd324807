#include "shared/widgets/kolom_teks.h"

#include "shared/warna.h"
#include "shared/widgets/label_kit.h"
#include "shared/widgets/teks_label.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <utility>

namespace {
constexpr int kRadius = 14;
} // namespace

KolomTeks::KolomTeks(const QString& label, const QString& hint, int baris, QWidget* parent)
    : QWidget(parent)
    , label_(label)
    , labelAtas_(new LabelTeks(label))
    , awalan_(new LabelTeks)
    , pesan_(new LabelTeks)
    , isian_(new QWidget)
{
    setObjectName(QStringLiteral("kolomTeks"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The feedback walk reads the label, or the hint when there is no label.
    label_kit::tandai(this, label_kit::Jenis::Kolom, label.isEmpty() ? hint : label);

    auto* luar = new QVBoxLayout(this);
    luar->setContentsMargins(0, 0, 0, 0);
    luar->setSpacing(4);
    auto* dalam = new QVBoxLayout(isian_);
    dalam->setContentsMargins(14, 8, 14, 10);
    dalam->setSpacing(2);
    labelAtas_->setTextFormat(Qt::PlainText);
    labelAtas_->setFont(theme::huruf(13, 600));
    labelAtas_->setVisible(!label.isEmpty());
    label_kit::abaikan(labelAtas_);
    dalam->addWidget(labelAtas_);
    auto* barisIsi = new QHBoxLayout;
    barisIsi_ = barisIsi;
    barisIsi->setSpacing(4);
    awalan_->setTextFormat(Qt::PlainText);
    awalan_->hide();
    barisIsi->addWidget(awalan_);
    QWidget* ed = nullptr;
    if (baris <= 1) {
        baris_ = new QLineEdit;
        baris_->setPlaceholderText(hint);
        connect(baris_, &QLineEdit::textEdited, this, [this] { batasiKetikan(); });
        // textEdited comes first: a cut made there changes the text again before this runs with the uncut one.
        connect(baris_, &QLineEdit::textChanged, this, [this] { setelahBerubah(); });
        ed = baris_;
    } else {
        area_ = new QPlainTextEdit;
        area_->setPlaceholderText(hint);
        area_->setTabChangesFocus(true);
        const int tinggiBaris = area_->fontMetrics().lineSpacing();
        area_->setFixedHeight(tinggiBaris * baris + 10);
        connect(area_, &QPlainTextEdit::textChanged, this, [this] {
            if (!mengisi_)
                batasiKetikan();
            setelahBerubah();
        });
        ed = area_;
    }
    ed->setProperty("kasoraDalamKolom", true);
    ed->installEventFilter(this);
    label_kit::abaikan(ed);
    barisIsi->addWidget(ed, 1);
    dalam->addLayout(barisIsi);
    luar->addWidget(isian_);
    pesan_->setObjectName(QStringLiteral("kolomError"));
    pesan_->setTextFormat(Qt::PlainText);
    pesan_->setWordWrap(true);
    pesan_->setFont(theme::huruf(12));
    pesan_->setStyleSheet(QStringLiteral("color: %1; padding-left: 14px;").arg(theme::css(theme::warna::galat)));
    pesan_->hide();
    luar->addWidget(pesan_);
    setFocusProxy(ed);
    labelAtas_->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::warna::sekunder)));
}

KolomTeks::~KolomTeks()
{
    // QWidget's destructor takes the focus from the editor, which ends its editing: the handlers of the fields
    // built on this one would then run on an object that is no longer theirs. Nothing of the editor reaches
    // this field once it is going.
    editor()->disconnect(this);
}

QWidget* KolomTeks::editor() const
{
    return baris_ ? static_cast<QWidget*>(baris_) : static_cast<QWidget*>(area_);
}

QString KolomTeks::teks() const
{
    return baris_ ? baris_->text() : area_->toPlainText();
}

void KolomTeks::setTeks(const QString& teks)
{
    diisi_ = teks;
    mengisi_ = true;
    if (baris_)
        baris_->setText(teks);
    else
        area_->setPlainText(teks);
    mengisi_ = false;
}

void KolomTeks::setelahBerubah()
{
    // Read again: a cut made meanwhile has changed the text.
    const QString t = teks();
    sebelum_ = t;
    if (galatPanjang_ && !periksaPanjang()) {
        galatPanjang_ = false;
        setError(std::nullopt);
    }
    emit berubah(t);
}

void KolomTeks::batasiKetikan()
{
    const QString baru = teks();
    const qsizetype batas = std::max<qsizetype>(maks_, sebelum_.size());
    if (maks_ <= 0 || baru.size() <= batas)
        return;
    // What was typed or pasted lies between the part both texts begin with and the part both end with.
    qsizetype awal = 0;
    while (awal < baru.size() && awal < sebelum_.size() && baru.at(awal) == sebelum_.at(awal))
        ++awal;
    qsizetype akhir = 0;
    while (akhir < baru.size() - awal && akhir < sebelum_.size() - awal &&
           baru.at(baru.size() - 1 - akhir) == sebelum_.at(sebelum_.size() - 1 - akhir))
        ++akhir;
    const qsizetype sisipan = baru.size() - awal - akhir;
    const qsizetype lebih = baru.size() - batas;
    const qsizetype tetap = std::max<qsizetype>(0, sisipan - lebih);
    const QString hasil = baru.left(awal + tetap) + baru.right(akhir);
    if (baris_) {
        baris_->setText(hasil);
        baris_->setCursorPosition(int(awal + tetap));
    } else {
        mengisi_ = true;
        area_->setPlainText(hasil);
        mengisi_ = false;
        QTextCursor c = area_->textCursor();
        c.setPosition(int(awal + tetap));
        area_->setTextCursor(c);
    }
}

std::optional<QString> KolomTeks::tandaiPanjang()
{
    const std::optional<QString> pesan = periksaPanjang();
    if (pesan) {
        setError(pesan);
        galatPanjang_ = true;
    }
    return pesan;
}

std::optional<QString> KolomTeks::periksaPanjang() const
{
    const QString t = teks();
    if (maks_ <= 0 || t.size() <= maks_ || t == diisi_)
        return std::nullopt;
    const QString nama = label_.isEmpty() ? QStringLiteral("Isian") : label_;
    return QStringLiteral("%1 paling banyak %2 karakter (sekarang %3)").arg(nama).arg(maks_).arg(t.size());
}

void KolomTeks::setError(const std::optional<QString>& error)
{
    const QString t = error.value_or(QString());
    pesan_->setText(t);
    pesan_->setVisible(!t.isEmpty());
    update();
}

QString KolomTeks::error() const
{
    return pesan_->text();
}

void KolomTeks::setMaks(int maks)
{
    // Not QLineEdit::setMaxLength: that also cuts a text set by the program, so a longer stored value would be
    // saved cut without the user touching it.
    maks_ = maks;
}

void KolomTeks::setHanyaBaca(bool ya)
{
    if (baris_)
        baris_->setReadOnly(ya);
    else
        area_->setReadOnly(ya);
}

void KolomTeks::setAwalan(const QString& awalan)
{
    awalan_->setText(awalan);
    awalan_->setVisible(!awalan.isEmpty());
}

void KolomTeks::tambahAkhiran(QWidget* w)
{
    barisIsi_->addWidget(w);
}

bool KolomTeks::eventFilter(QObject* o, QEvent* e)
{
    if (o == editor() && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut)) {
        const bool fokus = e->type() == QEvent::FocusIn;
        labelAtas_->setStyleSheet(
            QStringLiteral("color: %1;").arg(theme::css(fokus ? theme::warna::primer : theme::warna::sekunder)));
        update();
    }
    return QWidget::eventFilter(o, e);
}

void KolomTeks::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF kotak = QRectF(isian_->geometry()).adjusted(0.7, 0.7, -0.7, -0.7);
    p.setBrush(theme::c(theme::warna::isianKolom));
    if (!pesan_->text().isEmpty())
        p.setPen(QPen(theme::c(theme::warna::galat), 1.0));
    else if (editor()->hasFocus())
        p.setPen(QPen(theme::c(theme::warna::primer), 1.4));
    else
        p.setPen(Qt::NoPen);
    p.drawRoundedRect(kotak, kRadius, kRadius);
}

// ---- the check before saving ----

namespace kolom_teks {

std::optional<QString> periksaSemua(QWidget* akar)
{
    if (!akar)
        return std::nullopt;
    QList<KolomTeks*> kolom = akar->findChildren<KolomTeks*>();
    if (auto* k = qobject_cast<KolomTeks*>(akar))
        kolom.prepend(k);
    std::optional<QString> pertama;
    for (KolomTeks* k : kolom) {
        if (k != akar && !k->isVisibleTo(akar))
            continue;
        // Every field that cannot be saved shows its message; the first one is answered and focused.
        std::optional<QString> pesan = k->tandaiPanjang();
        if (!pesan) {
            pesan = k->periksaIsi();
            if (pesan && !k->label().isEmpty())
                pesan = k->label() + QStringLiteral(": ") + *pesan;
        }
        if (pesan && !pertama) {
            pertama = pesan;
            k->setFocus();
        }
    }
    return pertama;
}

} // namespace kolom_teks
