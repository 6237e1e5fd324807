// The sign-in screen against a test server: submit rules, the two-step code, the remember box, loading.
#include "core/layanan.h"
#include "features/auth/auth_provider.h"
#include "features/auth/login_screen.h"
#include "platform/secure_store_memori.h"
#include "shared/gambar_mentah.h"
#include "shared/tema_aplikasi.h"
#include "shared/warna.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/tombol_memuat.h"

#include "lingkungan_api.h"
#include "test_server.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

struct Layar {
    LingkunganApi env;
    secure_store::Memori rahasia;
    Layanan layanan;
    // Declared last, so the page is destroyed before the services and the server environment it
    // uses.
    std::unique_ptr<LoginScreen> layar;

    Layar()
    {
        env.isiLayanan(layanan);
        layanan.setSecureStore(&rahasia);
        layar = std::make_unique<LoginScreen>(layanan);
        layar->resize(480, 760);
        layar->show();
        // A widget reports hasFocus only inside the active window, and several tests check where
        // the focus went.
        QApplication::setActiveWindow(layar.get());
    }

    // Searches by object name on each call and ends the run if nothing is found, so the result is
    // never null. Use findChild directly where a widget may rightly be absent.
    template <class T> T* w(const QString& nama) const
    {
        T* x = layar->findChild<T*>(nama);
        if (!x)
            qFatal("widget %s not found", qPrintable(nama));
        return x;
    }
    QLineEdit* id() const { return w<QLineEdit>(u"isianIdLogin"_s); }
    QLineEdit* password() const { return w<QLineEdit>(u"isianPassword"_s); }
    QLineEdit* kode() const { return w<QLineEdit>(u"isianKode"_s); }
    // The box does not exist until the server has asked for a code. Calling this earlier ends the
    // run through w.
    QWidget* kotakKode() const { return w<QWidget>(u"kotakKode"_s); }
    QCheckBox* ingat() const { return w<QCheckBox>(u"cekIngatPerangkat"_s); }
    TombolMemuat* masuk() const { return w<TombolMemuat>(u"tombolMasuk"_s); }
    ErrorBanner* banner() const { return w<ErrorBanner>(u"bannerGalatLogin"_s); }

    void isi(const QString& idLogin, const QString& pw)
    {
        id()->setText(idLogin);
        password()->setText(pw);
    }
    // Sends one attempt with the button and waits until it is answered.
    void kirim()
    {
        // The count before the click is the base, so the helper also works for a second or third
        // attempt in the same test.
        const int sebelum = env.server.jumlah(u"login"_s);
        masuk()->click();
        QTRY_VERIFY_WITH_TIMEOUT(env.server.jumlah(u"login"_s) == sebelum + 1, 5000);
        // The first wait ends when the server has the request, the second when the controller has
        // dealt with the answer. Checking the page after the first alone would be too early.
        QTRY_VERIFY_WITH_TIMEOUT(!layanan.kontroler<AuthController>().state().loading, 5000);
    }
    // Needs at least one login request to have arrived, because last() must not be called on an
    // empty list.
    Json bodyTerakhir() const { return env.server.permintaanAksi(u"login"_s).last().json(); }
};

// The reply that asks for a code. bisaIngat decides whether the page also offers the remember box.
Json minta2fa(bool bisaIngat)
{
    return Json{{"ok", false}, {"perlu2fa", true}, {"bisaIngat", bisaIngat}, {"error", "Masukkan kode verifikasi"}};
}

// Creates the folder if needed, as saving a picture would not do so.
QString folderGambar()
{
    const QString d = QDir(QCoreApplication::applicationDirPath()).filePath(u"tangkapan"_s);
    QDir().mkpath(d);
    return d;
}

} // namespace

class TestLoginScreen : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void tampilanAwal();
    void isianKosongTidakMengirim_data();
    void isianKosongTidakMengirim();
    void masukBerhasil();
    void kodeTanpaSpasiDanDikosongkan();
    void lepasCentangIngat();
    void kodeHilangSaatServerBerhentiMeminta();
    void tombolMemuatSaatMenunggu();
    void enterPindahLaluKirim();
    void mataPassword();
    void logoMentahSamaDenganPng_data();
    void logoMentahSamaDenganPng();
    void tangkapanLayar();
};

