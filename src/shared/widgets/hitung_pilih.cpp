/*
 * Keeps one text selection that runs over many separate labels of a page and shows the sum of the
 * amounts in it. An event filter on the whole application turns mouse presses and drags inside the
 * page into two ends, each a label and a character position. setUjung() is the one place that
 * changes the selection: it turns the ends into one piece per label, then repaints the overlay and
 * refreshes the sum bar. Finding characters and painting share one copy of the label's layout, so
 * the highlight falls on the characters that are read.
 */
#include "shared/widgets/hitung_pilih.h"

#include "core/nominal.h"

#include "shared/format.h"
#include "shared/warna.h"
#include "shared/widgets/teks_label.h"

#include <QAbstractButton>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// A label's text laid out as the label shows it, for finding characters and painting the selection.
struct TataLabel {
    // Callers read blocks and layouts that belong to this document, so the struct must stay in a
    // variable for as long as they are used.
    std::unique_ptr<QTextDocument> doc;
    QPointF geser; // where the text starts inside the label
};

bool kayaTeks(const QLabel* l)
{
    return l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
}

// Font, margin, wrapping, alignment and width come from the label: if one differed, lines would
// break elsewhere and a click would land on the wrong character. A vertical alignment other than
// top or bottom is centred: a text 16 high in an area 40 high starts 12 down, or 24 down when
// bottom aligned.
TataLabel tataLabel(const QLabel* l)
{
    TataLabel t{std::make_unique<QTextDocument>(), {}};
    t.doc->setDefaultFont(l->font());
    t.doc->setDocumentMargin(0);
    QTextOption opsi(l->alignment() & Qt::AlignHorizontal_Mask);
    opsi.setWrapMode(l->wordWrap() ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    t.doc->setDefaultTextOption(opsi);
    if (kayaTeks(l))
        t.doc->setHtml(l->text());
    else
        t.doc->setPlainText(l->text());
    const int m = l->margin();
    const QRect r = l->contentsRect().adjusted(m, m, -m, -m);
    t.doc->setTextWidth(r.width());
    const qreal tinggi = t.doc->size().height();
    const Qt::Alignment v = l->alignment() & Qt::AlignVertical_Mask;
    qreal y = r.top();
    if (v & Qt::AlignBottom)
        y += r.height() - tinggi;
    else if (!(v & Qt::AlignTop))
        y += (r.height() - tinggi) / 2;
    t.geser = QPointF(r.left(), y);
    return t;
}

} // namespace

// Paints the selection over the selected characters; never takes the mouse.
class HitungPilih::Sorot : public QWidget {
public:
    explicit Sorot(HitungPilih* induk)
        : QWidget(induk)
        , induk_(induk)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QColor warna = QColor::fromRgba(0x401766D6);
        // The overlay covers the sum bar too, so painting is cut to the child's area.
        p.setClipRect(induk_->child_->geometry());
        for (const Bagian& b : induk_->pilihan_) {
            if (!b.label || !b.label->isVisible() || b.akhir <= b.awal)
                continue;
            const TataLabel t = tataLabel(b.label);
            const QPointF asal = QPointF(b.label->mapTo(induk_, QPoint(0, 0))) + t.geser;
            for (QTextBlock blok = t.doc->begin(); blok.isValid(); blok = blok.next()) {
                const QTextLayout* tl = blok.layout();
                const QPointF atas = t.doc->documentLayout()->blockBoundingRect(blok).topLeft();
                for (int i = 0; i < tl->lineCount(); ++i) {
                    const QTextLine baris = tl->lineAt(i);
                    // Cuts the piece to this line: characters [3, 8) over lines of 5 and 6
                    // characters paint 3 to 5 on the first and 5 to 8 on the second. A line counts
                    // its positions from its block, hence blok.position() is added here and taken
                    // off again below.
                    const int a = std::max(b.awal, blok.position() + baris.textStart());
                    const int z = std::min(b.akhir, blok.position() + baris.textStart() + baris.textLength());
                    if (z <= a)
                        continue;
                    const qreal x1 = baris.cursorToX(a - blok.position());
                    const qreal x2 = baris.cursorToX(z - blok.position());
                    // In right-to-left text x falls as the position grows, so the smaller x is the
                    // left edge.
                    p.fillRect(QRectF(asal + atas + QPointF(std::min(x1, x2), baris.y()),
                                      QSizeF(std::abs(x2 - x1), baris.height())),
                               warna);
                }
            }
        }
    }

