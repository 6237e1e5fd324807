// Form pieces (text, rupiah, number, drop-down, date, check rows, chips, tabs) and the label walk over a screen.
#include "kit_tes.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/halaman_form.h"
#include "shared/widgets/kolom_bulat.h"
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/kolom_rupiah_tersimpan.h"
#include "shared/widgets/kolom_tanggal.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/label_kit.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/pilihan_kit.h"
#include "shared/widgets/snackbar_hasil.h"
#include "shared/widgets/tombol.h"
#include "shared/widgets/tombol_memuat.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtTest>
#include <qcorotimer.h>

namespace {

QCoro::Task<std::optional<QString>> simpanBerhasil()
{
    co_return std::nullopt;
}

} // namespace

class TstKitForm : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { kit_tes::pasangTema(); }
    void rupiahKetik_data();
    void rupiahKetik();
    void rupiahTempel_data();
    void rupiahTempel();
    void formMenolakNominal();
    void formHasilTulisan_data();
    void formHasilTulisan();
    void rupiahTersimpan_data();
    void rupiahTersimpan();
    void angka_data();
    void angka();
    void bulatKetik_data();
    void bulatKetik();
    void bulatRentang();
    void teksBanyakBarisDanMaks();
    void batasKetik_data();
    void batasKetik();
    void tersimpanUtuh_data();
    void tersimpanUtuh();
    void simpanMenolakTeksTerlaluPanjang_data();
    void simpanMenolakTeksTerlaluPanjang();
    void pilihan();
    void pilihanKodeTersimpan_data();
    void pilihanKodeTersimpan();
    void pilihanGagalMuat_data();
    void pilihanGagalMuat();
    void pilihanMuatTerbaru();
    void pilihanRodaUntukHalaman();
    void pilihanDaftarTerbuka();
    void tanggal();
    void tanggalTersimpanDiLuarBatas();
    void batasSebelumKalenderDibuat_data();
    void batasSebelumKalenderDibuat();
    void centangDanChip();
    void labelLayar();
    void pesanFormDiTempatPengguna_data();
    void pesanFormDiTempatPengguna();
};

Q_DECLARE_METATYPE(nominal::Sen)
Q_DECLARE_METATYPE(HasilAksi)

namespace {
// A choice field's load answered with reply after tundaMs.
QCoro::Task<Json> balasanPilihan(Json reply, int tundaMs)
{
    if (tundaMs > 0)
        co_await QCoro::sleepFor(std::chrono::milliseconds(tundaMs));
    co_return reply;
}

QCoro::Task<std::optional<QString>> hitungSimpan(int* kali)
{
    ++*kali;
    co_return std::nullopt;
}

QCoro::Task<HasilAksi> jawabHasil(HasilAksi hasil)
{
    co_return hasil;
}
} // namespace

// Typed key by key: digits keep their groups while typing; a text the field cannot read exactly stays as typed and is
// refused with a message when editing ends; a readable one then shows the amount exactly as it is sent.
void TstKitForm::rupiahKetik_data()
{
    QTest::addColumn<QString>("ketik");
    QTest::addColumn<nominal::Sen>("sen");
    QTest::addColumn<QString>("terlihat"); // while typing
    QTest::addColumn<QString>("akhir");    // after editing ends
    QTest::addColumn<qint64>("nilaiSen");  // -1: nothing (empty or refused)
    QTest::addColumn<bool>("ditolak");
    const auto tanpa = nominal::Sen::Tanpa;
    const auto boleh = nominal::Sen::Boleh;
    QTest::newRow("dengan titik") << "1.500.000" << tanpa << "1.500.000"
                                  << "1.500.000" << qint64(150000000) << false;
    QTest::newRow("tanpa titik dikelompokkan") << "1500000" << tanpa << "1.500.000"
                                               << "1.500.000" << qint64(150000000) << false;
    QTest::newRow("sen dua digit") << "1500000,5" << boleh << "1.500.000,5"
                                   << "1.500.000,50" << qint64(150000050) << false;
    QTest::newRow("sen di nominal bulat ditolak") << "100,50" << tanpa << "100,50"
                                                  << "100,50" << qint64(-1) << true;
    QTest::newRow("nol sen di nominal bulat") << "1.250.000,00" << tanpa << "1.250.000,00"
                                              << "1.250.000" << qint64(125000000) << false;
    QTest::newRow("titik desimal ditolak") << "150000.5" << boleh << "150.000.5"
                                           << "150.000.5" << qint64(-1) << true;
    QTest::newRow("koma ribuan ditolak") << "1,500,000" << boleh << "1,500,000"
                                         << "1,500,000" << qint64(-1) << true;
    QTest::newRow("huruf ditolak") << "12a" << tanpa << "12a"
                                   << "12a" << qint64(-1) << true;
    QTest::newRow("nol di depan") << "007" << tanpa << "7"
                                  << "7" << qint64(700) << false;
    QTest::newRow("kosong") << "" << tanpa << ""
                            << "" << qint64(-1) << false;
    QTest::newRow("16 digit ditolak") << "1234567890123456" << tanpa << "1.234.567.890.123.456"
                                      << "1.234.567.890.123.456" << qint64(-1) << true;
}

void TstKitForm::rupiahKetik()
{
    QFETCH(QString, ketik);
    QFETCH(nominal::Sen, sen);
    QFETCH(QString, terlihat);
    QFETCH(QString, akhir);
    QFETCH(qint64, nilaiSen);
    QFETCH(bool, ditolak);
    QWidget w;
    auto* k = new KolomRupiah(QStringLiteral("Nominal"), sen);
    auto* lain = new QLineEdit;
    auto* l = new QVBoxLayout(&w);
    l->addWidget(k);
    l->addWidget(lain);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    k->lineEdit()->setFocus();
    QTest::keyClicks(k->lineEdit(), ketik);
    QCOMPARE(k->teks(), terlihat);
    QCOMPARE(k->nilaiSen().value_or(-1), nilaiSen);
    QVERIFY(k->error().isEmpty()); // nothing said while typing
    QTest::keyClick(k->lineEdit(), Qt::Key_Return);
    QCOMPARE(k->teks(), akhir);
    QCOMPARE(!k->error().isEmpty(), ditolak);
    // What the field shows is what it sends: read again, the text gives the same amount.
    QCOMPARE(nominal::bacaRupiah(k->teks(), sen).sen.value_or(-1), nilaiSen);
    QCOMPARE(k->periksaIsi().has_value(), ditolak);
    // Mending the text takes the message away.
    k->lineEdit()->selectAll();
    QTest::keyClicks(k->lineEdit(), QStringLiteral("2000"));
    QVERIFY(k->error().isEmpty());
    QCOMPARE(k->nilai().value_or(-1), qint64(2000));
}

void TstKitForm::rupiahTempel_data()
{
    QTest::addColumn<QString>("tempel");
    QTest::addColumn<qint64>("nilai"); // -1: refused
    QTest::newRow("titik ribuan") << "1.500.000" << qint64(1500000);
    QTest::newRow("dengan Rp") << "Rp 1.500.000" << qint64(1500000);
    QTest::newRow("tanda hubung") << "Rp 1.500.000,-" << qint64(1500000);
    QTest::newRow("sen ditolak") << "1.500.000,75" << qint64(-1);
    QTest::newRow("ribuan berspasi ditolak") << " 250 000 " << qint64(-1);
}

