// The asset controller against the test server (every action's exact body, loads keeping the rows, reloads after
// writes that went through), and the register's rules: warranty days, tags, search and filters, typed numbers,
// the picture type and the name a downloaded document is saved under.
#include "core/hasil_aksi.h"
#include "core/temp_files.h"
#include "features/aset/aset_provider.h"
#include "fixture_antrean.h"
#include "shared/widgets/pilih_foto.h"
#include "tugas_latar.h"
#include "tunggu.h"

#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <functional>

using Balasan = TestServer::Balasan;

namespace {

using Operasi = std::function<QCoro::Task<>(AsetController&)>;

// Operations return tasks of different types, and this wrapper drops the result so that they fit
// the one Operasi type. The task is taken by value because the coroutine may suspend: its frame
// then owns the task, where a reference could dangle.
template <class T> QCoro::Task<> buang(QCoro::Task<T> t)
{
    co_await std::move(t);
}

// A fixed moment keeps the expected days the same whenever the tests run. It lies in the afternoon
// so that a count from the current time, instead of from the start of the day, would give other
// results.
const QDateTime kSekarang(QDate(2025, 3, 10), QTime(15, 30));

// Builds the smallest row the warranty and invoice rules read. A null date or a null invoice count
// leaves its key out, which is a different case from an empty text or a zero.
Json garansi(const char* sampai, const char* status = "AKTIF", Json jumlahFaktur = 1)
{
    Json r = {{"kode", "A"}, {"status", status}};
    if (sampai)
        r["garansiBerlakuSampai"] = sampai;
    if (!jumlahFaktur.is_null())
        r["jumlahFaktur"] = jumlahFaktur;
    return r;
}

} // namespace

// Lets a table column hold a function, so each row of the table can carry the call it tests.
Q_DECLARE_METATYPE(Operasi)

