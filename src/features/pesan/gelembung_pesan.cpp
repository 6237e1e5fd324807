#include "features/pesan/gelembung_pesan.h"

#include "core/api_client.h"
#include "features/pesan/pesan.h"
#include "shared/ikon.h"
#include "shared/theme.h"
#include "shared/widgets/foto_terproteksi.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace gelembung_pesan {

QColor warnaLatar(const Json& pesan)
{
    if (json::benar(pesan, "internal"))
        return theme::c(kInternal);
    return theme::c(json::benar(pesan, "milikSaya") ? kBiru : kAbu);
}

QString teksIsi(const Json& pesan)
{
    if (json::benar(pesan, "disembunyikan"))
        return QString::fromUtf8(kDisembunyikan);
    return json::teks(pesan, "isi");
}

namespace {

QLabel* label(const QString& teks, const QFont& f, const QColor& warna, const char* nama)
{
    auto* l = new QLabel(teks);
    l->setObjectName(QString::fromLatin1(nama));
    l->setTextFormat(Qt::PlainText);
    l->setFont(f);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, warna);
    l->setPalette(pal);
    l->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(warna.name(QColor::HexArgb)));
    return l;
}

// A wrapped label as wide as its longest line up to the room the bubble has (QLabel alone would wrap early).
void lebarAlami(QLabel* l, int lebarMaks)
{
    int lebar = 0;
    const QFontMetrics fm(l->font());
    for (const QString& baris : l->text().split(QLatin1Char('\n')))
        lebar = std::max(lebar, fm.horizontalAdvance(baris) + 2);
    l->setMinimumWidth(std::min(lebar, std::max(40, lebarMaks - 24)));
}

// The radius of one pixel's corner path: 16 everywhere but the bottom corner on the sender's side (4).
QPainterPath jalurGelembung(const QRectF& r, bool milikSaya)
{
    const qreal besar = 16;
    const qreal kecil = 4;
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

} // namespace

QWidget* buatBaris(const Json& pesan, bool dibaca, int lebarMaks, ApiClient& api)
{
    auto* baris = new QWidget;
    baris->setObjectName(QStringLiteral("barisPesan"));
    baris->setProperty("idPesan", QVariant::fromValue(json::bulat(pesan, "id")));
    auto* lb = new QHBoxLayout(baris);
    lb->setContentsMargins(12, 3, 12, 3);
    lb->setSpacing(0);

    if (json::teks(pesan, "tipe") == QLatin1String("SISTEM")) {
        auto* l = label(json::teks(pesan, "isi"), theme::huruf(12), theme::c(theme::warna::sekunder), "pesanSistem");
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        lb->addWidget(l, 1);
        return baris;
    }

    const bool milikSaya = json::benar(pesan, "milikSaya");
    const bool internal = json::benar(pesan, "internal");
    const QColor latar = warnaLatar(pesan);
    const QColor tinta = (!internal && milikSaya) ? QColor(Qt::white) : theme::c(theme::warna::tinta);
    auto* g = new GelembungPesan(latar, milikSaya);
    g->setMaximumWidth(std::max(120, lebarMaks));
    auto* l = new QVBoxLayout(g);
    l->setContentsMargins(12, 8, 12, 6);
    l->setSpacing(3);

    if (internal)
        l->addWidget(
            label(QStringLiteral("INTERNAL"), theme::huruf(10, 900), theme::c(kCoklatInternal), "labelInternal"));
    if (!milikSaya)
        l->addWidget(
            label(json::teks(pesan, "dari"), theme::huruf(11, 700), theme::c(theme::warna::primer), "labelDari"));

    const Json* lampiran = json::ambil(pesan, "lampiran");
    if (lampiran && lampiran->is_object()) {
        if (json::benar(*lampiran, "gambar")) {
            auto* foto = new FotoTerproteksi(api, json::teks(*lampiran, "url"), 180);
            foto->setObjectName(QStringLiteral("fotoLampiran"));
            foto->setMinimumWidth(std::min(240, std::max(120, lebarMaks - 24)));
            l->addWidget(foto);
        } else {
            auto* file = new QWidget;
            file->setObjectName(QStringLiteral("fileLampiran"));
            auto* lf = new QHBoxLayout(file);
            lf->setContentsMargins(0, 0, 0, 0);
            lf->setSpacing(6);
            lf->addWidget(ikon::label(u"insert_drive_file", 18, tinta));
            const QString nama = json::teks(*lampiran, "nama");
            auto* ln =
                label(nama.isEmpty() ? QStringLiteral("Lampiran") : nama, theme::huruf(13), tinta, "namaLampiran");
            ln->setWordWrap(true);
            lebarAlami(ln, lebarMaks - 24);
            lf->addWidget(ln, 1);
            l->addWidget(file);
        }
    }

    const QString isi = teksIsi(pesan);
    if (!isi.isEmpty()) {
        QFont f = theme::huruf(14);
        f.setItalic(json::benar(pesan, "disembunyikan"));
        auto* li = label(isi, f, tinta, "isiPesan");
        li->setWordWrap(true);
        lebarAlami(li, lebarMaks);
        li->setTextInteractionFlags(Qt::TextSelectableByMouse);
        l->addWidget(li);
    }

    QColor redup = tinta;
    redup.setAlpha(0xB3);
    QString waktu = pesan::jam(json::teks(pesan, "waktu"));
    if (dibaca)
        waktu += QString::fromUtf8(kDibaca);
    l->addWidget(label(waktu, theme::huruf(10), redup, "jamPesan"));

    if (milikSaya) {
        lb->addStretch(1);
        lb->addWidget(g);
    } else {
        lb->addWidget(g);
        lb->addStretch(1);
    }
    return baris;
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

void GelembungPesan::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(gelembung_pesan::jalurGelembung(QRectF(rect()), milikSaya_), latar_);
}
