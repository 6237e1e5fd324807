#include "shared/widgets/kartu_baris.h"

#include "shared/widgets/aksi_kit.h"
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

// What a named part's button runs on a press: set again for each row the card shows.
class PemegangTekan final : public QObject {
public:
    explicit PemegangTekan(QObject* parent)
        : QObject(parent)
    {
    }
    std::function<void()> klik;
};

// The name of a part, button or footer a card keeps across rows, the card's mark, and the row of its buttons.
const char* const kNamaBagian = "kasoraBagianKartu";
const char* const kKartuBaris = "kasoraKartuBaris";

// A part's children lose their names while the part is hidden (a card made for the row would not have them) and
// take them back when it shows again.
const char* const kNamaAsli = "kasoraNamaAsli";

void namaiAnak(QWidget* bagian, bool tampil)
{
    for (QObject* o : bagian->findChildren<QObject*>()) {
        if (tampil) {
            const QVariant asli = o->property(kNamaAsli);
            if (asli.isValid()) {
                o->setObjectName(asli.toString());
                o->setProperty(kNamaAsli, QVariant());
            }
        } else if (!o->objectName().isEmpty() && o->isWidgetType()) {
            o->setProperty(kNamaAsli, o->objectName());
            o->setObjectName(QString());
        }
    }
}

