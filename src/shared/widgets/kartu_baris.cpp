/*
 * Collects the parts of a list card through chained calls, and buat() then turns them into one
 * NeuCard, with the parts in the order they were added. Until then the builder holds the widgets
 * handed to it; afterwards they belong to the card and the builder's lists are empty. The
 * functions below it serve cards that are filled again for another row: what a click runs is kept
 * in a small child object of the widget, where it can be replaced without a second filter or
 * connection. They also block and release the controls of a whole card.
 */
#include "shared/widgets/kartu_baris.h"

#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/kartu_baris_dalam.h"
#include "shared/widgets/label_kit.h"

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

    void setKlik(std::function<void()> klik) { klik_ = std::move(klik); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonRelease) {
            auto* m = static_cast<QMouseEvent*>(e);
            auto* w = static_cast<QWidget*>(o);
            // A press dragged out of the widget before release does not count. The block is looked
            // up at the click, so setTanpaPengenal() works on cards that already have a handler.
            if (m->button() == Qt::LeftButton && w->rect().contains(m->position().toPoint()) && klik_ &&
                !kartu_baris::tanpaPengenal(w)) {
                const std::function<void()> klik = klik_; // the card may be filled for another row meanwhile
                klik();
            }
        }
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> klik_;
};

// What a named part's button runs on a press: set again for each row the card shows.
class PemegangTekan final : public QObject {
public:
    explicit PemegangTekan(QObject* parent)
        : QObject(parent)
    {
    }
    std::function<void()> klik;
};

// Looks at direct children only, so a catcher on an inner widget is not taken for this one's. The
// class has no Q_OBJECT, hence dynamic_cast and not qobject_cast.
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
    , nama_(QStringLiteral("kartuBaris"))
{
}

// The lists and the footer are exchanged for empty ones because the destructor deletes widgets
// without a parent: if both builders still held them, they would be deleted twice.
KartuBaris::KartuBaris(KartuBaris&& o) noexcept
    : judul_(std::move(o.judul_))
    , nama_(std::move(o.nama_))
    , status_(std::move(o.status_))
    , isi_(std::exchange(o.isi_, {}))
    , aksi_(std::exchange(o.aksi_, {}))
    , tombol_(std::exchange(o.tombol_, {}))
    , catatan_(std::exchange(o.catatan_, nullptr))
    , buatCatatan_(std::move(o.buatCatatan_))
    , isiCatatan_(std::move(o.isiCatatan_))
    , properti_(std::exchange(o.properti_, {}))
    , klik_(std::move(o.klik_))
{
}

KartuBaris::~KartuBaris()
{
    // Widgets handed to a builder that made no card (a refill it could not do) are its own to drop.
    for (const Isi& i : std::as_const(isi_))
        if (i.widget && !i.widget->parent())
            delete i.widget;
    for (QPushButton* b : std::as_const(aksi_))
        if (!b->parent())
            delete b;
    if (catatan_ && !catatan_->parent())
        delete catatan_;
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

// An empty value leaves out the whole line, so no bare label shows: "Divisi" with "IT" gives
// "Divisi: IT", with "" nothing.
KartuBaris& KartuBaris::baris(const QString& label, const QString& nilai)
{
    if (!nilai.isEmpty())
        isi_.append({Isi::Jenis::Teks, label + QStringLiteral(": ") + nilai});
    return *this;
}

// Unlike an empty text line, an amount of zero is still shown.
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

// buat makes the widget and isi puts the row's data in it; keeping the two apart lets a widget
// already made be filled again.
KartuBaris& KartuBaris::bagian(QString nama, BuatBagian buat, IsiBagian isi)
{
    isi_.append({Isi::Jenis::Bagian, std::move(nama), 0, nullptr, std::move(buat), std::move(isi)});
    return *this;
}

// Size, weight and style go into the maker and only the text into the filler. The filler's cast to
// QLabel holds because it is given the widget this maker made.
KartuBaris& KartuBaris::label(QString nama, const QString& isi, int ukuran, int bobot, QString gaya)
{
    return bagian(
        std::move(nama), [ukuran, bobot, gaya] { return teks_label::teks(QString(), ukuran, bobot, gaya); },
        [isi](QWidget* w) { teks_label::setel(static_cast<QLabel*>(w), isi); });
}

KartuBaris& KartuBaris::aksi(Tombol tombol)
{
    tombol_.append(std::move(tombol));
    return *this;
}

KartuBaris& KartuBaris::catatan(BuatBagian buat, IsiBagian isi)
{
    buatCatatan_ = std::move(buat);
    isiCatatan_ = std::move(isi);
    return *this;
}

KartuBaris& KartuBaris::nama(QString nama)
{
    nama_ = std::move(nama);
    return *this;
}

KartuBaris& KartuBaris::properti(const char* nama, QVariant nilai)
{
    properti_.append({QByteArray(nama), std::move(nilai)});
    return *this;
}

NeuCard* KartuBaris::buat(QWidget* parent)
{
    using namespace kartu_baris::dalam;
    auto* isi = new QWidget;
    isi->setObjectName(QStringLiteral("kartuIsi"));
    auto* kolom = new QVBoxLayout(isi);
    kolom->setContentsMargins(16, 14, 16, 14);
    kolom->setSpacing(6);

    auto* atas = new QHBoxLayout;
    atas->setSpacing(8);
    auto* judul = new LabelTeks(teks_label::potong(judul_));
    judul->setObjectName(QStringLiteral("kartuJudul"));
    judul->setTextFormat(Qt::PlainText);
    judul->setWordWrap(true);
    judul->setFont(theme::huruf(15, 700));
    if (judul_.isEmpty())
        judul->hide(); // a card without a title starts with its first part
    atas->addWidget(judul, 1);
    if (status_)
        atas->addWidget(new PilStatus(status_->first, status_->second), 0, Qt::AlignTop);
    kolom->addLayout(atas);

    for (Isi& i : isi_) {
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
        case Isi::Jenis::Bagian: {
            // Named before it is filled: a filler that hides its part through tampilkanBagian()
            // also clears the name, and naming it afterwards would bring that back.
            QWidget* w = buatBagian(i);
            kolom->addWidget(w);
            w->setObjectName(i.teks);
            i.isi(w);
            break;
        }
        }
    }

    if (!aksi_.isEmpty() || !tombol_.isEmpty()) {
        auto* baris = barisAksi();
        // Ready-made buttons stand before the described ones, whatever the order of the aksi()
        // calls.
        auto* l = static_cast<QHBoxLayout*>(baris->layout());
        for (QPushButton* b : std::as_const(aksi_))
            l->addWidget(b);
        for (Tombol& t : tombol_) {
            QPushButton* b = buatTombol(t);
            l->addWidget(b);
            setelTombol(b, t);
        }
        kolom->addWidget(baris);
    }

    QWidget* footer = catatan_;
    if (buatCatatan_) {
        footer = buatCatatan_();
        footer->setProperty(kNamaBagian, QStringLiteral("catatan"));
    }
    auto* kartu = new NeuCard(isi, std::nullopt, std::nullopt, footer, parent);
    kartu->setObjectName(nama_);
    kartu->setProperty(kKartuBaris, true);
    for (const auto& [n, v] : std::as_const(properti_))
        kartu->setProperty(n.constData(), v);
    if (buatCatatan_)
        isiCatatan_(footer);
    // The click goes on the column of title, parts and buttons, not on the card, which gets the
    // footer separately.
    if (klik_)
        kartu_baris::saatDiklik(isi, std::move(klik_));
    // The card owns the widgets now, so the builder lets go of them and its destructor finds
    // nothing to delete. A second buat() would give a card without these parts, buttons and click.
    klik_ = nullptr;
    isi_.clear();
    aksi_.clear();
    tombol_.clear();
    catatan_ = nullptr;
    return kartu;
}