class TestAsetController : public QObject {
    Q_OBJECT
private slots:
    void body_data()
    {
        QTest::addColumn<Operasi>("operasi");
        QTest::addColumn<QString>("aksi");
        QTest::addColumn<QString>("body");
        // Turns the plain literals into the columns' types in one place. The order of the streamed
        // values must follow the columns declared above.
        auto tambah = [](const char* nama, Operasi op, const char* aksi, const char* body) {
            QTest::newRow(nama) << op << QString::fromLatin1(aksi) << QString::fromUtf8(body);
        };
        // muat already returns a task without a result and needs no wrapper. Reads without
        // arguments still send an empty JSON object, not an empty body.
        tambah(
            "daftar", [](AsetController& c) { return c.muat(); }, "daftar-aset", "{}");
        tambah(
            "kelompok", [](AsetController& c) { return buang(c.daftarKelompokPenyusutan()); },
            "daftar-kelompok-penyusutan", "{}");
        tambah(
            "kandidat", [](AsetController& c) { return buang(c.daftarKandidatTransaksi()); },
            "daftar-kandidat-transaksi", "{}");
        tambah(
            "user", [](AsetController& c) { return buang(c.daftarUserAktif()); }, "daftar-user-aktif", "{}");
        tambah(
            "detail", [](AsetController& c) { return buang(c.detail(QStringLiteral("AST-1"))); }, "detail-aset",
            R"({"kodeAset":"AST-1"})");
        tambah(
            "unggah",
            [](AsetController& c) {
                // The file's bytes travel as base64 inside the JSON: "abc" is 61 62 63 in hex,
                // which in groups of six bits is 24, 22, 9, 35, or "YWJj".
                return buang(c.unggahDokumen(QStringLiteral("AST-1"), QStringLiteral("GARANSI"),
                                             QStringLiteral("Kartu"), QByteArrayLiteral("abc"),
                                             QStringLiteral("image/png")));
            },
            "unggah-dokumen-aset",
            R"({"kodeAset":"AST-1","jenis":"GARANSI","keterangan":"Kartu","file":{"mime":"image/png","base64":"YWJj"}})");
        // The document's number goes out as a JSON number, without quotes.
        tambah(
            "hapus dokumen", [](AsetController& c) { return buang(c.hapusDokumen(31)); }, "hapus-dokumen-aset",
            R"({"id":31})");
        tambah(
            "pelepasan",
            [](AsetController& c) {
                // The arguments are type, note, code and value, while the body starts with the
                // code. Since several of them are strings, a swapped pair would compile, and only
                // the body would show it. The value is a double and is therefore written as
                // 2500000.0.
                return buang(c.ajukanPelepasan(QStringLiteral("Dijual"), QStringLiteral("Rusak"),
                                               QStringLiteral("AST-1"), 2500000.0));
            },
            "ajukan-pelepasan",
            R"({"form":{"kodeAset":"AST-1","jenisPelepasan":"Dijual","nilaiJual":2500000.0,"keterangan":"Rusak"}})");
        tambah(
            "pindah lengkap",
            [](AsetController& c) {
                // Here the note comes first, then the code, the place and the holder. The holder's
                // number stays a string in the body.
                return buang(c.ubahPemegangLokasi(QStringLiteral("Rotasi"), QStringLiteral("AST-1"),
                                                  QStringLiteral("Bekasi"), QStringLiteral("3")));
            },
            "ubah-pemegang-lokasi",
            R"({"form":{"kodeAset":"AST-1","pemegangBaruId":"3","lokasiBaru":"Bekasi","keterangan":"Rotasi"}})");
        tambah(
            "pindah hanya catatan",
            [](AsetController& c) {
                // An absent place or holder leaves its key out of the form, so the request does
                // not mention it. The note is different: it is sent even when it is empty.
                return buang(c.ubahPemegangLokasi(QString(), QStringLiteral("AST-1"), std::nullopt, std::nullopt));
            },
            "ubah-pemegang-lokasi", R"({"form":{"kodeAset":"AST-1","keterangan":""}})");
        tambah(
            "kondisi",
            [](AsetController& c) {
                return buang(c.ubahKondisi(QStringLiteral("AST-1"), QStringLiteral("Rusak Berat")));
            },
            "ubah-kondisi", R"({"kodeAset":"AST-1","kondisiBaru":"Rusak Berat"})");
        tambah(
            "buat manual",
            [](AsetController& c) {
                // The caller's object is passed on unchanged under "form". The controller adds
                // only that outer layer.
                return buang(c.buatManual(Json{{"namaAset", "Laptop"}}));
            },
            "buat-aset-manual", R"({"form":{"namaAset":"Laptop"}})");
        tambah(
            "buat dari transaksi",
            [](AsetController& c) {
                return buang(c.buatDariTransaksi(Json{{"namaAset", "Meja"}}));
            },
            "buat-aset-dari-transaksi", R"({"form":{"namaAset":"Meja"}})");
    }
    void body()
    {
        QFETCH(Operasi, operasi);
        QFETCH(QString, aksi);
        QFETCH(QString, body);
        LingkunganLayanan l;
        QVERIFY(l.siap());
        // One answer serves whatever is asked, because some writes are followed by a load of the
        // register and that request needs a reply too.
        l.env.server.setelBawaan(Balasan::json({{"ok", true}, {"data", Json::array()}}));
        tes::tunggu(operasi(asetControllerProvider(*l.layanan)));
        // Requests are picked by action, so a reload that follows a write does not disturb the
        // count of 1.
        const auto p = l.env.server.permintaanAksi(aksi);
        QCOMPARE(p.size(), 1);
        // The comparison is on the text as sent, so the order of the keys counts: "kodeAset"
        // stands before "jenisPelepasan", which an alphabetical order would reverse.
        QCOMPARE(QString::fromUtf8(p[0].isi), body);
    }

    // A document without its number is refused without anything posted.
    void hapusDokumenTanpaNomor()
    {
        LingkunganLayanan l;
        QVERIFY(l.siap());
        // The server would accept the deletion. If a request got through, the reply would be a
        // success and the comparison below would fail.
        l.env.server.setel(QStringLiteral("hapus-dokumen-aset"), Balasan::json({{"ok", true}}));
        auto& c = asetControllerProvider(*l.layanan);
        // Both zero and a negative number are refused, so the check is for a positive number and
        // not merely for one that differs from zero.
        for (qint64 id : {qint64(0), qint64(-4)}) {
            const Json reply = tes::tunggu(c.hapusDokumen(id));
            // The refusal carries the shared text for a missing identifier. Getting the fallback
            // "Gagal" back would mean that the reply had no text of its own.
            QCOMPARE(hasil_aksi::galat(reply, QStringLiteral("Gagal")),
                     std::optional<QString>(hasil_aksi::tanpaPengenal()));
        }
        QCOMPARE(l.env.server.jumlah(QStringLiteral("hapus-dokumen-aset")), 0);
    }

