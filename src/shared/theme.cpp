#include "shared/theme.h"
#include "shared/gaya_kasora.h"
#include "shared/tema_aplikasi.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPainter>
#include <QPixmapCache>
#include <QResource>

#include <algorithm>
#include <iterator>

namespace theme {

QStringList daftarkanHurufBawaan(const char* nama)
{
    const QString path = QStringLiteral(":/kasora/fonts/") + QLatin1String(nama);
    // The font files are stored uncompressed in the resources: the font database reads them where they
    // lie in the program's image instead of from an unpacked copy on the heap.
    const QResource sumber(path);
    int id = -1;
    if (sumber.isValid() && sumber.compressionAlgorithm() == QResource::NoCompression && sumber.data())
        id = QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
            reinterpret_cast<const char*>(sumber.data()), static_cast<qsizetype>(sumber.size())));
    else
        id = QFontDatabase::addApplicationFont(path);
    return id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
}

namespace {

// Set once muatHurufIkon has run.
bool hurufIkonSudahDimuat = false;

// The limit of Qt's shared pixmap cache, in kB (see pasang).
constexpr int kBatasCachePixmapKb = 2 * 1024;

struct BerkasHuruf {
    const char* nama;
    const char* keluarga;
    int bobot;
};

constexpr BerkasHuruf kHurufAwal[] = {
    {"Inter-Regular.otf", "Inter", QFont::Normal},
    {"Inter-Bold.otf", "Inter", QFont::Bold},
    {"Inter-ExtraBold.otf", "Inter", QFont::ExtraBold},
};
constexpr BerkasHuruf kHurufLain[] = {
    {"Inter-Medium.otf", "Inter", QFont::Medium},
    {"Inter-SemiBold.otf", "Inter", QFont::DemiBold},
};

// Whether the system's fonts hold this family at this weight, upright. Such a font is the one drawn
// whether or not the bundled copy is registered too, so registering ours would only read a second copy into
// memory; the bundled files are for systems without the typefaces.
bool adaDiSistem(const BerkasHuruf& b)
{
    const QString keluarga = QLatin1String(b.keluarga);
    const QStringList gaya = QFontDatabase::styles(keluarga);
    return std::any_of(gaya.cbegin(), gaya.cend(), [&](const QString& g) {
        return QFontDatabase::weight(keluarga, g) == b.bobot && !QFontDatabase::italic(keluarga, g);
    });
}

// Registers each file whose typeface the system lacks; true when Inter is available afterwards.
template <std::size_t N> bool daftarkanYangKurang(const BerkasHuruf (&berkas)[N])
{
    // Asked of the system before any file is registered, so that a bundled weight never counts as the system's.
    bool kurang[N] = {};
    for (std::size_t i = 0; i < N; ++i)
        kurang[i] = !adaDiSistem(berkas[i]);
    for (std::size_t i = 0; i < N; ++i) {
        if (kurang[i])
            daftarkanHurufBawaan(berkas[i].nama);
    }
    return QFontDatabase::hasFamily(keluargaHuruf());
}

} // namespace

bool muatHurufAwal()
{
    static const bool ada = daftarkanYangKurang(kHurufAwal);
    return ada;
}

bool muatHurufIkon()
{
    // The system's icon font package also holds compressed web copies (WOFF2), which the font database may pick
    // and the font engine must then unpack on every start: the bundled file is read where it lies. Registering it
    // (the font service reads every glyph it maps) waits until text is first drawn in it, which the sign-in page
    // never does.
    static const bool ada = [] {
        hurufIkonSudahDimuat = true;
        return !daftarkanHurufBawaan("MaterialIcons-Regular.ttf").isEmpty();
    }();
    return ada;
}

bool hurufIkonDimuat()
{
    return hurufIkonSudahDimuat;
}

bool muatHuruf()
{
    static const bool ada = [] {
        const bool awal = muatHurufAwal();
        muatHurufIkon();
        return daftarkanYangKurang(kHurufLain) && awal;
    }();
    return ada;
}

