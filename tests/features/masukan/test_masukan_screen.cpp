// The list "Masukan Menu" against a test server: cards as the rows say, who sees which action, the filter,
// the actions with their messages and running sets, comments that survive reloads and failed posts, the
// decision dialog and the photo.
#include "core/layanan.h"
#include "features/masukan/gambar_zoom.h"
#include "features/masukan/masukan_screen.h"
#include "shared/warna.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/daftar_kartu.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/message_bar.h"

#include "kit_tes.h"
#include "lingkungan_api.h"
#include "navigator_uji.h"
#include "tunggu.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Balasan = TestServer::Balasan;

namespace {

// Runs the suggestion list in a real window against a scripted server and reads the cards back by
// object name. Layar opens the page and waits for the first load; a test then presses a button or
// changes the scripted reply and calls tungguMuat() with the total number of loads expected so
// far. The server keeps no state of its own: the list reply stays the same until a test replaces
// it, so a "deleted" row is still there after the reload. Cards go by position, requests and
// running marks by the suggestion's id: card 0 shows id 1, card 1 id 2.
const char* kFoto = "https://keuangan.qor.co.id/files/masukan/1.png";

// The full row: someone else's suggestion with high priority, reason, photo, reply and two
// comments, already supported by the user. It may not be deleted, so its card has the support
// button and no "Hapus".
Json baris1()
{
    return Json{{"id", 1},
                {"status", "DISETUJUI"},
                {"jenis", "GANTI_NAMA"},
                {"prioritas", "TINGGI"},
                {"judulHalaman", "App: /request/daftar"},
                {"bagian", "Kolom: Vendor"},
                {"pengusul", "Dewi Lestari"},
                {"waktu", "2025-03-07 10:15"},
                {"usulan", "Ganti jadi Pemasok"},
                {"alasan", "Biar sama dengan web"},
                {"foto", kFoto},
                {"balasan", "Masuk rilis berikut"},
                {"dukung", 5},
                {"sayaDukung", true},
                {"milikSaya", false},
                {"bolehHapus", false},
                {"komentar", Json::array({Json{{"nama", "Budi"}, {"isi", "Setuju sekali"}},
                                          Json{{"nama", "Sari"}, {"isi", "Saya juga"}}})}};
}

// The opposite row: the user's own, with empty reason, reply and screen part, and a null photo.
// The parts for these must be missing from its card. Its kind code has no label in the program, so
// the chip has to show the code itself.
Json baris2()
{
    return Json{{"id", 2},
                {"status", "BARU"},
                {"jenis", "PINDAH_KOLOM"},
                {"prioritas", "SEDANG"},
                {"judulHalaman", "App: /dashboard"},
                {"bagian", ""},
                {"pengusul", "Saya"},
                {"waktu", "2025-03-08 08:00"},
                {"usulan", "Ringkasan kas di atas"},
                {"alasan", ""},
                {"foto", nullptr},
                {"balasan", ""},
                {"dukung", 3},
                {"sayaDukung", false},
                {"milikSaya", true},
                {"bolehHapus", true},
                {"komentar", Json::array()}};
}

// Only the administrator flag varies; the two rows stay the same, so differences between the cards
// come from that flag.
Json daftar(bool admin = false)
{
    return Json{{"ok", true}, {"admin", admin}, {"data", Json::array({baris1(), baris2()})}};
}

// One list page with its server. The pointer to the screen is filled by the page factory, so after
// the location is opened again it refers to the new screen. Members are destroyed in reverse
// order, the window before the services.
struct Layar {
    LingkunganApi env;
    Layanan layanan;
    JendelaUji jendela;
    MasukanScreen* layar = nullptr;

