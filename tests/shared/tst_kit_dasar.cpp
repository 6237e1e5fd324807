// The basic kit: theme, NeuCard, ErrorBanner, message bars and the outcome bar of a write.
#include "shared/gambar_mentah.h"
#include "shared/gambar_mentah_format.h"
#include "shared/ikon.h"
#include "shared/theme.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/kartu_baris.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/snackbar_hasil.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tombol.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFontInfo>
#include <QLabel>
#include <QPainter>
#include <QPixmapCache>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOption>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace std::chrono_literals;

// Checks the shared widgets and theme against an independent reference: a plain QLabel, text drawn
// by QPainter, a background drawn piece by piece, or distances worked out in pixels. Qt Test runs
// the private slots; a slot ending in _data fills a table, and the slot of the same name then runs
// once per row, reading it with QFETCH. initTestCase runs before the other tests wherever it is
// declared, and installs the theme on the application whose fonts, palette and style sheet they
// use. The label tests share one table and set up both labels through the same helper, so a
// difference can only come from the label class. Tests that depend on layout, focus or visibility
// show their window and wait for it first.
class TstKitDasar : public QObject {
    Q_OBJECT
private slots:
    void labelTeksSamaDenganQLabel_data();
    void labelTeksSamaDenganQLabel();
    void labelTeksMengukurUlangSetelahBerubah();
    void labelTeksDilukisSamaDenganQLabel_data();
    void labelTeksDilukisSamaDenganQLabel();
    void teksPanjangDipotong_data();
    void teksPanjangDipotong();
    void initTestCase();
    void tema();
    void hurufBawaan_data();
    void hurufBawaan();
    void hurufSetiapBobot_data();
    void hurufSetiapBobot();
    void ikonDikenal();
    void ikonSepertiTeks_data();
    void ikonSepertiTeks();
    void gambarMentah_data();
    void gambarMentah();
    void errorBanner_data();
    void errorBanner();
    void errorBannerTeksPolos();
    void neuCardMargin_data();
    void neuCardMargin();
    void neuCardWarna_data();
    void neuCardWarna();
    void neuCardFooter();
    void neuCardLatarSembilan_data();
    void neuCardLatarSembilan();
    void hasilAksi_data();
    void hasilAksi();
    void barBertumpukDanHilang();
    void ampersandTampil_data();
    void ampersandTampil();
    void ampersandDiukur_data();
    void ampersandDiukur();
    void kotakCentangTerlihat();
    void enterMenekanTombol();
    void appBarSatuTinggi();
    void barDiAtasYangMengambang();
    void altKiriKembali();
    void gambar();
};

namespace {
// A label's settings: applied alike to a QLabel and to the kit's label.
struct SetelanLabel {
    // QLabel itself starts with word wrap off; here wrapping is the default, and a row has to
    // switch it off to get a single line.
    bool bungkus = true;
    Qt::Alignment rata = Qt::AlignLeft | Qt::AlignVCenter;
    int margin = 0;
    // A negative indent leaves the choice to QLabel: none without a frame, and about half the
    // width of an "x" with one. The framed rows therefore test that automatic indent too.
    int indent = -1;
    QMargins tepi;
    // 0 means that no minimum width is set at all.
    int minLebar = 0;
    // Qt's own "no limit" value, so it can be applied to the label unconditionally.
    int maksLebar = QWIDGETSIZE_MAX;
    bool bingkai = false;
    QString gaya;
};

// Takes the base class, so both labels go through QLabel's own setters. These are not virtual: the
// kit's label has to notice the changes without a setter of its own being called.
void terapkan(QLabel& l, const SetelanLabel& s, const QString& teks)
{
    // Fixed before the text is set, so that no row can be taken for rich text by Qt's automatic
    // detection and measured another way.
    l.setTextFormat(Qt::PlainText);
    l.setFont(theme::huruf(13));
    l.setWordWrap(s.bungkus);
    l.setAlignment(s.rata);
    l.setMargin(s.margin);
    l.setIndent(s.indent);
    l.setContentsMargins(s.tepi);
    if (s.minLebar > 0)
        l.setMinimumWidth(s.minLebar);
    l.setMaximumWidth(s.maksLebar);
    if (s.bingkai)
        l.setFrameShape(QFrame::Box);
    // Where a style sheet gives a font size or weight, it wins over the font set above.
    if (!s.gaya.isEmpty())
        l.setStyleSheet(s.gaya);
    l.setText(teks);
}
} // namespace
// Lets the struct be a column of a test table. The macro has to stand outside any namespace, which
// is why the anonymous one is closed above and opened again below.
Q_DECLARE_METATYPE(SetelanLabel)

namespace {
// A QLabel and the kit's label set up alike from the current row of the label table.
struct PasanganLabel {
    QLabel asli;
    LabelTeks kit;
    // QFETCH reads the row that is running, so a pair can only be built inside a test whose table
    // has the columns "teks" and "setelan".
    PasanganLabel()
    {
        QFETCH(QString, teks);
        QFETCH(SetelanLabel, setelan);
        terapkan(asli, setelan, teks);
        terapkan(kit, setelan, teks);
    }
};
} // namespace

// Crosses 8 texts with 10 settings into 80 rows, named like "pendek/bungkus". The paint test uses
// the same table, so a row added here is both measured and painted.
void TstKitDasar::labelTeksSamaDenganQLabel_data()
{
    QTest::addColumn<QString>("teks");
    QTest::addColumn<SetelanLabel>("setelan");
    const QString pendek = QStringLiteral("Draft");
    const QString sedang = QStringLiteral("Pengadaan ATK kantor pusat · REQ-2026-0012");
    const QString panjang = QStringLiteral(
        "Pengadaan ATK kantor pusat untuk kegiatan pelatihan bulan Desember, termasuk kertas, tinta printer, map, "
        "spidol papan tulis dan konsumsi peserta selama tiga hari di ruang pelatihan lantai dua");
    // Holds forced line breaks, one of them making an empty line, which has to count in the
    // height.
    const QString baris = QStringLiteral("Baris pertama\nBaris kedua yang lebih panjang\n\nBaris keempat");
    const QString tab = QStringLiteral("Kolom\tnilai\tlain");
    // Has no space anywhere, so wrapping at spaces cannot make it fit a narrow label.
    const QString kataPanjang = QStringLiteral("https://contoh.kasora.id/berkas/lampiran/") + QString(60, u'x');
    const QString arab =
        QStringLiteral("\u0645\u0631\u062D\u0628\u0627 \u0628\u0643 \u0641\u064A \u0627\u0644\u0646\u0638\u0627\u0645");
    // Spaces at both ends have to count in the width exactly as QLabel counts them.
    const QString spasi = QStringLiteral("  spasi di depan dan di belakang   ");
    for (const auto& [nama, teks] : {std::pair{"pendek", pendek},
                                     {"sedang", sedang},
                                     {"panjang", panjang},
                                     {"baris", baris},
                                     {"tab", tab},
                                     {"kata panjang", kataPanjang},
                                     {"kanan-ke-kiri", arab},
                                     {"spasi", spasi}}) {
        // The tag is built in a temporary that lives until the end of its statement, which is long
        // enough because newRow copies the name.
        const QByteArray n(nama);
        QTest::newRow(QByteArray(n + "/bungkus").constData()) << teks << SetelanLabel{};
        QTest::newRow(QByteArray(n + "/satu baris").constData()) << teks << SetelanLabel{.bungkus = false};
        QTest::newRow(QByteArray(n + "/kanan atas").constData())
            << teks << SetelanLabel{.rata = Qt::AlignRight | Qt::AlignTop};
        QTest::newRow(QByteArray(n + "/tengah").constData()) << teks << SetelanLabel{.rata = Qt::AlignCenter};
        QTest::newRow(QByteArray(n + "/margin indent").constData()) << teks << SetelanLabel{.margin = 3, .indent = 7};
        QTest::newRow(QByteArray(n + "/bingkai").constData()) << teks << SetelanLabel{.bingkai = true};
        QTest::newRow(QByteArray(n + "/tepi").constData()) << teks << SetelanLabel{.tepi = QMargins(5, 2, 9, 4)};
        // QLabel lets an explicit minimum or maximum width enter the sizes it hints, so this row
        // and the next test more than the text.
        QTest::newRow(QByteArray(n + "/lebar min").constData()) << teks << SetelanLabel{.minLebar = 150};
        QTest::newRow(QByteArray(n + "/lebar maks").constData()) << teks << SetelanLabel{.maksLebar = 120};
        // Changes the font through a style sheet instead of setFont, a path on which the label
        // only learns of it when it is polished.
        QTest::newRow(QByteArray(n + "/gaya").constData())
            << teks << SetelanLabel{.gaya = QStringLiteral("font-size: 17px; font-weight: 700;")};
    }
}

