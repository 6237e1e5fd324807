/*
 * Turns icon names into glyphs of one bundled font and shows them as filled icons, outlined icons
 * or labels. All three look the name up in one shared table, which can be extended at run time and
 * has no lock, so adding a name must not overlap a lookup on another thread. Filled icons are
 * drawn from the raw font file and fall back to the registered font when that fails. Outlined
 * icons register the font at once, while labels wait until they are measured or painted.
 */
#include "shared/ikon.h"

#include "shared/theme.h"
#include "shared/widgets/teks_label.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRawFont>
#include <QResource>

namespace ikon {
namespace {

// The table is built on the first call, so daftarkan works even from another file's static
// initialiser. The reference is mutable because daftarkan inserts through it.
QHash<QString, char32_t>& tabel()
{
    static QHash<QString, char32_t> t = {
        {QStringLiteral("account_balance_wallet"), 0xe850},
        {QStringLiteral("add"), 0xe145},
        {QStringLiteral("apartment"), 0xea40},
        {QStringLiteral("arrow_back"), 0xe5c4},
        {QStringLiteral("arrow_downward"), 0xe5db},
        {QStringLiteral("arrow_upward"), 0xe5d8},
        {QStringLiteral("attach_file"), 0xe226},
        {QStringLiteral("attach_money"), 0xe227},
        {QStringLiteral("block"), 0xe14b},
        {QStringLiteral("calendar_today"), 0xe935},
        {QStringLiteral("camera_alt"), 0xe3b0},
        {QStringLiteral("cancel"), 0xe5c9},
        {QStringLiteral("chat"), 0xe0b7},
        {QStringLiteral("check"), 0xe5ca},
        {QStringLiteral("check_circle"), 0xe86c},
        {QStringLiteral("chevron_left"), 0xe5cb},
        {QStringLiteral("chevron_right"), 0xe5cc},
        {QStringLiteral("clear"), 0xe14c},
        {QStringLiteral("close"), 0xe5cd},
        {QStringLiteral("cloud_off"), 0xe2c1},
        {QStringLiteral("cloud_upload"), 0xe2c3},
        {QStringLiteral("content_copy"), 0xe14d},
        {QStringLiteral("date_range"), 0xe916},
        {QStringLiteral("delete"), 0xe872},
        {QStringLiteral("description"), 0xe873},
        {QStringLiteral("done"), 0xe876},
        {QStringLiteral("download"), 0xf090},
        {QStringLiteral("edit"), 0xe3c9},
        {QStringLiteral("error"), 0xe000},
        {QStringLiteral("error_outline"), 0xe001},
        {QStringLiteral("event"), 0xe878},
        {QStringLiteral("expand_less"), 0xe5ce},
        {QStringLiteral("expand_more"), 0xe5cf},
        {QStringLiteral("feedback"), 0xe87f},
        {QStringLiteral("filter_list"), 0xe152},
        {QStringLiteral("folder"), 0xe2c7},
        {QStringLiteral("functions"), 0xe24a},
        {QStringLiteral("group"), 0xe7ef},
        {QStringLiteral("group_add"), 0xe7f0},
        {QStringLiteral("history"), 0xe889},
        {QStringLiteral("home"), 0xe88a},
        {QStringLiteral("hourglass_empty"), 0xe88b},
        {QStringLiteral("image"), 0xe3f4},
        {QStringLiteral("inbox"), 0xe156},
        {QStringLiteral("info"), 0xe88e},
        {QStringLiteral("lock"), 0xe897},
        {QStringLiteral("lock_open"), 0xe898},
        {QStringLiteral("logout"), 0xe9ba},
        {QStringLiteral("menu"), 0xe5d2},
        {QStringLiteral("more_vert"), 0xe5d4},
        {QStringLiteral("notifications"), 0xe7f4},
        {QStringLiteral("open_in_new"), 0xe89e},
        {QStringLiteral("payments"), 0xef63},
        {QStringLiteral("person"), 0xe7fd},
        {QStringLiteral("photo"), 0xe410},
        {QStringLiteral("picture_as_pdf"), 0xe415},
        {QStringLiteral("print"), 0xe8ad},
        {QStringLiteral("receipt"), 0xe8b0},
        {QStringLiteral("receipt_long"), 0xef6e},
        {QStringLiteral("refresh"), 0xe5d5},
        {QStringLiteral("save"), 0xe161},
        {QStringLiteral("schedule"), 0xe8b5},
        {QStringLiteral("search"), 0xe8b6},
        {QStringLiteral("select_all"), 0xe162},
        {QStringLiteral("send"), 0xe163},
        {QStringLiteral("settings"), 0xe8b8},
        {QStringLiteral("sort"), 0xe164},
        {QStringLiteral("sync"), 0xe627},
        {QStringLiteral("undo"), 0xe166},
        {QStringLiteral("upload"), 0xf09b},
        {QStringLiteral("upload_file"), 0xe9fc},
        {QStringLiteral("visibility"), 0xe8f4},
        {QStringLiteral("visibility_off"), 0xe8f5},
        {QStringLiteral("warning"), 0xe002},
        {QStringLiteral("priority_high"), 0xe645},
        {QStringLiteral("account_balance"), 0xe84f},
        {QStringLiteral("add_a_photo"), 0xe439},
        {QStringLiteral("add_comment"), 0xe266},
        {QStringLiteral("admin_panel_settings"), 0xef3d},
        {QStringLiteral("assessment"), 0xe85c},
        {QStringLiteral("assignment"), 0xe85d},
        {QStringLiteral("autorenew"), 0xe863},
        {QStringLiteral("backup"), 0xe864},
        {QStringLiteral("calculate"), 0xea5f},
        {QStringLiteral("campaign"), 0xef49},
        {QStringLiteral("chat_bubble"), 0xe0ca},
        {QStringLiteral("chat_bubble_outline"), 0xe0cb},
        {QStringLiteral("checklist"), 0xe6b1},
        {QStringLiteral("compare_arrows"), 0xe915},
        {QStringLiteral("credit_card"), 0xe870},
        {QStringLiteral("event_note"), 0xe616},
        {QStringLiteral("event_repeat"), 0xeb7b},
        {QStringLiteral("fact_check"), 0xf0c5},
        {QStringLiteral("folder_open"), 0xe2c8},
        {QStringLiteral("forum"), 0xe0bf},
        {QStringLiteral("forward_to_inbox"), 0xf187},
        {QStringLiteral("insert_drive_file"), 0xe24d},
        {QStringLiteral("insights"), 0xf092},
        {QStringLiteral("inventory_2"), 0xe1a1},
        {QStringLiteral("lightbulb"), 0xe0f0},
        {QStringLiteral("lightbulb_outline"), 0xe90f},
        {QStringLiteral("list_alt"), 0xe0ee},
        {QStringLiteral("local_shipping"), 0xe558},
        {QStringLiteral("manage_search"), 0xf02f},
        {QStringLiteral("person_outline"), 0xe7ff},
        {QStringLiteral("price_check"), 0xf04b},
        {QStringLiteral("request_page"), 0xf22c},
        {QStringLiteral("rocket_launch"), 0xeb9b},
        {QStringLiteral("rule_folder"), 0xf1c9},
        {QStringLiteral("school"), 0xe80c},
        {QStringLiteral("shield"), 0xe9e0},
        {QStringLiteral("shopping_cart"), 0xe8cc},
        {QStringLiteral("storage"), 0xe1db},
        {QStringLiteral("store"), 0xe8d1},
        {QStringLiteral("table_chart"), 0xe265},
        {QStringLiteral("thumb_up"), 0xe8dc},
        {QStringLiteral("verified_user"), 0xe8e8},
        {QStringLiteral("workspace_premium"), 0xe7af},
    };
    return t;
}

} // namespace

// The match is exact and case-sensitive: "add" gives 0xe145, "Add" gives nothing. The code point
// is returned by value, so later insertions do not affect it.
std::optional<char32_t> kodeTitik(QStringView nama)
{
    const auto& t = tabel();
    const auto it = t.constFind(nama.toString());
    if (it == t.constEnd())
        return std::nullopt;
    return *it;
}

// An existing name gets the new code point. Icons and labels made earlier keep the old picture,
// since they hold pixels or text and not the name.
void daftarkan(const QString& nama, char32_t kode)
{
    tabel().insert(nama, kode);
}

// An unknown name gives the empty text, which icon and garis test for before they draw anything.
QString glyph(QStringView nama)
{
    const auto kode = kodeTitik(nama);
    if (!kode)
        return {};
    // The length of 1 is needed because a single char32_t has no terminating zero for fromUcs4 to
    // stop at. A registered code point above 0xffff becomes two QChars, so the text's size is not
    // a count of glyphs.
    return QString::fromUcs4(&*kode, 1);
}

namespace {

// The icon font as a description only: the typeface is resolved when text is first measured or drawn with it.
QFont fontBelumDimuat(int pixelSize)
{
    QFont f(QStringLiteral("Material Icons"));
    f.setPixelSize(pixelSize);
    // The icons are all in this one font: no other font is looked for to stand in for a glyph (which
    // would make the first icon ask the system for its whole list of fallback fonts).
    f.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoFontMerging));
    return f;
}

