// Every screen of the route table (and every page or sheet its first row opens) against hostile replies to each
// action it loads, and closed while its first replies are still on their way. Screens join the sweep by joining
// the route table; their actions and the keys they read are found by opening them.
#include "sapu.h"
#include "sapu_geometri.h"
#include "sapu_jangkau.h"

#include <QElapsedTimer>
#include <QtTest>

using namespace Qt::StringLiterals;
using sapu::Sasaran;

namespace {
// A route of the sweep's own (its faulty pages), outside the route table.
Sasaran ruteSendiri(const QString& lokasi)
{
    Sasaran s;
    s.lokasi = s.pola = lokasi;
    s.jenis = u"rute"_s;
    return s;
}
} // namespace

Q_DECLARE_METATYPE(sapu::Sasaran)

class TestSapuLayar : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void ruteTersapu();
    void halamanKosongTertangkap();
    void barisTanpaPengenalTertangkap();
    void angkaDiketikTertangkap();
    void aksiGandaDanMuatLamaTertangkap();
    void jangkauanTertangkap_data();
    void jangkauanTertangkap();
    void balasanJahat_data();
    void balasanJahat();
    void tutupSaatMenunggu_data() { balasanJahat_data(); }
    void tutupSaatMenunggu();
    void satuKlikSatuTulis_data() { sasaranAksi_data(); }
    void satuKlikSatuTulis();
    void satuKlikJangkauan_data();
    void satuKlikJangkauan();
    void muatTerbaruMenang_data() { sasaranAksi_data(); }
    void muatTerbaruMenang();
    void gagalSetelahBaikTerlihat_data() { sasaranAksi_data(); }
    void gagalSetelahBaikTerlihat();
    void nominalDiketik();
    void tombolMelayangTidakMenutupi();
    // The geometry check's own proof: a page part filling the window again with the colour under it is caught.
    void isiGandaTertangkap();

private:
    // The targets of the checks of actions and overlapping loads, without their known faults.
    void sasaranAksi_data();
    // Adds a row of test data per target of semua, without the known faults of the checks of actions; how many.
    int tambahSasaranAksi(const std::vector<Sasaran>& semua);

    std::unique_ptr<sapu::Sapu> sapu_;
    std::vector<Sasaran> sasaran_;
    std::vector<Sasaran> jangkauan_; // the one-click check's further reach on the routes of this part
    int bagian_ = 0;
    int bagianDari_ = 1;
    QStringList lewatiAksi_;
};

void TestSapuLayar::initTestCase()
{
    // KASORA_SAPU_BAGIAN="i/n": this run takes every n-th route starting at i, so that parts run side by side.
    const QStringList b = qEnvironmentVariable("KASORA_SAPU_BAGIAN").split(u'/');
    if (b.size() == 2 && b[1].toInt() > 0) {
        bagian_ = b[0].toInt();
        bagianDari_ = b[1].toInt();
    }
    sapu_ = std::make_unique<sapu::Sapu>();
    QVERIFY(sapu_->siap());
    sasaran_ = sapu_->temukan(bagian_, bagianDari_);
    // KASORA_SAPU_LEWATI: targets (by name, "|"-separated) left out of this run, each a known fault being fixed.
    const QStringList lewati = qEnvironmentVariable("KASORA_SAPU_LEWATI").split(u'|', Qt::SkipEmptyParts);
    std::erase_if(sasaran_, [&](const Sasaran& s) {
        if (!lewati.contains(s.nama()))
            return false;
        qWarning().noquote() << "dilewati (kesalahan yang diketahui):" << s.nama();
        return true;
    });
    for (const Sasaran& s : sasaran_)
        qInfo().noquote() << "sasaran" << s.nama() << "memuat" << s.aksi.join(u", "_s);
    // KASORA_SAPU_AKSI_LEWATI: targets left out of the checks of actions and overlapping loads only, each a known
    // fault being fixed (the hostile replies still reach them).
    lewatiAksi_ = qEnvironmentVariable("KASORA_SAPU_AKSI_LEWATI").split(u'|', Qt::SkipEmptyParts);
    jangkauan_ = sapu_->temukanJangkauan(bagian_, bagianDari_);
    for (Sasaran& s : sapu_->jangkauanCentang(sasaran_))
        jangkauan_.push_back(std::move(s));
    for (const Sasaran& s : jangkauan_)
        qInfo().noquote() << "jangkauan" << s.nama() << "memuat" << s.aksi.join(u", "_s);
}