void TstKitForm::rupiahTempel()
{
    QFETCH(QString, tempel);
    QFETCH(qint64, nilai);
    KolomRupiah k(QStringLiteral("Nominal"));
    k.show();
    QVERIFY(QTest::qWaitForWindowExposed(&k));
    k.lineEdit()->setFocus();
    QApplication::clipboard()->setText(tempel);
    k.lineEdit()->paste();
    QCOMPARE(k.nilai().value_or(-1), nilai);
    QCOMPARE(k.periksaIsi().has_value(), nilai < 0);
    k.setNilai(42000);
    QCOMPARE(k.teks(), QStringLiteral("42.000"));
    k.setNilaiSen(4200050);
    QCOMPARE(k.teks(), QStringLiteral("42.000,50"));
}

// A form page whose save answers the write's outcome shows it as the runner does: green with the page's text or
// the outcome's own, amber when queued; a failure stays in the banner and the page is not left.
void TstKitForm::formHasilTulisan_data()
{
    QTest::addColumn<HasilAksi>("hasil");
    QTest::addColumn<QString>("teksSukses");
    QTest::addColumn<QString>("bar");
    QTest::addColumn<QString>("banner");
    QTest::newRow("teks halaman") << HasilAksi::sukses() << QStringLiteral("Disimpan") << QStringLiteral("Disimpan")
                                  << QString();
    QTest::newRow("teks hasil") << HasilAksi::sukses(QStringLiteral("Aset A-1 tersimpan")) << QString()
                                << QStringLiteral("Aset A-1 tersimpan") << QString();
    QTest::newRow("diantrekan") << HasilAksi{HasilAksi::Jenis::Diantrekan, {}} << QStringLiteral("Disimpan")
                                << QString::fromUtf8(snackbar_hasil::kTeksDiantrekan) << QString();
    QTest::newRow("gagal") << HasilAksi::gagal(QStringLiteral("Nomor sudah dipakai")) << QStringLiteral("Disimpan")
                           << QString() << QStringLiteral("Nomor sudah dipakai");
}

void TstKitForm::formHasilTulisan()
{
    QFETCH(HasilAksi, hasil);
    QFETCH(QString, teksSukses);
    QFETCH(QString, bar);
    QFETCH(QString, banner);
    QWidget jendela;
    auto* hal = new HalamanForm(QStringLiteral("Uji"), QStringLiteral("Simpan"), &jendela);
    hal->setSimpanHasil([hasil] { return jawabHasil(hasil); }, teksSukses);
    jendela.show();
    MessageBarHost* host = MessageBarHost::dari(hal);
    host->bersihkan();
    QSignalSpy tersimpan(hal, &HalamanForm::tersimpan);
    QCOMPARE(QCoro::waitFor(hal->simpan()), hasil.ok());
    QCOMPARE(tersimpan.size(), hasil.ok() ? 1 : 0);
    const QList<MessageBarHost::Bar> terlihat = host->terlihat();
    if (bar.isEmpty()) {
        // Only the banner's own message may repeat as a bar (when the banner is out of view), never an outcome.
        for (const MessageBarHost::Bar& b : terlihat)
            QCOMPARE(b.teks, banner);
    } else {
        QCOMPARE(terlihat.size(), 1);
        QCOMPARE(terlihat.front().teks, bar);
    }
    if (!banner.isEmpty())
        QCOMPARE(hal->banner()->teks(), banner);
}

// The kit's form page refuses to save while an amount cannot be read, names the field and keeps everything; a
// hidden field plays no part.
void TstKitForm::formMenolakNominal()
{
    HalamanForm hal(QStringLiteral("Uji"));
    auto* a = new KolomRupiah(QStringLiteral("Debit"), nominal::Sen::Boleh);
    auto* b = new KolomAngka(QStringLiteral("Qty"));
    auto* tersembunyi = new KolomRupiah(QStringLiteral("Lain"));
    hal.tambah(a);
    hal.tambah(b);
    hal.tambah(tersembunyi);
    tersembunyi->setTeks(QStringLiteral("xx"));
    tersembunyi->hide();
    int disimpan = 0;
    hal.setSimpan([&disimpan] { return hitungSimpan(&disimpan); });
    hal.show();
    a->setTeks(QStringLiteral("1,500,000.75"));
    b->setTeks(QStringLiteral("2"));
    QSignalSpy tersimpan(&hal, &HalamanForm::tersimpan);
    QVERIFY(!QCoro::waitFor(hal.simpan()));
    QCOMPARE(disimpan, 0);
    QCOMPARE(hal.banner()->teks(), QStringLiteral("Debit: Tulis nominal seperti 1.500.000 atau 1.500.000,50"));
    QCOMPARE(a->teks(), QStringLiteral("1,500,000.75"));
    a->setTeks(QStringLiteral("1.500.000,75"));
    b->setTeks(QStringLiteral("1.500"));
    QVERIFY(!QCoro::waitFor(hal.simpan()));
    QCOMPARE(disimpan, 0);
    QVERIFY(hal.banner()->teks().startsWith(QStringLiteral("Qty: ")));
    b->setTeks(QStringLiteral("1,5"));
    QVERIFY(QCoro::waitFor(hal.simpan()));
    QCOMPARE(disimpan, 1);
    QCOMPARE(tersimpan.size(), 1);
    QCOMPARE(a->nilaiSen().value_or(-1), qint64(150000075));
    QCOMPARE(b->nilai(), 1.5);
}

void TstKitForm::rupiahTersimpan_data()
{
    QTest::addColumn<QVariant>("tersimpan"); // invalid: nothing stored
    QTest::addColumn<QString>("terlihat");
    QTest::addColumn<QString>("ketik"); // typed over the whole text; null: not typed
    QTest::addColumn<QString>("ganti"); // the text replaced without typing; null: not replaced
    QTest::addColumn<double>("nilai");
    QTest::addColumn<bool>("diubah");
    const QString tidak;
    QTest::newRow("desimal dikirim utuh")
        << QVariant(1500500.75) << "1.500.500,75" << tidak << tidak << 1500500.75 << false;
    QTest::newRow("bulat") << QVariant(400.0) << "400" << tidak << tidak << 400.0 << false;
    QTest::newRow("diketik") << QVariant(1500.4) << "1.500,4"
                             << "2.000" << tidak << 2000.0 << true;
    QTest::newRow("diketik sama") << QVariant(1500.0) << "1.500"
                                  << "1.500" << tidak << 1500.0 << true;
    QTest::newRow("teks diganti") << QVariant(1500500.75) << "1.500.500,75" << tidak << "1.600.000" << 1600000.0
                                  << true;
    QTest::newRow("negatif tetap selama kosong") << QVariant(-250.5) << "" << tidak << tidak << -250.5 << false;
    QTest::newRow("negatif lalu diketik") << QVariant(-250.5) << ""
                                          << "100" << tidak << 100.0 << true;
    QTest::newRow("melebihi batas tetap") << QVariant(1e18) << "" << tidak << tidak << 1e18 << false;
    QTest::newRow("bukan angka") << QVariant(qQNaN()) << "" << tidak << tidak << 0.0 << true;
    QTest::newRow("tidak ada") << QVariant() << "" << tidak << tidak << 0.0 << true;
}