// A label showing a glyph: the typeface is registered when the label is first measured or painted, not when it is
// made or styled. A page made at start-up holding one that stays hidden (the offline banner, styled with the rest
// of the window though never shown) costs nothing for it.
class LabelIkon final : public LabelTeks {
public:
    using LabelTeks::LabelTeks;

    // Each measuring override registers the typeface before the base class measures, since a
    // layout may call any one of them first. Without that, Qt would measure with a substitute
    // font.
    int heightForWidth(int lebar) const override
    {
        theme::muatHurufIkon();
        return LabelTeks::heightForWidth(lebar);
    }
    QSize sizeHint() const override
    {
        theme::muatHurufIkon();
        return LabelTeks::sizeHint();
    }
    QSize minimumSizeHint() const override
    {
        theme::muatHurufIkon();
        return LabelTeks::minimumSizeHint();
    }

protected:
    // Painting registers the typeface too, because a label placed without a layout can be painted
    // before anything has measured it.
    void paintEvent(QPaintEvent* e) override
    {
        theme::muatHurufIkon();
        LabelTeks::paintEvent(e);
    }
};

} // namespace

// Unlike the labels' font, this one is registered before it is returned, so the caller can measure
// or draw with it straight away.
QFont font(int pixelSize)
{
    theme::muatHurufIkon();
    return fontBelumDimuat(pixelSize);
}