// The kit's label gives the sizes QLabel gives, to the pixel, at every width a layout may ask.
void TstKitDasar::labelTeksSamaDenganQLabel()
{
    PasanganLabel pasangan;
    QLabel& asli = pasangan.asli;
    LabelTeks& kit = pasangan.kit;
    // Asked in an order a layout may ask, twice, so an answer remembered from one width never leaks to another.
    for (int putaran = 0; putaran < 2; ++putaran) {
        // The hints are asked in both rounds, so in the second one they follow a long run of
        // heightForWidth calls that must not have changed them.
        QCOMPARE(kit.sizeHint(), asli.sizeHint());
        QCOMPARE(kit.minimumSizeHint(), asli.minimumSizeHint());
        // Covers widths narrower than any content, neighbours one pixel apart (59 to 61, 400 and
        // 401) and Qt's largest width.
        for (int lebar : {0, 1, 30, 59, 60, 61, 120, 233, 400, 401, 860, 2000, QWIDGETSIZE_MAX}) {
            QCOMPARE(kit.heightForWidth(lebar), asli.heightForWidth(lebar));
        }
        // Every width around the text's natural width, where a line stops breaking.
        const int alami = asli.sizeHint().width();
        // For a hinted width of 50 this asks 38 to 62, one by one. The lower bound is held at 0 so
        // that a very short text does not lead to negative widths.
        for (int lebar = std::max(0, alami - 12); lebar <= alami + 12; ++lebar)
            QCOMPARE(kit.heightForWidth(lebar), asli.heightForWidth(lebar));
    }
}

void TstKitDasar::labelTeksDilukisSamaDenganQLabel_data()
{
    // The same rows as the size test: each combination that is measured is also painted.
    labelTeksSamaDenganQLabel_data();
}

// The kit's label paints what QLabel paints, to the pixel: at its preferred size, narrower (more lines), in a box
// too low for its lines (cut), after being measured at other widths, and when disabled.
void TstKitDasar::labelTeksDilukisSamaDenganQLabel()
{
    PasanganLabel pasangan;
    QLabel& asli = pasangan.asli;
    LabelTeks& kit = pasangan.kit;
    const QSize sh = asli.sizeHint();
    // Gives both labels one size and compares their pictures. QFAIL in here returns from the
    // lambda only: the test counts as failed, but the calls after this one still run.
    const auto sama = [&](QSize ukuran, const char* keadaan) {
        // The cast gives both pointers the same type, which a braced list needs for its element
        // type to be deduced.
        for (QLabel* l : {&asli, static_cast<QLabel*>(&kit)})
            l->resize(ukuran);
        // grab() renders a widget that was never shown, so this test needs no window on the
        // screen.
        const QImage a = asli.grab().toImage();
        const QImage k = kit.grab().toImage();
        if (a != k) {
            const QString berkas =
                QDir::temp().filePath(QStringLiteral("label_teks_%1.png").arg(QTest::currentDataTag()));
            k.save(berkas);
            QFAIL(qPrintable(QStringLiteral("%1 at %2x%3 differs from QLabel (kit's paint: %4)")
                                 .arg(QLatin1String(keadaan))
                                 .arg(ukuran.width())
                                 .arg(ukuran.height())
                                 .arg(berkas)));
        }
    };
    for (int lebar : {sh.width(), sh.width() / 2, 90, sh.width() + 37}) {
        // Never narrower than the minimum hint, which is as far as a layout would squeeze the
        // label. resize() also holds to the row's own limits: in the "lebar maks" rows both labels
        // stay at 120 or less.
        const int l = std::max(lebar, asli.minimumSizeHint().width());
        // Only a wrapping label trades width for height; a single line keeps its preferred height
        // at any width.
        const int t = asli.hasHeightForWidth() ? asli.heightForWidth(l) : sh.height();
        kit.heightForWidth(l + 13); // a measure at another width first: the paint must break lines at its own
        sama(QSize(l, t), "fitted");
        // Half the needed height, so lines are cut at the edges. At least 1, because a box without
        // height has nothing to compare.
        sama(QSize(l, std::max(1, t / 2)), "cut");
        // With 40 spare pixels across and 30 down, the alignment decides where the text stands; in
        // a fitted box a wrong alignment could go unnoticed.
        sama(QSize(l + 40, t + 30), "roomy");
    }
    // A disabled label is drawn with other colours from the palette, so this state needs a
    // comparison of its own.
    for (QLabel* l : {&asli, static_cast<QLabel*>(&kit)})
        l->setEnabled(false);
    sama(sh, "disabled");
}

