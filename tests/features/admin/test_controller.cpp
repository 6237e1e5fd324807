// The administration controllers against the test server: the exact bodies they post, what their state holds
// after good and refused replies, the reloads after writes, the retried integrity run and the newest load
// winning.
#include "features/admin/admin_provider.h"
#include "fixture_antrean.h"

#include <QtTest>

using namespace std::chrono_literals;
using Balasan = TestServer::Balasan;

namespace {

// Text that does not parse becomes a default Json instead of stopping the test, so a slip in a
// literal shows up later as a failed comparison. Data rows held as QByteArray go through
// *json::parse(...) instead, which needs text that does parse.
Json dari(const char* s)
{
    return json::parse(std::string_view(s)).value_or(Json());
}

// A full overview reply. Its four lists carry different keys, so direktur() can read one telling
// key from each and prove that the list landed in the right field. The second card leaves out tipe
// and warna, which must not cost it its place in the list.
const char* kDirektur = R"({"ok": true, "periode": "Desember 2026",
  "kartu": [{"label": "Kas", "nilai": 1500000, "tipe": "uang", "warna": "danger"}, {"label": "Dokumen", "nilai": 12}],
  "perDivisi": [{"divisi": "Training", "total": 2500000}],
  "kategori": [{"nama": "Konsumsi", "total": 900000, "persen": 12.5}],
  "menunggu": [{"judul": "Beli ATK", "jenis": "RQ", "no": "RQ-1", "pemohon": "Budi", "diminta": "2 hari lalu"}]})";

QStringList teksDari(const std::vector<Json>& rows, std::string_view kunci)
{
    QStringList out;
    for (const Json& r : rows)
        out << json::teks(r, kunci);
    return out;
}

} // namespace

// Qt Test runs the private slots as tests and feeds a slot from the one with the same name plus
// _data, once per row. Each test body builds its own LingkunganLayanan, so the request counts and
// controller state it checks start fresh for every row.
class TestAdminController : public QObject {
    Q_OBJECT
private slots:
    void direktur_data()
    {
        // The replies are wrapped in QByteArray because Qt Test stores a bare string literal as a
        // QString, and the type in the row must match the column declared here.
        QTest::addColumn<QByteArray>("aset");
        QTest::addColumn<double>("nilai");  // -1: none
        QTest::addColumn<qint64>("jumlah"); // -1: none
        // A fractional count is cut, not rounded: jumlahAktif 41.9 is expected as 41, while the
        // value keeps its half.
        QTest::newRow("aset lengkap") << QByteArray(R"({"ok": true, "nilaiAktif": 750000000.5, "jumlahAktif": 41.9})")
                                      << 750000000.5 << qint64(41);
        QTest::newRow("tanpa jumlah") << QByteArray(R"({"ok": true, "nilaiAktif": 10})") << 10.0 << qint64(-1);
        // A number sent as text is not accepted for the value: "10" leaves nilaiAktif unset, and
        // the count beside it is still read as 2.
        QTest::newRow("nilai teks") << QByteArray(R"({"ok": true, "nilaiAktif": "10", "jumlahAktif": 2})") << -1.0
                                    << qint64(2);
        // The refused reply still carries nilaiAktif 5. Expecting -1 proves that figures in a
        // refused reply are ignored.
        QTest::newRow("aset gagal") << QByteArray(R"({"ok": false, "error": "Tidak boleh", "nilaiAktif": 5})") << -1.0
                                    << qint64(-1);
    }
    void direktur()
    {
        QFETCH(QByteArray, aset);
        QFETCH(double, nilai);
        QFETCH(qint64, jumlah);
        LingkunganLayanan l;
        // Must come before layanan is dereferenced. QVERIFY leaves the test function on failure,
        // so nothing below runs on a half-built environment.
        QVERIFY(l.siap());
        auto& c = direkturControllerProvider(*l.layanan);
        // setel gives an action one standing answer for however many requests arrive; antrekan,
        // used further down, lines up answers that are handed out one per request, in order.
        l.env.server.setel(QStringLiteral("data-direktur"), Balasan::json(dari(kDirektur)));
        l.env.server.setel(QStringLiteral("ringkasan-aset"), Balasan::json(*json::parse(aset)));
        // One muat() sends both requests, data-direktur and ringkasan-aset, and the wait ends when
        // their results are in the state.
        tes::tunggu(c.muat());
        const DirekturState& s = c.state();
        QVERIFY(!s.loading);
        QVERIFY(!s.error);
        QCOMPARE(s.periode, QStringLiteral("Desember 2026"));
        QCOMPARE(teksDari(s.kartu, "label"), (QStringList{"Kas", "Dokumen"}));
        QCOMPARE(teksDari(s.perDivisi, "divisi"), QStringList{"Training"});
        QCOMPARE(teksDari(s.kategori, "persen"), QStringList{"12.5"});
        QCOMPARE(teksDari(s.menunggu, "no"), QStringList{"RQ-1"});
        // value_or(-1) turns an unset optional into the -1 of the data rows, so one comparison
        // covers both "has this value" and "has none".
        QCOMPARE(s.nilaiAktif.value_or(-1), nilai);
        QCOMPARE(s.jumlahAktif.value_or(-1), jumlah);
        // Only a refused summary carries an error, for the asset card to show.
        QCOMPARE(s.galatAset.has_value(), QByteArray(QTest::currentDataTag()) == "aset gagal");
        // Guards the dereference: galatAset is set in one of the four rows, and there it must hold
        // the server's own words.
        if (s.galatAset)
            QCOMPARE(*s.galatAset, QStringLiteral("Tidak boleh"));
        // The whole body is compared, so an extra or missing key fails too. The overview sends an
        // empty filter object even when nothing is filtered, whereas the asset summary sends a
        // bare empty object.
        QCOMPARE(l.env.server.permintaanAksi(QStringLiteral("data-direktur")).at(0).json(), dari(R"({"filter": {}})"));
        QCOMPARE(l.env.server.permintaanAksi(QStringLiteral("ringkasan-aset")).at(0).json(), Json::object());
    }