    // A failed load keeps the rows loaded before and says why; a good one replaces them.
    void muatGagalMenjagaBaris_data()
    {
        QTest::addColumn<Json>("balasan");
        QTest::addColumn<QString>("galat");
        QTest::newRow("dengan error") << Json{{"ok", false}, {"error", "Server sibuk"}}
                                      << QStringLiteral("Server sibuk");
        // A refusal without an error text must still leave a message, so the controller's own
        // fallback is expected.
        QTest::newRow("tanpa error") << Json{{"ok", false}} << QStringLiteral("Gagal memuat aset");
    }
    void muatGagalMenjagaBaris()
    {
        QFETCH(Json, balasan);
        QFETCH(QString, galat);
        LingkunganLayanan l;
        QVERIFY(l.siap());
        AsetController& c = asetControllerProvider(*l.layanan);
        // The list mixes one object with the bare number 7. One row is expected, so the odd item
        // is skipped without spoiling the load.
        l.env.server.setel(QStringLiteral("daftar-aset"),
                           Balasan::json({{"ok", true}, {"data", Json::array({{{"kode", "AST-1"}}, 7})}}));
        tes::tunggu(c.muat());
        QCOMPARE(c.state().rows.size(), size_t(1)); // a non-object item is no row
        l.env.server.setel(QStringLiteral("daftar-aset"), Balasan::json(balasan));
        tes::tunggu(c.muat());
        // After the failure the state holds the error and the old row together, and loading is off
        // again, so a screen can show the message above the rows.
        QCOMPARE(c.state().error, std::optional<QString>(galat));
        QVERIFY(!c.state().loading);
        QCOMPARE(c.state().rows.size(), size_t(1));
        // The lookup by code works on the kept rows, and an unknown code gives an empty optional
        // instead of an error.
        QVERIFY(c.baris(QStringLiteral("AST-1")).has_value());
        QVERIFY(!c.baris(QStringLiteral("AST-9")).has_value());
    }

    // Creations and disposals reload the register only when they went through.
    void tulisMemuatUlang_data()
    {
        QTest::addColumn<QString>("aksi");
        QTest::addColumn<Operasi>("operasi");
        QTest::addColumn<bool>("ok");
        const Operasi manual = [](AsetController& c) {
            return buang(c.buatManual(Json::object()));
        };
        const Operasi transaksi = [](AsetController& c) {
            return buang(c.buatDariTransaksi(Json::object()));
        };
        const Operasi lepas = [](AsetController& c) {
            return buang(c.ajukanPelepasan(QStringLiteral("Hilang"), QString(), QStringLiteral("A"), 0));
        };
        // A change of condition is the counterexample: it succeeds, and the register is still not
        // loaded again.
        const Operasi kondisi = [](AsetController& c) {
            return buang(c.ubahKondisi(QStringLiteral("A"), QStringLiteral("Baik")));
        };
        QTest::newRow("manual ok") << QStringLiteral("buat-aset-manual") << manual << true;
        QTest::newRow("manual gagal") << QStringLiteral("buat-aset-manual") << manual << false;
        QTest::newRow("transaksi ok") << QStringLiteral("buat-aset-dari-transaksi") << transaksi << true;
        QTest::newRow("pelepasan ok") << QStringLiteral("ajukan-pelepasan") << lepas << true;
        QTest::newRow("pelepasan gagal") << QStringLiteral("ajukan-pelepasan") << lepas << false;
        QTest::newRow("kondisi tidak memuat") << QStringLiteral("ubah-kondisi") << kondisi << true;
    }
    void tulisMemuatUlang()
    {
        QFETCH(QString, aksi);
        QFETCH(Operasi, operasi);
        QFETCH(bool, ok);
        LingkunganLayanan l;
        QVERIFY(l.siap());
        // The row's flag is the whole answer to the write, and the register always answers well,
        // so the number of loads depends on the write alone.
        l.env.server.setel(aksi, Balasan::json({{"ok", ok}}));
        l.env.server.setel(QStringLiteral("daftar-aset"), Balasan::json({{"ok", true}, {"data", Json::array()}}));
        tes::tunggu(operasi(asetControllerProvider(*l.layanan)));
        // For "manual gagal" ok is false, so no load is expected. For "kondisi tidak memuat" ok is
        // true but the action is excluded, which gives 0 as well. The other rows expect 1.
        const bool memuat = ok && aksi != QLatin1String("ubah-kondisi");
        // The count is read as soon as the write's task ends, so the reload has to be part of the
        // awaited work and not something left running behind it.
        QCOMPARE(l.env.server.jumlah(QStringLiteral("daftar-aset")), memuat ? 1 : 0);
    }

