// The label walk of screen feedback on the program's own screens: the sign-in screen, the profile page, the
// feedback list with its decision dialog, and the rules for texts, repeats and pages lower in the history.
#include "core/layanan.h"
#include "features/auth/login_screen.h"
#include "features/masukan/masukan_screen.h"
#include "features/profil/profil_screen.h"
#include "platform/secure_store_memori.h"
#include "shared/tema_aplikasi.h"
#include "shared/warna.h"
#include "shared/widgets/daftar_kartu.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/pilihan_kit.h"
#include "shared/widgets/tombol.h"

#include "lingkungan_api.h"
#include "navigator_uji.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

// Builds the program's own pages inside a test window and compares the labels that bagianDiLayar()
// finds with exact, ordered lists. Each test registers a factory for a location, goes there, shows
// the window and then reads labels(), which walks from the navigator's view. The walk reads live
// widgets, so a test can change what is on screen (a server reply, a sheet, a pushed page) and
// read again. Members are destroyed in reverse order, so the window goes before the services its
// pages refer to, and the secure store outlives the services that were given its pointer.
struct Lingkungan {
    LingkunganApi env;
    secure_store::Memori rahasia;
    Layanan layanan;
    JendelaUji jendela;

    // The services are filled from the test environment before a page exists, because the page
    // factories hand them to the screens by reference. The store is passed by address and stays
    // owned by this struct.
    Lingkungan()
    {
        env.masuk();
        env.isiLayanan(layanan);
        layanan.setSecureStore(&rahasia);
    }
    ~Lingkungan()
    {
        // Panels a test left open are closed while the window and the services still exist; the
        // members are destroyed only after this body has run.
        for (dialog_kit::Panel* p : dialog_kit::panelTerbuka())
            p->tutup(QVariant());
    }
    NavigatorUji& nav() { return jendela.nav; }
    QStringList labels() { return masukan_screen::bagianDiLayar(nav().tampilan()); }
    void tampil()
    {
        // Qt reports a child as visible only when its ancestors are shown too, so the isVisible()
        // checks on page parts depend on this call.
        jendela.jendela.show();
        QApplication::setActiveWindow(&jendela.jendela);
    }
};

// One row as the server sends it. The flag sets both ownership and the right to delete: false
// gives a card with "Setuju (2)" and no delete button, true a card with "Hapus" and no support
// button, so one row of each kind brings out both labels.
Json barisMasukan(int id, bool milikSaya)
{
    return Json{{"id", id},
                {"status", "BARU"},
                {"jenis", "TAMBAH"},
                {"prioritas", "SEDANG"},
                {"judulHalaman", "App: /po"},
                {"bagian", ""},
                {"pengusul", "Dewi"},
                {"waktu", "2025-03-07 09:00"},
                {"usulan", "Tambah kolom catatan"},
                {"alasan", ""},
                {"foto", nullptr},
                {"balasan", ""},
                {"dukung", 2},
                {"sayaDukung", false},
                {"milikSaya", milikSaya},
                {"bolehHapus", milikSaya},
                {"komentar", Json::array()}};
}

} // namespace

