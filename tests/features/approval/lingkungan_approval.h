// The fixture of the approval inbox's screen tests: shared services over the test server with a signed-in
// user, the seven queues scripted, and the inbox shown in a window of its own; the readers and hands are the
// screen-test fixture's of tests/support.
#pragma once

#include "features/approval/approval_provider.h"
#include "features/approval/approval_screen.h"
#include "layar/lingkungan_layar.h"
#include "shared/tema_aplikasi.h"
#include "shared/widgets/daftar_kartu.h"
#include "shared/widgets/foto_terproteksi.h"
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/pilihan_kit.h"

#include <QTabBar>

namespace tes_approval {

// The position in this list is the numeric value of JenisApproval: setel picks the action with
// at(static_cast<int>(j)). The order must follow the enum, or a queue would be scripted with
// another queue's rows.
inline const QStringList& aksiDaftar()
{
    static const QStringList a{
        QStringLiteral("daftar-request"),
        QStringLiteral("daftar-po"),
        QStringLiteral("daftar-pnl"),
        QStringLiteral("daftar-permintaan-dana"),
        QStringLiteral("daftar-antrean-approval"),
        QStringLiteral("daftar-antrean-pelepasan"),
        QStringLiteral("daftar-menunggu-verifikasi-bukti"),
    };
    return a;
}

using tes_layar::parse;

// Wraps rows in the reply shape the list actions use: "ok" beside "data". The rows are moved in,
// so the caller's copy isn't duplicated.
inline Json ok(Json data)
{
    Json r = Json::object();
    r["ok"] = true;
    r["data"] = std::move(data);
    return r;
}

// The bare success reply, for decisions that answer without data.
inline Json okSaja()
{
    Json r = Json::object();
    r["ok"] = true;
    return r;
}

// A sample row of each queue.
inline Json contoh(JenisApproval j)
{
    switch (j) {
    case JenisApproval::Request:
        // The two items differ on purpose: one id is a number and the other a string, and 500000.4
        // has a fraction, so the screen has to cope with both id types and with rounding.
        return parse(R"({"no":"RQ-1","jenis":"BAYAR","judul":"Sewa tenda","pemohon":"Budi","diminta":1500000,
            "sumberDana":"KTR","kodeKategori":"OP-TOL","judulTraining":"Ahli K3",
            "items":[{"id":11,"keterangan":"Tenda","nominal":1000000},{"id":"12","keterangan":"Kursi","nominal":500000.4}]})");
    case JenisApproval::Po:
        return parse(
            R"({"noPo":"PO-1","status":"Waiting Approval","vendor":"CV Jaya","dibuatOleh":"Sari","grandTotal":4625000})");
    case JenisApproval::Pnl:
        return parse(R"({"noPnl":"PNL-1","judul":"Pelatihan K3","dibuatOleh":"Sari","pemasukan":87500000})");
    case JenisApproval::Permintaan:
        return parse(R"({"no":"PD-1","tanggal":"2025-05-26","pemohon":"Demo","diminta":1875000})");
    case JenisApproval::Pot:
        return parse(R"({"no":"PC-1","picNama":"Budi","jumlahKegiatan":3,"deposit":5000000})");
    case JenisApproval::Pelepasan:
        return parse(
            R"({"id":17,"namaAset":"Laptop","kodeAset":"AST-1","jenis":"Jual","keterangan":"Rusak","nilaiJual":2500000})");
    case JenisApproval::BuktiInvoice:
        return parse(R"({"noInvoice":"INV-1","perusahaan":"PT Samudra","kegiatan":"Sertifikasi","buktiUrl":"",
            "nominalKlaim":15000000,"kurangBayar":3500000})");
    }
    // Reached only for a value outside the enumerators; the switch returns for each of the listed
    // ones.
    return Json::object();
}

