// The approval inbox's controller against the test server: the fourteen decision bodies, the seven parallel
// loads with failing required and optional queues, the PO filter, decide-then-reload, the newest load winning,
// the decisions in flight, and the reset at sign-out.
#include "features/approval/approval_provider.h"
#include "fixture_antrean.h"
#include "shared/widgets/aksi_kit.h"
#include "tugas_latar.h"
#include "tunggu.h"

#include <QSignalSpy>
#include <QtTest>

#include <functional>

using namespace std::chrono_literals;
using Balasan = TestServer::Balasan;

namespace {

using Keputusan = std::function<QCoro::Task<HasilAksi>(ApprovalController&)>;

// One decision with what it has to send and what it has to say. The call is stored as a function,
// because the decisions take different arguments and the test runs them all the same way.
struct KasusKeputusan {
    const char* nama;
    const char* aksi;
    Keputusan jalankan;
    const char* body; // the exact body text: key order and value types
    // The text expected when the server refuses without giving a reason of its own.
    const char* gagal;
};

// Fifteen cases for fourteen decisions, as approving a request appears with and without items. The
// two decisions on an asset release share the action approve-pelepasan and differ in the "setuju"
// flag, so the body is what tells them apart.
const std::vector<KasusKeputusan>& kasusKeputusan()
{
    static const std::vector<KasusKeputusan> k{
        {"setujui request dengan item", "approve-request",
         [](ApprovalController& c) {
             // The approved items become an object keyed by item id, with 100000.0 and 50000.0
             // adding up to the total of 150000.0. Amounts stay floating point in the body, hence
             // the ".0" in the expected text.
             return c.approveRequest(
                 QStringLiteral("RQ-7"),
                 ApprovalController::ItemDisetujui{{QStringLiteral("11"), 100000.0}, {QStringLiteral("12"), 50000.0}},
                 QStringLiteral("Ahli K3"), QStringLiteral("OP-TOL"), QStringLiteral("KTR"), 150000.0);
         },
         R"({"noRQ":"RQ-7","jumlahDisetujui":150000.0,"sumberDana":"KTR","kodeKategori":"OP-TOL","subList":[],)"
         R"("judulTraining":"Ahli K3","itemDisetujui":{"11":100000.0,"12":50000.0},"idData":"RQ-7",)"
         R"("keputusan":"setuju","statusAwal":"Waiting Approval"})",
         "Gagal menyetujui request"},
        {"setujui request tanpa item", "approve-request",
         [](ApprovalController& c) {
             // Without items the key "itemDisetujui" is left out altogether, neither null nor
             // empty. Null strings, in contrast, are sent as "".
             return c.approveRequest(QStringLiteral("RQ-8"), std::nullopt, QString(), QString(), QString(), 85000.0);
         },
         R"({"noRQ":"RQ-8","jumlahDisetujui":85000.0,"sumberDana":"","kodeKategori":"","subList":[],)"
         R"("judulTraining":"","idData":"RQ-8","keputusan":"setuju","statusAwal":"Waiting Approval"})",
         "Gagal menyetujui request"},
        {"tolak request", "reject-request",
         [](ApprovalController& c) { return c.rejectRequest(QStringLiteral("RQ-7"), QStringLiteral("Tidak perlu")); },
         R"({"noRQ":"RQ-7","alasan":"Tidak perlu","idData":"RQ-7","keputusan":"tolak","statusAwal":"Waiting Approval"})",
         "Gagal menolak request"},
        {"setujui po", "approve-po", [](ApprovalController& c) { return c.approvePo(QStringLiteral("PO-3")); },
         R"({"noPo":"PO-3"})", "Gagal menyetujui PO"},
        {"tolak po", "reject-po",
         [](ApprovalController& c) { return c.rejectPo(QStringLiteral("PO-3"), QStringLiteral("Mahal")); },
         R"({"noPo":"PO-3","alasan":"Mahal"})", "Gagal menolak PO"},
        {"setujui pnl", "setujui-pnl", [](ApprovalController& c) { return c.setujuiPnl(QStringLiteral("PNL-1")); },
         R"({"noPnl":"PNL-1","form":{"catatan":""}})", "Gagal menyetujui PNL"},
        {"tolak pnl", "tolak-pnl",
         [](ApprovalController& c) { return c.tolakPnl(QStringLiteral("PNL-1"), QStringLiteral("Rugi")); },
         R"({"noPnl":"PNL-1","form":{"catatan":"Rugi"}})", "Gagal menolak PNL"},
        {"setujui permintaan dana", "approve-permintaan-dana",
         [](ApprovalController& c) {
             return c.approvePermintaan(QStringLiteral("PD-2"), QStringLiteral("WUN"), 1875000.0);
         },
         R"({"no":"PD-2","jumlahDisetujui":1875000.0,"pemilikTransfer":"WUN"})", "Gagal menyetujui permintaan dana"},
        {"tolak permintaan dana", "reject-permintaan-dana",
         [](ApprovalController& c) { return c.rejectPermintaan(QStringLiteral("PD-2"), QStringLiteral("Ganda")); },
         R"({"no":"PD-2","alasan":"Ganda"})", "Gagal menolak permintaan dana"},
        {"setujui pot", "approve-pot",
         [](ApprovalController& c) { return c.approvePot(QStringLiteral("PC-4"), QStringLiteral("JEB"), 2000000.0); },
         R"({"noPC":"PC-4","jumlahDisetujui":2000000.0,"sumberDana":"JEB"})", "Gagal menyetujui pot"},
        {"tolak pot", "reject-pot",
         [](ApprovalController& c) { return c.rejectPot(QStringLiteral("PC-4"), QStringLiteral("Belum perlu")); },
         R"({"noPC":"PC-4","alasan":"Belum perlu"})", "Gagal menolak pot"},
        {"setujui pelepasan", "approve-pelepasan",
         [](ApprovalController& c) { return c.approvePelepasan(QStringLiteral("17")); },
         R"({"idPelepasan":"17","setuju":true,"catatan":""})", "Gagal menyetujui pelepasan aset"},
        {"tolak pelepasan", "approve-pelepasan",
         [](ApprovalController& c) { return c.tolakPelepasan(QStringLiteral("17"), QStringLiteral("Masih dipakai")); },
         R"({"idPelepasan":"17","setuju":false,"catatan":"Masih dipakai"})", "Gagal menolak pelepasan aset"},
        {"setujui bukti invoice", "approve-bukti-pembayaran",
         [](ApprovalController& c) { return c.approveBuktiInvoice(QStringLiteral("INV-9")); },
         R"({"noInvoice":"INV-9"})", "Gagal menyetujui bukti pembayaran"},
        {"tolak bukti invoice", "tolak-bukti-pembayaran",
         [](ApprovalController& c) { return c.tolakBuktiInvoice(QStringLiteral("INV-9"), QStringLiteral("Buram")); },
         R"({"noInvoice":"INV-9","alasan":"Buram"})", "Gagal menolak bukti pembayaran"},
    };
    return k;
}

// The index is used throughout: 1 is the PO list, 0 to 3 are the required queues and 4 to 6 the
// optional ones. The order also has to match JenisApproval, because pertama walks the enum and its
// result is compared with this order.
const QStringList kDaftarAksi{
    QStringLiteral("daftar-request"),
    QStringLiteral("daftar-po"),
    QStringLiteral("daftar-pnl"),
    QStringLiteral("daftar-permintaan-dana"),
    QStringLiteral("daftar-antrean-approval"),
    QStringLiteral("daftar-antrean-pelepasan"),
    QStringLiteral("daftar-menunggu-verifikasi-bukti"),
};

Json baris(const char* kunci, const char* nilai)
{
    Json r = Json::object();
    r[kunci] = nilai;
    return r;
}

Json ok(Json data)
{
    Json r = Json::object();
    r["ok"] = true;
    r["data"] = std::move(data);
    return r;
}

// Builds a PO row with a status, since the controller filters this queue by it.
Json po(const char* no, const char* status)
{
    Json r = baris("noPo", no);
    r["status"] = status;
    return r;
}

// One row in every queue, each named after its queue and a tag.
struct Antrean {
    static Json data(int i, const char* tag)
    {
        // The text names both queue and load: index 0 with tag "a" gives "daftar-request-a". A row
        // that lands in the wrong queue or comes from an older load is seen at once.
        const QString n = QStringLiteral("%1-%2").arg(kDaftarAksi.at(i), QLatin1String(tag));
        // A PO row without the status "Waiting Approval" would be filtered out, and the queue
        // would look empty.
        if (i == 1)
            return Json::array({po(n.toUtf8().constData(), "Waiting Approval")});
        // The key under which each queue carries its identifier, by the same index as kDaftarAksi.
        // It must agree with what idBaris reads, or pertama would find no identifier.
        static const char* const kunci[] = {"no", "noPo", "noPnl", "no", "no", "id", "noInvoice"};
        return Json::array({baris(kunci[i], n.toUtf8().constData())});
    }
};

// Adds to the shared services what the tests compare: pertama reads the first identifier of each
// queue, and semuaTag builds the list expected when all rows come from one tagged load. Comparing
// the two checks the seven queues in one step.
struct Env : LingkunganLayanan {
    ApprovalController& c() { return approvalControllerProvider(*layanan); }
    // Every list answers its one tagged row.
    void setelSemua(const char* tag)
    {
        for (int i = 0; i < kDaftarAksi.size(); ++i)
            env.server.setel(kDaftarAksi.at(i), Balasan::json(ok(Antrean::data(i, tag))));
    }
    std::vector<size_t> ukuran() const
    {
        // c() isn't const because it hands out a controller that can be changed. The cast is just
        // for reading its state here.
        const ApprovalState& s = const_cast<Env*>(this)->c().state();
        return {s.requests.size(), s.po.size(),        s.pnl.size(),         s.permintaan.size(),
                s.pot.size(),      s.pelepasan.size(), s.buktiInvoice.size()};
    }
    // The first row's identifier of each queue ("" for an empty queue).
    QStringList pertama()
    {
        QStringList out;
        for (int i = 0; i < kJumlahJenisApproval; ++i) {
            const auto jenis = static_cast<JenisApproval>(i);
            const auto& a = c().state().antrean(jenis);
            // An empty queue gives "" and so keeps its place, which leaves the later queues at
            // their own index.
            out << (a.empty() ? QString() : ApprovalController::idBaris(jenis, a.front()));
        }
        return out;
    }
    QStringList semuaTag(const char* tag) const
    {
        QStringList out;
        for (const QString& a : kDaftarAksi)
            out << a + QLatin1Char('-') + QLatin1String(tag);
        return out;
    }
};

} // namespace