void TestLoginScreen::initTestCase()
{
    // Runs once before the other tests, so each page is built with the theme already applied.
    theme::pasangPadaAplikasi();
}

void TestLoginScreen::tampilanAwal()
{
    // No request has been made yet, so this is the page in its first state.
    Layar l;
    // The two-step code box is made when the server first asks for a code.
    QVERIFY(!l.layar->findChild<QWidget*>(u"kotakKode"_s));
    QVERIFY(l.banner()->kosong());
    QCOMPARE(l.masuk()->text(), u"Masuk"_s);
    QVERIFY(l.masuk()->isEnabled());
    QCOMPARE(l.password()->echoMode(), QLineEdit::Password);
    QVERIFY(!l.w<QLabel>(u"logoLogin"_s)->pixmap().isNull());
    QCOMPARE(l.w<QLabel>(u"judulLogin"_s)->text(), u"Kasora"_s);
    QCOMPARE(l.w<QLabel>(u"subjudulLogin"_s)->text(), u"Masuk pakai akun yang sama seperti di web"_s);
    // The window is 480 wide, so this shows that the column has an upper limit and does not simply
    // fill the page.
    QVERIFY(l.w<QWidget>(u"kolomLogin"_s)->width() <= 380);
}

// The logo's raw copies the build makes are the PNG drawn at the page's sizes, pixel for pixel.
void TestLoginScreen::logoMentahSamaDenganPng_data()
{
    QTest::addColumn<QString>("berkas");
    QTest::addColumn<int>("ukuran");
    QTest::newRow("1x") << u":/mentah/logo_88.kgm"_s << 88;
    QTest::newRow("2x") << u":/mentah/logo_176.kgm"_s << 176;
}