void TstKitForm::rupiahTersimpan()
{
    QFETCH(QVariant, tersimpan);
    QFETCH(QString, terlihat);
    QFETCH(QString, ketik);
    QFETCH(QString, ganti);
    QFETCH(double, nilai);
    QFETCH(bool, diubah);
    KolomRupiahTersimpan k(QStringLiteral("Harga"));
    k.show();
    QVERIFY(QTest::qWaitForWindowExposed(&k));
    k.setTeks(QStringLiteral("999")); // what was shown before the stored amount plays no part
    // Whoever listens to the change reads the stored amount already.
    double dibacaSaatBerubah = -1;
    connect(&k, &KolomTeks::berubah, &k, [&] { dibacaSaatBerubah = k.nilaiReal(); });
    k.setTersimpan(tersimpan.isValid() ? std::optional<double>(tersimpan.toDouble()) : std::nullopt);
    QCOMPARE(k.teks(), terlihat);
    if (!diubah && !terlihat.isEmpty())
        QCOMPARE(dibacaSaatBerubah, nilai);
    if (!ketik.isNull()) {
        k.lineEdit()->selectAll();
        QTest::keyClick(k.lineEdit(), Qt::Key_Backspace);
        QTest::keyClicks(k.lineEdit(), ketik);
    }
    if (!ganti.isNull())
        k.lineEdit()->setText(ganti);
    QCOMPARE(k.nilaiReal(), nilai);
    QCOMPARE(k.diubah(), diubah);
    // Filled again, the new stored amount counts as untouched.
    k.setTersimpan(75.5);
    QCOMPARE(k.teks(), QStringLiteral("75,5"));
    QCOMPARE(k.nilaiReal(), 75.5);
    QVERIFY(!k.diubah());
    // Leaving it untouched neither rewrites it nor refuses its cents, in a field of whole rupiah.
    emit k.lineEdit()->editingFinished();
    QCOMPARE(k.teks(), QStringLiteral("75,5"));
    QVERIFY(k.error().isEmpty());
    QVERIFY(!k.periksaIsi());
    QVERIFY(!k.diubah());
}

void TstKitForm::angka_data()
{
    QTest::addColumn<QString>("ketik");
    QTest::addColumn<QString>("akhir"); // after editing ends
    QTest::addColumn<double>("nilai");
    QTest::addColumn<bool>("ditolak");
    QTest::newRow("desimal titik") << "12.5"
                                   << "12.5" << 12.5 << false;
    QTest::newRow("desimal koma") << "1,5"
                                  << "1.5" << 1.5 << false;
    QTest::newRow("ribuan dan desimal") << "1.500,25"
                                        << "1500.25" << 1500.25 << false;
    QTest::newRow("ribuan atau desimal ditolak") << "1.500"
                                                 << "1.500" << 0.0 << true;
    QTest::newRow("huruf ditolak") << "abc"
                                   << "abc" << 0.0 << true;
    QTest::newRow("titik saja ditolak") << "."
                                        << "." << 0.0 << true;
    QTest::newRow("minus ditolak") << "-2"
                                   << "-2" << 0.0 << true;
}

void TstKitForm::angka()
{
    QFETCH(QString, ketik);
    QFETCH(QString, akhir);
    QFETCH(double, nilai);
    QFETCH(bool, ditolak);
    KolomAngka k(QStringLiteral("Jumlah"));
    k.show();
    QVERIFY(QTest::qWaitForWindowExposed(&k));
    k.lineEdit()->setFocus();
    QTest::keyClicks(k.lineEdit(), ketik);
    QTest::keyClick(k.lineEdit(), Qt::Key_Return);
    QCOMPARE(k.teks(), akhir);
    QCOMPARE(k.nilai(), nilai);
    QCOMPARE(!k.error().isEmpty(), ditolak);
    QCOMPARE(k.periksaIsi().has_value(), ditolak);
}

// A whole number typed by people is read or refused at the field, never read as 0; a stored value typed over is
// no longer sent.
void TstKitForm::bulatKetik_data()
{
    QTest::addColumn<QString>("ketik");
    QTest::addColumn<QString>("akhir");
    QTest::addColumn<QString>("kirim");
    QTest::addColumn<bool>("ditolak");
    QTest::newRow("bulat") << "25"
                           << "25"
                           << "25" << false;
    QTest::newRow("ribuan") << "1.200"
                            << "1200"
                            << "1200" << false;
    QTest::newRow("desimal") << "2,5"
                             << "2,5"
                             << "null" << true;
    QTest::newRow("dengan kata") << "25 orang"
                                 << "25 orang"
                                 << "null" << true;
    QTest::newRow("huruf") << "15a"
                           << "15a"
                           << "null" << true;
    QTest::newRow("kosong") << ""
                            << ""
                            << "null" << false;
}

void TstKitForm::bulatKetik()
{
    QFETCH(QString, ketik);
    QFETCH(QString, akhir);
    QFETCH(QString, kirim);
    QFETCH(bool, ditolak);
    KolomBulat k(QStringLiteral("Peserta"));
    k.setTersimpan(Json(7));
    k.show();
    QVERIFY(QTest::qWaitForWindowExposed(&k));
    k.lineEdit()->setFocus();
    k.lineEdit()->selectAll();
    QTest::keyClick(k.lineEdit(), Qt::Key_Delete);
    QTest::keyClicks(k.lineEdit(), ketik);
    QTest::keyClick(k.lineEdit(), Qt::Key_Return);
    QCOMPARE(k.teks(), akhir);
    QCOMPARE(QString::fromStdString(k.kirim().dump()), kirim);
    QCOMPARE(!k.error().isEmpty(), ditolak);
    QCOMPARE(k.periksaIsi().has_value(), ditolak);
    QCOMPARE(k.nilai().has_value(), kirim != QLatin1String("null"));
}

// A range holds for what is typed: outside it the field refuses with the range, never a clamped or 0 value; a stored
// value outside it is given back untouched.
void TstKitForm::bulatRentang()
{
    KolomBulat k(QStringLiteral("Tanggal tagih"));
    k.setRentang(1, 28);
    k.setTersimpan(Json(31));
    QVERIFY(!k.periksaIsi());
    QCOMPARE(QString::fromStdString(k.kirim().dump()), QStringLiteral("31"));
    k.show();
    QVERIFY(QTest::qWaitForWindowExposed(&k));
    for (const char* salah : {"29", "0", "31"}) {
        k.lineEdit()->setFocus();
        k.lineEdit()->selectAll();
        QTest::keyClick(k.lineEdit(), Qt::Key_Delete);
        QTest::keyClicks(k.lineEdit(), QString::fromLatin1(salah));
        QTest::keyClick(k.lineEdit(), Qt::Key_Return);
        QCOMPARE(k.error(), QStringLiteral("Isi 1 sampai 28"));
        QCOMPARE(k.periksaIsi(), std::optional<QString>(QStringLiteral("Isi 1 sampai 28")));
        QVERIFY(k.kirim().is_null());
    }
    QTest::keyClick(k.lineEdit(), Qt::Key_Backspace);
    QTest::keyClick(k.lineEdit(), Qt::Key_Backspace);
    QTest::keyClicks(k.lineEdit(), QStringLiteral("28"));
    QVERIFY(k.error().isEmpty());
    QVERIFY(!k.periksaIsi());
    QCOMPARE(QString::fromStdString(k.kirim().dump()), QStringLiteral("28"));
}

void TstKitForm::teksBanyakBarisDanMaks()
{
    KolomTeks usulan(QStringLiteral("Usulan"), {}, 3);
    usulan.setMaks(10);
    QVERIFY(usulan.textEdit());
    usulan.setTeks(QStringLiteral("0123456789abc"));
    QCOMPARE(usulan.teks(), QStringLiteral("0123456789abc")); // a value given is kept whole
    QSignalSpy berubah(&usulan, &KolomTeks::berubah);
    usulan.setTeks(QStringLiteral("baru"));
    QVERIFY(!berubah.isEmpty());
    usulan.setError(QStringLiteral("<b>Wajib</b>"));
    auto* err = usulan.findChild<QLabel*>(QStringLiteral("kolomError"));
    QCOMPARE(err->textFormat(), Qt::PlainText);
    QCOMPARE(err->text(), QStringLiteral("<b>Wajib</b>"));
    QCOMPARE(usulan.teks(), QStringLiteral("baru")); // an error never clears what was typed
}