// Scripts the queues while it is constructed, and opens the screen later in buka. A test can
// therefore replace replies with setel before the first load. The services are a member and
// outlive the screen, which the destructor deletes itself.
struct Layar : tes_layar::Alat {
    Layar()
    {
        dialog_kit::bersihkanJawaban();
        theme::pasangPadaAplikasi();
        // Gives every queue one sample row, so a test that cares about one queue still gets a
        // complete load.
        for (int i = 0; i < kJumlahJenisApproval; ++i)
            setel(static_cast<JenisApproval>(i), Json::array({contoh(static_cast<JenisApproval>(i))}));
    }
    ~Layar()
    {
        tes_layar::bereskan(s);
        // The pointer is null if the test has already destroyed the screen, and deleting null does
        // nothing.
        delete s.data();
        // Runs out the requests still in flight before the services they report to are destroyed.
        tenang();
    }
    bool siap() const { return l.siap(); }

    void setel(JenisApproval j, const Json& data)
    {
        l.env.server.setel(aksiDaftar().at(static_cast<int>(j)), TestServer::Balasan::json(ok(data)));
    }
    void setelAksi(const QString& aksi, const Json& reply, std::chrono::milliseconds tunda = {})
    {
        l.env.server.setel(aksi, TestServer::Balasan::json(reply).denganTunda(tunda));
    }
    ApprovalController& c() const { return approvalControllerProvider(*l.layanan); }

    // Shows the inbox and waits for its first load.
    void buka(QSize ukuran = QSize(900, 1300))
    {
        // Has no parent widget, so the destructor of this fixture is what deletes it.
        s = new ApprovalListScreen(*l.layanan);
        s->resize(ukuran);
        s->show();
        // Keys reach the page's shortcuts (F5) only in the active window; a real X server activates it a moment
        // after it shows.
        s->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(s));
    }
    // Both halves are needed. Before the first load the loading flag is also false, so the request
    // count shows that a load has begun, and the flag then shows that it has ended.
    bool dimuat() const
    {
        return l.env.server.jumlah(QStringLiteral("daftar-menunggu-verifikasi-bukti")) > 0 && !c().state().loading;
    }
    // Each load asks for the request list once, so the count of that one action is the number of
    // loads.
    int jumlahMuat() const { return l.env.server.jumlah(QStringLiteral("daftar-request")); }

    void pilihTab(JenisApproval j) const { s->tab()->setCurrentIndex(static_cast<int>(j)); }
    // Switches to the queue's tab first, so calling this, or the helpers built on it, changes
    // which tab is shown.
    QWidget* kartu(JenisApproval j, int i = 0) const
    {
        pilihTab(j);
        return s->daftar(j)->widgetBaris(i);
    }
    // Gives null both when the row has no card and when the card has no button of that name, so a
    // test can check that a button is absent.
    QPushButton* tombol(JenisApproval j, const char* nama, int i = 0) const
    {
        QWidget* k = kartu(j, i);
        return k ? k->findChild<QPushButton*>(QLatin1String(nama)) : nullptr;
    }
    QStringList teksKartu(JenisApproval j, int i = 0) const { return label(kartu(j, i)); }
    QStringList labelTab() const
    {
        QStringList out;
        for (int i = 0; i < s->tab()->count(); ++i)
            out << s->tab()->tabText(i);
        return out;
    }
    QStringList pesan() const { return tes_layar::pesan(s); }
    QList<QColor> warnaPesan() const { return tes_layar::warnaPesan(s); }
    static void simpan() { klik(panel()->findChild<QPushButton*>(QStringLiteral("tombolSimpan"))); }
    // The body of the i-th post of an action, counted from 0. That post must already have arrived,
    // since at() doesn't accept an index past the end.
    QString body(const QString& aksi, int i = 0) const
    {
        return tes_layar::teks(l.env.server.permintaanAksi(aksi).at(i).json());
    }

    // Runs the event loop until the client has no request in flight.
    bool tenang(std::chrono::milliseconds batas = std::chrono::seconds(10)) const
    {
        return tes_layar::tenang(l.env.api.get(), batas);
    }

    LingkunganLayanan l;
    QPointer<ApprovalListScreen> s;
};

} // namespace tes_approval
