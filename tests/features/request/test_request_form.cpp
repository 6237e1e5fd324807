// The spending request form: its checks, the exact bodies it sends per kind, edit mode, the queued save with
// photos over a real queue box, and an attachment that cannot be read.
#include "features/request/request_create_screen.h"
#include "features/request/request_form.h"
#include "lingkungan_layar.h"
#include "shared/tema_aplikasi.h"
#include "shared/warna.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/kolom_tanggal.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/pilihan_kit.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QClipboard>
#include <QCompleter>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

using namespace request_form;

namespace {

// Parses a JSON literal and gives a null Json when it does not parse, so a typo in a test literal
// shows up as missing keys or a failed null check, not as a parse error. The text must end in NUL,
// because the string_view measures it that way; callers pass toUtf8().constData(), whose temporary
// lives until the call returns.
Json dariTeks(const char* s)
{
    return json::parse(std::string_view(s)).value_or(Json());
}

// The form as the user fills it, driven by a short description: "jenis", "judul", "keterangan", "vendor",
// "linkBeli", "estimasi" (typed), "items" ([[name, typed amount], ...]), "sumberDana", "perluPo", "submit",
// "foto" (number of photos: the main file, then extras), "jenisAkhir" (a kind chosen after the photos).
struct Layar {
    // A null existing opens the form for a new request; a stored request opens it in edit mode.
    // The window is shown because isVisible() in the tests stays false under a hidden parent. Edit
    // mode of a budget loads data from the server, so a test sets those replies before it builds a
    // Layar.
    Layar(LingkunganLayar& l, Json existing = nullptr)
        : env(l)
        , w(*l.layanan, std::move(existing))
    {
        w.resize(720, 2400);
        w.show();
    }
    // Finds a child by object name. An unknown name gives nullptr, which the callers dereference
    // unchecked, so a renamed widget crashes the test. Row fields share one name (itemNama,
    // itemNominal, budgetPos), so a test that needs a certain row uses findChildren with an index.
    template <class T> T* ambil(const char* nama) const { return w.findChild<T*>(QString::fromLatin1(nama)); }
    KolomTeks* teks(const char* nama) const { return ambil<KolomTeks>(nama); }
    QPushButton* tombol(const char* nama) const { return ambil<QPushButton>(nama); }
    // Empties the field, then sends real key events to its line edit, so the text passes through
    // the same input handling as a user's typing. Without the clearing, the keys would be added to
    // the text already there.
    static void ketik(KolomTeks* k, const QString& s)
    {
        k->setTeks(QString());
        QTest::keyClicks(k->lineEdit(), s);
    }
    // Photo i, named .jpg: a PNG for photo 1, a JPEG for the others.
    static QByteArray isiFoto(int i)
    {
        // Photo 1 is the one whose content disagrees with its .jpg name, so a type taken from the
        // name would fail the tests. The other photos all have the same bytes, which makes photo 1
        // the one that marks its position in a list.
        return (i == 1 ? QByteArray("\x89PNG\r\n\x1A\n", 8) : QByteArray("\xFF\xD8\xFF", 3)) + "isi";
    }
    // Writes the photo anew on each call and returns its path, the same path for the same i.
    // lampiranTakTerbaca uses this to get the path of a photo already picked, then removes or
    // overwrites the file.
    QString foto(int i) const
    {
        const QString path = QDir(env.env.rumah.akar()).filePath(QStringLiteral("foto%1.jpg").arg(i));
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(isiFoto(i));
        return path;
    }
    // Photo 0 becomes the main file and the rest become extras, so n photos leave n - 1 entries in
    // fotoTambahan(); 10 photos give 9. The main file has to come first, since the button for
    // extras is hidden until there is one.
    void tambahFoto(int n)
    {
        for (int i = 0; i < n; ++i) {
            // The answer is set before the click, because the click opens the dialog that takes
            // it. Each answer serves one click.
            dialog_kit::setNextAnswer(foto(i));
            tombol(i == 0 ? "tombolFile" : "tombolTambahFoto")->click();
        }
    }
    // Fills the form in a fixed order: kind, texts, amounts, choices, photos, last kind. A key
    // that is absent leaves its field as the form set it, which lets a test row check the defaults
    // too.
    void isi(const Json& in)
    {
        // The kind is chosen first, so the fields below are filled on the form of that kind.
        if (const auto j = json::teksOpsional(in, "jenis"))
            w.pilihJenis(*j);
        for (const auto& [kunci, nama] : {std::pair{"judul", "kolomJudul"},
                                          {"keterangan", "kolomKeterangan"},
                                          {"vendor", "kolomVendor"},
                                          {"linkBeli", "kolomLinkBeli"}})
            if (const auto t = json::teksOpsional(in, kunci))
                teks(nama)->setTeks(*t);
        if (const auto t = json::teksOpsional(in, "estimasi"))
            ketik(teks("kolomNominal"), *t);
        // The form opens with one item row, so the count starts at 1: two items add one row, and
        // one item adds none.
        const Json& items = json::larik(in, "items");
        for (std::size_t i = 1; i < items.size(); ++i)
            w.tambahItem();
        // Looked up only after the rows have been added, or the new ones would be missing. Index i
        // is item i because findChildren lists the rows in the order they were made.
        const auto nama = w.findChildren<KolomTeks*>(QStringLiteral("itemNama"));
        const auto nominal = w.findChildren<KolomTeks*>(QStringLiteral("itemNominal"));
        for (std::size_t i = 0; i < items.size(); ++i) {
            nama.at(static_cast<int>(i))->setTeks(json::teks(items[i][0]));
            ketik(nominal.at(static_cast<int>(i)), json::teks(items[i][1]));
        }
        if (const auto s = json::teksOpsional(in, "sumberDana"))
            ambil<KolomPilihan>("pilihSumberDana")->pilih(*s);
        // Tests for the key, not its value: "perluPo": false unticks the box, while no key leaves
        // the default. The expected bodies show those defaults, perluPo false and submit true.
        if (json::ambil(in, "perluPo"))
            ambil<BarisCentang>("centangPerluPo")->setDicentang(json::benar(in, "perluPo"));
        if (json::ambil(in, "submit"))
            ambil<BarisCentang>("centangSubmit")->setDicentang(json::benar(in, "submit"));
        tambahFoto(static_cast<int>(json::bulat(in, "foto")));
        // Switching the kind after the photos are picked checks that the form carries them over to
        // the new kind.
        if (const auto j = json::teksOpsional(in, "jenisAkhir"))
            w.pilihJenis(*j);
    }
    // "B64:<i>" in the expected text stands for the Base64 text of photo i.
    QString harapan(QString teks) const
    {
        // The quotes are part of the match, so only a whole string value is replaced. Markers 0 to
        // 9 are known, which covers the 10 photos a form can hold.
        for (int i = 0; i < 10; ++i)
            teks.replace(QStringLiteral("\"B64:%1\"").arg(i),
                         QStringLiteral("\"%1\"").arg(QString::fromLatin1(isiFoto(i).toBase64())));
        return teks;
    }
    // Edit mode of a budget loads its cash holders and budget lines; wait until both replies are in.
    void tungguMuatBudget()
    {
        // The values match the replies of setelMuatBudget: one cash holder, and a first line named
        // Konsumsi. A test with other replies may use this only if both still hold; editBudget has
        // two holders and waits by itself. A wait that times out returns from this helper only, so
        // the test goes on, already marked as failed.
        QTRY_COMPARE(ambil<KolomPilihan>("pilihPic")->opsi().size(), std::size_t(1));
        QTRY_COMPARE(teks("budgetPos")->teks(), QStringLiteral("Konsumsi"));
    }
    // Static, because it has to run before the Layar is built: the loads belong to the screen's
    // opening. A later setel for the same action replaces the reply, which
    // editBudgetBarisTersimpan and subRequestGagalMenahanSimpan use for their own budget lines.
    static void setelMuatBudget(LingkunganLayar& l)
    {
        l.env.server.setel(
            QStringLiteral("daftar-calon-pic-kas"),
            TestServer::Balasan::json(dariTeks(R"({"ok": true, "data": [{"userId": 7, "nama": "Sari"}]})")));
        l.env.server.setel(
            QStringLiteral("sub-request"),
            TestServer::Balasan::json(dariTeks(R"({"ok": true, "data": [{"kode": "Konsumsi", "nominal": 1}]})")));
    }
    // The texts of the messages visible now. The cast is there because this method is const while
    // the host is looked up from a non-const widget.
    QStringList bar() const
    {
        QStringList out;
        for (const auto& b : MessageBarHost::dari(const_cast<RequestCreateScreen*>(&w))->terlihat())
            out << b.teks;
        return out;
    }

