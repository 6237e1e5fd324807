// The card builder's parts: how a card's lines, named parts and buttons are made and marked, and the refill that
// fills a card made for one row with another row.
#include "shared/widgets/kartu_baris.h"
#include "shared/widgets/kartu_baris_dalam.h"

#include "shared/format.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/label_kit.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/pil_status.h"
#include "shared/widgets/teks_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kartu_baris::dalam {

QLabel* labelIsi(bool jumlah)
{
    auto* l = new LabelTeks;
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

} // namespace kartu_baris::dalam

namespace {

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

} // namespace

QWidget* KartuBaris::buatBagian(Isi& i) const
{
    using namespace kartu_baris::dalam;
    QWidget* w = i.buat();
    w->setProperty(kNamaBagian, i.teks);
    w->setProperty(kJenisIsi, 3);
    return w;
}

QPushButton* KartuBaris::buatTombol(const Tombol& t) const
{
    using namespace kartu_baris::dalam;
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

bool KartuBaris::bisaDiisiUlang() const
{
    return aksi_.isEmpty() && !catatan_ &&
           std::none_of(isi_.cbegin(), isi_.cend(), [](const Isi& i) { return i.jenis == Isi::Jenis::Widget; });
}

bool KartuBaris::isiUlang(QWidget* kartu)
{
    using namespace kartu_baris::dalam;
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

    setelKlik(isi, std::move(klik_));
    klik_ = nullptr;
    isi_.clear();
    tombol_.clear();
    return true;
}