void TestSapuLayar::cleanupTestCase()
{
    sapu_.reset();
}

// Every route of this part was opened, and a list route whose rows open something was followed into it.
void TestSapuLayar::ruteTersapu()
{
    QVERIFY(!sasaran_.empty());
    int rute = 0;
    for (const Sasaran& s : sasaran_)
        rute += s.pembuka < 0;
    QVERIFY(rute > 0);
}

// The check itself: a page that shows nothing at all is reported.
void TestSapuLayar::halamanKosongTertangkap()
{
    if (bagian_ != 0)
        QSKIP("the sweep's self-checks run in its first part only");
    Sasaran kosong = ruteSendiri(u"/sapu/kosong"_s);
    const auto varian = sapu::varianJahat(sapu_->contoh(u"daftar-backup"_s), {}, false);
    QVERIFY(!varian.empty());
    QCOMPARE(sapu_->uji(kosong, u"daftar-backup"_s, varian.front()), u"halaman kosong (hanya app bar)"_s);
}

// The checks of actions and loads themselves: a page whose button posts on every click and whose refresh lets the
// last reply win is reported, for the double press, for the press after reopening (and the button usable there),
// and for the older reply.
void TestSapuLayar::aksiGandaDanMuatLamaTertangkap()
{
    if (bagian_ != 0)
        QSKIP("the sweep's self-checks run in its first part only");
    Sasaran salah = ruteSendiri(u"/sapu/salah"_s);
    salah.aksi = QStringList{u"daftar-sapu"_s};
    // The press after reopening and the refresh must come while the first answer is still on its way; on a busy
    // machine that can miss, so each finding is looked for over a few tries (a check that never reports fails
    // every one).
    const QString dua = u"\"Kirim\" ditekan dua kali: kirim-sapu dikirim dua kali"_s;
    const QString lagi = u"\"Kirim\" ditekan lagi setelah layar dibuka ulang: kirim-sapu dikirim lagi"_s;
    const QString aktif = u"\"Kirim\" aktif lagi setelah layar dibuka ulang, padahal kirim-sapu masih berjalan"_s;
    const QString lama = u"daftar-sapu (muat ulang): balasan lama ditampilkan"_s;
    QString klik;
    for (int coba = 0; coba < 5 && !(klik.contains(dua) && klik.contains(lagi) && klik.contains(aktif)); ++coba)
        klik += sapu_->ujiSatuKlik(salah) + u'\n';
    QVERIFY2(klik.contains(dua), qPrintable(klik));
    QVERIFY2(klik.contains(lagi), qPrintable(klik));
    QVERIFY2(klik.contains(aktif), qPrintable(klik));
    QString muat;
    for (int coba = 0; coba < 5 && !muat.contains(lama); ++coba)
        muat += sapu_->ujiMuatTerbaru(salah) + u'\n';
    QVERIFY2(muat.contains(lama), qPrintable(muat));
}

// The further reach of the one-click check itself: a faulty control that shows only for a draft, only in rows read
// from a picked statement, only for a typed search, only on the page a list's card opens, only on a tab not shown
// first (a button, and the sheet of a posted record whose card is there), only in a sheet whose save waits for a
// category to be picked, or that is a checkable chip, is reported through that reach, and the target opened as it
// stands does not press it.
void TestSapuLayar::jangkauanTertangkap_data()
{
    QTest::addColumn<QString>("pola");
    QTest::addColumn<QString>("harap");
    QTest::newRow("status") << sapu::jangkau::kStatusSalah
                            << u"\"Ajukan\" ditekan dua kali: ajukan-sapu dikirim dua kali"_s;
    QTest::newRow("berkas") << sapu::jangkau::kMutasiSalah
                            << u"\"Catat\" ditekan lagi setelah layar dibuka ulang: catat-sapu dikirim lagi"_s;
    QTest::newRow("pencarian") << sapu::jangkau::kCariSalah
                               << u"\"Simpan\" ditekan dua kali: simpan-sapu dikirim dua kali"_s;
    QTest::newRow("kartu") << sapu::jangkau::kKartuSalah
                           << u"\"Kirim\" ditekan dua kali: kirim-sapu dikirim dua kali"_s;
    QTest::newRow("tab") << sapu::jangkau::kTabSalah
                         << u"\"Setor\" ditekan dua kali: setor-sapu dikirim dua kali|"_s
                            u"\"Balik\" ditekan dua kali: balik-sapu dikirim dua kali"_s;
    QTest::newRow("pilihan") << sapu::jangkau::kPilihSalah
                             << u"\"Simpan\" ditekan dua kali: perbaiki-sapu dikirim dua kali"_s;
    QTest::newRow("centang") << sapu::jangkau::kCentangSalah
                             << u"\"PPN\" ditekan dua kali: ppn-sapu dikirim dua kali"_s;
}