    void direkturGagalMenyimpanAngkaLama_data()
    {
        QTest::addColumn<QByteArray>("balasan");
        QTest::addColumn<QString>("error");
        // With a message in the reply the server's text is shown; without one the controller falls
        // back to its own sentence, checked by the second row.
        QTest::newRow("dengan pesan") << QByteArray(R"({"ok": false, "error": "Akses ditolak"})")
                                      << QStringLiteral("Akses ditolak");
        QTest::newRow("tanpa pesan") << QByteArray(R"({"ok": false})") << QStringLiteral("Gagal memuat data direktur");
    }
    void direkturGagalMenyimpanAngkaLama()
    {
        QFETCH(QByteArray, balasan);
        QFETCH(QString, error);
        LingkunganLayanan l;
        QVERIFY(l.siap());
        auto& c = direkturControllerProvider(*l.layanan);
        // A standing answer, because both loads ask for the asset summary and only the overview is
        // meant to change between them.
        l.env.server.setel(QStringLiteral("ringkasan-aset"), Balasan::json(dari(R"({"ok": true, "nilaiAktif": 9})")));
        // The queue order is the scenario: the first load gets good figures, the second the
        // refusal. Swapped, there would be no old figures to keep.
        l.env.server.antrekan(QStringLiteral("data-direktur"), Balasan::json(dari(kDirektur)));
        l.env.server.antrekan(QStringLiteral("data-direktur"), Balasan::json(*json::parse(balasan)));
        tes::tunggu(c.muat());
        tes::tunggu(c.muat());
        // After the refusal the error sits beside the old figures: the period, both cards and the
        // asset value of 9 must all survive the second load.
        QCOMPARE(c.state().error.value_or(QString()), error);
        QCOMPARE(c.state().periode, QStringLiteral("Desember 2026"));
        QCOMPARE(c.state().kartu.size(), size_t(2));
        QCOMPARE(c.state().nilaiAktif.value_or(-1), 9.0);
    }

