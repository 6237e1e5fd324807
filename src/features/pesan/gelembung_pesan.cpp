/*
 * Builds and paints the rows of a message list: a centred line for system messages, a coloured
 * bubble for the others. buatBaris() makes a row and isiUlang() refills an existing one; both go
 * through the same fill method, which must therefore set or hide every part that depends on the
 * message. The widgets are created once per row, except the attachment, which is rebuilt on each
 * fill. The setters skip unchanged values to spare repaints and layout work while scrolling.
 */
#include "features/pesan/gelembung_pesan.h"

#include "core/api_client.h"
#include "core/json_nilai.h"
#include "features/pesan/pesan.h"
#include "shared/ikon.h"
#include "shared/warna.h"
#include "shared/widgets/foto_terproteksi.h"
#include "shared/widgets/teks_label.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace gelembung_pesan {

// The internal flag wins over ownership, so an internal note of one's own still gets the internal
// colour.
QColor warnaLatar(const Json& pesan)
{
    if (json::bendera(pesan, "internal"))
        return theme::c(kInternal);
    return theme::c(json::bendera(pesan, "milikSaya") ? kBiru : kAbu);
}

// For a hidden message the fixed notice takes the place of the text, whatever the message still
// carries in "isi".
QString teksIsi(const Json& pesan)
{
    if (json::bendera(pesan, "disembunyikan"))
        return QString::fromUtf8(kDisembunyikan);
    return json::teks(pesan, "isi");
}

namespace {

// The radius of one pixel's corner path: 16 everywhere but the bottom corner on the sender's side (4).
QPainterPath jalurGelembung(const QRectF& r, bool milikSaya)
{
    const qreal besar = 16;
    const qreal kecil = 4;
    // The small radius sits bottom right for one's own message and bottom left for another's. The
    // path runs clockwise from the top left, and each curve uses the rectangle's corner as its
    // control point.
    const qreal kiriBawah = milikSaya ? besar : kecil;
    const qreal kananBawah = milikSaya ? kecil : besar;
    QPainterPath p;
    p.moveTo(r.left() + besar, r.top());
    p.lineTo(r.right() - besar, r.top());
    p.quadTo(r.right(), r.top(), r.right(), r.top() + besar);
    p.lineTo(r.right(), r.bottom() - kananBawah);
    p.quadTo(r.right(), r.bottom(), r.right() - kananBawah, r.bottom());
    p.lineTo(r.left() + kiriBawah, r.bottom());
    p.quadTo(r.left(), r.bottom(), r.left(), r.bottom() - kiriBawah);
    p.lineTo(r.left(), r.top() + besar);
    p.quadTo(r.left(), r.top(), r.left() + besar, r.top());
    p.closeSubpath();
    return p;
}

// A plain-text label in the given font and colour (through its palette: no style sheet of its own).
QLabel* label(const QFont& f, const QColor& warna, const char* nama, QWidget* parent)
{
    auto* l = new LabelTeks(parent);
    l->setObjectName(QString::fromLatin1(nama));
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true); // a name or time of any length stays within the bubble
    l->setFont(f);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, warna);
    l->setPalette(pal);
    return l;
}

void aturWarna(QWidget* w, const QColor& warna)
{
    if (w->palette().color(QPalette::WindowText) == warna)
        return;
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, warna);
    w->setPalette(pal);
}

void aturTeks(QLabel* l, const QString& teks)
{
    // The comparison uses the cut text, because that is what the label holds; comparing the full
    // text would set a long message again on each fill.
    const QString tampil = teks_label::potong(teks);
    if (l->text() != tampil)
        l->setText(tampil);
}

// A wrapped label as wide as its longest line up to the room the bubble has (QLabel alone would wrap early).
void lebarAlami(QLabel* l, int lebarMaks)
{
    int lebar = 0;
    const QFontMetrics fm(l->font());
    // Text and font must be set before this runs, as both are measured. The 24 equals the bubble's
    // left and right margins of 12. With lebarMaks 300, a longest line of 180 gives 182 and one of
    // 500 gives 276; a very small lebarMaks still leaves 40.
    for (const QString& baris : l->text().split(QLatin1Char('\n')))
        lebar = std::max(lebar, fm.horizontalAdvance(baris) + 2);
    l->setMinimumWidth(std::min(lebar, std::max(40, lebarMaks - 24)));
}

// The message text: italic for a hidden message. The italic is kept when the font is resolved again from the
// parents (the row is made without a parent and placed in the list afterwards).
class LabelIsi final : public LabelTeks {
public:
    explicit LabelIsi(QWidget* parent)
        : LabelTeks(parent)
    {
    }

