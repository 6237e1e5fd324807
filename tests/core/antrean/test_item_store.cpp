// Queue items in their stored form, and the store over a real box: keys, users, restarts, lost keys.
#include "boxstore/kopa.h"
#include "core/antrean/antrean_item.h"
#include "core/antrean/antrean_store.h"
#include "core/antrean/nilai_kotak.h"
#include "platform/folders.h"
#include "platform/secure_store_memori.h"
#include "rumah_sementara.h"
#include "tunggu.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

// The body mixes an integer, a fraction, text, a nested list, null and a boolean, so a conversion
// that loses a JSON type shows up in any test that compares whole items.
AntreanItem item(const QString& id, const QString& user, const QDateTime& dibuat,
                 StatusAntrean status = StatusAntrean::menunggu)
{
    AntreanItem it;
    it.idAksi = id;
    it.userId = user;
    it.endpoint = QStringLiteral("buat-request");
    it.body =
        Json::parse(R"({"form": {"jumlah": 150000, "harga": 2.5, "ket": "ATK", "baris": [1, "dua", null, true]}})");
    it.dibuatPada = dibuat;
    it.status = status;
    return it;
}

// Holds the four required fields and nothing else. Tests add or remove one field at a time, so a
// change in the result comes from that field.
Json petaDasar()
{
    return Json::parse(R"({"idAksi": "a1", "userId": "budi", "endpoint": "buat-po",
                           "dibuatPada": "2025-03-05T09:07:00.000"})");
}

// The box file as the store names it. The tests read it directly to compare its bytes before and
// after a failed or keyless start.
QString berkasBox()
{
    return QDir(folders::dokumen()).filePath(QStringLiteral("antrean_offline.kopa"));
}

} // namespace

// Checks the item's map form first and then the store on disk. The store tests each set up a
// RumahSementara, which has to exist before any path is asked for, and an in-memory secure store
// that outlives the AntreanStore objects. Closing a store at the end of an inner block and
// creating another over the same two stands for a restart of the program: what the second one
// finds was read from the box file with the key kept in the secure store.
class TestItemStore : public QObject {
    Q_OBJECT
private slots:
    void statusDariTeks_data()
    {
        QTest::addColumn<Json>("status");
        QTest::addColumn<StatusAntrean>("harapan");
        // Names match exactly, with case. Text that is unknown, empty, null or not text at all
        // reads as menunggu, so a damaged status leaves the item waiting to be sent and does not
        // make it unreadable.
        QTest::newRow("terkirim") << Json("terkirim") << StatusAntrean::terkirim;
        QTest::newRow("tidakPasti") << Json("tidakPasti") << StatusAntrean::tidakPasti;
        QTest::newRow("huruf besar") << Json("Terkirim") << StatusAntrean::menunggu;
        QTest::newRow("kosong") << Json("") << StatusAntrean::menunggu;
        QTest::newRow("tak dikenal") << Json("selesai") << StatusAntrean::menunggu;
        QTest::newRow("null") << Json(nullptr) << StatusAntrean::menunggu;
        QTest::newRow("bukan teks") << Json(2) << StatusAntrean::menunggu;
    }
    void statusDariTeks()
    {
        QFETCH(Json, status);
        QFETCH(StatusAntrean, harapan);
        Json m = petaDasar();
        m["status"] = status;
        QCOMPARE(AntreanItem::fromMap(m).status, harapan);
        // The same default applies when the field is absent, as opposed to present with a null.
        Json tanpa = petaDasar();
        QCOMPARE(AntreanItem::fromMap(tanpa).status, StatusAntrean::menunggu);
    }