// The limit holds for typing and pasting: a text typed never grows past the limit, nor past a longer stored
// text; a stored text left as it is may be saved, one changed past the limit says why it cannot.
void TstKitForm::batasKetik_data()
{
    QTest::addColumn<int>("baris");
    QTest::addColumn<QString>("awal");   // given by setTeks
    QTest::addColumn<int>("hapus");      // Backspace presses at the end first
    QTest::addColumn<QString>("ketik");  // then typed at the end
    QTest::addColumn<QString>("tempel"); // then pasted over the whole text; null: nothing pasted
    QTest::addColumn<QString>("hasil");
    QTest::addColumn<QString>("pesan"); // periksaPanjang; empty: none
    const QString tidak;
    for (int baris : {1, 3}) {
        const char* n = baris == 1 ? "satu baris: " : "banyak baris: ";
        QTest::addRow("%sketik di bawah batas", n) << baris << "" << 0 << "abc" << tidak << "abc"
                                                   << "";
        QTest::addRow("%sketik melewati batas dipotong", n) << baris << "" << 0 << "abcdefg" << tidak << "abcde"
                                                            << "";
        QTest::addRow("%stempel melewati batas dipotong", n) << baris << "ab" << 0 << ""
                                                             << "0123456789"
                                                             << "01234"
                                                             << "";
        QTest::addRow("%stersimpan panjang tetap", n) << baris << "0123456789" << 0 << "" << tidak << "0123456789"
                                                      << "";
        QTest::addRow("%stersimpan panjang tak bisa bertambah", n)
            << baris << "0123456789" << 0 << "xy" << tidak << "0123456789"
            << "";
        QTest::addRow("%stersimpan panjang diubah: pesan", n)
            << baris << "0123456789" << 1 << "" << tidak << "012345678"
            << "Nomor blanko paling banyak 5 karakter (sekarang 9)";
        QTest::addRow("%sketik setelah dihapus tetap ditahan", n)
            << baris << "0123456789" << 2 << "xy" << tidak << "01234567"
            << "Nomor blanko paling banyak 5 karakter (sekarang 8)";
        QTest::addRow("%sdipendekkan sampai batas", n) << baris << "0123456789" << 5 << "" << tidak << "01234"
                                                       << "";
    }
}

void TstKitForm::batasKetik()
{
    QFETCH(int, baris);
    QFETCH(QString, awal);
    QFETCH(int, hapus);
    QFETCH(QString, ketik);
    QFETCH(QString, tempel);
    QFETCH(QString, hasil);
    QFETCH(QString, pesan);
    KolomTeks k(QStringLiteral("Nomor blanko"), {}, baris);
    k.setMaks(5);
    k.setTeks(awal);
    QCOMPARE(k.teks(), awal);
    k.show();
    QVERIFY(QTest::qWaitForWindowExposed(&k));
    QWidget* e = k.editor();
    e->setFocus();
    if (auto* le = k.lineEdit())
        le->end(false);
    else
        k.textEdit()->moveCursor(QTextCursor::End);
    for (int i = 0; i < hapus; ++i)
        QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, ketik);
    if (!tempel.isNull()) {
        QGuiApplication::clipboard()->setText(tempel);
        QTest::keySequence(e, QKeySequence::SelectAll);
        QTest::keySequence(e, QKeySequence::Paste);
    }
    QCOMPARE(k.teks(), hasil);
    QCOMPARE(k.periksaPanjang().value_or(QString()), pesan);
    // Shown under the field until the text is short enough again.
    QCOMPARE(k.tandaiPanjang().value_or(QString()), pesan);
    QCOMPARE(k.error(), pesan);
    if (!pesan.isEmpty()) {
        while (k.teks().size() > 5)
            QTest::keyClick(e, Qt::Key_Backspace);
        QCOMPARE(k.error(), QString());
        QVERIFY(!k.periksaPanjang());
    }
}

// No field changes a stored value the user does not touch: shown, focused, left and read back, every kind of
// field hands back what it was filled with (a text past its limit, a date in another writing or with a time,
// decimals, an amount with cents) and a field that may not be emptied offers no clear button.
void TstKitForm::tersimpanUtuh_data()
{
    QTest::addColumn<QString>("jenis");
    QTest::addColumn<QString>("tersimpan");
    QTest::addColumn<QString>("tampil");
    QTest::addColumn<QString>("kirim");
    QTest::newRow("teks melewati batas") << "teks" << QString(45, QLatin1Char('7')) << QString(45, QLatin1Char('7'))
                                         << QString(45, QLatin1Char('7'));
    QTest::newRow("teks banyak baris melewati batas")
        << "teksBaris" << QStringLiteral("baris satu\nbaris dua yang panjang sekali")
        << QStringLiteral("baris satu\nbaris dua yang panjang sekali")
        << QStringLiteral("baris satu\nbaris dua yang panjang sekali");
    QTest::newRow("tanggal ISO") << "tanggal"
                                 << "2024-01-31"
                                 << "31/01/2024"
                                 << "2024-01-31";
    QTest::newRow("tanggal dengan jam") << "tanggal"
                                        << "2024-01-31 08:00:00"
                                        << "31/01/2024"
                                        << "2024-01-31 08:00:00";
    QTest::newRow("tanggal tulisan lain") << "tanggal"
                                          << "31/01/2024"
                                          << "31/01/2024"
                                          << "31/01/2024";
    QTest::newRow("tanggal di luar batas") << "tanggal"
                                           << "2010-06-01"
                                           << "01/06/2010"
                                           << "2010-06-01";
    QTest::newRow("tanggal wajib") << "tanggalWajib"
                                   << "31/01/2024"
                                   << "31/01/2024"
                                   << "31/01/2024";
    QTest::newRow("angka desimal") << "angka"
                                   << "10.5"
                                   << "10.5"
                                   << "10.5";
    QTest::newRow("angka kecil") << "angka"
                                 << "0.125"
                                 << "0.125"
                                 << "0.125";
    QTest::newRow("rupiah bersen") << "rupiah"
                                   << "1500500.75"
                                   << "1.500.500,75"
                                   << "1500500.75";
    QTest::newRow("rupiah nol") << "rupiah"
                                << "0"
                                << "0"
                                << "0.0";
    QTest::newRow("angka banyak desimal") << "angka"
                                          << "0.3333333333"
                                          << "0.3333333333"
                                          << "0.3333333333";
    QTest::newRow("angka tiga desimal") << "angka"
                                        << "1.125"
                                        << "1.1250"
                                        << "1.125";
    QTest::newRow("rupiah bulat dengan sen tersimpan") << "rupiahBulat"
                                                       << "150000.5"
                                                       << "150.000,5"
                                                       << "150000.5";
    QTest::newRow("rupiah banyak desimal") << "rupiahBulat"
                                           << "1250000.4444"
                                           << "1.250.000,4444"
                                           << "1250000.4444";
    QTest::newRow("bulat nol") << "bulat"
                               << "0"
                               << "0"
                               << "0";
    QTest::newRow("bulat tersimpan desimal") << "bulat"
                                             << "2.5"
                                             << "2.5"
                                             << "2.5";
    QTest::newRow("bulat tersimpan teks") << "bulatTeks"
                                          << "15"
                                          << "15"
                                          << "15";
}

