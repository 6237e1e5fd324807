// The password change: the checks in their order, the post, the fallback text, busy state, screen gone.
#include "core/layanan.h"
#include "features/auth/ganti_password_screen.h"
#include "platform/secure_store_memori.h"
#include "shared/tema_aplikasi.h"
#include "shared/warna.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/tombol_memuat.h"

#include "lingkungan_api.h"
#include "test_server.h"
#include "tunggu.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

struct Layar {
    // The page is declared last and so destroyed first, before the services it was built with.
    LingkunganApi env;
    secure_store::Memori rahasia;
    Layanan layanan;
    std::unique_ptr<GantiPasswordScreen> layar;

    Layar()
    {
        env.isiLayanan(layanan);
        layanan.setSecureStore(&rahasia);
        // Signed in before the page is made. The post is expected to carry this session's token in
        // X-CSRF-Token.
        env.masuk();
        layar = std::make_unique<GantiPasswordScreen>(layanan);
        layar->resize(480, 640);
        layar->show();
    }

    // Looks the widget up on every call and keeps no pointer, so the helpers still work after
    // layar is replaced by a new page. A missing name ends the whole run through qFatal, which is
    // why callers need no null check.
    template <class T> T* w(const QString& nama) const
    {
        T* x = layar->findChild<T*>(nama);
        if (!x)
            qFatal("widget %s not found", qPrintable(nama));
        return x;
    }
    QLineEdit* lama() const { return w<QLineEdit>(u"isianPasswordLama"_s); }
    QLineEdit* baru() const { return w<QLineEdit>(u"isianPasswordBaru"_s); }
    QLineEdit* ulang() const { return w<QLineEdit>(u"isianUlangiPassword"_s); }
    TombolMemuat* simpan() const { return w<TombolMemuat>(u"tombolSimpan"_s); }
    ErrorBanner* banner() const { return w<ErrorBanner>(u"bannerGalatPassword"_s); }

    // The order is old password, new password, repeated password.
    void isi(const QString& a, const QString& b, const QString& c)
    {
        lama()->setText(a);
        baru()->setText(b);
        ulang()->setText(c);
    }
    // Texts of the message bars now visible for this page, in the order the host lists them; an
    // empty list means none is showing.
    QStringList bar() const
    {
        QStringList t;
        for (const auto& b : MessageBarHost::dari(layar.get())->terlihat())
            t << b.teks;
        return t;
    }
};

} // namespace

class TestGantiPasswordScreen : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void pemeriksaanBerurutan_data();
    void pemeriksaanBerurutan();
    void berhasil();
    void gagal_data();
    void gagal();
    void galatLamaHilangSaatKirimUlang();
    void sibukSaatMenunggu();
    void layarHilangSaatMenunggu();
    void dibukaUlangSaatMenunggu();
    void tangkapanLayar();
};

void TestGantiPasswordScreen::initTestCase()
{
    // initTestCase runs once before the other tests, so the theme is in place before the first
    // page is built.
    theme::pasangPadaAplikasi();
}