QWidget* barisAksi()
{
    auto* baris = new QWidget;
    baris->setObjectName(QStringLiteral("kartuAksi"));
    baris->setProperty(kJenisIsi, 4);
    auto* l = new QHBoxLayout(baris);
    l->setContentsMargins(0, 4, 0, 0);
    l->setSpacing(8);
    l->addStretch(1);
    return baris;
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
    , nama_(QStringLiteral("kartuBaris"))
{
}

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

KartuBaris& KartuBaris::bagian(QString nama, BuatBagian buat, IsiBagian isi)
{
    isi_.append({Isi::Jenis::Bagian, std::move(nama), 0, nullptr, std::move(buat), std::move(isi)});
    return *this;
}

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

QWidget* KartuBaris::buatBagian(Isi& i) const
{
    QWidget* w = i.buat();
    w->setProperty(kNamaBagian, i.teks);
    w->setProperty(kJenisIsi, 3);
    return w;
}

QPushButton* KartuBaris::buatTombol(const Tombol& t) const
{
    QPushButton* b = tombol::buat(t.teks, t.gaya, t.ikon);
    b->setProperty(kNamaBagian, t.nama);
    return b;
}

void KartuBaris::setelTombol(QPushButton* b, Tombol& t)
{
    b->setObjectName(t.nama);
    if (b->text() != t.teks) {
        b->setText(t.teks);
        label_kit::tandai(b, label_kit::Jenis::Tombol, t.teks);
    }
    if (tombol::gaya(b) != t.gaya)
        tombol::setGaya(b, t.gaya);
    tombol::setIkon(b, t.ikon);
    if (tombol::bahaya(b) != t.bahaya)
        tombol::setBahaya(b, t.bahaya);
    if (tombol::peringatan(b))
        tombol::setPeringatan(b, false);
    if (b->toolTip() != t.tip)
        b->setToolTip(t.tip);
    kartu_baris::saatDitekan(b, std::move(t.klik));
    if (!t.aktif)
        b->setEnabled(false);
    if (t.set)
        t.set->ikat(b, t.kunci);
    b->show();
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
    if (klik_)
        kartu_baris::saatDiklik(isi, std::move(klik_));
    klik_ = nullptr;
    isi_.clear();
    aksi_.clear();
    tombol_.clear();
    catatan_ = nullptr;
    return kartu;
}

bool KartuBaris::bisaDiisiUlang() const
{
    return aksi_.isEmpty() && !catatan_ &&
           std::none_of(isi_.cbegin(), isi_.cend(), [](const Isi& i) { return i.jenis == Isi::Jenis::Widget; });
}

bool KartuBaris::isiUlang(QWidget* kartu)
{
    auto* neu = qobject_cast<NeuCard*>(kartu);
    if (!neu || !neu->property(kKartuBaris).toBool() || !bisaDiisiUlang())
        return false;
    // A named footer fills the card's named footer; a card with an unnamed one keeps it for the caller.
    QWidget* footer = neu->footer();
    const bool footerBernama = footer && footer->property(kNamaBagian).isValid();
    if (buatCatatan_ && !footerBernama)
        return false;
    QWidget* isi = neu->child();
    auto* kolom = qobject_cast<QVBoxLayout*>(isi->layout());
    auto* judul = isi->findChild<QLabel*>(QStringLiteral("kartuJudul"), Qt::FindDirectChildrenOnly);
    if (!kolom || !judul || kolom->count() < 1 || !kolom->itemAt(0)->layout())
        return false;
    // The card's parts by kind; anything unnamed of its own (a widget or buttons given as they were) cannot be
    // filled.
    QList<QLabel*> teks, jumlah;
    QList<QWidget*> bagian;
    QWidget* baris = nullptr;
    for (int k = 1; k < kolom->count(); ++k) {
        QWidget* w = kolom->itemAt(k)->widget();
        const int jenis = w ? w->property(kJenisIsi).toInt() : 0;
        if (jenis == 1 || jenis == 2)
            (jenis == 2 ? jumlah : teks).append(static_cast<QLabel*>(w));
        else if (jenis == 3)
            bagian.append(w);
        else if (jenis == 4 && !baris)
            baris = w;
        else
            return false;
    }
    QList<QPushButton*> tombolAda;
    if (baris) {
        for (int k = 0; k < baris->layout()->count(); ++k) {
            QWidget* w = baris->layout()->itemAt(k)->widget();
            if (!w)
                continue;
            auto* b = qobject_cast<QPushButton*>(w);
            if (!b || !b->property(kNamaBagian).isValid())
                return false;
            tombolAda.append(b);
        }
    }

    kartu->setObjectName(nama_);
    for (const auto& [n, v] : std::as_const(properti_))
        kartu->setProperty(n.constData(), v);
    teks_label::setel(judul, judul_);
    judul->setVisible(!judul_.isEmpty());
    // The status pill is the one in the title's row (a part of the card may be a pill too).
    PilStatus* pil = nullptr;
    QLayout* atas = kolom->itemAt(0)->layout();
    for (int k = 0; atas && k < atas->count() && !pil; ++k)
        pil = qobject_cast<PilStatus*>(atas->itemAt(k)->widget());
    if (status_) {
        if (pil) {
            pil->setStatus(status_->first, status_->second);
            pil->setObjectName(QStringLiteral("pilStatus"));
            pil->show();
        } else {
            static_cast<QHBoxLayout*>(atas)->addWidget(new PilStatus(status_->first, status_->second, isi), 0,
                                                       Qt::AlignTop);
        }
    } else if (pil) {
        pil->setStatus(QString(), pil->warna());
        pil->setObjectName(QString());
        pil->hide();
    }
    // The lines and parts in the builder's order: the card's of each kind (parts: of each name) are taken in turn,
    // more made when the row has more, those left over hidden (and nameless, as a card made for this row would not
    // have them).
    for (QWidget* w : teks)
        kolom->removeWidget(w);
    for (QWidget* w : jumlah)
        kolom->removeWidget(w);
    for (QWidget* w : bagian)
        kolom->removeWidget(w);
    if (baris)
        kolom->removeWidget(baris);
    qsizetype nTeks = 0, nJumlah = 0;
    for (Isi& i : isi_) {
        if (i.jenis == Isi::Jenis::Bagian) {
            const auto ada = std::find_if(bagian.begin(), bagian.end(),
                                          [&i](QWidget* w) { return w->property(kNamaBagian).toString() == i.teks; });
            QWidget* w = nullptr;
            if (ada != bagian.end()) {
                w = *ada;
                bagian.erase(ada);
                if (w->isHidden())
                    namaiAnak(w, true);
            } else {
                w = buatBagian(i);
            }
            kolom->addWidget(w);
            w->setObjectName(i.teks);
            i.isi(w);
            w->show();
            continue;
        }
        const bool jml = i.jenis == Isi::Jenis::Jumlah;
        QList<QLabel*>& pool = jml ? jumlah : teks;
        qsizetype& n = jml ? nJumlah : nTeks;
        QLabel* l = n < pool.size() ? pool[n] : labelIsi(jml);
        if (n >= pool.size())
            pool.append(l);
        ++n;
        l->setObjectName(jml ? QStringLiteral("kartuJumlah") : QStringLiteral("kartuDetail"));
        teks_label::setel(l, jml ? format::formatRupiah(i.rupiah) : i.teks);
        kolom->addWidget(l);
        l->show();
    }
    const auto sembunyikan = [kolom](QWidget* w) {
        w->hide();
        w->setObjectName(QString());
        kolom->addWidget(w); // kept in the column for a later row
    };
    for (qsizetype k = nTeks; k < teks.size(); ++k)
        sembunyikan(teks[k]);
    for (qsizetype k = nJumlah; k < jumlah.size(); ++k)
        sembunyikan(jumlah[k]);
    for (QWidget* w : std::as_const(bagian)) {
        if (!w->isHidden())
            namaiAnak(w, false);
        sembunyikan(w);
    }

    // The buttons likewise, by name, in the builder's order.
    if (!tombol_.isEmpty() && !baris)
        baris = barisAksi();
    if (baris) {
        auto* l = static_cast<QHBoxLayout*>(baris->layout());
        for (QPushButton* b : std::as_const(tombolAda))
            l->removeWidget(b);
        for (Tombol& t : tombol_) {
            const auto ada = std::find_if(tombolAda.begin(), tombolAda.end(), [&t](QPushButton* b) {
                return b->property(kNamaBagian).toString() == t.nama;
            });
            QPushButton* b = nullptr;
            if (ada != tombolAda.end()) {
                b = *ada;
                tombolAda.erase(ada);
            } else {
                b = buatTombol(t);
            }
            l->addWidget(b);
            setelTombol(b, t);
        }
        for (QPushButton* b : std::as_const(tombolAda)) {
            b->hide();
            b->setObjectName(QString());
            kartu_baris::saatDitekan(b, {});
            l->addWidget(b);
        }
        baris->setObjectName(tombol_.isEmpty() ? QString() : QStringLiteral("kartuAksi"));
        baris->setVisible(!tombol_.isEmpty());
        kolom->addWidget(baris);
    }

    if (footerBernama) {
        footer->setVisible(bool(buatCatatan_));
        if (buatCatatan_)
            isiCatatan_(footer);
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
    tombol_.clear();
    return true;
}

namespace kartu_baris {

void saatDiklik(QWidget* w, std::function<void()> klik)
{
    if (PenangkapKlik* ada = penangkap(w))
        ada->setKlik(std::move(klik));
    else
        new PenangkapKlik(w, std::move(klik));
}

void tampilkanBagian(QWidget* w, bool ada, const char* nama)
{
    w->setObjectName(ada ? QString::fromLatin1(nama) : QString());
    w->setVisible(ada);
}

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