    void galatTindakan_data()
    {
        QTest::addColumn<bool>("kondisi");
        QTest::addColumn<Json>("balasan");
        // An empty optional means success, and a text is the error to show.
        QTest::addColumn<std::optional<QString>>("hasil");
        QTest::newRow("kondisi ok") << true << Json{{"ok", true}} << std::optional<QString>();
        QTest::newRow("kondisi galat") << true << Json{{"ok", false}, {"error", "Aset tidak aktif"}}
                                       << std::optional<QString>(QStringLiteral("Aset tidak aktif"));
        QTest::newRow("kondisi cadangan")
            << true << Json{{"ok", false}} << std::optional<QString>(QStringLiteral("Gagal mengubah kondisi"));
        // Here "ok" is the string "true" and not a boolean. It must count as a failure, so the
        // fallback text is expected although the reply looks positive.
        QTest::newRow("pindah cadangan") << false << Json{{"ok", "true"}}
                                         << std::optional<QString>(QStringLiteral("Gagal memindahkan aset"));
        QTest::newRow("pindah galat") << false << Json{{"ok", false}, {"error", "Lokasi kosong"}}
                                      << std::optional<QString>(QStringLiteral("Lokasi kosong"));
    }
    void galatTindakan()
    {
        QFETCH(bool, kondisi);
        QFETCH(Json, balasan);
        QFETCH(std::optional<QString>, hasil);
        LingkunganLayanan l;
        QVERIFY(l.siap());
        AsetController& c = asetControllerProvider(*l.layanan);
        l.env.server.setelBawaan(Balasan::json(balasan));
        // The two empty braces are the absent place and holder. The arguments do not matter in
        // this test, since the server gives the same reply to whatever is sent.
        const auto jawab = kondisi ? tes::tunggu(c.ubahKondisi(QStringLiteral("A"), QStringLiteral("Baik")))
                                   : tes::tunggu(c.ubahPemegangLokasi(QString(), QStringLiteral("A"), {}, {}));
        QCOMPARE(jawab, hasil);
    }