    void direkturMuatTerbaruMenang()
    {
        LingkunganLayanan l;
        QVERIFY(l.siap());
        auto& c = direkturControllerProvider(*l.layanan);
        l.env.server.setel(QStringLiteral("ringkasan-aset"), Balasan::json(dari(R"({"ok": false})")));
        // The older load gets the slow answer and the newer one the quick answer, so the replies
        // arrive in the opposite order to the requests.
        l.env.server.antrekan(QStringLiteral("data-direktur"),
                              Balasan::json(dari(R"({"ok": true, "periode": "LAMA"})")).denganTunda(400ms));
        l.env.server.antrekan(QStringLiteral("data-direktur"),
                              Balasan::json(dari(R"({"ok": true, "periode": "BARU"})")));
        // Set when the older load has run to its end, which the last check depends on.
        bool lamaSelesai = false;
        c.muat().then([&lamaSelesai] { lamaSelesai = true; });
        // Waits until the server has the first request before starting the second. Otherwise the
        // second load could take the delayed answer from the queue, and the replies would no
        // longer overtake each other.
        QTRY_COMPARE(l.env.server.jumlah(QStringLiteral("data-direktur")), 1);
        tes::tunggu(c.muat());
        // Checking earlier would prove little, since "LAMA" would not have arrived yet. Once the
        // older load has finished, a state that still says "BARU" shows that its late answer was
        // dropped.
        QTRY_VERIFY(lamaSelesai);
        QCOMPARE(c.state().periode, QStringLiteral("BARU"));
    }

    // The two read-only lists load alike; each has its own action and fallback text.
    void daftar_data()
    {
        QTest::addColumn<QString>("aksi");
        QTest::addColumn<QByteArray>("balasan");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("error");
        // One id is a number and the other is text. Both must come through, and they compare as
        // "1" and "2".
        const QByteArray baik = R"({"ok": true, "data": [{"id": 1}, {"id": "2"}]})";
        for (const char* aksi : {"daftar-audit-trail", "daftar-email-queue"}) {
            // The loop builds the same four cases for both actions; just the action name and the
            // fallback sentence differ.
            const QString a = QString::fromLatin1(aksi);
            const QString cadangan = a == QLatin1String("daftar-audit-trail")
                                         ? QStringLiteral("Gagal memuat log audit")
                                         : QStringLiteral("Gagal memuat antrean email");
            QTest::addRow("%s berhasil", aksi) << a << baik << QStringList{"1", "2"} << QString();
            // An accepted reply without data counts as an empty list. It replaces the two rows of
            // the first load, unlike a refusal, which keeps them.
            QTest::addRow("%s tanpa data", aksi) << a << QByteArray(R"({"ok": true})") << QStringList{} << QString();
            QTest::addRow("%s ditolak", aksi) << a << QByteArray(R"({"ok": false, "error": "Sesi admin saja"})")
                                              << QStringList{"1", "2"} << QStringLiteral("Sesi admin saja");
            QTest::addRow("%s ditolak tanpa pesan", aksi)
                << a << QByteArray(R"({"ok": false})") << QStringList{"1", "2"} << cadangan;
        }
    }
    void daftar()
    {
        QFETCH(QString, aksi);
        QFETCH(QByteArray, balasan);
        QFETCH(QStringList, rows);
        QFETCH(QString, error);
        LingkunganLayanan l;
        QVERIFY(l.siap());
        // The first answer fills the list with ids 1 and 2; the second is the row under test. Rows
        // that expect "1" and "2" after a refusal are therefore looking at what the first load
        // left behind.
        l.env.server.antrekan(aksi, Balasan::json(dari(R"({"ok": true, "data": [{"id": 1}, {"id": "2"}]})")));
        l.env.server.antrekan(aksi, Balasan::json(*json::parse(balasan)));
        const bool audit = aksi == QLatin1String("daftar-audit-trail");
        // Asks the provider again on each call instead of holding a reference. The rows kept
        // between the two loads show that the provider hands back the same controller for the same
        // layanan.
        const auto muat = [&] {
            return audit ? auditLogControllerProvider(*l.layanan).muat()
                         : emailQueueControllerProvider(*l.layanan).muat();
        };
        // The explicit return type keeps this a reference to the live state; with a deduced type
        // the lambda would return a copy each time.
        const auto state = [&]() -> const DaftarAdminState& {
            return audit ? auditLogControllerProvider(*l.layanan).state()
                         : emailQueueControllerProvider(*l.layanan).state();
        };
        tes::tunggu(muat());
        tes::tunggu(muat());
        QCOMPARE(teksDari(state().data, "id"), rows);
        QCOMPARE(state().error.value_or(QString()), error);
        QVERIFY(!state().loading);
        // Index 1 is the second load, so a reload is shown to post the same empty filter as a
        // plain load.
        QCOMPARE(l.env.server.permintaanAksi(aksi).at(1).json(), dari(R"({"filter": {}})"));
    }