// Drives the controller without any screen. Tests script the lists with tagged rows, start a load
// or a decision, and read the state back; which tag is found tells which load won. A decision that
// succeeds reloads the queues itself, so request counts show how many reloads took place. Delayed
// replies hold a load open where the order of overlapping answers matters.
class TestApprovalController : public QObject {
    Q_OBJECT
private slots:
    // Each decision posts its own body, key for key and type for type; success reloads the seven queues,
    // a refusal answers the server's text or the decision's fixed text and reloads nothing.
    void keputusan_data()
    {
        // The row carries just an index into kasusKeputusan, because a QTest column needs a
        // registered type and the case holds a function.
        QTest::addColumn<int>("i");
        QTest::addColumn<QString>("balasan"); // "ok", "error" or "kosong"
        const auto& k = kasusKeputusan();
        // Every case runs with three replies, so the fifteen cases give 45 rows.
        for (int i = 0; i < static_cast<int>(k.size()); ++i) {
            QTest::addRow("%s, diterima", k[i].nama) << i << QStringLiteral("ok");
            QTest::addRow("%s, ditolak server", k[i].nama) << i << QStringLiteral("error");
            QTest::addRow("%s, gagal tanpa teks", k[i].nama) << i << QStringLiteral("kosong");
        }
    }
    void keputusan()
    {
        QFETCH(int, i);
        QFETCH(QString, balasan);
        const KasusKeputusan& kasus = kasusKeputusan()[static_cast<size_t>(i)];
        Env e;
        QVERIFY(e.siap());
        // The lists are scripted but not loaded, so the counts start at 0 and a single reload
        // gives exactly 1.
        e.setelSemua("a");
        Json reply = Json::object();
        // For "kosong" the reply is just "ok": false without an error text, which brings up the
        // decision's own fixed text.
        reply["ok"] = balasan == QLatin1String("ok");
        if (balasan == QLatin1String("error"))
            reply["error"] = "Dokumen sudah diputuskan";
        e.env.server.setel(QLatin1String(kasus.aksi), Balasan::json(reply));

        // The awaited decision includes the reload, so the queues can be compared right after this
        // line. An empty galat means success.
        const std::optional<QString> hasil = tes::tunggu(kasus.jalankan(e.c())).galat();

        const auto kiriman = e.env.server.permintaanAksi(QLatin1String(kasus.aksi));
        QCOMPARE(kiriman.size(), 1);
        // Compared as text and not as a JSON value, so a changed key order or 150000 in place of
        // 150000.0 fails.
        QCOMPARE(QString::fromStdString(json::dump(kiriman[0].json())), QString::fromUtf8(kasus.body));
        if (balasan == QLatin1String("ok")) {
            QCOMPARE(hasil, std::nullopt);
            for (const QString& a : kDaftarAksi)
                QCOMPARE(e.env.server.jumlah(a), 1);
            QCOMPARE(e.pertama(), e.semuaTag("a"));
        } else {
            QCOMPARE(hasil, balasan == QLatin1String("error") ? QStringLiteral("Dokumen sudah diputuskan")
                                                              : QString::fromUtf8(kasus.gagal));
            // A refused decision changes nothing on the server, so no list may be asked for.
            for (const QString& a : kDaftarAksi)
                QCOMPARE(e.env.server.jumlah(a), 0);
        }
    }

