#include "shared/widgets/kartu_baris.h"

#include "shared/format.h"
#include "shared/warna.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/pil_status.h"
#include "shared/widgets/teks_label.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Calls back on a left click released inside the watched widget (buttons take their own clicks first).
class PenangkapKlik final : public QObject {
public:
    PenangkapKlik(QWidget* w, std::function<void()> klik)
        : QObject(w)
        , klik_(std::move(klik))
    {
        w->installEventFilter(this);
        w->setCursor(Qt::PointingHandCursor);
    }

    void setKlik(std::function<void()> klik) { klik_ = std::move(klik); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonRelease) {
            auto* m = static_cast<QMouseEvent*>(e);
            auto* w = static_cast<QWidget*>(o);
            if (m->button() == Qt::LeftButton && w->rect().contains(m->position().toPoint()) && klik_ &&
                !kartu_baris::tanpaPengenal(w))
                klik_();
        }
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> klik_;
};

// Which line of the builder a label of the card shows (lines are labels marked with their kind).
const char* const kJenisIsi = "kasoraJenisIsi";

QLabel* labelIsi(bool jumlah)
{
    auto* l = new QLabel;
    l->setProperty(kJenisIsi, jumlah ? 2 : 1);
    l->setTextFormat(Qt::PlainText);
    if (jumlah) {
        l->setObjectName(QStringLiteral("kartuJumlah"));
        l->setFont(theme::huruf(15, 800));
        l->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::warna::primer)));
    } else {
        l->setObjectName(QStringLiteral("kartuDetail"));
        l->setWordWrap(true);
        l->setFont(theme::huruf(13));
        l->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::warna::sekunder)));
    }
    return l;
}

PenangkapKlik* penangkap(QWidget* w)
{
    for (QObject* o : w->children())
        if (auto* p = dynamic_cast<PenangkapKlik*>(o))
            return p;
    return nullptr;
}

} // namespace

KartuBaris::KartuBaris(QString judul)
    : judul_(std::move(judul))
{
}

KartuBaris& KartuBaris::status(QString teks, QColor warna)
{
    status_ = std::make_pair(std::move(teks), warna);
    return *this;
}

KartuBaris& KartuBaris::baris(QString teks)
{
    if (!teks.isEmpty())
        isi_.append({Isi::Jenis::Teks, std::move(teks)});
    return *this;
}

KartuBaris& KartuBaris::baris(const QString& label, const QString& nilai)
{
    if (!nilai.isEmpty())
        isi_.append({Isi::Jenis::Teks, label + QStringLiteral(": ") + nilai});
    return *this;
}

KartuBaris& KartuBaris::jumlah(double rupiah)
{
    isi_.append({Isi::Jenis::Jumlah, {}, rupiah});
    return *this;
}

KartuBaris& KartuBaris::tambah(QWidget* w)
{
    if (w)
        isi_.append({Isi::Jenis::Widget, {}, 0, w});
    return *this;
}

KartuBaris& KartuBaris::aksi(QPushButton* tombol)
{
    if (tombol)
        aksi_.append(tombol);
    return *this;
}

KartuBaris& KartuBaris::catatan(QWidget* footer)
{
    catatan_ = footer;
    return *this;
}

KartuBaris& KartuBaris::saatDiklik(std::function<void()> klik)
{
    klik_ = std::move(klik);
    return *this;
}

NeuCard* KartuBaris::buat(QWidget* parent)
{
    auto* isi = new QWidget;
    isi->setObjectName(QStringLiteral("kartuIsi"));
    auto* kolom = new QVBoxLayout(isi);
    kolom->setContentsMargins(16, 14, 16, 14);
    kolom->setSpacing(6);

    auto* atas = new QHBoxLayout;
    atas->setSpacing(8);
    auto* judul = new QLabel(teks_label::potong(judul_));
    judul->setObjectName(QStringLiteral("kartuJudul"));
    judul->setTextFormat(Qt::PlainText);
    judul->setWordWrap(true);
    judul->setFont(theme::huruf(15, 700));
    atas->addWidget(judul, 1);
    if (status_)
        atas->addWidget(new PilStatus(status_->first, status_->second), 0, Qt::AlignTop);
    kolom->addLayout(atas);

    for (const Isi& i : isi_) {
        switch (i.jenis) {
        case Isi::Jenis::Teks: {
            QLabel* l = labelIsi(false);
            l->setText(teks_label::potong(i.teks));
            kolom->addWidget(l);
            break;
        }
        case Isi::Jenis::Jumlah: {
            QLabel* l = labelIsi(true);
            l->setText(teks_label::potong(format::formatRupiah(i.rupiah)));
            kolom->addWidget(l);
            break;
        }
        case Isi::Jenis::Widget:
            kolom->addWidget(i.widget);
            break;
        }
    }

    if (!aksi_.isEmpty()) {
        auto* baris = new QWidget;
        baris->setObjectName(QStringLiteral("kartuAksi"));
        auto* l = new QHBoxLayout(baris);
        l->setContentsMargins(0, 4, 0, 0);
        l->setSpacing(8);
        l->addStretch(1);
        for (QPushButton* b : aksi_)
            l->addWidget(b);
        kolom->addWidget(baris);
    }

    auto* kartu = new NeuCard(isi, std::nullopt, std::nullopt, catatan_, parent);
    kartu->setObjectName(QStringLiteral("kartuBaris"));
    if (klik_)
        kartu_baris::saatDiklik(isi, std::move(klik_));
    isi_.clear();
    aksi_.clear();
    catatan_ = nullptr;
    return kartu;
}