namespace {

// The icon font read straight from the bundled file: drawing one glyph then needs neither the font database
// nor text shaping (whose tables for this font's many ligatures are large), only the glyph's index.
const QRawFont& hurufMentah()
{
    // Built once and kept, including a failure: an invalid font stays invalid for the whole run,
    // and gambarGlyph then uses its fallback each time.
    static const QRawFont f = [] {
        const QResource sumber(QStringLiteral(":/kasora/fonts/MaterialIcons-Regular.ttf"));
        if (!sumber.isValid() || sumber.compressionAlgorithm() != QResource::NoCompression || !sumber.data())
            return QRawFont();
        // fromRawData does not copy, so the resource must stay registered as long as this font
        // lives. The size given here is only a starting value; gambarGlyph sets its own.
        return QRawFont(QByteArray::fromRawData(reinterpret_cast<const char*>(sumber.data()),
                                                static_cast<qsizetype>(sumber.size())),
                        24);
    }();
    return f;
}

// One icon glyph centred in a square of `ukuran` pixels, as a line of text of that pixel size would be.
void gambarGlyph(QPainter& p, int ukuran, const QString& g, const QColor& warna)
{
    p.setPen(warna);
    // Works on a copy: setPixelSize below detaches it and leaves the shared font unchanged.
    QRawFont f = hurufMentah();
    const QList<quint32> indeks = f.isValid() ? f.glyphIndexesForString(g) : QList<quint32>();
    // Index 0 is the font's missing-glyph entry. In that case, or when the raw font is invalid or
    // the text does not map to exactly one glyph, the text is drawn with the registered font
    // instead. The size test comes first so that front() is not called on an empty list.
    if (indeks.size() != 1 || indeks.front() == 0) {
        p.setFont(font(ukuran));
        p.drawText(QRect(0, 0, ukuran, ukuran), Qt::AlignCenter, g);
        return;
    }
    // The size must be set before the advances and the ascent are read, as both scale with it.
    f.setPixelSize(ukuran);
    const QList<QPointF> maju = f.advancesForGlyphIndexes(indeks);
    QGlyphRun baris;
    baris.setRawFont(f);
    baris.setGlyphIndexes(indeks);
    // A glyph's position is the left end of its baseline. With a size of 24, an advance of 20, an
    // ascent of 26 and a descent of 4, x is (24 - 20) / 2 = 2 and y is (24 - 30) / 2 + 26 = 23.
    baris.setPositions(
        {QPointF((ukuran - maju.front().x()) / 2, (ukuran - f.ascent() - f.descent()) / 2 + f.ascent())});
    p.drawGlyphRun(QPointF(), baris);
}

} // namespace