    // A reference, so the environment must outlive the screen that works on its services. Each
    // test declares the LingkunganLayar before the Layar, and destruction in reverse order then
    // closes the screen first.
    LingkunganLayar& env;
    RequestCreateScreen w;
};

// Builds the form's values without any widget. The defaults make up a complete BAYAR request that
// passes, so each row of pemeriksaan names only what it breaks. For the PIC and the start date,
// which are filled by default, the flags tanpaPic and tanpaMulai take the value away.
Isian isianDari(const Json& in)
{
    Isian s;
    s.modeEdit = json::benar(in, "edit");
    s.jenis = json::teksOpsional(in, "jenis").value_or(QStringLiteral("BAYAR"));
    s.judul = json::teksOpsional(in, "judul").value_or(QStringLiteral("Judul"));
    s.keterangan = json::teks(in, "keterangan");
    s.vendor = json::teksOpsional(in, "vendor").value_or(QStringLiteral("PT Vendor"));
    s.klien = json::teksOpsional(in, "klien").value_or(QStringLiteral("PT Klien"));
    s.judulTraining = json::teks(in, "judulTraining");
    // Stays unset unless given. BAYAR does not need it, as its amounts are in the items, but BELI
    // without it is refused.
    if (const Json* n = json::ambil(in, "nominal"))
        s.nominal = json::angka(*n);
    if (const auto k = json::teksOpsional(in, "kodeKategori"))
        s.kodeKategori = *k;
    // Copied as raw Json, not read as a number, so a row can pass text such as "dua" through to
    // the check.
    if (const Json* p = json::ambil(in, "peserta"))
        s.jumlahPeserta = *p;
    else
        s.jumlahPeserta = 10;
    if (!json::benar(in, "tanpaPic"))
        s.picId = QStringLiteral("7");
    if (!json::benar(in, "tanpaMulai"))
        s.mulai = QStringLiteral("2025-03-10");
    // The given rows replace the ones an Isian starts with. A missing "n" becomes nullopt, an
    // amount never typed, and differs from a typed 0; the item checks refuse both with the same
    // message.
    if (const Json* items = json::ambil(in, "items")) {
        s.items.clear();
        for (const Json& it : *items) {
            const Json* n = json::ambil(it, "n");
            s.items.push_back({json::teks(it, "nama"), n ? std::optional<double>(json::angka(*n)) : std::nullopt});
        }
    } else {
        s.items = {{QStringLiteral("Item"), 1000}};
    }
    if (const Json* b = json::ambil(in, "budget")) {
        s.budget.clear();
        for (const Json& it : *b) {
            const Json* n = json::ambil(it, "n");
            s.budget.push_back({json::teks(it, "nama"), n ? std::optional<double>(json::angka(*n)) : std::nullopt});
        }
    } else {
        s.budget = {{QStringLiteral("Konsumsi"), 1000}};
    }
    // Only a path, with no file behind it: the rows that use it need a main file to be set so that
    // another check is the one that fails.
    if (json::benar(in, "file"))
        s.fileUtama = QStringLiteral("/tmp/bukti.jpg");
    // Stands for a file the stored request already has. With it, an edit passes without a new
    // upload.
    s.adaFileTersimpan = json::benar(in, "tersimpan");
    return s;
}

} // namespace

// pemeriksaan calls susun directly on values from isianDari; the other tests drive a real screen
// through Layar against a test server, then look at the bodies received, the queue, the error and
// the widgets. Each test, and each data row, builds its own LingkunganLayar, so no replies, counts
// or queued items pass from one to the next. Slots ending in _data fill the table for the slot of
// the same name.
class TestRequestForm : public QObject {
    Q_OBJECT
private slots:
    // Runs once, before any widget is made, so that all screens are built under the app's theme.
    void initTestCase() { theme::pasangPadaAplikasi(); }
    // Qt Test calls this before each test function and each data row. It drops dialog answers an
    // earlier test set but did not use, which would otherwise answer the wrong dialog.
    void init() { dialog_kit::bersihkanJawaban(); }