    void kirimUlang_data()
    {
        QTest::addColumn<QByteArray>("balasan");
        QTest::addColumn<QString>("jawaban");
        // How many times the list should be requested. The test never loads the list itself, so
        // the count is exactly the number of reloads that the resend caused.
        QTest::addColumn<int>("muatUlang");
        // An empty jawaban stands for "no error returned": hasil is an optional that holds text
        // when the resend failed, and it is flattened with value_or below.
        QTest::newRow("berhasil") << QByteArray(R"({"ok": true})") << QString() << 1;
        QTest::newRow("ditolak") << QByteArray(R"({"ok": false, "error": "SMTP mati"})") << QStringLiteral("SMTP mati")
                                 << 0;
        QTest::newRow("ditolak tanpa pesan")
            << QByteArray(R"({"ok": false})") << QStringLiteral("Gagal mengirim ulang") << 0;
    }
    void kirimUlang()
    {
        QFETCH(QByteArray, balasan);
        QFETCH(QString, jawaban);
        QFETCH(int, muatUlang);
        LingkunganLayanan l;
        QVERIFY(l.siap());
        auto& c = emailQueueControllerProvider(*l.layanan);
        l.env.server.setel(QStringLiteral("daftar-email-queue"), Balasan::json(dari(R"({"ok": true, "data": []})")));
        l.env.server.setel(QStringLiteral("kirim-ulang-email"), Balasan::json(*json::parse(balasan)));
        // The id is handed over as Json, so it keeps its type on the way out: the number 17 must
        // arrive as 17 and not as "17".
        const auto hasil = tes::tunggu(c.kirimUlang(Json(17)));
        QCOMPARE(hasil.value_or(QString()), jawaban);
        QCOMPARE(l.env.server.permintaanAksi(QStringLiteral("kirim-ulang-email")).at(0).json(), dari(R"({"id": 17})"));
        // Since kirimUlang() has already been awaited, the reload belongs to the call itself: it
        // is counted here without further waiting.
        QCOMPARE(l.env.server.jumlah(QStringLiteral("daftar-email-queue")), muatUlang);
    }

    void integritas_data()
    {
        QTest::addColumn<QByteArray>("balasan");
        QTest::addColumn<QStringList>("label");
        QTest::addColumn<QString>("waktu"); // "<none>": no time
        QTest::addColumn<QString>("error");
        QTest::newRow("berhasil") << QByteArray(R"({"ok": true, "waktuCek": "14/12 21.00", "data": [{"label": "A"}]})")
                                  << QStringList{"A"} << QStringLiteral("14/12 21.00") << QString();
        // A successful run without waktuCek still gives a time, but an empty one. The body checks
        // has_value() first, which sets this case apart from a controller that has no successful
        // run behind it.
        QTest::newRow("tanpa waktu") << QByteArray(R"({"ok": true, "data": []})") << QStringList{} << QString()
                                     << QString();
        // A refused run keeps the earlier report whole, rows and time together, so the old rows
        // are not shown under a newer time.
        QTest::newRow("ditolak") << QByteArray(R"({"ok": false, "error": "Sibuk"})") << QStringList{"LAMA"}
                                 << QStringLiteral("kemarin") << QStringLiteral("Sibuk");
        QTest::newRow("ditolak tanpa pesan")
            << QByteArray(R"({"ok": false})") << QStringList{"LAMA"} << QStringLiteral("kemarin")
            << QStringLiteral("Gagal menjalankan pengecekan");
    }
    void integritas()
    {
        QFETCH(QByteArray, balasan);
        QFETCH(QStringList, label);
        QFETCH(QString, waktu);
        QFETCH(QString, error);
        LingkunganLayanan l;
        QVERIFY(l.siap());
        auto& c = integritasControllerProvider(*l.layanan);
        // Fills the state with the "LAMA" report from "kemarin". The refused rows expect exactly
        // these values back, and the good rows expect them replaced.
        l.env.server.antrekan(
            QStringLiteral("cek-integritas-data"),
            Balasan::json(dari(R"({"ok": true, "waktuCek": "kemarin", "data": [{"label": "LAMA"}]})")));
        l.env.server.antrekan(QStringLiteral("cek-integritas-data"), Balasan::json(*json::parse(balasan)));
        tes::tunggu(c.jalankanCek());
        tes::tunggu(c.jalankanCek());
        QCOMPARE(teksDari(c.state().data, "label"), label);
        // Has to stand before the dereference on the next line; on failure QVERIFY leaves the
        // function there.
        QVERIFY(c.state().waktuCek.has_value());
        QCOMPARE(*c.state().waktuCek, waktu);
        QCOMPARE(c.state().error.value_or(QString()), error);
        // The check takes no parameters, so its body is an empty object, without the filter key
        // that the list loads send.
        QCOMPARE(l.env.server.permintaanAksi(QStringLiteral("cek-integritas-data")).at(1).json(), Json::object());
    }