// Holds two pixmaps so that the icon stays sharp on high-density screens: for a size of 24 they
// are 24 and 48 pixels wide, both 24 wide in logical units. An unknown name gives a null icon.
QIcon icon(QStringView nama, QColor warna, int ukuran)
{
    const QString g = glyph(nama);
    if (g.isEmpty())
        return {};
    QIcon hasil;
    for (int skala : {1, 2}) {
        QPixmap pm(ukuran * skala, ukuran * skala);
        // A new pixmap's contents are undefined until it is filled.
        pm.fill(Qt::transparent);
        {
            // The inner scope ends the painter before the pixmap is changed and copied into the
            // icon.
            QPainter p(&pm);
            p.setRenderHint(QPainter::TextAntialiasing);
            gambarGlyph(p, ukuran * skala, g, warna);
        }
        // Set only after drawing, because gambarGlyph was given the size in real pixels. With a
        // ratio of 2 set earlier, the painter would scale the 48-pixel glyph up to 96.
        pm.setDevicePixelRatio(skala);
        hasil.addPixmap(pm);
    }
    return hasil;
}

// Strokes the glyph's contour and leaves the inside transparent. It makes one pixmap, at the
// application's pixel ratio at the time of the call: a size of 24 at ratio 1.5 gives 36 pixels.
QIcon garis(QStringView nama, const QColor& warna, int ukuran)
{
    const QString g = glyph(nama);
    if (g.isEmpty())
        return {};
    const qreal dpr = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pm(QSize(ukuran, ukuran) * dpr);
    // Here the ratio is set before the painter starts, the reverse of icon, so the coordinates and
    // the pen width below are in logical units.
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QFont f = font(ukuran);
    const QFontMetricsF fm(f);
    QPainterPath path;
    // addText also takes the left end of the baseline. An ascent of 26 and a descent of 4 in a
    // size of 24 give (24 + 26 - 4) / 2 = 23, the same height as in gambarGlyph.
    path.addText(QPointF((ukuran - fm.horizontalAdvance(g)) / 2, (ukuran + fm.ascent() - fm.descent()) / 2), f, g);
    p.setPen(QPen(warna, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    // Painting must end before the pixmap is handed to the icon, because p would otherwise still
    // be active on it.
    p.end();
    return QIcon(pm);
}

// The parent owns the label; with a null parent the caller must delete it. An unknown name gives a
// blank label that still takes up the square.
QLabel* label(QStringView nama, int ukuran, QColor warna, QWidget* parent)
{
    auto* l = new LabelIkon(glyph(nama), parent);
    // Using font() here would register the typeface at once and undo the delay that LabelIkon
    // provides.
    l->setFont(fontBelumDimuat(ukuran));
    l->setTextFormat(Qt::PlainText);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, warna);
    l->setPalette(pal);
    // The colour is set here as well as in the palette because an application style sheet that
    // colours labels would override the palette, while a widget's own sheet wins over it.
    l->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(warna.rgba())));
    l->setAlignment(Qt::AlignCenter);
    // The fixed square keeps the layout independent of the font's metrics.
    l->setFixedSize(ukuran, ukuran);
    return l;
}

} // namespace ikon