namespace {

QPalette buatPalette()
{
    QPalette p;
    const QColor permukaan = c(warna::permukaan);
    const QColor tinta = c(warna::tinta);
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(g, QPalette::Window, permukaan);
        p.setColor(g, QPalette::WindowText, tinta);
        p.setColor(g, QPalette::Base, permukaan);
        p.setColor(g, QPalette::AlternateBase, c(warna::isianKolom));
        p.setColor(g, QPalette::Text, tinta);
        p.setColor(g, QPalette::Button, permukaan);
        p.setColor(g, QPalette::ButtonText, c(warna::tombolGaris));
        p.setColor(g, QPalette::BrightText, Qt::white);
        p.setColor(g, QPalette::Highlight, c(warna::primer));
        p.setColor(g, QPalette::HighlightedText, Qt::white);
        p.setColor(g, QPalette::PlaceholderText, c(warna::sekunder));
        p.setColor(g, QPalette::ToolTipBase, tinta);
        p.setColor(g, QPalette::ToolTipText, Qt::white);
        p.setColor(g, QPalette::Link, c(warna::primer));
        p.setColor(g, QPalette::Light, Qt::white);
        p.setColor(g, QPalette::Midlight, c(warna::isianKolom));
        p.setColor(g, QPalette::Mid, c(warna::garis));
        p.setColor(g, QPalette::Dark, c(warna::sekunder));
        p.setColor(g, QPalette::Shadow, c(warna::bayanganGelap));
    }
    const QColor redup = QColor::fromRgba(0x991C2533);
    p.setColor(QPalette::Disabled, QPalette::Window, permukaan);
    p.setColor(QPalette::Disabled, QPalette::Base, permukaan);
    p.setColor(QPalette::Disabled, QPalette::Button, permukaan);
    p.setColor(QPalette::Disabled, QPalette::WindowText, redup);
    p.setColor(QPalette::Disabled, QPalette::Text, redup);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, redup);
    p.setColor(QPalette::Disabled, QPalette::Highlight, c(warna::garis));
    return p;
}

