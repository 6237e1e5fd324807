// The user accounts screen: search, card lines, the activation switch and its body, the user sheet's checks and
// bodies (a failed check or save keeps the sheet open with what was typed), and the new-password dialog.
#include "core/hasil_aksi.h"
#include "features/admin/admin_provider.h"
#include "features/admin/masterdata_screen.h"
#include "features/admin/user_form.h"
#include "layar_admin.h"
#include "shared/tema_aplikasi.h"
#include "shared/warna.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/kolom_cari.h"
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/saklar_server.h"
#include "shared/widgets/tombol_melayang.h"
#include "tunggu.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace std::chrono_literals;
using namespace layar_admin;
using Balasan = TestServer::Balasan;

namespace {

// Three accounts with different gaps: 5 is complete and has a numeric id; U-7 has a text id, no
// "aktif", a role outside the known ones and a position name without its code; 9 has just a name
// and "aktif" false. Many expectations below rest on these gaps, so change them with care.
const char* kUser = R"({"ok": true, "data": [
  {"id": 5, "nama": "Ani Lestari", "email": "ani@contoh.co.id", "username": "ani", "role": "ROLE_APPROVER",
   "aktif": true, "divisi": "TRN", "divisiNama": "Training", "jabatan": "STAFF", "jabatanNama": "Staff"},
  {"id": "U-7", "nama": "Hendra", "email": "hendra@contoh.co.id", "username": "hdr", "role": "ROLE_AUDITOR",
   "divisiNama": "", "jabatanNama": "Manager"},
  {"id": 9, "nama": "Budi", "aktif": false}
]})";

const char* kDivisi =
    R"({"ok": true, "data": [{"kode": "TRN", "nama": "Training"}, {"kode": "KEU", "nama": "Keuangan"}]})";

// Sets the replies for accounts and divisions, then creates and shows the screen, which loads both
// by itself. It owns the screen but merely refers to the environment, which must therefore be
// declared first and outlive it.
struct Layar {
    explicit Layar(LingkunganLayar& l)
        : env(l)
    {
        l.env.server.setel(QStringLiteral("daftar-semua-user"), Balasan::json(dari(kUser)));
        l.env.server.setel(QStringLiteral("daftar-divisi"), Balasan::json(dari(kDivisi)));
        w = new MasterDataScreen(*l.layanan);
        w->resize(800, 2000);
        w->show();
    }
    ~Layar() { delete w; }
    // Finds a card by its "idUser" property read as text, so the numeric id 5 is found with "5".
    // Gives null when no card shows that account, for instance while a search hides it.
    QWidget* kartu(const QString& id) const
    {
        for (QWidget* k : terlihat(w, QStringLiteral("kartuUser")))
            if (k->property("idUser").toString() == id)
                return k;
        return nullptr;
    }
    // Lists the ids of the cards in the order found. Tests wait on this list to learn that a load
    // or a search has taken effect.
    QStringList id() const
    {
        QStringList out;
        for (QWidget* k : terlihat(w, QStringLiteral("kartuUser")))
            out << k->property("idUser").toString();
        return out;
    }
    // Looks for a named child inside one account's card, so equal object names in other cards do
    // not interfere. The result is null if either the card or the child is missing, and callers
    // that use it directly rely on an earlier wait for the cards.
    template <class T> T* di(const QString& idUser, const QString& nama) const
    {
        QWidget* k = kartu(idUser);
        return k ? k->findChild<T*>(nama) : nullptr;
    }
    LingkunganLayar& env;
    MasterDataScreen* w;
};

// Takes the last of the open panels as the current one and gives null when none is open.
dialog_kit::Panel* panelAtas()
{
    const auto p = dialog_kit::panelTerbuka();
    return p.isEmpty() ? nullptr : p.last();
}

// Accepts null, so formDi(panelAtas()) is fine even when no sheet opened; the test then stops at
// its check of the form pointer.
UserForm* formDi(dialog_kit::Panel* p)
{
    return p ? p->findChild<UserForm*>() : nullptr;
}