    void setMiring(bool miring)
    {
        miring_ = miring;
        terapkan();
    }

protected:
    void changeEvent(QEvent* e) override
    {
        // Setting the font in terapkan() raises another FontChange; the second pass finds the
        // italic already right and returns, so this doesn't loop.
        LabelTeks::changeEvent(e);
        if (e->type() == QEvent::FontChange)
            terapkan();
    }

private:
    void terapkan()
    {
        if (font().italic() == miring_)
            return;
        QFont f = font();
        f.setItalic(miring_);
        setFont(f);
    }

    bool miring_ = false;
};

// A part of the bubble that only some messages have: shown under its name, or hidden and nameless (so that
// a row reused for a message without it holds no part by that name).
void pakai(QWidget* w, bool ada, const char* nama)
{
    w->setObjectName(ada ? QString::fromLatin1(nama) : QString());
    w->setVisible(ada);
}

// The row of one message. Made once and filled again for other messages of the same kind as the list scrolls.
class BarisPesan final : public QWidget {
public:
    explicit BarisPesan(bool sistem)
        : sistem_(sistem)
    {
        setObjectName(QStringLiteral("barisPesan"));
        lb_ = new QHBoxLayout(this);
        lb_->setContentsMargins(12, 3, 12, 3);
        lb_->setSpacing(0);
        // A system row has only this label. The bubble and its parts stay null, so the fill method
        // must return before it reaches them.
        if (sistem_) {
            teksSistem_ = label(theme::huruf(12), theme::c(theme::warna::sekunder), "pesanSistem", this);
            teksSistem_->setAlignment(Qt::AlignCenter);
            teksSistem_->setWordWrap(true);
            lb_->addWidget(teksSistem_, 1);
            return;
        }
        g_ = new GelembungPesan(theme::c(kAbu), false, this);
        lg_ = new QVBoxLayout(g_);
        lg_->setContentsMargins(12, 8, 12, 6);
        lg_->setSpacing(3);
        internal_ = label(theme::huruf(10, 900), theme::c(kCoklatInternal), "labelInternal", g_);
        internal_->setText(QStringLiteral("INTERNAL"));
        dari_ = label(theme::huruf(11, 700), theme::c(theme::warna::primer), "labelDari", g_);
        isi_ = new LabelIsi(g_);
        isi_->setObjectName(QStringLiteral("isiPesan"));
        isi_->setTextFormat(Qt::PlainText);
        isi_->setFont(theme::huruf(14));
        isi_->setWordWrap(true);
        isi_->setTextInteractionFlags(Qt::TextSelectableByMouse);
        jam_ = label(theme::huruf(10), theme::c(theme::warna::tinta), "jamPesan", g_);
        lg_->addWidget(internal_);
        lg_->addWidget(dari_);
        lg_->addWidget(isi_);
        lg_->addWidget(jam_);
        // The bubble sits between two stretches, at layout positions 0 and 2; each fill changes
        // their factors to push it left or right.
        lb_->addStretch(0);
        lb_->addWidget(g_);
        lb_->addStretch(1);
    }

    bool sistem() const { return sistem_; }