    explicit Layar(const Json& reply = daftar())
    {
        env.masuk();
        env.isiLayanan(layanan);
        // Set before the page opens, because opening it already asks for the list; that request is
        // load number 1.
        env.server.setel(u"daftar-masukan"_s, Balasan::json(reply));
        jendela.nav.daftar(u"/masukan"_s, [this] { return layar = new MasukanScreen(layanan); });
        jendela.nav.go(u"/masukan"_s);
        jendela.jendela.resize(760, 1300);
        jendela.jendela.show();
        QApplication::setActiveWindow(&jendela.jendela);
        tungguMuat(1);
    }
    ~Layar()
    {
        for (dialog_kit::Panel* p : dialog_kit::panelTerbuka())
            p->tutup(QVariant());
        dialog_kit::bersihkanJawaban();
    }

    // Waits until the list has been asked for n times in all and the answer is shown.
    void tungguMuat(int n)
    {
        // The count is checked first: right after a press the screen may not be loading yet, and
        // looking at memuat() alone could pass before the request has gone out.
        QTRY_COMPARE(env.server.jumlah(u"daftar-masukan"_s), n);
        QTRY_VERIFY(!layar->memuat());
        // Cards can come later than their rows, so the last one is waited for. An empty list has
        // no card to wait for.
        if (!layar->rows().empty())
            QTRY_VERIFY(kartu(static_cast<int>(layar->rows().size()) - 1) != nullptr);
    }
    QWidget* kartu(int i) const { return layar->halaman()->daftar()->widgetBaris(i); }
    // Answers null when the card or the child is missing; tests use that null to prove that a
    // button was not made.
    template <class T> T* di(int i, const QString& nama) const
    {
        QWidget* k = kartu(i);
        return k ? k->findChild<T*>(nama) : nullptr;
    }
    QString teks(int i, const QString& nama) const
    {
        auto* l = di<QLabel>(i, nama);
        // A marker in place of an empty text, so a label that is missing can be told from one that
        // is there but empty.
        return l ? l->text() : u"<tidak ada>"_s;
    }
    QStringList chip(int i) const
    {
        QStringList t;
        // Chips are picked by the beginning of their object name. Their order counts in the
        // comparisons. The card must exist, as there is no null check here.
        for (auto* l : kartu(i)->findChildren<QLabel*>())
            if (l->objectName().startsWith(u"chip"_s))
                t << l->text();
        return t;
    }
    QList<MessageBarHost::Bar> bars() { return MessageBarHost::dari(&jendela.jendela)->terlihat(); }
    KolomTeks* komentar(int i) const { return di<KolomTeks>(i, u"kolomKomentar"_s); }
};

// A valid 40 x 30 picture in memory, so the photo test goes through real decoding. The buffer has
// to be open for writing before save() can fill the array.
QByteArray png()
{
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return b;
}

} // namespace