// The checks run in a fixed order and stop at the first that fails: old password filled, new one
// long enough, repeat equal. A row with an empty galat passes all three and must reach the server.
void TestGantiPasswordScreen::pemeriksaanBerurutan_data()
{
    QTest::addColumn<QString>("lama");
    QTest::addColumn<QString>("baru");
    QTest::addColumn<QString>("ulang");
    QTest::addColumn<QString>("galat"); // empty: passes the checks and is sent

    // Breaks all three rules at once: the old one is empty, the new one has 7 characters and the
    // repeat differs. Only the first message may appear.
    QTest::newRow("lama kosong dan baru pendek: hanya yang pertama") << ""
                                                                     << "1234567"
                                                                     << "x"
                                                                     << "Password lama wajib diisi";
    QTest::newRow("lama kosong") << ""
                                 << "12345678"
                                 << "12345678"
                                 << "Password lama wajib diisi";
    QTest::newRow("baru 7 karakter") << "lama-1"
                                     << "1234567"
                                     << "1234567"
                                     << "Password baru minimal 8 karakter";
    // New and repeated password are equal here, both empty, so it is the length check that catches
    // them.
    QTest::newRow("baru kosong") << "lama-1"
                                 << ""
                                 << ""
                                 << "Password baru minimal 8 karakter";
    QTest::newRow("ulang beda") << "lama-1"
                                << "12345678"
                                << "12345679"
                                << "Konfirmasi password baru tidak cocok";
    // The repeat is compared with regard to upper and lower case.
    QTest::newRow("ulang beda huruf besar") << "lama-1"
                                            << "abcdefgh"
                                            << "ABCDEFGH"
                                            << "Konfirmasi password baru tidak cocok";
    QTest::newRow("ulang dengan spasi di akhir") << "lama-1"
                                                 << "12345678"
                                                 << "12345678 "
                                                 << "Konfirmasi password baru tidak cocok";
    QTest::newRow("baru tepat 8") << "lama-1"
                                  << "12345678"
                                  << "12345678"
                                  << "";
    // Nothing is trimmed. The old password, a single space, counts as filled, and "   456  " has 3
    // + 3 + 2 = 8 characters. Trimmed, it would be 3 long and be refused.
    QTest::newRow("spasi tidak dipangkas: 8 dengan spasi") << " "
                                                           << "   456  "
                                                           << "   456  "
                                                           << "";
}

void TestGantiPasswordScreen::pemeriksaanBerurutan()
{
    QFETCH(QString, lama);
    QFETCH(QString, baru);
    QFETCH(QString, ulang);
    QFETCH(QString, galat);
    Layar l;
    // Set for the refused rows too: a post sent by mistake would get a normal answer and be caught
    // by the count of 0.
    l.env.server.setel(u"ganti-password"_s, TestServer::Balasan::json(Json{{"ok", true}}));
    l.isi(lama, baru, ulang);
    l.simpan()->click();
    if (!galat.isEmpty()) {
        // Read straight after the click without waiting: the checks run inside the click itself.
        QCOMPARE(l.banner()->teks(), galat);
        QVERIFY(!l.simpan()->memuat());
        QCOMPARE(l.env.server.jumlah(u"ganti-password"_s), 0);
        // The fields keep what was typed.
        QCOMPARE(l.lama()->text(), lama);
        QCOMPARE(l.baru()->text(), baru);
        QCOMPARE(l.ulang()->text(), ulang);
        return;
    }
    // The post travels through the event loop, so this one has to be waited for, unlike the
    // messages of the local checks.
    QTRY_COMPARE(l.env.server.jumlah(u"ganti-password"_s), 1);
    const auto p = l.env.server.permintaanAksi(u"ganti-password"_s).first();
    // The whole object is compared: exactly two keys, the texts as typed, and the repeated
    // password is not sent.
    QCOMPARE(p.json(), (Json{{"pwLama", lama.toStdString()}, {"pwBaru", baru.toStdString()}}));
    QCOMPARE(p.headerNilai("X-CSRF-Token").value_or(QByteArray()), QByteArrayLiteral("token-csrf"));
    QTRY_VERIFY(!l.simpan()->memuat());
    QVERIFY(l.banner()->kosong());
}

void TestGantiPasswordScreen::berhasil()
{
    Layar l;
    l.env.server.setel(u"ganti-password"_s, TestServer::Balasan::json(Json{{"ok", true}}));
    l.isi(u"lama-1"_s, u"baru-12345"_s, u"baru-12345"_s);
    l.simpan()->click();
    // Waits for the answer. The bar text is the sign that the success path has run, so the checks
    // below need no waiting of their own.
    QTRY_COMPARE(l.bar(), QStringList{u"Password berhasil diganti"_s});
    QCOMPARE(MessageBarHost::dari(l.layar.get())->terlihat().first().durasi, 4000ms);
    // After a success all three fields are emptied; after a failure they keep their text, as gagal
    // checks.
    QCOMPARE(l.lama()->text(), QString());
    QCOMPARE(l.baru()->text(), QString());
    QCOMPARE(l.ulang()->text(), QString());
    QVERIFY(l.banner()->kosong());
    // The session is not touched: still signed in.
    QVERIFY(l.env.session->sudahMasuk());
}