    // Stored times: the program's own "yyyy-MM-ddTHH:mm:ss.zzz" (local) and the forms a server or an older
    // program wrote; anything else reads as no time at all.
    void waktuTersimpan_data()
    {
        QTest::addColumn<QString>("teks");
        QTest::addColumn<QDateTime>("harap");
        // Text without a zone is meant as local time, text with Z or an offset as an exact
        // instant. The two helpers keep that difference in the expected values, whatever zone the
        // test runs in.
        const auto lokal = [](int j, int m, int d, int ms) {
            return QDateTime(QDate(2026, 3, 9), QTime(j, m, d, ms), Qt::LocalTime);
        };
        const auto utc = [](int j, int m, int d, int ms) {
            return QDateTime(QDate(2026, 3, 9), QTime(j, m, d, ms), Qt::UTC);
        };
        QTest::newRow("milik sendiri") << QStringLiteral("2026-03-09T14:05:07.250") << lokal(14, 5, 7, 250);
        // Blanks around the text are ignored, a space may stand for the T, and missing seconds
        // count as zero.
        QTest::newRow("spasi, tanpa detik") << QStringLiteral(" 2026-03-09 14:05 ") << lokal(14, 5, 0, 0);
        QTest::newRow("Z") << QStringLiteral("2026-03-09T14:05:07Z") << utc(14, 5, 7, 0);
        // A fraction is read as a decimal part and not as a count of milliseconds: ",5" is 500 ms.
        // Digits beyond the third are cut off in the next row, where .123456 gives 123.
        QTest::newRow("pecahan pendek, koma") << QStringLiteral("2026-03-09T14:05:07,5Z") << utc(14, 5, 7, 500);
        QTest::newRow("pecahan panjang") << QStringLiteral("2026-03-09T14:05:07.123456Z") << utc(14, 5, 7, 123);
        // The offset is subtracted to reach UTC: 21:05:07 minus 7 hours is 14:05:07. In the
        // "-05:30" row it is added: 08:35:07 plus 5:30 gives the same instant.
        QTest::newRow("+07:00") << QStringLiteral("2026-03-09T21:05:07+07:00") << utc(14, 5, 7, 0);
        QTest::newRow("+0700") << QStringLiteral("2026-03-09T21:05:07+0700") << utc(14, 5, 7, 0);
        QTest::newRow("+07") << QStringLiteral("2026-03-09T21:05:07+07") << utc(14, 5, 7, 0);
        QTest::newRow("-05:30") << QStringLiteral("2026-03-09T08:35:07-05:30") << utc(14, 5, 7, 0);
        // From here on the expected value is an invalid QDateTime. Text that is partly right, such
        // as a date alone, a cut-off zone or something left over at the end, is refused as a whole
        // and not read as far as it goes.
        QTest::newRow("kosong") << QString() << QDateTime();
        QTest::newRow("tanggal saja") << QStringLiteral("2026-03-09") << QDateTime();
        QTest::newRow("bulan 13") << QStringLiteral("2026-13-09T14:05") << QDateTime();
        QTest::newRow("jam 24") << QStringLiteral("2026-03-09T24:05") << QDateTime();
        QTest::newRow("pemisah lain") << QStringLiteral("2026-03-09X14:05") << QDateTime();
        QTest::newRow("titik tanpa pecahan") << QStringLiteral("2026-03-09T14:05:07.") << QDateTime();
        QTest::newRow("zona terpotong") << QStringLiteral("2026-03-09T14:05:07+07:") << QDateTime();
        QTest::newRow("zona satu angka") << QStringLiteral("2026-03-09T14:05:07+7") << QDateTime();
        QTest::newRow("sisa di belakang") << QStringLiteral("2026-03-09T14:05:07Zx") << QDateTime();
        // These are Unicode digits but not ASCII ones, so a check with QChar::isDigit() alone
        // would let them through.
        QTest::newRow("angka bukan ASCII") << QStringLiteral("٢٠٢٦-03-09T14:05") << QDateTime();
        QTest::newRow("pecahan tanpa detik") << QStringLiteral("2026-03-09T14:05.5") << QDateTime();
    }
    void waktuTersimpan()
    {
        QFETCH(QString, teks);
        QFETCH(QDateTime, harap);
        const QDateTime t = antrean_item::dariIso(teks);
        QCOMPARE(t.isValid(), harap.isValid());
        if (harap.isValid()) {
            QCOMPARE(t.toMSecsSinceEpoch(), harap.toMSecsSinceEpoch());
            // Checked apart from the instant, since QDateTime compares equal across time specs.
            // Text with Z or an offset must also come back converted to local time.
            QCOMPARE(t.timeSpec(), Qt::LocalTime);
        }
    }

    void petaMinimalDanBilanganTersimpan()
    {
        Json m = petaDasar();
        AntreanItem it = AntreanItem::fromMap(m);
        QCOMPARE(it.body, Json::object());
        QVERIFY(it.lampiran.isEmpty());
        QCOMPARE(it.jumlahPercobaan, 0);
        QVERIFY(!it.keputusan && !it.pesanError && !it.hasilServer && !it.selesaiPada && !it.bergantungPada);
        QCOMPARE(it.dibuatPada, QDateTime(QDate(2025, 3, 5), QTime(9, 7), Qt::LocalTime));
        // A whole number stored as a floating-point value still reads as the count 2, and a null
        // body must not make the map invalid.
        m["jumlahPercobaan"] = 2.0;
        m["body"] = nullptr;
        m["dibuatPada"] = "2025-03-05T09:07:00.123456";
        it = AntreanItem::fromMap(m);
        QCOMPARE(it.jumlahPercobaan, 2);
        QCOMPARE(it.dibuatPada.time().msec(), 123);
    }