bool KartuBaris::isiUlang(QWidget* kartu)
{
    auto* neu = qobject_cast<NeuCard*>(kartu);
    if (!neu || neu->objectName() != QLatin1String("kartuBaris") || !aksi_.isEmpty() || catatan_)
        return false;
    if (std::any_of(isi_.cbegin(), isi_.cend(), [](const Isi& i) { return i.jenis == Isi::Jenis::Widget; }))
        return false;
    QWidget* isi = neu->child();
    auto* kolom = qobject_cast<QVBoxLayout*>(isi->layout());
    auto* judul = isi->findChild<QLabel*>(QStringLiteral("kartuJudul"), Qt::FindDirectChildrenOnly);
    if (!kolom || !judul || kolom->count() < 1)
        return false;
    // The card's lines, by kind; anything else in it (a widget or buttons of its own) cannot be filled.
    QList<QLabel*> teks, jumlah;
    for (int k = 1; k < kolom->count(); ++k) {
        auto* l = qobject_cast<QLabel*>(kolom->itemAt(k)->widget());
        const int jenis = l ? l->property(kJenisIsi).toInt() : 0;
        if (jenis == 0)
            return false;
        (jenis == 2 ? jumlah : teks).append(l);
    }

    judul->setText(teks_label::potong(judul_));
    auto* pil = isi->findChild<PilStatus*>(QString(), Qt::FindDirectChildrenOnly);
    if (status_) {
        if (pil) {
            pil->setStatus(status_->first, status_->second);
            pil->setObjectName(QStringLiteral("pilStatus"));
            pil->show();
        } else {
            qobject_cast<QHBoxLayout*>(kolom->itemAt(0)->layout())
                ->addWidget(new PilStatus(status_->first, status_->second, isi), 0, Qt::AlignTop);
        }
    } else if (pil) {
        pil->setStatus(QString(), pil->warna());
        pil->setObjectName(QString());
        pil->hide();
    }
    // The lines in the builder's order: the card's labels of each kind are taken in turn, more made when the row has
    // more, those left over hidden (and nameless, as a card made for this row would not have them).
    for (QLabel* l : teks + jumlah)
        kolom->removeWidget(l);
    qsizetype nTeks = 0, nJumlah = 0;
    for (const Isi& i : isi_) {
        const bool jml = i.jenis == Isi::Jenis::Jumlah;
        QList<QLabel*>& pool = jml ? jumlah : teks;
        qsizetype& n = jml ? nJumlah : nTeks;
        QLabel* l = n < pool.size() ? pool[n] : labelIsi(jml);
        if (n >= pool.size())
            pool.append(l);
        ++n;
        l->setObjectName(jml ? QStringLiteral("kartuJumlah") : QStringLiteral("kartuDetail"));
        l->setText(jml ? format::formatRupiah(i.rupiah) : teks_label::potong(i.teks));
        kolom->addWidget(l);
        l->show();
    }
    for (auto [pool, n] : {std::pair{&teks, nTeks}, std::pair{&jumlah, nJumlah}}) {
        for (qsizetype k = n; k < pool->size(); ++k) {
            QLabel* l = (*pool)[k];
            l->hide();
            l->setObjectName(QString());
            kolom->addWidget(l); // kept in the column for a later row
        }
    }
    if (PenangkapKlik* klik = penangkap(isi)) {
        if (klik_)
            isi->setCursor(Qt::PointingHandCursor);
        else
            isi->unsetCursor();
        klik->setKlik(std::move(klik_));
    } else if (klik_) {
        kartu_baris::saatDiklik(isi, std::move(klik_));
    }
    klik_ = nullptr;
    isi_.clear();
    return true;
}

namespace kartu_baris {

void saatDiklik(QWidget* w, std::function<void()> klik)
{
    new PenangkapKlik(w, std::move(klik));
}

namespace {
const char* const kTanpaPengenal = "kasoraTanpaPengenal";
const char* const kDimatikanTanpaPengenal = "kasoraDimatikanTanpaPengenal";
} // namespace

void setTanpaPengenal(QWidget* w, bool tanpa)
{
    if (!w || w->property(kTanpaPengenal).toBool() == tanpa)
        return;
    w->setProperty(kTanpaPengenal, tanpa);
    // Everything of the card that acts or takes input: its buttons and switches, and fields such as a comment's.
    QList<QWidget*> kendali;
    for (QWidget* c : w->findChildren<QWidget*>()) {
        if (qobject_cast<QAbstractButton*>(c) || qobject_cast<QLineEdit*>(c) || qobject_cast<QComboBox*>(c) ||
            qobject_cast<QAbstractSpinBox*>(c) || qobject_cast<QTextEdit*>(c) || qobject_cast<QPlainTextEdit*>(c))
            kendali.append(c);
    }
    if (qobject_cast<QAbstractButton*>(w))
        kendali.prepend(w);
    for (QWidget* b : std::as_const(kendali)) {
        if (tanpa && !b->testAttribute(Qt::WA_ForceDisabled)) {
            b->setProperty(kDimatikanTanpaPengenal, true);
            b->setEnabled(false);
        } else if (!tanpa && b->property(kDimatikanTanpaPengenal).toBool()) {
            b->setProperty(kDimatikanTanpaPengenal, QVariant());
            b->setEnabled(true);
        }
    }
}

bool tanpaPengenal(const QWidget* w)
{
    for (; w; w = w->parentWidget()) {
        if (w->property(kTanpaPengenal).toBool())
            return true;
    }
    return false;
}

} // namespace kartu_baris