// A label filled again with another text, font or setting is measured again.
void TstKitDasar::labelTeksMengukurUlangSetelahBerubah()
{
    QLabel asli;
    LabelTeks kit;
    // Compares every size a layout may ask for. It runs after each change below; a failing
    // QCOMPARE leaves only this lambda, and the later steps still run.
    auto sama = [&] {
        QCOMPARE(kit.sizeHint(), asli.sizeHint());
        QCOMPARE(kit.minimumSizeHint(), asli.minimumSizeHint());
        for (int lebar : {40, 200, 900})
            QCOMPARE(kit.heightForWidth(lebar), asli.heightForWidth(lebar));
    };
    const QString panjang = QStringLiteral("Pembayaran honor trainer kelas sertifikasi batch tiga, dua hari penuh");
    for (QLabel* l : {&asli, static_cast<QLabel*>(&kit)}) {
        l->setWordWrap(true);
        l->setText(panjang);
    }
    // This first comparison matters beyond its own result: it makes the label measure once, so
    // that a size it remembers would be out of date at each of the following changes.
    sama();
    for (QLabel* l : {&asli, static_cast<QLabel*>(&kit)})
        l->setText(QStringLiteral("Singkat"));
    sama();
    for (QLabel* l : {&asli, static_cast<QLabel*>(&kit)}) {
        l->setText(panjang);
        // Text and font change together here, and the longer text is back, so lines break at other
        // places than in the first round.
        l->setFont(theme::huruf(19, 700));
    }
    sama();
    // The size from the style sheet wins over the 19 given to setFont just before, so the text has
    // to shrink without any new call to setFont.
    for (QLabel* l : {&asli, static_cast<QLabel*>(&kit)})
        l->setStyleSheet(QStringLiteral("font-size: 9px;"));
    sama();
    for (QLabel* l : {&asli, static_cast<QLabel*>(&kit)}) {
        l->setMargin(6);
        // With a bottom alignment the indent counts in the height as well as in the width: margin
        // 6 on both sides plus indent 4 adds 16 each way.
        l->setAlignment(Qt::AlignRight | Qt::AlignBottom);
        l->setIndent(4);
    }
    sama();
    // Switching wrapping off changes the size hint, although text and font stay as they were.
    for (QLabel* l : {&asli, static_cast<QLabel*>(&kit)})
        l->setWordWrap(false);
    sama();
    for (QLabel* l : {&asli, static_cast<QLabel*>(&kit)}) {
        l->setWordWrap(true);
        l->setContentsMargins(10, 10, 10, 10);
        // QLabel counts the contents margins in its hints and never hints less than the minimum
        // width, so both have to lead to a new measurement.
        l->setMinimumWidth(300);
    }
    sama();
    // Rich text and a selectable text are QLabel's own to measure.
    for (QLabel* l : {&asli, static_cast<QLabel*>(&kit)}) {
        l->setTextFormat(Qt::RichText);
        l->setText(QStringLiteral("<b>Tebal</b> dan <i>miring</i> yang cukup panjang untuk dibungkus"));
    }
    sama();
    for (QLabel* l : {&asli, static_cast<QLabel*>(&kit)}) {
        // Back to plain text, so that the selectable flag is now the only thing that sets this
        // label apart. The text keeps its tags, which are measured as ordinary characters.
        l->setTextFormat(Qt::PlainText);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    sama();
    // No text at all: a label never given one, and one cleared.
    QLabel kosongAsli;
    // New labels are used here because the earlier ones have held a text, and clearing one is
    // another case than never having filled it.
    LabelTeks kosongKit;
    QCOMPARE(kosongKit.sizeHint(), kosongAsli.sizeHint());
    QCOMPARE(kosongKit.minimumSizeHint(), kosongAsli.minimumSizeHint());
    for (QLabel* l : {&asli, static_cast<QLabel*>(&kit)})
        l->clear();
    sama();
}

void TstKitDasar::initTestCase()
{
    // The later tests rely on this: colours, button styles and fonts are compared with what the
    // theme puts on the application.
    theme::pasang(*qApp, theme::buildQorTheme());
}

void TstKitDasar::tema()
{
    QVERIFY(theme::muatHuruf());
    // QFontInfo tells which font was really found. QFont::family() would only repeat the name
    // asked for, even if another font had been put in its place.
    QCOMPARE(QFontInfo(QApplication::font()).family(), QStringLiteral("Inter"));
    const QPalette p = QApplication::palette();
    // rgba() includes the alpha, so a palette colour that turned out translucent would fail as
    // well.
    QCOMPARE(p.color(QPalette::Window).rgba(), theme::warna::permukaan);
    QCOMPARE(p.color(QPalette::WindowText).rgba(), theme::warna::tinta);
    QCOMPARE(p.color(QPalette::Highlight).rgba(), theme::warna::primer);
    const QString css = qApp->styleSheet();
    QVERIFY(!css.contains(QLatin1Char('@'))); // every colour name was filled in
    QVERIFY(css.contains(theme::css(theme::warna::isianKolom)));
    // Button styles are chosen by the dynamic property "gaya", which widgets set to a name such as
    // "raised".
    QVERIFY(css.contains(QStringLiteral("QPushButton[gaya=\"raised\"]")));
    // Qt's shared pixmap cache is held to 2 MB (10 MB by default), so drawn pieces of pages long gone do not pile up.
    QCOMPARE(QPixmapCache::cacheLimit(), 2 * 1024);
}

// The bundled files stand in for typefaces a system lacks: each must still register on its own.
void TstKitDasar::hurufBawaan_data()
{
    QTest::addColumn<QString>("berkas");
    QTest::addColumn<QString>("keluarga");
    // The five files are weights of one family, so each has to report the same family name.
    for (const char* nama :
         {"Inter-Regular.otf", "Inter-Medium.otf", "Inter-SemiBold.otf", "Inter-Bold.otf", "Inter-ExtraBold.otf"})
        QTest::newRow(nama) << QString::fromLatin1(nama) << QStringLiteral("Inter");
    QTest::newRow("MaterialIcons-Regular.ttf")
        << QStringLiteral("MaterialIcons-Regular.ttf") << QStringLiteral("Material Icons");
}

void TstKitDasar::hurufBawaan()
{
    QFETCH(QString, berkas);
    QFETCH(QString, keluarga);
    QVERIFY(theme::daftarkanHurufBawaan(berkas.toLatin1().constData()).contains(keluarga));
    // A file that is not bundled gives an empty list, so a caller can tell failure from the result
    // alone.
    QVERIFY(theme::daftarkanHurufBawaan("Tidak-Ada.otf").isEmpty());
}

// Whether a weight comes from the system or from the bundled copy, every weight the screens use is drawn
// with Inter at that weight.
void TstKitDasar::hurufSetiapBobot_data()
{
    QTest::addColumn<int>("bobot");
    for (int bobot : {400, 500, 600, 700, 800})
        QTest::newRow(QByteArray::number(bobot).constData()) << bobot;
}

void TstKitDasar::hurufSetiapBobot()
{
    QFETCH(int, bobot);
    // The test for the theme loads the fonts too: a repeated call must succeed as well.
    QVERIFY(theme::muatHuruf());
    const QFontInfo info(theme::huruf(14, bobot));
    QCOMPARE(info.family(), QStringLiteral("Inter"));
    // The nearest face is used when a weight is lacking, and it reports its own weight. Asking for
    // 600 and getting the 700 face would fail here.
    QCOMPARE(info.weight(), bobot);
    QCOMPARE(QFontInfo(QFont(QStringLiteral("Material Icons"))).family(), QStringLiteral("Material Icons"));
}

// Raw pictures: a well-formed file is shown pixel for pixel; anything else is refused, never read past its end.
void TstKitDasar::gambarMentah_data()
{
    QTest::addColumn<QByteArray>("berkas");
    QTest::addColumn<QSize>("ukuran");
    QByteArray piksel;
    // Six pixels for a 3x2 picture, written in the machine's own byte order as QImage keeps them
    // in memory. The colours are premultiplied: no channel is larger than its alpha, as in
    // 0x40404040, white at a quarter of full opacity.
    for (quint32 p : {0xff102030u, 0x80402010u, 0x00000000u, 0xffffffffu, 0xff000000u, 0x40404040u})
        piksel.append(reinterpret_cast<const char*>(&p), 4);
    // The pixel part is 3 x 2 x 4 = 24 bytes; the rows below change this valid file in one respect
    // at a time.
    const QByteArray baik = gambar_mentah::kepala(3, 2) + piksel;
    QTest::newRow("3x2") << baik << QSize(3, 2);
    // A default QSize is invalid (-1 x -1) and marks the rows whose file has to be refused.
    QTest::newRow("kosong") << QByteArray() << QSize();
    QTest::newRow("kepala saja") << gambar_mentah::kepala(3, 2) << QSize();
    QTest::newRow("kurang satu byte") << baik.chopped(1) << QSize();
    QTest::newRow("lebih satu byte") << baik + 'x' << QSize();
    // Only the first four bytes are replaced; size and pixels stay valid, so it has to be the mark
    // that gets the file refused.
    QTest::newRow("tanda lain") << QByteArray("KGM2") + baik.mid(4) << QSize();
    QTest::newRow("lebar nol") << gambar_mentah::kepala(0, 2) << QSize();
    // 70000 x 70000 is 4.9 billion pixels, far more than the 24 bytes that follow the header.
    QTest::newRow("ukuran raksasa") << gambar_mentah::kepala(70000, 70000) + piksel << QSize();
    // Sizes whose product overflows 32 bits must not pass the length check.
    QTest::newRow("perkalian meluap") << gambar_mentah::kepala(65536, 65536) + piksel << QSize();
}

void TstKitDasar::gambarMentah()
{
    QFETCH(QByteArray, berkas);
    QFETCH(QSize, ukuran);
    // Once in place and once one byte off a 4-byte boundary (then copied).
    for (int geser : {0, 1}) {
        // The filler byte moves the file by one, and the same offset is added to the pointer
        // below, so the reader gets identical bytes at another alignment.
        QByteArray wadah(geser, '\0');
        wadah += berkas;
        // The picture may use the bytes in wadah instead of copying them, so wadah has to outlive
        // it. Being declared first, it is destroyed last.
        const QImage g =
            gambar_mentah::dariData(reinterpret_cast<const uchar*>(wadah.constData()) + geser, berkas.size());
        if (!ukuran.isValid()) {
            QVERIFY(g.isNull());
            continue;
        }
        QCOMPARE(g.size(), ukuran);
        QCOMPARE(g.format(), QImage::Format_ARGB32_Premultiplied);
        // Both probes are opaque pixels, whose values premultiplying leaves alone. Pixel (1, 1) is
        // the fifth of the list (1 x 3 + 1 = index 4), so it also proves the length of a row.
        QCOMPARE(g.pixel(0, 0), 0xff102030u);
        QCOMPARE(g.pixel(1, 1), 0xff000000u);
    }
}

void TstKitDasar::ikonDikenal()
{
    QCOMPARE(ikon::kodeTitik(u"refresh"), std::optional<char32_t>(0xe5d5));
    QVERIFY(!ikon::kodeTitik(u"tidak_ada").has_value());
    // An unknown name gives an empty text instead of a replacement glyph.
    QVERIFY(ikon::glyph(u"tidak_ada").isEmpty());
    // Every listed glyph is in the bundled font.
    const QFontMetrics fm(ikon::font(24));
    for (const char* n : {"refresh", "print", "open_in_new", "save", "upload", "receipt_long", "camera_alt"})
        QVERIFY2(fm.inFontUcs4(*ikon::kodeTitik(QString::fromLatin1(n))), n);
    // A name registered at run time is looked up like a listed one.
    ikon::daftarkan(QStringLiteral("anchor"), 0xf1cd);
    QCOMPARE(ikon::kodeTitik(u"anchor"), std::optional<char32_t>(0xf1cd));
}

// An icon is its glyph drawn where a line of text in the icon font would put it, in its colour, at both
// scales: the ink covers the same box (to a pixel) as drawing the glyph as text.
void TstKitDasar::ikonSepertiTeks_data()
{
    QTest::addColumn<QString>("nama");
    QTest::addColumn<int>("ukuran");
    for (const char* n : {"person", "lock", "visibility", "refresh", "add"})
        for (int ukuran : {18, 20, 24, 48})
            QTest::addRow("%s %d", n, ukuran) << QString::fromLatin1(n) << ukuran;
}

void TstKitDasar::ikonSepertiTeks()
{
    QFETCH(QString, nama);
    QFETCH(int, ukuran);
    const QColor warna(0x12, 0x34, 0x56);
    // The smallest rectangle around the pixels that are more than half covered (alpha above 128).
    // Fainter edge pixels are left out because smoothing may differ between the two ways of
    // drawing.
    const auto kotakTinta = [](const QImage& g) {
        // Starts as a null rectangle; uniting it with the first pixel found gives just that pixel.
        // It stays empty if there is no ink.
        QRect r;
        for (int y = 0; y < g.height(); ++y)
            for (int x = 0; x < g.width(); ++x)
                if (qAlpha(g.pixel(x, y)) > 128)
                    r |= QRect(x, y, 1, 1);
        return r;
    };
    for (int skala : {1, 2}) {
        // Side in real pixels: an icon of 24 at scale 2 is drawn 48 wide.
        const int sisi = ukuran * skala;
        QImage teks(sisi, sisi, QImage::Format_ARGB32_Premultiplied);
        teks.fill(Qt::transparent);
        {
            // The inner block ends the painter before the picture is read.
            QPainter p(&teks);
            // The font takes the full pixel size, because this picture has no scale factor of its
            // own to enlarge the text.
            p.setFont(ikon::font(sisi));
            p.setPen(warna);
            p.drawText(QRect(0, 0, sisi, sisi), Qt::AlignCenter, ikon::glyph(nama));
        }
        QIcon ic = ikon::icon(nama, warna, ukuran);
        // Asks for the logical size with the scale as device pixel ratio; the picture's size()
        // below is in real pixels.
        const QImage gambar = ic.pixmap(QSize(ukuran, ukuran), skala).toImage();
        QCOMPARE(gambar.size(), QSize(sisi, sisi));
        const QRect a = kotakTinta(gambar);
        const QRect b = kotakTinta(teks);
        QVERIFY2(!a.isEmpty(), "the icon has no ink");
        // Each edge is compared by itself, so an icon of the right size in the wrong place fails
        // too.
        QVERIFY2(qAbs(a.left() - b.left()) <= 1 && qAbs(a.top() - b.top()) <= 1 && qAbs(a.right() - b.right()) <= 1 &&
                     qAbs(a.bottom() - b.bottom()) <= 1,
                 qPrintable(QStringLiteral("icon ink %1,%2 %3x%4, text ink %5,%6 %7x%8")
                                .arg(a.x())
                                .arg(a.y())
                                .arg(a.width())
                                .arg(a.height())
                                .arg(b.x())
                                .arg(b.y())
                                .arg(b.width())
                                .arg(b.height())));
        // The most covered pixel has the icon's colour (to rounding).
        QPoint pekat;
        // Looks for the pixel with the highest alpha; on a tie the first one stays. A thinly
        // covered pixel would be a poor probe, since its colour loses precision when it is
        // premultiplied.
        for (int y = 0; y < sisi; ++y)
            for (int x = 0; x < sisi; ++x)
                if (qAlpha(gambar.pixel(x, y)) > qAlpha(gambar.pixel(pekat)))
                    pekat = QPoint(x, y);
        const QColor c = gambar.pixelColor(pekat);
        QVERIFY2(qAbs(c.red() - warna.red()) <= 3 && qAbs(c.green() - warna.green()) <= 3 &&
                     qAbs(c.blue() - warna.blue()) <= 3,
                 qPrintable(c.name()));
    }
}

void TstKitDasar::errorBanner_data()
{
    QTest::addColumn<std::optional<QString>>("teks");
    QTest::addColumn<bool>("makanTempat");
    QTest::newRow("tidak ada") << std::optional<QString>() << false;
    // An empty text counts as no error, just like an absent one.
    QTest::newRow("kosong") << std::optional<QString>(QString()) << false;
    QTest::newRow("satu huruf") << std::optional<QString>(QStringLiteral("x")) << true;
    QTest::newRow("kalimat") << std::optional<QString>(QStringLiteral("Gagal memuat data")) << true;
}

void TstKitDasar::errorBanner()
{
    QFETCH(std::optional<QString>, teks);
    QFETCH(bool, makanTempat);
    // Between two fixed blocks in a column with spacing: an empty banner leaves them exactly one spacing apart.
    QWidget w;
    // The layout hands the three widgets to w as children, so they are freed with it.
    auto* l = new QVBoxLayout(&w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(10);
    auto* atas = new QWidget;
    atas->setFixedHeight(20);
    auto* banner = new ErrorBanner(teks);
    auto* bawah = new QWidget;
    bawah->setFixedHeight(20);
    l->addWidget(atas);
    l->addWidget(banner);
    l->addWidget(bawah);
    l->addStretch();
    w.resize(300, 400);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // QRect::bottom() is the last row inside, hence the - 1. With the upper block on rows 0 to 19
    // and the lower one starting at 30, the gap is 30 - 19 - 1 = 10.
    const int jarak = bawah->geometry().top() - atas->geometry().bottom() - 1;
    if (!makanTempat) {
        // A hidden widget takes part in neither the heights nor the spacing of a layout; one that
        // was visible with height 0 would leave a gap of 20.
        QCOMPARE(jarak, 10);
        QVERIFY(!banner->isVisible());
    } else {
        QVERIFY(banner->isVisible());
        // 12 inside on every side and 12 below the box.
        const QLabel* label = banner->findChild<QLabel*>(QStringLiteral("errorBannerTeks"));
        QCOMPARE(label->geometry().top(), 12);
        QCOMPARE(banner->height() - label->geometry().bottom() - 1, 24);
        QCOMPARE(banner->width(), 300);
        // Two spacings of 10 plus the 24 below the text are the least possible; the text itself
        // and the 12 above it come on top.
        QVERIFY(jarak > 20 + 24);
    }
    // Switching back to empty frees the space again.
    banner->setTeks(std::nullopt);
    // The layout moves the lower block only once the event loop runs, so the distance is polled
    // instead of read at once.
    QTRY_COMPARE(bawah->geometry().top() - atas->geometry().bottom() - 1, 10);
}

void TstKitDasar::errorBannerTeksPolos()
{
    // Tags and "&" from a message have to appear as typed; neither a link nor bold text may come
    // of them.
    ErrorBanner banner(QStringLiteral("<b>bold</b> & <a href='x'>tautan</a>"));
    const QLabel* label = banner.findChild<QLabel*>(QStringLiteral("errorBannerTeks"));
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(label->text(), QStringLiteral("<b>bold</b> & <a href='x'>tautan</a>"));
}

void TstKitDasar::neuCardMargin_data()
{
    QTest::addColumn<std::optional<QMargins>>("margin");
    QTest::addColumn<QMargins>("harap");
    // Without a margin the card leaves 6 above and below and nothing at the sides.
    QTest::newRow("bawaan") << std::optional<QMargins>() << QMargins(0, 6, 0, 6);
    QTest::newRow("diberikan") << std::optional<QMargins>(QMargins(16, 4, 12, 10)) << QMargins(16, 4, 12, 10);
    // Zero margins that were given are not the same as none given: the default 6 must not come
    // back.
    QTest::newRow("nol") << std::optional<QMargins>(QMargins()) << QMargins();
}

void TstKitDasar::neuCardMargin()
{
    QFETCH(std::optional<QMargins>, margin);
    QFETCH(QMargins, harap);
    auto* isi = new QLabel(QStringLiteral("Isi"));
    isi->setFixedHeight(40);
    NeuCard kartu(isi, margin);
    // The hinted height leaves no spare room, so the distances measured below are the margins and
    // nothing else.
    kartu.resize(320, kartu.sizeHint().height());
    kartu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&kartu));
    // The content is deeper inside the card, so its position is mapped to the card's coordinates
    // before it is compared.
    const QRect g(isi->mapTo(&kartu, QPoint(0, 0)), isi->size());
    QCOMPARE(g.top(), harap.top());
    QCOMPARE(kartu.height() - g.bottom() - 1, harap.bottom());
    QCOMPARE(g.left(), harap.left());
    QCOMPARE(kartu.width() - g.right() - 1, harap.right());
    // The box that is painted is the card without its margins; the shadows fall in the margins.
    QCOMPARE(kartu.kotak(), kartu.rect().marginsRemoved(harap));
    QCOMPARE(kartu.marginDiberikan(), margin.has_value());
}