class TestBagianDiLayar : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test, so the theme is in place before any widget is made.
    void initTestCase() { theme::pasangPadaAplikasi(); }
    // Runs after every test, so an answer prepared for a dialog cannot reach the next one.
    void cleanup() { dialog_kit::bersihkanJawaban(); }

    void layarMasuk()
    {
        Lingkungan l;
        l.nav().daftar(u"/login"_s, [&l] { return new LoginScreen(l.layanan); });
        l.nav().go(u"/login"_s);
        l.tampil();
        // No two-step code box yet: its field and check box are not offered.
        QCOMPARE(l.labels(), (QStringList{u"Kolom: Username / Email"_s, u"Kolom: Password"_s, u"Tombol: Masuk"_s}));

        // Asked for a code, the box offers its field (its remember box stays hidden until the server allows it).
        l.env.server.setel(
            u"login"_s,
            TestServer::Balasan::json(
                Json{{"ok", false}, {"perlu2fa", true}, {"bisaIngat", false}, {"error", "Masukkan kode verifikasi"}}));
        QWidget* halaman = l.nav().halamanAtas();
        halaman->findChild<QLineEdit*>(u"isianIdLogin"_s)->setText(u"staf.keu01"_s);
        halaman->findChild<QLineEdit*>(u"isianPassword"_s)->setText(u"rahasia123"_s);
        halaman->findChild<QPushButton*>(u"tombolMasuk"_s)->click();
        // The reply arrives through the event loop, hence the retry. The first lookup guards the
        // second against a null pointer while the box does not exist.
        QTRY_VERIFY(halaman->findChild<QWidget*>(u"kotakKode"_s) &&
                    halaman->findChild<QWidget*>(u"kotakKode"_s)->isVisible());
        QCOMPARE(l.labels(), (QStringList{u"Kolom: Username / Email"_s, u"Kolom: Password"_s,
                                          u"Kolom: Kode verifikasi"_s, u"Tombol: Masuk"_s}));
        // The server answered "bisaIngat" false, so the test shows the check box itself. Its label
        // lands between the code field and the button: the list follows the order on the page and
        // is not grouped by kind.
        l.nav().halamanAtas()->findChild<QWidget*>(u"cekIngatPerangkat"_s)->show();
        QCOMPARE(l.labels(),
                 (QStringList{u"Kolom: Username / Email"_s, u"Kolom: Password"_s, u"Kolom: Kode verifikasi"_s,
                              u"Pilihan: Ingat perangkat ini 30 hari"_s, u"Tombol: Masuk"_s}));
    }

    void halamanDiBawahnyaTidakDitawarkan()
    {
        Lingkungan l;
        l.nav().daftar(u"/login"_s, [&l] { return new LoginScreen(l.layanan); });
        l.nav().daftar(u"/profil"_s, [&l] { return new ProfilScreen(l.layanan); });
        l.nav().go(u"/login"_s);
        // push() leaves the sign-in page alive under the profile, whereas go() was used to start;
        // pop() below brings that same page back with its three labels.
        l.nav().push(u"/profil"_s);
        l.tampil();
        // The profile page shows no labelled piece; the sign-in page under it stays out.
        QCOMPARE(l.labels(), QStringList{});

        // A sheet over the profile: its own labels, since no page offers any.
        auto* panel = new dialog_kit::Panel(l.nav().halamanAtas(), u"Catatan profil"_s, dialog_kit::Bentuk::Lembar);
        panel->isi()->addWidget(new KolomTeks(u"Catatan"_s));
        panel->tambahTombol(tombol::buat(u"Tutup"_s, tombol::Gaya::Text), QVariant());
        panel->tampil();
        QCOMPARE(l.labels(), (QStringList{u"Judul: Catatan profil"_s, u"Kolom: Catatan"_s, u"Tombol: Tutup"_s}));

        panel->tutup(QVariant());
        l.nav().pop();
        QCOMPARE(l.labels(), (QStringList{u"Kolom: Username / Email"_s, u"Kolom: Password"_s, u"Tombol: Masuk"_s}));
    }

    void daftarMasukanDenganDialogDiAtasnya()
    {
        Lingkungan l;
        l.env.server.setel(
            u"daftar-masukan"_s,
            TestServer::Balasan::json(Json{{"ok", true},
                                           {"admin", true},
                                           {"data", Json::array({barisMasukan(1, false), barisMasukan(2, true)})}}));
        MasukanScreen* layar = nullptr;
        // The factory runs when the navigator opens the location and stores the screen in layar,
        // so layar is null until go() has been called.
        l.nav().daftar(u"/masukan"_s, [&] { return layar = new MasukanScreen(l.layanan); });
        l.nav().go(u"/masukan"_s);
        l.tampil();
        QTRY_COMPARE(layar->rows().size(), std::size_t(2));
        // Rows can be in before their cards are built; without this second wait the walk could
        // miss the last card's labels.
        QTRY_VERIFY(layar->halaman()->daftar()->widgetBaris(1) != nullptr);
        // Page title and filter come first, then the cards. Row 1 gives "Setuju (2)", "Keputusan"
        // and the comment field; row 2 repeats the last two, which are dropped, and adds only
        // "Hapus".
        const QStringList halaman{u"Judul: Masukan Menu"_s, u"Kolom: Status"_s,         u"Tombol: Setuju (2)"_s,
                                  u"Tombol: Keputusan"_s,   u"Kolom: Tulis komentar"_s, u"Tombol: Hapus"_s};
        QCOMPARE(l.labels(), halaman);

        // The decision dialog: the page's labels first, then the dialog's; "Kolom: Status" only once.
        layar->halaman()->daftar()->widgetBaris(0)->findChild<QPushButton*>(u"tombolKeputusan"_s)->click();
        QTRY_COMPARE(dialog_kit::panelTerbuka().size(), 1);
        QCOMPARE(l.labels(), (halaman + QStringList{u"Judul: Keputusan"_s, u"Kolom: Balasan untuk pengusul"_s,
                                                    u"Tombol: Batal"_s, u"Tombol: Simpan"_s}));
    }

    void aturanTeks()
    {
        Lingkungan l;
        QWidget* halaman = nullptr;
        // The limit counts the text without its kind: with "Kolom: " in front, the label that is
        // kept has 87 characters.
        const QString delapanPuluh(80, u'x');
        l.nav().daftar(u"/uji"_s, [&] {
            halaman = new QWidget;
            auto* v = new QVBoxLayout(halaman);
            v->addWidget(new KolomTeks(u"Vendor"_s));
            v->addWidget(new KolomTeks(u"Vendor"_s));                  // the same label twice: once
            v->addWidget(new KolomTeks(u"  Nama \n\t vendor  "_s));    // white space made one blank
            v->addWidget(new KolomTeks(QString(), u"Cari nomor"_s));   // no label: the hint
            v->addWidget(new KolomTeks(delapanPuluh));                 // 80 characters: kept
            v->addWidget(new KolomTeks(delapanPuluh + u'y'));          // 81: dropped
            v->addWidget(new KolomTeks(u"   "_s));                     // empty after cleaning: dropped
            v->addWidget(tombol::ikon(u"refresh"_s, u"Muat ulang"_s)); // icon-only: no label
            // Only the first text becomes the label; the second one must not turn up in the
            // expected list.
            v->addWidget(new BarisCentang(u"Tampilkan arsip"_s, u"abu-abu"_s));
            auto* tab = new Tab;
            // Each tab is offered by its title, the one not in front as well, although the tab
            // pages are empty.
            tab->addTab(new QWidget, u"Aktif"_s);
            tab->addTab(new QWidget, u"Selesai"_s);
            v->addWidget(tab);
            auto* tersembunyi = tombol::buat(u"Rahasia"_s);
            v->addWidget(tersembunyi);
            // An explicitly hidden child stays hidden when its parent is shown later, so this
            // button is still out of sight during the walk.
            tersembunyi->hide();
            // An icon beside a text does not matter; only a button with no text goes without a
            // label.
            v->addWidget(tombol::buat(u"Simpan"_s, tombol::Gaya::Filled, u"save"_s));
            return halaman;
        });
        l.nav().go(u"/uji"_s);
        // A widget of the window that belongs to no page is not offered even when the walk starts above it.
        auto* luar = tombol::buat(u"Di luar halaman"_s);
        // The layout makes the window the button's parent, so it is visible on screen yet lies
        // outside the navigator's view.
        l.jendela.jendela.layout()->addWidget(luar);
        l.tampil();
        const QStringList harapan{u"Kolom: Vendor"_s,
                                  u"Kolom: Nama vendor"_s,
                                  u"Kolom: Cari nomor"_s,
                                  u"Kolom: "_s + delapanPuluh,
                                  u"Pilihan: Tampilkan arsip"_s,
                                  u"Tab: Aktif"_s,
                                  u"Tab: Selesai"_s,
                                  u"Tombol: Simpan"_s};
        QCOMPARE(l.labels(), harapan);
        QCOMPARE(masukan_screen::bagianDiLayar(&l.jendela.jendela), harapan);
        // Walking one page itself gives the same.
        QCOMPARE(masukan_screen::bagianDiLayar(halaman), harapan);
    }
};

// Supplies main() with a QApplication and runs the private slots in the order they are declared.
// The moc include after it is needed because the Q_OBJECT class lives in this source file.
QTEST_MAIN(TestBagianDiLayar)
#include "test_bagian_di_layar.moc"