    void petaTanpaMedanWajibDitolak_data()
    {
        QTest::addColumn<QString>("kunci");
        // These four have no usable default: without them the item could not be identified,
        // assigned to a user, sent or dated.
        for (const char* k : {"idAksi", "userId", "endpoint", "dibuatPada"})
            QTest::newRow(k) << QString::fromLatin1(k);
    }
    void petaTanpaMedanWajibDitolak()
    {
        QFETCH(QString, kunci);
        Json m = petaDasar();
        m.erase(kunci.toStdString());
        QVERIFY_THROWS_EXCEPTION(AntreanItemTidakValid, AntreanItem::fromMap(m));
        // Assigning puts the erased field back with the wrong type. A number is refused as firmly
        // as a missing field and is not turned into the text "12".
        m[kunci.toStdString()] = 12;
        QVERIFY_THROWS_EXCEPTION(AntreanItemTidakValid, AntreanItem::fromMap(m));
    }

    void petaBolakBalik()
    {
        AntreanItem a =
            item(QStringLiteral("x"), QStringLiteral("budi"), QDateTime(QDate(2025, 1, 2), QTime(3, 4, 5, 6)));
        a.lampiran = {QStringLiteral("/a/b.jpg")};
        QCOMPARE(AntreanItem::fromMap(a.toMap()), a);
        // All 13 fields are written even when they have no value; unset ones are stored as null
        // and not left out.
        QCOMPARE(a.toMap().size(), std::size_t(13));
        QVERIFY(a.toMap()["selesaiPada"].is_null() && a.toMap()["hasilServer"].is_null());
        // Local time without a zone, the milliseconds padded to three digits: 6 ms is written as
        // .006.
        QCOMPARE(a.toMap()["dibuatPada"], Json("2025-01-02T03:04:05.006"));

        // The second round fills the optional fields that are empty in a, so both the null and the
        // set form of each pass through the map.
        AntreanItem b = a;
        b.status = StatusAntrean::konflik;
        b.pesanError = QStringLiteral("x");
        b.hasilServer = Json::parse(R"({"ok": true, "id": 7})");
        b.selesaiPada = QDateTime(QDate(2025, 1, 3), QTime(1, 0));
        b.bergantungPada = QStringLiteral("induk");
        b.keputusan = true;
        b.jumlahPercobaan = 3;
        QCOMPARE(AntreanItem::fromMap(b.toMap()), b);
    }

    void salin()
    {
        AntreanItem a = item(QStringLiteral("x"), QStringLiteral("u"), QDateTime::currentDateTime());
        a.pesanError = QStringLiteral("lama");
        const QDateTime selesai = QDateTime::currentDateTime().addSecs(-60);
        a.selesaiPada = selesai;
        a.jumlahPercobaan = 1;

        // resetPesanError takes precedence over a pesanError given in the same change. The flag is
        // needed because an unset pesanError means "keep the old one" and so cannot ask for
        // clearing.
        AntreanItem::Perubahan reset;
        reset.resetPesanError = true;
        reset.pesanError = QStringLiteral("diabaikan");
        const AntreanItem t = a.salin(StatusAntrean::terkirim, reset);
        QCOMPARE(t.status, StatusAntrean::terkirim);
        QVERIFY(!t.pesanError);
        // A finishing time that the change does not mention is carried over, even when the status
        // moves to terkirim.
        QCOMPARE(t.selesaiPada, selesai);

        AntreanItem::Perubahan baru;
        baru.pesanError = QStringLiteral("baru");
        QCOMPARE(a.salin(StatusAntrean::gagal, baru).pesanError, QStringLiteral("baru"));

        // Without a change set just the status differs; message, finishing time, attempt count and
        // body stay as they were in the source item.
        const AntreanItem g = a.salin(StatusAntrean::gagal);
        QCOMPARE(g.pesanError, QStringLiteral("lama"));
        QCOMPARE(g.selesaiPada, selesai);
        QCOMPARE(g.jumlahPercobaan, 1);
        QCOMPARE(g.body, a.body);
    }