void TestLoginScreen::logoMentahSamaDenganPng()
{
    QFETCH(QString, berkas);
    QFETCH(int, ukuran);
    const QImage mentah = gambar_mentah::muat(berkas);
    // Checked first, so a raw copy that is missing or has the wrong size fails here and not in the
    // pixel comparison.
    QCOMPARE(mentah.size(), QSize(ukuran, ukuran));
    // Repeats the scaling with smooth filtering and then converts. Comparing two QImages takes the
    // pixel format into account, so without the same format equal pictures would still differ.
    const QImage png = QImageReader(u":/assets/images/logo.png"_s)
                           .read()
                           .scaled(ukuran, ukuran, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                           .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QCOMPARE(mentah, png);
}

void TestLoginScreen::isianKosongTidakMengirim_data()
{
    QTest::addColumn<QString>("idLogin");
    QTest::addColumn<QString>("password");
    QTest::newRow("password kosong") << u"staf.keu01"_s << QString();
    QTest::newRow("id kosong") << QString() << u"rahasia123"_s;
    // Three spaces count as empty, because the id is trimmed before it is checked.
    QTest::newRow("id hanya spasi") << u"   "_s << u"rahasia123"_s;
}

void TestLoginScreen::isianKosongTidakMengirim()
{
    QFETCH(QString, idLogin);
    QFETCH(QString, password);
    Layar l;
    // A sign-in starts by changing the controller's state at once: no change, no attempt.
    QSignalSpy perubahan(&l.layanan.kontroler<AuthController>(), &AuthController::berubah);
    l.isi(idLogin, password);
    // Both ways of submitting are tried, the button and Enter in the password field; neither may
    // start an attempt.
    l.masuk()->click();
    QTest::keyClick(l.password(), Qt::Key_Return);
    // Can be checked without waiting, since an attempt would already have emitted the signal
    // during the click or the key press.
    QCOMPARE(perubahan.size(), 0);
    QVERIFY(l.banner()->kosong());
    QCOMPARE(l.env.server.jumlah(u"login"_s), 0);
}

void TestLoginScreen::masukBerhasil()
{
    Layar l;
    l.env.server.setel(u"login"_s, TestServer::Balasan::json(Json{{"ok", true}, {"csrfToken", "tok-1"}}));
    // Spaces around both values, to show that they are treated differently: the id loses them, the
    // password does not.
    l.isi(u"  Staf.Keu01 "_s, u" rahasia 123 "_s);
    l.kirim();
    const Json body = l.bodyTerakhir();
    // Trimmed id with its capitals, the password exactly as typed, no code keys.
    QCOMPARE(body, (Json{{"idLogin", "Staf.Keu01"}, {"password", " rahasia 123 "}}));
    QVERIFY(l.env.session->sudahMasuk());
    // Trimming affects the request only; the field itself still shows what was typed.
    QCOMPARE(l.id()->text(), u"  Staf.Keu01 "_s);
    QCOMPARE(l.password()->text(), u" rahasia 123 "_s);
}

void TestLoginScreen::kodeTanpaSpasiDanDikosongkan()
{
    Layar l;
    // This reply stays set, so the second attempt is answered with a request for a code as well.
    l.env.server.setel(u"login"_s, TestServer::Balasan::json(minta2fa(true)));
    l.isi(u"staf.keu01"_s, u"rahasia123"_s);
    l.kirim();
    QVERIFY(l.kotakKode()->isVisible());
    QVERIFY(l.ingat()->isVisible());
    // The box comes ticked. Whoever does not want the device remembered has to untick it, as
    // lepasCentangIngat does.
    QVERIFY(l.ingat()->isChecked());
    QCOMPARE(l.kode()->maxLength(), 11);
    QCOMPARE(l.banner()->teks(), u"Masukkan kode verifikasi"_s);
    // The focus moves to the new field by itself, but possibly a little after the answer, so it is
    // waited for.
    QTRY_VERIFY(l.kode()->hasFocus());

    // Seven characters, within the limit of 11. The space is taken out before sending, so the body
    // has "123456".
    l.kode()->setText(u"123 456"_s);
    // kirim is not used because this attempt is started with Enter in the code field, so its two
    // waits are repeated here.
    const int sebelum = l.env.server.jumlah(u"login"_s);
    QTest::keyClick(l.kode(), Qt::Key_Return);
    QTRY_COMPARE(l.env.server.jumlah(u"login"_s), sebelum + 1);
    QTRY_VERIFY(!l.layanan.kontroler<AuthController>().state().loading);
    const Json body = l.bodyTerakhir();
    QCOMPARE(
        body,
        (Json{{"idLogin", "staf.keu01"}, {"password", "rahasia123"}, {"kode2fa", "123456"}, {"ingatPerangkat", true}}));
    // The code field is emptied after the attempt; the other two keep their text.
    QCOMPARE(l.kode()->text(), QString());
    QCOMPARE(l.id()->text(), u"staf.keu01"_s);
    QCOMPARE(l.password()->text(), u"rahasia123"_s);
}

void TestLoginScreen::lepasCentangIngat()
{
    Layar l;
    l.env.server.setel(u"login"_s, TestServer::Balasan::json(minta2fa(true)));
    l.isi(u"staf.keu01"_s, u"rahasia123"_s);
    l.kirim();
    QVERIFY(l.ingat()->isChecked());
    // A real click and not setChecked, so the box has to react as it does for a user.
    l.ingat()->click();
    QVERIFY(!l.ingat()->isChecked());
    l.kode()->setText(u"654321"_s);
    l.kirim();
    const Json body = l.bodyTerakhir();
    // The default values are the opposite of what is expected: if a key were missing, "" or true
    // would come back and the comparison would fail.
    QCOMPARE(body.value("kode2fa", ""), "654321");
    QCOMPARE(body.value("ingatPerangkat", true), false);
}

void TestLoginScreen::kodeHilangSaatServerBerhentiMeminta()
{
    Layar l;
    // The two queued replies answer the first and second attempt in this order; the one set below
    // them answers the third.
    l.env.server.antrekan(u"login"_s, TestServer::Balasan::json(minta2fa(true)));
    l.env.server.antrekan(u"login"_s, TestServer::Balasan::json(minta2fa(false)));
    l.env.server.setel(u"login"_s, TestServer::Balasan::json(Json{{"ok", false}, {"error", "Password salah"}}));
    l.isi(u"staf.keu01"_s, u"rahasia123"_s);

    l.kirim();
    QVERIFY(l.kotakKode()->isVisible());
    QVERIFY(l.ingat()->isVisible());

    // Asked again, but the device can no longer be remembered: code stays, box goes.
    l.kirim();
    QVERIFY(l.kotakKode()->isVisible());
    QVERIFY(!l.ingat()->isVisible());

    // A try without a code that the server no longer answers with perlu2fa: both disappear.
    QCOMPARE(l.kode()->text(), QString());
    // The code field is empty, so the body has neither kode2fa nor ingatPerangkat. A failure
    // without a code ends the two-step state.
    l.kirim();
    QCOMPARE(l.bodyTerakhir(), (Json{{"idLogin", "staf.keu01"}, {"password", "rahasia123"}}));
    QVERIFY(!l.kotakKode()->isVisible());
    QVERIFY(!l.ingat()->isVisible());
    QCOMPARE(l.banner()->teks(), u"Password salah"_s);
}

void TestLoginScreen::tombolMemuatSaatMenunggu()
{
    Layar l;
    // The 400 ms keep the attempt open long enough to see the busy button and press Enter during
    // it.
    l.env.server.setel(u"login"_s,
                       TestServer::Balasan::json(Json{{"ok", false}, {"error", "Password salah"}}).denganTunda(400ms));
    l.isi(u"staf.keu01"_s, u"rahasia123"_s);
    l.masuk()->click();
    QTRY_VERIFY(l.masuk()->memuat());
    QVERIFY(!l.masuk()->isEnabled());
    // The text gives way while the button is busy and has to return afterwards.
    QCOMPARE(l.masuk()->text(), QString());
    // Enter while the attempt runs sends nothing more.
    QTest::keyClick(l.password(), Qt::Key_Return);
    QTRY_VERIFY(!l.masuk()->memuat());
    // Counted after the answer, when a second request from the Enter key would have shown up.
    QCOMPARE(l.env.server.jumlah(u"login"_s), 1);
    QVERIFY(l.masuk()->isEnabled());
    QCOMPARE(l.masuk()->text(), u"Masuk"_s);
    QCOMPARE(l.banner()->teks(), u"Password salah"_s);
}

void TestLoginScreen::enterPindahLaluKirim()
{
    Layar l;
    l.env.server.setel(u"login"_s, TestServer::Balasan::json(Json{{"ok", false}, {"error", "x"}}));
    // Focus is set and waited for first, so the later check on the password field shows a real
    // move.
    l.id()->setFocus();
    QTRY_VERIFY(l.id()->hasFocus());
    QTest::keyClicks(l.id(), u"staf.keu01"_s);
    // Enter in the id field only moves on to the password and sends nothing, as the count of 0
    // below shows.
    QTest::keyClick(l.id(), Qt::Key_Return);
    QTRY_VERIFY(l.password()->hasFocus());
    QCOMPARE(l.env.server.jumlah(u"login"_s), 0);
    QTest::keyClicks(l.password(), u"rahasia123"_s);
    QTest::keyClick(l.password(), Qt::Key_Return);
    QTRY_COMPARE(l.env.server.jumlah(u"login"_s), 1);
}

void TestLoginScreen::mataPassword()
{
    Layar l;
    // The eye is an action that belongs to the password field, so it is searched for there and not
    // in the page.
    auto* mata = l.password()->findChild<QAction*>(u"tombolLihatPassword"_s);
    QVERIFY(mata);
    // Each trigger switches between the two modes: first to readable text, then back to hidden.
    mata->trigger();
    QCOMPARE(l.password()->echoMode(), QLineEdit::Normal);
    mata->trigger();
    QCOMPARE(l.password()->echoMode(), QLineEdit::Password);
}

void TestLoginScreen::tangkapanLayar()
{
    Layar l;
    l.env.server.setel(u"login"_s, TestServer::Balasan::json(minta2fa(true)));
    const QString folder = folderGambar();
    // Taken before any attempt, so the picture shows the page without the code box.
    QVERIFY(l.layar->grab().save(folder + u"/login.png"_s));

    l.isi(u"staf.keu01"_s, u"rahasia123"_s);
    l.kirim();
    QVERIFY(l.kotakKode()->isVisible());
    QVERIFY(l.layar->grab().save(folder + u"/login_kode.png"_s));

    // A low window: the column scrolls instead of being squeezed.
    l.layar->resize(420, 420);
    auto* gulir = l.w<QScrollArea>(u"gulirLogin"_s);
    // A maximum above 0 means the content is taller than the visible area. The layout follows the
    // resize through events, so the value is waited for.
    QTRY_VERIFY(gulir->verticalScrollBar()->maximum() > 0);
    QVERIFY(l.layar->grab().save(folder + u"/login_rendah.png"_s));
}

QTEST_MAIN(TestLoginScreen)
#include "test_login_screen.moc"