    // With no earlier report to fall back on, a refusal must leave the time unset. An empty string
    // here would look the same as a successful run that gave no time.
    void integritasPertamaGagalTanpaWaktu()
    {
        LingkunganLayanan l;
        QVERIFY(l.siap());
        auto& c = integritasControllerProvider(*l.layanan);
        l.env.server.setel(QStringLiteral("cek-integritas-data"), Balasan::json(dari(R"({"ok": false})")));
        tes::tunggu(c.jalankanCek());
        QVERIFY(!c.state().waktuCek);
        QVERIFY(c.state().data.empty());
    }

    // One run at a time: asked again while a run is in flight (the button and F5 at once), nothing more is posted;
    // once the run is in, a new one may start.
    void integritasSatuJalan()
    {
        LingkunganLayanan l;
        QVERIFY(l.siap());
        auto& c = integritasControllerProvider(*l.layanan);
        // The delay keeps the first run in flight long enough for a second request to be made. A
        // standing answer is used because the last run of this test needs one too.
        l.env.server.setel(QStringLiteral("cek-integritas-data"),
                           Balasan::json(dari(R"({"ok": true, "waktuCek": "kini", "data": []})")).denganTunda(300ms));
        bool pertamaSelesai = false;
        c.jalankanCek().then([&pertamaSelesai] { pertamaSelesai = true; });
        // Makes sure the first run has reached the server, so the call below really happens during
        // a run.
        QTRY_COMPARE(l.env.server.jumlah(QStringLiteral("cek-integritas-data")), 1);
        // The second call must still finish, or this wait would hang: it ends without posting
        // anything of its own.
        tes::tunggu(c.jalankanCek());
        QTRY_VERIFY(pertamaSelesai);
        // Counted after the first run has ended, so a request that was merely put off until then
        // would be seen as well.
        QCOMPARE(l.env.server.jumlah(QStringLiteral("cek-integritas-data")), 1);
        QCOMPARE(c.state().waktuCek.value_or(QString()), QStringLiteral("kini"));
        // Shows that the block is lifted when a run ends: the count goes from 1 to 2.
        tes::tunggu(c.jalankanCek());
        QCOMPARE(l.env.server.jumlah(QStringLiteral("cek-integritas-data")), 2);
    }

    // A server error is sent again by the client; the run then shows the good report.
    void integritasDiulangSetelah500()
    {
        LingkunganLayanan l;
        QVERIFY(l.siap());
        auto& c = integritasControllerProvider(*l.layanan);
        // The third argument is the HTTP status. Refusals elsewhere in these tests use the default
        // status and are not sent again; the 500 is what sets off the repeat.
        l.env.server.antrekan(QStringLiteral("cek-integritas-data"), Balasan::json(dari(R"({"ok": false})"), 500));
        l.env.server.antrekan(QStringLiteral("cek-integritas-data"),
                              Balasan::json(dari(R"({"ok": true, "waktuCek": "kini", "data": [{"label": "X"}]})")));
        tes::tunggu(c.jalankanCek());
        // One call, two requests: the failed one and its repeat. The failure must not show in the
        // state once the repeat succeeds, so there is no error and the row "X" is present.
        QCOMPARE(l.env.server.jumlah(QStringLiteral("cek-integritas-data")), 2);
        QVERIFY(!c.state().error);
        QCOMPARE(teksDari(c.state().data, "label"), QStringList{"X"});
    }