void TstKitDasar::neuCardWarna_data()
{
    QTest::addColumn<std::optional<QColor>>("warna");
    QTest::addColumn<QRgb>("harap");
    QTest::newRow("permukaan") << std::optional<QColor>() << theme::warna::permukaan;
    QTest::newRow("diberikan") << std::optional<QColor>(QColor(0xFF, 0xF4, 0xE5)) << qRgb(0xFF, 0xF4, 0xE5);
}

void TstKitDasar::neuCardWarna()
{
    QFETCH(std::optional<QColor>, warna);
    QFETCH(QRgb, harap);
    auto* isi = new QWidget;
    isi->setFixedHeight(80);
    // Margins of 24 leave a box of 252 x 80 in the picture of 300 x 128, with room around it for
    // the shadows to be probed.
    NeuCard kartu(isi, QMargins(24, 24, 24, 24), warna);
    kartu.setAutoFillBackground(true); // the page colour behind the card
    kartu.resize(300, 128);
    const QImage img = kartu.grab().toImage();
    QCOMPARE(img.pixelColor(150, 64).rgba(), harap);
    // Both shadows are painted outside the box on the page colour: darker at the bottom right, lighter at
    // the top left.
    const QColor halaman = theme::c(theme::warna::permukaan);
    // Point (280, 108), just outside the box, whose last pixel is (275, 103). The other probe is
    // (20, 20), before the box begins at (24, 24).
    const QColor kananBawah = img.pixelColor(300 - 24 + 4, 128 - 24 + 4);
    const QColor kiriAtas = img.pixelColor(24 - 4, 24 - 4);
    QVERIFY2(kananBawah.lightness() < halaman.lightness(), qPrintable(kananBawah.name(QColor::HexArgb)));
    QVERIFY2(kiriAtas.lightness() > halaman.lightness(), qPrintable(kiriAtas.name(QColor::HexArgb)));
}