    // The seven list actions go out together with their bodies; the state changes twice (loading, result).
    void muatSejajar()
    {
        Env e;
        QVERIFY(e.siap());
        // Each list answers after 400 ms, so asking in parallel and asking in turn differ clearly
        // in time.
        for (int i = 0; i < kDaftarAksi.size(); ++i)
            e.env.server.setel(kDaftarAksi.at(i), Balasan::json(ok(Antrean::data(i, "a"))).denganTunda(400ms));
        QSignalSpy spy(&e.c(), &ApprovalController::berubah);
        auto selesai = tes::mulaiVoid(e.c().muat());
        // The first change comes before the coroutine first waits, so a screen can show the
        // loading state at once.
        QCOMPARE(spy.count(), 1);
        QVERIFY(e.c().state().loading);
        QTRY_VERIFY(*selesai);
        // Exactly two changes: the seven answers are put into the state together, not one by one.
        QCOMPARE(spy.count(), 2);
        QVERIFY(!e.c().state().loading);
        QCOMPARE(e.pertama(), e.semuaTag("a"));

        // The earliest and latest arrival at the server. Starting from the largest value and 0
        // lets the first request set both.
        qint64 awal = std::numeric_limits<qint64>::max(), akhir = 0;
        for (const QString& a : kDaftarAksi) {
            const auto p = e.env.server.permintaanAksi(a);
            QCOMPARE(p.size(), 1);
            awal = std::min(awal, p[0].waktuMs);
            akhir = std::max(akhir, p[0].waktuMs);
        }
        // The client keeps at most six connections to one server, so the seventh list goes out when the first
        // answer is in; asked one after another they would take seven answers' time.
        QVERIFY2(akhir - awal < 800, "the lists were asked one after another");

        auto body = [&e](const QString& a) {
            return QString::fromStdString(json::dump(e.env.server.permintaanAksi(a)[0].json()));
        };
        QCOMPARE(body(QStringLiteral("daftar-request")), QStringLiteral(R"({"filterStatus":"Waiting Approval"})"));
        // The PO list is asked for without a filter, which is why the controller has to pick out
        // the waiting rows itself.
        QCOMPARE(body(QStringLiteral("daftar-po")), QStringLiteral("{}"));
        QCOMPARE(body(QStringLiteral("daftar-pnl")), QStringLiteral(R"({"filter":{"status":"Diajukan"}})"));
        QCOMPARE(body(QStringLiteral("daftar-permintaan-dana")),
                 QStringLiteral(R"({"filterStatus":"Waiting Approval"})"));
        for (int i = 4; i < kDaftarAksi.size(); ++i)
            QCOMPARE(body(kDaftarAksi.at(i)), QStringLiteral("{}"));
    }

