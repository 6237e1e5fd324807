// The sheet "Beri Masukan" against a test server: page keys, checks, the exact body, the photo limit, failed
// and dismissed sends; and the floating button's rules, place and press.
#include "core/layanan.h"
#include "features/masukan/form_masukan.h"
#include "features/masukan/masukan_screen.h"
#include "features/masukan/tombol_masukan.h"
#include "features/profil/profil_provider.h"
#include "shared/warna.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/tombol.h"

#include "kit_tes.h"
#include "lingkungan_api.h"
#include "navigator_uji.h"
#include "tunggu.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Balasan = TestServer::Balasan;

namespace {

// Drives the suggestion sheet and its floating button in a real window against an in-process
// server. The struct opens the sheet as a running task, finds its widgets by object name and
// presses them; a test then checks three outcomes: the promise (sent or not), the requests the
// server counted, and the message bars shown. Replies must be set before the press that needs
// them, and a delayed reply holds the sheet in its sending state. Some tests skip the window and
// check plain functions for page keys, visibility and position from data tables.
struct Lingkungan {
    LingkunganApi env{LingkunganApi::opsiKirimanBesar()}; // photos of up to 3.5 MB are sent
    Layanan layanan;
    JendelaUji jendela;

    Lingkungan()
    {
        env.masuk();
        env.isiLayanan(layanan);
        // A page with two labels at "/request/daftar".
        jendela.nav.daftar(u"/request/daftar"_s, [] {
            // These two widgets are the only labels on the page, which is why the tests expect
            // exactly "Kolom: Vendor" and "Tombol: Simpan Request".
            auto* w = new QWidget;
            auto* v = new QVBoxLayout(w);
            v->addWidget(new KolomTeks(u"Vendor"_s));
            v->addWidget(tombol::buat(u"Simpan Request"_s));
            return w;
        });
        jendela.nav.go(u"/request/daftar"_s);
        jendela.jendela.show();
        QApplication::setActiveWindow(&jendela.jendela);
    }
    ~Lingkungan()
    {
        // Closing the panels comes first, while window and services are alive; clearing the
        // prepared answers then keeps an unused one from answering a dialog of the next test.
        for (dialog_kit::Panel* p : dialog_kit::panelTerbuka())
            p->tutup(QVariant());
        dialog_kit::bersihkanJawaban();
    }

    // Opens the sheet over the page at a location; the task's answer appears in the promise.
    std::shared_ptr<kit_tes::Janji<bool>> buka(const QString& lokasi = u"/request/daftar"_s)
    {
        // The location is only a text given to the sheet. The page underneath stays the
        // navigator's top page, so a test can pass a long location without registering a page for
        // it.
        auto j = kit_tes::mulai(masukan_screen::bukaFormMasukan(jendela.nav.halamanAtas(), layanan, lokasi));
        // The sheet has to be open as soon as the task has started; the helpers below would
        // otherwise follow a null panel, so the whole run is stopped here. A test whose dialog
        // answers itself therefore cannot use this method.
        if (!panel())
            qFatal("the sheet did not open");
        return j;
    }
    dialog_kit::Panel* panel() const
    {
        const auto p = dialog_kit::panelTerbuka();
        // The last entry is taken as the panel in front. Null means none is open, and form() and
        // w() must not be called then.
        return p.isEmpty() ? nullptr : p.last();
    }
    FormMasukan* form() const { return panel()->findChild<FormMasukan*>(); }
    template <class T> T* w(const QString& nama) const
    {
        // The search stays inside the front panel, so a widget of the same name on the page cannot
        // be picked up. A missing widget stops the run; where absence is the expected result,
        // tests call findChild() directly.
        T* x = panel()->findChild<T*>(nama);
        if (!x)
            qFatal("widget %s not found", qPrintable(nama));
        return x;
    }
    void jenis(const QString& kode) { w<KolomPilihan>(u"pilihJenis"_s)->pilih(kode); }
    void usulan(const QString& t) { w<KolomTeks>(u"kolomUsulan"_s)->setTeks(t); }
    // click() does nothing on a disabled button, so this acts like a user's press; tests that want
    // to get past the disabled button call kirimSekarang() on the form.
    void kirim() { w<QPushButton>(u"tombolKirimMasukan"_s)->click(); }
    // Opens the sheet and sends a suggestion whose answer comes 400 ms late; answers the sheet's job.
    std::shared_ptr<kit_tes::Janji<bool>> kirimLambat()
    {
        // The standing reply is set before the press, and 400 ms leaves room to look at the sheet
        // while the request is under way. It also serves later sends of the same test.
        env.server.setel(u"kirim-masukan"_s, Balasan::json(Json{{"ok", true}}).denganTunda(400ms));
        auto j = buka();
        jenis(u"HAPUS"_s);
        usulan(u"Hapus kolom fax"_s);
        kirim();
        return j;
    }
    QList<QString> bars()
    {
        // Only bars on screen at this moment are listed, so an empty list means "no message" only
        // once the reply in question has come back.
        QList<QString> t;
        for (const auto& b : MessageBarHost::dari(&jendela.jendela)->terlihat())
            t << b.teks;
        return t;
    }
};

// Writes a file of exactly that many bytes. The size is part of the name, so two sizes can share a
// directory. It must be at least 1, because byte 0 is overwritten. The content is no real JPEG;
// the tests compare size and bytes only.
QString fileUkuran(const QTemporaryDir& dir, qint64 ukuran)
{
    const QString path = dir.filePath(u"foto-%1.jpg"_s.arg(ukuran));
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    QByteArray isi(ukuran, 'a');
    isi[0] = 'b';
    f.write(isi);
    return path;
}

} // namespace