void TstKitDasar::neuCardLatarSembilan_data()
{
    QTest::addColumn<QSize>("kotak");
    QTest::addColumn<QColor>("warna");
    QTest::addColumn<bool>("muat"); // large enough for the nine-patch
    const QColor permukaan = theme::c(theme::warna::permukaan);
    // 51 is the least that either side of the box may measure; the last row, 50 wide, is refused
    // although it is 200 high.
    QTest::newRow("terkecil") << QSize(51, 51) << permukaan << true;
    QTest::newRow("satu lebih") << QSize(52, 53) << permukaan << true;
    QTest::newRow("baris daftar") << QSize(890, 302) << permukaan << true;
    QTest::newRow("lebar rendah") << QSize(600, 51) << permukaan << true;
    QTest::newRow("warna keadaan") << QSize(420, 180) << QColor(0xFF, 0xF4, 0xE5) << true;
    // A translucent fill shows pieces that overlap: a pixel painted twice would come out more
    // opaque than its neighbours.
    QTest::newRow("tembus") << QSize(300, 120) << QColor(40, 90, 200, 120) << true;
    QTest::newRow("terlalu kecil") << QSize(50, 200) << permukaan << false;
}

// A card's background from the kept nine-patch is the one drawn piece by piece, to the pixel, on a transparent
// layer and on the page colour.
void TstKitDasar::neuCardLatarSembilan()
{
    QFETCH(QSize, kotak);
    QFETCH(QColor, warna);
    QFETCH(bool, muat);
    const QRect k(QPoint(40, 40), kotak); // the shadows reach less than 40 outside the box
    // 40 on each side of the box, matching the offset of k.
    const QSize kanvas = kotak + QSize(80, 80);
    for (const QColor& latar : {QColor(Qt::transparent), theme::c(theme::warna::permukaan)}) {
        QImage rujukan(kanvas, QImage::Format_ARGB32_Premultiplied);
        rujukan.fill(latar);
        {
            // As a card painted it before: drawn on a transparent layer, then laid on the page.
            QImage lapis(kanvas, QImage::Format_ARGB32_Premultiplied);
            // A new QImage holds whatever was in memory, so it has to be filled before anything is
            // drawn over it.
            lapis.fill(Qt::transparent);
            QPainter pl(&lapis);
            neu_card::gambarLatar(pl, k, warna);
            // The layer must be finished before it is drawn onto the reference.
            pl.end();
            QPainter p(&rujukan);
            p.drawImage(0, 0, lapis);
        }
        QImage sembilan(kanvas, QImage::Format_ARGB32_Premultiplied);
        sembilan.fill(latar);
        QPainter p(&sembilan);
        // The result tells whether the background was drawn. When it is false the canvas has to be
        // left as it was, which the comparison below checks.
        QCOMPARE(neu_card::gambarLatarSembilan(p, k, warna), muat);
        p.end();
        if (!muat) {
            QImage kosong(kanvas, QImage::Format_ARGB32_Premultiplied);
            kosong.fill(latar);
            QCOMPARE(sembilan, kosong); // nothing drawn
            continue;
        }
        // Compares pixel by pixel instead of whole pictures, so that a failure names the first
        // place that differs, with both colours.
        for (int y = 0; y < kanvas.height(); ++y) {
            for (int x = 0; x < kanvas.width(); ++x) {
                if (sembilan.pixel(x, y) != rujukan.pixel(x, y))
                    QFAIL(qPrintable(QStringLiteral("(%1, %2) on %3: %4, drawn piece by piece %5")
                                         .arg(x)
                                         .arg(y)
                                         .arg(latar.name(QColor::HexArgb))
                                         .arg(QColor::fromRgba(sembilan.pixel(x, y)).name(QColor::HexArgb))
                                         .arg(QColor::fromRgba(rujukan.pixel(x, y)).name(QColor::HexArgb))));
            }
        }
    }
}