    // Values keep their JSON type through the box, also after the box is closed and read from disk.
    void jsonLewatBox()
    {
        RumahSementara rumah;
        secure_store::Memori secure;
        // The numbers sit where a careless conversion loses them. 9007199254740993 is 2^53 + 1,
        // which a double cannot hold, 18446744073709551615 is the largest unsigned 64-bit value
        // and does not fit a signed one, and 2.0 must not turn into 2.
        const Json body = Json::parse(
            R"({"n": 42, "besar": 9007199254740993, "negatif": -9007199254740993, "maks": 18446744073709551615, "f": 2.0, "pecahan": 0.1, "s": "teks \u00e9", "b": false,
                "kosong": null, "l": [1, [2, {"a": "b"}], []], "m": {"z": 1, "a": 2}})");
        AntreanItem a = item(QStringLiteral("id-1"), QStringLiteral("u"), QDateTime::currentDateTime());
        a.body = body;
        {
            auto store = tes::tunggu(AntreanStore::create(secure));
            tes::tunggu(store->simpan(a));
            // Read while the box is still open; the second read below comes after it was closed
            // and loaded again.
            QCOMPARE(store->cari(QStringLiteral("id-1"))->body, body);
        }
        auto store = tes::tunggu(AntreanStore::create(secure));
        const auto dibaca = store->cari(QStringLiteral("id-1"));
        QVERIFY(dibaca);
        // Compared as text because 2 and 2.0 are equal as JSON values, while their dumps differ.
        QCOMPARE(QString::fromStdString(json::dump(dibaca->body)), QString::fromStdString(json::dump(body)));
        QCOMPARE(*dibaca, a);
    }

    // The attachment paths are stored as a list of texts; an item written earlier as a list of any values
    // (and one without attachments) still reads.
    void lampiranDaftarTeks_data()
    {
        QTest::addColumn<QStringList>("lampiran");
        QTest::newRow("dua") << QStringList{QStringLiteral("/a/0.jpg"), QStringLiteral("/a/1.pdf")};
        QTest::newRow("kosong") << QStringList{};
    }

    void lampiranDaftarTeks()
    {
        QFETCH(QStringList, lampiran);
        RumahSementara rumah;
        secure_store::Memori secure;
        AntreanItem a = item(QStringLiteral("baru"), QStringLiteral("u"), QDateTime::currentDateTime());
        a.lampiran = lampiran;
        AntreanItem lama = item(QStringLiteral("lama"), QStringLiteral("u"), QDateTime::currentDateTime());
        lama.lampiran = lampiran;
        {
            auto store = tes::tunggu(AntreanStore::create(secure));
            tes::tunggu(store->simpan(a));
            // The earlier form: the whole map through the generic conversion.
            store->box().put(kopa::BoxKey(std::string("lama")), nilai_kotak::keKotak(lama.toMap()));
        }
        auto store = tes::tunggu(AntreanStore::create(secure));
        // Looks at the raw box value, beneath the item conversion, since cari() reads both list
        // forms and would not show which one was stored.
        const kopa::BoxValue v = store->box().get(kopa::BoxKey(std::string("baru")));
        QVERIFY(v.asMap());
        const kopa::BoxList* l = (*v.asMap())[kopa::BoxValue("lampiran")].asList();
        QVERIFY(l);
        // The empty list has to be marked as text too. It has no element from which the kind could
        // be told, so the kind must be set when the list is written.
        QCOMPARE(l->kind(), kopa::ListKind::text);
        QCOMPARE(l->size(), static_cast<std::size_t>(lampiran.size()));
        QCOMPARE(*store->cari(QStringLiteral("baru")), a);
        // The older form gives an equal item, so existing boxes can be read without being
        // rewritten first.
        QCOMPARE(*store->cari(QStringLiteral("lama")), lama);
    }

    void kunciPertamaDanMulaiUlang()
    {
        RumahSementara rumah;
        secure_store::Memori secure;
        const QDateTime t = QDateTime::currentDateTime();
        {
            auto store = tes::tunggu(AntreanStore::create(secure));
            QVERIFY(!store->dataLamaTidakTerbuka());
            tes::tunggu(store->simpan(item(QStringLiteral("a"), QStringLiteral("budi"), t)));
        }
        // The first start found no key and made one. It is kept as text: 32 decimal numbers from 0
        // to 255, separated by commas, one for each key byte.
        const auto teks = secure.nilai(QString::fromLatin1(AntreanStore::kKunciRahasia));
        QVERIFY(teks);
        const QStringList bagian = teks->split(QLatin1Char(','));
        QCOMPARE(bagian.size(), 32);
        for (const QString& b : bagian) {
            bool ok = false;
            const int n = b.toInt(&ok);
            // Comparing with the number written back refuses spellings that toInt() accepts, such
            // as "007" or "+7", so each byte has one form.
            QVERIFY(ok && n >= 0 && n <= 255 && b == QString::number(n));
        }
        // The second start must use the stored key as it is. A new one could not open the box
        // written by the first start.
        auto store = tes::tunggu(AntreanStore::create(secure));
        QCOMPARE(secure.nilai(QString::fromLatin1(AntreanStore::kKunciRahasia)), teks);
        QVERIFY(store->cari(QStringLiteral("a")));
        QVERIFY(!store->dataLamaTidakTerbuka());
    }

    // An unreadable secure store stops start-up and touches nothing: no key is made, the box stays as it was.
    void penyimpananAmanTakTerbacaMenggagalkan()
    {
        RumahSementara rumah;
        secure_store::Memori secure;
        {
            auto store = tes::tunggu(AntreanStore::create(secure));
            tes::tunggu(store->simpan(item(QStringLiteral("a"), QStringLiteral("budi"), QDateTime::currentDateTime())));
        }
        const auto kunci = secure.nilai(QString::fromLatin1(AntreanStore::kKunciRahasia));
        // The bytes are taken after the store has closed, so they are the finished file and any
        // later difference comes from the failing start.
        QFile f(berkasBox());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray isiBox = f.readAll();
        f.close();

        secure.setGagal(true);
        // Written out as try and catch because the message is checked too: it has to say that the
        // secure store was unreadable, which is a different case from a missing key.
        try {
            tes::tunggu(AntreanStore::create(secure));
            QFAIL("create harus gagal");
        } catch (const AntreanStoreGagal& e) {
            QVERIFY(QString::fromUtf8(e.what()).contains(QStringLiteral("tidak bisa dibaca dari penyimpanan aman")));
        }
        secure.setGagal(false);
        QCOMPARE(secure.nilai(QString::fromLatin1(AntreanStore::kKunciRahasia)), kunci);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), isiBox);
        // A box set aside carries "tanpa-kunci" in its name. None may appear here: the key still
        // exists and could not be read just now, so treating it as lost would hide the queue from
        // the user.
        QCOMPARE(QDir(folders::dokumen()).entryList(QDir::Files).filter(QStringLiteral("tanpa-kunci")).size(), 0);
        // Once the secure store answers again, a normal start finds the old item.
        auto store = tes::tunggu(AntreanStore::create(secure));
        QVERIFY(store->cari(QStringLiteral("a")));
    }

    // A key that is present but malformed is an error and not a missing key. The stored text is
    // left in place, because writing a new key over it would end any chance of opening the box
    // with the old one.
    void kunciRusakTidakDiganti()
    {
        RumahSementara rumah;
        secure_store::Memori secure;
        const QString nama = QString::fromLatin1(AntreanStore::kKunciRahasia);
        secure.isi(nama, QStringLiteral("1,2,tiga"));
        QVERIFY_THROWS_EXCEPTION(AntreanStoreGagal, tes::tunggu(AntreanStore::create(secure)));
        QCOMPARE(secure.nilai(nama), QStringLiteral("1,2,tiga"));
        QStringList angka;
        // The right count of 32 numbers with one of them, the sixth, just out of range: 256 does
        // not fit in a byte. The earlier text fails on its count and on a word.
        for (int i = 0; i < 32; ++i)
            angka << QString::number(i == 5 ? 256 : i);
        secure.isi(nama, angka.join(QLatin1Char(',')));
        QVERIFY_THROWS_EXCEPTION(AntreanStoreGagal, tes::tunggu(AntreanStore::create(secure)));
    }

    // A lost key with an old box file that holds data: the file is kept aside, the user is told once.
    void kunciHilangBoxLamaDisisihkan()
    {
        RumahSementara rumah;
        secure_store::Memori secure;
        const QString nama = QString::fromLatin1(AntreanStore::kKunciRahasia);
        {
            auto store = tes::tunggu(AntreanStore::create(secure));
            tes::tunggu(store->simpan(item(QStringLiteral("a"), QStringLiteral("budi"), QDateTime::currentDateTime())));
        }
        // Reads the box before the key is removed, to compare it with the file that is set aside
        // later.
        QFile f(berkasBox());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray isiLama = f.readAll();
        f.close();
        const auto kunciLama = secure.nilai(nama);
        tes::tunggu(secure.hapus(nama));

        {
            auto store = tes::tunggu(AntreanStore::create(secure));
            QVERIFY(store->dataLamaTidakTerbuka());
            QVERIFY(store->pesanDataLama());
            QVERIFY(store->pesanDataLama()->contains(QStringLiteral("tidak bisa dibuka")));
            QVERIFY(store->semua().empty());
            QFile lama(store->berkasLama());
            // The old file keeps its full name with a suffix added, so it can still be recognised
            // as the queue's box and does not stand in the way of the new one.
            QVERIFY(QFileInfo(store->berkasLama())
                        .fileName()
                        .startsWith(QStringLiteral("antrean_offline.kopa.tanpa-kunci-")));
            QVERIFY(lama.open(QIODevice::ReadOnly));
            QCOMPARE(lama.readAll(), isiLama);
            QVERIFY(secure.nilai(nama));
            // The new box gets a key of its own, and the old key is not brought back. The item
            // saved next shows that the new box can be used at once.
            QVERIFY(secure.nilai(nama) != kunciLama);
            tes::tunggu(store->simpan(item(QStringLiteral("b"), QStringLiteral("budi"), QDateTime::currentDateTime())));
        }
        // Told once: the next start has its key and nothing to report.
        auto store = tes::tunggu(AntreanStore::create(secure));
        QVERIFY(!store->dataLamaTidakTerbuka());
        QVERIFY(store->cari(QStringLiteral("b")));
    }

    void milikUserDanJumlahMenunggu()
    {
        RumahSementara rumah;
        secure_store::Memori secure;
        auto store = tes::tunggu(AntreanStore::create(secure));
        const QDateTime t0 = QDateTime::currentDateTime();
        // Saved as c, a, b with times 30, 10 and 20 seconds after t0, and expected back from the
        // oldest to the newest: a, b, c.
        tes::tunggu(store->simpan(item(QStringLiteral("c"), QStringLiteral("budi"), t0.addSecs(30))));
        tes::tunggu(
            store->simpan(item(QStringLiteral("a"), QStringLiteral("budi"), t0.addSecs(10), StatusAntrean::gagal)));
        tes::tunggu(store->simpan(item(QStringLiteral("b"), QStringLiteral("budi"), t0.addSecs(20))));
        tes::tunggu(store->simpan(item(QStringLiteral("d"), QStringLiteral("sari"), t0)));
        // "Budi" with a capital is another user: this item appears neither in the list nor in the
        // count for "budi".
        tes::tunggu(store->simpan(item(QStringLiteral("e"), QStringLiteral("Budi"), t0)));
        QStringList urut;
        for (const auto& it : store->milikUser(QStringLiteral("budi")))
            urut << it.idAksi;
        QCOMPARE(urut, (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
        // Three items are listed for budi but two are counted, because a has the status gagal and
        // just menunggu counts. Deleting b below leaves c alone, so 1.
        QCOMPARE(store->jumlahMenunggu(QStringLiteral("budi")), 2);
        QCOMPARE(store->jumlahMenunggu(QStringLiteral("sari")), 1);
        QCOMPARE(store->jumlahMenunggu(QStringLiteral("tamu")), 0);
        QVERIFY(store->milikUser(QStringLiteral("tamu")).empty());
        QVERIFY(!store->cari(QStringLiteral("tidak-ada")));
        store->hapus(QStringLiteral("b"));
        QCOMPARE(store->jumlahMenunggu(QStringLiteral("budi")), 1);
    }

    void direktoriLampiranPribadi()
    {
        RumahSementara rumah;
        // The folder is created by asking for it, with access for the owner alone. Asking again
        // must accept the existing folder and give the same path, since it is fetched whenever it
        // is needed.
        const QString dir = tes::tunggu(antrean_store::direktoriLampiranAntrean());
        QCOMPARE(dir, QDir(folders::dukunganAplikasi()).filePath(QStringLiteral("antrean")));
        QVERIFY(QFileInfo(dir).isDir());
        QCOMPARE(tes::modus(dir), 0700);
        QCOMPARE(tes::tunggu(antrean_store::direktoriLampiranAntrean()), dir);
    }
};

QTEST_GUILESS_MAIN(TestItemStore)
#include "test_item_store.moc"