namespace kartu_baris {

void saatDiklik(QWidget* w, std::function<void()> klik)
{
    // Replaced in place: with a second catcher on the widget, one click would run both the old and
    // the new function.
    if (PenangkapKlik* ada = penangkap(w))
        ada->setKlik(std::move(klik));
    else
        new PenangkapKlik(w, std::move(klik));
}

void tampilkanBagian(QWidget* w, bool ada, const char* nama)
{
    // A hidden part loses its name, so a search by that name does not find it.
    w->setObjectName(ada ? QString::fromLatin1(nama) : QString());
    w->setVisible(ada);
}

// A button gets one connection for its whole life, and later calls only change the function it
// looks up. Connecting anew for each row would make one press, after three rows, run three
// actions. An empty function makes a press do nothing.
void saatDitekan(QAbstractButton* b, std::function<void()> klik)
{
    PemegangTekan* p = nullptr;
    for (QObject* o : b->children())
        if ((p = dynamic_cast<PemegangTekan*>(o)))
            break;
    if (!p) {
        p = new PemegangTekan(b);
        QObject::connect(b, &QAbstractButton::clicked, p, [p] {
            // A copy: what it runs may wait for a dialog while the card is filled for another row.
            if (const std::function<void()> klik = p->klik)
                klik();
        });
    }
    p->klik = std::move(klik);
}

namespace {
// The first property marks the widget that was blocked, the second each control disabled because
// of it, so that lifting the block can tell them from controls disabled for other reasons.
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
    // findChildren() does not include w itself, which may be a single button.
    if (qobject_cast<QAbstractButton*>(w))
        kendali.prepend(w);
    for (QWidget* b : std::as_const(kendali)) {
        // WA_ForceDisabled is set on a widget that was disabled itself, not merely through a
        // parent. Such a control is neither touched nor marked: with button A enabled and B
        // disabled, blocking marks only A, and lifting enables only A while B stays disabled.
        if (tanpa && !b->testAttribute(Qt::WA_ForceDisabled)) {
            b->setProperty(kDimatikanTanpaPengenal, true);
            b->setEnabled(false);
        } else if (!tanpa && b->property(kDimatikanTanpaPengenal).toBool()) {
            b->setProperty(kDimatikanTanpaPengenal, QVariant());
            b->setEnabled(true);
        }
    }
}

// Climbs through the parents, so a mark on a card also holds for what stands inside it, including
// widgets added after the block was set. A null widget answers false.
bool tanpaPengenal(const QWidget* w)
{
    for (; w; w = w->parentWidget()) {
        if (w->property(kTanpaPengenal).toBool())
            return true;
    }
    return false;
}

namespace dalam {

void setelKlik(QWidget* isi, std::function<void()> klik)
{
    if (PenangkapKlik* p = penangkap(isi)) {
        // The catcher sets the cursor only when it is made, so a card that goes from a row without
        // a click to one with a click needs it set again here. The catcher itself stays, with an
        // empty function, when there is nothing to run.
        if (klik)
            isi->setCursor(Qt::PointingHandCursor);
        else
            isi->unsetCursor();
        p->setKlik(std::move(klik));
    } else if (klik) {
        saatDiklik(isi, std::move(klik));
    }
}

} // namespace dalam

} // namespace kartu_baris