    // A failing required queue keeps every previous list and shows the first failure's text in list order;
    // a failing optional queue is shown empty with no error.
    void muatGagal_data()
    {
        // Positions in kDaftarAksi of the lists that fail in the second load.
        QTest::addColumn<QList<int>>("gagal");
        QTest::addColumn<bool>("denganTeks");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("tag"); // the first row of each queue afterwards ("": empty)
        const QStringList lama{QStringLiteral("daftar-request-a"),
                               QStringLiteral("daftar-po-a"),
                               QStringLiteral("daftar-pnl-a"),
                               QStringLiteral("daftar-permintaan-dana-a"),
                               QStringLiteral("daftar-antrean-approval-a"),
                               QStringLiteral("daftar-antrean-pelepasan-a"),
                               QStringLiteral("daftar-menunggu-verifikasi-bukti-a")};
        QStringList baru = lama;
        // Anchored at the end, because "-a" also occurs inside names such as
        // "daftar-antrean-approval-a". Only the tag may change, to "daftar-antrean-approval-b".
        baru.replaceInStrings(QRegularExpression(QStringLiteral("-a$")), QStringLiteral("-b"));
        QStringList opsionalKosong = baru;
        // The optional queues are emptied and don't keep their old rows, while the four required
        // ones move on to the new load.
        opsionalKosong[4] = opsionalKosong[5] = opsionalKosong[6] = QString();
        QTest::newRow("semua berhasil") << QList<int>{} << true << QString() << baru;
        QTest::newRow("tiga opsional gagal") << QList<int>{4, 5, 6} << true << QString() << opsionalKosong;
        // Two required lists fail, and the text comes from the request list because it stands
        // first, whichever answer arrived first.
        QTest::newRow("request dan pnl gagal")
            << QList<int>{0, 2} << true << QStringLiteral("galat daftar-request") << lama;
        // One failing required list is enough to keep all old rows. The optional queue 5 then
        // keeps its old row too and isn't emptied.
        QTest::newRow("pnl dan opsional gagal")
            << QList<int>{2, 5} << true << QStringLiteral("galat daftar-pnl") << lama;
        // A failure without a text falls back to the general message.
        QTest::newRow("po gagal tanpa teks") << QList<int>{1} << false << QStringLiteral("Gagal memuat data") << lama;
        QTest::newRow("permintaan dana gagal")
            << QList<int>{3} << true << QStringLiteral("galat daftar-permintaan-dana") << lama;
    }
    void muatGagal()
    {
        QFETCH(QList<int>, gagal);
        QFETCH(bool, denganTeks);
        QFETCH(QString, error);
        QFETCH(QStringList, tag);
        Env e;
        QVERIFY(e.siap());
        // The first load fills the queues with "a" and the second offers "b", so each queue shows
        // afterwards whether it was kept, replaced or emptied.
        e.setelSemua("a");
        tes::tunggu(e.c().muat());
        QCOMPARE(e.pertama(), e.semuaTag("a"));

        e.setelSemua("b");
        // Overrides the replies just set, so it has to come after setelSemua.
        for (int i : gagal) {
            Json r = Json::object();
            r["ok"] = false;
            if (denganTeks)
                r["error"] = json::s(QStringLiteral("galat ") + kDaftarAksi.at(i));
            e.env.server.setel(kDaftarAksi.at(i), Balasan::json(r));
        }
        tes::tunggu(e.c().muat());
        QVERIFY(!e.c().state().loading);
        QCOMPARE(e.c().state().error.value_or(QString()), error);
        // value_or alone would treat an error with empty text like no error, so its presence is
        // checked as well.
        QCOMPARE(e.c().state().error.has_value(), !error.isEmpty());
        QCOMPARE(e.pertama(), tag);
    }