    void izin_data()
    {
        QTest::addColumn<bool>("boleh");
        QTest::addColumn<QByteArray>("balasan");
        // The exact body expected for the row. It is parsed before comparing, so spacing in the
        // literal does not matter, but boleh must be a real boolean.
        QTest::addColumn<QByteArray>("dikirim");
        QTest::addColumn<QString>("jawaban");
        QTest::addColumn<int>("muatUlang");
        QTest::newRow("nyalakan") << true << QByteArray(R"({"ok": true})")
                                  << QByteArray(R"({"role": "ROLE_ADMIN", "permissionKey": "PNL_BUAT", "boleh": true})")
                                  << QString() << 1;
        // Switching off is covered by a refusal, which also shows that the posted boleh follows
        // the argument instead of being fixed at true.
        QTest::newRow("matikan ditolak")
            << false << QByteArray(R"({"ok": false, "error": "Izin inti"})")
            << QByteArray(R"({"role": "ROLE_ADMIN", "permissionKey": "PNL_BUAT", "boleh": false})")
            << QStringLiteral("Izin inti") << 0;
        QTest::newRow("ditolak tanpa pesan")
            << true << QByteArray(R"({"ok": false})")
            << QByteArray(R"({"role": "ROLE_ADMIN", "permissionKey": "PNL_BUAT", "boleh": true})")
            << QStringLiteral("Gagal mengubah izin") << 0;
    }
    void izin()
    {
        QFETCH(bool, boleh);
        QFETCH(QByteArray, balasan);
        QFETCH(QByteArray, dikirim);
        QFETCH(QString, jawaban);
        QFETCH(int, muatUlang);
        LingkunganLayanan l;
        QVERIFY(l.siap());
        auto& c = izinControllerProvider(*l.layanan);
        // The matrix answer has one row. Nothing is loaded before ubah(), so a row can appear in
        // the state only through the reload that follows a successful change.
        l.env.server.setel(QStringLiteral("daftar-permission-matrix"),
                           Balasan::json(dari(R"({"ok": true, "matrix": [{"role": "ROLE_ADMIN"}]})")));
        l.env.server.setel(QStringLiteral("ubah-izin"), Balasan::json(*json::parse(balasan)));
        const auto hasil = tes::tunggu(c.ubah(QStringLiteral("ROLE_ADMIN"), QStringLiteral("PNL_BUAT"), boleh));
        QCOMPARE(hasil.value_or(QString()), jawaban);
        QCOMPARE(l.env.server.permintaanAksi(QStringLiteral("ubah-izin")).at(0).json(), *json::parse(dikirim));
        QCOMPARE(l.env.server.jumlah(QStringLiteral("daftar-permission-matrix")), muatUlang);
        // muatUlang serves twice: with one reload the matrix has one row, with none it is still
        // empty.
        QCOMPARE(c.state().matrix.size(), size_t(muatUlang));
    }

    void izinMuatGagal()
    {
        LingkunganLayanan l;
        QVERIFY(l.siap());
        auto& c = izinControllerProvider(*l.layanan);
        // A good matrix followed by a refusal without a message: the second load must set the
        // fallback sentence and leave the ROLE_ADMIN row in place.
        l.env.server.antrekan(QStringLiteral("daftar-permission-matrix"),
                              Balasan::json(dari(R"({"ok": true, "matrix": [{"role": "ROLE_ADMIN"}]})")));
        l.env.server.antrekan(QStringLiteral("daftar-permission-matrix"), Balasan::json(dari(R"({"ok": false})")));
        tes::tunggu(c.muat());
        tes::tunggu(c.muat());
        QCOMPARE(c.state().error.value_or(QString()), QStringLiteral("Gagal memuat matrix izin"));
        QCOMPARE(teksDari(c.state().matrix, "role"), QStringList{"ROLE_ADMIN"});
        QCOMPARE(l.env.server.permintaanAksi(QStringLiteral("daftar-permission-matrix")).at(0).json(), Json::object());
    }