void TstKitDasar::neuCardFooter()
{
    auto* isi = new QLabel(QStringLiteral("Isi"));
    isi->setFixedHeight(30);
    auto* kaki = new QLabel(QStringLiteral("Kaki"));
    kaki->setFixedHeight(20);
    NeuCard kartu(isi, std::nullopt, std::nullopt, kaki);
    // The hinted height is 6 + 30 + 20 + 6 + 6 = 68: margin, child, footer, room below the footer,
    // margin.
    kartu.resize(300, kartu.sizeHint().height());
    kartu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&kartu));
    QCOMPARE(kartu.footer(), kaki);
    const QRect gi(isi->mapTo(&kartu, QPoint(0, 0)), isi->size());
    const QRect gk(kaki->mapTo(&kartu, QPoint(0, 0)), kaki->size());
    QCOMPARE(gi.width(), 300);           // the child spans the card's width
    QCOMPARE(gk.top(), gi.bottom() + 1); // the footer stands right under the child
    QCOMPARE(gk.left(), 16);
    // 16 free on the left and 16 on the right: 300 - 32 = 268.
    QCOMPARE(gk.width(), 300 - 32);
    QCOMPARE(kartu.height() - gk.bottom() - 1, 6 + 6); // 6 below the footer, then the card's own 6
}

void TstKitDasar::hasilAksi_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("teks");
    QTest::addColumn<QRgb>("warna");
    QTest::addColumn<int>("durasi");
    // A queued write has its own text and colour, which take the place of the caller's success
    // text although "ok" is true.
    QTest::newRow("diantrekan") << QByteArray(R"({"ok":true,"_diantrekan":true,"idAksi":"a"})")
                                << QStringLiteral("Tersimpan, akan dikirim saat online") << theme::warna::antre << 4000;
    QTest::newRow("sukses") << QByteArray(R"({"ok":true})") << QStringLiteral("Request tersimpan")
                            << theme::warna::sukses << 4000;
    // Only the JSON value true marks a queued write; the text "true" does not, so this is an
    // ordinary success.
    QTest::newRow("diantrekan bukan boolean") << QByteArray(R"({"ok":true,"_diantrekan":"true"})")
                                              << QStringLiteral("Request tersimpan") << theme::warna::sukses << 4000;
    QTest::newRow("gagal dengan error") << QByteArray(R"({"ok":false,"error":"Saldo kurang"})")
                                        << QStringLiteral("Saldo kurang") << theme::warna::galat << 4000;
    QTest::newRow("gagal tanpa error") << QByteArray(R"({"ok":false})") << QStringLiteral("Gagal")
                                       << theme::warna::galat << 4000;
    // Here too only a real true counts: "ok" as text is a failure, and the error text is shown.
    QTest::newRow("ok teks true") << QByteArray(R"({"ok":"true","error":"x"})") << QStringLiteral("x")
                                  << theme::warna::galat << 4000;
    // A reply that says nothing about success is treated as a failure, with the general text.
    QTest::newRow("ok tidak ada") << QByteArray(R"({})") << QStringLiteral("Gagal") << theme::warna::galat << 4000;
    // An error that is not a text is turned into one instead of being dropped.
    QTest::newRow("error angka") << QByteArray(R"({"ok":false,"error":404})") << QStringLiteral("404")
                                 << theme::warna::galat << 4000;
    QTest::newRow("error html polos") << QByteArray(R"({"ok":false,"error":"<b>x</b>"})") << QStringLiteral("<b>x</b>")
                                      << theme::warna::galat << 4000;
}

void TstKitDasar::hasilAksi()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, teks);
    QFETCH(QRgb, warna);
    QFETCH(int, durasi);
    QWidget jendela;
    // Two levels below the window, so the host has to be found by going up to the window and not
    // just to the parent.
    auto* tombol = new QWidget(new QWidget(&jendela));
    jendela.resize(500, 400);
    jendela.show();
    snackbar_hasil::tampilkanHasilAksi(tombol, *json::parse(reply), QStringLiteral("Request tersimpan"));
    auto* host = MessageBarHost::dari(&jendela);
    QCOMPARE(MessageBarHost::dari(tombol), host); // found from any widget of the window
    const auto bars = host->terlihat();
    QCOMPARE(bars.size(), 1);
    QCOMPARE(bars.front().teks, teks);
    QCOMPARE(bars.front().warna.rgba(), warna);
    QCOMPARE(int(bars.front().durasi.count()), durasi);
    auto* label = jendela.findChild<QLabel*>(QStringLiteral("messageBarTeks"));
    QVERIFY(label);
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(label->text(), teks);
}

void TstKitDasar::barBertumpukDanHilang()
{
    QWidget jendela;
    jendela.resize(500, 400);
    jendela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&jendela));
    // 60 ms against 10 s: only the first bar can run out while the test waits.
    message_bar::tampilkan(&jendela, QStringLiteral("satu"), Qt::red, 60ms);
    message_bar::tampilkan(&jendela, QStringLiteral("dua"), Qt::blue, 10s);
    // The checks below take index 0 as the bar shown first and index 1 as the later one.
    auto bars = jendela.findChildren<QWidget*>(QStringLiteral("messageBar"));
    QCOMPARE(bars.size(), 2);
    // The newer bar stands at the bottom, above the window's edge; the older one above it.
    QVERIFY(bars[1]->geometry().bottom() < jendela.height());
    QVERIFY(bars[0]->geometry().bottom() < bars[1]->geometry().top());
    // Polls for 5 seconds by default: ample for the bar of 60 ms and too short for the one of 10
    // s.
    QTRY_COMPARE(MessageBarHost::dari(&jendela)->terlihat().size(), 1);
    QCOMPARE(MessageBarHost::dari(&jendela)->terlihat().front().teks, QStringLiteral("dua"));
}

// Makes a picture of the parts together to look at; the test itself only checks that the file
// could be written.
void TstKitDasar::gambar()
{
    QWidget layar;
    layar.setAutoFillBackground(true);
    auto* l = new QVBoxLayout(&layar);
    l->setContentsMargins(16, 16, 16, 16);
    l->setSpacing(0);
    l->addWidget(new ErrorBanner(QStringLiteral("Gagal memuat daftar request")));
    for (int i = 0; i < 2; ++i) {
        auto* isi = new QWidget;
        auto* il = new QVBoxLayout(isi);
        il->setContentsMargins(16, 14, 16, 14);
        auto* judul = new QLabel(QStringLiteral("RQ-2025-00%1  ·  Pembelian ATK").arg(i + 1));
        judul->setFont(theme::huruf(15, 700));
        il->addWidget(judul);
        il->addWidget(new QLabel(QStringLiteral("07/03/2025  ·  Rp1.500.000")));
        auto* kaki = new QLabel(QStringLiteral("Status & Keterangan: menunggu persetujuan"));
        kaki->setStyleSheet(QStringLiteral("color: %1").arg(theme::css(theme::warna::sekunder)));
        l->addWidget(new NeuCard(isi, QMargins(16, 10, 16, 10), std::nullopt, i == 1 ? kaki : nullptr));
    }
    l->addStretch();
    layar.resize(420, 340);
    layar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&layar));
    message_bar::tampilkan(&layar, QStringLiteral("Tersimpan, akan dikirim saat online"),
                           theme::c(theme::warna::antre));
    // The folder lies beside the test program, so it does not depend on the directory the test is
    // started from.
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/gambar");
    QDir().mkpath(folder);
    QVERIFY(layar.grab().save(folder + QStringLiteral("/kit_dasar.png")));
}

void TstKitDasar::ampersandTampil_data()
{
    QTest::addColumn<QString>("teks");
    QTest::addColumn<QString>("terlihat");
    QTest::newRow("kategori") << QStringLiteral("Makan & Snack") << QStringLiteral("Makan & Snack");
    QTest::newRow("tombol") << QStringLiteral("Buang & Logout") << QStringLiteral("Buang & Logout");
    // Read as a shortcut marker, the "&" would vanish and leave "RD".
    QTest::newRow("huruf sesudahnya") << QStringLiteral("R&D") << QStringLiteral("R&D");
    // "&&" is the usual way to write a literal "&" on a button; texts already written like that
    // must show a single one.
    QTest::newRow("sudah di-escape") << QStringLiteral("Keluar && login ulang")
                                     << QStringLiteral("Keluar & login ulang");
}