    void pemeriksaan_data()
    {
        QTest::addColumn<QString>("isian");
        QTest::addColumn<QString>("pesan"); // empty: the form passes
        QTest::newRow("judul kosong") << R"({"judul": "   "})"
                                      << "Judul wajib diisi";
        // A lone blank row is kept and reported, while in the next case a blank second row is
        // dropped without a message. So a form must have one filled item, but spare rows do no
        // harm.
        QTest::newRow("satu baris kosong") << R"({"items": [{"nama": ""}]})"
                                           << "Item 1: nama item wajib diisi";
        QTest::newRow("baris kedua kosong dibuang") << R"({"items": [{"nama": "A", "n": 5}, {"nama": " "}]})"
                                                    << "";
        QTest::newRow("nominal kosong") << R"({"items": [{"nama": "A"}]})"
                                        << "Item 1: nominal harus lebih dari 0";
        // The row number in the message counts from 1, and the first faulty row is named: item 1
        // with amount 5 passes, item 2 with 0 does not.
        QTest::newRow("nominal baris 2 nol") << R"({"items": [{"nama": "A", "n": 5}, {"nama": "B", "n": 0}]})"
                                             << "Item 2: nominal harus lebih dari 0";
        QTest::newRow("vendor kosong") << R"({"vendor": " "})"
                                       << "Nama vendor/penerima wajib diisi";
        QTest::newRow("beli tanpa harga") << R"({"jenis": "BELI"})"
                                          << "Nominal harus lebih dari 0";
        QTest::newRow("beli dengan harga") << R"({"jenis": "BELI", "nominal": 20000})"
                                           << "";
        QTest::newRow("reimburse baru tanpa bukti") << R"({"jenis": "REIMBURSE"})"
                                                    << "Bukti pembayaran (struk) wajib diunggah";
        QTest::newRow("reimburse edit, bukti tersimpan") << R"({"jenis": "REIMBURSE", "edit": true, "tersimpan": true})"
                                                         << "";
        // "iklan" has 5 characters, under the minimum of 10. The training title is filled, so the
        // description alone is at fault.
        QTest::newRow("ads keterangan pendek")
            << R"({"kodeKategori": "AP001", "keterangan": "iklan", "judulTraining": "K3 Umum"})"
            << "Keterangan untuk kategori Ads wajib diisi lebih lengkap (minimal 10 karakter)";
        // "iklan meta" has exactly 10 characters and so passes, which lets the next check speak. "
        // K3 " counts without its spaces, as 2 characters, and is too short.
        QTest::newRow("ads judul training pendek")
            << R"({"kodeKategori": "AP001", "keterangan": "iklan meta", "judulTraining": " K3 "})"
            << "Judul Training wajib diisi untuk kategori Ads";
        // The budget rows set "file" so that the missing PNL is not what gets reported; the PNL
        // case further down leaves it out.
        QTest::newRow("budget tanpa klien") << R"({"jenis": "BUDGET", "klien": " ", "file": true})"
                                            << "Nama PT/Klien wajib diisi";
        QTest::newRow("budget tanpa mulai") << R"({"jenis": "BUDGET", "tanpaMulai": true, "file": true})"
                                            << "Tanggal mulai wajib diisi";
        QTest::newRow("budget tanpa pic") << R"({"jenis": "BUDGET", "tanpaPic": true, "file": true})"
                                          << "Pilih PIC pemegang kas";
        QTest::newRow("budget peserta bukan angka") << R"({"jenis": "BUDGET", "peserta": "dua", "file": true})"
                                                    << "Jumlah peserta harus lebih dari 0";
        QTest::newRow("budget tanpa pnl") << R"({"jenis": "BUDGET"})"
                                          << "File PNL wajib diunggah untuk request Inhouse";
        // Unlike items, a budget line that lacks a name or an amount above 0 is dropped without a
        // message. Here one line fails on the name and the other on the amount; nothing is left,
        // and only then is the budget refused.
        QTest::newRow("budget semua baris dibuang")
            << R"({"jenis": "BUDGET", "tersimpan": true, "budget": [{"nama": " ", "n": 5}, {"nama": "A", "n": 0}]})"
            << "Isi minimal 1 rincian anggaran";
    }
    void pemeriksaan()
    {
        QFETCH(QString, isian);
        QFETCH(QString, pesan);
        // susun returns a variant: a QString holds the message of the check that failed, the other
        // alternative means the form passed.
        const auto hasil = susun(isianDari(dariTeks(isian.toUtf8().constData())));
        if (pesan.isEmpty()) {
            // On an unexpected refusal the message itself goes into the test report, which tells
            // more than a failed comparison.
            if (const QString* p = std::get_if<QString>(&hasil))
                QFAIL(qPrintable(*p));
        } else {
            QVERIFY(std::holds_alternative<QString>(hasil));
            QCOMPARE(std::get<QString>(hasil), pesan);
        }
    }