// The style sheet, written with the palette's names and filled in with their values.
QString buatStyleSheet()
{
    QString s = QStringLiteral(R"(
QToolTip { color: white; background: @tinta; border: none; padding: 6px 8px; border-radius: 6px; }
QWidget#kasoraAppBar { background: @permukaan; }
QLabel#kasoraAppBarJudul { color: @tinta; font-size: 17px; font-weight: 800; }
QPushButton { border-radius: 14px; padding: 14px 18px; font-weight: 700; color: @tombolGaris;
              background: @permukaan; border: 1px solid @garis; }
QPushButton[gaya="raised"], QPushButton[gaya="filled"] { background: @primer; color: white; border: none; }
QPushButton[gaya="raised"]:hover, QPushButton[gaya="filled"]:hover { background: @primerGelap; }
QPushButton[gaya="raised"]:disabled, QPushButton[gaya="filled"]:disabled { background: @garis; color: @sekunder; }
QPushButton[gaya="outlined"] { color: @tombolGaris; background: @permukaan; border: 1px solid @garis; }
QPushButton[gaya="outlined"]:hover { background: @isianKolom; }
QPushButton[gaya="outlined"]:disabled { color: @garisTua; }
QPushButton[gaya="text"] { color: @primer; background: transparent; border: none; padding: 8px 12px; border-radius: 10px; }
QPushButton[gaya="text"]:hover { background: @sorotPrimer; }
QPushButton[gaya="text"]:disabled { color: @garisTua; }
QPushButton[gaya="chip"] { color: @tombolGaris; background: @permukaan; border: 1px solid @garis; border-radius: 16px;
                          padding: 0px 14px; min-height: 30px; max-height: 30px; font-weight: 600; }
QPushButton[gaya="chip"]:checked { color: @primer; background: @seretAktif; border: 1px solid @primer; }
QPushButton[bahaya="true"][gaya="filled"], QPushButton[bahaya="true"][gaya="raised"] { background: @galat; color: white; }
QPushButton[bahaya="true"][gaya="outlined"], QPushButton[bahaya="true"][gaya="text"] { color: @galat; }
QPushButton[bahaya="true"][gaya="filled"]:disabled, QPushButton[bahaya="true"][gaya="raised"]:disabled { background: @garis; color: @sekunder; }
QPushButton[peringatan="true"][gaya="outlined"], QPushButton[peringatan="true"][gaya="text"] { color: @peringatan; }
QToolButton[gaya="ikon"] { border: none; background: transparent; border-radius: 18px; padding: 6px; }
QToolButton[gaya="ikon"]:hover { background: @isianKolom; }
QLineEdit, QPlainTextEdit, QTextEdit, QComboBox, QDateEdit, QSpinBox, QDoubleSpinBox {
    background: @isianKolom; color: @tinta; border: 1px solid transparent; border-radius: 14px; padding: 10px 12px;
    selection-background-color: @primer; selection-color: white; }
QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, QComboBox:focus, QDateEdit:focus { border: 1px solid @primer; }
QLineEdit[kasoraDalamKolom="true"], QPlainTextEdit[kasoraDalamKolom="true"], QComboBox[kasoraDalamKolom="true"] {
    background: transparent; border: none; border-radius: 0px; padding: 0px; }
QComboBox { combobox-popup: 0; }
QComboBox::drop-down { border: none; width: 24px; }
QComboBox QAbstractItemView { background: @permukaan; color: @tinta; border: 1px solid @garis; border-radius: 10px;
                              padding: 4px; selection-background-color: @seretAktif; selection-color: @tinta;
                              outline: none; }
QComboBox QAbstractItemView::item { min-height: 34px; padding: 0px 10px; border-radius: 6px; }
QComboBox QAbstractItemView::item:hover { background: @isianKolom; color: @tinta; }
QComboBox QAbstractItemView::item:selected { background: @seretAktif; color: @tinta; }
QTabWidget::pane { border: none; }
QTabBar { qproperty-drawBase: 0; }
QTabBar::tab { color: @sekunder; background: transparent; border: none; border-bottom: 1px solid @garis;
               padding: 10px 16px; font-weight: 600; }
QTabBar::tab:selected { color: @primer; border-bottom: 3px solid @primer; }
QTabBar::scroller { width: 64px; }
QTabBar QToolButton { background: @permukaan; border: none; border-bottom: 1px solid @garis; }
QTabBar QToolButton:hover { background: @isianKolom; }
QTabBar::tab:hover:!selected { color: @tinta; }
QFrame[kasoraGaris="true"] { background: @garis; border: none; min-height: 1px; max-height: 1px; }
QCheckBox { spacing: 10px; color: @tinta; }
QScrollArea { background: transparent; border: none; }
QScrollBar:vertical { background: transparent; width: 10px; margin: 0px; }
QScrollBar::handle:vertical { background: @garisTua; border-radius: 4px; min-height: 32px; margin: 2px; }
QScrollBar:horizontal { background: transparent; height: 10px; margin: 0px; }
QScrollBar::handle:horizontal { background: @garisTua; border-radius: 4px; min-width: 32px; margin: 2px; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; }
QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }
QMenu { background: @permukaan; border: 1px solid @garis; border-radius: 10px; padding: 6px; }
QMenu::item { padding: 8px 18px; border-radius: 6px; color: @tinta; }
QMenu::item:selected { background: @isianKolom; }
)");
    const std::pair<const char*, QRgb> nama[] = {
        {"@primerGelap", 0xFF1257B8},       {"@primer", warna::primer},     {"@permukaan", warna::permukaan},
        {"@tinta", warna::tinta},           {"@sekunder", warna::sekunder}, {"@tombolGaris", warna::tombolGaris},
        {"@garisTua", 0xFFB3BECC},          {"@garis", warna::garis},       {"@isianKolom", warna::isianKolom},
        {"@seretAktif", warna::seretAktif}, {"@sorotPrimer", 0x1F1766D6},   {"@galat", warna::galat},
        {"@peringatan", warna::peringatan},
    };
    for (const auto& [kunci, nilai] : nama)
        s.replace(QLatin1String(kunci), css(nilai));
    return s;
}

} // namespace

QorTheme buildQorTheme(bool semuaHuruf)
{
    if (semuaHuruf)
        muatHuruf();
    else
        muatHurufAwal();
    return temaTanpaHuruf();
}

QorTheme temaTanpaHuruf()
{
    QorTheme t;
    t.palette = buatPalette();
    t.styleSheet = buatStyleSheet();
    t.font = huruf(14);
    return t;
}

void pasang(QApplication& app, const QorTheme& tema)
{
    // Qt's shared cache of drawn pieces (card backgrounds, styled frames) holds 10 MB by default, mostly of pages
    // already gone; 2 MB keep the pieces of the page on screen, so memory after navigation does not wait on a clear.
    QPixmapCache::setCacheLimit(kBatasCachePixmapKb);
    pasangGaya(app);
    QApplication::setPalette(tema.palette);
    QApplication::setFont(tema.font);
    app.setStyleSheet(tema.styleSheet);
}

void pasangPadaAplikasi()
{
    pasang(*qApp, buildQorTheme());
}

} // namespace theme