    // The saved name: last segment, percent-decoded, made safe, and only PDFs and pictures.
    void namaFileDokumen_data()
    {
        QTest::addColumn<QString>("alamat");
        QTest::addColumn<QString>("nama"); // empty: refused
        QTest::newRow("pdf") << "https://keuangan.qor.co.id/files/faktur-01.pdf"
                             << "faktur-01.pdf";
        // "%20" is decoded to a space, which then becomes an underscore. The ending is accepted in
        // capitals and keeps them.
        QTest::newRow("spasi tersandi") << "https://h/files/Faktur%20Laptop.PDF"
                                        << "Faktur_Laptop.PDF";
        // The query is cut off before the name is taken; otherwise the ending would read
        // "jpeg?token=1" and be refused.
        QTest::newRow("jpeg") << "https://h/files/kartu.jpeg?token=1"
                              << "kartu.jpeg";
        QTest::newRow("webp") << "https://h/a/b/c.webp"
                              << "c.webp";
        // The last segment decodes to "../../etc/passwd.pdf" and has to be cut at the slashes once
        // more. Cutting only before decoding would leave a path that climbs out of the folder.
        QTest::newRow("garis tersandi") << "https://h/files/..%2F..%2Fetc%2Fpasswd.pdf"
                                        << "passwd.pdf";
        // A backslash separates folders on Windows, so it ends a segment as well:
        // "x\..\win.ini.png" leaves "win.ini.png". The dot inside the name may stay.
        QTest::newRow("garis balik tersandi") << "https://h/files/x%5C..%5Cwin.ini.png"
                                              << "win.ini.png";
        QTest::newRow("folder induk") << "https://h/files/../../rahasia.jpg"
                                      << "rahasia.jpg";
        // Windows reserves "con" as a device name even when an ending follows, so the name gets a
        // prefix.
        QTest::newRow("nama perangkat") << "https://h/files/con.pdf"
                                        << "dok_con.pdf";
        QTest::newRow("program") << "https://h/files/setup.exe"
                                 << "";
        // The last ending decides, so a ".pdf" in the middle of the name does not help.
        QTest::newRow("pdf lalu program") << "https://h/files/faktur.pdf.exe"
                                          << "";
        // "%2E" is an encoded dot, and the name becomes "x.pdf.bat". The ending must therefore be
        // checked after decoding.
        QTest::newRow("tersandi jadi program") << "https://h/files/x.pdf%2Ebat"
                                               << "";
        QTest::newRow("tanpa jenis") << "https://h/files/faktur"
                                     << "";
        // An address that ends in a slash has an empty last segment, which gives no name to save
        // under.
        QTest::newRow("folder saja") << "https://h/files/"
                                     << "";
        QTest::newRow("kosong") << ""
                                << "";
    }
    void namaFileDokumen()
    {
        QFETCH(QString, alamat);
        QFETCH(QString, nama);
        const auto hasil = aset::namaFileDokumen(alamat);
        QCOMPARE(hasil.value_or(QString()), nama);
    }