void TstKitForm::tersimpanUtuh()
{
    QFETCH(QString, jenis);
    QFETCH(QString, tersimpan);
    QFETCH(QString, tampil);
    QFETCH(QString, kirim);
    QWidget w;
    auto* v = new QVBoxLayout(&w);
    auto* lain = new QLineEdit;
    v->addWidget(lain);
    KolomTeks* kolom = nullptr;
    KolomTanggal* tanggal = nullptr;
    KolomAngka* angka = nullptr;
    KolomRupiahTersimpan* rupiah = nullptr;
    KolomBulat* bulat = nullptr;
    if (jenis.startsWith(QLatin1String("teks"))) {
        kolom = new KolomTeks(QStringLiteral("Nomor"), {}, jenis == QLatin1String("teksBaris") ? 3 : 1);
        kolom->setMaks(20);
        kolom->setTeks(tersimpan);
    } else if (jenis.startsWith(QLatin1String("tanggal"))) {
        kolom = tanggal = new KolomTanggal(QStringLiteral("Tanggal"));
        tanggal->setBatas(QDate(2015, 1, 1), QDate(2035, 1, 1));
        tanggal->setBolehKosong(jenis != QLatin1String("tanggalWajib"));
        tanggal->setTersimpan(tersimpan);
    } else if (jenis == QLatin1String("angka")) {
        kolom = angka = new KolomAngka(QStringLiteral("Qty"));
        angka->setTersimpan(tersimpan.toDouble());
    } else if (jenis.startsWith(QLatin1String("bulat"))) {
        kolom = bulat = new KolomBulat(QStringLiteral("Peserta"));
        bulat->setTersimpan(jenis == QLatin1String("bulatTeks") ? Json(tersimpan.toStdString())
                                                                : *json::parse(tersimpan.toUtf8()));
    } else {
        // A whole-rupiah field still shows and sends back stored cents; only typed cents are refused.
        kolom = rupiah = new KolomRupiahTersimpan(
            QStringLiteral("Harga"), jenis == QLatin1String("rupiahBulat") ? nominal::Sen::Tanpa : nominal::Sen::Boleh);
        rupiah->setTersimpan(tersimpan.toDouble());
    }
    v->addWidget(kolom);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The user passes through the field without changing it.
    kolom->editor()->setFocus();
    QTest::keyClick(kolom->editor(), Qt::Key_End);
    lain->setFocus();
    QCOMPARE(kolom->teks(), tampil);
    QVERIFY(!kolom->periksaPanjang());
    QVERIFY(!kolom_teks::periksaSemua(&w));
    if (tanggal) {
        QCOMPARE(tanggal->kirim(), kirim);
        QToolButton* kosongkan = nullptr;
        for (QToolButton* t : tanggal->findChildren<QToolButton*>())
            if (t->toolTip() == QStringLiteral("Kosongkan tanggal"))
                kosongkan = t;
        QVERIFY(kosongkan);
        QCOMPARE(kosongkan->isVisibleTo(tanggal), jenis != QLatin1String("tanggalWajib"));
    } else if (angka) {
        QCOMPARE(angka->nilai(), kirim.toDouble());
        QCOMPARE(QString::fromStdString(Json(angka->nilai()).dump()), kirim);
    } else if (bulat) {
        QCOMPARE(QString::fromStdString(bulat->kirim().dump()), kirim);
    } else if (rupiah) {
        QCOMPARE(QString::fromStdString(Json(rupiah->nilaiReal()).dump()), kirim);
        QCOMPARE(rupiah->nilaiReal(), kirim.toDouble());
        QVERIFY(!rupiah->diubah());
    } else {
        QCOMPARE(kolom->teks(), kirim);
    }
}

// A save refuses a text changed past its field's limit (the field and the banner say why) and never runs; a
// stored text left as it is saves.
void TstKitForm::simpanMenolakTeksTerlaluPanjang_data()
{
    QTest::addColumn<bool>("diubah");
    QTest::newRow("tersimpan tidak diubah") << false;
    QTest::newRow("diubah tetap terlalu panjang") << true;
}

void TstKitForm::simpanMenolakTeksTerlaluPanjang()
{
    QFETCH(bool, diubah);
    HalamanForm hal(QStringLiteral("Ubah"));
    auto* kolom = new KolomTeks(QStringLiteral("Nomor blanko"));
    kolom->setMaks(40);
    kolom->setTeks(QString(45, QLatin1Char('9')));
    hal.tambah(kolom);
    int dipanggil = 0;
    hal.setSimpan([&dipanggil] {
        ++dipanggil;
        return simpanBerhasil();
    });
    hal.show();
    QVERIFY(QTest::qWaitForWindowExposed(&hal));
    if (diubah) {
        kolom->lineEdit()->setFocus();
        kolom->lineEdit()->end(false);
        QTest::keyClick(kolom->lineEdit(), Qt::Key_Backspace);
    }
    const QString pesan = diubah ? QStringLiteral("Nomor blanko paling banyak 40 karakter (sekarang 44)") : QString();
    auto hasil = kit_tes::mulai(hal.simpan());
    QTRY_VERIFY(hasil->selesai);
    QCOMPARE(*hasil->hasil, !diubah);
    QCOMPARE(dipanggil, diubah ? 0 : 1);
    QCOMPARE(hal.banner()->teks(), pesan);
    QCOMPARE(kolom->error(), pesan);
    QCOMPARE(kolom->teks().size(), diubah ? 44 : 45); // nothing typed is lost
}

void TstKitForm::pilihan()
{
    const Json sumber = *json::parse(QByteArrayLiteral(
        R"([{"kode":"KTR","nama":"Kantor"},{"kode":"WUN","nama":"Wulan"},{"nama":"tanpa kode"},{"kode":"JEB"}])"));
    auto opsi = KolomPilihan::dariBaris(sumber);
    QCOMPARE(opsi.size(), std::size_t(3));
    QCOMPARE(opsi[2], (OpsiPilihan{QStringLiteral("JEB"), QStringLiteral("JEB")}));
    const Json user = *json::parse(QByteArrayLiteral(R"([{"id":7,"nama":"Ani"}])"));
    QCOMPARE(KolomPilihan::dariBaris(user, "id", "nama").front(),
             (OpsiPilihan{QStringLiteral("7"), QStringLiteral("Ani")}));
    QCOMPARE(KolomPilihan::dariBaris(Json::object()).size(), std::size_t(0));

    KolomPilihan k(QStringLiteral("Sumber dana"));
    QSignalSpy dipilih(&k, &KolomPilihan::dipilih);
    k.setOpsi(opsi);
    QVERIFY(!k.kode());
    k.pilih(QStringLiteral("WUN"));
    QCOMPARE(k.kode(), std::optional<QString>(QStringLiteral("WUN")));
    QCOMPARE(k.nama(), QStringLiteral("Wulan"));
    // Reloading the options keeps the user's choice while it is still offered...
    dipilih.clear();
    k.setOpsi({{QStringLiteral("WUN"), QStringLiteral("Wulan U.")}, {QStringLiteral("KTR"), QStringLiteral("Kantor")}});
    QCOMPARE(k.kode(), std::optional<QString>(QStringLiteral("WUN")));
    QVERIFY(dipilih.isEmpty());
    // ...and says so when it is not.
    k.setOpsi({{QStringLiteral("KTR"), QStringLiteral("Kantor")}});
    QVERIFY(!k.kode());
    QCOMPARE(dipilih.size(), 1);
    k.pilih(std::nullopt);
    QVERIFY(!k.kode());
}