class TestFormMasukan : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { kit_tes::pasangTema(); }

    // The rules shown by the rows: lower case, every run of characters other than a-z and 0-9
    // becomes one dash, dashes at the end go, and "app" stands in front. "/Pesan/12?Judul=Rapat
    // Q1" becomes "app-pesan-12-judul-rapat-q1", and "/" leaves just "app".
    void kunciHalaman_data()
    {
        QTest::addColumn<QString>("lokasi");
        QTest::addColumn<QString>("kunci");
        QTest::newRow("daftar request") << u"/request/daftar"_s << u"app-request-daftar"_s;
        QTest::newRow("akar") << u"/"_s << u"app"_s;
        QTest::newRow("huruf besar dan kueri") << u"/Pesan/12?Judul=Rapat Q1"_s << u"app-pesan-12-judul-rapat-q1"_s;
        QTest::newRow("garis akhir dibuang") << u"/dashboard//"_s << u"app-dashboard"_s;
        QTest::newRow("huruf di luar a-z") << u"/catatan/ü"_s << u"app-catatan"_s;
        // "app-permintaandana-daftar-sangat-panjang" is exactly 40 characters long, so "-sekali"
        // falls away.
        QTest::newRow("dipotong 40") << u"/permintaandana/daftar/sangat-panjang-sekali"_s
                                     << u"app-permintaandana-daftar-sangat-panjang"_s;
        // The cut comes after the dashes at the end are removed. "app-" with 35 letters is 39
        // characters, the dash makes 40 and the "b" would be the 41st, so the key keeps its final
        // dash.
        QTest::newRow("potongan boleh berakhir -")
            << u"/"_s + QString(35, u'a') + u"/b"_s << u"app-"_s + QString(35, u'a') + u"-"_s;
    }
    void kunciHalaman()
    {
        QFETCH(QString, lokasi);
        QFETCH(QString, kunci);
        QCOMPARE(masukan_screen::kunciHalaman(lokasi), kunci);
    }

    void tampilanAwal()
    {
        Lingkungan l;
        // The promise is dropped on purpose of this test's scope: the sheet stays open and the
        // destructor of the struct closes it.
        l.buka();
        QCOMPARE(l.panel()->findChild<QLabel*>(u"dialogJudul"_s)->text(), u"Beri Masukan"_s);
        QCOMPARE(l.w<QLabel>(u"labelLayar"_s)->text(), u"Layar: /request/daftar"_s);
        // The labels were read before the sheet opened: the page's two, never the sheet's own.
        QCOMPARE(l.form()->labels(), (QStringList{u"Kolom: Vendor"_s, u"Tombol: Simpan Request"_s}));
        QCOMPARE(l.w<QLabel>(u"labelKetukBagian"_s)->text(), u"Ketuk untuk memilih dari 2 bagian di layar"_s);
        // No kind is chosen at first, so the user has to pick one; the priority starts at "SEDANG"
        // and may be left alone.
        QCOMPARE(l.w<KolomPilihan>(u"pilihJenis"_s)->kode(), std::nullopt);
        QCOMPARE(l.w<KolomPilihan>(u"pilihJenis"_s)->comboBox()->count(), 7);
        QCOMPARE(l.w<KolomPilihan>(u"pilihPrioritas"_s)->kode(), std::optional<QString>(u"SEDANG"_s));
        QCOMPARE(l.w<KolomPilihan>(u"pilihPrioritas"_s)->nama(), u"Sedang"_s);
        QCOMPARE(l.w<QPushButton>(u"tombolFotoMasukan"_s)->text(), u"Foto (opsional)"_s);
        QCOMPARE(l.w<QPushButton>(u"tombolKirimMasukan"_s)->text(), u"Kirim"_s);
        QCOMPARE(l.w<KolomTeks>(u"kolomUsulan"_s)->textEdit()->toPlainText(), QString());
        QVERIFY(l.panel()->banner()->kosong());

        // Typing offers the labels that hold the text, ignoring case; choosing one puts it in the field.
        QCompleter* c = l.form()->pelengkap();
        QLineEdit* bagian = l.w<KolomTeks>(u"kolomBagian"_s)->lineEdit();
        // Real key presses are needed, since a completer follows typing and not setText(). "VEND"
        // is found in the middle of "Kolom: Vendor", so the match is by content and not by
        // beginning.
        QTest::keyClicks(bagian, u"VEND"_s);
        QCOMPARE(c->completionCount(), 1);
        QCOMPARE(c->currentCompletion(), u"Kolom: Vendor"_s);
        bagian->clear();
        // clear() is a change by the program and not typing, so the completer's prefix is emptied
        // by hand; an empty prefix offers both labels again.
        c->setCompletionPrefix(QString());
        QCOMPARE(c->completionCount(), 2);
        kit_tes::simpanGambar(&l.jendela.jendela, u"lembar_masukan"_s);
    }

    void tanpaLabelTanpaTawaran()
    {
        Lingkungan l;
        l.jendela.nav.daftar(u"/kosong"_s, [] { return new QWidget; });
        l.jendela.nav.push(u"/kosong"_s);
        l.buka(u"/kosong"_s);
        QVERIFY(l.form()->labels().isEmpty());
        // With nothing to offer, neither the hint nor the completer is made, so pelengkap()
        // answers null and callers must check it. The lookup avoids w(), which would stop the run.
        QVERIFY(!l.panel()->findChild<QLabel*>(u"labelKetukBagian"_s));
        QVERIFY(!l.form()->pelengkap());
    }

    void pemeriksaan_data()
    {
        QTest::addColumn<QString>("jenis");
        QTest::addColumn<QString>("usulan");
        QTest::addColumn<QString>("error");
        // Both entries are wrong here, yet only the kind is reported: it is checked before the
        // text.
        QTest::newRow("tanpa jenis, usulan kosong") << QString() << QString() << u"Pilih jenis perubahan"_s;
        QTest::newRow("tanpa jenis, usulan cukup") << QString() << u"Tambah kolom"_s << u"Pilih jenis perubahan"_s;
        // The length is taken after trimming: "  ab  " has six characters but counts as two, and
        // six blanks count as none.
        QTest::newRow("dua huruf berspasi") << u"TAMBAH"_s << u"  ab  "_s << u"Tulis usulannya (minimal 3 huruf)"_s;
        QTest::newRow("hanya spasi") << u"HAPUS"_s << u"      "_s << u"Tulis usulannya (minimal 3 huruf)"_s;
    }
    void pemeriksaan()
    {
        QFETCH(QString, jenis);
        QFETCH(QString, usulan);
        QFETCH(QString, error);
        Lingkungan l;
        l.buka();
        // An empty cell means the kind is left unchosen, not that an empty code is picked.
        if (!jenis.isEmpty())
            l.jenis(jenis);
        l.usulan(usulan);
        l.w<KolomTeks>(u"kolomAlasan"_s)->setTeks(u"alasan yang ditulis"_s);
        l.kirim();
        // Read without waiting: the checks run inside the press itself and no reply is involved.
        QCOMPARE(l.form()->error(), std::optional<QString>(error));
        QCOMPARE(l.panel()->banner()->teks(), error);
        QCOMPARE(l.env.server.jumlah(u"kirim-masukan"_s), 0);
        // Everything entered stays.
        QCOMPARE(l.w<KolomTeks>(u"kolomUsulan"_s)->teks(), usulan);
        QCOMPARE(l.w<KolomTeks>(u"kolomAlasan"_s)->teks(), u"alasan yang ditulis"_s);
    }

    void body_data()
    {
        QTest::addColumn<QString>("lokasi");
        QTest::addColumn<QString>("bagian");
        QTest::addColumn<QString>("jenis");
        QTest::addColumn<QString>("usulan");
        QTest::addColumn<QString>("alasan");
        QTest::addColumn<QString>("prioritas");
        QTest::addColumn<Json>("form");
        // The trimming differs by field. The screen part loses its outer blanks, while " abc "
        // passes the three-letter check with its trimmed length and is still sent with the blanks.
        // An empty priority cell leaves the default, so "SEDANG" is expected.
        QTest::newRow("tiga huruf berspasi dikirim apa adanya")
            << u"/request/daftar"_s << u"  Kolom: Vendor  "_s << u"GANTI_NAMA"_s << u" abc "_s << QString() << QString()
            << Json{{"halaman", "app-request-daftar"},
                    {"judulHalaman", "App: /request/daftar"},
                    {"bagian", "Kolom: Vendor"},
                    {"jenis", "GANTI_NAMA"},
                    {"usulan", " abc "},
                    {"alasan", ""},
                    {"prioritas", "SEDANG"}};
        // Shows that only the key is cut to 40 characters; "judulHalaman" carries the location in
        // full after "App: ".
        const QString panjang = u"/permintaandana/daftar/sangat-panjang-sekali"_s;
        QTest::newRow("lokasi panjang, prioritas tinggi")
            << panjang << QString() << u"LAINNYA"_s << u"Urutkan menurut tanggal\nterbaru"_s << u" biar cepat "_s
            << u"TINGGI"_s
            << Json{{"halaman", "app-permintaandana-daftar-sangat-panjang"},
                    {"judulHalaman", "App: /permintaandana/daftar/sangat-panjang-sekali"},
                    {"bagian", ""},
                    {"jenis", "LAINNYA"},
                    {"usulan", "Urutkan menurut tanggal\nterbaru"},
                    {"alasan", " biar cepat "},
                    {"prioritas", "TINGGI"}};
    }
    void body()
    {
        QFETCH(QString, lokasi);
        QFETCH(QString, bagian);
        QFETCH(QString, jenis);
        QFETCH(QString, usulan);
        QFETCH(QString, alasan);
        QFETCH(QString, prioritas);
        QFETCH(Json, form);
        Lingkungan l;
        l.env.server.setel(u"kirim-masukan"_s, Balasan::json(Json{{"ok", true}}));
        auto j = l.buka(lokasi);
        l.w<KolomTeks>(u"kolomBagian"_s)->setTeks(bagian);
        l.jenis(jenis);
        l.usulan(usulan);
        l.w<KolomTeks>(u"kolomAlasan"_s)->setTeks(alasan);
        // Empty means the priority box is not touched.
        if (!prioritas.isEmpty())
            l.w<KolomPilihan>(u"pilihPrioritas"_s)->pilih(prioritas);
        l.kirim();
        QTRY_VERIFY(j->selesai);
        QCOMPARE(*j->hasil, true);
        const auto diminta = l.env.server.permintaanAksi(u"kirim-masukan"_s);
        QCOMPARE(diminta.size(), 1);
        // The whole body is compared, so an additional key fails as well. Without a photo there
        // must be no "foto" key at all, not a null one.
        QCOMPARE(diminta.first().json(), (Json{{"form", form}}));
        QVERIFY(dialog_kit::panelTerbuka().isEmpty());
        QCOMPARE(l.bars(), QList<QString>{u"Masukan terkirim. Lihat statusnya di menu Masukan Menu."_s});
    }

    void gagalTetapTerbukaLaluKirimLagi()
    {
        Lingkungan l;
        // Queued replies are used up first, one for each request; the standing reply set
        // afterwards answers the third. The first failure has no text and must bring the sheet's
        // own sentence, the second must show the server's.
        l.env.server.antrekan(u"kirim-masukan"_s, Balasan::json(Json{{"ok", false}}));
        l.env.server.antrekan(u"kirim-masukan"_s, Balasan::json(Json{{"ok", false}, {"error", "Server sedang sibuk"}}));
        l.env.server.setel(u"kirim-masukan"_s, Balasan::json(Json{{"ok", true}}));
        auto j = l.buka();
        l.jenis(u"TAMBAH"_s);
        l.usulan(u"Tambah kolom NPWP"_s);
        l.kirim();
        // The new error text is what marks the reply as received. Only then is the button enabled
        // again, and the next press would be lost on a disabled one.
        QTRY_COMPARE(l.form()->error(), std::optional<QString>(u"Gagal mengirim, coba lagi"_s));
        QCOMPARE(l.w<QPushButton>(u"tombolKirimMasukan"_s)->text(), u"Kirim"_s);
        QVERIFY(l.w<QPushButton>(u"tombolKirimMasukan"_s)->isEnabled());
        l.kirim();
        QTRY_COMPARE(l.form()->error(), std::optional<QString>(u"Server sedang sibuk"_s));
        QCOMPARE(l.panel()->banner()->teks(), u"Server sedang sibuk"_s);
        QCOMPARE(l.w<KolomTeks>(u"kolomUsulan"_s)->teks(), u"Tambah kolom NPWP"_s);
        // A failed send must not finish the task, or the caller would take the sheet as closed.
        QVERIFY(!j->selesai);
        l.kirim();
        QTRY_VERIFY(j->selesai);
        QCOMPARE(*j->hasil, true);
        const auto diminta = l.env.server.permintaanAksi(u"kirim-masukan"_s);
        QCOMPARE(diminta.size(), 3);
        // Equal first and third bodies show that two failures changed nothing in what was entered.
        QCOMPARE(diminta[0].json(), diminta[2].json());
    }

    void mengirimLaluDitutup()
    {
        Lingkungan l;
        auto j = l.kirimLambat();
        // The label and the disabled state are set within the press, so they can be read before
        // the event loop has delivered anything.
        QCOMPARE(l.w<QPushButton>(u"tombolKirimMasukan"_s)->text(), u"Mengirim..."_s);
        QVERIFY(!l.w<QPushButton>(u"tombolKirimMasukan"_s)->isEnabled());
        QVERIFY(l.form()->mengirim());
        // A second press while sending sends nothing more.
        l.form()->kirimSekarang();
        // Escape closes the sheet although a send is running, and the task answers false because
        // no success was known by then.
        QTest::keyClick(l.panel(), Qt::Key_Escape);
        QTRY_VERIFY(j->selesai);
        QCOMPARE(*j->hasil, false);
        // The send under way still reaches the server; its reply is dropped without a message. A later call
        // with the same delay marks when that reply has come back.
        QTRY_COMPARE(l.env.server.jumlah(u"kirim-masukan"_s), 1);
        l.env.server.setel(u"penanda"_s, Balasan::json(Json{{"ok", true}}).denganTunda(400ms));
        // The marker is posted after the server has counted the send, and both wait 400 ms, so its
        // reply comes after the dropped one. Checking the bars earlier would prove nothing.
        tes::tunggu(l.env.api->post(u"penanda"_s));
        QCOMPARE(l.bars(), QList<QString>{});
        QCOMPARE(l.env.server.jumlah(u"kirim-masukan"_s), 1);
    }

    // The sheet opened again on the same page while the first send still runs shows it sending and cannot send
    // the suggestion a second time; once the answer is in, it sends again.
    void dibukaUlangSaatMengirim()
    {
        Lingkungan l;
        auto j = l.kirimLambat();
        QTest::keyClick(l.panel(), Qt::Key_Escape);
        QTRY_VERIFY(j->selesai);
        // A new form object is made here, yet it shows the sending state, so that state does not
        // live in the sheet that was closed.
        auto lagi = l.buka();
        QCOMPARE(l.w<QPushButton>(u"tombolKirimMasukan"_s)->text(), u"Mengirim..."_s);
        QVERIFY(!l.w<QPushButton>(u"tombolKirimMasukan"_s)->isEnabled());
        l.jenis(u"HAPUS"_s);
        l.usulan(u"Hapus kolom fax"_s);
        // Goes past the disabled button straight to the form, which must refuse by itself; the
        // count of 1 further down proves that it did.
        l.form()->kirimSekarang();
        QTRY_VERIFY(l.w<QPushButton>(u"tombolKirimMasukan"_s)->isEnabled());
        QCOMPARE(l.w<QPushButton>(u"tombolKirimMasukan"_s)->text(), u"Kirim"_s);
        QCOMPARE(l.env.server.jumlah(u"kirim-masukan"_s), 1);
        // The answer to the first send frees the button but must not close this second sheet,
        // whose suggestion has not been sent.
        QVERIFY(!lagi->selesai);
        l.kirim();
        QTRY_VERIFY(lagi->selesai);
        QCOMPARE(*lagi->hasil, true);
        QCOMPARE(l.env.server.jumlah(u"kirim-masukan"_s), 2);
    }

    // A send the server keeps for later closes the sheet and says so in amber, not with the success text.
    void terkirimDiantrekan()
    {
        Lingkungan l;
        // "ok" is true here as well, so the extra flag alone decides which message is shown. The
        // task still answers true.
        l.env.server.setel(u"kirim-masukan"_s, Balasan::json(Json{{"ok", true}, {"_diantrekan", true}}));
        auto j = l.buka();
        l.jenis(u"TAMBAH"_s);
        l.usulan(u"Tambah kolom NPWP"_s);
        l.kirim();
        QTRY_VERIFY(j->selesai);
        QCOMPARE(*j->hasil, true);
        QCOMPARE(l.bars(), QList<QString>{u"Tersimpan, akan dikirim saat online"_s});
    }

    void ditutupTanpaKirim()
    {
        Lingkungan l;
        // The answer must be prepared before the sheet opens; the dialog then closes by itself
        // with an empty value. That is why the task is started directly, as buka() insists on an
        // open panel.
        dialog_kit::setNextAnswer(QVariant());
        auto j = kit_tes::mulai(
            masukan_screen::bukaFormMasukan(l.jendela.nav.halamanAtas(), l.layanan, u"/request/daftar"_s));
        QTRY_VERIFY(j->selesai);
        QCOMPARE(*j->hasil, false);
        QCOMPARE(l.bars(), QList<QString>{});
    }

    void fotoBatasUkuran_data()
    {
        QTest::addColumn<qint64>("ukuran");
        QTest::addColumn<bool>("terpasang");
        // The limit includes its own value: 3,774,873 bytes are attached and one byte more is
        // refused. The largest file becomes 5,033,164 base64 characters in the body, 4 for every 3
        // bytes.
        QTest::newRow("3.774.873 byte dipasang") << qint64(3774873) << true;
        QTest::newRow("3.774.874 byte ditolak") << qint64(3774874) << false;
        QTest::newRow("kecil dipasang") << qint64(20) << true;
    }
    void fotoBatasUkuran()
    {
        QFETCH(qint64, ukuran);
        QFETCH(bool, terpasang);
        QTemporaryDir dir;
        Lingkungan l;
        l.env.server.setel(u"kirim-masukan"_s, Balasan::json(Json{{"ok", true}}));
        const QString path = fileUkuran(dir, ukuran);
        auto j = l.buka();
        // The prepared answer takes the place of the file choice, so it has to be set before the
        // press.
        dialog_kit::setNextAnswer(path);
        l.w<QPushButton>(u"tombolFotoMasukan"_s)->click();
        if (terpasang) {
            QTRY_VERIFY(l.form()->adaFoto());
            QCOMPARE(l.w<QPushButton>(u"tombolFotoMasukan"_s)->text(), u"Foto terpasang"_s);
            QCOMPARE(l.form()->error(), std::nullopt);
        } else {
            QTRY_COMPARE(
                l.form()->error(),
                std::optional<QString>(u"Foto terlalu besar (maks ±3,5 MB), pilih foto lain atau tangkapan layar"_s));
            QVERIFY(!l.form()->adaFoto());
            QCOMPARE(l.w<QPushButton>(u"tombolFotoMasukan"_s)->text(), u"Foto (opsional)"_s);
        }
        // The send is made in both cases: a refused photo must not block the suggestion, which
        // then goes out without "foto".
        l.jenis(u"LAINNYA"_s);
        l.usulan(u"Lampiran contoh"_s);
        l.kirim();
        QTRY_VERIFY_WITH_TIMEOUT(j->selesai, 20000); // several megabytes go through the in-process server
        const Json form = l.env.server.permintaanAksi(u"kirim-masukan"_s).first().json()["form"];
        QCOMPARE(form.contains("foto"), terpasang);
        if (terpasang) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            // The file is read again and encoded here, so the comparison covers every byte. The
            // photo object holds "dataBase64" and nothing else.
            QCOMPARE(json::teks(form["foto"], "dataBase64"), QString::fromLatin1(f.readAll().toBase64()));
            QCOMPARE(form["foto"].size(), std::size_t(1));
        }
    }

    void fotoBaruMenggantiDanTolakanMembiarkanYangLama()
    {
        QTemporaryDir dir;
        Lingkungan l;
        const QString kecil = fileUkuran(dir, 10);
        const QString besar = fileUkuran(dir, 3774874);
        l.buka();
        dialog_kit::setNextAnswer(kecil);
        l.w<QPushButton>(u"tombolFotoMasukan"_s)->click();
        QTRY_VERIFY(l.form()->adaFoto());
        // A copy of the photo part, taken before the refused choice; comparing against it shows
        // that the old photo is still the one to be sent.
        const Json sebelum = l.form()->body()["form"]["foto"];
        dialog_kit::setNextAnswer(besar);
        l.w<QPushButton>(u"tombolFotoMasukan"_s)->click();
        // The error is the only sign that the refused file has been handled; comparing sooner
        // could pass before anything had happened.
        QTRY_VERIFY(l.form()->error().has_value());
        QCOMPARE(l.form()->body()["form"]["foto"], sebelum);
        // Nothing chosen: nothing changes (the error stays as it was).
        dialog_kit::setNextAnswer(QVariant());
        l.w<QPushButton>(u"tombolFotoMasukan"_s)->click();
        QCOMPARE(l.form()->body()["form"]["foto"], sebelum);
        QVERIFY(l.form()->error().has_value());
    }

    void tombolTampil_data()
    {
        QTest::addColumn<QStringList>("izin");
        QTest::addColumn<QString>("lokasi");
        QTest::addColumn<bool>("tampil");
        // The second permission is the one that counts: the first row has only the other one and
        // gets no button.
        const QStringList boleh{u"HITUNG_PILIH"_s, u"MASUKAN_MENU"_s};
        QTest::newRow("tanpa izin") << QStringList{u"HITUNG_PILIH"_s} << u"/dashboard"_s << false;
        QTest::newRow("dasbor") << boleh << u"/dashboard"_s << true;
        QTest::newRow("masuk") << boleh << u"/login"_s << false;
        QTest::newRow("daftar masukan") << boleh << u"/masukan"_s << false;
        // The query is left out of the comparison, but the path must match as a whole, so
        // "/masukan/lain" keeps the button.
        QTest::newRow("daftar masukan dengan kueri") << boleh << u"/masukan?status=BARU"_s << false;
        QTest::newRow("halaman di bawah masukan") << boleh << u"/masukan/lain"_s << true;
    }
    void tombolTampil()
    {
        QFETCH(QStringList, izin);
        QFETCH(QString, lokasi);
        QFETCH(bool, tampil);
        QCOMPARE(masukan_screen::tombolTampil(izin, lokasi), tampil);
    }

    void posisiTombol_data()
    {
        QTest::addColumn<int>("lebar");
        QTest::addColumn<QPoint>("posisi");
        // The side depends on the width: x is 12 up to 899 and 280 from 900 on. The y is the same
        // for both, 700 - 20 - 44 = 636, which puts the button's lower edge 20 above the bottom.
        QTest::newRow("899") << 899 << QPoint(12, 700 - 20 - 44);
        QTest::newRow("900") << 900 << QPoint(280, 700 - 20 - 44);
    }
    void posisiTombol()
    {
        QFETCH(int, lebar);
        QFETCH(QPoint, posisi);
        QCOMPARE(masukan_screen::posisiTombol(QSize(lebar, 700), QSize(44, 44)), posisi);
    }

    void tombolMengambangMengikutiProfilDanLokasi()
    {
        Lingkungan l;
        l.jendela.nav.daftar(u"/login"_s, [] { return new QWidget; });
        l.jendela.nav.daftar(u"/masukan"_s, [] { return new QWidget; });
        // The window is the parent and deletes the button. It is made before a profile is loaded,
        // so it must start hidden and appear without being asked.
        auto* tombol = new TombolMasukan(l.layanan, l.jendela.nav, &l.jendela.jendela);
        QVERIFY(tombol->isHidden()); // no profile yet
        l.env.server.setel(u"profil-saya"_s,
                           Balasan::json(Json{{"ok", true}, {"nama", "Dewi"}, {"izin", {"MASUKAN_MENU"}}}));
        tes::tunggu(l.layanan.kontroler<ProfilController>().muat());
        QVERIFY(tombol->isVisible());
        // An x of 280 also shows that the test window opens at 900 or wider, which the resize to
        // 899 below relies on.
        QCOMPARE(tombol->pos(), QPoint(280, l.jendela.jendela.height() - 20 - tombol->height()));
        l.jendela.jendela.resize(899, 640);
        // A resize reaches the widgets through events, hence the retry; the changes of page
        // further down are checked at once.
        QTRY_COMPARE(tombol->pos(), QPoint(12, 640 - 20 - tombol->height()));
        kit_tes::simpanGambar(&l.jendela.jendela, u"tombol_masukan"_s);

        l.jendela.nav.push(u"/masukan"_s);
        QVERIFY(tombol->isHidden());
        l.jendela.nav.pop();
        QVERIFY(tombol->isVisible());
        l.jendela.nav.go(u"/login"_s);
        QVERIFY(tombol->isHidden());
        l.jendela.nav.go(u"/request/daftar"_s);
        QVERIFY(tombol->isVisible());

        // A press opens the sheet for the present location with the page's labels.
        tombol->click();
        QTRY_VERIFY(l.panel() != nullptr);
        QCOMPARE(l.w<QLabel>(u"labelLayar"_s)->text(), u"Layar: /request/daftar"_s);
        QCOMPARE(l.form()->labels(), (QStringList{u"Kolom: Vendor"_s, u"Tombol: Simpan Request"_s}));
        // The sheet is closed before the permission is taken away, so the last check concerns the
        // button alone.
        l.panel()->tutup(QVariant());

        // Losing the permission hides it.
        l.env.server.setel(u"profil-saya"_s,
                           Balasan::json(Json{{"ok", true}, {"nama", "Dewi"}, {"izin", Json::array()}}));
        tes::tunggu(l.layanan.kontroler<ProfilController>().muat());
        QVERIFY(tombol->isHidden());
    }
};

QTEST_MAIN(TestFormMasukan)
#include "test_form_masukan.moc"