void TestSapuLayar::jangkauanTertangkap()
{
    if (bagian_ != 0)
        QSKIP("the sweep's self-checks run in its first part only");
    QFETCH(QString, pola);
    // Each finding the reach must report ("|"-separated).
    QFETCH(QString, harap);
    const QStringList semuaHarap = harap.split(u'|');
    const auto tertangkap = [&semuaHarap](const QString& klik) {
        return std::all_of(semuaHarap.begin(), semuaHarap.end(),
                           [&klik](const QString& h) { return klik.contains(h); });
    };
    const std::vector<Sasaran> jangkauan = sapu_->jangkauan(pola, pola);
    QVERIFY(!jangkauan.empty());
    // The press after reopening must come while the first answer is on its way: looked for over a few tries.
    QString klik;
    for (int coba = 0; coba < 5 && !tertangkap(klik); ++coba)
        for (const Sasaran& s : jangkauan)
            klik += s.nama() + u": "_s + sapu_->ujiSatuKlik(s) + u'\n';
    QVERIFY2(tertangkap(klik), qPrintable(klik));
    // Opened as it stands, the route shows no such control (its loads are those its reaches learnt).
    Sasaran apaAdanya;
    apaAdanya.lokasi = apaAdanya.pola = pola;
    apaAdanya.jenis = u"rute"_s;
    for (const Sasaran& s : jangkauan)
        for (const QString& a : s.aksi)
            if (!apaAdanya.aksi.contains(a))
                apaAdanya.aksi << a;
    const QString biasa = sapu_->ujiSatuKlik(apaAdanya);
    for (const QString& h : semuaHarap)
        QVERIFY2(!biasa.contains(h.section(u':', 1)), qPrintable(biasa));
}

// The checks of rows without identifiers, of flags and of failed loads themselves: a list whose row button posts an
// empty number, whose box reads a stored flag as exactly true, and whose failed load shows the rows kept from the
// good one without a word, is reported for each.
void TestSapuLayar::barisTanpaPengenalTertangkap()
{
    if (bagian_ != 0)
        QSKIP("the sweep's self-checks run in its first part only");
    Sasaran daftar = ruteSendiri(u"/sapu/daftar-salah"_s);
    daftar.aksi = QStringList{u"daftar-sapu-baris"_s};
    daftar.adaBaris = true;
    const auto varian = sapu::varianJahat(sapu_->contoh(u"daftar-sapu-baris"_s), {}, false, false);
    const auto v = std::find_if(varian.begin(), varian.end(), [](const sapu::Varian& x) { return x.tanpaPengenal; });
    QVERIFY(v != varian.end());
    const QString salah = sapu_->uji(daftar, u"daftar-sapu-baris"_s, *v);
    QVERIFY2(salah.contains(u"\"Hapus\" pada baris tanpa pengenal mengirim hapus-sapu-baris {\"no\":\"\"}"_s),
             qPrintable(salah));
    // Its "Aktif" box, ticked for true, stays unticked for 1 and for "1".
    int bendera = 0;
    for (const sapu::Varian& x : varian) {
        if (!x.benderaSetia)
            continue;
        ++bendera;
        const QString beda = sapu_->uji(daftar, u"daftar-sapu-baris"_s, x);
        QVERIFY2(beda.contains(u"\"Aktif\" tidak tercentang untuk bendera yang ditulis lain, tercentang untuk "
                               u"true/false"_s),
                 qPrintable(x.nama + u": "_s + beda));
    }
    QCOMPARE(bendera, 2);
    // A failed load after a good one shows the kept rows and no error.
    const QString diam = sapu_->ujiGagalSetelahBaik(daftar);
    QVERIFY2(diam.contains(u"daftar-sapu-baris: gagal setelah balasan yang baik, tetapi tidak ada pesan galat yang "
                           u"terlihat"_s),
             qPrintable(diam));
}

