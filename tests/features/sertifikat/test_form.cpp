// The certificate form: the bodies it saves (one participant, many, edited), stored choices the short lists lack
// kept and sent back, the status and validity-date rules, the kind switch, the PnL fill, the participants fetch,
// what a save does with the training outline, one request per save, a save that finishes after the page closed,
// and the register's entries that open the form and show its outcome.
#include "features/sertifikat/sertifikat_form.h"
#include "features/sertifikat/sertifikat_form_aturan.h"
#include "features/sertifikat/sertifikat_form_baris.h"
#include "lingkungan_sertifikat.h"
#include "shared/warna.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/halaman_form.h"
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/pilihan_segmen.h"
#include "shared/widgets/pratinjau_pdf.h"
#include "shared/widgets/tombol_ikon_memuat.h"
#include "shared/widgets/tombol_memuat.h"

#include <QComboBox>
#include <QCompleter>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>

using namespace std::chrono_literals;
using sertifikat_form::KeputusanOutline;

namespace {

// The codes L1 and L2 are what the scheme rows below refer to through kodeLsp, so a code changed
// here must be changed there too.
const char* kLspList = R"([{"kode":"L1","nama":"LSP Satu"},{"kode":"L2","nama":"LSP Dua"}])";
// "Operator Forklift" stands under both bodies with different periods, 36 months for L1 and 12 for
// L2, so a lookup by name alone would give a wrong date. "Juru Las" lasts one month so that a
// start on the 31st runs past the end of the next month, and "Tanpa Masa" has no masaBulan at all.
const char* kSkema = R"([{"kodeLsp":"L1","nama":"Operator Forklift","masaBulan":36},
                          {"kodeLsp":"L1","nama":"Juru Las","masaBulan":1},
                          {"kodeLsp":"L2","nama":"Operator Forklift","masaBulan":12},
                          {"kodeLsp":"L1","nama":"Tanpa Masa"}])";
// The title of PNL-1 carries " batch 1" and so differs from the stored outline title "Ahli K3
// Umum", while the title of PNL-2 equals the stored title "Petugas P3K". Tests that pick an event
// depend on these exact titles and clients.
const char* kPnl = R"([{"noPnl":"PNL-1","judul":"Ahli K3 Umum batch 1","klien":"PT Klien"},
                       {"noPnl":"PNL-2","judul":"Petugas P3K","klien":"PT Lain"}])";
// The ids are what a delete request must carry, and the line breaks inside materi separate the
// rows of the outline editor. Both outlines have two rows, which lets a test rewrite one row and
// check that the other survives.
const char* kOutline = R"([{"id":7,"judul":"Ahli K3 Umum","materi":"Dasar K3\nRisiko"},
                           {"id":8,"judul":"Petugas P3K","materi":"Luka\nPerban"}])";

// Text that cannot be parsed becomes a default Json value instead of stopping the test, so a
// typing mistake in a fixture shows up as a failed comparison or wait and not as a parse error.
Json j(const char* s)
{
    return json::parse(std::string_view(s)).value_or(Json());
}

// The rule functions take their stored rows as a vector, so the elements of the parsed array are
// copied into one, in the order they are written.
std::vector<Json> baris(const char* s)
{
    std::vector<Json> out;
    for (const Json& b : j(s))
        out.push_back(b);
    return out;
}

// The register with its bodies and schemes loaded, and the form's route; the form's lists answer by default.
struct Form {
    // The server, the navigation and the register live here, one set for each Form, so request
    // counts start afresh in each test that builds one.
    LingkunganSertifikat l;
    // A QPointer turns null by itself when the page is deleted. Tests use that as the sign that
    // the page has closed, and must not use a raw pointer taken from it after that point.
    QPointer<SertifikatForm> form;

    // Sets the answers of a server on which everything works. A test that needs another answer
    // calls setel again for the same action, before the request in question goes out; for the
    // lists the form needs, that means before the form is opened.
    Form()
    {
        // The builder runs for each push of this route and stores the newest page in form, so
        // after a second push the pointer means the second page. It captures this, so a Form must
        // stay where it was built and not be copied or moved.
        l.nav->daftar(QStringLiteral("/sertifikat/form"), [this](const Json& extra) {
            form = new SertifikatForm(*l.layanan, extra);
            return form.data();
        });
        l.env.server.setel(QStringLiteral("daftar-pnl-ringkas"), Balasan::json(Json{{"ok", true}, {"data", j(kPnl)}}));
        l.env.server.setel(QStringLiteral("daftar-outline-sertifikat"),
                           Balasan::json(Json{{"ok", true}, {"data", j(kOutline)}}));
        // Two pages, so that both the front and the back of the certificate have something to
        // show. The preview test later swaps in a one-page document to reach the message about a
        // missing back page.
        l.env.server.setel(QStringLiteral("pratinjau-sertifikat"),
                           Balasan::json(Json{{"ok", true}, {"pdf", tes_dana::pdfBase64(2)}}));
        // The id 55 has no meaning of its own; ubahTersimpan looks for it in the value the page
        // closes with, which shows that the reply is handed on to whoever pushed the form.
        l.env.server.setel(QStringLiteral("simpan-sertifikat"), Balasan::json(Json{{"ok", true}, {"id", 55}}));
        // The count is 3 although bodySimpan types only two names. The message "3 sertifikat
        // ditambahkan" therefore proves that the number comes from the reply and not from counting
        // the lines typed.
        l.env.server.setel(QStringLiteral("tambah-sertifikat-banyak"),
                           Balasan::json(Json{{"ok", true}, {"jumlah", 3}}));
        l.env.server.setel(QStringLiteral("simpan-outline-sertifikat"), Balasan::json(Json{{"ok", true}}));
        l.env.server.setel(QStringLiteral("hapus-outline-sertifikat"), Balasan::json(Json{{"ok", true}}));
    }

    // Opens the register (bodies and schemes loaded).
    bool bukaDaftar()
    {
        // A false result ends in the caller's QVERIFY, so a setup that did not come up fails the
        // test here and not at some later, unrelated check.
        if (!l.siap())
            return false;
        // The register starts with no certificates but with the bodies and schemes, which the
        // form's choices and suggestions need. The answer has to be in place before the register
        // is opened, because opening it starts the load.
        l.setelDaftar(Json::array(), Json{{"lsp", j(kLspList)}, {"skema", j(kSkema)}});
        l.buka(QStringLiteral("/sertifikat"));
        // Waits first for the page to exist and then for its load to end. qWaitFor keeps the event
        // loop running and gives false after its default five seconds, so a load that hangs fails
        // the test and does not block it.
        return QTest::qWaitFor([this] { return l.daftar && !l.ctrl().state().loading; });
    }
    // Pushes the form over the register; the value it closes with lands in the answer.
    std::shared_ptr<tes::Janji<Json>> push(const Json& extra)
    {
        // The push is started without waiting for its end, since the page has to be worked on
        // while it is open. The caller keeps the returned object, looks at selesai, and reads
        // hasil once that is true.
        auto janji = tes::mulai(l.nav->push(QStringLiteral("/sertifikat/form"), extra));
        return janji;
    }
    // The form has its lists (the short PnL list, and the outlines, which every test's server holds).
    bool siapIsi()
    {
        // Three conditions, because the page, the PnL list and the outlines arrive separately. The
        // test with a failing PnL list also passes through here, so state().pnl has to be set
        // after a failure too. A server without outlines would never satisfy the last condition,
        // which is why outlineGagalDimuat waits in its own way.
        return QTest::qWaitFor([this] { return form && l.ctrl().state().pnl && !form->outlineTersimpan().empty(); });
    }
    static void pilih(KolomPilihan* k, const QString& kode)
    {
        // Choosing goes by the code stored with the option, not by its label. An unknown code
        // gives -1 from findData, which clears the selection, so a wrong code in a test leaves
        // nothing chosen. Choosing the option that is already current changes no index and sends
        // no change signal.
        k->comboBox()->setCurrentIndex(k->comboBox()->findData(kode));
    }
    // A real mouse click, so a disabled button swallows it just as it would for a user. The tests
    // on double saving build on this.
    void simpan() const { QTest::mouseClick(form->halaman()->tombolSimpan(), Qt::LeftButton); }
    // With no request yet the index is -1, and value() answers that with an empty string instead
    // of failing. It can therefore be polled inside QTRY_VERIFY before the first request has
    // arrived.
    QString bodyTerakhir(const QString& aksi) const { return l.body(aksi).value(l.env.server.jumlah(aksi) - 1); }
};

} // namespace