// The server's own text is shown when there is one. A missing or an empty error falls back to the
// general message.
void TestGantiPasswordScreen::gagal_data()
{
    QTest::addColumn<QString>("balasan");
    QTest::addColumn<QString>("galat");
    QTest::newRow("ok false tanpa error") << uR"({"ok":false})"_s << u"Gagal mengganti password"_s;
    QTest::newRow("error dari server") << uR"({"ok":false,"error":"Password lama salah"})"_s
                                       << u"Password lama salah"_s;
    QTest::newRow("error kosong") << uR"({"ok":false,"error":""})"_s << u"Gagal mengganti password"_s;
    // The text "true" is not the boolean true, so this reply counts as a failure.
    QTest::newRow("ok berupa teks") << uR"({"ok":"true"})"_s << u"Gagal mengganti password"_s;
    // An array is valid JSON but not an object, and it gets a message of its own instead of the
    // general one.
    QTest::newRow("bukan objek") << uR"([1,2])"_s << u"Respons server tidak dikenal"_s;
}

void TestGantiPasswordScreen::gagal()
{
    QFETCH(QString, balasan);
    QFETCH(QString, galat);
    Layar l;
    l.env.server.setel(u"ganti-password"_s, TestServer::Balasan::teks(balasan.toUtf8(), "application/json"));
    l.isi(u"lama-1"_s, u"baru-12345"_s, u"baru-12345"_s);
    l.simpan()->click();
    QTRY_COMPARE(l.banner()->teks(), galat);
    QVERIFY(!l.simpan()->memuat());
    QCOMPARE(l.lama()->text(), u"lama-1"_s);
    QCOMPARE(l.baru()->text(), u"baru-12345"_s);
    QCOMPARE(l.ulang()->text(), u"baru-12345"_s);
    // A failure shows in the banner alone; no message bar appears beside it.
    QVERIFY(l.bar().isEmpty());
}

void TestGantiPasswordScreen::galatLamaHilangSaatKirimUlang()
{
    Layar l;
    // The delay keeps the answer away while the banner is checked after the second press. An empty
    // banner then is due to the new attempt starting, not to its success.
    l.env.server.setel(u"ganti-password"_s, TestServer::Balasan::json(Json{{"ok", true}}).denganTunda(300ms));
    // The empty old password makes the first press fail in the local checks, which puts a message
    // in the banner to be cleared.
    l.isi(QString(), u"baru-12345"_s, u"baru-12345"_s);
    l.simpan()->click();
    QCOMPARE(l.banner()->teks(), u"Password lama wajib diisi"_s);
    l.lama()->setText(u"lama-1"_s);
    l.simpan()->click();
    // Cleared as the new attempt starts.
    QVERIFY(l.banner()->kosong());
    QTRY_COMPARE(l.bar(), QStringList{u"Password berhasil diganti"_s});
}

void TestGantiPasswordScreen::sibukSaatMenunggu()
{
    Layar l;
    // The 400 ms leave time to look at the busy button and to press Enter before the answer comes.
    l.env.server.setel(u"ganti-password"_s,
                       TestServer::Balasan::json(Json{{"ok", false}, {"error", "x"}}).denganTunda(400ms));
    l.isi(u"lama-1"_s, u"baru-12345"_s, u"baru-12345"_s);
    l.simpan()->click();
    QVERIFY(l.simpan()->memuat());
    QVERIFY(!l.simpan()->isEnabled());
    // While busy the button shows no text; "Simpan" has to be back once the answer is in.
    QCOMPARE(l.simpan()->text(), QString());
    // Enter in the last field while busy sends nothing more.
    QTest::keyClick(l.ulang(), Qt::Key_Return);
    QTRY_VERIFY(!l.simpan()->memuat());
    // Counted after the answer, so a second post caused by the Enter key would have had time to
    // arrive.
    QCOMPARE(l.env.server.jumlah(u"ganti-password"_s), 1);
    QCOMPARE(l.simpan()->text(), u"Simpan"_s);
    QVERIFY(l.simpan()->isEnabled());
}