// The check of typed numbers itself: a form whose count field is the kit's but whose save reads the text by hand
// (toInt makes "1.201" a 0), and whose other count is a plain text field, is reported for both.
void TestSapuLayar::angkaDiketikTertangkap()
{
    if (bagian_ != 0)
        QSKIP("the sweep's self-checks run in its first part only");
    Sasaran form = ruteSendiri(u"/sapu/angka-salah"_s);
    const QString salah = sapu_->ujiNominal(form);
    QVERIFY2(salah.contains(u"\"Unit\": angka diketik di kolom teks biasa, bukan kolom angka kit"_s),
             qPrintable(salah));
    QVERIFY2(salah.contains(u"\"Peserta\": tampil 1201.0, tetapi tulisan tidak memuat angka itu: simpan-sapu-angka "_s
                            u"{\"peserta\":0,\"unit\":0}"_s),
             qPrintable(salah));
}

void TestSapuLayar::balasanJahat_data()
{
    QTest::addColumn<Sasaran>("sasaran");
    for (const Sasaran& s : sasaran_)
        QTest::newRow(qPrintable(s.nama())) << s;
}

void TestSapuLayar::balasanJahat()
{
    QFETCH(Sasaran, sasaran);
    QStringList gagal;
    // KASORA_SAPU_RINGKAS=1 (a quick local run): the short table, without the key-by-key replies and the
    // 10,000-row list.
    const bool ringkas = qEnvironmentVariableIntValue("KASORA_SAPU_RINGKAS") != 0;
    bool besar = !ringkas; // the 10,000-row list once per screen
    // KASORA_SAPU_VARIAN=<name>|<name>... (a local look at a few shapes): only the replies of those names.
    const QStringList hanya = qEnvironmentVariable("KASORA_SAPU_VARIAN").split(u'|', Qt::SkipEmptyParts);
    const auto uji = [&](const QString& aksi, const sapu::Varian& v) {
        if (!hanya.isEmpty() && !hanya.contains(v.nama))
            return;
        QElapsedTimer waktu;
        waktu.start();
        const QString salah = sapu_->uji(sasaran, aksi, v);
        if (waktu.elapsed() > 2000)
            qInfo().noquote() << "lambat:" << aksi << v.nama << waktu.elapsed() << "ms";
        if (!salah.isEmpty())
            gagal << aksi + u" ["_s + v.nama + u"]: "_s + salah;
    };
    // The large replies (10,000 rows, 200 KB texts, a few MB) come last: a whole-run controller keeps their rows
    // and shows them again on every later opening of the screen until a good reply replaces them.
    std::vector<std::pair<QString, sapu::Varian>> besarAkhir;
    const auto ujiAtauTunda = [&](const QString& aksi, const sapu::Varian& v) {
        if (v.besar)
            besarAkhir.emplace_back(aksi, v);
        else
            uji(aksi, v);
    };
    for (const QString& aksi : sasaran.aksi) {
        const Json contoh = sapu_->contoh(aksi);
        const auto varian = sapu::varianJahat(contoh, sasaran.kunci, besar, !ringkas);
        for (const sapu::Varian& v : varian) {
            if (v.besar)
                besar = false;
            ujiAtauTunda(aksi, v);
        }
        for (const sapu::Varian& v : sapu::varianBentuk(contoh, aksi == sasaran.aksi.front()))
            ujiAtauTunda(aksi, v);
    }
    // Every file the screen downloads while it opens answered with something that is no document, once per screen.
    for (const sapu::Varian& v : sapu::varianUnduhan())
        uji(u"(unduhan)"_s, v);
    for (const auto& [aksi, v] : besarAkhir)
        uji(aksi, v);
    QVERIFY2(gagal.isEmpty(), qPrintable(gagal.join(u"\n"_s)));
    // Nothing the screen sent followed a redirect to another origin.
    QCOMPARE(sapu::jumlahPermintaanAsalLain(), 0);
}

void TestSapuLayar::tutupSaatMenunggu()
{
    QFETCH(Sasaran, sasaran);
    const QString salah = sapu_->ujiTutup(sasaran);
    QVERIFY2(salah.isEmpty(), qPrintable(salah));
}

void TestSapuLayar::sasaranAksi_data()
{
    tambahSasaranAksi(sasaran_);
}

int TestSapuLayar::tambahSasaranAksi(const std::vector<Sasaran>& semua)
{
    QTest::addColumn<Sasaran>("sasaran");
    int baris = 0;
    for (const Sasaran& s : semua) {
        if (lewatiAksi_.contains(s.nama())) {
            qWarning().noquote() << "aksi dilewati (kesalahan yang diketahui):" << s.nama();
            continue;
        }
        QTest::newRow(qPrintable(s.nama())) << s;
        ++baris;
    }
    return baris;
}