    // Without a connection a required list that was never cached fails with the connection text; a decision is
    // not queued.
    void tanpaKoneksi()
    {
        Env e;
        QVERIFY(e.siap());
        // Stopped before any load has run, so there is no earlier answer that could be shown in
        // place of the failure.
        e.env.server.hentikan();
        tes::tunggu(e.c().muat());
        QCOMPARE(e.c().state().error, QString::fromLatin1(api_client::kTanpaKoneksi));
        const auto hasil =
            tes::tunggu(e.c().approveRequest(QStringLiteral("RQ-1"), std::nullopt, {}, {}, QStringLiteral("KTR"), 1.0));
        QCOMPARE(hasil.galat(), QString::fromLatin1(api_client::kTanpaKoneksi));
        // Unlike the actions of the offline queue, a decision that can't be sent must not be kept
        // for later: nothing waits in the box.
        QCOMPARE(e.store->jumlahMenunggu(QStringLiteral("budi")), 0);
    }

    // The PO list answers every status; the queue keeps the exact "Waiting Approval" rows in their order.
    void saringPo()
    {
        Env e;
        QVERIFY(e.siap());
        e.setelSemua("a");
        // Two rows are near misses: PO-4 has the right words in lower case, and PO-6 has no status
        // at all. Both must be dropped, leaving PO-2 and PO-5.
        const Json data =
            Json::array({po("PO-1", "Draft"), po("PO-2", "Waiting Approval"), po("PO-3", "Approved"),
                         po("PO-4", "waiting approval"), po("PO-5", "Waiting Approval"), baris("noPo", "PO-6")});
        e.env.server.setel(QStringLiteral("daftar-po"), Balasan::json(ok(data)));
        tes::tunggu(e.c().muat());
        QStringList no;
        for (const Json& r : e.c().state().po)
            no << json::teks(r, "noPo");
        QCOMPARE(no, (QStringList{QStringLiteral("PO-2"), QStringLiteral("PO-5")}));
    }