    void masterMuat_data()
    {
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<QByteArray>("divisi");
        QTest::addColumn<QStringList>("users");
        QTest::addColumn<QStringList>("divisiKode");
        QTest::addColumn<QString>("error");
        const QByteArray user = R"({"ok": true, "data": [{"id": 5, "nama": "Ani"}]})";
        const QByteArray divisi = R"({"ok": true, "data": [{"kode": "TRN", "nama": "Training"}]})";
        QTest::newRow("keduanya") << user << divisi << QStringList{"Ani"} << QStringList{"TRN"} << QString();
        // The two lists do not weigh the same. When the divisions fail, the users are shown, the
        // divisions become empty and no error is reported.
        QTest::newRow("divisi gagal") << user << QByteArray(R"({"ok": false, "error": "x"})") << QStringList{"Ani"}
                                      << QStringList{} << QString();
        // When the users fail, the whole load counts as failed: the old divisions stay too,
        // although the new division reply was good.
        QTest::newRow("user gagal") << QByteArray(R"({"ok": false, "error": "Bukan admin"})") << divisi
                                    << QStringList{"LAMA"} << QStringList{"LAMA"} << QStringLiteral("Bukan admin");
        QTest::newRow("user gagal tanpa pesan") << QByteArray(R"({"ok": false})") << divisi << QStringList{"LAMA"}
                                                << QStringList{"LAMA"} << QStringLiteral("Gagal memuat user");
    }
    void masterMuat()
    {
        QFETCH(QByteArray, user);
        QFETCH(QByteArray, divisi);
        QFETCH(QStringList, users);
        QFETCH(QStringList, divisiKode);
        QFETCH(QString, error);
        LingkunganLayanan l;
        QVERIFY(l.siap());
        auto& c = masterDataControllerProvider(*l.layanan);
        // The queues are kept per action, so the order between the two actions does not matter;
        // what matters is that this pair is used up by the first load before the pair under test
        // is queued.
        l.env.server.antrekan(QStringLiteral("daftar-semua-user"),
                              Balasan::json(dari(R"({"ok": true, "data": [{"nama": "LAMA"}]})")));
        l.env.server.antrekan(QStringLiteral("daftar-divisi"),
                              Balasan::json(dari(R"({"ok": true, "data": [{"kode": "LAMA"}]})")));
        tes::tunggu(c.muat());
        l.env.server.antrekan(QStringLiteral("daftar-semua-user"), Balasan::json(*json::parse(user)));
        l.env.server.antrekan(QStringLiteral("daftar-divisi"), Balasan::json(*json::parse(divisi)));
        tes::tunggu(c.muat());
        // Users are compared by nama and divisions by kode, the keys that carry "LAMA" in the
        // first answers, so old and new lists cannot be mixed up.
        QCOMPARE(teksDari(c.state().semuaUser, "nama"), users);
        QCOMPARE(teksDari(c.state().daftarDivisi, "kode"), divisiKode);
        QCOMPARE(c.state().error.value_or(QString()), error);
        QCOMPARE(l.env.server.permintaanAksi(QStringLiteral("daftar-semua-user")).at(1).json(), Json::object());
        QCOMPARE(l.env.server.permintaanAksi(QStringLiteral("daftar-divisi")).at(1).json(), Json::object());
    }