void TestGantiPasswordScreen::layarHilangSaatMenunggu()
{
    Layar l;
    l.env.server.setel(u"ganti-password"_s, TestServer::Balasan::json(Json{{"ok", true}}).denganTunda(200ms));
    l.isi(u"lama-1"_s, u"baru-12345"_s, u"baru-12345"_s);
    l.simpan()->click();
    // The page may go only once the server has the request; otherwise the test might not cover an
    // answer that comes back to a page already destroyed.
    QTRY_COMPARE(l.env.server.jumlah(u"ganti-password"_s), 1);
    l.layar.reset();
    // The answer arrives for a screen that is gone: dropped without a word. A later call that the
    // server answers after it tells when that answer has been handled.
    QWidget saksi;
    // The page is gone, so another live window is needed to ask for the message bars.
    saksi.show();
    // The order rests on the delays: this request is sent after the first and waits 500 ms against
    // 200 ms, so its answer comes last.
    l.env.server.setel(u"jumlah-tanda"_s, TestServer::Balasan::json(Json{{"ok", true}}).denganTunda(500ms));
    tes::tunggu(l.env.api->post(u"jumlah-tanda"_s));
    QVERIFY(MessageBarHost::dari(&saksi)->terlihat().isEmpty());
}

// The page closed and opened again while the change waits: its save stays disabled and sends nothing until the
// answer is in.
void TestGantiPasswordScreen::dibukaUlangSaatMenunggu()
{
    Layar l;
    TestServer::Balasan tahan = TestServer::Balasan::json(Json{{"ok", true}});
    tahan.perilaku = TestServer::Balasan::Perilaku::Tahan; // answered once the page was opened again and pressed
    l.env.server.setel(u"ganti-password"_s, tahan);
    l.isi(u"lama-1"_s, u"baru-12345"_s, u"baru-12345"_s);
    l.simpan()->click();
    QTRY_COMPARE(l.env.server.jumlah(u"ganti-password"_s), 1);
    // The new page is built before the old one is destroyed, since the right side is evaluated
    // first. It has to learn of the pending change through the shared layanan, because it gets
    // nothing else from the old page.
    l.layar = std::make_unique<GantiPasswordScreen>(l.layanan);
    l.layar->show();
    // Filled with valid values, so the local checks cannot be the reason why nothing is sent.
    l.isi(u"lama-1"_s, u"baru-12345"_s, u"baru-12345"_s);
    QVERIFY(!l.simpan()->isEnabled());
    QTest::keyClick(l.ulang(), Qt::Key_Return);
    // Gives a post sent by mistake time to reach the server before the held answer is let go.
    QTest::qWait(50);
    // The number returned is that of the answers let go: one, so just the first post was waiting.
    QCOMPARE(l.env.server.lepasTertahan(), 1);
    // The new page's button comes free through the answer to a request that the old page sent.
    QTRY_VERIFY_WITH_TIMEOUT(l.simpan()->isEnabled(), 10000);
    QCOMPARE(l.env.server.jumlah(u"ganti-password"_s), 1);
}

void TestGantiPasswordScreen::tangkapanLayar()
{
    Layar l;
    l.env.server.setel(u"ganti-password"_s, TestServer::Balasan::json(Json{{"ok", false}}));
    const QString folder = QDir(QCoreApplication::applicationDirPath()).filePath(u"tangkapan"_s);
    // save does not create folders, so the folder must exist first. mkpath also succeeds when it
    // is already there.
    QDir().mkpath(folder);
    QVERIFY(l.layar->grab().save(folder + u"/ganti_password.png"_s));
    l.isi(u"lama-1"_s, u"baru-12345"_s, u"baru-12345"_s);
    l.simpan()->click();
    // The second picture is taken once the banner has text; this reply has no error, so it shows
    // the general message.
    QTRY_VERIFY(!l.banner()->kosong());
    QVERIFY(l.layar->grab().save(folder + u"/ganti_password_galat.png"_s));
}

QTEST_MAIN(TestGantiPasswordScreen)
#include "test_ganti_password_screen.moc"