    // A load started before a decision answers after the decision's reload: its rows (with the decided
    // document) are dropped, and the loading flag stays until the newest load has ended.
    void muatTerbaruMenang()
    {
        Env e;
        QVERIFY(e.siap());
        e.setelSemua("baru");
        Json lama = ok(Json::array({po("PO-LAMA", "Waiting Approval")}));
        // A queued reply serves one request, the first to arrive. Later requests get the "baru"
        // row set above, so only the old load is slow and carries PO-LAMA.
        e.env.server.antrekan(QStringLiteral("daftar-po"), Balasan::json(lama).denganTunda(700ms));
        e.env.server.setel(QStringLiteral("approve-po"), Balasan::json(Json({{"ok", true}})));

        auto muatLama = tes::mulaiVoid(e.c().muat());
        // The old load's request must be at the server before the decision is made, or the
        // decision's reload could take the slow reply meant for it.
        QTRY_COMPARE(e.env.server.jumlah(QStringLiteral("daftar-po")), 1);
        const auto hasil = tes::tunggu(e.c().approvePo(QStringLiteral("PO-LAMA")));
        QCOMPARE(hasil.galat(), std::nullopt);
        QCOMPARE(e.pertama(), e.semuaTag("baru"));
        // Makes sure the case is real: the old load is still open after the decision and its
        // reload have ended, so its answer does come in last.
        QVERIFY(!*muatLama);
        QTRY_VERIFY(*muatLama);
        // The same comparison as before the late answer, which shows that the old rows weren't put
        // back.
        QCOMPARE(e.pertama(), e.semuaTag("baru"));
        QVERIFY(!e.c().state().loading);

        // The same holds when the older load was the one still loading when a newer one ended.
        e.env.server.antrekan(QStringLiteral("daftar-request"),
                              Balasan::json(ok(Json::array({baris("no", "RQ-LAMA")}))).denganTunda(500ms));
        auto satu = tes::mulaiVoid(e.c().muat());
        // The third request for this list: the first load, the reload after the decision, and the
        // load just started. Waiting for it makes sure that this load has the slow reply.
        QTRY_COMPARE(e.env.server.jumlah(QStringLiteral("daftar-request")), 3);
        tes::tunggu(e.c().muat());
        // The newest load has ended, so the state is no longer loading, although the older load
        // still waits for its answer.
        QVERIFY(!e.c().state().loading);
        QTRY_VERIFY(*satu);
        QCOMPARE(e.pertama().front(), QStringLiteral("daftar-request-baru"));
    }