    void isi(const Json& pesan, bool dibaca, int lebarMaks, ApiClient& api)
    {
        // Set ahead of the system branch so that both kinds of row carry the id of the message
        // they currently show.
        setProperty("idPesan", QVariant::fromValue(json::bulat(pesan, "id")));
        if (sistem_) {
            aturTeks(teksSistem_, json::teks(pesan, "isi"));
            return;
        }
        const bool milikSaya = json::bendera(pesan, "milikSaya");
        const bool internal = json::bendera(pesan, "internal");
        // White is used only on one's own ordinary bubble; an internal message keeps the dark ink
        // even when it is one's own.
        const QColor tinta = (!internal && milikSaya) ? QColor(Qt::white) : theme::c(theme::warna::tinta);
        g_->setTampilan(warnaLatar(pesan), milikSaya);
        g_->setMaximumWidth(std::max(120, lebarMaks));
        // Factors 1 and 0 push one's own bubble to the right edge, 0 and 1 keep another's at the
        // left. Both are set each time because a reused row may have held the other side.
        lb_->setStretch(0, milikSaya ? 1 : 0);
        lb_->setStretch(2, milikSaya ? 0 : 1);

        pakai(internal_, internal, "labelInternal");
        pakai(dari_, !milikSaya, "labelDari");
        if (!milikSaya)
            aturTeks(dari_, json::teks(pesan, "dari"));

        isiLampiran(pesan, tinta, lebarMaks, api);

        // A message with only an attachment has empty text, and its label is hidden so that it
        // leaves no gap.
        const QString teks = teksIsi(pesan);
        pakai(isi_, !teks.isEmpty(), "isiPesan");
        if (!teks.isEmpty()) {
            // The italic goes on before lebarAlami() measures, since the width is taken from the
            // label's current font.
            isi_->setMiring(json::bendera(pesan, "disembunyikan"));

            aturWarna(isi_, tinta);
            aturTeks(isi_, teks);
            lebarAlami(isi_, lebarMaks);
        }

        QColor redup = tinta;
        // 0xB3 is 179 of 255, so the time shows in the text colour at about 70 % opacity.
        redup.setAlpha(0xB3);
        aturWarna(jam_, redup);
        QString waktu = pesan::jam(json::teks(pesan, "waktu"));
        if (dibaca)
            waktu += QString::fromUtf8(kDibaca);
        aturTeks(jam_, waktu);
    }

private:
    // The attachment part is made for each message that has one (few do) and dropped with the next fill.
    void isiLampiran(const Json& pesan, const QColor& tinta, int lebarMaks, ApiClient& api)
    {
        // The old part leaves the layout and the widget tree at once, while its deletion waits for
        // the event loop. A row therefore never holds two attachments, and the pointer is cleared
        // for messages that have none.
        if (lampiran_) {
            lg_->removeWidget(lampiran_);
            lampiran_->hide();
            lampiran_->setParent(nullptr);
            lampiran_->deleteLater();
            lampiran_ = nullptr;
        }
        const Json* lampiran = json::ambil(pesan, "lampiran");
        if (!lampiran || !lampiran->is_object())
            return;
        if (json::bendera(*lampiran, "gambar")) {
            auto* foto = new FotoTerproteksi(api, json::teks(*lampiran, "url"), 180);
            foto->setObjectName(QStringLiteral("fotoLampiran"));
            // The picture asks for 240 pixels, less in a narrow bubble: lebarMaks 200 gives 176,
            // and below 144 it stays at 120.
            foto->setMinimumWidth(std::min(240, std::max(120, lebarMaks - 24)));
            lampiran_ = foto;
        } else {
            auto* file = new QWidget;
            file->setObjectName(QStringLiteral("fileLampiran"));
            auto* lf = new QHBoxLayout(file);
            lf->setContentsMargins(0, 0, 0, 0);
            lf->setSpacing(6);
            lf->addWidget(ikon::label(u"insert_drive_file", 18, tinta));
            const QString nama = json::teks(*lampiran, "nama");
            auto* ln = label(theme::huruf(13), tinta, "namaLampiran", file);
            aturTeks(ln, nama.isEmpty() ? QStringLiteral("Lampiran") : nama);
            // The caller's 24 comes on top of the 24 taken inside lebarAlami(), leaving room for
            // the 18-pixel icon and the 6-pixel spacing beside the name.
            lebarAlami(ln, lebarMaks - 24);
            lf->addWidget(ln, 1);
            lampiran_ = file;
        }
        // After the sender's name, before the text.
        lg_->insertWidget(lg_->indexOf(isi_), lampiran_);
    }

    bool sistem_;
    QHBoxLayout* lb_;
    QLabel* teksSistem_ = nullptr;
    GelembungPesan* g_ = nullptr;
    QVBoxLayout* lg_ = nullptr;
    QLabel* internal_ = nullptr;
    QLabel* dari_ = nullptr;
    LabelIsi* isi_ = nullptr;
    QLabel* jam_ = nullptr;
    QWidget* lampiran_ = nullptr;
};

bool barisSistem(const Json& pesan)
{
    return json::teks(pesan, "tipe") == QLatin1String("SISTEM");
}

} // namespace

// The row has no parent yet, so the caller has to place it in a parent or delete it.
QWidget* buatBaris(const Json& pesan, bool dibaca, int lebarMaks, ApiClient& api)
{
    auto* baris = new BarisPesan(barisSistem(pesan));
    baris->isi(pesan, dibaca, lebarMaks, api);
    return baris;
}

bool isiUlang(QWidget* baris, const Json& pesan, bool dibaca, int lebarMaks, ApiClient& api)
{
    // A null pointer or a foreign widget fails the cast. A row of the other kind is refused as
    // well, since system and bubble rows have different widgets. On false the row is untouched and
    // the caller needs a new one from buatBaris().
    auto* b = dynamic_cast<BarisPesan*>(baris);
    if (!b || b->sistem() != barisSistem(pesan))
        return false;
    b->isi(pesan, dibaca, lebarMaks, api);
    return true;
}

} // namespace gelembung_pesan

GelembungPesan::GelembungPesan(QColor latar, bool milikSaya, QWidget* parent)
    : QWidget(parent)
    , latar_(latar)
    , milikSaya_(milikSaya)
{
    setObjectName(QStringLiteral("gelembungPesan"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void GelembungPesan::setTampilan(QColor latar, bool milikSaya)
{
    // Refilling with the same colour and side schedules no repaint.
    if (latar == latar_ && milikSaya == milikSaya_)
        return;
    latar_ = latar;
    milikSaya_ = milikSaya;
    update();
}

void GelembungPesan::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(gelembung_pesan::jalurGelembung(QRectF(rect()), milikSaya_), latar_);
}