// One click, one write: every enabled control pressed twice while its write runs, and again after the screen
// was closed and opened meanwhile, sends its write once.
void TestSapuLayar::satuKlikSatuTulis()
{
    QFETCH(Sasaran, sasaran);
    QElapsedTimer waktu;
    waktu.start();
    const QString salah = sapu_->ujiSatuKlik(sasaran);
    qInfo().noquote() << "satu klik:" << sasaran.nama() << waktu.elapsed() << "ms";
    QVERIFY2(salah.isEmpty(), qPrintable(salah));
}

// One click, one write through the further reach on the routes of this part: a record in each status that shows
// other controls, the rows of a picked statement or a typed search, the page or sheet a list's card opens.
void TestSapuLayar::satuKlikJangkauan_data()
{
    // A part without any gets one empty row (a test function needs one).
    if (tambahSasaranAksi(jangkauan_) == 0)
        QTest::newRow("tidak ada") << Sasaran();
}

void TestSapuLayar::satuKlikJangkauan()
{
    QFETCH(Sasaran, sasaran);
    if (sasaran.lokasi.isEmpty())
        QSKIP("no further reach on the routes of this part");
    satuKlikSatuTulis();
}

// The newest load wins: an older reply that arrives after a newer one is never shown.
void TestSapuLayar::muatTerbaruMenang()
{
    QFETCH(Sasaran, sasaran);
    const QString salah = sapu_->ujiMuatTerbaru(sasaran);
    QVERIFY2(salah.isEmpty(), qPrintable(salah));
}

// Each load of a screen, main and follow-up alike, refused after a good one: its error is visible, never the rows of
// the good load alone.
void TestSapuLayar::gagalSetelahBaikTerlihat()
{
    QFETCH(Sasaran, sasaran);
    const QString salah = sapu_->ujiGagalSetelahBaik(sasaran);
    QVERIFY2(salah.isEmpty(), qPrintable(salah));
}

// Every amount, decimal and count field met on the screens of this part (and on the sheets and pages their buttons
// open) reads the typed numbers exactly or refuses them, no money or count is typed into a plain text field, and
// each form's save writes nothing while a number is refused and what its fields show once they read.
void TestSapuLayar::nominalDiketik()
{
    QStringList gagal;
    for (const Sasaran& s : sasaran_) {
        const QString salah = sapu_->ujiNominal(s);
        if (!salah.isEmpty())
            gagal << s.nama() + u": "_s + salah;
    }
    for (const QString& k : sapu_->kolomNominalDiuji())
        qInfo().noquote() << "kolom nominal" << k;
    QVERIFY2(gagal.isEmpty(), qPrintable(gagal.join(u"\n"_s)));
}

// On every screen of this part no floating button (the feedback button, the page's own) lies over an enabled
// control.
void TestSapuLayar::tombolMelayangTidakMenutupi()
{
    QStringList gagal;
    for (const Sasaran& s : sasaran_) {
        const QString salah = sapu_->ujiGeometri(s);
        if (!salah.isEmpty())
            gagal << s.nama() + u": "_s + salah;
    }
    QVERIFY2(gagal.isEmpty(), qPrintable(gagal.join(u"\n"_s)));
}

void TestSapuLayar::isiGandaTertangkap()
{
    QWidget jendela;
    jendela.resize(640, 480);
    auto* halaman = new QWidget(&jendela);
    halaman->setObjectName(QStringLiteral("halamanTanam"));
    halaman->setGeometry(jendela.rect());
    auto* kartu = new QWidget(halaman);
    kartu->setGeometry(20, 20, 200, 100);
    kartu->setAutoFillBackground(true); // a card is small: never counted
    jendela.show();
    QVERIFY(sapu_geometri::isiGanda(&jendela).isEmpty());
    halaman->setAutoFillBackground(true);
    const QStringList salah = sapu_geometri::isiGanda(&jendela);
    QCOMPARE(salah.size(), 1);
    QVERIFY(salah[0].contains(QStringLiteral("halamanTanam")));
    // A colour of its own is what the page shows, not a second fill of the same.
    QPalette p = halaman->palette();
    p.setColor(QPalette::Window, Qt::darkCyan);
    halaman->setPalette(p);
    QVERIFY(sapu_geometri::isiGanda(&jendela).isEmpty());
}

QTEST_MAIN(TestSapuLayar)
#include "test_sapu_layar.moc"