// Clicks the save button of the panel. Unlike formDi it does not accept null, so check the panel
// or its form first.
void simpan(dialog_kit::Panel* p)
{
    p->findChild<QPushButton*>(QStringLiteral("tombolSimpan"))->click();
}

} // namespace

class TestMasterData : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { theme::pasangPadaAplikasi(); }
    // QtTest calls this after every test function and every data row, also after a failed one, so
    // nothing that dialog_kit cleared here carries over to the next run.
    void cleanup() { dialog_kit::bersihkanJawaban(); }

    void cocok_data()
    {
        QTest::addColumn<QString>("cari");
        QTest::addColumn<bool>("cocok");
        // An empty search, or one of spaces alone, matches every account, so clearing the field
        // brings the full list back.
        QTest::newRow("kosong") << "" << true;
        QTest::newRow("spasi saja") << "   " << true;
        QTest::newRow("nama") << "lestari" << true;
        // The search text is trimmed and compared without regard to case: " CONTOH.CO " becomes
        // "contoh.co", which is part of the e-mail.
        QTest::newRow("email huruf besar") << " CONTOH.CO " << true;
        QTest::newRow("lintas nama dan email") << "tariani@" << true;
        QTest::newRow("username") << "ani@contoh.co.idani" << true;
        QTest::newRow("tidak ada") << "budi" << false;
    }
    void cocok()
    {
        QFETCH(QString, cari);
        QFETCH(bool, cocok);
        const Json row = dari(R"({"nama": "Ani Lestari", "email": "ani@contoh.co.id", "username": "ani"})");
        QCOMPARE(MasterDataScreen::cocok(row, cari), cocok);
    }

    void kartuDanCari()
    {
        LingkunganLayar l;
        QVERIFY(l.siap());
        Layar s(l);
        QTRY_COMPARE(s.id(), (QStringList{"5", "U-7", "9"}));
        // The card shows the label "Approver" for the known code ROLE_APPROVER, and the third line
        // joins the names of division and position, not their codes.
        QCOMPARE(teks(s.kartu(QStringLiteral("5"))),
                 (QStringList{"Ani Lestari", "ani@contoh.co.id · Approver", "Training · Staff"}));
        // An unknown role shows as it is; no division name, no third line.
        QCOMPARE(teks(s.kartu(QStringLiteral("U-7"))), (QStringList{"Hendra", "hendra@contoh.co.id · ROLE_AUDITOR"}));
        // Missing e-mail and role each become a dash, so the second line keeps its shape for an
        // account that has just a name.
        QCOMPARE(teks(s.kartu(QStringLiteral("9"))), (QStringList{"Budi", "- · -"}));
        QVERIFY(s.di<SaklarServer>(QStringLiteral("5"), QStringLiteral("saklarAktif"))->nyala());
        QVERIFY(!s.di<SaklarServer>(QStringLiteral("9"), QStringLiteral("saklarAktif"))->nyala());
        // "hdr" occurs in no line of the card, just in the username of U-7, which shows that the
        // search covers the username and ignores case.
        s.w->kolomCari()->lineEdit()->setText(QStringLiteral("HDR"));
        QTRY_COMPARE(s.id(), QStringList{"U-7"});
        s.w->kolomCari()->lineEdit()->setText(QStringLiteral("tidak ada"));
        QTRY_VERIFY(s.id().isEmpty());
        QCOMPARE(teks(terlihat(s.w, QStringLiteral("kalimatKosong")).value(0, s.w)),
                 QStringList{"Tidak ada user yang cocok."});
        s.w->kolomCari()->lineEdit()->setText(QStringLiteral("  "));
        QTRY_COMPARE(s.id(), (QStringList{"5", "U-7", "9"}));
    }

    // A search that narrows the list fills the cards again: a card shows only its account's lines, and its switch
    // acts on that account.
    void cariMengisiUlangKartu()
    {
        LingkunganLayar l;
        QVERIFY(l.siap());
        Layar s(l);
        l.env.server.setel(QStringLiteral("set-aktif-user"), Balasan::json(dari(R"({"ok": true})")));
        QTRY_COMPARE(s.id().size(), 3);
        // Remembers the three cards of the full list. After the search the card for 9 must be one
        // of them, which shows that widgets are refilled; its texts and switch must then belong to
        // 9 and not to an earlier account.
        const QSet<QWidget*> awal{s.kartu(QStringLiteral("5")), s.kartu(QStringLiteral("U-7")),
                                  s.kartu(QStringLiteral("9"))};
        s.w->kolomCari()->lineEdit()->setText(QStringLiteral("bud"));
        QTRY_COMPARE(s.id(), QStringList{"9"});
        QVERIFY(awal.contains(s.kartu(QStringLiteral("9"))));
        QCOMPARE(teks(s.kartu(QStringLiteral("9"))), (QStringList{"Budi", "- · -"}));
        QVERIFY(!s.di<SaklarServer>(QStringLiteral("9"), QStringLiteral("saklarAktif"))->nyala());
        // Budi is inactive, so the click asks for "aktif": true. The expected body has the id as
        // the text "9", although the list delivered the number 9.
        s.di<SaklarServer>(QStringLiteral("9"), QStringLiteral("saklarAktif"))->click();
        QTRY_COMPARE(l.env.server.jumlah(QStringLiteral("set-aktif-user")), 1);
        QCOMPARE(l.env.server.permintaanAksi(QStringLiteral("set-aktif-user")).at(0).json(),
                 dari(R"({"userId": "9", "aktif": true})"));
    }

    void saklarAktif_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QByteArray>("dikirim");
        QTest::newRow("aktif dimatikan") << "5" << QByteArray(R"({"userId": "5", "aktif": false})");
        // A missing "aktif" counts as off, so the click asks for true, the same as for an account
        // that is explicitly inactive.
        QTest::newRow("tanpa aktif dinyalakan") << "U-7" << QByteArray(R"({"userId": "U-7", "aktif": true})");
        QTest::newRow("nonaktif dinyalakan") << "9" << QByteArray(R"({"userId": "9", "aktif": true})");
    }
    void saklarAktif()
    {
        QFETCH(QString, id);
        QFETCH(QByteArray, dikirim);
        LingkunganLayar l;
        QVERIFY(l.siap());
        Layar s(l);
        // The delayed answer gives the test time to see the switch disabled and to try a second
        // click while the first change is pending.
        l.env.server.setel(QStringLiteral("set-aktif-user"), Balasan::json(dari(R"({"ok": true})")).denganTunda(200ms));
        QTRY_COMPARE(s.id().size(), 3);
        auto* saklar = s.di<SaklarServer>(id, QStringLiteral("saklarAktif"));
        const bool sebelum = saklar->nyala();
        saklar->click();
        // The switch keeps its state after the click; the new state comes with the list that is
        // loaded after the server accepts.
        QCOMPARE(saklar->nyala(), sebelum);
        QTRY_VERIFY(!saklar->isEnabled());
        saklar->click();
        // An accepted change reloads the accounts, so the count goes from 1 to 2. The test's list
        // reply stays the same, so it does not look for a new switch state here.
        QTRY_COMPARE(l.env.server.jumlah(QStringLiteral("daftar-semua-user")), 2);
        QTRY_VERIFY(!s.w->halaman()->memuat());
        // Two clicks, one request: the second fell on a disabled switch.
        QCOMPARE(l.env.server.jumlah(QStringLiteral("set-aktif-user")), 1);
        QCOMPARE(l.env.server.permintaanAksi(QStringLiteral("set-aktif-user")).at(0).json(), *json::parse(dikirim));
        QVERIFY(bar(s.w).isEmpty());
    }

    void saklarDitolak()
    {
        LingkunganLayar l;
        QVERIFY(l.siap());
        Layar s(l);
        // The refusal has no "error" text, so the screen has to use its own message. As nothing
        // changed, the list is not loaded again.
        l.env.server.setel(QStringLiteral("set-aktif-user"), Balasan::json(dari(R"({"ok": false})")));
        QTRY_COMPARE(s.id().size(), 3);
        s.di<SaklarServer>(QStringLiteral("5"), QStringLiteral("saklarAktif"))->click();
        QTRY_COMPARE(bar(s.w), QStringList{QStringLiteral("Gagal mengubah status aktif|") +
                                           theme::c(theme::warna::galat).name()});
        QCOMPARE(l.env.server.jumlah(QStringLiteral("daftar-semua-user")), 1);
    }

    // An account without its number is listed, but its switch, "Reset Password" and "Ubah" never act.
    void tanpaId_data()
    {
        QTest::addColumn<QByteArray>("id"); // the row's "id" as JSON, or empty for none
        QTest::newRow("tidak ada") << QByteArray();
        QTest::newRow("null") << QByteArray("null");
        QTest::newRow("kosong") << QByteArray(R"("")");
    }
    void tanpaId()
    {
        QFETCH(QByteArray, id);
        LingkunganLayar l;
        QVERIFY(l.siap());
        Json baris = dari(R"({"nama": "Tanpa", "aktif": true})");
        // An empty row value leaves the key out altogether, which differs from the row that sends
        // an explicit null. Both must behave like the empty string.
        if (!id.isEmpty())
            baris["id"] = json::parse(id).value();
        Json balasan = dari(R"({"ok": true})");
        balasan["data"] = Json::array({baris});
        l.env.server.setel(QStringLiteral("daftar-semua-user"), Balasan::json(balasan));
        l.env.server.setel(QStringLiteral("daftar-divisi"), Balasan::json(dari(kDivisi)));
        // The screen is built by hand because Layar would put kUser in place of the single account
        // prepared above.
        MasterDataScreen w(*l.layanan);
        w.resize(800, 1200);
        w.show();
        QTRY_COMPARE(terlihat(&w, QStringLiteral("kartuUser")).size(), 1);
        QWidget* kartu = terlihat(&w, QStringLiteral("kartuUser")).front();
        QVERIFY(kartu->findChild<QLabel*>(QStringLiteral("kartuJudul"))->isVisible());
        auto* saklar = kartu->findChild<SaklarServer*>(QStringLiteral("saklarAktif"));
        QVERIFY(!saklar->isEnabled());
        // click() does nothing on a disabled button. The request counts at the end confirm that
        // neither this click nor those on the two buttons reached the server.
        saklar->click();
        for (const char* nama : {"tombolResetPassword", "tombolUbah"}) {
            auto* b = kartu->findChild<QPushButton*>(QString::fromLatin1(nama));
            QVERIFY(!b->isEnabled());
            b->click();
        }
        QVERIFY(dialog_kit::panelTerbuka().isEmpty());
        // The controller refuses an empty number itself, without posting.
        MasterDataController& ctrl = masterDataControllerProvider(*l.layanan);
        QCOMPARE(tes::tunggu(ctrl.setAktif(QString(), false)), std::optional(hasil_aksi::tanpaPengenal()));
        // A blank id counts as empty too. The password has ten characters, so the refusal comes
        // from the id and not from the length check.
        QCOMPARE(tes::tunggu(ctrl.resetPassword(QStringLiteral(" "), QStringLiteral("rahasia123"))),
                 std::optional(hasil_aksi::tanpaPengenal()));
        QCOMPARE(l.env.server.jumlah(QStringLiteral("set-aktif-user")), 0);
        QCOMPARE(l.env.server.jumlah(QStringLiteral("reset-password-user")), 0);
        QCOMPARE(l.env.server.jumlah(QStringLiteral("ubah-user")), 0);
    }

    // The checks run in order on the open sheet; a refused value keeps everything typed.
    void tambahUser()
    {
        LingkunganLayar l;
        QVERIFY(l.siap());
        Layar s(l);
        l.env.server.setel(QStringLiteral("tambah-user"), Balasan::json(dari(R"({"ok": true})")));
        QTRY_COMPARE(s.id().size(), 3);
        s.w->tombolTambah()->tombol()->click();
        dialog_kit::Panel* p = panelAtas();
        UserForm* f = formDi(p);
        QVERIFY(f);
        QVERIFY(!f->edit());
        // A new account starts with ROLE_EMPLOYEE already chosen. The test leaves it alone, and
        // the same code appears in the body sent at the end.
        QCOMPARE(f->kolomRole()->kode().value_or(QString()), QStringLiteral("ROLE_EMPLOYEE"));
        QStringList divisi;
        for (const auto& o : f->kolomDivisi()->opsi())
            divisi << o.kode + QLatin1Char('=') + o.nama;
        QCOMPARE(divisi, (QStringList{"TRN=Training", "KEU=Keuangan"}));
        QCOMPARE(f->kolomPassword()->lineEdit()->echoMode(), QLineEdit::Password);
        // Two faults are entered at once, a blank name and a password of seven characters, so the
        // first message shows which check comes first.
        f->kolomNama()->lineEdit()->setText(QStringLiteral("   "));
        f->kolomEmail()->lineEdit()->setText(QStringLiteral(" ani@contoh.co.id "));
        f->kolomUsername()->lineEdit()->setText(QStringLiteral(" ani "));
        f->kolomPassword()->lineEdit()->setText(QStringLiteral("abcdefg"));
        simpan(p);
        QTRY_COMPARE(p->banner()->teks(), QStringLiteral("Nama wajib diisi"));
        f->kolomNama()->lineEdit()->setText(QStringLiteral(" Ani Lestari "));
        simpan(p);
        QTRY_COMPARE(p->banner()->teks(), QStringLiteral("Password minimal 8 karakter"));
        // The field keeps the spaces as typed: trimming happens to the values that are sent, not
        // to what the form shows.
        QCOMPARE(f->kolomEmail()->teks(), QStringLiteral(" ani@contoh.co.id "));
        // Both refusals came from the form itself; no request has gone out yet.
        QCOMPARE(l.env.server.jumlah(QStringLiteral("tambah-user")), 0);
        // Seven letters and a space are eight UTF-16 units, sent as typed.
        f->kolomPassword()->lineEdit()->setText(QStringLiteral("abcdefg "));
        f->kolomDivisi()->pilih(QStringLiteral("KEU"));
        f->kolomJabatan()->pilih(QStringLiteral("MANAGER"));
        simpan(p);
        QTRY_COMPARE(bar(s.w), QStringList{QStringLiteral("Tersimpan|") + theme::c(theme::warna::sukses).name()});
        QVERIFY(dialog_kit::panelTerbuka().isEmpty());
        // Name, e-mail and username are trimmed in the body, but the password is not: its last
        // space is part of it. The division and position are sent as codes.
        QCOMPARE(l.env.server.permintaanAksi(QStringLiteral("tambah-user")).at(0).json(),
                 dari(R"({"form": {"nama": "Ani Lestari", "email": "ani@contoh.co.id", "username": "ani",
                                    "password": "abcdefg ", "role": "ROLE_EMPLOYEE", "divisi": "KEU",
                                    "jabatan": "MANAGER"}})"));
        QCOMPARE(l.env.server.jumlah(QStringLiteral("daftar-semua-user")), 2);
    }

    // Divisions refused with the list: the form's field says so, and its "Coba lagi" loads them.
    void divisiGagal()
    {
        LingkunganLayar l;
        QVERIFY(l.siap());
        Layar s(l);
        // Waits for a complete first load, so that the refusal set next affects the reload and not
        // the opening of the screen.
        QTRY_COMPARE(s.id().size(), 3);
        l.env.server.setel(QStringLiteral("daftar-divisi"),
                           Balasan::json(dari(R"({"ok": false, "error": "Divisi sedang disusun ulang"})")));
        s.w->halaman()->muatUlang();
        QTRY_COMPARE(l.env.server.jumlah(QStringLiteral("daftar-divisi")), 2);
        QTRY_VERIFY(!s.w->halaman()->memuat());
        // Refused divisions do not take the account list down: the three cards remain and the
        // sheet can still be opened.
        QTRY_COMPARE(s.id().size(), 3);
        s.w->tombolTambah()->tombol()->click();
        UserForm* f = formDi(panelAtas());
        QVERIFY(f);
        QCOMPARE(f->kolomDivisi()->gagalMuat(), std::optional<QString>(QStringLiteral("Divisi sedang disusun ulang")));
        l.env.server.setel(QStringLiteral("daftar-divisi"), Balasan::json(dari(kDivisi)));
        // Emits the field's own signal in place of a click on its button. The good reply must be
        // set before this, because the signal starts the new request.
        emit f->kolomDivisi()->cobaLagi();
        QTRY_VERIFY(!f->kolomDivisi()->gagalMuat());
        QCOMPARE(f->kolomDivisi()->opsi().size(), std::size_t(2));
    }

    void tambahNamaKosongDulu()
    {
        // An empty Json gives the form for a new account, the one that has a password field. No
        // screen or server is needed, as periksa() works on the fields alone: it returns the
        // message of the first failed check, or nothing when all pass.
        UserForm f(Json(), {});
        f.kolomPassword()->lineEdit()->setText(QStringLiteral("123"));
        QCOMPARE(f.periksa().value_or(QString()), QStringLiteral("Nama wajib diisi"));
        f.kolomNama()->lineEdit()->setText(QStringLiteral("Ani"));
        QCOMPARE(f.periksa().value_or(QString()), QStringLiteral("Password minimal 8 karakter"));
        // A character outside the basic plane counts as two units.
        f.kolomPassword()->lineEdit()->setText(QStringLiteral("abcdef") + QString::fromUtf8("\xF0\x9F\x94\x91"));
        // Six letters plus one character of two units make 8, so the password passes although it
        // has seven visible characters.
        QVERIFY(!f.periksa());
    }

    // Editing: no e-mail, username or password; a role without division hides both lists, which are still sent;
    // the id goes back as received.
    void ubahUser_data()
    {
        QTest::addColumn<QString>("idKartu");
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("sembunyi");
        QTest::addColumn<QByteArray>("dikirim");
        // Account 5 is switched to a role without a division. The two lists disappear, yet the
        // stored TRN and STAFF must still be in the body.
        QTest::newRow("pemeriksa menyembunyikan divisi")
            << "5"
            << "ROLE_PEMERIKSA" << true
            << QByteArray(R"({"form": {"userId": 5, "nama": "Ani Baru", "role": "ROLE_PEMERIKSA", "divisi": "TRN",
                                       "jabatan": "STAFF"}})");
        // An empty role means that the test leaves the role field alone. ROLE_AUDITOR is not among
        // the known roles and must go back unchanged, with empty codes for the division and
        // position U-7 does not have.
        QTest::newRow("peran tak dikenal dikirim apa adanya")
            << "U-7"
            << "" << false
            << QByteArray(R"({"form": {"userId": "U-7", "nama": "Ani Baru", "role": "ROLE_AUDITOR", "divisi": "",
                                       "jabatan": ""}})");
    }
    void ubahUser()
    {
        QFETCH(QString, idKartu);
        QFETCH(QString, role);
        QFETCH(bool, sembunyi);
        QFETCH(QByteArray, dikirim);
        LingkunganLayar l;
        QVERIFY(l.siap());
        Layar s(l);
        // Queued replies are used in turn: the first save is refused, the second accepted. Both go
        // through the same open sheet.
        l.env.server.antrekan(QStringLiteral("ubah-user"),
                              Balasan::json(dari(R"({"ok": false, "error": "Nama dipakai"})")));
        l.env.server.antrekan(QStringLiteral("ubah-user"), Balasan::json(dari(R"({"ok": true})")));
        QTRY_COMPARE(s.id().size(), 3);
        s.di<QPushButton>(idKartu, QStringLiteral("tombolUbah"))->click();
        dialog_kit::Panel* p = panelAtas();
        UserForm* f = formDi(p);
        QVERIFY(f);
        QVERIFY(f->edit());
        // In edit mode these fields are not created at all, so their accessors return null. Code
        // that handles both modes has to check before using them.
        QVERIFY(!f->kolomEmail() && !f->kolomPassword() && !f->kolomUsername());
        f->kolomNama()->lineEdit()->setText(QStringLiteral("Ani Baru "));
        if (!role.isEmpty())
            f->kolomRole()->pilih(role);
        // isVisibleTo(f) asks whether the field would show once the form does, so the result
        // depends on the field's own hiding and not on the state of the panel around it.
        QCOMPARE(f->kolomDivisi()->isVisibleTo(f), !sembunyi);
        QCOMPARE(f->kolomJabatan()->isVisibleTo(f), !sembunyi);
        simpan(p);
        // A refused save keeps the sheet with what was typed.
        QTRY_COMPARE(p->banner()->teks(), QStringLiteral("Nama dipakai"));
        // The trailing space is still there after the refusal, while the body of the second save
        // has the trimmed "Ani Baru".
        QCOMPARE(f->kolomNama()->teks(), QStringLiteral("Ani Baru "));
        simpan(p);
        QTRY_COMPARE(bar(s.w), QStringList{QStringLiteral("Tersimpan|") + theme::c(theme::warna::sukses).name()});
        const auto kirim = l.env.server.permintaanAksi(QStringLiteral("ubah-user"));
        QCOMPARE(kirim.size(), 2);
        QCOMPARE(kirim.at(1).json(), *json::parse(dikirim));
    }

    // A stored user saved untouched sends the stored values back: the id as it came (number or text), a role, a
    // division and a position the lists lack, and nothing made up for what the user has not.
    void simpanUtuh_data()
    {
        QTest::addColumn<QString>("idKartu");
        QTest::addColumn<QByteArray>("dikirim");
        // Nothing is edited before saving, so each value must equal the stored one. The id stays
        // the number 5 here, unlike the text "5" that the switch and the password reset send.
        QTest::newRow("semua tersimpan") << "5" << QByteArray(R"({"form": {"userId": 5, "nama": "Ani Lestari",
                                             "role": "ROLE_APPROVER", "divisi": "TRN", "jabatan": "STAFF"}})");
        // U-7 has the position name "Manager" but no position code. The form must send an empty
        // code and not derive MANAGER from the name.
        QTest::newRow("id teks, peran di luar daftar")
            << "U-7" << QByteArray(R"({"form": {"userId": "U-7", "nama": "Hendra", "role": "ROLE_AUDITOR", "divisi": "",
                                       "jabatan": ""}})");
    }
    void simpanUtuh()
    {
        QFETCH(QString, idKartu);
        QFETCH(QByteArray, dikirim);
        LingkunganLayar l;
        QVERIFY(l.siap());
        Layar s(l);
        l.env.server.setel(QStringLiteral("ubah-user"), Balasan::json(dari(R"({"ok": true})")));
        QTRY_COMPARE(s.id().size(), 3);
        s.di<QPushButton>(idKartu, QStringLiteral("tombolUbah"))->click();
        dialog_kit::Panel* p = panelAtas();
        QVERIFY(formDi(p));
        simpan(p);
        QTRY_COMPARE(l.env.server.jumlah(QStringLiteral("ubah-user")), 1);
        QCOMPARE(l.env.server.permintaanAksi(QStringLiteral("ubah-user")).at(0).json(), *json::parse(dikirim));
    }

    void resetPassword_data()
    {
        QTest::addColumn<QString>("pw");
        QTest::addColumn<QByteArray>("balasan");
        QTest::addColumn<QString>("pesanPanel"); // empty: the dialog closed
        QTest::addColumn<QString>("bar");
        // The reply would be a success, but it is never asked for: seven characters fail the
        // length check, and the message appears in the open dialog.
        QTest::newRow("pendek") << "abcdefg" << QByteArray(R"({"ok": true})")
                                << QStringLiteral("Password minimal 8 karakter") << QString();
        QTest::newRow("kosong") << "" << QByteArray(R"({"ok": true})") << QStringLiteral("Password minimal 8 karakter")
                                << QString();
        // Seven letters and a space make eight characters, so the password is accepted; the space
        // counts and is sent with it.
        QTest::newRow("dengan spasi") << "abcdefg " << QByteArray(R"({"ok": true})") << QString()
                                      << QStringLiteral("Password direset|") + theme::c(theme::warna::sukses).name();
        // The password is long enough, so the request goes out. The refusal has no text of its
        // own, and the dialog shows its default message.
        QTest::newRow("ditolak") << "rahasia123" << QByteArray(R"({"ok": false})")
                                 << QStringLiteral("Gagal reset password") << QString();
    }
    void resetPassword()
    {
        QFETCH(QString, pw);
        QFETCH(QByteArray, balasan);
        QFETCH(QString, pesanPanel);
        QFETCH(QString, bar);
        LingkunganLayar l;
        QVERIFY(l.siap());
        Layar s(l);
        l.env.server.setel(QStringLiteral("reset-password-user"), Balasan::json(*json::parse(balasan)));
        QTRY_COMPARE(s.id().size(), 3);
        s.di<QPushButton>(QStringLiteral("5"), QStringLiteral("tombolResetPassword"))->click();
        dialog_kit::Panel* p = panelAtas();
        QVERIFY(p);
        auto* kolom = p->findChild<KolomTeks*>(QStringLiteral("kolomPasswordBaru"));
        QCOMPARE(kolom->lineEdit()->echoMode(), QLineEdit::Password);
        kolom->lineEdit()->setText(pw);
        auto* tombol = p->findChild<QPushButton*>(QStringLiteral("tombolSimpan"));
        QCOMPARE(tombol->text(), QStringLiteral("Reset"));
        tombol->click();
        if (pesanPanel.isEmpty()) {
            // The local variable bar hides the helper of the same name, hence the qualified call.
            // On success the message shows on the screen and the dialog is gone, so p must not be
            // used in this branch.
            QTRY_COMPARE(layar_admin::bar(s.w), QStringList{bar});
            QVERIFY(dialog_kit::panelTerbuka().isEmpty());
        } else {
            // On failure the dialog stays open with its message and the typed password, and the
            // screen's bar stays empty.
            QTRY_COMPARE(p->banner()->teks(), pesanPanel);
            QCOMPARE(kolom->teks(), pw);
            QVERIFY(layar_admin::bar(s.w).isEmpty());
        }
        const auto kirim = l.env.server.permintaanAksi(QStringLiteral("reset-password-user"));
        // Repeats the rule the dialog applies: eight or more UTF-16 units are posted, fewer are
        // not. The refused row with "rahasia123" therefore still expects one request.
        const bool dikirim = pw.size() >= 8;
        QCOMPARE(kirim.size(), dikirim ? 1 : 0);
        if (dikirim) {
            Json body = Json::object();
            // The reset sends the id as text, although the list has the number 5. The password
            // goes in exactly as typed.
            body["userId"] = "5";
            body["pwBaru"] = json::dariTeks(pw);
            QCOMPARE(kirim.at(0).json(), body);
        }
        // A reset changes nothing the list shows.
        QCOMPARE(l.env.server.jumlah(QStringLiteral("daftar-semua-user")), 1);
    }
};

QTEST_MAIN(TestMasterData)
#include "test_masterdata.moc"