    // Every write: its action, exact body, fallback text, and whether the list is reloaded after success.
    void masterTulis_data()
    {
        QTest::addColumn<QString>("operasi");
        QTest::addColumn<QString>("aksi");
        QTest::addColumn<bool>("berhasil");
        QTest::addColumn<QByteArray>("dikirim");
        QTest::addColumn<QString>("jawaban");
        QTest::addColumn<int>("muatUlang");
        // Fields left blank travel as empty strings: divisi and jabatan must be in the body and
        // not be dropped.
        const QByteArray tambah =
            R"({"form": {"nama": "Ani", "email": "a@x.id", "username": "ani", "password": "rahasia 1",
                          "role": "ROLE_EMPLOYEE", "divisi": "", "jabatan": ""}})";
        // The edit form carries userId as the number 5, while the two bodies below carry it as the
        // text "5". The comparison tells the two apart, so the types must stay as they are.
        const QByteArray ubah = R"({"form": {"userId": 5, "nama": "Ani", "role": "ROLE_ADMIN", "divisi": "TRN",
                                              "jabatan": "STAFF"}})";
        const QByteArray reset = R"({"userId": "5", "pwBaru": "rahasia 1"})";
        const QByteArray aktif = R"({"userId": "5", "aktif": false})";
        // The plain literals are fine here because Qt Test stores them as QString, which is what
        // the first two columns are.
        QTest::newRow("tambah") << "tambah"
                                << "tambah-user" << true << tambah << QString() << 1;
        QTest::newRow("tambah ditolak") << "tambah"
                                        << "tambah-user" << false << tambah << QStringLiteral("Gagal menambah user")
                                        << 0;
        QTest::newRow("ubah") << "ubah"
                              << "ubah-user" << true << ubah << QString() << 1;
        QTest::newRow("ubah ditolak") << "ubah"
                                      << "ubah-user" << false << ubah << QStringLiteral("Gagal mengubah user") << 0;
        // The one successful write without a reload: after a password reset neither list is
        // requested again.
        QTest::newRow("reset") << "reset"
                               << "reset-password-user" << true << reset << QString() << 0;
        QTest::newRow("reset ditolak") << "reset"
                                       << "reset-password-user" << false << reset
                                       << QStringLiteral("Gagal reset password") << 0;
        QTest::newRow("aktif") << "aktif"
                               << "set-aktif-user" << true << aktif << QString() << 1;
        QTest::newRow("aktif ditolak") << "aktif"
                                       << "set-aktif-user" << false << aktif
                                       << QStringLiteral("Gagal mengubah status aktif") << 0;
    }
    void masterTulis()
    {
        QFETCH(QString, operasi);
        QFETCH(QString, aksi);
        QFETCH(bool, berhasil);
        QFETCH(QByteArray, dikirim);
        QFETCH(QString, jawaban);
        QFETCH(int, muatUlang);
        LingkunganLayanan l;
        QVERIFY(l.siap());
        auto& c = masterDataControllerProvider(*l.layanan);
        // A successful write reloads through both list actions, so both need an answer even though
        // the lists are empty.
        l.env.server.setel(QStringLiteral("daftar-semua-user"), Balasan::json(dari(R"({"ok": true, "data": []})")));
        l.env.server.setel(QStringLiteral("daftar-divisi"), Balasan::json(dari(R"({"ok": true, "data": []})")));
        l.env.server.setel(aksi, Balasan::json(berhasil ? dari(R"({"ok": true})") : dari(R"({"ok": false})")));
        const Json body = *json::parse(dikirim);
        std::optional<QString> hasil;
        // For the two form operations the inner form is taken out of the expected body and handed
        // over; the controller must wrap it under "form" again, unchanged. The other two pass
        // plain arguments that repeat the values in their rows. An unknown operasi would end in
        // the last branch, setAktif.
        if (operasi == QLatin1String("tambah"))
            hasil = tes::tunggu(c.tambah(json::objek(body, "form")));
        else if (operasi == QLatin1String("ubah"))
            hasil = tes::tunggu(c.ubah(json::objek(body, "form")));
        else if (operasi == QLatin1String("reset"))
            hasil = tes::tunggu(c.resetPassword(QStringLiteral("5"), QStringLiteral("rahasia 1")));
        else
            hasil = tes::tunggu(c.setAktif(QStringLiteral("5"), false));
        QCOMPARE(hasil.value_or(QString()), jawaban);
        QCOMPARE(l.env.server.permintaanAksi(aksi).at(0).json(), body);
        // Both lists are counted, since a reload that fetched the users alone would leave the
        // divisions stale.
        QCOMPARE(l.env.server.jumlah(QStringLiteral("daftar-semua-user")), muatUlang);
        QCOMPARE(l.env.server.jumlah(QStringLiteral("daftar-divisi")), muatUlang);
    }
};

// Supplies main(). The class with Q_OBJECT lives in this .cpp, so its moc code is included right
// after; without that include the test would not link.
QTEST_MAIN(TestAdminController)
#include "test_controller.moc"