    // What is typed, as the server receives it in "buat-request".
    void bodyPerJenis_data()
    {
        QTest::addColumn<QString>("isian");
        QTest::addColumn<QString>("form");
        // No kind is given, so this also shows that a new form starts as BAYAR. The typed
        // "150.000" is read as 150000, texts are trimmed, and the blank second row is neither sent
        // nor counted in the total.
        QTest::newRow("bayar, rupiah bertitik, baris kosong dibuang")
            << R"({"judul": " Beli kertas ", "vendor": " PT Sinar ", "items": [["Kertas A4", "150.000"], ["", ""]],
                  "sumberDana": "WUN", "submit": false})"
            << R"({"jenis":"BAYAR","judul":"Beli kertas","keterangan":"","submit":false,"kodeKategori":"",
                  "sumberDana":"WUN","nominal":150000.0,"judulTraining":"",
                  "items":[{"keterangan":"Kertas A4","nominal":150000.0}],"vendor":"PT Sinar"})";
        // The total is the sum of the items, 75500 + 5000 = 80500. Several photos go as
        // invoiceList, main file first, and photo 1 is sent as image/png in spite of its .jpg
        // name. REIMBURSE sends no vendor key.
        QTest::newRow("reimburse tiga foto")
            << R"({"jenis": "REIMBURSE", "judul": "Makan tim", "keterangan": " rapat ",
                  "items": [["Makan", "75.500"], ["Parkir", "5000"]], "foto": 3})"
            << R"({"jenis":"REIMBURSE","judul":"Makan tim","keterangan":"rapat","submit":true,"kodeKategori":"",
                  "sumberDana":"KTR","nominal":80500.0,"judulTraining":"",
                  "items":[{"keterangan":"Makan","nominal":75500.0},{"keterangan":"Parkir","nominal":5000.0}],
                  "invoiceList":[{"mime":"image/jpeg","base64":"B64:0"},{"mime":"image/png","base64":"B64:1"},
                                 {"mime":"image/jpeg","base64":"B64:2"}]})";
        // One photo goes as a single "invoice" object, not as a list of one.
        QTest::newRow("beli satu foto dan link")
            << R"({"jenis": "BELI", "judul": "Printer", "estimasi": "2.500.000", "linkBeli": " toko.example/printer ",
                  "perluPo": true, "foto": 1})"
            << R"({"jenis":"BELI","judul":"Printer","keterangan":"","submit":true,"kodeKategori":"","sumberDana":"KTR",
                  "nominal":2500000.0,"judulTraining":"","perluPo":true,"linkBeli":"toko.example/printer",
                  "invoice":{"mime":"image/jpeg","base64":"B64:0"}})";
        // An empty link and a missing photo leave their keys out of the body, while perluPo is
        // sent even when false.
        QTest::newRow("beli tanpa link dan foto")
            << R"({"jenis": "BELI", "judul": "Toner", "estimasi": "300000"})"
            << R"({"jenis":"BELI","judul":"Toner","keterangan":"","submit":true,"kodeKategori":"","sumberDana":"KTR",
                  "nominal":300000.0,"judulTraining":"","perluPo":false})";
        // After the switch to BELI the items and the vendor are left out and the amount comes from
        // the estimate, 900000, not from the item's 1. Both photos stay.
        QTest::newRow("foto tambahan bayar ikut ke beli")
            << R"({"judul": "Kursi", "vendor": "X", "items": [["Kursi", "1"]], "foto": 2, "jenisAkhir": "BELI",
                  "estimasi": "900.000"})"
            << R"({"jenis":"BELI","judul":"Kursi","keterangan":"","submit":true,"kodeKategori":"","sumberDana":"KTR",
                  "nominal":900000.0,"judulTraining":"","perluPo":false,
                  "invoiceList":[{"mime":"image/jpeg","base64":"B64:0"},{"mime":"image/png","base64":"B64:1"}]})";
    }
    // Fills the form, saves, and compares the one request the server got with the expected body,
    // then checks that the screen closed and named the new request.
    void bodyPerJenis()
    {
        QFETCH(QString, isian);
        QFETCH(QString, form);
        LingkunganLayar l;
        QVERIFY(l.siap());
        l.env.server.setel(
            QStringLiteral("buat-request"),
            TestServer::Balasan::json(dariTeks(R"({"ok": true, "noRequest": "RQ-0042", "status": "Draft"})")));
        Layar s(l);
        // Connected before the click, since a spy sees only signals sent after it was made.
        QSignalSpy tutup(&s.w, &RequestCreateScreen::ditutup);
        s.isi(dariTeks(isian.toUtf8().constData()));
        s.tombol("tombolSimpan")->click();
        // The reply arrives through the event loop, so this waits for it. The signal's argument is
        // true when the request was saved.
        QTRY_COMPARE(tutup.size(), 1);
        QCOMPARE(tutup.at(0).at(0).toBool(), true);
        QCOMPARE(l.env.server.jumlah(QStringLiteral("buat-request")), 1);
        const auto p = l.env.server.permintaanAksi(QStringLiteral("buat-request")).at(0);
        QVERIFY(p.adaHeader("X-Idempotency-Key"));
        const Json body = p.json();
        const Json harapan = dariTeks(s.harapan(form).toUtf8().constData());
        // dariTeks gives null for a literal that does not parse; this check tells a typo in the
        // table apart from a wrong body.
        QVERIFY(!harapan.is_null());
        // Compares the written-out text, so the form of a number counts as well: an amount has to
        // be sent as 150000.0 where the table says so.
        QCOMPARE(json::q(json::dump(body)), json::q(json::dump(Json{{"form", harapan}})));
        QVERIFY(s.bar().contains(QStringLiteral("Request RQ-0042 tersimpan (Draft)")));
    }

    // Typed and pasted amounts must end in the same number. The pasted "Rp 1.250.000,00" is
    // 1250000, as the dots group thousands and the comma starts the decimals; with the typed
    // 150000 the total is 1400000.
    void rupiahDiketikDenganTitik()
    {
        LingkunganLayar l;
        QVERIFY(l.siap());
        Layar s(l);
        s.isi(dariTeks(R"({"items": [["A", "150.000"], ["B", ""]]})"));
        // A pasted amount with the prefix and a decimal comma.
        QGuiApplication::clipboard()->setText(QStringLiteral("Rp 1.250.000,00"));
        s.w.findChildren<KolomTeks*>(QStringLiteral("itemNominal")).at(1)->lineEdit()->paste();
        QCOMPARE(s.ambil<QLabel>("labelTotal")->text(), QStringLiteral("Total Rp1.400.000"));
        QCOMPARE(s.w.isian().items.at(0).nominal, std::optional<double>(150000));
        QCOMPARE(s.w.isian().items.at(1).nominal, std::optional<double>(1250000));
    }

    // Simpan on an empty form names every required field of the kind at once and puts the keyboard on the first.
    void wajibSekaligus_data()
    {
        QTest::addColumn<QString>("jenis");
        QTest::addColumn<QString>("pesan");
        // Only empty required fields are listed together. The blank item row and its amount are
        // not among them; those have their own checks in susun.
        QTest::newRow("bayar") << "BAYAR"
                               << "Belum diisi: Judul, Vendor / Penerima";
        // BELI has no required vendor, so the title is the only name in the list.
        QTest::newRow("beli") << "BELI"
                              << "Belum diisi: Judul";
        QTest::newRow("budget") << "BUDGET"
                                << "Belum diisi: Judul, Nama PT / Klien, Mulai, PIC Pemegang Kas";
    }
    void wajibSekaligus()
    {
        QFETCH(QString, jenis);
        QFETCH(QString, pesan);
        LingkunganLayar l;
        QVERIFY(l.siap());
        Layar s(l);
        s.w.pilihJenis(jenis);
        s.tombol("tombolSimpan")->click();
        QTRY_COMPARE(s.ambil<ErrorBanner>("bannerError")->teks(), pesan);
        // Asks the window for its focus widget, not the application, so the result does not depend
        // on the test window being the active one.
        QCOMPARE(s.w.window()->focusWidget(), s.teks("kolomJudul")->lineEdit());
        QCOMPARE(l.env.server.jumlah(QStringLiteral("buat-request")), 0);
    }

    // Two refusals in a row on the same screen, first by the form's own check, then by the server.
    // After each, what the user entered must still be there.
    void cekGagalMenyimpanSemuaIsian()
    {
        LingkunganLayar l;
        QVERIFY(l.siap());
        Layar s(l);
        s.isi(dariTeks(R"({"judul": "Servis AC", "items": [["Servis", "350.000"]], "foto": 2})"));
        s.tombol("tombolSimpan")->click();
        // Compared without waiting: the form's own check answers within the click, before anything
        // is sent.
        QCOMPARE(s.w.error(), std::optional<QString>(QStringLiteral("Belum diisi: Vendor / Penerima")));
        QCOMPARE(s.ambil<ErrorBanner>("bannerError")->teks(), QStringLiteral("Belum diisi: Vendor / Penerima"));
        QCOMPARE(s.teks("kolomJudul")->teks(), QStringLiteral("Servis AC"));
        // Two photos were picked; one is the main file, so one extra is left.
        QCOMPARE(s.w.fotoTambahan().size(), 1);
        QCOMPARE(l.env.server.jumlah(QStringLiteral("buat-request")), 0);

        // A refusal by the server keeps the screen open with every input.
        l.env.server.setel(QStringLiteral("buat-request"),
                           TestServer::Balasan::json(dariTeks(R"({"ok": false, "error": "Kategori tidak aktif"})")));
        QSignalSpy tutup(&s.w, &RequestCreateScreen::ditutup);
        s.teks("kolomVendor")->setTeks(QStringLiteral("CV Dingin"));
        s.tombol("tombolSimpan")->click();
        QTRY_COMPARE(s.w.error(), std::optional<QString>(QStringLiteral("Kategori tidak aktif")));
        // The form must be usable again after the refusal, or the user could not correct it and
        // save once more.
        QVERIFY(!s.w.sibuk());
        QVERIFY(s.tombol("tombolSimpan")->isEnabled());
        QCOMPARE(tutup.size(), 0);
        QCOMPARE(s.teks("kolomVendor")->teks(), QStringLiteral("CV Dingin"));
    }

    // A photo that went away after it was picked, or whose bytes are no picture, stops the save with its name.
    void lampiranTakTerbaca_data()
    {
        QTest::addColumn<bool>("dihapus");
        QTest::newRow("dihapus") << true;
        QTest::newRow("bukan foto") << false;
    }
    void lampiranTakTerbaca()
    {
        QFETCH(bool, dihapus);
        LingkunganLayar l;
        QVERIFY(l.siap());
        // The server would accept the request, so the count of 0 further down can only come from
        // the form holding it back.
        l.env.server.setel(QStringLiteral("buat-request"), TestServer::Balasan::json(Json{{"ok", true}}));
        Layar s(l);
        s.isi(dariTeks(R"({"jenis": "REIMBURSE", "judul": "Taksi", "items": [["Taksi", "85.000"]], "foto": 2})"));
        if (dihapus) {
            // foto(1) writes the file again and returns the path the form already holds; removing
            // it leaves the form with a path to nothing.
            QVERIFY(QFile::remove(s.foto(1)));
        } else {
            QFile f(s.foto(1));
            // Same path and same .jpg name, but the content is no longer a picture. The file is
            // closed at the end of this block, so the bytes are on disk before the save reads
            // them.
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write("%PDF-1.7") == 8);
        }
        QSignalSpy tutup(&s.w, &RequestCreateScreen::ditutup);
        s.tombol("tombolSimpan")->click();
        QTRY_VERIFY(s.w.error().has_value());
        // Photo 0 is still readable, so the message has to name the one that is not, or the user
        // would not know which to replace.
        QVERIFY2(s.w.error()->contains(QStringLiteral("foto1.jpg")), qPrintable(*s.w.error()));
        QVERIFY(s.w.error()->contains(QStringLiteral("tidak bisa dibaca")));
        QVERIFY(!s.w.sibuk());
        QVERIFY(s.tombol("tombolSimpan")->isEnabled());
        QVERIFY(s.teks("kolomJudul")->isEnabled());
        QCOMPARE(s.teks("kolomJudul")->teks(), QStringLiteral("Taksi"));
        QCOMPARE(tutup.size(), 0);
        QCOMPARE(l.env.server.jumlah(QStringLiteral("buat-request")), 0);
        // An unreadable photo is not treated like a lost connection: the request must not end up
        // in the queue.
        QVERIFY(l.store->semua().empty());
        // Offline too: nothing is queued, no copy is left in the queue folder.
        l.env.server.hentikan();
        s.tombol("tombolSimpan")->click();
        // The error from the first try is still set, so the end of this try is seen by the form no
        // longer being busy.
        QTRY_VERIFY(!s.w.sibuk());
        QVERIFY(l.store->semua().empty());
        QCOMPARE(tutup.size(), 0);
    }

    // With no server, the save goes to the queue and the screen closes as after a normal save,
    // with true. The queued item must then hold all that is needed to send it later, photos
    // included.
    void tersimpanOfflineDenganFoto()
    {
        LingkunganLayar l;
        QVERIFY(l.siap());
        l.env.server.hentikan(); // connecting is refused
        Layar s(l);
        QSignalSpy tutup(&s.w, &RequestCreateScreen::ditutup);
        s.isi(dariTeks(R"({"judul": "Sewa proyektor", "vendor": "CV Terang", "items": [["Sewa", "400.000"]],
                          "foto": 2})"));
        s.tombol("tombolSimpan")->click();
        QTRY_COMPARE(tutup.size(), 1);
        QCOMPARE(tutup.at(0).at(0).toBool(), true);
        QVERIFY(s.bar().contains(QStringLiteral("Tersimpan, akan dikirim saat online")));
        // The queue is read per user, and the item must belong to this one.
        const auto items = l.store->milikUser(QStringLiteral("budi"));
        QCOMPARE(items.size(), std::size_t(1));
        const AntreanItem& it = items.front();
        QCOMPARE(it.endpoint, QStringLiteral("buat-request"));
        QCOMPARE(it.status, StatusAntrean::menunggu);
        const Json& form = json::objek(it.body, "form");
        QCOMPARE(json::teks(form, "vendor"), QStringLiteral("CV Terang"));
        QCOMPARE(json::angka(form, "nominal"), 400000.0);
        // The queued body holds no photo data. "@lampiran:0" points to entry 0 of the item's
        // lampiran list, where the path of the copied file is, so the order of both lists must
        // stay the same.
        const Json& daftar = json::larik(form, "invoiceList");
        QCOMPARE(daftar.size(), std::size_t(2));
        QCOMPARE(json::teks(daftar[0], "base64"), QStringLiteral("@lampiran:0"));
        QCOMPARE(json::teks(daftar[1], "base64"), QStringLiteral("@lampiran:1"));
        // Queued, each photo keeps the type its bytes tell (photo 1 is a PNG named .jpg).
        QCOMPARE(json::teks(daftar[0], "mime"), QStringLiteral("image/jpeg"));
        QCOMPARE(json::teks(daftar[1], "mime"), QStringLiteral("image/png"));
        QCOMPARE(it.lampiran.size(), 2);
        // The copies must hold the same bytes as the picked photos. Their file ending follows the
        // content: photo 1, picked as foto1.jpg, is kept as .png.
        for (int i = 0; i < 2; ++i) {
            QFile f(it.lampiran[i]);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), Layar::isiFoto(i));
            QVERIFY(it.lampiran[i].endsWith(i == 1 ? QStringLiteral(".png") : QStringLiteral(".jpg")));
        }
    }

    // Checks both ends of the limits: at least 1 and at most 30 item rows, and at most 10 photos.
    void batasBarisDanFoto()
    {
        LingkunganLayar l;
        QVERIFY(l.siap());
        Layar s(l);
        // The only row cannot be removed, so the form never has zero items; with more rows the
        // button is enabled, as checked below.
        QVERIFY(!s.w.findChild<QToolButton*>(QStringLiteral("itemHapus"))->isEnabled());
        QCOMPARE(s.teks("itemNama")->maks(), 191);
        // One row is there from the start, so 29 clicks make 30, and then the button to add is
        // disabled.
        for (int i = 1; i < 30; ++i)
            s.tombol("tombolTambahItem")->click();
        QCOMPARE(s.w.jumlahItem(), 30);
        QVERIFY(!s.tombol("tombolTambahItem")->isEnabled());
        QVERIFY(s.w.findChildren<QToolButton*>(QStringLiteral("itemHapus")).front()->isEnabled());

        QVERIFY(!s.tombol("tombolTambahFoto")->isVisible()); // no main file yet
        s.tambahFoto(10);
        // 10 photos are the main file and 9 extras, while the label counts them together.
        QCOMPARE(s.w.fotoTambahan().size(), 9);
        QCOMPARE(s.ambil<QLabel>("labelJumlahFoto")->text(), QStringLiteral("10 foto bukti"));
        QVERIFY(!s.tombol("tombolTambahFoto")->isEnabled());
        QCOMPARE(s.tombol("tombolFile")->text(), QStringLiteral("File terpilih, ganti?"));
        // Removes the extras but not the main file, so the count falls to 1 and there is room to
        // add again.
        s.tombol("tombolHapusTambahan")->click();
        QCOMPARE(s.ambil<QLabel>("labelJumlahFoto")->text(), QStringLiteral("1 foto bukti"));
        QVERIFY(s.tombol("tombolTambahFoto")->isEnabled());
    }

    void editReimburse()
    {
        LingkunganLayar l;
        QVERIFY(l.siap());
        l.env.server.setel(QStringLiteral("edit-request"), TestServer::Balasan::json(Json{{"ok", true}}));
        // The empty sumberDana is sent as KTR, the form's default. invoiceUrl stands for the
        // stored receipt, so the save passes with no new photo.
        Layar s(l, dariTeks(R"({"no": "RQ-7", "jenis": "REIMBURSE", "judul": "Bensin", "diminta": 120000.0,
                               "sumberDana": "", "items": [{"keterangan": "Pertalite", "nominal": 120000.0}],
                               "invoiceUrl": "/files/bukti.jpg"})"));
        QVERIFY(s.w.modeEdit());
        // The kind of a stored request is shown but cannot be changed.
        QVERIFY(!s.ambil<KolomPilihan>("pilihJenis")->isEnabled());
        QCOMPARE(s.ambil<KolomPilihan>("pilihJenis")->kode(), std::optional<QString>(QStringLiteral("REIMBURSE")));
        QCOMPARE(s.teks("itemNominal")->teks(), QStringLiteral("120.000"));
        QCOMPARE(s.ambil<QLabel>("labelFile")->text(), QStringLiteral("Bukti Pembayaran (ganti file lama?)"));
        QSignalSpy tutup(&s.w, &RequestCreateScreen::ditutup);
        s.tombol("tombolSimpan")->click();
        QTRY_COMPARE(tutup.size(), 1);
        const Json body = l.env.server.permintaanAksi(QStringLiteral("edit-request")).at(0).json();
        // An edit wraps the form with the request number in noRQ. No invoice key is sent, as no
        // new photo was picked.
        QCOMPARE(json::q(json::dump(body)),
                 json::q(json::dump(dariTeks(
                     R"({"noRQ":"RQ-7","form":{"jenis":"REIMBURSE","judul":"Bensin","keterangan":"","submit":true,
                        "kodeKategori":"","sumberDana":"KTR","nominal":120000.0,"judulTraining":"",
                        "items":[{"keterangan":"Pertalite","nominal":120000.0}]}})"))));
        QVERIFY(s.bar().contains(QStringLiteral("Request tersimpan")));
    }

    void editBudget()
    {
        LingkunganLayar l;
        QVERIFY(l.siap());
        // The holders come in two shapes, userId as a number and id as text. The form must accept
        // both, and the stored picKasId "9" must select the second.
        l.env.server.setel(
            QStringLiteral("daftar-calon-pic-kas"),
            TestServer::Balasan::json(
                dariTeks(R"({"ok": true, "data": [{"userId": 7, "nama": "Sari"}, {"id": "9", "nama": "Budi"}]})")));
        // Hotel comes without an amount. It is shown as a row, so jumlahBudget() is 2, but it is
        // not in the subList that is sent.
        l.env.server.setel(
            QStringLiteral("sub-request"),
            TestServer::Balasan::json(
                dariTeks(R"({"ok": true, "data": [{"kode": "Konsumsi", "nominal": 1500000.0}, {"kode": "Hotel"}]})")));
        l.env.server.setel(QStringLiteral("edit-request"), TestServer::Balasan::json(Json{{"ok", true}}));
        Layar s(l, dariTeks(R"({"no": "RQ-9", "jenis": "BUDGET", "judul": "Inhouse K3", "klien": "PT Baja",
                               "tanggalMulaiRaw": "2025-03-10", "picKasId": "9", "pnlUrl": "/files/pnl.xlsx"})"));
        QTRY_COMPARE(s.ambil<KolomPilihan>("pilihPic")->kode(), std::optional<QString>(QStringLiteral("9")));
        QTRY_COMPARE(s.w.jumlahBudget(), 2);
        QCOMPARE(l.env.server.permintaanAksi(QStringLiteral("sub-request")).at(0).json(),
                 dariTeks(R"({"noRQ":"RQ-9"})"));
        QVERIFY(s.ambil<QWidget>("kolomKlien")->isVisible());
        QVERIFY(!s.ambil<QWidget>("kolomVendor")->isVisible());
        s.tombol("tombolSimpan")->click();
        // The stored request has no number of participants, so the first save is stopped until one
        // is typed.
        QCOMPARE(s.w.error(), std::optional<QString>(QStringLiteral("Jumlah peserta harus lebih dari 0")));
        Layar::ketik(s.teks("kolomPeserta"), QStringLiteral("12"));
        QSignalSpy tutup(&s.w, &RequestCreateScreen::ditutup);
        s.tombol("tombolSimpan")->click();
        QTRY_COMPARE(tutup.size(), 1);
        const Json body = l.env.server.permintaanAksi(QStringLiteral("edit-request")).at(0).json();
        // With no stored end date, tanggalSelesai takes the start date. The typed participants are
        // sent as the number 12, not as text.
        QCOMPARE(json::q(json::dump(body)),
                 json::q(json::dump(dariTeks(
                     R"({"noRQ":"RQ-9","form":{"jenis":"BUDGET","judul":"Inhouse K3","keterangan":"","submit":true,
                        "klien":"PT Baja","tanggalMulai":"2025-03-10","tanggalSelesai":"2025-03-10","picKasId":"9",
                        "jumlahPeserta":12,"subList":[{"grup":"Konsumsi","nominal":1500000.0}]}})"))));
    }

    // An edit sends the stored values the user did not change: a fund source outside KTR/WUN/JEB and budget dates
    // outside the date picker's range.
    void editMenyimpanNilaiTersimpan_data()
    {
        QTest::addColumn<QString>("existing");
        QTest::addColumn<QString>("harapan"); // keys of the sent form and their values
        QTest::newRow("sumber dana lain")
            << R"({"no": "RQ-4", "jenis": "BAYAR", "judul": "Sewa", "vendor": "PT Sewa", "diminta": 50000.0,
                  "sumberDana": "BNI", "items": [{"keterangan": "Sewa", "nominal": 50000.0}]})"
            << R"({"sumberDana": "BNI"})";
        QTest::newRow("tanggal lama")
            << R"({"no": "RQ-9", "jenis": "BUDGET", "judul": "Inhouse", "klien": "PT Baja", "picKasId": "7",
                  "tanggalMulaiRaw": "2024-03-10", "tanggalSelesaiRaw": "2024-03-12", "pnlUrl": "/files/pnl.xlsx"})"
            << R"({"tanggalMulai": "2024-03-10", "tanggalSelesai": "2024-03-12"})";
        // Only the start date is stored; the end date is sent equal to it, also when it lies
        // outside the picker's range.
        QTest::newRow("tanggal jauh ke depan")
            << R"({"no": "RQ-9", "jenis": "BUDGET", "judul": "Inhouse", "klien": "PT Baja", "picKasId": "7",
                  "tanggalMulaiRaw": "2031-07-01", "pnlUrl": "/files/pnl.xlsx"})"
            << R"({"tanggalMulai": "2031-07-01", "tanggalSelesai": "2031-07-01"})";
        // The fraction .5 survives and the stored item with amount 0 is sent back as 0.0, although
        // a new item with 0 would be refused.
        QTest::newRow("item bersen dan item nol")
            << R"({"no": "RQ-5", "jenis": "BAYAR", "judul": "Sewa", "vendor": "PT Sewa", "diminta": 150000.5,
                  "items": [{"keterangan": "Sewa", "nominal": 150000.5}, {"keterangan": "Parkir", "nominal": 0}]})"
            << R"({"nominal": 150000.5,
                  "items": [{"keterangan": "Sewa", "nominal": 150000.5}, {"keterangan": "Parkir", "nominal": 0.0}]})";
        // A stored perluPo of 1 goes back as 1, not rewritten as true.
        QTest::newRow("beli bersen, perlu PO sebagai 1")
            << R"({"no": "RQ-6", "jenis": "BELI", "judul": "Printer", "diminta": 45000.4, "perluPo": 1})"
            << R"({"nominal": 45000.4, "perluPo": 1})";
        QTest::newRow("perlu PO sebagai teks 1")
            << R"({"no": "RQ-6", "jenis": "BELI", "judul": "Printer", "diminta": 45000, "perluPo": "1"})"
            << R"({"perluPo": "1"})";
        // Dates in another notation are not reformatted; they go back letter for letter.
        QTest::newRow("budget: tanggal tulisan lain")
            << R"({"no": "RQ-9", "jenis": "BUDGET", "judul": "Inhouse", "klien": "PT Baja", "picKasId": "7",
                  "tanggalMulaiRaw": "10/03/2025", "tanggalSelesaiRaw": "12/03/2025", "pnlUrl": "/files/pnl.xlsx"})"
            << R"({"tanggalMulai": "10/03/2025", "tanggalSelesai": "12/03/2025"})";
    }

    // Opens a stored request, saves it without touching the field in question, and compares only
    // the keys the row names. The rest of the body is covered by the other edit tests.
    void editMenyimpanNilaiTersimpan()
    {
        QFETCH(QString, existing);
        QFETCH(QString, harapan);
        LingkunganLayar l;
        QVERIFY(l.siap());
        Layar::setelMuatBudget(l);
        l.env.server.setel(QStringLiteral("edit-request"), TestServer::Balasan::json(Json{{"ok", true}}));
        Layar s(l, dariTeks(existing.toUtf8().constData()));
        // Only budgets load data and need participants. Saving before the loads are in would be
        // refused or miss the stored lines, so the wait comes first.
        if (s.w.jenis() == QLatin1String("BUDGET")) {
            s.tungguMuatBudget();
            Layar::ketik(s.teks("kolomPeserta"), QStringLiteral("12"));
        }
        QSignalSpy tutup(&s.w, &RequestCreateScreen::ditutup);
        s.tombol("tombolSimpan")->click();
        QTRY_COMPARE(tutup.size(), 1);
        const Json form = json::objek(l.env.server.permintaanAksi(QStringLiteral("edit-request")).at(0).json(), "form");
        const Json harap = dariTeks(harapan.toUtf8().constData());
        for (auto it = harap.begin(); it != harap.end(); ++it)
            QCOMPARE(json::teks(form, it.key()), json::teks(it.value()));
    }

    // The stored budget lines go back as they came, cents and zero lines included; while they cannot be loaded
    // the save is refused with the load's error, so they are never replaced unseen.
    void editBudgetBarisTersimpan()
    {
        LingkunganLayar l;
        QVERIFY(l.siap());
        Layar::setelMuatBudget(l);
        // Replaces the lines set by setelMuatBudget. The first is still Konsumsi, which
        // tungguMuatBudget waits for.
        l.env.server.setel(QStringLiteral("sub-request"), TestServer::Balasan::json(dariTeks(
                                                              R"({"ok": true, "data": [{"kode": "Konsumsi",
                                                                 "nominal": 250000.5}, {"kode": "Cadangan",
                                                                 "nominal": 0}]})")));
        l.env.server.setel(QStringLiteral("edit-request"), TestServer::Balasan::json(Json{{"ok", true}}));
        Layar s(l, dariTeks(R"({"no": "RQ-9", "jenis": "BUDGET", "judul": "Inhouse", "klien": "PT Baja",
                               "picKasId": "7", "tanggalMulaiRaw": "2025-03-10", "pnlUrl": "/files/pnl.xlsx"})"));
        s.tungguMuatBudget();
        QCOMPARE(s.w.jumlahBudget(), 2);
        // Shown with dots for thousands and a comma for the decimals, so the fraction is visible
        // and not rounded away.
        QCOMPARE(s.w.findChildren<KolomTeks*>(QStringLiteral("budgetNominal")).at(0)->teks(),
                 QStringLiteral("250.000,5"));
        Layar::ketik(s.teks("kolomPeserta"), QStringLiteral("12"));
        QSignalSpy tutup(&s.w, &RequestCreateScreen::ditutup);
        s.tombol("tombolSimpan")->click();
        QTRY_COMPARE(tutup.size(), 1);
        const Json form = json::objek(l.env.server.permintaanAksi(QStringLiteral("edit-request")).at(0).json(), "form");
        // The order of the lines is kept, and Cadangan goes back with 0.0. Compare editBudget,
        // where a line that came without an amount is left out.
        QCOMPARE(json::teks(form, "subList"),
                 QStringLiteral(R"([{"grup":"Konsumsi","nominal":250000.5},{"grup":"Cadangan","nominal":0.0}])"));
    }

    void subRequestGagalMenahanSimpan()
    {
        LingkunganLayar l;
        QVERIFY(l.siap());
        Layar::setelMuatBudget(l);
        l.env.server.setel(QStringLiteral("sub-request"),
                           TestServer::Balasan::json(dariTeks(R"({"ok": false, "error": "Server sibuk"})")));
        l.env.server.setel(QStringLiteral("edit-request"), TestServer::Balasan::json(Json{{"ok", true}}));
        Layar s(l, dariTeks(R"({"no": "RQ-9", "jenis": "BUDGET", "judul": "Inhouse", "klien": "PT Baja",
                               "picKasId": "7", "tanggalMulaiRaw": "2025-03-10", "pnlUrl": "/files/pnl.xlsx"})"));
        const QString pesan = QStringLiteral("Rincian anggaran tersimpan gagal dimuat: Server sibuk");
        // The failed load shows up by itself, before any save.
        QTRY_COMPARE(s.w.error(), std::optional<QString>(pesan));
        Layar::ketik(s.teks("kolomPeserta"), QStringLiteral("12"));
        // Participants and a valid line are typed in, so the only thing left that can stop the
        // save is the failed load. Sending this line would replace stored lines the user never
        // saw.
        Layar::ketik(s.w.findChildren<KolomTeks*>(QStringLiteral("budgetPos")).at(0), QStringLiteral("Hotel"));
        Layar::ketik(s.w.findChildren<KolomTeks*>(QStringLiteral("budgetNominal")).at(0), QStringLiteral("100.000"));
        s.tombol("tombolSimpan")->click();
        QCOMPARE(s.w.error(), std::optional<QString>(pesan));
        QCOMPARE(l.env.server.jumlah(QStringLiteral("edit-request")), 0);
    }

    void labelNominal_data()
    {
        QTest::addColumn<QString>("jenis");
        QTest::addColumn<QString>("label");
        QTest::newRow("BELI") << "BELI"
                              << "Estimasi Harga";
        // A kind the form does not offer for new requests.
        QTest::newRow("jenis lain") << "SEWA"
                                    << "Nominal";
    }

    // The single amount field of an edited request whose kind is outside the four is labelled "Nominal".
    void labelNominal()
    {
        QFETCH(QString, jenis);
        QFETCH(QString, label);
        LingkunganLayar l;
        QVERIFY(l.siap());
        Json r = dariTeks(R"({"no": "RQ-5", "judul": "Proyektor", "diminta": 2500000.0})");
        r["jenis"] = json::s(jenis);
        Layar s(l, r);
        // The picker holds the stored code even if it is not one of its own kinds, so the kind is
        // not lost by opening the form.
        QCOMPARE(s.ambil<KolomPilihan>("pilihJenis")->kode(), std::optional<QString>(jenis));
        QVERIFY(s.teks("kolomNominal")->isVisible());
        QCOMPARE(s.teks("kolomNominal")->label(), label);
        // The stored 2500000.0 has no fraction, so none is shown.
        QCOMPARE(s.teks("kolomNominal")->teks(), QStringLiteral("2.500.000"));
    }

    void filePnl_data()
    {
        QTest::addColumn<QString>("nama");
        QTest::addColumn<QString>("mime"); // empty: refused
        // The type comes from the file's ending, whatever its case; in "a.b.xls" only the last
        // part counts.
        QTest::newRow("xlsx huruf besar") << "Anggaran.XLSX"
                                          << "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
        QTest::newRow("xls") << "a.b.xls"
                             << "application/vnd.ms-excel";
        QTest::newRow("pdf") << "pnl.pdf"
                             << "application/pdf";
        QTest::newRow("csv") << "pnl.csv"
                             << "";
    }
    void filePnl()
    {
        QFETCH(QString, nama);
        QFETCH(QString, mime);
        LingkunganLayar l;
        QVERIFY(l.siap());
        Layar::setelMuatBudget(l);
        // No pnlUrl is stored, so no PNL counts as present when the file is picked.
        Layar s(l, dariTeks(R"({"no": "RQ-1", "jenis": "BUDGET", "judul": "X"})"));
        // Both loads are finished before the file is picked, so an error seen below comes from the
        // file and not from a load.
        s.tungguMuatBudget();
        dialog_kit::setNextFileName(l.berkas(nama));
        s.tombol("tombolFilePnl")->click();
        if (mime.isEmpty()) {
            QTRY_COMPARE(s.w.error(),
                         std::optional<QString>(QStringLiteral("File PNL harus Excel (.xlsx/.xls), PDF, atau foto")));
            // A refused file is not kept, and the button goes on asking for one.
            QVERIFY(!s.w.fileUtama());
            QCOMPARE(s.tombol("tombolFilePnl")->text(), QStringLiteral("atau pilih file Excel / PDF"));
        } else {
            QTRY_VERIFY(s.w.fileUtama().has_value());
            QCOMPARE(s.w.mimeUtama(), mime);
            QCOMPARE(s.tombol("tombolFilePnl")->text(), QStringLiteral("File: ") + nama);
        }
    }

    // The training title suggests stored titles while typing, starting from the second character.
    // The field is visible because the request's category is AP001.
    void saranJudulTrainingAds()
    {
        LingkunganLayar l;
        QVERIFY(l.siap());
        l.env.server.setel(QStringLiteral("saran-judul-training"),
                           TestServer::Balasan::json(dariTeks(R"({"ok": true, "data": ["K3 Umum", "K3 Listrik"]})")));
        Layar s(l, dariTeks(R"({"no": "RQ-3", "jenis": "BAYAR", "judul": "Iklan", "kodeKategori": "AP001",
                               "judulTraining": "Ahli K3"})"));
        KolomTeks* k = s.teks("kolomJudulTraining");
        QVERIFY(k->isVisible());
        QCOMPARE(k->teks(), QStringLiteral("Ahli K3"));
        // Cleared first, so the text is exactly "K" after one key and "K3" after two.
        k->setTeks(QString());
        QTest::keyClicks(k->lineEdit(), QStringLiteral("K"));
        QCOMPARE(l.env.server.jumlah(QStringLiteral("saran-judul-training")), 0);
        QTest::keyClicks(k->lineEdit(), QStringLiteral("3"));
        // The count covers both keys: exactly one request, sent for "K3" and not for "K".
        QTRY_COMPARE(l.env.server.jumlah(QStringLiteral("saran-judul-training")), 1);
        QCOMPARE(l.env.server.permintaanAksi(QStringLiteral("saran-judul-training")).at(0).json(),
                 dariTeks(R"({"teks":"K3"})"));
        // The two titles from the reply must reach the completer, which is what offers them to the
        // user.
        QTRY_COMPARE(k->lineEdit()->completer()->model()->rowCount(), 2);
    }

    // Saves pictures of the two forms to the working directory for a person to look at. Beyond the
    // setup and the budget load it compares nothing, so a changed layout does not make it fail.
    void gambar()
    {
        LingkunganLayar l;
        QVERIFY(l.siap());
        Layar s(l);
        s.w.resize(620, 1000);
        s.isi(dariTeks(R"({"judul": "Beli kertas", "items": [["Kertas A4", "150.000"], ["Tinta", "85.000"]],
                          "foto": 2})"));
        s.tombol("tombolSimpan")->click(); // no vendor: the error box shows
        s.w.grab().save(QDir::current().filePath(QStringLiteral("request_form.png")));
        Layar::setelMuatBudget(l);
        Layar b(l, dariTeks(R"({"no": "RQ-9", "jenis": "BUDGET", "judul": "Inhouse K3", "klien": "PT Baja",
                               "tanggalMulaiRaw": "2025-03-10", "picKasId": "7"})"));
        // Taken only after the loads, so the picture shows the holder and the budget line rather
        // than empty fields.
        b.tungguMuatBudget();
        b.w.resize(620, 1100);
        b.w.grab().save(QDir::current().filePath(QStringLiteral("request_form_budget.png")));
    }
};

// Supplies main() with the QApplication the widgets need. The .moc file is included after it
// because the class with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_MAIN(TestRequestForm)
#include "test_request_form.moc"
