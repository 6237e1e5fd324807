#include "shared/widgets/hitung_pilih.h"

#include "shared/format.h"
#include "shared/theme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace hitung_pilih {

QList<double> angkaTerpilih(const QString& teks)
{
    static const QRegularExpression token(QString::fromUtf8(
        R"((?:Rp\.?\s?|USD\s?|\$\s?)?[-−]?\(?(?:\d{1,3}(?:\.\d{3})+|\d+)(?:,\d+)?\)?)"));
    static const QRegularExpression jumlah(QString::fromUtf8(
        R"(^(?:(?:Rp\.?\s?|USD\s?|\$\s?)[-−]?\(?(?:\d{1,3}(?:\.\d{3})+|\d+)(?:,\d+)?\)?|[-−]?\(?\d{1,3}(?:\.\d{3})+(?:,\d+)?\)?)$)"));
    QList<double> hasil;
    auto it = token.globalMatch(teks);
    while (it.hasNext()) {
        const QString t = it.next().captured(0).trimmed();
        if (t.isEmpty() || !jumlah.match(t).hasMatch())
            continue;
        const bool negatif = t.contains(QLatin1Char('-')) || t.contains(QChar(0x2212)) ||
                             (t.contains(QLatin1Char('(')) && t.contains(QLatin1Char(')')));
        QString angka;
        for (QChar ch : t)
            if ((ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) || ch == QLatin1Char('.') || ch == QLatin1Char(','))
                angka += ch;
        angka.remove(QLatin1Char('.'));
        angka.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double v = angka.toDouble(&ok);
        if (!ok || !std::isfinite(v))
            continue;
        hasil << (negatif ? -v : v);
    }
    return hasil;
}

} // namespace hitung_pilih

// Paints the selection over the selected labels; never takes the mouse.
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
        for (const auto& l : induk_->pilihan_) {
            if (!l || !l->isVisible())
                continue;
            const QRect r(l->mapTo(induk_, QPoint(0, 0)), l->size());
            p.fillRect(r.intersected(induk_->child_->geometry()), warna);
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
    , barJumlah_(new QLabel)
    , barTotal_(new QLabel)
    , sorot_(nullptr)
{
    setObjectName(QStringLiteral("hitungPilih"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    l->addWidget(child_, 1);
    bar_->setObjectName(QStringLiteral("barHitungPilih"));
    bar_->setAttribute(Qt::WA_StyledBackground);
    bar_->setStyleSheet(QStringLiteral("QWidget#barHitungPilih { background: %1; }").arg(theme::css(theme::warna::hijauTua)));
    auto* bl = new QHBoxLayout(bar_);
    bl->setContentsMargins(16, 8, 16, 8);
    bl->setSpacing(10);
    auto* sigma = new QLabel(QStringLiteral("Σ"));
    sigma->setFont(theme::huruf(18, 700));
    sigma->setStyleSheet(QStringLiteral("color: white;"));
    barJumlah_->setObjectName(QStringLiteral("hitungJumlah"));
    barJumlah_->setFont(theme::huruf(12));
    barJumlah_->setStyleSheet(QStringLiteral("color: rgba(255,255,255,180);"));
    barTotal_->setObjectName(QStringLiteral("hitungTotal"));
    barTotal_->setFont(theme::huruf(14, 700));
    barTotal_->setStyleSheet(QStringLiteral("color: white;"));
    for (QLabel* x : {sigma, barJumlah_, barTotal_}) {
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
    setBoleh(boleh);
}

HitungPilih::~HitungPilih()
{
    qApp->removeEventFilter(this);
}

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
    const QList<QLabel*> urut = labelUrut();
    qsizetype a = urut.indexOf(dari);
    qsizetype b = urut.indexOf(sampai);
    if (a < 0 || b < 0) {
        setPilihan({});
        return;
    }
    if (a > b)
        std::swap(a, b);
    setPilihan(urut.mid(a, b - a + 1));
}

void HitungPilih::pilihSemua()
{
    setPilihan(labelUrut());
}

void HitungPilih::bersihkanPilihan()
{
    setPilihan({});
}

void HitungPilih::setPilihan(QList<QLabel*> pilihan)
{
    if (!boleh_)
        pilihan.clear();
    pilihan_.clear();
    for (QLabel* l : pilihan)
        pilihan_ << l;
    sorot_->update();
    pilihanBerubah();
}

QString HitungPilih::teksTerpilih() const
{
    QStringList t;
    for (const auto& l : pilihan_)
        if (l)
            t << l->text();
    return t.join(QLatin1Char('\n'));
}

void HitungPilih::pilihanBerubah()
{
    const QList<double> baru = hitung_pilih::angkaTerpilih(teksTerpilih());
    auto jumlah = [](const QList<double>& l) {
        double s = 0;
        for (double v : l)
            s += v;
        return s;
    };
    // Rebuilt only when the count or the sum changes, not on every change of the selected text.
    if (baru.size() == angka_.size() && jumlah(baru) == jumlah(angka_))
        return;
    angka_ = baru;
    ++bangun_;
    barJumlah_->setText(QStringLiteral("%1 angka").arg(angka_.size()));
    barTotal_->setText(format::formatRupiah(jumlah(angka_)));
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

bool HitungPilih::eventFilter(QObject* o, QEvent* e)
{
    auto* w = qobject_cast<QWidget*>(o);
    if (!boleh_ || !w || (w != child_ && !child_->isAncestorOf(w)))
        return QWidget::eventFilter(o, e);
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(e);
        if (me->button() == Qt::LeftButton && !qobject_cast<QAbstractButton*>(w)) {
            jangkar_ = labelDi(me->globalPosition().toPoint());
            if (jangkar_)
                pilihRentang(jangkar_, jangkar_);
            else
                bersihkanPilihan();
        }
        break;
    }
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(e);
        if ((me->buttons() & Qt::LeftButton) && jangkar_)
            if (QLabel* l = labelDi(me->globalPosition().toPoint()))
                pilihRentang(jangkar_, l);
        break;
    }
    case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(e);
        if (ke->matches(QKeySequence::Copy))
            salin();
        else if (ke->matches(QKeySequence::SelectAll))
            pilihSemua();
        break;
    }
    case QEvent::ContextMenu: {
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
        if (!pilihan_.isEmpty())
            sorot_->update();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(o, e);
}