void TstKitForm::pilihanKodeTersimpan_data()
{
    QTest::addColumn<QString>("teksKosong"); // the "nothing chosen" row, or none
    QTest::addColumn<QString>("nama");       // the stored value's label as given
    QTest::addColumn<QString>("terlihat");
    QTest::newRow("dengan nama") << "-"
                                 << "Tol Lama"
                                 << "Tol Lama";
    QTest::newRow("tanpa nama") << "-"
                                << ""
                                << "TC009";
    QTest::newRow("tanpa baris kosong") << ""
                                        << ""
                                        << "TC009";
}

// A stored code the options lack is kept as an option of its own and handed back unchanged.
void TstKitForm::pilihanKodeTersimpan()
{
    QFETCH(QString, teksKosong);
    QFETCH(QString, nama);
    QFETCH(QString, terlihat);
    const std::vector<OpsiPilihan> opsi{{QStringLiteral("TC004"), QStringLiteral("Tol")},
                                        {QStringLiteral("KN001"), QStringLiteral("Snack")}};
    KolomPilihan k(QStringLiteral("Kategori"), teksKosong);
    k.setOpsi(opsi);
    QSignalSpy dipilih(&k, &KolomPilihan::dipilih);
    k.pilih(QStringLiteral("TC009"), nama);
    QCOMPARE(k.kode(), std::optional<QString>(QStringLiteral("TC009")));
    QCOMPARE(k.nama(), terlihat);
    QCOMPARE(dipilih.size(), 1);
    const int baris = static_cast<int>(opsi.size()) + (teksKosong.isEmpty() ? 0 : 1) + 1;
    QCOMPARE(k.comboBox()->count(), baris);
    QCOMPARE(k.opsi(), opsi); // the offered options stay as given

    // Reloading options that still lack it keeps it; the user may choose another and come back.
    k.setOpsi(opsi);
    QCOMPARE(k.kode(), std::optional<QString>(QStringLiteral("TC009")));
    k.comboBox()->setCurrentIndex(k.comboBox()->findData(QStringLiteral("KN001")));
    QCOMPARE(k.kode(), std::optional<QString>(QStringLiteral("KN001")));
    k.comboBox()->setCurrentIndex(k.comboBox()->findData(QStringLiteral("TC009")));
    QCOMPARE(k.kode(), std::optional<QString>(QStringLiteral("TC009")));

    // Once it is offered, it stands once, under the offered label.
    k.setOpsi({{QStringLiteral("TC009"), QStringLiteral("Tol Baru")}});
    QCOMPARE(k.kode(), std::optional<QString>(QStringLiteral("TC009")));
    QCOMPARE(k.nama(), QStringLiteral("Tol Baru"));
    QCOMPARE(k.comboBox()->count(), teksKosong.isEmpty() ? 1 : 2);
}

// A wheel turned over a closed drop-down leaves the choice as it was and is handed on (not accepted), so Qt gives
// it to the page around it, which scrolls.
// A choice field whose load failed says so under itself (the error, or the fallback when the error is empty) with
// "Coba lagi", keeps the stored choice, and a save that needs a choice names the failed load; "Coba lagi" loads
// again and a good reply clears it.
void TstKitForm::pilihanGagalMuat_data()
{
    QTest::addColumn<QByteArray>("balasan");
    QTest::addColumn<QString>("gagal"); // empty: the load succeeded
    const QByteArray baik = R"({"ok": true, "data": [{"kode": "V1", "nama": "Vendor Satu"}]})";
    QTest::newRow("berhasil") << baik << QString();
    QTest::newRow("galat server") << QByteArray(R"({"ok": false, "error": "Server sibuk"})") << "Server sibuk";
    QTest::newRow("galat kosong") << QByteArray(R"({"ok": false, "error": "  "})") << "Gagal memuat daftar vendor";
    QTest::newRow("galat null") << QByteArray(R"({"ok": false, "error": null})") << "Gagal memuat daftar vendor";
    QTest::newRow("bukan objek") << QByteArray("[]") << "Gagal memuat daftar vendor";
}

void TstKitForm::pilihanGagalMuat()
{
    QFETCH(QByteArray, balasan);
    QFETCH(QString, gagal);
    const QByteArray baik = R"({"ok": true, "data": [{"kode": "V1", "nama": "Vendor Satu"}]})";
    std::vector<Json> antrean{json::parse(balasan).value(), json::parse(baik).value()};
    int dimuat = 0;
    KolomPilihan k(QStringLiteral("Vendor"));
    k.setMuatOpsi(
        [&antrean, &dimuat] {
            const Json r = antrean.at(static_cast<std::size_t>(std::min(dimuat, 1)));
            ++dimuat;
            return balasanPilihan(r, 0);
        },
        {}, QStringLiteral("Gagal memuat daftar vendor"));
    k.pilih(QStringLiteral("V9"), QStringLiteral("Vendor Lama"));
    k.show();
    auto janji = kit_tes::mulai(k.muatOpsi());
    QTRY_VERIFY(janji->selesai);
    QCOMPARE(dimuat, 1);
    QCOMPARE(k.kode(), std::optional<QString>(QStringLiteral("V9"))); // the stored choice stays either way
    auto* teks = k.findChild<QLabel*>(QStringLiteral("teksGagalMuat"));
    auto* coba = k.findChild<QPushButton*>(QStringLiteral("tombolCobaLagi"));
    k.pilih(std::nullopt);
    if (gagal.isEmpty()) {
        QVERIFY(!k.gagalMuat());
        QVERIFY(!teks || !teks->isVisible());
        QCOMPARE(k.opsi().size(), std::size_t(1));
        QCOMPARE(k.pesanWajib(QStringLiteral("Vendor wajib dipilih")), QStringLiteral("Vendor wajib dipilih"));
        return;
    }
    QCOMPARE(k.gagalMuat(), std::optional<QString>(gagal));
    QVERIFY(teks && teks->isVisible());
    QCOMPARE(teks->text(), gagal);
    const QString cadangan = QStringLiteral("Gagal memuat daftar vendor");
    QCOMPARE(k.pesanWajib(QStringLiteral("Vendor wajib dipilih")),
             gagal == cadangan ? cadangan : cadangan + QStringLiteral(": ") + gagal);
    QVERIFY(coba && coba->isVisible() && coba->isEnabled());
    coba->click();
    QTRY_COMPARE(dimuat, 2);
    QTRY_VERIFY(!k.gagalMuat());
    QVERIFY(!teks->isVisible());
    QCOMPARE(k.opsi(), (std::vector<OpsiPilihan>{{QStringLiteral("V1"), QStringLiteral("Vendor Satu")}}));
}

// Overlapping loads of a choice field: the newest started decides, an older reply that comes later is dropped.
void TstKitForm::pilihanMuatTerbaru()
{
    KolomPilihan k(QStringLiteral("Vendor"));
    int ke = 0;
    k.setMuatOpsi(
        [&ke] {
            ++ke;
            // The first load answers late with the old list, the second at once with the new one.
            const Json r =
                ke == 1
                    ? json::parse(QByteArray(R"({"ok": true, "data": [{"kode": "LAMA", "nama": "Lama"}]})")).value()
                    : json::parse(QByteArray(R"({"ok": true, "data": [{"kode": "BARU", "nama": "Baru"}]})")).value();
            return balasanPilihan(r, ke == 1 ? 150 : 0);
        },
        {}, QStringLiteral("Gagal memuat daftar vendor"));
    auto pertama = kit_tes::mulai(k.muatOpsi());
    auto kedua = kit_tes::mulai(k.muatOpsi());
    QTRY_VERIFY(pertama->selesai && kedua->selesai);
    QVERIFY(!pertama->hasil->has_value());
    QVERIFY(kedua->hasil->has_value());
    QCOMPARE(k.opsi(), (std::vector<OpsiPilihan>{{QStringLiteral("BARU"), QStringLiteral("Baru")}}));
}