    // A document lands in the temporary documents folder, private to the user; a refused name downloads nothing.
    void unduhDokumen()
    {
        LingkunganLayanan l;
        QVERIFY(l.siap());
        AsetController& c = asetControllerProvider(*l.layanan);
        // The served bytes begin with the PDF signature "%PDF-", as the later cases show that the
        // content is looked at and not just the name.
        l.env.server.setelPath(QStringLiteral("/files/faktur.pdf"),
                               Balasan::teks(QByteArrayLiteral("%PDF-1.4 isi"), "application/pdf"));
        const auto path = tes::tunggu(c.unduhDokumen(l.env.server.alamat(QStringLiteral("/files/faktur.pdf")))).path;
        QVERIFY(path.has_value());
        const QString folder = temp_files::direktoriDokumen().value_or(QString());
        // Both sides are made absolute, so the comparison does not depend on how the folder's path
        // was written.
        QCOMPARE(QFileInfo(*path).absolutePath(), QFileInfo(folder).absoluteFilePath());
        QCOMPARE(QFileInfo(*path).fileName(), QStringLiteral("faktur.pdf"));
        QFile f(*path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArrayLiteral("%PDF-1.4 isi"));
        // The mask picks the owner's execute right and the read rights of group and others. An
        // empty result means that none of these is set.
        QCOMPARE(f.permissions() & (QFileDevice::ExeOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());

        // The recorded requests are forgotten first, so a count of 0 after the refused ".sh"
        // address shows that the name is judged before the server is asked.
        l.env.server.lupakan();
        QVERIFY(!tes::tunggu(c.unduhDokumen(l.env.server.alamat(QStringLiteral("/files/skrip.sh")))).path);
        QCOMPARE(l.env.server.permintaan().size(), 0);
        // A download that fails gives nothing.
        l.env.server.setelPath(QStringLiteral("/files/hilang.pdf"), Balasan::teks("tidak ada", "text/plain", 404));
        const auto hilang = tes::tunggu(c.unduhDokumen(l.env.server.alamat(QStringLiteral("/files/hilang.pdf"))));
        QVERIFY(!hilang.path);
        // The caller names the thing downloaded, and the text is built around that word. A failed
        // request says "mengunduh", while an unusable content below says "menyimpan".
        QCOMPARE(hilang.pesan(QStringLiteral("dokumen")), QStringLiteral("Gagal mengunduh dokumen"));
        // A 200 answer that is no document (a sign-in page, nothing) is never written.
        for (const QByteArray& isi : {QByteArrayLiteral("<html><body>Masuk</body></html>"), QByteArray()}) {
            // The address has an acceptable name, so the refusal can only come from the content:
            // once a web page and once nothing at all.
            l.env.server.setelPath(QStringLiteral("/files/nota.pdf"), Balasan::teks(isi, "text/html"));
            const auto h = tes::tunggu(c.unduhDokumen(l.env.server.alamat(QStringLiteral("/files/nota.pdf"))));
            QVERIFY(!h.path);
            QVERIFY(h.pesan(QStringLiteral("dokumen"))
                        .startsWith(QStringLiteral("Gagal menyimpan dokumen: file dari server")));
            // No earlier step saved a "nota.pdf", so a file under that name could only have been
            // left by the refused answer.
            QVERIFY(!QFileInfo::exists(QDir(folder).filePath(QStringLiteral("nota.pdf"))));
        }
    }

    void sisaGaransi_data()
    {
        QTest::addColumn<Json>("baris");
        QTest::addColumn<std::optional<qint64>>("hari");
        // Today's date gives 0 although it is already 15:30, because the count runs from the start
        // of today to the start of the last day.
        QTest::newRow("hari ini") << garansi("2025-03-10") << std::optional<qint64>(0);
        QTest::newRow("kemarin") << garansi("2025-03-09") << std::optional<qint64>(-1);
        // From 10 March to 9 April is 21 + 9 = 30 days. Counting from 15:30 would give 29 whole
        // days.
        QTest::newRow("30 hari") << garansi("2025-04-09") << std::optional<qint64>(30);
        QTest::newRow("31 hari") << garansi("2025-04-10") << std::optional<qint64>(31);
        // From midnight on the 10th to noon on the 11th is 36 hours, or 1.5 days, and the half day
        // is dropped.
        QTest::newRow("36 jam") << garansi("2025-03-11T12:00:00") << std::optional<qint64>(1);
        // Noon on the 9th is 12 hours before today's midnight, or -0.5 days. The fraction is cut
        // towards zero, so the result is 0 and not -1.
        QTest::newRow("minus 12 jam") << garansi("2025-03-09T12:00:00") << std::optional<qint64>(0);
        QTest::newRow("tanpa") << garansi(nullptr) << std::optional<qint64>();
        QTest::newRow("kosong") << garansi("") << std::optional<qint64>();
        // A text that is no date gives an empty optional, the same as a missing or empty one. It
        // must not turn into 0, which would mean that the warranty ends today.
        QTest::newRow("bukan tanggal") << garansi("seumur hidup") << std::optional<qint64>();
    }
    void sisaGaransi()
    {
        QFETCH(Json, baris);
        QFETCH(std::optional<qint64>, hari);
        QCOMPARE(aset::sisaGaransi(baris, kSekarang), hari);
    }

    void tanda_data()
    {
        QTest::addColumn<Json>("baris");
        QTest::addColumn<QStringList>("teks");
        QTest::addColumn<bool>("lolosGaransi");
        QTest::addColumn<bool>("lolosFaktur");
        // On its last day a warranty still counts as running: it has 0 days left, gets the
        // countdown text and passes the warranty filter.
        QTest::newRow("berakhir hari ini")
            << garansi("2025-03-10") << QStringList{"Garansi habis 0 hari lagi"} << true << false;
        // One day later the value is -1. The tag now says that the warranty is over, and the row
        // leaves the filter, so having a warranty tag and passing the filter are separate rules.
        QTest::newRow("berakhir kemarin") << garansi("2025-03-09") << QStringList{"Garansi habis"} << false << false;
        QTest::newRow("31 hari lagi") << garansi("2025-04-10") << QStringList{} << false << false;
        // A missing invoice count is treated like zero for an active asset.
        QTest::newRow("aktif tanpa faktur")
            << garansi(nullptr, "AKTIF", nullptr) << QStringList{"Belum ada faktur"} << false << true;
        // The count is zero here too, but the asset has been disposed of, so neither the tag nor
        // the filter asks for an invoice.
        QTest::newRow("dilepas tanpa faktur") << garansi(nullptr, "DILEPAS", 0) << QStringList{} << false << false;
        // From 10 to 20 March is 10 days. With both reminders present the warranty comes first,
        // and the comparison depends on that order.
        QTest::newRow("dua tanda") << garansi("2025-03-20", "AKTIF", 0)
                                   << QStringList{"Garansi habis 10 hari lagi", "Belum ada faktur"} << true << true;
    }
    void tanda()
    {
        QFETCH(Json, baris);
        QFETCH(QStringList, teks);
        QFETCH(bool, lolosGaransi);
        QFETCH(bool, lolosFaktur);
        QStringList dapat;
        for (const auto& t : aset::tanda(baris, kSekarang))
            dapat << t.teks;
        QCOMPARE(dapat, teks);
        const std::vector<Json> rows{baris};
        // The list holds one row, so the expected size is the flag itself: true becomes 1 and
        // false becomes 0. The empty search text lets the row through to the filter.
        QCOMPARE(aset::pilihBaris(rows, {}, aset::Filter::Garansi, kSekarang).size(), size_t(lolosGaransi));
        QCOMPARE(aset::pilihBaris(rows, {}, aset::Filter::TanpaFaktur, kSekarang).size(), size_t(lolosFaktur));
        QCOMPARE(aset::pilihBaris(rows, {}, aset::Filter::Semua, kSekarang).size(), size_t(1));
    }

    void cari_data()
    {
        QTest::addColumn<QString>("cari");
        QTest::addColumn<QStringList>("kode");
        // A search made of spaces is trimmed to nothing and keeps every row.
        QTest::newRow("kosong") << "  " << QStringList{"AST-1", "AST-2"};
        QTest::newRow("huruf besar dan spasi") << "  LAPTOP " << QStringList{"AST-1"};
        // Code and name are searched as one text with nothing between them: "ast-2proyektor"
        // contains "t-2pro", although neither part contains it alone.
        QTest::newRow("sambungan kode dan nama") << "t-2pro" << QStringList{"AST-2"};
        QTest::newRow("tidak ada") << "meja" << QStringList{};
    }
    void cari()
    {
        QFETCH(QString, cari);
        QFETCH(QStringList, kode);
        const std::vector<Json> rows{{{"kode", "AST-1"}, {"nama", "Laptop"}},
                                     {{"kode", "AST-2"}, {"nama", "Proyektor"}}};
        QStringList dapat;
        for (const Json& r : aset::pilihBaris(rows, cari, aset::Filter::Semua, kSekarang))
            dapat << json::teks(r, "kode");
        QCOMPARE(dapat, kode);
    }

    void tanggal()
    {
        QCOMPARE(aset::iso(QDate(2025, 3, 5)), QStringLiteral("2025-03-05"));
        // The year is padded to four digits just as month and day are padded to two: 812 becomes
        // "0812".
        QCOMPARE(aset::iso(QDate(812, 11, 25)), QStringLiteral("0812-11-25"));
    }

    void jenisMime_data()
    {
        QTest::addColumn<QByteArray>("isi");
        QTest::addColumn<QString>("mime");
        // The length is given with each literal because the bytes are binary: four signature bytes
        // and "rest" make 8.
        QTest::newRow("jpeg") << QByteArray("\xFF\xD8\xFF\xE0rest", 8) << "image/jpeg";
        QTest::newRow("png") << QByteArray("\x89PNG\r\n\x1A\n....", 12) << "image/png";
        // Three zero bytes follow "RIFF\x10". Without the length 16 the array would end after
        // those five bytes, and the "WEBP" mark at offset 8 would be lost.
        QTest::newRow("webp") << QByteArray("RIFF\x10\0\0\0WEBPVP8 ", 16) << "image/webp";
        // The same container can hold sound. The first four bytes are therefore not enough, and
        // the mark at offset 8 decides.
        QTest::newRow("riff bukan webp") << QByteArray("RIFF\x10\0\0\0WAVEfmt ", 16) << "";
        QTest::newRow("pdf") << QByteArray("%PDF-1.4") << "";
        // Empty input must give an empty type, so the length has to be checked before the
        // signature bytes are read.
        QTest::newRow("kosong") << QByteArray() << "";
    }
    void jenisMime()
    {
        QFETCH(QByteArray, isi);
        QFETCH(QString, mime);
        QCOMPARE(pilih_foto::jenisMime(isi), mime);
    }
};

// Runs the slots above as a program of its own. A new test needs no registration beyond being a
// private slot, with its table in a slot of the same name ending in _data.
QTEST_MAIN(TestAsetController)
#include "test_aset_controller.moc"