// Qt Test runs the private slots as tests, and a slot with a partner ending in _data runs once for
// each row of that partner. The rule tests call plain functions with fixed input; the others build
// their own Form and follow one path: open the register, open the form, fill it, save, then
// compare the requests the server received. As nothing is kept in the class, a test can be run
// alone or moved.
class TestSertifikatForm : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this once before the first test. The theme must be in place by then because
    // pages are built and bar colours are compared with theme::c().
    void initTestCase() { tes_dana::pasangTema(); }

    // ---- rules ----

    void status_data()
    {
        // The rows pin down two sets: "Direncanakan" and "Menunggu Persetujuan" for QOR, and
        // "Direncanakan", "Diajukan" and "Terbit" for LSP. A status that belongs only to the other
        // kind falls back to "Direncanakan", the one value both sets share.
        QTest::addColumn<QString>("jenis");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("hasil");
        QTest::newRow("QOR diajukan") << "QOR"
                                      << "Diajukan"
                                      << "Direncanakan";
        QTest::newRow("QOR terbit") << "QOR"
                                    << "Terbit"
                                    << "Direncanakan";
        QTest::newRow("QOR menunggu") << "QOR"
                                      << "Menunggu Persetujuan"
                                      << "Menunggu Persetujuan";
        QTest::newRow("LSP menunggu") << "LSP"
                                      << "Menunggu Persetujuan"
                                      << "Direncanakan";
        QTest::newRow("LSP diajukan") << "LSP"
                                      << "Diajukan"
                                      << "Diajukan";
        QTest::newRow("LSP terbit") << "LSP"
                                    << "Terbit"
                                    << "Terbit";
        // A status that neither set knows is left alone, so editing an old record does not
        // silently rewrite it. The fallback must therefore test for membership in the other set,
        // not merely for absence from its own.
        QTest::newRow("di luar kedua daftar tetap") << "QOR"
                                                    << "Dicabut"
                                                    << "Dicabut";
        // An empty status belongs to neither set either, yet it does not stay: it becomes
        // "Direncanakan", so it needs handling of its own beside the rule for unknown values.
        QTest::newRow("kosong") << "LSP"
                                << ""
                                << "Direncanakan";
    }
    void status()
    {
        QFETCH(QString, jenis);
        QFETCH(QString, status);
        QFETCH(QString, hasil);
        QCOMPARE(sertifikat_form::statusUntuk(jenis, status), hasil);
    }

    // The validity date from the scheme: same day masaBulan months on, overflowing days counting into the next
    // month; a filled validity date is never replaced. "" = no change.
    void masaBerlaku_data()
    {
        QTest::addColumn<QString>("kodeLsp");
        QTest::addColumn<QString>("bidang");
        QTest::addColumn<QString>("terbit");
        QTest::addColumn<QString>("berlaku");
        QTest::addColumn<QString>("hasil");
        // One month after 31 January is 31 February, and February 2024 has 29 days, so the two
        // days left over lead to 2 March. QDate::addMonths would stop at 29 February instead and
        // fail this row.
        QTest::newRow("31 Januari + 1 bulan") << "L1"
                                              << "Juru Las"
                                              << "2024-01-31"
                                              << ""
                                              << "2024-03-02";
        QTest::newRow("36 bulan") << "L1"
                                  << "Operator Forklift"
                                  << "2024-05-10"
                                  << ""
                                  << "2027-05-10";
        // The same scheme name lasts 36 months under L1, which would give 2027-11-30. The expected
        // 2025-11-30 is reached only with the 12 months of L2, so the body has to take part in the
        // lookup.
        QTest::newRow("lewat Desember") << "L2"
                                        << "Operator Forklift"
                                        << "2024-11-30"
                                        << ""
                                        << "2025-11-30";
        // The name is trimmed before it is compared, and the month after December moves the year
        // on: 2023-12-15 plus one month is 2024-01-15.
        QTest::newRow("blank di sekitar nama") << "L1"
                                               << "  Juru Las "
                                               << "2023-12-15"
                                               << ""
                                               << "2024-01-15";
        QTest::newRow("sudah terisi") << "L1"
                                      << "Juru Las"
                                      << "2024-01-31"
                                      << "2030-01-01"
                                      << "";
        // "Juru Las" is listed under L1 alone. With L2 there is no match, and the search must not
        // fall back to the scheme of another body.
        QTest::newRow("LSP lain") << "L2"
                                  << "Juru Las"
                                  << "2024-01-31"
                                  << ""
                                  << "";
        QTest::newRow("tanpa masaBulan") << "L1"
                                         << "Tanpa Masa"
                                         << "2024-01-31"
                                         << ""
                                         << "";
        QTest::newRow("tanpa tanggal terbit") << "L1"
                                              << "Juru Las"
                                              << ""
                                              << ""
                                              << "";
        // Only the year-month-day writing counts as an issue date here. A date written with
        // slashes is treated like a missing one and fills nothing.
        QTest::newRow("tanggal terbit bukan tanggal") << "L1"
                                                      << "Juru Las"
                                                      << "31/01/2024"
                                                      << ""
                                                      << "";
        // Scheme names are compared with their case, unlike outline titles, where "ahli k3 umum"
        // finds "Ahli K3 Umum".
        QTest::newRow("nama beda huruf") << "L1"
                                         << "juru las"
                                         << "2024-01-31"
                                         << ""
                                         << "";
    }
    void masaBerlaku()
    {
        QFETCH(QString, kodeLsp);
        QFETCH(QString, bidang);
        QFETCH(QString, terbit);
        QFETCH(QString, berlaku);
        QFETCH(QString, hasil);
        // No result and an empty text both compare equal to "", so an expected "" in the rows
        // stands for a validity date that is left as it was.
        QCOMPARE(sertifikat_form::isiMasaBerlaku(baris(kSkema), kodeLsp, bidang, terbit, berlaku).value_or(QString()),
                 hasil);
    }

    void awalPemilih_data()
    {
        QTest::addColumn<QString>("teks");
        QTest::addColumn<QDate>("hasil");
        // A fixed day takes the place of today, which keeps the rows independent of the clock. The
        // test slot passes the same date as a literal, so both have to change together.
        const QDate hariIni(2026, 12, 15);
        QTest::newRow("tanggal biasa") << "2020-03-04" << QDate(2020, 3, 4);
        // A date outside the picker's range opens it at the nearer bound: 2010-05-05 becomes
        // 2015-01-01, and in the next row 2050-06-01 becomes 2045-01-01, the first day of that
        // year and not its last.
        QTest::newRow("sebelum 2015") << "2010-05-05" << QDate(2015, 1, 1);
        QTest::newRow("sesudah 2045") << "2050-06-01" << QDate(2045, 1, 1);
        // Text that holds no readable date, whether empty or written in another order, opens the
        // picker on today and not at a bound.
        QTest::newRow("kosong") << "" << hariIni;
        QTest::newRow("bukan tanggal") << "15/12/2020" << hariIni;
    }
    void awalPemilih()
    {
        QFETCH(QString, teks);
        QFETCH(QDate, hasil);
        QCOMPARE(sertifikat_form::awalPemilih(teks, QDate(2026, 12, 15)), hasil);
    }

    // What a good save does with the outline of its title (stored: 7 "Ahli K3 Umum" "Dasar K3\nRisiko", 8 "Petugas
    // P3K"): only an outline the user changed since it was taken from the stored ones is written or deleted.
    void keputusanOutline_data()
    {
        // Four inputs and four results. For "Tidak" the other results stay empty or 0, for
        // "Simpan" the title and the text are set, and for "Hapus" only the id is set, so a wrong
        // mix of fields fails as surely as a wrong action.
        QTest::addColumn<QString>("jenis");
        QTest::addColumn<QString>("judul");
        QTest::addColumn<QString>("outline");
        QTest::addColumn<QString>("ditemukan"); // the text last taken from the stored outlines
        QTest::addColumn<int>("aksi");
        QTest::addColumn<QString>("judulKirim");
        QTest::addColumn<QString>("materi");
        QTest::addColumn<qint64>("id");
        // The actions travel through the table as plain ints and the test casts its result the
        // same way, so a failure prints a number: compare it with the order of the enum.
        const int tidak = int(KeputusanOutline::Aksi::Tidak);
        const int simpan = int(KeputusanOutline::Aksi::Simpan);
        const int hapus = int(KeputusanOutline::Aksi::Hapus);
        const QString k3 = QStringLiteral("Dasar K3\nRisiko");
        // Cleaning trims each row and drops blank ones, so " Dasar K3 \n\n Risiko\n" becomes
        // "Dasar K3\nRisiko". That equals the stored text, so nothing is written, even though it
        // differs from the empty ditemukan.
        QTest::newRow("sama setelah dibersihkan") << "QOR"
                                                  << "Ahli K3 Umum"
                                                  << " Dasar K3 \n\n Risiko\n"
                                                  << QString() << tidak << ""
                                                  << "" << qint64(0);
        // The title finds its stored outline in spite of blanks and case, but is sent as typed
        // apart from the trimming, "ahli k3 umum". The id stays 0 although outline 7 exists: a
        // save names its target by title, and only a delete names it by id.
        QTest::newRow("diubah: disimpan bersih, judul dipangkas") << "QOR"
                                                                  << "  ahli k3 umum "
                                                                  << "Dasar K3\n  Risiko kerja \n\n"
                                                                  << k3 << simpan << "ahli k3 umum"
                                                                  << "Dasar K3\nRisiko kerja" << qint64(0);
        // " \n" holds only blanks and is empty once cleaned. Because the outline had been taken
        // from the stored one before, empty now means that the user removed it, and the delete
        // gets id 7, found through the title.
        QTest::newRow("dikosongkan: dihapus") << "QOR"
                                              << "Ahli K3 Umum"
                                              << " \n"
                                              << k3 << hapus << ""
                                              << "" << qint64(7);
        QTest::newRow("judul baru dengan outline") << "QOR"
                                                   << "Judul Baru"
                                                   << "Satu" << QString() << simpan << "Judul Baru"
                                                   << "Satu" << qint64(0);
        // Empty text under a title with nothing stored must not turn into a delete, since there is
        // no id to send.
        QTest::newRow("kosong tanpa outline tersimpan") << "QOR"
                                                        << "Judul Baru"
                                                        << "" << QString() << tidak << ""
                                                        << "" << qint64(0);
        // The kind is checked before the text: the same title and outline are saved for QOR in an
        // earlier row and ignored for LSP.
        QTest::newRow("LSP tidak menyimpan") << "LSP"
                                             << "Judul Baru"
                                             << "Satu" << QString() << tidak << ""
                                             << "" << qint64(0);
        // A title of blanks counts as no title, so the outline has nothing to be stored under and
        // is dropped.
        QTest::newRow("tanpa judul") << "QOR"
                                     << "  "
                                     << "Satu" << QString() << tidak << ""
                                     << "" << qint64(0);
        // The outline page never opened: the title's stored outline is not deleted.
        QTest::newRow("tidak dibuka, judul punya outline") << "QOR"
                                                           << "Ahli K3 Umum"
                                                           << "" << QString() << tidak << ""
                                                           << "" << qint64(0);
        // The title changed to another stored title: that title's outline is not overwritten with the old one.
        QTest::newRow("judul diganti, outline lama tidak diubah") << "QOR"
                                                                  << "Petugas P3K" << k3 << k3 << tidak << ""
                                                                  << "" << qint64(0);
        // Here the text differs from the one taken earlier, so it is the user's own work and goes
        // under the new title. It replaces the stored "Luka\nPerban" of that title, which the row
        // before this one leaves alone because its text was unchanged.
        QTest::newRow("judul diganti, outline diubah") << "QOR"
                                                       << "Petugas P3K"
                                                       << "Dasar K3\nRisiko\nP3K" << k3 << simpan << "Petugas P3K"
                                                       << "Dasar K3\nRisiko\nP3K" << qint64(0);
    }
    void keputusanOutline()
    {
        QFETCH(QString, jenis);
        QFETCH(QString, judul);
        QFETCH(QString, outline);
        QFETCH(QString, ditemukan);
        QFETCH(int, aksi);
        QFETCH(QString, judulKirim);
        QFETCH(QString, materi);
        QFETCH(qint64, id);
        sertifikat_form::Outline o;
        o.teks = outline;
        o.ditemukan = ditemukan;
        // The decision needs no page and no server, just the kind, the title, the outline with its
        // earlier text, and the stored rows. The same rule is then checked through the page by the
        // outline tests further down.
        const KeputusanOutline k = sertifikat_form::keputusanOutline(jenis, judul, o, baris(kOutline));
        QCOMPARE(int(k.aksi), aksi);
        QCOMPARE(k.judul, judulKirim);
        QCOMPARE(k.materi, materi);
        QCOMPARE(k.id, id);
    }

    void bodySimpan_data()
    {
        QTest::addColumn<QString>("jenis");
        QTest::addColumn<bool>("banyak");
        QTest::addColumn<QString>("aksi");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("pesan");
        // The test picks body L1 before it returns to QOR, yet kodeLsp is sent empty, while the
        // hidden bidang still goes along. The title keeps its surrounding blanks, because it is
        // not trimmed for the certificate, only for the outline.
        QTest::newRow("QOR satu")
            << "QOR" << false << "simpan-sertifikat"
            << R"({"form":{"id":0,"jenis":"QOR","noPnl":"PNL-2","kodeSip":"SIP-1","judulTraining":" Petugas P3K ","perusahaan":"PT Lain","namaPeserta":"Eka Putri","emailPeserta":"eka@x.id","kodeLsp":"","bidang":"tersembunyi","kualifikasi":"","nomorSertifikat":"","nomorRegistrasi":"","nomorBlanko":"","status":"Menunggu Persetujuan","catatan":"cat","tanggalMulai":"2026-11-02","tanggalSelesai":"2026-11-03","tanggalTerbit":"","berlakuSampai":""}})"
            << "Sertifikat tersimpan";
        QTest::newRow("LSP satu")
            << "LSP" << false << "simpan-sertifikat"
            << R"({"form":{"id":0,"jenis":"LSP","noPnl":"PNL-2","kodeSip":"SIP-1","judulTraining":" Petugas P3K ","perusahaan":"PT Lain","namaPeserta":"Eka Putri","emailPeserta":"eka@x.id","kodeLsp":"L1","bidang":"tersembunyi","kualifikasi":"","nomorSertifikat":"NS-1","nomorRegistrasi":"","nomorBlanko":"","status":"Terbit","catatan":"cat","tanggalMulai":"2026-11-02","tanggalSelesai":"2026-11-03","tanggalTerbit":"","berlakuSampai":""}})"
            << "Sertifikat tersimpan";
        // The request for many participants has the same form map with daftarNama added at the
        // end. The names go as typed, trailing blank included, the fields for one participant are
        // empty, and the status is the default because its choice is hidden.
        QTest::newRow("QOR banyak")
            << "QOR" << true << "tambah-sertifikat-banyak"
            << R"({"form":{"id":0,"jenis":"QOR","noPnl":"PNL-2","kodeSip":"SIP-1","judulTraining":" Petugas P3K ","perusahaan":"PT Lain","namaPeserta":"","emailPeserta":"","kodeLsp":"","bidang":"tersembunyi","kualifikasi":"","nomorSertifikat":"","nomorRegistrasi":"","nomorBlanko":"","status":"Direncanakan","catatan":"cat","tanggalMulai":"2026-11-02","tanggalSelesai":"2026-11-03","tanggalTerbit":"","berlakuSampai":"","daftarNama":"Ani\nBudi "}})"
            << "3 sertifikat ditambahkan";
    }
    void bodySimpan()
    {
        QFETCH(QString, jenis);
        QFETCH(bool, banyak);
        QFETCH(QString, aksi);
        QFETCH(QString, body);
        QFETCH(QString, pesan);
        Form f;
        QVERIFY(f.bukaDaftar());
        // The form is opened through the register's own buttons and not by a push from the test,
        // since the success bar checked at the end belongs to those entries.
        if (banyak)
            f.l.daftar->tombolTambahBanyak()->click();
        else
            QTest::mouseClick(f.l.daftar->tombolTambah(), Qt::LeftButton);
        QVERIFY(f.siapIsi());
        QCOMPARE(f.l.nav->riwayat.back(), QStringLiteral("push /sertifikat/form"));
        // The two entries share one route and differ only in the extra value: an empty object for
        // one participant, {"banyak": true} for many.
        QCOMPARE(f.l.nav->extraTerakhir, (banyak ? Json{{"banyak", true}} : Json::object()));
        SertifikatForm* s = f.form;
        QCOMPARE(s->halaman()->appBar()->judul(),
                 banyak ? QStringLiteral("Tambah Banyak Peserta") : QStringLiteral("Tambah Sertifikat"));
        // isVisibleTo asks whether the field would show if the form were shown, so the answer
        // depends on the form's own hiding and not on the state of the window.
        QCOMPARE(s->pilihStatus()->isVisibleTo(s), !banyak);
        QCOMPARE(s->kolomDaftarNama()->isVisibleTo(s), banyak);

        // A field of the other kind keeps and sends its text while hidden; a chosen body goes only with "LSP".
        s->kolomBidang()->setTeks(QStringLiteral("tersembunyi"));
        // The body is chosen while the kind is LSP, and then the kind of the row is set. For a QOR
        // row this leaves a chosen body behind, which is the case the expected bodies check; for
        // the LSP row the second choice changes nothing.
        Form::pilih(s->pilihJenis(), QStringLiteral("LSP"));
        Form::pilih(s->pilihLsp(), QStringLiteral("L1"));
        Form::pilih(s->pilihJenis(), jenis);
        // The title must be filled before the event is picked. Otherwise the pick would find it
        // empty and put in the event's own title, without the blanks this test wants to see sent.
        s->kolomJudul()->setTeks(QStringLiteral(" Petugas P3K "));
        Form::pilih(s->pilihPnl(), QStringLiteral("PNL-2"));
        s->kolomKodeSip()->setTeks(QStringLiteral("SIP-1"));
        s->kolomNama()->setTeks(banyak ? QString() : QStringLiteral("Eka Putri"));
        s->kolomEmail()->setTeks(banyak ? QString() : QStringLiteral("eka@x.id"));
        // The list of names is filled for the single rows as well, and their expected bodies have
        // no daftarNama. A form that sent it regardless would fail there.
        s->kolomDaftarNama()->setTeks(QStringLiteral("Ani\nBudi "));
        s->findChild<KolomTeks*>(QStringLiteral("kolomCatatan"))->setTeks(QStringLiteral("cat"));
        if (jenis == QLatin1String("LSP"))
            s->findChild<KolomTeks*>(QStringLiteral("kolomNomorSertifikat"))->setTeks(QStringLiteral("NS-1"));
        // The answer has to be set before the click, because the click opens the date dialog that
        // takes it. Each date needs its own pair of answer and click.
        dialog_kit::setNextAnswer(QDate(2026, 11, 2));
        s->tanggalMulai()->tombolPilih()->click();
        dialog_kit::setNextAnswer(QDate(2026, 11, 3));
        s->tanggalSelesai()->tombolPilih()->click();
        // The dialog's answer may land after the click has returned, so the value is awaited. The
        // field holds the date as year-month-day for the request, while the label checked next
        // shows it as day/month/year.
        QTRY_COMPARE(s->tanggalSelesai()->nilai(), QStringLiteral("2026-11-03"));
        QCOMPARE(s->tanggalMulai()->labelTeks()->text(), QStringLiteral("Tanggal mulai: 02/11/2026"));
        // The status comes after the kind, since changing the kind could reset it. In the form for
        // many participants the choice is hidden, and the status stays at its default.
        if (!banyak)
            Form::pilih(s->pilihStatus(), jenis == QLatin1String("LSP") ? QStringLiteral("Terbit")
                                                                        : QStringLiteral("Menunggu Persetujuan"));
        // The title typed stays; the empty company took the event's client.
        QCOMPARE(s->kolomJudul()->teks(), QStringLiteral(" Petugas P3K "));
        QCOMPARE(s->kolomPerusahaan()->teks(), QStringLiteral("PT Lain"));

        // Opening the register has already loaded the list, so the reload is measured against this
        // count. One more than before means the save caused exactly one reload by the time of the
        // check.
        const int muatSebelum = f.l.env.server.jumlah(QStringLiteral("daftar-sertifikat"));
        f.simpan();
        QTRY_COMPARE(f.l.env.server.jumlah(aksi), 1);
        // The whole text is compared and not single fields, so a missing field, an extra one or
        // another key order fails as well.
        QCOMPARE(f.l.body(aksi).front(), body);
        QTRY_VERIFY(!f.form);
        QTRY_VERIFY(f.l.pesan().contains(pesan));
        QCOMPARE(f.l.warnaPesan().back(), theme::c(theme::warna::sukses));
        QTRY_COMPARE(f.l.env.server.jumlah(QStringLiteral("daftar-sertifikat")), muatSebelum + 1);
    }

    // Editing keeps a stored PnL number or body code that the short lists lack or failed to load: shown as an
    // option of its own and sent back unchanged with every other stored value. A stored status of the other kind's
    // set becomes "Direncanakan".
    void ubahTersimpan_data()
    {
        // The rows give the stored record, whether the PnL list fails, the status the form should
        // show and the full body it should send. Keys absent from a record are expected back as
        // empty strings.
        QTest::addColumn<Json>("row");
        QTest::addColumn<bool>("pnlGagal");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("body");
        // PNL-LAMA and LSP-HILANG are in none of the lists above, so the form has to offer them
        // from the record itself. The start date in 2014 lies before the first day the date picker
        // opens on, and still has to go back unchanged.
        const Json lsp = j(R"({"id":41,"jenis":"LSP","status":"Terbit","noPnl":"PNL-LAMA","kodeLsp":"LSP-HILANG",
            "namaPeserta":"Dimas","judulTraining":"Forklift","bidang":"Operator Forklift","nomorSertifikat":"N-9",
            "tanggalTerbit":"2024-01-31","berlakuSampai":"2027-01-31","tanggalMulai":"2014-06-01"})");
        const char* bodyLsp =
            R"({"form":{"id":41,"jenis":"LSP","noPnl":"PNL-LAMA","kodeSip":"","judulTraining":"Forklift","perusahaan":"","namaPeserta":"Dimas","emailPeserta":"","kodeLsp":"LSP-HILANG","bidang":"Operator Forklift","kualifikasi":"","nomorSertifikat":"N-9","nomorRegistrasi":"","nomorBlanko":"","status":"Terbit","catatan":"","tanggalMulai":"2014-06-01","tanggalSelesai":"","tanggalTerbit":"2024-01-31","berlakuSampai":"2027-01-31"}})";
        QTest::newRow("tidak ada di daftar") << lsp << false << "Terbit" << bodyLsp;
        QTest::newRow("daftar PNL gagal dimuat") << lsp << true << "Terbit" << bodyLsp;
        // "Diajukan" belongs to the LSP set only, so this record is the one whose status changes
        // on the way. PNL-1 is in the normal list, but its row runs with the list failing, so the
        // number must again come from the record.
        const Json qor = j(R"({"id":42,"jenis":"QOR","status":"Diajukan","noPnl":"PNL-1","kodeLsp":"",
            "namaPeserta":"Eka","judulTraining":"Petugas P3K"})");
        // Odd stored values go back as they came: an id written as text, dates in another writing, a text field
        // holding a number.
        const Json ganjil = j(R"({"id":"S-41","jenis":"LSP","status":"Terbit","noPnl":"PNL-LAMA","kodeLsp":"LSP-HILANG",
            "namaPeserta":"Dimas","judulTraining":"Forklift","bidang":"Operator Forklift","nomorSertifikat":0,
            "nomorBlanko":150000.5,"tanggalTerbit":"31/01/2024","berlakuSampai":"31-01-2027",
            "tanggalMulai":"2014-06-01 08:00:00","tanggalSelesai":"kemarin"})");
        // The id stays the text "S-41", and the numbers 0 and 150000.5 become "0" and "150000.5".
        // Zero must not be taken for an empty field, and dates the form cannot read, such as
        // "kemarin", must not be cleared or rewritten.
        QTest::newRow("nilai ganjil")
            << ganjil << false << "Terbit"
            << R"({"form":{"id":"S-41","jenis":"LSP","noPnl":"PNL-LAMA","kodeSip":"","judulTraining":"Forklift","perusahaan":"","namaPeserta":"Dimas","emailPeserta":"","kodeLsp":"LSP-HILANG","bidang":"Operator Forklift","kualifikasi":"","nomorSertifikat":"0","nomorRegistrasi":"","nomorBlanko":"150000.5","status":"Terbit","catatan":"","tanggalMulai":"2014-06-01 08:00:00","tanggalSelesai":"kemarin","tanggalTerbit":"31/01/2024","berlakuSampai":"31-01-2027"}})";
        QTest::newRow("QOR diajukan jadi direncanakan")
            << qor << true << "Direncanakan"
            << R"({"form":{"id":42,"jenis":"QOR","noPnl":"PNL-1","kodeSip":"","judulTraining":"Petugas P3K","perusahaan":"","namaPeserta":"Eka","emailPeserta":"","kodeLsp":"","bidang":"","kualifikasi":"","nomorSertifikat":"","nomorRegistrasi":"","nomorBlanko":"","status":"Direncanakan","catatan":"","tanggalMulai":"","tanggalSelesai":"","tanggalTerbit":"","berlakuSampai":""}})";
    }
    void ubahTersimpan()
    {
        QFETCH(Json, row);
        QFETCH(bool, pnlGagal);
        QFETCH(QString, status);
        QFETCH(QString, body);
        Form f;
        // This replaces the good answer set by the constructor, so it has to come before the form
        // is opened and asks for the list.
        if (pnlGagal)
            f.l.env.server.setel(QStringLiteral("daftar-pnl-ringkas"),
                                 Balasan::json(Json{{"ok", false}, {"error", "PNL tidak bisa dimuat"}}, 500));
        QVERIFY(f.bukaDaftar());
        // The test pushes the form itself because it wants the value the page closes with, which a
        // press on a register button would not hand to it.
        auto janji = f.push(Json{{"sertifikat", row}});
        QVERIFY(f.siapIsi());
        SertifikatForm* s = f.form;
        QCOMPARE(s->halaman()->appBar()->judul(), QStringLiteral("Ubah Sertifikat"));
        // The kind of an existing certificate cannot be changed: its choice is shown but disabled.
        QVERIFY(!s->pilihJenis()->isEnabled());
        // The choices are checked before the save, so a number that is sent correctly but not
        // shown as chosen is caught too.
        QCOMPARE(s->pilihPnl()->kode(), std::optional<QString>(json::teks(row, "noPnl")));
        if (json::teks(row, "jenis") == QLatin1String("LSP"))
            QCOMPARE(s->pilihLsp()->kode(), std::optional<QString>(json::teks(row, "kodeLsp")));
        QCOMPARE(s->pilihStatus()->kode(), std::optional<QString>(status));
        f.simpan();
        QTRY_COMPARE(f.l.env.server.jumlah(QStringLiteral("simpan-sertifikat")), 1);
        QCOMPARE(f.l.body(QStringLiteral("simpan-sertifikat")).front(), body);
        // The page closes with the save reply.
        QTRY_VERIFY(janji->selesai);
        QCOMPARE(*janji->hasil, (Json{{"ok", true}, {"id", 55}}));
    }

    // Switching the kind resets a status of the other kind's set; the LSP kind has no outline page and no preview.
    void gantiJenis()
    {
        Form f;
        QVERIFY(f.bukaDaftar());
        auto janji = f.push(Json::object());
        QVERIFY(f.siapIsi());
        SertifikatForm* s = f.form;
        QCOMPARE(s->halaman()->appBar()->judul(), QStringLiteral("Tambah Sertifikat"));
        // This status exists for QOR only, and the back page is opened next. Both are states the
        // LSP kind does not have, so the switch has to undo each of them.
        Form::pilih(s->pilihStatus(), QStringLiteral("Menunggu Persetujuan"));
        s->pilihHalaman(QStringLiteral("belakang"));
        QVERIFY(s->halamanBelakang()->isVisibleTo(s));
        Form::pilih(s->pilihJenis(), QStringLiteral("LSP"));
        // The form's own value and the choice on screen are compared separately, since resetting
        // one and not the other would show one status and send another.
        QCOMPARE(s->status(), QStringLiteral("Direncanakan"));
        QCOMPARE(s->pilihStatus()->kode(), std::optional<QString>(QStringLiteral("Direncanakan")));
        QCOMPARE(s->halamanAktif(), QStringLiteral("depan"));
        QVERIFY(!s->pilihHalamanForm()->isVisibleTo(s));
        QVERIFY(s->catatanLsp()->isVisibleTo(s));
        QVERIFY(!s->pratinjau()->isVisibleTo(s));
        QStringList opsi;
        for (const auto& o : s->pilihStatus()->opsi())
            opsi << o.kode;
        // The order counts here as well as the content. Any code left over from the QOR set, such
        // as "Menunggu Persetujuan", would break the comparison.
        QCOMPARE(opsi, (QStringList{"Direncanakan", "Diajukan", "Terbit"}));
        // The way back is tested with a status that exists for LSP only, so that the reset is seen
        // to work in both directions.
        Form::pilih(s->pilihStatus(), QStringLiteral("Terbit"));
        Form::pilih(s->pilihJenis(), QStringLiteral("QOR"));
        QCOMPARE(s->pilihStatus()->kode(), std::optional<QString>(QStringLiteral("Direncanakan")));
        QVERIFY(s->pratinjau()->isVisibleTo(s));
    }

    // Choosing an event fills the title and the company, each only while it is empty.
    void pilihPnl_data()
    {
        // The first row has both fields empty, and the other two fill one field each. That shows
        // the two are decided separately: a typed title does not stop the company from being
        // filled, nor the other way round.
        QTest::addColumn<QString>("judul");
        QTest::addColumn<QString>("perusahaan");
        QTest::addColumn<QString>("judulHasil");
        QTest::addColumn<QString>("perusahaanHasil");
        QTest::newRow("keduanya kosong") << ""
                                         << ""
                                         << "Ahli K3 Umum batch 1"
                                         << "PT Klien";
        QTest::newRow("judul terisi") << "Judul saya"
                                      << ""
                                      << "Judul saya"
                                      << "PT Klien";
        QTest::newRow("perusahaan terisi") << ""
                                           << "PT Saya"
                                           << "Ahli K3 Umum batch 1"
                                           << "PT Saya";
    }
    void pilihPnl()
    {
        QFETCH(QString, judul);
        QFETCH(QString, perusahaan);
        QFETCH(QString, judulHasil);
        QFETCH(QString, perusahaanHasil);
        Form f;
        QVERIFY(f.bukaDaftar());
        auto janji = f.push(Json::object());
        QVERIFY(f.siapIsi());
        // The fields are set before the event is chosen, because the fill looks at whether they
        // are empty at the moment of choosing.
        f.form->kolomJudul()->setTeks(judul);
        f.form->kolomPerusahaan()->setTeks(perusahaan);
        // PNL-1 is the first row of the list but stands at index 1, so another entry holds index
        // 0. The label joins number and title, while the value checked below is the number alone.
        QCOMPARE(f.form->pilihPnl()->comboBox()->itemText(1), QStringLiteral("PNL-1 Ahli K3 Umum batch 1"));
        Form::pilih(f.form->pilihPnl(), QStringLiteral("PNL-1"));
        QCOMPARE(f.form->kolomJudul()->teks(), judulHasil);
        QCOMPARE(f.form->kolomPerusahaan()->teks(), perusahaanHasil);
        QCOMPARE(f.form->nilai().noPnl, QStringLiteral("PNL-1"));
    }

    // "Ambil peserta": the names without a certificate are added under the names typed; a failure keeps them.
    void ambilPeserta_data()
    {
        QTest::addColumn<Json>("reply");
        QTest::addColumn<QString>("kodeSip");
        QTest::addColumn<QString>("nama");
        QTest::addColumn<QString>("namaHasil");
        QTest::addColumn<QString>("kodeSipHasil");
        QTest::addColumn<QString>("galat");
        // Ani already has a certificate, Budi is marked as having none, and Cici has no mark. A
        // missing sudahAda counts as false, so both Budi and Cici are added.
        const Json campur = j(R"({"ok":true,"kodeSip":"SIP-9","peserta":[{"nama":"Ani","sudahAda":true},
            {"nama":"Budi","sudahAda":false},{"nama":"Cici"}]})");
        QTest::newRow("sebagian sudah ada") << campur << ""
                                            << ""
                                            << "Budi\nCici"
                                            << "SIP-9"
                                            << "";
        // The typed text is trimmed before the names are joined, so "  Zaki\n" leaves no blank
        // line: the result is "Zaki\nBudi\nCici". The code SIP-9 from the reply is ignored because
        // SIP-1 was typed.
        QTest::newRow("ditambah di bawah yang diketik, kode SIP diketik tetap") << campur << "SIP-1"
                                                                                << "  Zaki\n"
                                                                                << "Zaki\nBudi\nCici"
                                                                                << "SIP-1"
                                                                                << "";
        // Participants who all have a certificate are not an error: nothing is added and the
        // banner stays empty, unlike the next row, where the reply holds no participants at all.
        QTest::newRow("semua sudah ada") << j(R"({"ok":true,"peserta":[{"nama":"Ani","sudahAda":true}]})") << ""
                                         << "Zaki"
                                         << "Zaki"
                                         << ""
                                         << "";
        // The server says ok, but an empty list still puts a message in the banner, so the user
        // learns why no names appeared.
        QTest::newRow("kosong") << j(R"({"ok":true,"peserta":[]})") << ""
                                << "Zaki"
                                << "Zaki"
                                << ""
                                << "Belum ada data peserta untuk kegiatan ini (invoice / registrasi web kantor).";
        QTest::newRow("gagal") << j(R"({"ok":false,"error":"PNL tidak ditemukan"})") << ""
                               << "Zaki\nYuli"
                               << "Zaki\nYuli"
                               << ""
                               << "PNL tidak ditemukan";
        // A refusal without a text of its own falls back to "Gagal", so the banner is not left
        // blank after a failure.
        QTest::newRow("gagal tanpa pesan") << j(R"({"ok":false})") << ""
                                           << "Zaki"
                                           << "Zaki"
                                           << ""
                                           << "Gagal";
    }
    void ambilPeserta()
    {
        QFETCH(Json, reply);
        QFETCH(QString, kodeSip);
        QFETCH(QString, nama);
        QFETCH(QString, namaHasil);
        QFETCH(QString, kodeSipHasil);
        QFETCH(QString, galat);
        Form f;
        f.l.env.server.setel(QStringLiteral("daftar-peserta-sertifikat"), Balasan::json(reply));
        QVERIFY(f.bukaDaftar());
        auto janji = f.push(Json{{"banyak", true}});
        QVERIFY(f.siapIsi());
        SertifikatForm* s = f.form;
        Form::pilih(s->pilihPnl(), QStringLiteral("PNL-2"));
        s->kolomKodeSip()->setTeks(kodeSip);
        s->kolomDaftarNama()->setTeks(nama);
        QTest::mouseClick(s->tombolPeserta(), Qt::LeftButton);
        // The button must be off as soon as the click returns, before the event loop has run
        // again. A check that waited could miss the moment, and the second click below could still
        // start a request.
        QVERIFY(!s->tombolPeserta()->isEnabled());
        QTest::mouseClick(s->tombolPeserta(), Qt::LeftButton); // a second click while it runs asks nothing
        QTRY_VERIFY(s->tombolPeserta()->isEnabled());
        // Comparing with a list of one body also proves that the second click sent nothing. The
        // SIP code typed travels along, even when it is empty.
        QCOMPARE(f.l.body(QStringLiteral("daftar-peserta-sertifikat")),
                 QStringList{QStringLiteral(R"({"noPnl":"PNL-2","kodeSip":"%1"})").arg(kodeSip)});
        QCOMPARE(s->kolomDaftarNama()->teks(), namaHasil);
        QCOMPARE(s->kolomKodeSip()->teks(), kodeSipHasil);
        QCOMPARE(s->halaman()->banner()->teks(), galat);
    }

    // A scheme chosen and an issue date picked fill the validity date once; a later pick leaves it.
    void masaBerlakuDariPilihan()
    {
        Form f;
        QVERIFY(f.bukaDaftar());
        auto janji = f.push(Json::object());
        QVERIFY(f.siapIsi());
        SertifikatForm* s = f.form;
        Form::pilih(s->pilihJenis(), QStringLiteral("LSP"));
        Form::pilih(s->pilihLsp(), QStringLiteral("L1"));
        // With nothing typed, the suggestions are the schemes of the chosen body in their stored
        // order. "Operator Forklift" appears once, since the row of L2 is left out.
        s->kolomBidang()->setTeks(QString());
        s->kolomBidang()->tawarkan();
        QCOMPARE(s->kolomBidang()->saran(), (QStringList{"Operator Forklift", "Juru Las", "Tanpa Masa"}));
        // "las" is found at the end of "Juru Las", so suggestions match anywhere in the name and
        // ignore case. The validity rule is stricter and wants the exact name, which picking a
        // suggestion provides.
        s->kolomBidang()->setTeks(QStringLiteral("las"));
        s->kolomBidang()->tawarkan();
        QCOMPARE(s->kolomBidang()->saran(), QStringList{"Juru Las"});
        // The completer's signal stands in for a click in its popup, so the test does not depend
        // on a popup being open on screen.
        emit s->kolomBidang()->pelengkap()->activated(QStringLiteral("Juru Las"));
        QTRY_COMPARE(s->kolomBidang()->teks(), QStringLiteral("Juru Las"));
        QCOMPARE(s->berlakuSampai()->nilai(), QString()); // no issue date yet
        dialog_kit::setNextAnswer(QDate(2024, 1, 31));
        s->tanggalTerbit()->tombolPilih()->click();
        // The scheme was chosen first and the issue date comes second, so it is the date that sets
        // off the fill: 31 January 2024 plus one month runs on to 2 March.
        QTRY_COMPARE(s->berlakuSampai()->nilai(), QStringLiteral("2024-03-02"));
        dialog_kit::setNextAnswer(QDate(2024, 6, 1));
        s->tanggalTerbit()->tombolPilih()->click();
        // The new issue date is awaited before the validity date is checked; otherwise the old
        // value would pass simply because the pick had not landed yet. A refill would have given
        // 2024-07-01.
        QTRY_COMPARE(s->tanggalTerbit()->nilai(), QStringLiteral("2024-06-01"));
        QCOMPARE(s->berlakuSampai()->nilai(), QStringLiteral("2024-03-02"));
        // Clearing is not a pick: nothing is filled again.
        s->berlakuSampai()->tombolKosongkan()->click();
        QCOMPARE(s->berlakuSampai()->nilai(), QString());
        QVERIFY(!s->berlakuSampai()->tombolKosongkan()->isVisibleTo(s));
        QCOMPARE(s->berlakuSampai()->labelTeks()->text(), QStringLiteral("Berlaku sampai: -"));
    }

    // The outline page brings the stored outline of the title typed, never over an edited outline; the save then
    // saves, deletes or leaves the stored outline.
    void outline_data()
    {
        // The rows cover the four ways a save can go: leave the stored outline, overwrite it,
        // delete it, or create one for a title that had none. An empty aksi means that no outline
        // request is expected.
        QTest::addColumn<QString>("judul");
        QTest::addColumn<int>("ubah"); // 0 untouched, 1 first row rewritten, 2 every row removed
        QTest::addColumn<QString>("aksi");
        QTest::addColumn<QString>("body");
        QTest::newRow("tidak diubah") << "Ahli K3 Umum" << 0 << ""
                                      << "";
        QTest::newRow("diubah, judul dipangkas") << "  Ahli K3 Umum " << 1 << "simpan-outline-sertifikat"
                                                 << R"({"judul":"Ahli K3 Umum","materi":"Dasar K3 baru\nRisiko"})";
        QTest::newRow("dikosongkan") << "Ahli K3 Umum" << 2 << "hapus-outline-sertifikat"
                                     << R"({"id":7})";
        QTest::newRow("judul baru") << "Judul Baru" << 1 << "simpan-outline-sertifikat"
                                    << R"({"judul":"Judul Baru","materi":"Dasar K3 baru"})";
    }
    void outline()
    {
        QFETCH(QString, judul);
        QFETCH(int, ubah);
        QFETCH(QString, aksi);
        QFETCH(QString, body);
        Form f;
        QVERIFY(f.bukaDaftar());
        auto janji = f.push(Json::object());
        QVERIFY(f.siapIsi());
        SertifikatForm* s = f.form;
        s->kolomJudul()->setTeks(judul);
        s->pilihHalamanForm()->tombol(QStringLiteral("belakang"))->click();
        QVERIFY(s->halamanBelakang()->isVisibleTo(s));
        QVERIFY(!s->halamanDepan()->isVisibleTo(s));
        // Only "Ahli K3 Umum" among the titles of the rows has a stored outline, so the editor is
        // expected to be empty for the other title.
        const QString stored =
            judul.trimmed() == QLatin1String("Ahli K3 Umum") ? QStringLiteral("Dasar K3\nRisiko") : QString();
        QCOMPARE(s->daftarMateri()->teks(), stored);
        QVERIFY(s->teksOutline()->text().contains(QStringLiteral("\"%1\"").arg(judul.trimmed())));
        // The first row exists even when the outline is empty, so rewriting it also works for
        // "Judul Baru". For the stored title the second row, "Risiko", stays and is sent too.
        if (ubah == 1)
            s->daftarMateri()->editor(0)->setPlainText(QStringLiteral("Dasar K3 baru"));
        // Row 0 is removed again and again, because the rows below move up after each removal. The
        // loop ends when the editor's text is empty, so it does not rely on the number of rows.
        if (ubah == 2)
            while (!s->daftarMateri()->teks().isEmpty())
                s->daftarMateri()->_hapus(0);
        // Turning pages never replaces an edited outline.
        s->pilihHalaman(QStringLiteral("depan"));
        // The title passes through another stored title and back while the front page is showing.
        // When the back page is turned to again, the edited text must still be there, or the body
        // checked below would differ.
        s->kolomJudul()->setTeks(QStringLiteral("Petugas P3K"));
        s->kolomJudul()->setTeks(judul);
        s->pilihHalaman(QStringLiteral("belakang"));
        f.simpan();
        QTRY_VERIFY(janji->selesai);
        // The counts are read only once the traffic has come to rest, so a late outline request
        // cannot slip in after the check.
        QVERIFY(f.l.tenang());
        const int simpan = f.l.env.server.jumlah(QStringLiteral("simpan-outline-sertifikat"));
        const int hapus = f.l.env.server.jumlah(QStringLiteral("hapus-outline-sertifikat"));
        // The two counts are added so that the wrong action is caught as well: a delete sent
        // beside the expected save makes two.
        QCOMPARE(simpan + hapus, aksi.isEmpty() ? 0 : 1);
        if (!aksi.isEmpty())
            QCOMPARE(f.l.body(aksi), QStringList{body});
    }

    // A title typed after the form opened brings its stored outline when the outline page is turned to.
    void outlineJudulBelakangan()
    {
        Form f;
        QVERIFY(f.bukaDaftar());
        auto janji = f.push(Json::object());
        QVERIFY(f.siapIsi());
        SertifikatForm* s = f.form;
        s->pilihHalaman(QStringLiteral("belakang"));
        // Without a title there is nothing to look up, so the first visit shows an empty outline.
        // That visit must not count as an edit, or the outline of the title typed next would be
        // held back.
        QCOMPARE(s->daftarMateri()->teks(), QString());
        s->pilihHalaman(QStringLiteral("depan"));
        // The title is typed in lower case and still has to find "Petugas P3K".
        s->kolomJudul()->setTeks(QStringLiteral("petugas p3k"));
        s->pilihHalaman(QStringLiteral("belakang"));
        QCOMPARE(s->daftarMateri()->teks(), QStringLiteral("Luka\nPerban"));
        QVERIFY(f.l.tenang());
        // The preview asks for the back page with the outline in the form map.
        QTRY_VERIFY(f.bodyTerakhir(QStringLiteral("pratinjau-sertifikat"))
                        .contains(QStringLiteral(R"("outline":"Luka\nPerban"},"versi":"soft"})")));
    }

    // Stored outlines that failed to load are said to have failed, and an untouched outline then changes nothing.
    void outlineGagalDimuat()
    {
        Form f;
        // The refusal must be in place before the form opens, since the stored outlines are
        // fetched for the form then.
        f.l.env.server.setel(QStringLiteral("daftar-outline-sertifikat"),
                             Balasan::json(Json{{"ok", false}, {"error", "Server sibuk"}}));
        QVERIFY(f.bukaDaftar());
        auto janji = f.push(Json::object());
        // siapIsi cannot be used here, as it waits for outlines that never come. The error label
        // sits on the back page, which is hidden at first, so its visibility is asked relative to
        // that page and not to the form.
        QTRY_VERIFY(f.form && f.form->galatOutline()->isVisibleTo(f.form->halamanBelakang()));
        SertifikatForm* s = f.form;
        QCOMPARE(s->galatOutline()->text(), QStringLiteral("Outline tersimpan tidak bisa dimuat: Server sibuk"));
        s->kolomJudul()->setTeks(QStringLiteral("Ahli K3 Umum"));
        s->pilihHalaman(QStringLiteral("belakang"));
        // This title has an outline on the normal server, but none was loaded, so the editor stays
        // empty. That emptiness must not be read as the user having removed the outline, as the
        // zero counts below confirm.
        QCOMPARE(s->daftarMateri()->teks(), QString());
        f.simpan();
        QTRY_VERIFY(janji->selesai);
        QVERIFY(f.l.tenang());
        QCOMPARE(f.l.env.server.jumlah(QStringLiteral("simpan-outline-sertifikat")) +
                     f.l.env.server.jumlah(QStringLiteral("hapus-outline-sertifikat")),
                 0);
    }

    // A save with an outline the user never opened or changed leaves every stored outline as it is: a new
    // certificate for a title that has one, and an edit whose title becomes another stored title.
    void outlineTidakDisentuh_data()
    {
        QTest::addColumn<Json>("extra");
        QTest::addColumn<QString>("judul");
        QTest::newRow("baru, judul punya outline") << Json::object() << "Ahli K3 Umum";
        // The record starts under one stored title and is then given the other. Neither outline
        // may change: not the one it leaves, nor the one it arrives at.
        const Json qor = j(R"({"id":42,"jenis":"QOR","status":"Direncanakan","namaPeserta":"Eka",
            "judulTraining":"Ahli K3 Umum"})");
        QTest::newRow("diubah ke judul lain yang punya outline") << Json{{"sertifikat", qor}} << "Petugas P3K";
    }
    void outlineTidakDisentuh()
    {
        QFETCH(Json, extra);
        QFETCH(QString, judul);
        Form f;
        QVERIFY(f.bukaDaftar());
        auto janji = f.push(extra);
        QVERIFY(f.siapIsi());
        SertifikatForm* s = f.form;
        s->kolomJudul()->setTeks(judul);
        // The edited record brings its own name, "Eka", which is kept; only the new certificate
        // gets one here.
        if (s->kolomNama()->teks().isEmpty())
            s->kolomNama()->setTeks(QStringLiteral("Budi"));
        f.simpan();
        QTRY_VERIFY(janji->selesai);
        QVERIFY(f.l.tenang());
        // The certificate must really have been saved; without this check the two zero counts
        // below would also hold for a form that sent nothing.
        QCOMPARE(f.l.env.server.jumlah(QStringLiteral("simpan-sertifikat")), 1);
        QCOMPARE(f.l.env.server.jumlah(QStringLiteral("simpan-outline-sertifikat")), 0);
        QCOMPARE(f.l.env.server.jumlah(QStringLiteral("hapus-outline-sertifikat")), 0);
    }

    // A failed save keeps the page, everything typed and the message; a failed outline call after a good save
    // closes the page all the same with one orange bar that says both.
    void gagal_data()
    {
        // Each row gives the replies to both requests and what the user sees of them: a banner on
        // the page that stays open, or bars after it has closed. An empty banner marks the row in
        // which the page closes.
        QTest::addColumn<Json>("simpan");
        QTest::addColumn<Json>("outline");
        QTest::addColumn<QString>("banner");
        QTest::addColumn<QStringList>("pesan");
        QTest::newRow("simpan ditolak") << j(R"({"ok":false,"error":"Nama peserta wajib"})") << j(R"({"ok":true})")
                                        << "Nama peserta wajib" << QStringList{};
        // Without a text in the reply the banner reads "Gagal menyimpan", so the fallback for a
        // save differs from the "Gagal" of the participants fetch.
        QTest::newRow("simpan gagal tanpa pesan")
            << j(R"({"ok":false})") << j(R"({"ok":true})") << "Gagal menyimpan" << QStringList{};
        // The list holds a single bar that reports both the good save and the failed outline. A
        // separate success bar beside it would break the comparison.
        QTest::newRow("outline gagal") << j(R"({"ok":true})") << j(R"({"ok":false,"error":"Judul terlalu panjang"})")
                                       << ""
                                       << QStringList{"Sertifikat tersimpan, outline gagal: Judul terlalu panjang"};
    }
    void gagal()
    {
        QFETCH(Json, simpan);
        QFETCH(Json, outline);
        QFETCH(QString, banner);
        QFETCH(QStringList, pesan);
        Form f;
        f.l.env.server.setel(QStringLiteral("simpan-sertifikat"), Balasan::json(simpan));
        f.l.env.server.setel(QStringLiteral("simpan-outline-sertifikat"), Balasan::json(outline));
        QVERIFY(f.bukaDaftar());
        QTest::mouseClick(f.l.daftar->tombolTambah(), Qt::LeftButton);
        QVERIFY(f.siapIsi());
        SertifikatForm* s = f.form;
        // A title with nothing stored, together with the text typed on the back page, guarantees
        // that a good save is followed by an outline save, which the last row needs in order to
        // fail.
        s->kolomJudul()->setTeks(QStringLiteral("Judul Baru"));
        s->kolomNama()->setTeks(QStringLiteral("Eka"));
        s->pilihHalaman(QStringLiteral("belakang"));
        s->daftarMateri()->editor(0)->setPlainText(QStringLiteral("Materi satu"));
        f.simpan();
        QTRY_COMPARE(f.l.env.server.jumlah(QStringLiteral("simpan-sertifikat")), 1);
        // The two outcomes part here. After a refused save the page is still there and its fields
        // are read through s; in the other case the page is deleted, and s must not be used again.
        if (!banner.isEmpty()) {
            QTRY_COMPARE(s->halaman()->banner()->teks(), banner);
            QVERIFY(f.form);
            // The button has to come back on after a refusal, or the user could correct the entry
            // but not send it again.
            QVERIFY(s->halaman()->tombolSimpan()->isEnabled());
            QCOMPARE(s->kolomJudul()->teks(), QStringLiteral("Judul Baru"));
            QCOMPARE(s->kolomNama()->teks(), QStringLiteral("Eka"));
            QCOMPARE(s->daftarMateri()->teks(), QStringLiteral("Materi satu"));
            // The outline is sent after a good save only, so a refused certificate leaves the
            // stored outlines as they were.
            QCOMPARE(f.l.env.server.jumlah(QStringLiteral("simpan-outline-sertifikat")), 0);
            return;
        }
        QTRY_VERIFY(!f.form);
        QTRY_COMPARE(f.l.pesan(), pesan);
        // The colour is that of a warning and not of a success, because just half of the work was
        // stored.
        QCOMPARE(f.l.warnaPesan().front(), theme::c(theme::warna::peringatan));
    }

    // "Simpan" is disabled while a save runs: a second click sends nothing.
    void simpanSekali()
    {
        Form f;
        // The delay of 400 ms keeps the first save open while the further presses are made. With
        // an instant answer they could fall after its end and count as new saves.
        f.l.env.server.setel(QStringLiteral("simpan-sertifikat"), Balasan::json(Json{{"ok", true}}).denganTunda(400ms));
        QVERIFY(f.bukaDaftar());
        auto janji = f.push(Json::object());
        QVERIFY(f.siapIsi());
        f.simpan();
        QVERIFY(!f.form->halaman()->tombolSimpan()->isEnabled());
        f.simpan();
        // Emitting the signal by hand bypasses the disabled state that swallowed the click before.
        // The save itself must therefore refuse to run twice and not rely on the button alone.
        emit f.form->halaman()->tombolSimpan()->clicked();
        QTRY_VERIFY(janji->selesai);
        QCOMPARE(f.l.env.server.jumlah(QStringLiteral("simpan-sertifikat")), 1);
    }

    // The page closed and opened again while its save runs finds "Simpan" off, and a press sends nothing more.
    void simpanSekaliSetelahDibukaUlang()
    {
        Form f;
        // The answer comes late enough for a loaded machine to close and open the page before it, and the client
        // waits for it (instead of giving the save up after the tests' short receive time-out).
        f.l.env.api->setOpsi(LingkunganApi::opsiKirimanBesar());
        f.l.env.server.setel(QStringLiteral("simpan-sertifikat"),
                             Balasan::json(Json{{"ok", true}}).denganTunda(6000ms));
        QVERIFY(f.bukaDaftar());
        auto janji = f.push(Json::object());
        QVERIFY(f.siapIsi());
        f.simpan();
        // The page is closed only after the server has the request, so the test is about a save
        // under way and not about one that never left.
        QTRY_COMPARE(f.l.env.server.jumlah(QStringLiteral("simpan-sertifikat")), 1);
        f.l.nav->pop(Json());
        QTRY_VERIFY(!f.form);
        auto lagi = f.push(Json::object());
        QVERIFY(f.siapIsi());
        // This is a new page object, so the knowledge that a save is running has to live outside
        // the page, or the button would be on again.
        QVERIFY(!f.form->halaman()->tombolSimpan()->isEnabled());
        // Calls the save directly, past the disabled button, and waits for it to return. The 50 ms
        // that follow give a request sent by mistake time to reach the server before the count is
        // read.
        tes::tunggu(f.form->halaman()->simpan());
        QTest::qWait(50);
        QCOMPARE(f.l.env.server.jumlah(QStringLiteral("simpan-sertifikat")), 1);
        // The answer takes six seconds, longer than the five that QTRY_VERIFY waits by default,
        // hence the longer limit. The reopened page must notice by itself that the save of the
        // earlier page has ended.
        QTRY_VERIFY_WITH_TIMEOUT(f.form->halaman()->tombolSimpan()->isEnabled(), 15000);
    }

    // Closing the page while the save runs: the save and the outline save still finish, and the register reloads.
    void tutupSaatSimpan()
    {
        Form f;
        f.l.env.server.setel(QStringLiteral("simpan-sertifikat"), Balasan::json(Json{{"ok", true}}).denganTunda(400ms));
        QVERIFY(f.bukaDaftar());
        auto janji = f.push(Json::object());
        QVERIFY(f.siapIsi());
        f.form->kolomJudul()->setTeks(QStringLiteral("Ahli K3 Umum"));
        f.form->pilihHalaman(QStringLiteral("belakang"));
        // Only the second row is changed, so the expected materi is the untouched first row
        // followed by the new text: "Dasar K3\nRisiko kerja".
        f.form->daftarMateri()->editor(1)->setPlainText(QStringLiteral("Risiko kerja"));
        const int muatSebelum = f.l.env.server.jumlah(QStringLiteral("daftar-sertifikat"));
        f.simpan();
        QTRY_COMPARE(f.l.env.server.jumlah(QStringLiteral("simpan-sertifikat")), 1);
        // The page is closed as a user would leave it, without a result, so the pusher gets null
        // and not the save's reply.
        f.l.nav->pop(Json());
        QTRY_VERIFY(!f.form);
        QVERIFY(janji->selesai);
        QVERIFY(janji->hasil->is_null());
        // The outline request goes out after the certificate's answer, when the page no longer
        // exists. The title and text it needs must therefore be held by the running save and not
        // read from the page's fields.
        QTRY_COMPARE(f.l.body(QStringLiteral("simpan-outline-sertifikat")),
                     QStringList{R"({"judul":"Ahli K3 Umum","materi":"Dasar K3\nRisiko kerja"})"});
        QTRY_COMPARE(f.l.env.server.jumlah(QStringLiteral("daftar-sertifikat")), muatSebelum + 1);
        // Nothing is announced for a page the user has left; the reloaded register is the only
        // trace of the save.
        QVERIFY(f.l.pesan().isEmpty());
    }

    // The preview: the version chosen and the page shown travel in its request; the LSP kind asks for none.
    void pratinjau()
    {
        Form f;
        QVERIFY(f.bukaDaftar());
        auto janji = f.push(Json::object());
        QVERIFY(f.siapIsi());
        SertifikatForm* s = f.form;
        // The first preview comes without anything being typed, so an empty form is enough to ask
        // for one.
        QTRY_VERIFY(!s->pratinjau()->halaman().isEmpty());
        QCOMPARE(s->pratinjau()->keterangan().value_or(QString()),
                 QStringLiteral("(nomor & QR muncul setelah disetujui)"));
        Form::pilih(s->pilihVersi(), QStringLiteral("cetak"));
        s->pilihHalaman(QStringLiteral("belakang"));
        // The request goes out after a pause, so the last body is polled until it ends with the
        // printed version. Waiting for the load to finish comes next, because the key is read from
        // the preview shown.
        QTRY_VERIFY(
            f.bodyTerakhir(QStringLiteral("pratinjau-sertifikat")).endsWith(QStringLiteral(R"("versi":"cetak"})")));
        QTRY_VERIFY(!s->pratinjau()->memuat());
        // The key holds the page number between bars, 2 for the back page, so front and back of
        // the same data do not pass for the same preview.
        QVERIFY(s->pratinjau()->kunciSekarang().contains(QStringLiteral("|2|pratinjau-sertifikat")));
        QVERIFY(f.l.simpanGambar(f.l.jendela.get(), QStringLiteral("sertifikat_form_qor")));

        // One page is now too few, because the back page is on display. The new title is what
        // makes the form ask again; swapping the server's answer alone would leave the old preview
        // standing.
        f.l.env.server.setel(QStringLiteral("pratinjau-sertifikat"),
                             Balasan::json(Json{{"ok", true}, {"pdf", tes_dana::pdfBase64(1)}}));
        s->kolomJudul()->setTeks(QStringLiteral("Satu halaman"));
        QTRY_COMPARE(s->pratinjau()->error().value_or(QString()),
                     QStringLiteral("Versi Cetak F4 hanya 1 halaman (tanpa halaman belakang)."));

        // The LSP kind schedules no preview, whatever is typed.
        QTRY_VERIFY(!s->pratinjau()->jedaBerjalan() && !s->pratinjau()->memuat());
        // The pause and the load were awaited just before this, so a pause found running after the
        // next lines could come only from the switch or the typing that follows it.
        Form::pilih(s->pilihJenis(), QStringLiteral("LSP"));
        s->kolomNama()->setTeks(QStringLiteral("Nama baru"));
        s->kolomJudul()->setTeks(QStringLiteral("Judul lain"));
        QVERIFY(!s->pratinjau()->jedaBerjalan());
        QCoreApplication::processEvents(); // the new rows are laid out before the picture
        QVERIFY(f.l.simpanGambar(f.l.jendela.get(), QStringLiteral("sertifikat_form_lsp")));
    }
};

// Starts an application object, which the widgets need, and runs the test class. The moc include
// after it is required because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(TestSertifikatForm)
#include "test_form.moc"