    // The decisions post every time they are called; the inbox keys each by kind and document in the whole-run
    // set. While one runs under a document's key a second on it posts nothing; another document, or the same
    // number of another kind, is free. A row without its identifier has no key.
    void keputusanBerjalan()
    {
        Env e;
        QVERIFY(e.siap());
        e.setelSemua("a");
        // Keeps the first decision running for 300 ms, during which the others are tried.
        e.env.server.setel(QStringLiteral("approve-po"), Balasan::json(Json({{"ok", true}})).denganTunda(300ms));
        e.env.server.setel(QStringLiteral("reject-po"), Balasan::json(Json({{"ok", true}})));
        e.env.server.setel(QStringLiteral("tolak-pnl"), Balasan::json(Json({{"ok", true}})));
        // The set belongs to the services and not to a screen, so a decision stays marked even
        // when the inbox is closed and opened again.
        AksiBerjalan& set = aksi_kit::berjalan(*e.layanan);
        ApprovalController* c = &e.c();
        // Runs a decision the way the inbox does, under its key. The function is captured by value
        // because the task may start it after this call has returned.
        const auto jalan = [&set](JenisApproval jenis, const QString& id, std::function<QCoro::Task<HasilAksi>()> f) {
            return aksi_kit::jalankanTanya(
                nullptr, set, ApprovalController::kunciAksi(jenis, id), [f] { return aksi_kit::pasti(f()); },
                QString());
        };
        const QString po1 = QStringLiteral("PO-1");
        QCOMPARE(ApprovalController::kunciAksi(JenisApproval::Po, po1), QStringLiteral("approval:po:PO-1"));
        // An empty identifier gives an empty key. Otherwise all rows without a number would share
        // the key "approval:po:" and block each other.
        QCOMPARE(ApprovalController::kunciAksi(JenisApproval::Po, QString()), QString());

        // Started but not awaited, so that it is still running while the next calls are made.
        auto pertama = tes::mulai(jalan(JenisApproval::Po, po1, [c, po1] { return c->approvePo(po1); }));
        // The key has to be taken as soon as the decision starts, before any answer, or a fast
        // second press would slip through.
        QVERIFY(set.berjalan(ApprovalController::kunciAksi(JenisApproval::Po, po1)));
        const auto kedua =
            tes::tunggu(jalan(JenisApproval::Po, po1, [c, po1] { return c->rejectPo(po1, QStringLiteral("x")); }));
        // An empty result means the decision was not run at all, which differs from one that ran
        // and was refused.
        QVERIFY(!kedua);
        QCOMPARE(e.env.server.jumlah(QStringLiteral("reject-po")), 0);
        const QString po2 = QStringLiteral("PO-2");
        // Another document is free while PO-1 is still being decided.
        QVERIFY(tes::tunggu(jalan(JenisApproval::Po, po2, [c, po2] { return c->rejectPo(po2, QStringLiteral("x")); })));
        // The same number "PO-1" under another kind gives the key of a different document, so it
        // isn't blocked.
        QVERIFY(
            tes::tunggu(jalan(JenisApproval::Pnl, po1, [c, po1] { return c->tolakPnl(po1, QStringLiteral("x")); })));
        QCOMPARE(e.env.server.jumlah(QStringLiteral("reject-po")), 1);
        QCOMPARE(e.env.server.jumlah(QStringLiteral("tolak-pnl")), 1);

        QTRY_VERIFY(pertama->selesai);
        QVERIFY(pertama->hasil->has_value() && (*pertama->hasil)->ok());
        QCOMPARE(e.env.server.jumlah(QStringLiteral("approve-po")), 1);
        // The key is given back when the decision ends, so the document can be acted on again.
        QVERIFY(!set.berjalan(ApprovalController::kunciAksi(JenisApproval::Po, po1)));
        QCOMPARE(e.env.server.jumlah(QStringLiteral("daftar-request")), 3); // each decision reloaded the queues
    }