// Texts on buttons, tabs, chips and check boxes are drawn as they are: "&" is no shortcut marker.
void TstKitDasar::ampersandTampil()
{
    QFETCH(QString, teks);
    QFETCH(QString, terlihat);
    // Gives both ways of drawing the same canvas, font, pen and rectangle, so the two pictures can
    // be compared for exact equality.
    auto gambarTeks = [](auto gambar) {
        QImage img(320, 40, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::white);
        QPainter p(&img);
        p.setFont(theme::huruf(14, 700));
        p.setPen(Qt::black);
        gambar(p, QRect(4, 4, 312, 32));
        return img;
    };
    const QImage lewatGaya = gambarTeks([&](QPainter& p, QRect r) {
        // Asks for shortcut markers, as buttons do, so it is the style that has to draw the "&".
        // No text role is passed, which keeps the black pen set above.
        QApplication::style()->drawItemText(&p, r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
                                            QApplication::palette(), true, teks);
    });
    // The reference is drawn without the shortcut flag, so each "&" in it is an ordinary
    // character.
    const QImage harap =
        gambarTeks([&](QPainter& p, QRect r) { p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, terlihat); });
    QVERIFY(lewatGaya == harap);
}

void TstKitDasar::ampersandDiukur_data()
{
    QTest::addColumn<QString>("gaya"); // a button style of the kit; "" for a plain push button
    QTest::addColumn<QString>("teks");
    QTest::newRow("outlined, kartu paket")
        << QString::fromLatin1(theme::gaya::outlined) << QStringLiteral("Isi ongkir & pilih kurir");
    QTest::newRow("filled") << QString::fromLatin1(theme::gaya::filled) << QStringLiteral("Buang & Logout");
    QTest::newRow("raised") << QString::fromLatin1(theme::gaya::raised) << QStringLiteral("Simpan & Kirim");
    QTest::newRow("text, huruf sesudahnya") << QString::fromLatin1(theme::gaya::text) << QStringLiteral("R&D");
    QTest::newRow("chip") << QString::fromLatin1(theme::gaya::chip) << QStringLiteral("Makan & Snack");
    QTest::newRow("polos, sudah di-escape") << QString() << QStringLiteral("Keluar && login ulang");
    QTest::newRow("polos, dua tanda") << QString() << QStringLiteral("A & B & C");
}

// A button is as wide as the text it shows: "&" is drawn, so it is measured too, whatever the button's style,
// also when its text changes later.
void TstKitDasar::ampersandDiukur()
{
    QFETCH(QString, gaya);
    QFETCH(QString, teks);
    QWidget w;
    auto* l = new QHBoxLayout(&w);
    auto* b = new QPushButton(teks);
    // Set before the button is first polished, which is when style sheet rules that select on a
    // property are matched.
    if (!gaya.isEmpty())
        b->setProperty("gaya", gaya);
    l->addWidget(b);
    l->addStretch(1);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The room the label gets inside a button of the hinted size (as layouts take it) holds the whole text.
    auto ruangLabel = [b] {
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        opt.rect = QRect(QPoint(0, 0), QWidgetItem(b).sizeHint());
        return b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b).width();
    };
    auto lebarTerlihat = [b] {
        // Works on a copy in which "&&" becomes "&", as drawn: "Keluar && login ulang" is measured
        // as "Keluar & login ulang", while single signs stay.
        QString t = b->text();
        return b->fontMetrics().horizontalAdvance(t.replace(QLatin1String("&&"), QLatin1String("&")));
    };
    QVERIFY2(ruangLabel() >= lebarTerlihat(),
             qPrintable(QStringLiteral("%1 < %2").arg(ruangLabel()).arg(lebarTerlihat())));
    QTRY_VERIFY(b->width() >= QWidgetItem(b).sizeHint().width());
    // Hardly wider than needed: the "&"s are measured once.
    const QSize tanpa = [&] {
        // A "W" stands in for each "&": it is an ordinary letter that no measuring treats
        // specially, and a wide one. "Makan W Snack" thus bounds the width of "Makan & Snack".
        QPushButton polos(QString(teks).replace(QLatin1Char('&'), QLatin1Char('W')));
        polos.setProperty("gaya", b->property("gaya"));
        // This button is never shown, so it has to be polished by hand for the style's font and
        // padding to count in its hint.
        polos.ensurePolished();
        return polos.sizeHint();
    }();
    QVERIFY(QWidgetItem(b).sizeHint().width() <= tanpa.width() + 2);

    // The longer text brings more "&"s after the button was laid out, so both the hint and the
    // width in the layout have to follow.
    b->setText(teks + QStringLiteral(" & R&D lain"));
    QTRY_VERIFY2(ruangLabel() >= lebarTerlihat(),
                 qPrintable(QStringLiteral("%1 < %2").arg(ruangLabel()).arg(lebarTerlihat())));
    QTRY_VERIFY(b->width() >= lebarTerlihat());
}

// An unticked check box shows its box on the surface colour of pages, sheets and dialogs.
void TstKitDasar::kotakCentangTerlihat()
{
    QWidget w;
    w.setAutoFillBackground(true);
    auto* l = new QVBoxLayout(&w);
    auto* cek = new QCheckBox(QStringLiteral("Ingat perangkat ini 30 hari"));
    l->addWidget(cek);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QStyleOptionButton opt;
    opt.initFrom(cek);
    // The rectangle is in the check box's own coordinates, which are also those of the picture
    // that grab() makes of it.
    const QRect kotak = cek->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, cek);
    auto gelap = [&](const QImage& img) {
        int n = 0;
        for (int y = kotak.top(); y <= kotak.bottom(); ++y)
            for (int x = kotak.left(); x <= kotak.right(); ++x)
                if (qGray(img.pixel(x, y)) < 160)
                    ++n;
        return n;
    };
    const QImage kosong = cek->grab().toImage();
    // The outline shows before the tick: at least one side's worth of clearly darker pixels.
    QVERIFY2(gelap(kosong) >= kotak.width(), qPrintable(QString::number(gelap(kosong))));
    cek->setChecked(true);
    QVERIFY(cek->grab().toImage() != kosong);
}

