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

    const QString abu = QStringLiteral("color: %1;").arg(theme::css(theme::warna::sekunder));
    for (const Isi& i : isi_) {
        switch (i.jenis) {
        case Isi::Jenis::Teks: {
            auto* l = new QLabel(teks_label::potong(i.teks));
            l->setObjectName(QStringLiteral("kartuDetail"));
            l->setTextFormat(Qt::PlainText);
            l->setWordWrap(true);
            l->setFont(theme::huruf(13));
            l->setStyleSheet(abu);
            kolom->addWidget(l);
            break;
        }
        case Isi::Jenis::Jumlah: {
            auto* l = new QLabel(format::formatRupiah(i.rupiah));
            l->setObjectName(QStringLiteral("kartuJumlah"));
            l->setTextFormat(Qt::PlainText);
            l->setFont(theme::huruf(15, 800));
            l->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::warna::primer)));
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