    // Signing out empties the queues; a load of the previous session that answers later is dropped.
    void sesiBerakhir()
    {
        Env e;
        QVERIFY(e.siap());
        e.setelSemua("a");
        tes::tunggu(e.c().muat());
        QCOMPARE(e.ukuran(), (std::vector<size_t>(7, 1)));

        // One slow list is enough to hold the whole load open for 300 ms, as the result is put in
        // place once all lists have answered.
        e.env.server.setel(QStringLiteral("daftar-pnl"), Balasan::json(ok(Antrean::data(2, "a"))).denganTunda(300ms));
        auto muat = tes::mulaiVoid(e.c().muat());
        e.env.session->clear();
        // Checked straight after the session is cleared: the rows of the old user are gone at once
        // and don't wait for the running load.
        QCOMPARE(e.ukuran(), (std::vector<size_t>(7, 0)));
        QVERIFY(!e.c().state().loading);
        QTRY_VERIFY(*muat);
        // The late load has ended, yet the queues stay empty, so the next user can't see rows
        // asked for under the previous session.
        QCOMPARE(e.ukuran(), (std::vector<size_t>(7, 0)));
    }

    // The pot dialog's fund sources come as the reply map, unchanged.
    void sumberDana()
    {
        Env e;
        QVERIFY(e.siap());
        // One code is text and the other the number 7, so a conversion of the values on the way
        // would show in the comparison.
        const Json r = json::parse(std::string_view(
                                       R"({"ok":true,"data":[{"kode":"KTR","nama":"Kantor"},{"kode":7,"nama":"X"}]})"))
                           .value();
        e.env.server.setel(QStringLiteral("daftar-sumber-dana"), Balasan::json(r));
        // Compares the whole reply, including "ok", since the caller gets the map and not just its
        // rows.
        QCOMPARE(tes::tunggu(e.c().daftarSumberDana()), r);
        QCOMPARE(e.env.server.permintaanAksi(QStringLiteral("daftar-sumber-dana"))[0].json(), Json::object());
    }
};

QTEST_MAIN(TestApprovalController)
#include "test_approval_controller.moc"