// Enter presses the focused push or tool button, as Space does, also outside a dialog.
void TstKitDasar::enterMenekanTombol()
{
    QWidget w;
    auto* l = new QVBoxLayout(&w);
    auto* tombol = new QPushButton(QStringLiteral("Simpan"));
    auto* ikon = new QToolButton;
    ikon->setFocusPolicy(Qt::StrongFocus);
    l->addWidget(tombol);
    l->addWidget(ikon);
    w.show();
    // A widget only gets the keyboard focus in an active window; being visible is not enough.
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QSignalSpy tekan(tombol, &QPushButton::clicked);
    QSignalSpy tekanIkon(ikon, &QToolButton::clicked);
    tombol->setFocus();
    QTRY_VERIFY(tombol->hasFocus());
    QTest::keyClick(tombol, Qt::Key_Return);
    QCOMPARE(tekan.size(), 1);
    // Enter on the number pad is a key of its own in Qt, so it is tested apart from Return.
    QTest::keyClick(tombol, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(tekan.size(), 2);
    ikon->setFocus();
    QTRY_VERIFY(ikon->hasFocus());
    QTest::keyClick(ikon, Qt::Key_Return);
    QCOMPARE(tekanIkon.size(), 1);
    // The push button's count must not rise when the tool button is pressed: the key goes to the
    // focused one alone.
    QCOMPARE(tekan.size(), 2);
    // A disabled button stays unpressed.
    tombol->setEnabled(false);
    QTest::keyClick(tombol, Qt::Key_Return);
    QCOMPARE(tekan.size(), 2);
}

// App bars have one height, with only a title, with icon actions or with a filled button among them.
void TstKitDasar::appBarSatuTinggi()
{
    QWidget w;
    auto* l = new QVBoxLayout(&w);
    auto* polos = new AppBar(QStringLiteral("Daftar Request"));
    auto* ikon = new AppBar(QStringLiteral("Pot"));
    ikon->tambahAksiIkon(QStringLiteral("refresh"), QStringLiteral("Muat ulang"));
    ikon->setTombolKembali(true);
    auto* tombol = new AppBar(QStringLiteral("Request Baru"));
    // Before "::" only namespaces and types are looked up, so tombol::buat still reaches the
    // namespace although the local variable tombol hides its name.
    tombol->tambahAksi(tombol::buat(QStringLiteral("Simpan"), tombol::Gaya::Filled));
    for (AppBar* b : {polos, ikon, tombol})
        l->addWidget(b);
    l->addStretch();
    w.resize(480, 400);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Compared after layout in a window with room to spare, so neither the contents nor the free
    // space may stretch or shrink a bar.
    for (AppBar* b : {polos, ikon, tombol})
        QCOMPARE(b->height(), AppBar::kTinggi);
    auto* simpan = tombol->findChild<QPushButton*>();
    QVERIFY(tombol->rect().contains(simpan->geometry()));
}

// Message bars stack above the widgets that keep the window's bottom (the feedback button, the offline
// banner) while those are shown, and go back to the bottom edge when they hide.
void TstKitDasar::barDiAtasYangMengambang()
{
    QWidget w;
    w.resize(480, 600);
    auto* banner = new QWidget(&w);
    // The property marks a widget whose place at the bottom has to stay free. The banner takes
    // rows 560 to 599 and the button 496 to 539.
    banner->setProperty(message_bar::kJagaBawah, true);
    banner->setGeometry(0, 560, 480, 40);
    auto* tombol = new QWidget(&w);
    tombol->setProperty(message_bar::kJagaBawah, true);
    tombol->setGeometry(12, 496, 44, 44);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    message_bar::tampilkan(&w, QStringLiteral("Request tersimpan"), theme::c(theme::warna::sukses));
    message_bar::tampilkan(&w, QStringLiteral("Gagal"), theme::c(theme::warna::galat));
    QList<QWidget*> bars;
    // Picks the message bars among the window's widgets: visible direct children that contain a
    // label and do not carry the mark themselves.
    for (QWidget* x : w.findChildren<QWidget*>())
        if (x->isVisible() && x->findChild<QLabel*>() && !x->property(message_bar::kJagaBawah).toBool() &&
            x->parentWidget() == &w)
            bars << x;
    QCOMPARE(bars.size(), 2);
    for (QWidget* b : bars)
        QVERIFY2(b->geometry().bottom() < tombol->y(), qPrintable(QString::number(b->geometry().bottom())));
    // The highest marked widget sets the limit: the smaller of 496 and 560.
    QCOMPARE(message_bar::batasBawah(&w), tombol->y());
    // The second argument leaves one widget out, so that a marked widget can ask for the limit set
    // by the others; here the banner's 560 remains.
    QCOMPARE(message_bar::batasBawah(&w, tombol), banner->y());
    tombol->hide();
    banner->hide();
    // Hidden widgets no longer count although they still carry the mark, so the limit is the
    // window's height of 600.
    QCOMPARE(message_bar::batasBawah(&w), w.height());
}

// Alt+Left goes back while the page shows its back arrow, and does nothing without one.
void TstKitDasar::altKiriKembali()
{
    QWidget w;
    auto* l = new QVBoxLayout(&w);
    auto* bar = new AppBar(QStringLiteral("Rincian"));
    l->addWidget(bar);
    auto* kolom = new QPushButton(QStringLiteral("Simpan"));
    l->addWidget(kolom);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QSignalSpy kembali(bar, &AppBar::kembali);
    // The focus is on a button outside the bar, so the bar has to react to a key pressed elsewhere
    // in the window.
    kolom->setFocus();
    QTest::keyClick(kolom, Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(kembali.size(), 0);
    bar->setTombolKembali(true);
    QTest::keyClick(kolom, Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(kembali.size(), 1);
}

// A long server text is cut where it is shown; the text itself is untouched.
void TstKitDasar::teksPanjangDipotong_data()
{
    QTest::addColumn<QString>("isi");
    QTest::addColumn<QString>("tampil");
    const QChar zw(0x200B);
    const QChar elipsis(0x2026);
    // n words of 40 x's joined by zero-width spaces: a long word as shown.
    const auto pecahan = [zw](int n, QChar huruf) {
        QStringList kata;
        for (int i = 0; i < n; ++i)
            kata << QString(teks_label::kPanjangKata, huruf);
        return kata.join(zw);
    };
    QTest::newRow("pendek") << QStringLiteral("Bayar vendor") << QStringLiteral("Bayar vendor");
    // Runs of 39 and 40 letters with a space between: the count starts again at the space, so no
    // place to wrap is added.
    const QString kalimat = QString(39, QLatin1Char('a')) + u' ' + QString(40, QLatin1Char('b'));
    QTest::newRow("spasi memulai kata baru") << kalimat << kalimat;
    // The place to wrap comes after the 40th letter, leaving one letter behind it.
    QTest::newRow("kata 41 huruf") << QString(41, QLatin1Char('a'))
                                   << QString(40, QLatin1Char('a')) + zw + QLatin1Char('a');
    // 50 words of 40 letters make exactly the limit of 2000, so nothing is cut and no ellipsis
    // follows. The last word gets no zero-width space after it.
    QTest::newRow("tepat di batas") << QString(teks_label::kPanjangTampil, QLatin1Char('a')) << pecahan(50, u'a');
    // Of 204,800 letters the first 2000 remain. The zero-width spaces are not counted against the
    // limit.
    QTest::newRow("200 KB") << QString(200 * 1024, QLatin1Char('x')) << pecahan(50, u'x') + elipsis;
    // A character outside the basic plane is never split, neither at the limit nor by a place to wrap.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    QString sebelum, tampilSebelum;
    // 40 groups of 50 characters; with a single letter between the spaces, no place to wrap is
    // added that would blur the result.
    for (int i = 0; i < 40; ++i)
        sebelum += QString(49, QLatin1Char(' ')) + u'a';
    sebelum.chop(1); // 1,999 characters
    // The emoji takes two UTF-16 units, numbers 2000 and 2001. Cutting at 2000 would leave half of
    // it, so the cut falls back to 1,999.
    QTest::newRow("tidak membelah karakter") << sebelum + emoji + emoji << sebelum + elipsis;
    // The 40th place falls on the emoji, so the place to wrap comes after both its halves and
    // before the "b".
    QTest::newRow("emoji dalam kata panjang")
        << QString(39, QLatin1Char('a')) + emoji + u'b' << QString(39, QLatin1Char('a')) + emoji + zw + u'b';
}

void TstKitDasar::teksPanjangDipotong()
{
    QFETCH(QString, isi);
    QFETCH(QString, tampil);
    QCOMPARE(teks_label::potong(isi), tampil);
    // The label comes back as a plain pointer without a parent, so the test has to free it.
    std::unique_ptr<QLabel> label(teks_label::teks(isi));
    QCOMPARE(label->text(), tampil);
    // The same text goes through the card, once as title and once as a row, to show that the kit's
    // widgets cut it alike.
    std::unique_ptr<QWidget> kartu(KartuBaris(isi).baris(QStringLiteral("Catatan"), isi).buat());
    const auto* judul = kartu->findChild<QLabel*>(QStringLiteral("kartuJudul"));
    QVERIFY(judul);
    QCOMPARE(judul->text(), tampil);
    // Becomes a child of the card and is freed with it.
    auto* banner = new ErrorBanner(isi, kartu.get());
    QCOMPARE(banner->findChild<QLabel*>()->text(), tampil);
    // However long its words, a wrapping label asks no more width than a line of a card.
    label->setFont(theme::huruf(14));
    // Works because a word is broken after 40 characters at the latest; an unbroken word of 2000
    // would ask for thousands of pixels.
    QVERIFY2(label->minimumSizeHint().width() < 600, qPrintable(QString::number(label->minimumSizeHint().width())));
}

QTEST_MAIN(TstKitDasar)
#include "tst_kit_dasar.moc"