private:
    HitungPilih* induk_;
};

HitungPilih::HitungPilih(QWidget* child, bool boleh, QWidget* parent)
    : QWidget(parent)
    , child_(child)
    , boleh_(false)
    , bar_(new QWidget)
    , barJumlah_(new LabelTeks)
    , barTotal_(new LabelTeks)
    , sorot_(nullptr)
{
    setObjectName(QStringLiteral("hitungPilih"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(child_, 1);
    bar_->setObjectName(QStringLiteral("barHitungPilih"));
    bar_->setAttribute(Qt::WA_StyledBackground);
    bar_->setStyleSheet(
        QStringLiteral("QWidget#barHitungPilih { background: %1; }").arg(theme::css(theme::warna::hijauTua)));
    auto* bl = new QHBoxLayout(bar_);
    bl->setContentsMargins(16, 8, 16, 8);
    bl->setSpacing(10);
    auto* sigma = new LabelTeks(QStringLiteral("Σ"));
    sigma->setFont(theme::huruf(18, 700));
    sigma->setStyleSheet(QStringLiteral("color: white;"));
    barJumlah_->setObjectName(QStringLiteral("hitungJumlah"));
    barJumlah_->setFont(theme::huruf(12));
    barJumlah_->setStyleSheet(QStringLiteral("color: rgba(255,255,255,180);"));
    barTotal_->setObjectName(QStringLiteral("hitungTotal"));
    barTotal_->setFont(theme::huruf(14, 700));
    barTotal_->setStyleSheet(QStringLiteral("color: white;"));
    for (QLabel* x : {static_cast<QLabel*>(sigma), barJumlah_, barTotal_}) {
        x->setTextFormat(Qt::PlainText);
        x->setProperty("kasoraBukanPilihan", true);
    }
    bl->addWidget(sigma);
    bl->addWidget(barJumlah_, 1);
    bl->addWidget(barTotal_);
    l->addWidget(bar_);
    bar_->hide();
    sorot_ = new Sorot(this);
    sorot_->hide();
    // boleh_ started as false, so true gets past the early return in setBoleh(). This comes last
    // because setBoleh() uses the overlay and the bar.
    setBoleh(boleh);
}

HitungPilih::~HitungPilih()
{
    qApp->removeEventFilter(this);
}

// Positions in a selection count the characters of this text, not of the markup: a bold Rp5 has 3,
// however long its tags are.
QString HitungPilih::teksPolos(const QLabel* l)
{
    if (!kayaTeks(l))
        return l->text();
    QTextDocument doc;
    doc.setHtml(l->text());
    return doc.toPlainText();
}

int HitungPilih::posisiDi(const QLabel* l, const QPointF& titik)
{
    const TataLabel t = tataLabel(l);
    const int pos = t.doc->documentLayout()->hitTest(titik - t.geser, Qt::FuzzyHit);
    // characterCount() includes the closing paragraph mark, so a text of 5 characters allows 0 to
    // 5, where 5 is the end of the text; a miss (-1) becomes 0.
    return std::clamp(pos, 0, static_cast<int>(t.doc->characterCount()) - 1);
}

// The filter sees the events of the whole application, so it is installed only while selecting is
// allowed. A change either way starts with an empty selection.
void HitungPilih::setBoleh(bool boleh)
{
    if (boleh == boleh_)
        return;
    boleh_ = boleh;
    bersihkanPilihan();
    if (boleh_) {
        qApp->installEventFilter(this);
        sorot_->setGeometry(rect());
        sorot_->show();
        sorot_->raise();
    } else {
        qApp->removeEventFilter(this);
        sorot_->hide();
        bar_->hide();
    }
}

QList<QLabel*> HitungPilih::labelUrut() const
{
    QList<QLabel*> semua;
    // isVisibleTo() does not ask whether a label is on screen, so those scrolled out of view still
    // count; hidden ones, empty ones and those marked kasoraBukanPilihan do not.
    for (QLabel* l : child_->findChildren<QLabel*>())
        if (l->isVisibleTo(child_) && !l->text().isEmpty() && !l->property("kasoraBukanPilihan").toBool())
            semua << l;
    // Reading order: top to bottom, then left to right.
    std::sort(semua.begin(), semua.end(), [this](QLabel* a, QLabel* b) {
        const QPoint pa = a->mapTo(this, QPoint(0, 0));
        const QPoint pb = b->mapTo(this, QPoint(0, 0));
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    return semua;
}

QLabel* HitungPilih::labelDi(const QPoint& global) const
{
    QWidget* w = child_->childAt(child_->mapFromGlobal(global));
    for (; w && w != child_; w = w->parentWidget())
        if (auto* l = qobject_cast<QLabel*>(w); l && !l->text().isEmpty())
            return l;
    return nullptr;
}

void HitungPilih::pilihRentang(QLabel* dari, QLabel* sampai)
{
    // The ends are put in reading order here, because whole labels need position 0 on the first
    // and the full length on the last. Left to the swap in setUjung(), a backward pair would start
    // after the first label's text and stop before the last one's.
    const QList<QLabel*> urut = labelUrut();
    if (urut.indexOf(dari) > urut.indexOf(sampai))
        std::swap(dari, sampai);
    pilihRentang(dari, 0, sampai, sampai ? static_cast<int>(teksPolos(sampai).size()) : 0);
}

void HitungPilih::pilihRentang(QLabel* dari, int posDari, QLabel* sampai, int posSampai)
{
    setUjung({dari, posDari}, {sampai, posSampai});
}

void HitungPilih::pilihSemua()
{
    const QList<QLabel*> urut = labelUrut();
    if (urut.isEmpty())
        bersihkanPilihan();
    else
        pilihRentang(urut.front(), urut.back());
}

void HitungPilih::bersihkanPilihan()
{
    setUjung({}, {});
}

// The stored ends keep the order they were given in, so a later Shift click still starts from the
// anchor; only the local copies are swapped. With labels of 5, 8 and 6 characters, an anchor at 4
// in the third and a focus at 2 in the first give [2, 5), [0, 8) and [0, 4). An end whose label is
// gone, hidden or left out by labelUrut() is not found, and nothing is selected.
void HitungPilih::setUjung(Ujung jangkar, Ujung fokus)
{
    jangkar_ = jangkar;
    fokus_ = fokus;
    pilihan_.clear();
    const QList<QLabel*> urut = boleh_ && jangkar.label && fokus.label ? labelUrut() : QList<QLabel*>();
    qsizetype a = urut.indexOf(jangkar.label.data());
    qsizetype b = urut.indexOf(fokus.label.data());
    if (a >= 0 && b >= 0) {
        // From the earlier end to the later one, whichever way the mouse went.
        if (a > b || (a == b && jangkar.pos > fokus.pos)) {
            std::swap(a, b);
            std::swap(jangkar, fokus);
        }
        for (qsizetype i = a; i <= b; ++i) {
            QLabel* l = urut.at(i);
            const int panjang = static_cast<int>(teksPolos(l).size());
            // Clamped because the label's text may have become shorter since the position was
            // taken.
            const int awal = i == a ? std::clamp(jangkar.pos, 0, panjang) : 0;
            const int akhir = i == b ? std::clamp(fokus.pos, 0, panjang) : panjang;
            pilihan_.append({l, awal, std::max(awal, akhir)});
        }
        // A click without a drag selects nothing.
        if (pilihan_.size() == 1 && pilihan_.front().awal == pilihan_.front().akhir)
            pilihan_.clear();
    }
    sorot_->update();
    pilihanBerubah();
}

QString HitungPilih::teksTerpilih() const
{
    QStringList t;
    for (const Bagian& b : pilihan_)
        if (b.label)
            t << teksPolos(b.label).mid(b.awal, b.akhir - b.awal);
    return t.join(QLatin1Char('\n'));
}

void HitungPilih::pilihanBerubah()
{
    const QString teks = teksTerpilih();
    const QList<double> baru = hitung_pilih::angkaTerpilih(teks);
    const qint64 total = hitung_pilih::jumlahSen(teks);
    // Rebuilt only when the count or the sum changes, not on every change of the selected text.
    if (baru.size() == angka_.size() && total == jumlahSen_)
        return;
    angka_ = baru;
    jumlahSen_ = total;
    ++bangun_;
    barJumlah_->setText(QStringLiteral("%1 angka").arg(angka_.size()));
    // Whole rupiah, halves away from zero; a half cent sum is exact in a double, so the formatter rounds it right.
    barTotal_->setText(format::formatRupiah(nominal::keReal(jumlahSen_)));
    bar_->setVisible(boleh_ && !angka_.isEmpty());
}

void HitungPilih::salin() const
{
    if (!pilihan_.isEmpty())
        QApplication::clipboard()->setText(teksTerpilih());
}

void HitungPilih::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    sorot_->setGeometry(rect());
    sorot_->raise();
}

// Answers true for an event already acted on, else records it as the last one. Callers ask it
// after their other conditions, so that an event is not marked as used when nothing was done with
// it. An address can be used again by a later event, so type, time and place are compared as well.
bool HitungPilih::sudahDitangani(const QMouseEvent* me)
{
    // A mouse event that a widget leaves unused goes on to its parents: act on it once.
    const Jejak j{me, me->type(), me->timestamp(), me->globalPosition()};
    if (j == jejak_)
        return true;
    jejak_ = j;
    return false;
}

bool HitungPilih::eventFilter(QObject* o, QEvent* e)
{
    auto* w = qobject_cast<QWidget*>(o);
    if (!boleh_ || !w || (w != child_ && !child_->isAncestorOf(w)))
        return QWidget::eventFilter(o, e);
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(e);
        if (me->button() == Qt::LeftButton && !qobject_cast<QAbstractButton*>(w) && !sudahDitangani(me)) {
            QLabel* l = labelDi(me->globalPosition().toPoint());
            // A press on empty space gives a null label, which clears the selection and lets no
            // drag start.
            seret_ = l != nullptr;
            const Ujung titik{l, l ? posisiDi(l, l->mapFromGlobal(me->globalPosition())) : 0};
            // Shift extends the selection from where it started.
            if (l && (me->modifiers() & Qt::ShiftModifier) && jangkar_.label)
                setUjung(jangkar_, titik);
            else
                setUjung(titik, titik);
        }
        break;
    }
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(e);
        // Over a gap between labels the selection stays as the last label reached left it.
        if ((me->buttons() & Qt::LeftButton) && seret_ && jangkar_.label && !sudahDitangani(me))
            if (QLabel* l = labelDi(me->globalPosition().toPoint()))
                setUjung(jangkar_, {l, posisiDi(l, l->mapFromGlobal(me->globalPosition()))});
        break;
    }
    case QEvent::MouseButtonRelease:
        seret_ = false;
        break;
    case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(e);
        if (ke->matches(QKeySequence::Copy))
            salin();
        else if (ke->matches(QKeySequence::SelectAll))
            pilihSemua();
        break;
    }
    case QEvent::ContextMenu: {
        // The one case that answers true and so keeps the event from the widget; selecting and
        // copying let theirs go on.
        if (qobject_cast<QLabel*>(w)) {
            QMenu menu;
            menu.addAction(QStringLiteral("Salin"), this, [this] { salin(); })->setEnabled(!pilihan_.isEmpty());
            menu.addAction(QStringLiteral("Pilih semua"), this, [this] { pilihSemua(); });
            menu.exec(static_cast<QContextMenuEvent*>(e)->globalPos());
            return true;
        }
        break;
    }
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Wheel:
        // The overlay looks up where the labels stand at each paint, so moving or scrolling needs
        // a repaint but no new selection.
        if (!pilihan_.isEmpty())
            sorot_->update();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(o, e);
}