class TestMasukanScreen : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { kit_tes::pasangTema(); }

    void kartuMenurutBaris()
    {
        Layar l;
        // "No filter" is sent as an empty status; the key is not left out.
        QCOMPARE(l.env.server.permintaanAksi(u"daftar-masukan"_s).first().json(), (Json{{"filter", {{"status", ""}}}}));
        QCOMPARE(l.layar->halaman()->appBar()->judul(), u"Masukan Menu"_s);
        QCOMPARE(
            l.layar->findChild<QLabel*>(u"petunjukMasukan"_s)->text(),
            u"Kirim usulan lewat tombol \"Beri Masukan\" di layar yang mau diubah. Yang paling banyak didukung tampil di atas."_s);
        // Chips: status, kind by its label, and a high priority; an unknown kind shows its code.
        QCOMPARE(l.chip(0), (QStringList{u"DISETUJUI"_s, u"Ganti nama"_s, u"Prioritas tinggi"_s}));
        // Medium priority gets no chip, so this card has two where the first has three.
        QCOMPARE(l.chip(1), (QStringList{u"BARU"_s, u"PINDAH_KOLOM"_s}));
        QCOMPARE(l.teks(0, u"judulMasukan"_s), u"App: /request/daftar · Kolom: Vendor"_s);
        QCOMPARE(l.teks(1, u"judulMasukan"_s), u"App: /dashboard"_s);
        QCOMPARE(l.teks(0, u"pengusulMasukan"_s), u"Dewi Lestari · 2025-03-07 10:15"_s);
        QCOMPARE(l.teks(0, u"usulanMasukan"_s), u"Ganti jadi Pemasok"_s);
        QCOMPARE(l.teks(0, u"alasanMasukan"_s), u"Alasan: Biar sama dengan web"_s);
        QCOMPARE(l.teks(1, u"alasanMasukan"_s), u"<tidak ada>"_s);
        QCOMPARE(l.teks(0, u"balasanMasukan"_s), u"Balasan Admin: Masuk rilis berikut"_s);
        QCOMPARE(l.teks(1, u"balasanMasukan"_s), u"<tidak ada>"_s);
        QVERIFY(l.di<QPushButton>(0, u"tombolLihatFoto"_s));
        QVERIFY(!l.di<QPushButton>(1, u"tombolLihatFoto"_s));
        QStringList komentar;
        // findChildren() gathers the comment labels by their shared name, so both number and order
        // are checked.
        for (auto* k : l.kartu(0)->findChildren<QLabel*>(u"komentarMasukan"_s))
            komentar << k->text();
        QCOMPARE(komentar, (QStringList{u"Budi: Setuju sekali"_s, u"Sari: Saya juga"_s}));
        // Someone else's suggestion: the support button; the author's own: the count only.
        QCOMPARE(l.di<QPushButton>(0, u"tombolDukung"_s)->text(), u"Setuju (5)"_s);
        // Set from "sayaDukung": the button shows that the user already supports this one, while
        // the 5 in its text is the total.
        QCOMPARE(l.di<QPushButton>(0, u"tombolDukung"_s)->property("kasoraDidukung").toBool(), true);
        QVERIFY(!l.di<QPushButton>(1, u"tombolDukung"_s));
        QCOMPARE(l.teks(1, u"labelDukungan"_s), u"3 dukungan"_s);
        QVERIFY(!l.di<QPushButton>(0, u"tombolHapus"_s));
        QVERIFY(l.di<QPushButton>(1, u"tombolHapus"_s));
        QCOMPARE(MasukanScreen::_warnaStatus(u"DISETUJUI"_s), theme::c(theme::warna::primer));
        QCOMPARE(MasukanScreen::_warnaStatus(u"SELESAI"_s), theme::c(theme::warna::sukses));
        QCOMPARE(MasukanScreen::_warnaStatus(u"DITOLAK"_s), theme::c(theme::warna::galat));
        // A status the program does not know gets the colour of "BARU" and no error; the next line
        // makes sure that this fallback does not swallow "DIKERJAKAN".
        QCOMPARE(MasukanScreen::_warnaStatus(u"LAIN"_s), MasukanScreen::_warnaStatus(u"BARU"_s));
        QVERIFY(MasukanScreen::_warnaStatus(u"DIKERJAKAN"_s) != MasukanScreen::_warnaStatus(u"BARU"_s));
        kit_tes::simpanGambar(&l.jendela.jendela, u"daftar_masukan"_s);
    }

    // A reload fills the cards made before with the rows in their new order: texts, chips, comments and buttons
    // follow the suggestion each card shows now, what is typed in a comment field follows its suggestion, and a press
    // acts on that suggestion.
    void kartuDiisiUlang()
    {
        Layar l;
        // Only the addresses are kept. After the reload they show that the same two widgets are in
        // use; which of them shows which row is left open.
        const QWidget* pertama = l.kartu(0);
        const QWidget* kedua = l.kartu(1);
        QTest::keyClicks(l.komentar(0)->lineEdit(), u"ketikan untuk satu"_s);
        Json dibalik = daftar();
        // The rows swap places, so each card has to take on the content of the other and drop what
        // its new row lacks.
        dibalik["data"] = Json::array({baris2(), baris1()});
        l.env.server.setel(u"daftar-masukan"_s, Balasan::json(dibalik));
        tes::tunggu(l.layar->_muat());
        l.tungguMuat(2);
        QVERIFY(l.kartu(0) == pertama || l.kartu(0) == kedua);
        QVERIFY(l.kartu(1) == pertama || l.kartu(1) == kedua);
        // The card carries the id of its present row as a property; at position 0 this must now be
        // 2.
        QCOMPARE(l.kartu(0)->property("kasoraIdMasukan").toLongLong(), 2);
        QCOMPARE(l.chip(0), (QStringList{u"BARU"_s, u"PINDAH_KOLOM"_s}));
        QCOMPARE(l.chip(1), (QStringList{u"DISETUJUI"_s, u"Ganti nama"_s, u"Prioritas tinggi"_s}));
        QCOMPARE(l.teks(0, u"alasanMasukan"_s), u"<tidak ada>"_s);
        QCOMPARE(l.teks(1, u"alasanMasukan"_s), u"Alasan: Biar sama dengan web"_s);
        QCOMPARE(l.kartu(0)->findChildren<QLabel*>(u"komentarMasukan"_s).size(), 0);
        QCOMPARE(l.kartu(1)->findChildren<QLabel*>(u"komentarMasukan"_s).size(), 2);
        QVERIFY(!l.di<QPushButton>(0, u"tombolDukung"_s));
        QVERIFY(l.di<QPushButton>(0, u"tombolHapus"_s));
        QVERIFY(!l.di<QPushButton>(1, u"tombolHapus"_s));
        // The text was typed at position 0 under id 1. It has to move to position 1 with its
        // suggestion and leave nothing behind in the field now used for id 2.
        QCOMPARE(l.komentar(0)->teks(), QString());
        QCOMPARE(l.komentar(1)->teks(), u"ketikan untuk satu"_s);
        l.env.server.setel(u"dukung-masukan"_s, Balasan::json({{"ok", true}}));
        l.di<QPushButton>(1, u"tombolDukung"_s)->click();
        QTRY_COMPARE(l.env.server.jumlah(u"dukung-masukan"_s), 1);
        // Card 1 is pressed and id 1 must be sent. A button still tied to the row it was first
        // filled with would send 2.
        QCOMPARE(l.env.server.permintaanAksi(u"dukung-masukan"_s).first().json(), (Json{{"id", 1}}));
        // The action causes a third load; it is waited for so that no request is running when the
        // struct is destroyed.
        l.tungguMuat(3);
    }

    void keputusanHanyaUntukAdmin_data()
    {
        QTest::addColumn<bool>("admin");
        QTest::newRow("admin") << true;
        QTest::newRow("bukan admin") << false;
    }
    void keputusanHanyaUntukAdmin()
    {
        QFETCH(bool, admin);
        Layar l(daftar(admin));
        QCOMPARE(l.layar->admin(), admin);
        // Also on the administrator's own suggestion.
        QCOMPARE(l.di<QPushButton>(0, u"tombolKeputusan"_s) != nullptr, admin);
        QCOMPARE(l.di<QPushButton>(1, u"tombolKeputusan"_s) != nullptr, admin);
    }

    void filter()
    {
        Layar l;
        auto* f = l.layar->findChild<KolomPilihan*>(u"filterStatus"_s);
        // Nothing chosen gives an empty name, although the box shows "Semua"; its 6 entries are
        // that one and the five statuses of the decision dialog.
        QCOMPARE(f->nama(), QString());
        QCOMPARE(f->comboBox()->itemText(0), u"Semua"_s);
        QCOMPARE(f->comboBox()->count(), 6);
        // The entry is found by its code and not by its shown text; the change of index alone
        // starts the next load.
        f->comboBox()->setCurrentIndex(f->comboBox()->findData(u"SELESAI"_s));
        l.tungguMuat(2);
        QCOMPARE(l.env.server.permintaanAksi(u"daftar-masukan"_s).last().json(),
                 (Json{{"filter", {{"status", "SELESAI"}}}}));
        f->comboBox()->setCurrentIndex(0);
        l.tungguMuat(3);
        QCOMPARE(l.env.server.permintaanAksi(u"daftar-masukan"_s).last().json(), (Json{{"filter", {{"status", ""}}}}));
    }

    void muatGagal_data()
    {
        QTest::addColumn<Json>("reply");
        QTest::addColumn<QString>("banner");
        QTest::newRow("pesan server") << Json{{"ok", false}, {"error", "Akses ditolak"}} << u"Akses ditolak"_s;
        // Without a text from the server the screen's own sentence is shown.
        QTest::newRow("tanpa pesan") << Json{{"ok", false}} << u"Gagal memuat"_s;
    }
    void muatGagal()
    {
        QFETCH(Json, reply);
        QFETCH(QString, banner);
        // The page first loads two good rows, so the zero below means they were removed and not
        // that they never came.
        Layar l;
        // A failed load empties the list and shows the banner, without the empty sentence.
        l.env.server.setel(u"daftar-masukan"_s, Balasan::json(reply));
        l.layar->findChild<QToolButton*>(u"tombolMuatUlang"_s)->click();
        l.tungguMuat(2);
        QCOMPARE(l.layar->rows().size(), std::size_t(0));
        QCOMPARE(l.layar->findChild<ErrorBanner*>()->teks(), banner);
        // An empty list after a failure must not claim that there are no suggestions.
        QVERIFY(l.layar->findChild<QLabel*>(u"kalimatKosong"_s)->isHidden());
    }

    void kosong()
    {
        // The reply has no "data" key at all. That counts as an empty list and not as a failure,
        // so the sentence is shown and the banner stays empty.
        Layar l(Json{{"ok", true}, {"admin", false}});
        QCOMPARE(l.layar->findChild<QLabel*>(u"kalimatKosong"_s)->text(), u"Belum ada masukan."_s);
        QVERIFY(l.layar->findChild<QLabel*>(u"kalimatKosong"_s)->isVisible());
        QVERIFY(l.layar->findChild<ErrorBanner*>()->kosong());
    }

    // Each row names a card, its button, the request expected from it, the reply, and the message
    // with its colour. Card 0 goes with id 1, card 1 with id 2.
    void aksi_data()
    {
        QTest::addColumn<int>("kartu");
        QTest::addColumn<QString>("tombol");
        QTest::addColumn<QString>("aksi");
        QTest::addColumn<Json>("body");
        QTest::addColumn<Json>("reply");
        QTest::addColumn<QString>("pesan"); // empty: no message bar
        QTest::addColumn<bool>("merah");
        QTest::newRow("dukung berhasil tanpa pesan") << 0 << u"tombolDukung"_s << u"dukung-masukan"_s << Json{{"id", 1}}
                                                     << Json{{"ok", true}} << QString() << false;
        QTest::newRow("dukung ditolak") << 0 << u"tombolDukung"_s << u"dukung-masukan"_s << Json{{"id", 1}}
                                        << Json{{"ok", false}, {"error", "Sudah didukung"}} << u"Sudah didukung"_s
                                        << true;
        // One press is enough: no dialog asks for confirmation before the request goes out.
        QTest::newRow("hapus sekali tekan") << 1 << u"tombolHapus"_s << u"hapus-masukan"_s << Json{{"id", 2}}
                                            << Json{{"ok", true}} << u"Dihapus"_s << false;
        QTest::newRow("hapus gagal tanpa pesan") << 1 << u"tombolHapus"_s << u"hapus-masukan"_s << Json{{"id", 2}}
                                                 << Json{{"ok", false}} << u"Gagal"_s << true;
        // An empty comment is not stopped by the screen; the request carries "isi" as an empty
        // text.
        QTest::newRow("komentar kosong tetap dikirim")
            << 0 << u"tombolKirimKomentar"_s << u"komentar-masukan"_s << Json{{"id", 1}, {"isi", ""}}
            << Json{{"ok", true}} << QString() << false;
    }
    void aksi()
    {
        QFETCH(int, kartu);
        QFETCH(QString, tombol);
        QFETCH(QString, aksi);
        QFETCH(Json, body);
        QFETCH(Json, reply);
        QFETCH(QString, pesan);
        QFETCH(bool, merah);
        Layar l;
        // The 300 ms keep the action running long enough to look at both cards in between.
        l.env.server.setel(aksi, Balasan::json(reply).denganTunda(300ms));
        l.di<QAbstractButton>(kartu, tombol)->click();
        // While the action runs, every button of that card is disabled, and only of that card.
        QTRY_COMPARE(l.env.server.jumlah(aksi), 1);
        // The running mark is kept under the id written as text: a press on card 1 marks "2".
        QVERIFY(l.layar->halaman()->sedangBerjalan(QString::number(json::bulat(body, "id"))));
        for (auto* b : l.kartu(kartu)->findChildren<QAbstractButton*>())
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
        // With two cards, 1 - kartu is always the other one; its buttons must stay usable.
        for (auto* b : l.kartu(1 - kartu)->findChildren<QAbstractButton*>())
            QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
        // Whatever the outcome, the list is loaded again; then the card's buttons work again.
        l.tungguMuat(2);
        // The mark may go a little after the reloaded list has been shown, hence the retry before
        // the buttons are checked.
        QTRY_VERIFY(!l.layar->halaman()->sedangBerjalan(QString::number(json::bulat(body, "id"))));
        QCOMPARE(l.env.server.permintaanAksi(aksi).first().json(), body);
        // This holds for the delete row too, because the scripted list still contains the card.
        for (auto* b : l.kartu(kartu)->findChildren<QAbstractButton*>())
            QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
        const auto bars = l.bars();
        if (pesan.isEmpty()) {
            QCOMPARE(bars.size(), 0);
        } else {
            QCOMPARE(bars.size(), 1);
            QCOMPARE(bars.first().teks, pesan);
            QCOMPARE(bars.first().warna, theme::c(merah ? theme::warna::galat : theme::warna::sukses));
        }
    }

    void dibukaUlangSaatBerjalan_data()
    {
        QTest::addColumn<int>("kartu");
        QTest::addColumn<QString>("tombol");
        QTest::addColumn<QString>("aksi");
        QTest::newRow("dukung") << 0 << u"tombolDukung"_s << u"dukung-masukan"_s;
        QTest::newRow("hapus") << 1 << u"tombolHapus"_s << u"hapus-masukan"_s;
        QTest::newRow("komentar") << 0 << u"tombolKirimKomentar"_s << u"komentar-masukan"_s;
    }
    // The list closed and opened again while a card's action runs: that card's buttons stay disabled until the
    // answer is in, so pressing again sends nothing; the other card works.
    void dibukaUlangSaatBerjalan()
    {
        QFETCH(int, kartu);
        QFETCH(QString, tombol);
        QFETCH(QString, aksi);
        // Loads the list once; the count of 2 further down is the load of the page opened again.
        Layar l;
        // Late enough for a loaded machine to open the list again before it; the client waits for it.
        l.env.api->setOpsi(LingkunganApi::opsiKirimanBesar());
        l.env.server.setel(aksi, Balasan::json(Json{{"ok", true}}).denganTunda(4000ms));
        l.di<QAbstractButton>(kartu, tombol)->click();
        QTRY_COMPARE(l.env.server.jumlah(aksi), 1);

        // Builds a second screen for the same location. The running mark has to be known to it,
        // although the press was made on the first one.
        l.jendela.nav.go(u"/masukan"_s);
        l.tungguMuat(2);
        for (auto* b : l.kartu(kartu)->findChildren<QAbstractButton*>())
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
        for (auto* b : l.kartu(1 - kartu)->findChildren<QAbstractButton*>())
            QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
        // A press on a disabled button must have no effect. The 50 ms after it give a wrongly sent
        // request time to reach the server before the count is read.
        l.di<QAbstractButton>(kartu, tombol)->click();
        QTest::qWait(50);
        QCOMPARE(l.env.server.jumlah(aksi), 1);
        // The button is looked up again at every try, as cards may be rebuilt. The 15 s leave
        // ample room over the 4 s delay.
        QTRY_VERIFY_WITH_TIMEOUT(l.di<QAbstractButton>(kartu, tombol)->isEnabled(), 15000);
        // Still 1 after the button has come free: the ignored press was not stored for later.
        QCOMPARE(l.env.server.jumlah(aksi), 1);
    }

    void komentarTerkirimDanKolomKosong()
    {
        Layar l;
        l.env.server.setel(u"komentar-masukan"_s, Balasan::json(Json{{"ok", true}}).denganTunda(200ms));
        // The outer blanks are typed on purpose of the check below: they must reach the server
        // untrimmed.
        QTest::keyClicks(l.komentar(0)->lineEdit(), u"  Tolong dipercepat "_s);
        l.di<QToolButton>(0, u"tombolKirimKomentar"_s)->click();
        // Emptied at once, sent unchanged.
        QCOMPARE(l.komentar(0)->teks(), QString());
        l.tungguMuat(2);
        QCOMPARE(l.env.server.permintaanAksi(u"komentar-masukan"_s).first().json(),
                 (Json{{"id", 1}, {"isi", "  Tolong dipercepat "}}));
        // Checked once more after the reload, which must not put a sent comment back into the
        // field.
        QCOMPARE(l.komentar(0)->teks(), QString());
        QCOMPARE(l.bars().size(), 0);
    }

    void komentarGagalKembaliKeKolom()
    {
        Layar l;
        l.env.server.setel(u"komentar-masukan"_s,
                           Balasan::json(Json{{"ok", false}, {"error", "Komentar ditolak"}}).denganTunda(200ms));
        QTest::keyClicks(l.komentar(0)->lineEdit(), u"Kapan dikerjakan?"_s);
        l.di<QToolButton>(0, u"tombolKirimKomentar"_s)->click();
        // The field empties on the press in this case too, before the failure is known; the text
        // has to be kept elsewhere until the reply decides.
        QCOMPARE(l.komentar(0)->teks(), QString());
        l.tungguMuat(2);
        QCOMPARE(l.bars().size(), 1);
        QCOMPARE(l.bars().first().teks, u"Komentar ditolak"_s);
        // The comment is not lost: it is back in its field on the reloaded card.
        QCOMPARE(l.komentar(0)->teks(), u"Kapan dikerjakan?"_s);
        // The screen is asked by suggestion id, 1, while the helper above goes by card position,
        // 0; both must give the same text.
        QCOMPARE(l.layar->komentar(1), u"Kapan dikerjakan?"_s);
    }

    void komentarBertahanSaatAksiKartuLain()
    {
        Layar l;
        l.env.server.setel(u"dukung-masukan"_s, Balasan::json(Json{{"ok", true}}));
        // Two unfinished comments are on the page when the list reloads; the press concerns card
        // 0, yet neither text may be lost.
        QTest::keyClicks(l.komentar(1)->lineEdit(), u"Setengah jadi"_s);
        l.komentar(0)->lineEdit()->setFocus();
        QTest::keyClicks(l.komentar(0)->lineEdit(), u"Ketik di sini"_s);
        QTRY_VERIFY(l.komentar(0)->lineEdit()->hasFocus());
        // click() called from code does not move the keyboard focus, so the field still has it
        // when the reload starts.
        l.di<QPushButton>(0, u"tombolDukung"_s)->click();
        l.tungguMuat(2);
        QCOMPARE(l.komentar(1)->teks(), u"Setengah jadi"_s);
        QCOMPARE(l.komentar(0)->teks(), u"Ketik di sini"_s);
        // The field being typed in keeps the focus across the reload.
        QTRY_VERIFY(l.komentar(0)->lineEdit()->hasFocus());
    }

    void keputusan()
    {
        Layar l(daftar(true));
        l.env.server.setel(u"status-masukan"_s, Balasan::json(Json{{"ok", true}}));
        l.di<QPushButton>(0, u"tombolKeputusan"_s)->click();
        QTRY_COMPARE(dialog_kit::panelTerbuka().size(), 1);
        dialog_kit::Panel* p = dialog_kit::panelTerbuka().first();
        auto* status = p->findChild<KolomPilihan*>(u"pilihKeputusan"_s);
        auto* balasan = p->findChild<KolomTeks*>(u"kolomBalasan"_s);
        // The dialog starts from the row: its status is already chosen and its earlier reply is in
        // the field, so saving without changes would send the same values again.
        QCOMPARE(status->kode(), std::optional<QString>(u"DISETUJUI"_s));
        QCOMPARE(status->comboBox()->count(), 5);
        QCOMPARE(balasan->teks(), u"Masuk rilis berikut"_s);
        kit_tes::simpanGambar(&l.jendela.jendela, u"dialog_keputusan"_s);
        status->pilih(u"SELESAI"_s);
        balasan->setTeks(u"Sudah ada di versi 1.4"_s);
        p->findChild<QPushButton*>(u"tombolSimpanKeputusan"_s)->click();
        l.tungguMuat(2);
        // A changed status and reply go out together with the id in one request.
        QCOMPARE(l.env.server.permintaanAksi(u"status-masukan"_s).first().json(),
                 (Json{{"id", 1}, {"status", "SELESAI"}, {"balasan", "Sudah ada di versi 1.4"}}));
        QCOMPARE(l.bars().size(), 1);
        QCOMPARE(l.bars().first().teks, u"Status disimpan"_s);

        // "Batal" posts nothing; the row without a reply starts with an empty field.
        l.di<QPushButton>(1, u"tombolKeputusan"_s)->click();
        QTRY_COMPARE(dialog_kit::panelTerbuka().size(), 1);
        p = dialog_kit::panelTerbuka().first();
        QCOMPARE(p->findChild<KolomTeks*>(u"kolomBalasan"_s)->teks(), QString());
        QCOMPARE(p->findChild<KolomPilihan*>(u"pilihKeputusan"_s)->kode(), std::optional<QString>(u"BARU"_s));
        // A false value ends the dialog as its "Batal" would.
        p->tutup(QVariant(false));
        QTRY_VERIFY(dialog_kit::panelTerbuka().isEmpty());
        QCOMPARE(l.env.server.jumlah(u"status-masukan"_s), 1);
        // Still the two loads from before: leaving the dialog does not reload the list either.
        QCOMPARE(l.env.server.jumlah(u"daftar-masukan"_s), 2);
    }

    void lihatFoto()
    {
        Layar l;
        // The reply is registered by path alone, although the row holds a full address.
        l.env.server.setelPath(u"/files/masukan/1.png"_s, Balasan::teks(png(), "image/png"));
        l.di<QPushButton>(0, u"tombolLihatFoto"_s)->click();
        QTRY_COMPARE(dialog_kit::panelTerbuka().size(), 1);
        auto* gambar = dialog_kit::panelTerbuka().first()->findChild<GambarZoom*>();
        QVERIFY(gambar);
        // The starting scale is taken as it comes, since only the factor matters: zoom(2, ...)
        // must double it, whatever it was.
        const qreal awal = gambar->skala();
        gambar->zoom(2, QPointF(10, 10));
        QCOMPARE(gambar->skala(), awal * 2);
        dialog_kit::panelTerbuka().first()->tutup(QVariant());

        // A photo that cannot be fetched.
        l.env.server.setelPath(u"/files/masukan/1.png"_s, Balasan::teks("tidak ada", "text/plain", 404));
        l.di<QPushButton>(0, u"tombolLihatFoto"_s)->click();
        // The second press fetches the photo again; a copy kept from the first would have opened
        // the dialog and hidden the 404.
        QTRY_COMPARE(l.bars().size(), 1);
        QCOMPARE(l.bars().first().teks, u"Gagal memuat foto"_s);
        QCOMPARE(l.bars().first().warna, theme::c(theme::warna::galat));
        // A failed fetch is told by the red bar alone; no empty picture dialog may be left behind.
        QVERIFY(dialog_kit::panelTerbuka().isEmpty());
    }
};

QTEST_MAIN(TestMasukanScreen)
#include "test_masukan_screen.moc"