void TstKitForm::pilihanRodaUntukHalaman()
{
    QScrollArea gulir;
    auto* isi = new QWidget;
    auto* v = new QVBoxLayout(isi);
    auto* k = new KolomPilihan(QStringLiteral("Jenis Request"), QString());
    k->setOpsi({{QStringLiteral("BAYAR"), QStringLiteral("BAYAR")},
                {QStringLiteral("REIMBURSE"), QStringLiteral("REIMBURSE")},
                {QStringLiteral("BELI"), QStringLiteral("BELI")}});
    k->pilih(QStringLiteral("BAYAR"));
    v->addWidget(k);
    v->addSpacing(2000);
    gulir.setWidget(isi);
    gulir.setWidgetResizable(true);
    gulir.resize(400, 300);
    gulir.show();
    QVERIFY(QTest::qWaitForWindowExposed(&gulir));
    QSignalSpy dipilih(k, &KolomPilihan::dipilih);
    QComboBox* combo = k->comboBox();
    const QPoint tengah = combo->rect().center();
    for (const int arah : {-120, -120, 120, -120}) {
        QWheelEvent roda(tengah, combo->mapToGlobal(tengah), QPoint(), QPoint(0, arah), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        QApplication::sendEvent(combo, &roda);
        QVERIFY(!roda.isAccepted());
    }
    QCOMPARE(k->kode(), std::optional<QString>(QStringLiteral("BAYAR")));
    QVERIFY(dipilih.isEmpty());
    QCOMPARE(combo->focusPolicy(), Qt::StrongFocus);
}

// The open list shows ten rows (the rest scroll into view) in the theme's colours.
void TstKitForm::pilihanDaftarTerbuka()
{
    QWidget w;
    auto* v = new QVBoxLayout(&w);
    auto* k = new KolomPilihan(QStringLiteral("Status"), QStringLiteral("Semua"));
    std::vector<OpsiPilihan> opsi;
    for (int i = 1; i <= 14; ++i)
        opsi.push_back({QString::number(i), QStringLiteral("Status %1").arg(i)});
    opsi.push_back({QStringLiteral("DITOLAK"), QStringLiteral("DITOLAK")});
    k->setOpsi(opsi);
    v->addWidget(k);
    v->addStretch();
    w.resize(400, 200);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QComboBox* combo = k->comboBox();
    combo->showPopup();
    QAbstractItemView* daftar = combo->view();
    QTRY_VERIFY(daftar->isVisible());
    const int tinggiBaris = daftar->sizeHintForRow(0);
    QVERIFY(tinggiBaris > 0);
    const int terlihat = daftar->viewport()->height() / tinggiBaris;
    QVERIFY2(terlihat >= 9 && terlihat <= 10, qPrintable(QString::number(terlihat)));
    QVERIFY(daftar->verticalScrollBar()->maximum() > 0);
    // The last rows are reached by scrolling the list.
    daftar->scrollTo(daftar->model()->index(combo->count() - 1, 0));
    QVERIFY(daftar->visualRect(daftar->model()->index(combo->count() - 1, 0)).intersects(daftar->viewport()->rect()));
    // A row that is neither chosen nor under the pointer has the page's surface colour.
    const QImage gambar = daftar->viewport()->grab().toImage();
    const QRect baris = daftar->visualRect(daftar->model()->index(combo->count() - 3, 0));
    QCOMPARE(gambar.pixelColor(baris.right() - 4, baris.center().y()), theme::c(theme::warna::permukaan));
    combo->hidePopup();
}

void TstKitForm::tanggal()
{
    KolomTanggal t(QStringLiteral("Tanggal"));
    QVERIFY(t.iso().isEmpty());
    t.setTanggal(QDate(2025, 3, 7));
    QCOMPARE(t.teks(), QStringLiteral("07/03/2025"));
    QCOMPARE(t.iso(), QStringLiteral("2025-03-07"));
    t.show();
    QVERIFY(QTest::qWaitForWindowExposed(&t));
    t.bukaKalender();
    QTRY_VERIFY(t.kalender()->isVisible());
    emit t.kalender()->clicked(QDate(2025, 4, 1));
    QCOMPARE(t.iso(), QStringLiteral("2025-04-01"));
    QVERIFY(!t.kalender()->isVisible());
    t.setTanggal(std::nullopt);
    QVERIFY(t.teks().isEmpty());

    KolomRentangTanggal r;
    r.dari()->setTanggal(QDate(2025, 3, 10));
    r.sampai()->setTanggal(QDate(2025, 3, 1)); // an end before the start pulls the start back
    QCOMPARE(r.dari()->iso(), QStringLiteral("2025-03-01"));
    r.dari()->setTanggal(QDate(2025, 3, 20)); // a start after the end pushes the end on
    QCOMPARE(r.sampai()->iso(), QStringLiteral("2025-03-20"));
}

// Limits bound what the calendar offers; a stored date outside them stays as it is until a new one is picked.
void TstKitForm::tanggalTersimpanDiLuarBatas()
{
    KolomTanggal t(QStringLiteral("Mulai"));
    t.setTanggal(QDate(2024, 3, 10));
    t.setBatas(QDate(2025, 1, 1), QDate(2028, 1, 1));
    QCOMPARE(t.iso(), QStringLiteral("2024-03-10"));
    QCOMPARE(t.teks(), QStringLiteral("10/03/2024"));
    t.setTanggal(QDate(2029, 5, 1));
    QCOMPARE(t.iso(), QStringLiteral("2029-05-01"));
    QCOMPARE(t.kalender()->minimumDate(), QDate(2025, 1, 1));
    QCOMPARE(t.kalender()->maximumDate(), QDate(2028, 1, 1));
    t.show();
    QVERIFY(QTest::qWaitForWindowExposed(&t));
    t.bukaKalender();
    QTRY_VERIFY(t.kalender()->isVisible());
    emit t.kalender()->clicked(QDate(2025, 2, 3));
    QCOMPARE(t.iso(), QStringLiteral("2025-02-03"));
}

using LangkahBatas = QList<QPair<QDate, QDate>>;

void TstKitForm::batasSebelumKalenderDibuat_data()
{
    // Limit calls in order, each {min, max} (an invalid date leaves that limit alone).
    QTest::addColumn<LangkahBatas>("langkah");
    const QDate jan1(2025, 1, 1), mar1(2025, 3, 1), jun1(2025, 6, 1);
    QTest::newRow("both") << LangkahBatas{{jan1, jun1}};
    QTest::newRow("min past the max") << LangkahBatas{{jan1, mar1}, {jun1, QDate()}};
    QTest::newRow("max before the min") << LangkahBatas{{mar1, jun1}, {QDate(), jan1}};
    QTest::newRow("min only, then max") << LangkahBatas{{mar1, QDate()}, {QDate(), jun1}};
}

// The calendar is made when first used: limits given before that end up as the calendar itself keeps them when
// given to it one after the other.
void TstKitForm::batasSebelumKalenderDibuat()
{
    QFETCH(LangkahBatas, langkah);
    QCalendarWidget acuan;
    KolomTanggal lambat(QStringLiteral("Mulai"));
    KolomTanggal awal(QStringLiteral("Mulai"));
    QVERIFY(awal.kalender());
    for (const auto& [min, maks] : langkah) {
        if (min.isValid())
            acuan.setMinimumDate(min);
        if (maks.isValid())
            acuan.setMaximumDate(maks);
        lambat.setBatas(min, maks);
        awal.setBatas(min, maks);
    }
    for (KolomTanggal* k : {&lambat, &awal}) {
        QCOMPARE(k->kalender()->minimumDate(), acuan.minimumDate());
        QCOMPARE(k->kalender()->maximumDate(), acuan.maximumDate());
    }
}

void TstKitForm::centangDanChip()
{
    BarisCentang c(QStringLiteral("Sudah termasuk PPN"), QStringLiteral("11%"));
    c.show();
    QVERIFY(QTest::qWaitForWindowExposed(&c));
    QTest::mouseClick(&c, Qt::LeftButton, {}, QPoint(c.width() - 5, c.height() / 2)); // anywhere on the row
    QVERIFY(c.dicentang());

    const std::vector<OpsiPilihan> opsi{{QStringLiteral("RENDAH"), QStringLiteral("Rendah")},
                                        {QStringLiteral("SEDANG"), QStringLiteral("Sedang")},
                                        {QStringLiteral("TINGGI"), QStringLiteral("Tinggi")}};
    BarisChip satu(opsi);
    auto chips = satu.findChildren<QPushButton*>();
    QCOMPARE(chips.size(), 3);
    chips[0]->click();
    chips[2]->click();
    QCOMPARE(satu.terpilih(), QStringList{QStringLiteral("TINGGI")});
    chips[2]->click();
    QVERIFY(!satu.kode());
    BarisChip banyak(opsi, true);
    banyak.pilih({QStringLiteral("RENDAH"), QStringLiteral("TINGGI")});
    QCOMPARE(banyak.terpilih(), (QStringList{QStringLiteral("RENDAH"), QStringLiteral("TINGGI")}));
}

void TstKitForm::labelLayar()
{
    // A sample screen: app bar, fields (one without a label), buttons, tabs, a check row, an icon button,
    // a hidden part and an over-long label.
    QWidget layar;
    auto* l = new QVBoxLayout(&layar);
    auto* bar = new AppBar(QStringLiteral("Buat  Request\n"));
    bar->tambahAksiIkon(QStringLiteral("refresh"), QStringLiteral("Muat ulang"));
    l->addWidget(bar);
    l->addWidget(new KolomTeks(QStringLiteral("Vendor"), QStringLiteral("Nama vendor")));
    l->addWidget(new KolomTeks(QString(), QStringLiteral("Cari nomor")));
    l->addWidget(new KolomRupiah(QStringLiteral("Nominal")));
    l->addWidget(new KolomPilihan(QStringLiteral("Sumber dana")));
    auto* tab = new Tab;
    tab->addTab(new QWidget, QStringLiteral("Menunggu"));
    tab->addTab(new QWidget, QStringLiteral("&Selesai"));
    l->addWidget(tab);
    l->addWidget(new BarisCentang(QStringLiteral("Bayar tunai")));
    l->addWidget(tombol::buat(QStringLiteral("Simpan"), tombol::Gaya::Raised, QStringLiteral("save")));
    auto* tersembunyi = new QWidget;
    auto* th = new QVBoxLayout(tersembunyi);
    th->addWidget(new KolomTeks(QStringLiteral("Tidak terlihat")));
    tersembunyi->hide();
    l->addWidget(tersembunyi);
    l->addWidget(new KolomTeks(QString(80, QLatin1Char('a'))));
    l->addWidget(new KolomTeks(QString(81, QLatin1Char('b'))));
    const QStringList harap{
        QStringLiteral("Judul: Buat Request"), QStringLiteral("Kolom: Vendor"),
        QStringLiteral("Kolom: Cari nomor"),   QStringLiteral("Kolom: Nominal"),
        QStringLiteral("Kolom: Sumber dana"),  QStringLiteral("Tab: Menunggu"),
        QStringLiteral("Tab: Selesai"),        QStringLiteral("Pilihan: Bayar tunai"),
        QStringLiteral("Tombol: Simpan"),      QStringLiteral("Kolom: ") + QString(80, QLatin1Char('a')),
    };
    QCOMPARE(label_kit::labelDiBawah(&layar), harap);
}

QTEST_MAIN(TstKitForm)
#include "tst_kit_form.moc"

void TstKitForm::pesanFormDiTempatPengguna_data()
{
    QTest::addColumn<int>("jumlahKolom");
    QTest::addColumn<bool>("keBawah");   // scrolled to the save button before the check fails
    QTest::addColumn<bool>("barTampil"); // the message also shows as a message bar (its banner is out of view)
    QTest::newRow("form panjang, di bawah") << 14 << true << true;
    QTest::newRow("form panjang, di atas") << 14 << false << true;
    QTest::newRow("form pendek") << 1 << false << false;
}

// A failed check of a long form shows where the user is without moving what is under the pointer: the banner at
// the top takes its room above what is shown, and a message bar says it when the banner is out of view.
void TstKitForm::pesanFormDiTempatPengguna()
{
    QFETCH(int, jumlahKolom);
    QFETCH(bool, keBawah);
    QFETCH(bool, barTampil);
    QWidget jendela;
    jendela.resize(420, 480);
    auto* l = new QVBoxLayout(&jendela);
    l->setContentsMargins(0, 0, 0, 0);
    auto* hal = new HalamanForm(QStringLiteral("Buat Jurnal"));
    l->addWidget(hal);
    for (int i = 0; i < jumlahKolom; ++i)
        hal->tambah(new KolomTeks(QStringLiteral("Kolom %1").arg(i + 1)));
    auto* centang = new BarisCentang(QStringLiteral("Langsung ajukan untuk disetujui"), QString());
    centang->setDicentang(true);
    hal->tambah(centang);
    hal->setSimpan([]() -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("Judul wajib diisi"); });
    jendela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&jendela));
    auto* gulir = hal->findChild<QScrollArea*>(QStringLiteral("gulirForm"));
    QVERIFY(gulir);
    QTRY_VERIFY(gulir->verticalScrollBar()->maximum() > 0 || jumlahKolom < 3);
    if (keBawah)
        gulir->verticalScrollBar()->setValue(gulir->verticalScrollBar()->maximum());
    const QPoint awal = centang->mapTo(&jendela, QPoint());
    const QPoint tombolAwal = hal->tombolSimpan()->mapTo(&jendela, QPoint());

    QTest::mouseClick(hal->tombolSimpan(), Qt::LeftButton);
    QTRY_COMPARE(hal->banner()->teks(), QStringLiteral("Judul wajib diisi"));
    if (gulir->verticalScrollBar()->maximum() > 0) {
        QCOMPARE(centang->mapTo(&jendela, QPoint()), awal);
        QCOMPARE(hal->tombolSimpan()->mapTo(&jendela, QPoint()), tombolAwal);
    }
    QStringList bar;
    for (const auto& b : MessageBarHost::dari(&jendela)->terlihat())
        bar << b.teks;
    QCOMPARE(bar.contains(QStringLiteral("Judul wajib diisi")), barTampil);
    QVERIFY(centang->dicentang());

    // Clearing the message (the next save starts) moves nothing either.
    hal->setError(std::nullopt);
    QVERIFY(hal->banner()->isHidden());
    if (gulir->verticalScrollBar()->maximum() > 0)
        QCOMPARE(centang->mapTo(&jendela, QPoint()), awal);
}
