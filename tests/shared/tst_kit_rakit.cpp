// The kit's building blocks for cards, forms, actions and hubs: each made, driven as a user would, and checked
// for what it promises (one click one write, outcome bars, form save and busy state, row limits, tab counts,
// switches that follow only the server, sections with sums, period presets, the floating button's room).
#include "core/layanan.h"
#include "kit_tes.h"
#include "shared/navigasi.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/batas_baris.h"
#include "shared/widgets/bilah_kemajuan.h"
#include "shared/widgets/daftar_kartu.h"
#include "shared/widgets/dialog_alasan.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/editor_baris.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/halaman_form.h"
#include "shared/widgets/halaman_tab.h"
#include "shared/widgets/kartu_baris.h"
#include "shared/widgets/kolom_cari.h"
#include "shared/widgets/kolom_saran.h"
#include "shared/widgets/kolom_tanggal.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/pil_status.h"
#include "shared/widgets/pilih_foto.h"
#include "shared/widgets/pilih_periode.h"
#include "shared/widgets/pilihan_kit.h"
#include "shared/widgets/pilihan_segmen.h"
#include "shared/widgets/pratinjau_pdf.h"
#include "shared/widgets/saklar_server.h"
#include "shared/widgets/seksi_daftar.h"
#include "shared/widgets/tile_daftar.h"
#include "shared/widgets/tile_lipat.h"
#include "shared/widgets/tombol.h"
#include "shared/widgets/tombol_melayang.h"
#include "shared/widgets/tombol_memuat.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>
#include <qcorosignal.h>
#include <qcorotimer.h>

#include <cmath>
#include <limits>

using namespace std::chrono_literals;

// QTest keeps column values in QVariants, so the enum must be a known metatype before
// presetPeriode_data() can add a column of it. The macro has to stand at global scope, outside the
// unnamed namespace below.
Q_DECLARE_METATYPE(PilihPeriode::Preset)

namespace {

// Holds a task until the test lets it go, so the test can look at the screen while the work runs.
class Gerbang : public QObject {
    Q_OBJECT
public:
    // Raised before the task suspends, so a test can read how many sends were started while they
    // are still waiting. A refused second click shows here as a count that stays at 1.
    int dipanggil = 0;
    // The reply is taken by value and so lives in the coroutine's frame. That matters because the
    // lambda that made the call may be gone by the time the task resumes.
    QCoro::Task<HasilAksi> tahan(Json reply)
    {
        ++dipanggil;
        // The wait begins when this line runs, and a signal is not remembered: lepas() emitted
        // before the call would be missed and the task would hang. Tests therefore start the
        // action first and emit afterwards. One emission resumes all tasks waiting at that moment.
        co_await qCoro(this, &Gerbang::lepas);
        co_return HasilAksi::dari(reply);
    }
    // The same gate for saves that answer with an optional text: no value means saved, a text is
    // the refusal to show. Forms take it directly, the form door through aksi_kit::dariGalat().
    QCoro::Task<std::optional<QString>> tahanSimpan(std::optional<QString> jawaban)
    {
        ++dipanggil;
        co_await qCoro(this, &Gerbang::lepas);
        co_return jawaban;
    }
    QStringList ditanya;
    // Stands in for a suggestion source. It notes the question at once and answers after the gate,
    // so a test can delete the field between question and answer. For "K3" the answer is "K3
    // Dasar" and "K3 Lanjut".
    QCoro::Task<QStringList> saran(QString teks)
    {
        ditanya << teks;
        co_await qCoro(this, &Gerbang::lepas);
        co_return QStringList{teks + QStringLiteral(" Dasar"), teks + QStringLiteral(" Lanjut")};
    }
signals:
    void lepas();
};

// An outcome answered at once.
QCoro::Task<HasilAksi> segera(HasilAksi h)
{
    // There is no suspension here, so the task is already complete when the caller receives it.
    // Use it where the state during the run doesn't matter, and Gerbang where it does.
    co_return h;
}

// A follow-up step that leaves a trace. It takes a pointer so the coroutine refers to the test's
// own counter; the counter must outlive the task.
QCoro::Task<> hitung(int* n)
{
    ++*n;
    co_return;
}

// An outcome answered at once, for the doors' tasks; counts the calls and keeps what each was given.
struct Jawab {
    HasilAksi hasil;
    // Holds one entry per call, so its size is the number of writes sent and its content shows
    // what the door or dialog passed on, for example a reason after trimming.
    QStringList diberi;
    // The coroutine reads hasil through this object, so the Jawab must stay alive until the task
    // ends. The tests keep it on their stack and wait for the result before returning.
    QCoro::Task<HasilAksi> kirim(QString isi)
    {
        diberi << isi;
        co_return hasil;
    }
};

// A navigator with a stack of names, for the app bar's own back arrow.
class NavUji : public Navigator {
public:
    // Starts with one page, for which bisaPop() is false. A test appends a second name to give the
    // back arrow somewhere to go.
    QStringList tumpuk{QStringLiteral("/a")};
    int pop_ = 0;
    void go(const QString& path) override { tumpuk = {path}; }
    // Completes at once with an empty Json instead of waiting for the pushed page to close, which
    // is enough because these tests look at the stack and not at a page's result.
    QCoro::Task<Json> push(QString path, Json) override
    {
        tumpuk << path;
        co_return Json();
    }
    void pop(Json) override
    {
        // Counts the request even when the stack is too short to shrink, so a test sees that the
        // arrow asked. The last name is kept, which leaves lokasi() something to read after a pop.
        ++pop_;
        if (tumpuk.size() > 1)
            tumpuk.removeLast();
    }
    QString lokasi() const override { return tumpuk.last(); }
    bool bisaPop() const override { return tumpuk.size() > 1; }
};

// Reads the message bars now shown by the host that MessageBarHost::dari() finds for the widget.
// Tests use both the count and the content: exactly one bar after an outcome, or none when the
// user should not be told.
QList<MessageBarHost::Bar> bar(QWidget* w)
{
    return MessageBarHost::dari(w)->terlihat();
}

// The point is in logical pixels while the grabbed image is in device pixels, hence the factor. At
// a ratio of 2, point (8, 20) reads image pixel (16, 40). Without it the colour checks would
// sample the wrong place on a scaled screen.
QColor piksel(QWidget* w, QPoint p)
{
    return w->grab().toImage().pixelColor(p * w->devicePixelRatio());
}

} // namespace

// QTest runs the private slots in the order declared here and pairs a test with the slot of the
// same name ending in _data. init() and cleanup() run around each data row too, so no row inherits
// widgets or bars from the one before.
class TstKitRakit : public QObject {
    Q_OBJECT
private slots:
    // Done once before the first window is made, since several tests compare painted pixels with
    // theme colours.
    void initTestCase() { kit_tes::pasangTema(); }
    void init();
    void cleanup();

    void aksiHasilBar_data();
    void aksiHasilBar();
    void aksiSatuKlikSatuTulis();
    void aksiKonteksHilang();
    void aksiIkatSaatKartuMati();
    void aksiKunciBersarang();
    void aksiIkatUlang();
    void aksiDaftarDibukaUlang();
    void aksiSambungSatuDialog();
    void aksiFormDitahan();
    void aksiFormHasilBar_data();
    void aksiFormHasilBar();
    void aksiSetDikosongkan();
    void aksiPeringatan();
    void aksiSimpanSendiri_data();
    void aksiSimpanSendiri();
    void aksiSimpanSatuKali();
    void alasanSebagaiTugas_data();
    void alasanSebagaiTugas();
    void alasanDitolakLaluBatal();
    void unggahFoto_data();
    void unggahFoto();
    void batasBaris_data();
    void batasBaris();
    void konfirmasiBahaya();
    void pilStatus();
    void kartuBaris();
    void formSimpan_data();
    void formSimpan();
    void formSibukDanPratinjau();
    void formMuatSaatKunciBerjalan();
    void urutanTab_data();
    void urutanTab();
    void editorBaris_data();
    void editorBaris();
    void editorBarisBerubah();
    void halamanTab();
    void tileLipat();
    void saklarServer();
    void pilihanSegmen();
    void seksiDaftar();
    void kolomCari();
    void presetPeriode_data();
    void presetPeriode();
    void pilihBulan();
    void tombolMelayang();
    void kolomSaran();
    void bilahKemajuan_data();
    void bilahKemajuan();
    void tileBungkus();
    void appBarKembali();
    void gambar();

private:
    // Owns the window and, through Qt's parent links, whatever a test puts into its layout. That
    // is why tests create widgets with plain new and rarely delete them.
    std::unique_ptr<QWidget> jendela_;
    // Borrowed: the layout belongs to the window and goes with it in cleanup(). init() points it
    // at a new layout before the next test uses it.
    QVBoxLayout* isi_ = nullptr;
};

void TstKitRakit::init()
{
    // Answers prepared with setNextAnswer() are shared between tests. One left over from a test
    // that ended early would answer the first dialog of the next.
    dialog_kit::bersihkanJawaban();
    jendela_ = std::make_unique<QWidget>();
    jendela_->resize(640, 600);
    // The window paints its palette's Window colour, so a grab has a known page colour behind
    // translucent widgets. pilStatus() computes its expected blend from that colour.
    jendela_->setAutoFillBackground(true);
    isi_ = new QVBoxLayout(jendela_.get());
    jendela_->show();
    // Real visibility and mouse clicks need an exposed window. When this check fails, QTest
    // records the failure and skips the test body.
    QVERIFY(QTest::qWaitForWindowExposed(jendela_.get()));
}

void TstKitRakit::cleanup()
{
    // Bars are cleared while the window still exists, before the reset below destroys it along
    // with its children.
    if (auto* host = MessageBarHost::dari(jendela_.get()))
        host->bersihkan();
    jendela_.reset();
}

// ---- actions ----

void TstKitRakit::aksiHasilBar_data()
{
    // Each row gives a raw server reply and the one bar it must lead to. aksiFormHasilBar_data()
    // reuses these rows, so a new row here also has to make sense for a form, where the error
    // colour means the form stays open.
    QTest::addColumn<QByteArray>("balasan");
    QTest::addColumn<QString>("teks");
    QTest::addColumn<QRgb>("warna");
    QTest::newRow("ok hijau") << QByteArray(R"({"ok":true})") << QStringLiteral("Tersimpan") << theme::warna::sukses;
    // A queued write is still ok, but the extra flag takes precedence over the caller's success
    // text: the user reads that it will be sent later, in another colour, and not that it was
    // saved.
    QTest::newRow("antre amber, bukan teks sukses")
        << QByteArray(R"({"ok":true,"_diantrekan":true})") << QStringLiteral("Tersimpan, akan dikirim saat online")
        << theme::warna::antre;
    QTest::newRow("gagal dengan error") << QByteArray(R"({"ok":false,"error":"Saldo kurang"})")
                                        << QStringLiteral("Saldo kurang") << theme::warna::galat;
    // With no error text in the reply, a general word is shown so that the failure bar is not
    // blank.
    QTest::newRow("gagal tanpa error") << QByteArray(R"({"ok":false})") << QStringLiteral("Gagal")
                                       << theme::warna::galat;
    // The text "true" is not the boolean true. A reply with the wrong type counts as failed, so a
    // malformed answer can't be reported to the user as a completed write.
    QTest::newRow("ok teks true merah") << QByteArray(R"({"ok":"true"})") << QStringLiteral("Gagal")
                                        << theme::warna::galat;
}

void TstKitRakit::aksiHasilBar()
{
    QFETCH(QByteArray, balasan);
    QFETCH(QString, teks);
    QFETCH(QRgb, warna);
    AksiBerjalan set;
    Gerbang g;
    const Json reply = json::parse(balasan).value();
    // The lambda is no coroutine itself; it copies the reply into tahan(), whose frame then holds
    // it. The set and the gate are declared before the running action and outlive it, which
    // matters because the action refers to both.
    auto hasil = kit_tes::mulai(aksi_kit::jalankanTanya(
        jendela_.get(), set, QStringLiteral("PD/1"), [&g, reply] { return aksi_kit::pasti(g.tahan(reply)); },
        QStringLiteral("Tersimpan")));
    // The action is waiting at the gate now. Nothing may be shown until the answer is known, or a
    // later failure would contradict it.
    QVERIFY(bar(jendela_.get()).isEmpty());
    emit g.lepas();
    QTRY_VERIFY(hasil->selesai);
    // The inner optional tells whether something was sent at all. It has a value even for a
    // refused reply; it is empty when the door turned the click away or a dialog was cancelled.
    QVERIFY(hasil->hasil->has_value());
    const auto b = bar(jendela_.get());
    QCOMPARE(b.size(), 1);
    QCOMPARE(b.front().teks, teks);
    QCOMPARE(b.front().warna.rgba(), warna);
    // The key is released after failures as well as successes, otherwise a refused document could
    // not be tried again.
    QVERIFY(!set.berjalan(QStringLiteral("PD/1")));
}

void TstKitRakit::aksiSatuKlikSatuTulis()
{
    AksiBerjalan set;
    Gerbang g;
    // The card is a container with two buttons and is bound as a whole below, so the set has to
    // reach the buttons inside it. The other button is bound directly, which covers both ways of
    // binding.
    auto* kartu = new QWidget;
    auto* setuju = tombol::buat(QStringLiteral("Setujui"), tombol::Gaya::Filled, {}, kartu);
    auto* mati = tombol::buat(QStringLiteral("Bayar"), tombol::Gaya::Outlined, {}, kartu);
    mati->setEnabled(false); // disabled by the card for its own reason
    auto* lain = tombol::buat(QStringLiteral("Lain"), tombol::Gaya::Filled);
    isi_->addWidget(kartu);
    isi_->addWidget(lain);
    set.ikat(kartu, QStringLiteral("PD/1"));
    set.ikat(lain, QStringLiteral("PD/2"));

    const Json ok = Json{{"ok", true}};
    auto pertama = kit_tes::mulai(aksi_kit::jalankanTanya(
        jendela_.get(), set, QStringLiteral("PD/1"), [&g, ok] { return aksi_kit::pasti(g.tahan(ok)); },
        QStringLiteral("Disetujui")));
    // No event loop turn is needed before these checks: the task runs straight into the gate when
    // started, so the key and the buttons have already changed. A delay here would leave a gap in
    // which a double click sends twice.
    QVERIFY(set.berjalan(QStringLiteral("PD/1")));
    QVERIFY(!setuju->isEnabled());
    QVERIFY(lain->isEnabled()); // other rows stay usable

    // A second click while the first runs sends nothing.
    auto kedua = kit_tes::mulai(aksi_kit::jalankanTanya(
        jendela_.get(), set, QStringLiteral("PD/1"), [&g, ok] { return aksi_kit::pasti(g.tahan(ok)); },
        QStringLiteral("Disetujui")));
    // The refusal is immediate, without waiting for the first action. It gives an empty result and
    // shows no bar, which the count of one bar at the end confirms.
    QVERIFY(kedua->selesai);
    QVERIFY(!kedua->hasil->has_value());
    QCOMPARE(g.dipanggil, 1);

    emit g.lepas();
    QTRY_VERIFY(pertama->selesai);
    // The set gives back just what it took: the first button was enabled before the run and is so
    // again, while the one the card had disabled stays off.
    QVERIFY(setuju->isEnabled());
    QVERIFY(!mati->isEnabled()); // stays as the card left it
    QCOMPARE(bar(jendela_.get()).size(), 1);
}

// A card bound while it is disabled (its list still loading) keeps the running key's buttons disabled once the card
// is enabled again; the answer enables only those the set disabled.
void TstKitRakit::aksiIkatSaatKartuMati()
{
    AksiBerjalan set;
    // The key is started directly on the set, without a door, so the test decides exactly when it
    // begins and ends. The true result means the key was free.
    QVERIFY(set.mulai(QStringLiteral("PD/1")));
    auto* kartu = new QWidget;
    auto* setuju = tombol::buat(QStringLiteral("Setujui"), tombol::Gaya::Filled, {}, kartu);
    auto* mati = tombol::buat(QStringLiteral("Bayar"), tombol::Gaya::Outlined, {}, kartu);
    mati->setEnabled(false); // disabled by the card for its own reason
    isi_->addWidget(kartu);
    // Disabling the parent makes isEnabled() false for both buttons, although only the second was
    // disabled in its own right. When the card is bound next, the set must tell these apart and
    // can't go by isEnabled() alone.
    kartu->setEnabled(false);
    set.ikat(kartu, QStringLiteral("PD/1"));
    // Qt enables children again with their parent unless they were disabled themselves. The first
    // button staying off therefore proves that the set disabled it explicitly while the card was
    // off.
    kartu->setEnabled(true);
    QVERIFY(!setuju->isEnabled());
    QVERIFY(!mati->isEnabled());

    set.selesai(QStringLiteral("PD/1"));
    QVERIFY(setuju->isEnabled());
    QVERIFY(!mati->isEnabled());
}

// A row bound to its document's key holds a button of another key (the document's notes): the row's key, idle or
// ending, leaves that button disabled while the notes' key runs.
void TstKitRakit::aksiKunciBersarang()
{
    AksiBerjalan set;
    auto* kartu = new QWidget;
    auto* setuju = tombol::buat(QStringLiteral("Setujui"), tombol::Gaya::Filled, {}, kartu);
    auto* catatan = tombol::buat(QStringLiteral("Catatan"), tombol::Gaya::Text, {}, kartu);
    isi_->addWidget(kartu);
    QVERIFY(set.mulai(QStringLiteral("catatan:PD/1")));
    // The notes' key is already running when its button is bound, so binding itself has to disable
    // the button. Waiting for the next start of the key would leave it usable during the current
    // run.
    set.ikat(catatan, QStringLiteral("catatan:PD/1"));
    set.ikat(kartu, QStringLiteral("PD/1")); // the list binds the row after its content
    // Binding the row to an idle key reaches both buttons inside it, but must not enable the one
    // that another running key holds.
    QVERIFY(setuju->isEnabled());
    QVERIFY(!catatan->isEnabled());

    QVERIFY(set.mulai(QStringLiteral("PD/1")));
    QVERIFY(!setuju->isEnabled());
    // Ending the row's key is the delicate step: the notes button lies inside the row, so a plain
    // "enable everything in here" would free it while its own write still runs.
    set.selesai(QStringLiteral("PD/1"));
    QVERIFY(setuju->isEnabled());
    QVERIFY(!catatan->isEnabled());

    set.selesai(QStringLiteral("catatan:PD/1"));
    QVERIFY(catatan->isEnabled());
}

void TstKitRakit::aksiKonteksHilang()
{
    AksiBerjalan set;
    Gerbang g;
    // A child of the window, so the window's message host would still be there to show a bar after
    // this screen is deleted. The empty list below thus shows that the door dropped the message,
    // not that it had nowhere to put it.
    auto* layar = new QWidget(jendela_.get());
    const Json ok = Json{{"ok", true}};
    auto hasil = kit_tes::mulai(aksi_kit::jalankanTanya(
        layar, set, QStringLiteral("X"), [&g, ok] { return aksi_kit::pasti(g.tahan(ok)); }, QStringLiteral("Selesai")));
    // Deleted while the action waits at the gate. On resuming, the door has to notice that its
    // widget is gone before using it.
    delete layar;
    emit g.lepas();
    QTRY_VERIFY(hasil->selesai);
    QVERIFY(bar(jendela_.get()).isEmpty()); // a closed screen gets no message
    // The key is released even without a screen. Left running, it would block this document until
    // the set is emptied.
    QVERIFY(!set.berjalan(QStringLiteral("X")));
}

// A list page's rows run in the whole-run set of the services it is made with, never in one of its own: the list
// closed and opened again from the same services while a row's action runs shows the row's buttons disabled and
// sends nothing on a press; the answer enables them again.
void TstKitRakit::aksiDaftarDibukaUlang()
{
    Layanan layanan; // lives for the whole run, as main's does
    // A reference to the set that belongs to the services, not a copy. The checks below start keys
    // on it and see the effect in the lists, which shows that both use the same one.
    AksiBerjalan& seluruh = aksi_kit::berjalan(layanan);
    Gerbang g;
    const Json ok = Json{{"ok", true}};
    // Builds the same list for the first opening, the reopening and an unrelated kind of document.
    // The prefix joins the row's number to form the action key: with "uji:" row "A" runs as
    // "uji:A", with "lain:" as "lain:A".
    auto buatDaftar = [this, &layanan](const QString& awalan = QStringLiteral("uji:")) {
        auto* h = new HalamanDaftar(layanan, awalan, QStringLiteral("Daftar"), QStringLiteral("Kosong."));
        h->setKunci([](const Json& r) { return json::teks(r, "no"); });
        h->setPembuatKartu([](const Json& r, int) {
            auto* b = tombol::buat(QStringLiteral("Setujui ") + json::teks(r, "no"), tombol::Gaya::Filled);
            b->setObjectName(QStringLiteral("tombolSetujui"));
            return new NeuCard(b);
        });
        isi_->addWidget(h);
        h->tampilkan(false, std::nullopt, {Json{{"no", "A"}}, Json{{"no", "B"}}});
        return h;
    };
    // Gives null as long as the row's widget has not been built, so callers first wait with
    // QTRY_VERIFY until a button exists and then read its state.
    auto tombolBaris = [](HalamanDaftar* h, int i) {
        QWidget* w = h->daftar()->widgetBaris(i);
        return w ? w->findChild<QPushButton*>(QStringLiteral("tombolSetujui")) : nullptr;
    };
    QPointer<HalamanDaftar> lama = buatDaftar();
    QTRY_VERIFY(tombolBaris(lama, 0));
    auto pertama = kit_tes::mulai(aksi_kit::jalankanTanya(
        lama, lama->berjalan(), lama->kunciAksi(QStringLiteral("A")), [&g, ok] { return aksi_kit::pasti(g.tahan(ok)); },
        QStringLiteral("Disetujui")));
    QVERIFY(!tombolBaris(lama, 0)->isEnabled());
    // The action was started with the set returned by lama->berjalan(). Since that set belongs to
    // the services, the running action's reference stays valid after the list is deleted.
    delete lama.data(); // the screen closed while its write runs

    HalamanDaftar* baru = buatDaftar();
    QTRY_VERIFY(tombolBaris(baru, 0) && tombolBaris(baru, 1));
    // The new row was built and bound while "uji:A" was running, so it appears disabled from the
    // start. Row B has its own key and is not affected.
    QVERIFY(!tombolBaris(baru, 0)->isEnabled());
    QVERIFY(tombolBaris(baru, 1)->isEnabled()); // another document stays usable
    // A detail screen that keys a document alike holds its row too; a list of another kind of document is free.
    QVERIFY(seluruh.mulai(QStringLiteral("uji:B")));
    QVERIFY(!tombolBaris(baru, 1)->isEnabled());
    seluruh.selesai(QStringLiteral("uji:B"));
    QVERIFY(tombolBaris(baru, 1)->isEnabled());
    HalamanDaftar* lain = buatDaftar(QStringLiteral("lain:"));
    QTRY_VERIFY(tombolBaris(lain, 0));
    // The row number "A" is the same but the prefix differs, giving "lain:A", so the running
    // "uji:A" doesn't hold it. Without prefixes, two kinds of document with equal numbers would
    // block each other.
    QVERIFY(tombolBaris(lain, 0)->isEnabled());
    auto lagi = kit_tes::mulai(aksi_kit::jalankanTanya(
        baru, baru->berjalan(), baru->kunciAksi(QStringLiteral("A")), [&g, ok] { return aksi_kit::pasti(g.tahan(ok)); },
        QStringLiteral("Disetujui")));
    QVERIFY(lagi->selesai);
    QVERIFY(!lagi->hasil->has_value());
    // Still 1: neither the reopened list nor the other one led to a second send.
    QCOMPARE(g.dipanggil, 1);

    emit g.lepas();
    QTRY_VERIFY(pertama->selesai);
    QVERIFY(tombolBaris(baru, 0)->isEnabled());
    QVERIFY(!seluruh.berjalan(QStringLiteral("uji:A")));
    QVERIFY(bar(jendela_.get()).isEmpty()); // the closed list gets no message
}

// A control that opens a dialog for a document does nothing while one is open (or its post runs), and works again
// after.
void TstKitRakit::aksiSambungSatuDialog()
{
    AksiBerjalan set;
    Gerbang g;
    auto* buka = tombol::buat(QStringLiteral("Buat Pot"), tombol::Gaya::Filled);
    auto* lain = tombol::buat(QStringLiteral("Tutup"), tombol::Gaya::Filled);
    isi_->addWidget(buka);
    isi_->addWidget(lain);
    set.ikat(lain, QStringLiteral("PNL/1"));
    int dibuka = 0;
    // The outer lambda is not a coroutine. It returns the task of an inner lambda that captures
    // nothing and receives the gate as a parameter, so the pointer is kept in the coroutine frame.
    // Captures of a temporary coroutine lambda would be gone after its first suspension.
    aksi_kit::sambung(buka, set, QStringLiteral("PNL/1"), [&g, &dibuka]() -> QCoro::Task<> {
        ++dibuka;
        return [](Gerbang* g) -> QCoro::Task<> {
            co_await qCoro(g, &Gerbang::lepas);
        }(&g);
    });
    buka->click();
    QCOMPARE(dibuka, 1);
    QVERIFY(!buka->isEnabled());
    QVERIFY(!lain->isEnabled()); // the document's other actions wait too
    buka->click();
    // click() does nothing on a disabled button, so the line before tests the button alone.
    // Emitting the signal goes past that and shows that the handler checks the key as well.
    emit buka->clicked(); // even a click that reaches it
    QCOMPARE(dibuka, 1);
    emit g.lepas();
    QTRY_VERIFY(buka->isEnabled());
    QVERIFY(lain->isEnabled());
    buka->click();
    QCOMPARE(dibuka, 2);
    // The second run is let go and waited for before the test returns, because it refers to the
    // set and the gate on this stack frame.
    emit g.lepas();
    QTRY_VERIFY(!set.berjalan(QStringLiteral("PNL/1")));
}

// A form holds its document from the press until it is closed: a second press opens nothing, while the document's
// buttons stay usable until a save runs; a refused save leaves them usable again beside the form, still open with
// its message.
void TstKitRakit::aksiFormDitahan()
{
    AksiBerjalan set;
    Gerbang g;
    auto* baris = tombol::buat(QStringLiteral("Tandai"), tombol::Gaya::Filled);
    auto* lain = tombol::buat(QStringLiteral("Tandai lain"), tombol::Gaya::Filled);
    isi_->addWidget(baris);
    isi_->addWidget(lain);
    set.ikat(baris, QStringLiteral("PD/1"));
    set.ikat(lain, QStringLiteral("PD/2"));
    // Captured by reference below, so each press of save reads its value at that time. It holds a
    // refusal for the first press and is emptied before the second.
    std::optional<QString> jawaban = QStringLiteral("Ditolak");
    auto form = kit_tes::mulai(aksi_kit::jalankanFormHasil(
        jendela_.get(), set, QStringLiteral("PD/1"), QStringLiteral("Tandai"), new QWidget,
        [&g, &jawaban] { return aksi_kit::dariGalat(g.tahanSimpan(jawaban)); }, QStringLiteral("Tersimpan")));
    QTRY_COMPARE(dialog_kit::panelTerbuka().size(), 1);
    dialog_kit::Panel* panel = dialog_kit::panelTerbuka().front();
    // Holding is weaker than running: the key can't be taken by anyone else, yet the bound buttons
    // stay enabled. They are disabled later, when the save itself starts.
    QVERIFY(baris->isEnabled());
    QVERIFY(set.ditahan(QStringLiteral("PD/1")));

    // A second form, or any other action, of the same document does nothing.
    QPointer<QWidget> isiKedua = new QWidget;
    auto kedua = kit_tes::mulai(aksi_kit::jalankanFormHasil(
        jendela_.get(), set, QStringLiteral("PD/1"), QStringLiteral("Tandai"), isiKedua.data(),
        [&g, &jawaban] { return aksi_kit::dariGalat(g.tahanSimpan(jawaban)); }, QStringLiteral("Tersimpan")));
    QVERIFY(kedua->selesai);
    QCOMPARE(*kedua->hasil, false);
    QVERIFY(!isiKedua);
    // A held key refuses mulai() too, so a plain action can't slip in beside the open form. The
    // form's own save is the one run that gets through.
    QVERIFY(!set.mulai(QStringLiteral("PD/1")));
    QCOMPARE(dialog_kit::panelTerbuka().size(), 1);

    auto* simpan = panel->findChild<QPushButton*>(QStringLiteral("tombolSimpan"));
    // The first pass is refused and the second succeeds, on the same open panel. This covers the
    // way back from running to held, and that a refused form can be saved again without being
    // reopened.
    for (int kali = 0; kali < 2; ++kali) {
        if (kali == 1)
            jawaban.reset();
        simpan->click();
        QVERIFY(!baris->isEnabled());
        QVERIFY(lain->isEnabled()); // other documents stay usable
        emit g.lepas();
        if (kali == 0) {
            QTRY_COMPARE(panel->banner()->teks(), QStringLiteral("Ditolak"));
            QVERIFY(baris->isEnabled());
            QVERIFY(set.ditahan(QStringLiteral("PD/1")));
            QVERIFY(!form->selesai);
        }
    }
    QTRY_VERIFY(form->selesai);
    QCOMPARE(*form->hasil, true);
    // Two presses on the form, two sends; the second form added none.
    QCOMPARE(g.dipanggil, 2);
    QVERIFY(baris->isEnabled());
    // kosong() covers held keys as well as running ones, so this shows that closing the form
    // dropped its hold and not just the last run.
    QVERIFY(set.kosong());
    QCOMPARE(bar(jendela_.get()).size(), 1);
    QCOMPARE(bar(jendela_.get()).front().teks, QStringLiteral("Tersimpan"));
}

// A form whose save answers its outcome: saved, the bar says whether the write went through (green) or waits in the
// queue (amber, never the success text); refused, the form stays open with the text and no bar is shown.
void TstKitRakit::aksiFormHasilBar_data()
{
    aksiHasilBar_data();
}

void TstKitRakit::aksiFormHasilBar()
{
    QFETCH(QByteArray, balasan);
    QFETCH(QString, teks);
    QFETCH(QRgb, warna);
    AksiBerjalan set;
    Gerbang g;
    auto* baris = tombol::buat(QStringLiteral("Ubah"), tombol::Gaya::Filled);
    isi_->addWidget(baris);
    set.ikat(baris, QStringLiteral("PD/1"));
    const Json reply = json::parse(balasan).value();
    // The expected bar colour doubles as the verdict: rows in the error colour are refusals, and
    // their text is then looked for in the form's banner instead of in a bar.
    const bool gagal = warna == theme::warna::galat;
    auto form = kit_tes::mulai(aksi_kit::jalankanFormHasil(
        jendela_.get(), set, QStringLiteral("PD/1"), QStringLiteral("Ubah"), new QWidget,
        [&g, reply] { return g.tahan(reply); }, QStringLiteral("Tersimpan")));
    QTRY_COMPARE(dialog_kit::panelTerbuka().size(), 1);
    dialog_kit::Panel* panel = dialog_kit::panelTerbuka().front();
    panel->findChild<QPushButton*>(QStringLiteral("tombolSimpan"))->click();
    QVERIFY(!baris->isEnabled());
    emit g.lepas();
    if (gagal) {
        QTRY_COMPARE(panel->banner()->teks(), teks);
        QVERIFY(!form->selesai);
        QVERIFY(bar(jendela_.get()).isEmpty());
        QVERIFY(baris->isEnabled());
        // An empty QVariant closes the panel as a cancel. The door then reports false and gives up
        // the key, although a save was attempted earlier.
        panel->tutup(QVariant());
        QTRY_VERIFY(form->selesai);
        QCOMPARE(*form->hasil, false);
        QVERIFY(set.kosong());
        return;
    }
    QTRY_VERIFY(form->selesai);
    QCOMPARE(*form->hasil, true);
    const auto b = bar(jendela_.get());
    QCOMPARE(b.size(), 1);
    QCOMPARE(b.front().teks, teks);
    QCOMPARE(b.front().warna.rgba(), warna);
    QVERIFY(baris->isEnabled());
    QVERIFY(set.kosong());
}

// Emptying the set (a session's end) enables the buttons of every key at once; an action of the old session that
// answers later leaves alone the same key started again by the next one.
void TstKitRakit::aksiSetDikosongkan()
{
    AksiBerjalan set;
    Gerbang g;
    auto* b = tombol::buat(QStringLiteral("Setujui"), tombol::Gaya::Filled);
    isi_->addWidget(b);
    set.ikat(b, QStringLiteral("PD/1"));
    const Json ok = Json{{"ok", true}};
    auto lama = kit_tes::mulai(aksi_kit::jalankanTanya(
        jendela_.get(), set, QStringLiteral("PD/1"), [&g, ok] { return aksi_kit::pasti(g.tahan(ok)); },
        QStringLiteral("Disetujui")));
    // A key that is merely held, beside the running one, so that emptying the set is shown to
    // clear both kinds.
    QVERIFY(set.tahan(QStringLiteral("PD/2")));
    QVERIFY(!b->isEnabled());

    set.kosongkan();
    QVERIFY(set.kosong());
    QVERIFY(b->isEnabled());

    // The key is free again although the first action still waits at the gate. From here on two
    // runs of the same key overlap, one from before the emptying and one from after it.
    QVERIFY(set.mulai(QStringLiteral("PD/1")));
    QVERIFY(!b->isEnabled());
    emit g.lepas();
    QTRY_VERIFY(lama->selesai);
    // The old action has ended, but its ending must not release the new run. The set therefore has
    // to tell runs of one key apart; going by the key text alone, the button would come back and
    // allow a second send.
    QVERIFY(set.berjalan(QStringLiteral("PD/1")));
    QVERIFY(!b->isEnabled());
    set.selesai(QStringLiteral("PD/1"));
    QVERIFY(b->isEnabled());
}

// Rows are bound again each time a list is drawn: a widget bound again follows its new key only, and widgets
// that went away (among many bound rows) are never touched when their old key runs.
void TstKitRakit::aksiIkatUlang()
{
    AksiBerjalan set;
    std::vector<QPointer<QPushButton>> baris;
    for (int i = 0; i < 300; ++i) {
        auto* b = tombol::buat(QStringLiteral("Baris %1").arg(i), tombol::Gaya::Text);
        isi_->addWidget(b);
        // Spreads 300 rows over three keys, 100 each. Row 7 gets R/1, for instance, and row 6 gets
        // R/0.
        set.ikat(b, QStringLiteral("R/%1").arg(i % 3));
        baris.emplace_back(b);
    }
    set.ikat(baris[0], QStringLiteral("R/9")); // bound again: R/0 no longer holds it
    // Deletes the rows with odd numbers while the set still knows their keys. Their QPointers
    // become null, and starting R/0 next makes the set walk over a list that contains widgets now
    // gone.
    for (int i = 1; i < 300; i += 2)
        delete baris[static_cast<std::size_t>(i)].data();
    QVERIFY(set.mulai(QStringLiteral("R/0")));
    // Row 0 was first bound to R/0 and then to R/9. A binding that was added instead of replaced
    // would disable it here.
    QVERIFY(baris[0]->isEnabled());
    for (int i = 2; i < 300; i += 2) {
        auto& b = baris[static_cast<std::size_t>(i)];
        // Among the remaining even rows, those whose number divides by 3 belong to R/0: row 6 is
        // disabled, rows 2 and 4 stay enabled.
        QCOMPARE(b->isEnabled(), i % 3 != 0);
    }
    set.selesai(QStringLiteral("R/0"));
    QVERIFY(set.mulai(QStringLiteral("R/9")));
    QVERIFY(!baris[0]->isEnabled());
    set.selesai(QStringLiteral("R/9"));
    for (int i = 0; i < 300; i += 2)
        QVERIFY(baris[static_cast<std::size_t>(i)]->isEnabled());
}

// Went through with a warning: an orange bar for 8 s from the door, and what follows a write runs as after any
// write that went through (the form closes, the list reloads).
void TstKitRakit::aksiPeringatan()
{
    AksiBerjalan set;
    int sesudah = 0;
    const HasilAksi peringatan = HasilAksi::peringatan(QStringLiteral("Tersimpan, foto invoice gagal diunggah"));
    // A warning counts as ok and not as an error. Code that asks ok() to decide whether to close
    // or reload thus treats it as a success; only the message and its colour differ.
    QVERIFY(peringatan.ok());
    QVERIFY(!peringatan.galat());
    auto hasil = kit_tes::mulai(aksi_kit::jalankanTanya(
        jendela_.get(), set, QStringLiteral("PP/1"), [peringatan] { return aksi_kit::pasti(segera(peringatan)); },
        QStringLiteral("Tersimpan"), [&sesudah] { return hitung(&sesudah); }));
    QTRY_VERIFY(hasil->selesai);
    QCOMPARE(sesudah, 1);
    auto b = bar(jendela_.get());
    QCOMPARE(b.size(), 1);
    QCOMPARE(b.front().teks, QStringLiteral("Tersimpan, foto invoice gagal diunggah"));
    QCOMPARE(b.front().warna.rgba(), theme::warna::peringatan);
    QCOMPARE(b.front().durasi, 8000ms);

    // The form door closes the form on it and shows the same orange bar.
    MessageBarHost::dari(jendela_.get())->bersihkan();
    auto* isi = new QWidget;
    auto form = kit_tes::mulai(aksi_kit::jalankanFormHasil(
        jendela_.get(), set, QStringLiteral("PP/baru"), QStringLiteral("Tambah"), isi,
        [peringatan] { return segera(peringatan); }, QStringLiteral("Tersimpan")));
    QTRY_VERIFY(!dialog_kit::panelTerbuka().isEmpty());
    dialog_kit::panelTerbuka().last()->findChild<QPushButton*>(QStringLiteral("tombolSimpan"))->click();
    QTRY_VERIFY(form->selesai);
    QVERIFY(*form->hasil);
    QVERIFY(dialog_kit::panelTerbuka().isEmpty());
    b = bar(jendela_.get());
    QCOMPARE(b.size(), 1);
    QCOMPARE(b.front().warna.rgba(), theme::warna::peringatan);
}

// The door of a form with its own banner: what went through shows as the other doors show it, a refusal is handed
// back for the banner and shows no bar, and no key means nothing is sent.
void TstKitRakit::aksiSimpanSendiri_data()
{
    // For the refused rows the bar text is empty and the colour is a placeholder that the test
    // doesn't read. In those rows the banner text is what matters.
    QTest::addColumn<QString>("kunci");
    QTest::addColumn<QByteArray>("balasan");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("pesan");   // what the form's banner gets (refusals)
    QTest::addColumn<QString>("teksBar"); // empty: no bar
    QTest::addColumn<QRgb>("warna");
    QTest::newRow("tersimpan") << "sandi" << QByteArray(R"({"ok":true})") << true << ""
                               << "Password berhasil diganti" << theme::warna::sukses;
    QTest::newRow("antre") << "sandi" << QByteArray(R"({"ok":true,"_diantrekan":true})") << true << ""
                           << "Tersimpan, akan dikirim saat online" << theme::warna::antre;
    QTest::newRow("ditolak ke banner") << "sandi" << QByteArray(R"({"ok":false,"error":"Password lama salah"})")
                                       << false << "Password lama salah"
                                       << "" << QRgb(0);
    // The reply would be a success, but it must not be reached: with an empty key the door can't
    // guard against a double send, so it refuses before calling the write.
    QTest::newRow("tanpa kunci tidak dikirim")
        << "" << QByteArray(R"({"ok":true})") << false << "Data ini tidak punya nomor, tidak bisa diproses"
        << "" << QRgb(0);
}

void TstKitRakit::aksiSimpanSendiri()
{
    QFETCH(QString, kunci);
    QFETCH(QByteArray, balasan);
    QFETCH(bool, ok);
    QFETCH(QString, pesan);
    QFETCH(QString, teksBar);
    QFETCH(QRgb, warna);
    AksiBerjalan set;
    Jawab j{HasilAksi::dari(json::parse(balasan).value()), {}};
    auto hasil = kit_tes::mulai(aksi_kit::jalankanSimpan(
        jendela_.get(), set, kunci, [&j] { return j.kirim(QStringLiteral("x")); },
        QStringLiteral("Password berhasil diganti")));
    QTRY_VERIFY(hasil->selesai);
    const HasilAksi h = *hasil->hasil;
    QCOMPARE(h.ok(), ok);
    if (!ok)
        QCOMPARE(h.pesan, pesan);
    // The number of recorded calls separates "refused by the server" from "not sent". A wrong
    // password still counts one call, an empty key counts none.
    QCOMPARE(j.diberi.size(), kunci.isEmpty() ? 0 : 1);
    const auto b = bar(jendela_.get());
    QCOMPARE(b.size(), teksBar.isEmpty() ? 0 : 1);
    if (!teksBar.isEmpty()) {
        QCOMPARE(b.front().teks, teksBar);
        QCOMPARE(b.front().warna.rgba(), warna);
    }
    QVERIFY(!set.berjalan(kunci));
}

// A second press, or the form opened again, while the save runs sends nothing and says why in the banner; the key's
// buttons are disabled until the answer is in.
void TstKitRakit::aksiSimpanSatuKali()
{
    AksiBerjalan set;
    Gerbang g;
    auto* simpan = tombol::buat(QStringLiteral("Simpan"), tombol::Gaya::Filled);
    isi_->addWidget(simpan);
    set.ikat(simpan, QStringLiteral("sandi"));
    const Json ok = Json{{"ok", true}};
    auto pertama = kit_tes::mulai(aksi_kit::jalankanSimpan(
        jendela_.get(), set, QStringLiteral("sandi"), [&g, ok] { return g.tahan(ok); }, QStringLiteral("Diganti")));
    QVERIFY(!simpan->isEnabled());
    auto kedua = kit_tes::mulai(aksi_kit::jalankanSimpan(
        jendela_.get(), set, QStringLiteral("sandi"), [&g, ok] { return g.tahan(ok); }, QStringLiteral("Diganti")));
    // Unlike jalankanTanya(), which gives an empty result for a second click, this door hands back
    // a failed outcome with a text. The form has its own banner and can tell the user why nothing
    // happened.
    QVERIFY(kedua->selesai);
    QCOMPARE(kedua->hasil->pesan, aksi_kit::teksMasihBerjalan());
    QVERIFY(!kedua->hasil->ok());
    QCOMPARE(g.dipanggil, 1);
    // The refusal of the second press is for the banner alone; a bar as well would say the same
    // thing twice. The one bar at the end belongs to the first save.
    QVERIFY(bar(jendela_.get()).isEmpty());
    emit g.lepas();
    QTRY_VERIFY(pertama->selesai);
    QVERIFY(pertama->hasil->ok());
    QVERIFY(simpan->isEnabled());
    QCOMPARE(bar(jendela_.get()).size(), 1);
}

// A reason dialog as the action door's task: cancelled, it sends and shows nothing; confirmed, the write gets the
// trimmed reason and the door shows its outcome.
void TstKitRakit::alasanSebagaiTugas_data()
{
    // The prepared dialog answer: an empty QVariant cancels, a string is the reason the user typed
    // and confirmed.
    QTest::addColumn<QVariant>("jawaban");
    QTest::addColumn<QByteArray>("balasan");
    QTest::addColumn<QStringList>("dikirim");
    QTest::addColumn<QString>("teksBar");
    QTest::addColumn<QRgb>("warna");
    QTest::newRow("batal") << QVariant() << QByteArray(R"({"ok":true})") << QStringList() << "" << QRgb(0);
    // A reason made of spaces is empty once trimmed. It leads to no write and no bar, just like a
    // cancel.
    QTest::newRow("alasan kosong") << QVariant(QStringLiteral("  ")) << QByteArray(R"({"ok":true})") << QStringList()
                                   << "" << QRgb(0);
    // "Ditolak" is here the success text of a reject action, which is why it is expected in green.
    // The spaces around the typed reason must not reach the write: " Salah nama " is sent as
    // "Salah nama".
    QTest::newRow("ditolak server") << QVariant(QStringLiteral(" Salah nama ")) << QByteArray(R"({"ok":true})")
                                    << QStringList{QStringLiteral("Salah nama")} << "Ditolak" << theme::warna::sukses;
    QTest::newRow("antre") << QVariant(QStringLiteral("Salah nama")) << QByteArray(R"({"ok":true,"_diantrekan":true})")
                           << QStringList{QStringLiteral("Salah nama")} << "Tersimpan, akan dikirim saat online"
                           << theme::warna::antre;
}

void TstKitRakit::alasanSebagaiTugas()
{
    QFETCH(QVariant, jawaban);
    QFETCH(QByteArray, balasan);
    QFETCH(QStringList, dikirim);
    QFETCH(QString, teksBar);
    QFETCH(QRgb, warna);
    AksiBerjalan set;
    Jawab j{HasilAksi::dari(json::parse(balasan).value()), {}};
    QWidget* w = jendela_.get();
    // Has to be set before the action starts, because the dialog opens during the call below and
    // takes the answer then.
    dialog_kit::setNextAnswer(jawaban);
    auto hasil = kit_tes::mulai(aksi_kit::jalankanTanya(
        w, set, QStringLiteral("SRT/1"),
        [w, &j] {
            return dialog_alasan::mintaAksi(w, QStringLiteral("Tolak"), QStringLiteral("Tolak"),
                                            [&j](QString a) { return j.kirim(std::move(a)); });
        },
        QStringLiteral("Ditolak")));
    QTRY_VERIFY(hasil->selesai);
    QCOMPARE(j.diberi, dikirim);
    // The result has a value exactly in the rows where something was sent, which is how a caller
    // tells a cancel from a completed or failed write.
    QCOMPARE(hasil->hasil->has_value(), !dikirim.isEmpty());
    const auto b = bar(w);
    QCOMPARE(b.size(), teksBar.isEmpty() ? 0 : 1);
    if (!teksBar.isEmpty()) {
        QCOMPARE(b.front().teks, teksBar);
        QCOMPARE(b.front().warna.rgba(), warna);
    }
}

// A refused write keeps the dialog open with the reason and the message, and shows no bar; cancelled then, the door
// shows nothing at all and the key is free again.
void TstKitRakit::alasanDitolakLaluBatal()
{
    AksiBerjalan set;
    // This answer is a refusal for any reason given, so the dialog can't close by succeeding and
    // the test has to cancel it.
    Jawab j{HasilAksi::gagal(QStringLiteral("Sertifikat sudah terbit")), {}};
    QWidget* w = jendela_.get();
    dialog_kit::setNextAnswer(QStringLiteral("Salah nama"));
    auto hasil = kit_tes::mulai(aksi_kit::jalankanTanya(
        w, set, QStringLiteral("SRT/1"),
        [w, &j] {
            return dialog_alasan::mintaAksi(w, QStringLiteral("Cabut"), QStringLiteral("Cabut"),
                                            [&j](QString a) { return j.kirim(std::move(a)); });
        },
        QStringLiteral("Dicabut")));
    QTRY_VERIFY(!dialog_kit::panelTerbuka().isEmpty());
    dialog_kit::Panel* p = dialog_kit::panelTerbuka().last();
    QTRY_COMPARE(p->banner()->teks(), QStringLiteral("Sertifikat sudah terbit"));
    // What the user typed is still in the field, so it can be corrected and sent again.
    QCOMPARE(p->findChild<KolomTeks*>()->teks(), QStringLiteral("Salah nama"));
    // Here the key keeps running for as long as the dialog is open, even after a refusal. That
    // differs from jalankanFormHasil(), where the key falls back to held and the document's
    // buttons come free.
    QVERIFY(set.berjalan(QStringLiteral("SRT/1")));
    QVERIFY(!hasil->selesai);
    p->tutup(QVariant());
    QTRY_VERIFY(hasil->selesai);
    QVERIFY(!hasil->hasil->has_value());
    QVERIFY(bar(w).isEmpty());
    // One write was attempted before the cancel; closing the dialog did not send a second.
    QCOMPARE(j.diberi.size(), 1);
    QVERIFY(!set.berjalan(QStringLiteral("SRT/1")));
}

// A photo upload as the door's task: the picked file is read and sent with its real type; a file that is gone or
// is no picture is refused with its message before anything is sent; no file picked, nothing at all.
void TstKitRakit::unggahFoto_data()
{
    // Names the state of the file on disk, not its extension: the path ends in .jpg in each row
    // that picks a file.
    QTest::addColumn<QString>("berkas"); // "png", "teks", "hilang", "" (none picked)
    QTest::addColumn<bool>("dikirim");
    QTest::addColumn<QString>("teksBar");
    QTest::addColumn<QRgb>("warna");
    QTest::newRow("foto png") << "png" << true << "File terunggah" << theme::warna::sukses;
    QTest::newRow("bukan foto") << "teks" << false
                                << "Berkas \"struk.jpg\" bukan foto JPG, PNG atau WEBP, pilih foto lain"
                                << theme::warna::galat;
    QTest::newRow("sudah hilang") << "hilang" << false << "Foto \"struk.jpg\" tidak bisa dibaca lagi, pilih foto lain"
                                  << theme::warna::galat;
    QTest::newRow("tidak memilih") << "" << false << "" << QRgb(0);
}

void TstKitRakit::unggahFoto()
{
    QFETCH(QString, berkas);
    QFETCH(bool, dikirim);
    QFETCH(QString, teksBar);
    QFETCH(QRgb, warna);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("struk.jpg")); // the name says JPG, the bytes decide
    QByteArray png;
    // "hilang" writes nothing, so the picked path leads to a missing file, as when a file is
    // removed after it was chosen. The empty row picks no path at all.
    if (berkas == QLatin1String("png") || berkas == QLatin1String("teks")) {
        // The file object ends with this block, which flushes and closes it before the upload
        // below reads the path.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        if (berkas == QLatin1String("png")) {
            // A small real picture is encoded in memory first, and the same bytes go to disk. They
            // are kept in png for comparison with what is sent.
            QImage gambar(4, 4, QImage::Format_RGB32);
            gambar.fill(Qt::red);
            QBuffer buf(&png);
            buf.open(QIODevice::WriteOnly);
            gambar.save(&buf, "PNG");
            f.write(png);
        } else {
            f.write("bukan gambar");
        }
    }
    // The file picker takes this prepared answer instead of opening: a path counts as chosen, an
    // empty QVariant as cancelled.
    dialog_kit::setNextAnswer(berkas.isEmpty() ? QVariant() : QVariant(path));
    AksiBerjalan set;
    QList<pilih_foto::FotoTerbaca> terkirim;
    QWidget* w = jendela_.get();
    auto hasil = kit_tes::mulai(aksi_kit::jalankanTanya(
        w, set, QStringLiteral("PP/7"),
        [w, &terkirim] {
            return pilih_foto::unggah(w, [&terkirim](pilih_foto::FotoTerbaca f) {
                terkirim << f;
                return segera(HasilAksi::sukses());
            });
        },
        QStringLiteral("File terunggah")));
    QTRY_VERIFY(hasil->selesai);
    QCOMPARE(terkirim.size(), dikirim ? 1 : 0);
    if (dikirim) {
        // The type comes from the content, so a PNG named struk.jpg is sent as image/png. Going by
        // the name would label it as JPEG.
        QCOMPARE(terkirim.front().mime, QStringLiteral("image/png"));
        // The bytes are sent exactly as they were on disk, not encoded again.
        QCOMPARE(terkirim.front().isi, png);
        QCOMPARE(terkirim.front().file.path, path);
    }
    const auto b = bar(w);
    QCOMPARE(b.size(), teksBar.isEmpty() ? 0 : 1);
    if (!teksBar.isEmpty()) {
        QCOMPARE(b.front().teks, teksBar);
        QCOMPARE(b.front().warna.rgba(), warna);
    }
}

void TstKitRakit::batasBaris_data()
{
    QTest::addColumn<int>("jumlah");
    QTest::addColumn<int>("tampil");
    QTest::addColumn<QString>("sisa");
    QTest::newRow("kosong") << 0 << 0 << QString();
    QTest::newRow("tepat seratus") << 100 << 100 << QString();
    // The first count above the limit: 101 rows show 100 and leave 1 in the note. At exactly 100
    // there must be no note saying that 0 rows are left.
    QTest::newRow("satu lebih") << 101 << 100 << QStringLiteral("… dan 1 pos lainnya");
    QTest::newRow("sepuluh ribu") << 10000 << 100 << QStringLiteral("… dan 9900 pos lainnya");
}

void TstKitRakit::batasBaris()
{
    QFETCH(int, jumlah);
    QFETCH(int, tampil);
    QFETCH(QString, sisa);
    Json data = Json::array();
    for (int i = 0; i < jumlah; ++i)
        data.push_back({{"id", i}});
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    isi_->addWidget(w);
    std::vector<qint64> dipanggil;
    // The helper calls back once for each row it shows, and the callback adds the widget.
    // Recording the ids shows that rows past the limit are not even built, which is what keeps
    // 10000 rows cheap.
    batas_baris::tambah(v, data, QStringLiteral("pos"), [&](const Json& r) {
        dipanggil.push_back(json::bulat(r, "id"));
        v->addWidget(new QLabel(QStringLiteral("pos")));
    });
    QCOMPARE(int(dipanggil.size()), tampil);
    // Ids start at 0, so with 100 rows shown the last one recorded is 99. The back() call needs
    // the guard because the list is empty for 0 rows.
    if (tampil > 0)
        QCOMPARE(dipanggil.back(), qint64(tampil - 1)); // the first rows, in order
    auto* catatan = w->findChild<QLabel*>(QStringLiteral("sisaBaris"));
    // A missing label counts as an empty text, so one comparison covers both the rows with a note
    // and those without.
    QCOMPARE(catatan ? catatan->text() : QString(), sisa);
    if (catatan)
        QCOMPARE(v->indexOf(catatan), v->count() - 1); // below the rows
}

void TstKitRakit::konfirmasiBahaya()
{
    // Passes an empty message to check that the dialog hides the message label instead of keeping
    // a blank line for it.
    auto jawab = kit_tes::mulai(dialog_kit::konfirmasiHapus(jendela_.get(), QStringLiteral("Hapus pot?"), QString()));
    QTRY_VERIFY(!dialog_kit::panelTerbuka().isEmpty());
    dialog_kit::Panel* p = dialog_kit::panelTerbuka().back();
    auto* ya = p->findChild<QPushButton*>(QStringLiteral("tombolYaHapus"));
    QVERIFY(ya);
    QCOMPARE(ya->text(), QStringLiteral("Hapus"));
    QVERIFY(tombol::bahaya(ya));
    QVERIFY(p->findChild<QLabel*>(QStringLiteral("pesanKonfirmasi"))->isHidden()); // empty message left out
    QTRY_VERIFY(ya->isVisible());
    // Samples 8 pixels from the left edge at half height, inside the fill and clear of the rounded
    // corners and the text in the middle. The wait for visibility above comes first because a
    // button not yet laid out has no settled size.
    QCOMPARE(piksel(ya, QPoint(8, ya->height() / 2)).rgb(), theme::c(theme::warna::galat).rgb());
    ya->click();
    QTRY_VERIFY(jawab->selesai);
    QCOMPARE(*jawab->hasil, true);

    // The plain question keeps the primary colour.
    auto biasa =
        kit_tes::mulai(dialog_kit::konfirmasi(jendela_.get(), QStringLiteral("Kirim?"), QStringLiteral("Yakin?")));
    QTRY_VERIFY(!dialog_kit::panelTerbuka().isEmpty());
    auto* yaBiasa = dialog_kit::panelTerbuka().back()->findChild<QPushButton*>(QStringLiteral("tombolYa"));
    QVERIFY(yaBiasa && !tombol::bahaya(yaBiasa));
    QTRY_VERIFY(yaBiasa->isVisible());
    QCOMPARE(piksel(yaBiasa, QPoint(8, yaBiasa->height() / 2)).rgb(), theme::c(theme::warna::primer).rgb());
    // Closing without pressing a button answers false, so a caller that acts on true does nothing
    // when the question is dismissed.
    dialog_kit::panelTerbuka().back()->tutup(QVariant());
    QTRY_VERIFY(biasa->selesai);
    QCOMPARE(*biasa->hasil, false);
}

// ---- cards ----

void TstKitRakit::pilStatus()
{
    auto* pil = new PilStatus(QStringLiteral("DISETUJUI"), theme::c(theme::warna::statusHijau));
    isi_->addWidget(pil, 0, Qt::AlignLeft);
    QTRY_VERIFY(pil->isVisible());
    QVERIFY(pil->font().bold());
    QCOMPARE(pil->warna(), theme::c(theme::warna::statusHijau));
    // Drawn over the page: fully rounded, so the corner shows the page; the rounded end shows the colour at 12 %.
    const QImage img = jendela_->grab(QRect(pil->mapTo(jendela_.get(), QPoint(0, 0)), pil->size())).toImage();
    const QColor latar = jendela_->palette().color(QPalette::Window);
    QCOMPARE(img.pixelColor(0, 0).rgb(), latar.rgb());
    const int t = pil->height() / 2;
    // Three pixels from the left end at half height lies within the rounded end and before the
    // text.
    const QColor isi = img.pixelColor(QPoint(3, t) * jendela_->devicePixelRatio());
    const QColor hijau = theme::c(theme::warna::statusHijau);
    // The expected channel at 12 % cover: a status value of 100 over a page value of 200 gives 12
    // + 176 = 188. The checks allow a difference of 3 for rounding while painting.
    const auto campur = [](int a, int b) {
        return qRound(a * 0.12 + b * 0.88);
    };
    QVERIFY2(std::abs(isi.red() - campur(hijau.red(), latar.red())) <= 3, qPrintable(isi.name()));
    QVERIFY2(std::abs(isi.green() - campur(hijau.green(), latar.green())) <= 3, qPrintable(isi.name()));
    QVERIFY2(std::abs(isi.blue() - campur(hijau.blue(), latar.blue())) <= 3, qPrintable(isi.name()));
}

void TstKitRakit::kartuBaris()
{
    int dibuka = 0;
    int dihapus = 0;
    auto* hapus = tombol::buat(QStringLiteral("Hapus"), tombol::Gaya::Text);
    hapus->setObjectName(QStringLiteral("tombolHapus"));
    connect(hapus, &QPushButton::clicked, this, [&] { ++dihapus; });
    auto* catatan = new QLabel(QStringLiteral("2 catatan"));
    // The builder's calls collect the parts and buat() makes the card. Lines with no value are
    // skipped by the builder, so callers can pass fields that may be empty without testing them
    // first.
    NeuCard* kartu = KartuBaris(QStringLiteral("RQ/2025/001"))
                         .status(QStringLiteral("MENUNGGU"), theme::c(theme::warna::statusOranye))
                         .baris(QStringLiteral("Tanggal"), QStringLiteral("07/03/2025"))
                         .baris(QString())                           // left out
                         .baris(QStringLiteral("Sumber"), QString()) // left out
                         .baris(QStringLiteral("Konsumsi rapat"))
                         .jumlah(1500000)
                         .aksi(hapus)
                         .catatan(catatan)
                         .saatDiklik([&] { ++dibuka; })
                         .buat();
    isi_->addWidget(kartu);
    QCOMPARE(kartu->findChild<QLabel*>(QStringLiteral("kartuJudul"))->text(), QStringLiteral("RQ/2025/001"));
    QCOMPARE(kartu->findChild<PilStatus*>()->text(), QStringLiteral("MENUNGGU"));
    QStringList detail;
    for (auto* l : kartu->findChildren<QLabel*>(QStringLiteral("kartuDetail")))
        detail << l->text();
    // Four lines were given and two remain. A label with a value is joined by a colon, while a
    // text given alone stands as it is, and the order of the calls is kept.
    QCOMPARE(detail, (QStringList{QStringLiteral("Tanggal: 07/03/2025"), QStringLiteral("Konsumsi rapat")}));
    auto* jumlah = kartu->findChild<QLabel*>(QStringLiteral("kartuJumlah"));
    QCOMPARE(jumlah->text(), QStringLiteral("Rp1.500.000"));
    QVERIFY(jumlah->font().weight() >= QFont::Bold);
    QCOMPARE(kartu->footer(), catatan);
    QVERIFY(kartu->findChild<QWidget*>(QStringLiteral("kartuAksi"))->isAncestorOf(hapus));

    QTRY_VERIFY(hapus->isVisible());
    QTest::mouseClick(hapus, Qt::LeftButton);
    QCOMPARE(dihapus, 1);
    QCOMPARE(dibuka, 0); // the button's click does not open the card
    // The title is a plain label inside the card. The click has to pass through it to the card, so
    // the card opens wherever it is pressed apart from its own controls.
    QTest::mouseClick(kartu->findChild<QLabel*>(QStringLiteral("kartuJudul")), Qt::LeftButton);
    QCOMPARE(dibuka, 1);
}

// ---- forms ----

void TstKitRakit::formSimpan_data()
{
    // The column follows the save convention: no value is success, a text is the refusal.
    QTest::addColumn<std::optional<QString>>("jawaban");
    QTest::newRow("berhasil") << std::optional<QString>();
    QTest::newRow("ditolak") << std::optional<QString>(QStringLiteral("Judul wajib diisi"));
}

void TstKitRakit::formSimpan()
{
    QFETCH(std::optional<QString>, jawaban);
    Gerbang g;
    auto* hal = new HalamanForm(QStringLiteral("Buat Request"));
    auto* kolom = new QLineEdit;
    hal->tambah(kolom);
    hal->setSimpan([&g, jawaban] { return g.tahanSimpan(jawaban); });
    isi_->addWidget(hal);
    QSignalSpy tersimpan(hal, &HalamanForm::tersimpan);
    kolom->setText(QStringLiteral("Konsumsi"));
    // A message from an earlier try. It must be gone as soon as the new save starts, before any
    // answer arrives, or the user would take it for the new result.
    hal->setError(QStringLiteral("pesan lama"));
    hal->tombolSimpan()->click();
    QVERIFY(hal->banner()->kosong()); // a new try clears the old message
    emit g.lepas();
    QTRY_VERIFY(!hal->sibuk());
    // The signal stands for a completed save and is what a page would act on. After a refusal it
    // must not be sent, because the form stays open.
    QCOMPARE(tersimpan.size(), jawaban ? 0 : 1);
    QCOMPARE(hal->banner()->teks(), jawaban.value_or(QString()));
    QCOMPARE(kolom->text(), QStringLiteral("Konsumsi")); // nothing typed is lost
    QVERIFY(hal->tombolSimpan()->isEnabled());
}

// A form opened again while its record's save runs elsewhere keeps its save button held after its own load: the
// load ending does not free a save that would send the record a second time.
void TstKitRakit::formMuatSaatKunciBerjalan()
{
    AksiBerjalan set;
    Gerbang g;
    auto* hal = new HalamanForm(QStringLiteral("Tambah Aset"));
    hal->setSimpan([&g] { return g.tahanSimpan(std::nullopt); });
    // Ties the form to a key in a shared set, so a save started from an earlier page holds this
    // form's button as well.
    hal->setBerjalan(set, QStringLiteral("aset:baru"));
    isi_->addWidget(hal);
    QVERIFY(set.mulai(QStringLiteral("aset:baru"))); // the save of the page closed meanwhile
    QVERIFY(!hal->tombolSimpan()->isEnabled());
    // Now there are two independent reasons for the button to be off: the form is busy and the key
    // runs. Each may lift its own hold without touching the other's.
    hal->setSibuk(true); // the form's options load
    QVERIFY(!hal->tombolSimpan()->isEnabled());
    hal->setSibuk(false);
    QVERIFY(!hal->tombolSimpan()->isEnabled());
    // Calls save directly, past the disabled button, as another caller in code could. It returns
    // false at once and the send count stays 0, so the protection doesn't depend on the button's
    // state.
    auto simpan = kit_tes::mulai(hal->simpan());
    QVERIFY(simpan->selesai);
    QCOMPARE(*simpan->hasil, false);
    QCOMPARE(g.dipanggil, 0);
    set.selesai(QStringLiteral("aset:baru"));
    QVERIFY(hal->tombolSimpan()->isEnabled());
    // Held by the load alone, it is freed when the load is in.
    hal->setSibuk(true);
    QVERIFY(!hal->tombolSimpan()->isEnabled());
    hal->setSibuk(false);
    QVERIFY(hal->tombolSimpan()->isEnabled());
}

void TstKitRakit::formSibukDanPratinjau()
{
    Gerbang g;
    auto* hal = new HalamanForm(QStringLiteral("Buat Permintaan Dana"), QStringLiteral("Kirim"));
    auto* kolom = new QLineEdit;
    hal->tambah(kolom);
    hal->setSimpan([&g] { return g.tahanSimpan(std::nullopt); });
    isi_->addWidget(hal);
    QCOMPARE(hal->tombolSimpan()->text(), QStringLiteral("Kirim"));
    // Until the gate opens the form is busy: the button shows its loading state and the fields are
    // disabled, so what is being sent can't be changed on screen meanwhile.
    auto pertama = kit_tes::mulai(hal->simpan());
    QVERIFY(hal->sibuk());
    QVERIFY(hal->tombolSimpan()->memuat());
    QVERIFY(!hal->tombolSimpan()->isEnabled());
    QVERIFY(!kolom->isEnabled());
    auto kedua = kit_tes::mulai(hal->simpan());
    QVERIFY(kedua->selesai);
    // The second call is turned down immediately instead of being queued behind the first; the
    // single count below confirms it.
    QCOMPARE(*kedua->hasil, false); // one click, one write
    QCOMPARE(g.dipanggil, 1);
    emit g.lepas();
    QTRY_VERIFY(pertama->selesai);
    QCOMPARE(*pertama->hasil, true);
    QVERIFY(kolom->isEnabled());

    // With a live preview the form column and the preview share the page.
    auto* pratinjau = new QLabel(QStringLiteral("pratinjau"));
    // Set after the fields and the save button already exist. The form has to move them into the
    // shared container, which the three ancestor checks confirm, and must not lose what was added
    // before.
    hal->setPratinjau(pratinjau);
    auto* berdua = hal->findChild<FormDenganPratinjau*>();
    QVERIFY(berdua);
    QVERIFY(berdua->isAncestorOf(kolom));
    QVERIFY(berdua->isAncestorOf(hal->tombolSimpan()));
    QVERIFY(berdua->isAncestorOf(pratinjau));
    // Wide enough for the form and its preview to stand side by side. The layout reacts to the
    // resize event, hence the wait on the next line.
    jendela_->resize(1000, 600);
    QTRY_VERIFY(berdua->berdampingan());
}

void TstKitRakit::urutanTab_data()
{
    QTest::addColumn<QString>("wadah");
    QTest::newRow("halaman form") << "halaman";
    QTest::newRow("halaman form dengan pratinjau") << "pratinjau";
    QTest::newRow("form dengan pratinjau") << "berdua";
    QTest::newRow("dialog") << "dialog";
}

// Fields made or added out of their place on screen are still tabbed through as they stand: a field inserted
// between two others after they were added, and a row of two whose right field was made first.
void TstKitRakit::urutanTab()
{
    QFETCH(QString, wadah);
    jendela_->resize(1100, 700);
    auto* a = new QLineEdit;
    auto* c = new QLineEdit;
    auto* baris = new QWidget;
    // Made and given its parent before the left field, so Qt's own tab chain, which follows that
    // order, would visit right before left. The container must put the chain in the order seen on
    // screen.
    auto* e = new KolomTeks(QStringLiteral("Kanan"));
    e->setParent(baris);
    auto* d = new KolomTeks(QStringLiteral("Kiri"));
    d->setParent(baris);
    auto* lb = new QHBoxLayout(baris);
    lb->setContentsMargins(0, 0, 0, 0);
    lb->addWidget(d);
    lb->addWidget(e);

    QVBoxLayout* kolom = nullptr;
    QWidget* sesudah = nullptr; // what Tab reaches after the last field, where the container promises it
    if (wadah == QLatin1String("halaman") || wadah == QLatin1String("pratinjau")) {
        auto* hal = new HalamanForm(QStringLiteral("Uji"));
        hal->tambah(a);
        hal->tambah(c);
        hal->tambah(baris);
        isi_->addWidget(hal);
        // The preview is a field that takes focus, on purpose. After the last form field Tab must
        // still reach the save button and not wander into the preview.
        if (wadah == QLatin1String("pratinjau"))
            hal->setPratinjau(new QLineEdit(QStringLiteral("pratinjau")));
        kolom = hal->isi();
        sesudah = hal->tombolSimpan();
    } else if (wadah == QLatin1String("berdua")) {
        auto* bagian = new QWidget;
        kolom = new QVBoxLayout(bagian);
        kolom->addWidget(a);
        kolom->addWidget(c);
        kolom->addWidget(baris);
        isi_->addWidget(new FormDenganPratinjau({bagian}, new QLabel(QStringLiteral("pratinjau"))));
    } else {
        auto* panel = new dialog_kit::Panel(jendela_.get(), QStringLiteral("Uji"), dialog_kit::Bentuk::Dialog);
        panel->isi()->addWidget(a);
        panel->isi()->addWidget(c);
        panel->isi()->addWidget(baris);
        // The first button added is the one expected after the last field, so Tab should land on
        // cancel here and not on save.
        sesudah = panel->tambahTombol(tombol::buat(QStringLiteral("Batal"), tombol::Gaya::Text), QVariant(false));
        panel->tambahTombol(tombol::buat(QStringLiteral("Simpan"), tombol::Gaya::Filled), QVariant(true));
        panel->tampil();
        kolom = panel->isi();
    }
    // Made last, shown second.
    auto* b = new QLineEdit;
    // Index 1 puts it between the first two fields although it was created after all the others.
    // The container has to notice fields inserted straight into its layout, not only those added
    // through its own methods.
    kolom->insertWidget(1, b);
    jendela_->activateWindow();
    // Keyboard focus needs an active window. Without this wait the key presses could arrive while
    // no widget has the focus.
    QVERIFY(QTest::qWaitForWindowActive(jendela_.get()));
    // The visual order that Tab has to follow. KolomTeks wraps a line edit, and it is the inner
    // edit that holds the focus.
    const QList<QWidget*> maju{a, b, c, d->lineEdit(), e->lineEdit()};
    QTRY_VERIFY(std::all_of(maju.begin(), maju.end(), [](QWidget* w) { return w->isVisible(); }));
    // Waits until the layout has placed the late field below the first. Before that both could
    // share a position, and an order based on position would mean nothing.
    QTRY_VERIFY(b->mapTo(jendela_.get(), QPoint()).y() > a->mapTo(jendela_.get(), QPoint()).y());
    a->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), a);
    for (qsizetype i = 1; i < maju.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), maju.at(i));
    }
    // Steps onto the button and back again, so both branches go on with the focus in the last
    // field. The backward loop relies on that.
    if (sesudah) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), sesudah);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), maju.back());
    }
    // Begins at the last but one, since the last field already has the focus: with five fields it
    // visits indexes 3, 2, 1 and 0.
    for (qsizetype i = maju.size() - 2; i >= 0; --i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), maju.at(i));
    }
    // The dialog row leaves its panel open; it is closed here so that it isn't counted among the
    // open panels of a later test.
    for (dialog_kit::Panel* p : dialog_kit::panelTerbuka())
        p->tutup(QVariant());
}

void TstKitRakit::editorBaris_data()
{
    QTest::addColumn<int>("minimal");
    // A maximum of 0 means no upper limit, not that no rows are allowed.
    QTest::addColumn<int>("maksimal");
    QTest::newRow("satu sampai tiga") << 1 << 3;
    QTest::newRow("dua sampai dua") << 2 << 2;
    QTest::newRow("nol tanpa batas") << 0 << 0;
}

void TstKitRakit::editorBaris()
{
    QFETCH(int, minimal);
    QFETCH(int, maksimal);
    auto* ed = new EditorBaris([](int) { return new QLineEdit; }, minimal, maksimal);
    isi_->addWidget(ed);
    // The editor starts with the minimum number of rows, so a form that needs at least one line
    // shows it without a click.
    QCOMPARE(ed->jumlah(), minimal);
    // Without a limit the test adds up to 5 rows, enough to show that the add button stays
    // enabled.
    const int batas = maksimal > 0 ? maksimal : 5;
    while (ed->jumlah() < batas)
        QVERIFY(ed->tambahBaris());
    if (maksimal > 0) {
        QVERIFY(!ed->tombolTambah()->isEnabled());
        QVERIFY(!ed->tambahBaris());
        QCOMPARE(ed->jumlah(), maksimal);
    } else {
        QVERIFY(ed->tombolTambah()->isEnabled());
    }
    // Remove down to the minimum: the last rows that must stay cannot be removed.
    while (ed->jumlah() > minimal) {
        QVERIFY(ed->tombolHapus(0)->isEnabled());
        // Index 0 is removed each time because the remaining rows move up. For "dua sampai dua"
        // this loop doesn't run at all: the minimum equals the maximum, so neither adding nor
        // removing is possible.
        ed->tombolHapus(0)->click();
    }
    QCOMPARE(ed->jumlah(), minimal);
    for (int i = 0; i < ed->jumlah(); ++i)
        QVERIFY(!ed->tombolHapus(i)->isEnabled());
    QVERIFY(!ed->hapusBaris(0));
    QCOMPARE(ed->tombolTambah()->isEnabled(), maksimal == 0 || minimal < maksimal);
    // Resetting clamps the count to the limits: 99 becomes 3 or 2 in the limited rows and stays 99
    // without a limit, and -1 becomes the minimum.
    ed->aturUlang(99);
    QCOMPARE(ed->jumlah(), maksimal > 0 ? maksimal : 99);
    ed->aturUlang(-1);
    QCOMPARE(ed->jumlah(), minimal);
}

void TstKitRakit::editorBarisBerubah()
{
    auto* ed = new EditorBaris(
        [](int) {
            // The field lies inside a wrapper, so the editor has to find inputs nested in a row to
            // report their changes. Watching the row widget alone would miss them.
            auto* w = new QWidget;
            auto* l = new QHBoxLayout(w);
            l->addWidget(new QLineEdit);
            return w;
        },
        1, 0);
    isi_->addWidget(ed);
    QSignalSpy berubah(ed, &EditorBaris::berubah);
    ed->tombolTambah()->click();
    QCOMPARE(berubah.size(), 1);
    ed->baris(1)->findChild<QLineEdit*>()->setText(QStringLiteral("250000"));
    QCOMPARE(berubah.size(), 2);
    QLineEdit* pertama = ed->baris(0)->findChild<QLineEdit*>();
    pertama->setText(QStringLiteral("Snack"));
    ed->tombolHapus(1)->click();
    // One signal for each step: row added, amount typed, item typed, row removed. The total is 4.
    QCOMPARE(berubah.size(), 4);
    QCOMPARE(ed->jumlah(), 1);
    // Removing index 1 must leave the text of row 0. This guards against buttons that act on a
    // wrong or outdated row number.
    QCOMPARE(ed->baris(0)->findChild<QLineEdit*>()->text(), QStringLiteral("Snack")); // the right row went
}

// ---- hubs and controls ----

void TstKitRakit::halamanTab()
{
    auto* hal = new HalamanTab(QStringLiteral("Persetujuan"));
    hal->tambahTab(new QWidget, QStringLiteral("Menunggu"));
    hal->tambahTab(new QWidget, QStringLiteral("Riwayat"));
    isi_->addWidget(hal);
    hal->setJumlah(0, 3);
    QCOMPARE(hal->teksTab(0), QStringLiteral("Menunggu (3)"));
    // The label without its count is kept separately, so the new number replaces the old one.
    // Building on the text shown would give "Menunggu (3) (12)".
    hal->setJumlah(0, 12);
    QCOMPARE(hal->teksTab(0), QStringLiteral("Menunggu (12)")); // replaced, never appended twice
    hal->setJumlah(0, std::nullopt);
    QCOMPARE(hal->teksTab(0), QStringLiteral("Menunggu"));
    // Zero is a known count and is shown, while an empty optional means there is no count and
    // removes the brackets. Callers should not use 0 to say "unknown".
    hal->setJumlah(1, 0);
    QCOMPARE(hal->teksTab(1), QStringLiteral("Riwayat (0)"));
    QCOMPARE(hal->label(1), QStringLiteral("Riwayat"));
    QSignalSpy tab(hal, &HalamanTab::tabBerubah);
    hal->setIndeksSekarang(1);
    QCOMPARE(tab.size(), 1);
}

void TstKitRakit::tileLipat()
{
    auto* isi = new QLabel(QStringLiteral("Rincian"));
    auto* tile = new TileLipat(QStringLiteral("Maret 2025"), QStringLiteral("4 transaksi"), isi);
    isi_->addWidget(tile);
    QSignalSpy dibuka(tile, &TileLipat::dibuka);
    QTRY_VERIFY(tile->kepala()->isVisible());
    QVERIFY(!isi->isVisible());
    QTest::mouseClick(tile->kepala(), Qt::LeftButton);
    QVERIFY(tile->terbuka());
    QTRY_VERIFY(isi->isVisible());
    tile->kepala()->setFocus();
    // The header must also work from the keyboard: Space closes what the mouse click opened. The
    // two signals then carry true and false, the state after each change.
    QTest::keyClick(tile->kepala(), Qt::Key_Space);
    QVERIFY(!tile->terbuka());
    QVERIFY(!isi->isVisible());
    QCOMPARE(dibuka.size(), 2);
    QCOMPARE(dibuka.at(0).at(0).toBool(), true);
    QCOMPARE(dibuka.at(1).at(0).toBool(), false);
}

void TstKitRakit::saklarServer()
{
    auto* s = new SaklarServer(QStringLiteral("Aktif"));
    isi_->addWidget(s, 0, Qt::AlignLeft);
    QSignalSpy minta(s, &SaklarServer::dimintaUbah);
    QTRY_VERIFY(s->isVisible());
    // The knob sits at the right end of the track only when on.
    const auto kenopKanan = [s] {
        return piksel(s, QPoint(34, s->height() / 2)).rgb() == QColor(Qt::white).rgb();
    };
    QVERIFY(!kenopKanan());
    QTest::mouseClick(s, Qt::LeftButton);
    QCOMPARE(minta.size(), 1);
    // The signal carries the wanted state, the opposite of the present one: true when pressed
    // while off and, further down, false when pressed while on.
    QCOMPARE(minta.at(0).at(0).toBool(), true);
    QVERIFY(!s->nyala()); // snaps back: only the server moves it
    QVERIFY(!kenopKanan());
    // Only this call moves the knob. A handler of the signal has to send the change and then set
    // the state from the answer; if the request fails, nothing needs to be undone on screen.
    s->setNyala(true); // the reload answered
    QVERIFY(kenopKanan());
    s->setFocus();
    QTest::keyClick(s, Qt::Key_Space);
    QCOMPARE(minta.size(), 2);
    QCOMPARE(minta.at(1).at(0).toBool(), false);
    QVERIFY(s->nyala());
    // While the request runs the switch takes no clicks.
    AksiBerjalan set;
    // The switch itself is bound here, not a card with buttons, so the set must handle controls
    // other than push buttons.
    set.ikat(s, QStringLiteral("saklar"));
    set.mulai(QStringLiteral("saklar"));
    QTest::mouseClick(s, Qt::LeftButton);
    QCOMPARE(minta.size(), 2);
    set.selesai(QStringLiteral("saklar"));
    QVERIFY(s->isEnabled());
}

void TstKitRakit::pilihanSegmen()
{
    auto* seg = new PilihanSegmen(
        {{QStringLiteral("BELI"), QStringLiteral("Beli")}, {QStringLiteral("BAYAR"), QStringLiteral("Bayar")}});
    isi_->addWidget(seg);
    // The first segment is chosen from the start, so a screen has a valid code before the user
    // touches anything.
    QCOMPARE(seg->kode(), std::optional<QString>(QStringLiteral("BELI")));
    QSignalSpy berubah(seg, &PilihanSegmen::berubah);
    QSignalSpy diklik(seg, &PilihanSegmen::diklik);
    QTRY_VERIFY(seg->tombol(QStringLiteral("BELI"))->isVisible());
    QTest::mouseClick(seg->tombol(QStringLiteral("BELI")), Qt::LeftButton);
    // Two signals with different meanings: berubah() tells of a new choice, diklik() of any press.
    // After the press on the chosen segment they stand at 0 and 1, after the press on the other
    // one at 1 and 2.
    QCOMPARE(berubah.size(), 0);
    QCOMPARE(diklik.size(), 1); // a click on the chosen segment is reported too
    QVERIFY(seg->tombol(QStringLiteral("BELI"))->isChecked());
    QTest::mouseClick(seg->tombol(QStringLiteral("BAYAR")), Qt::LeftButton);
    QCOMPARE(berubah.size(), 1);
    QCOMPARE(berubah.at(0).at(0).toString(), QStringLiteral("BAYAR"));
    QCOMPARE(diklik.size(), 2);
    seg->pilih(QStringLiteral("BELI"));
    QCOMPARE(berubah.size(), 1); // set by the screen: no signal
    QCOMPARE(seg->kode(), std::optional<QString>(QStringLiteral("BELI")));
    // An unknown code leaves the choice alone, so a value that isn't among the segments can't
    // leave the control with nothing chosen.
    seg->pilih(QStringLiteral("TIDAK_ADA"));
    QCOMPARE(seg->kode(), std::optional<QString>(QStringLiteral("BELI")));
}

void TstKitRakit::seksiDaftar()
{
    // The rows alternate between two months and mix amount types: a number, a number as text, and
    // a text that is no number. The last counts as 0, so February sums to 2500.
    const std::vector<Json> baris = {
        Json{{"bulan", "Maret"}, {"nominal", 1000}},
        Json{{"bulan", "Februari"}, {"nominal", "2500"}},
        Json{{"bulan", "Maret"}, {"nominal", 2000}},
        Json{{"bulan", "Februari"}, {"nominal", "x"}},
    };
    const auto seksi = seksi_daftar::kelompokkan(
        baris, [](const Json& b) { return json::teks(b, "bulan"); },
        [](const Json& b) { return json::angka(b, "nominal"); });
    QCOMPARE(seksi.size(), std::size_t(2));
    QCOMPARE(seksi[0].judul, QStringLiteral("Maret")); // in the order first met
    QCOMPARE(seksi[0].baris.size(), std::size_t(2));
    QCOMPARE(seksi[0].jumlah, 3000.0);
    QCOMPARE(seksi[1].jumlah, 2500.0);
    const auto rata = seksi_daftar::ratakan(seksi);
    // Two headers and four rows make six entries: the March header at 0 with its rows at 1 and 2,
    // then the February header at 3 with its rows at 4 and 5.
    QCOMPARE(rata.size(), std::size_t(6));
    QVERIFY(seksi_daftar::kepala(rata[0]));
    QVERIFY(!seksi_daftar::kepala(rata[1]));
    QVERIFY(seksi_daftar::kepala(rata[3]));
    QVERIFY(!seksi_daftar::kepala(Json{{"_seksi", 5}})); // a server row never passes for a header
    // The header is made without a parent here, so the test has to own it.
    std::unique_ptr<QWidget> kepala(seksi_daftar::buatKepala(rata[0]));
    QCOMPARE(kepala->findChild<QLabel*>(QStringLiteral("judulSeksi"))->text(), QStringLiteral("Maret"));
    QCOMPARE(kepala->findChild<QLabel*>(QStringLiteral("jumlahSeksi"))->text(), QStringLiteral("2 item · Rp3.000"));
}

void TstKitRakit::kolomCari()
{
    // Six chips are more than a page 320 wide can show, which the scroll check below depends on.
    auto* cari =
        new KolomCari(QStringLiteral("Cari nomor..."), {{QStringLiteral("A"), QStringLiteral("Menunggu")},
                                                        {QStringLiteral("B"), QStringLiteral("Disetujui")},
                                                        {QStringLiteral("C"), QStringLiteral("Ditolak")},
                                                        {QStringLiteral("D"), QStringLiteral("Dibayar sebagian")},
                                                        {QStringLiteral("E"), QStringLiteral("Lunas")},
                                                        {QStringLiteral("F"), QStringLiteral("Dibatalkan")}});
    isi_->addWidget(cari);
    jendela_->resize(320, 400);
    QSignalSpy dicari(cari, &KolomCari::cari);
    QTRY_VERIFY(cari->lineEdit()->isVisible());
    QTest::keyClicks(cari->lineEdit(), QStringLiteral(" RQ/7 "));
    QCOMPARE(dicari.size(), 0); // waits for the pause
    QTRY_COMPARE(dicari.size(), 1);
    // The text is trimmed before it is reported: " RQ/7 " is searched as "RQ/7". Several key
    // presses led to one signal.
    QCOMPARE(dicari.at(0).at(0).toString(), QStringLiteral("RQ/7"));
    QTest::keyClick(cari->lineEdit(), Qt::Key_Return);
    QCOMPARE(dicari.size(), 1); // the same text is not searched twice
    // The first Backspace takes the trailing space and the second takes the 7. That leaves " RQ/",
    // reported as "RQ/".
    QTest::keyClick(cari->lineEdit(), Qt::Key_Backspace);
    QTest::keyClick(cari->lineEdit(), Qt::Key_Backspace);
    // Enter does not wait for the typing pause, so the count below can be compared without a
    // retry.
    QTest::keyClick(cari->lineEdit(), Qt::Key_Return);
    QCOMPARE(dicari.size(), 2); // Enter searches at once
    QCOMPARE(dicari.at(1).at(0).toString(), QStringLiteral("RQ/"));
    // The chips scroll sideways inside a narrow page instead of widening it.
    QTRY_VERIFY(cari->gulirChip()->horizontalScrollBar()->maximum() > 0);
    QVERIFY(cari->width() <= 320);
    QSignalSpy chip(cari, &KolomCari::chipBerubah);
    // Choosing chips from code does report the change, unlike PilihanSegmen::pilih(), which stays
    // silent. Code that restores a filter has to expect the signal.
    cari->chip()->pilih({QStringLiteral("B")});
    QVERIFY(!chip.isEmpty());
    QCOMPARE(chip.last().at(0).toStringList(), QStringList{QStringLiteral("B")});
    QCOMPARE(cari->terpilih(), QStringList{QStringLiteral("B")});
}

void TstKitRakit::presetPeriode_data()
{
    using P = PilihPeriode::Preset;
    QTest::addColumn<QDate>("hari");
    QTest::addColumn<P>("preset");
    QTest::addColumn<QDate>("dari");
    QTest::addColumn<QDate>("sampai");
    QTest::newRow("hari ini") << QDate(2025, 3, 7) << P::HariIni << QDate(2025, 3, 7) << QDate(2025, 3, 7);
    QTest::newRow("minggu dari senin") << QDate(2025, 3, 7) << P::MingguIni << QDate(2025, 3, 3) << QDate(2025, 3, 9);
    // A Sunday closes the week that began on the Monday before it: 9 March 2025 belongs to 3 to 9
    // March. Counting weeks from Sunday would give 9 to 15 March instead.
    QTest::newRow("minggu pada hari minggu")
        << QDate(2025, 3, 9) << P::MingguIni << QDate(2025, 3, 3) << QDate(2025, 3, 9);
    QTest::newRow("bulan kabisat") << QDate(2024, 2, 10) << P::BulanIni << QDate(2024, 2, 1) << QDate(2024, 2, 29);
    // Going back from January must also change the year, so the result lies in December 2024.
    QTest::newRow("bulan lalu dari januari")
        << QDate(2025, 1, 31) << P::BulanLalu << QDate(2024, 12, 1) << QDate(2024, 12, 31);
    // The day 31 doesn't exist in the month before. The range must still cover the whole of
    // February, from 1 to 28, and not spill into March.
    QTest::newRow("bulan lalu dari 31 maret")
        << QDate(2025, 3, 31) << P::BulanLalu << QDate(2025, 2, 1) << QDate(2025, 2, 28);
    QTest::newRow("tahun ini") << QDate(2025, 6, 15) << P::TahunIni << QDate(2025, 1, 1) << QDate(2025, 12, 31);
}

void TstKitRakit::presetPeriode()
{
    QFETCH(QDate, hari);
    QFETCH(PilihPeriode::Preset, preset);
    QFETCH(QDate, dari);
    QFETCH(QDate, sampai);
    // Today's date comes from a function given to the widget, so the results don't depend on the
    // day the test runs.
    auto* p = new PilihPeriode([hari] { return hari; });
    isi_->addWidget(p);
    QSignalSpy spy(p, &PilihPeriode::periodeBerubah);
    p->terapkan(preset);
    QCOMPARE(p->rentang()->dari()->tanggal(), std::optional<QDate>(dari));
    QCOMPARE(p->rentang()->sampai()->tanggal(), std::optional<QDate>(sampai));
    // Both ends of the range change, yet one signal reports them together. Two signals would make
    // a listening page load twice, the first time with a mixed range.
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(0).toDate(), dari);
    QCOMPARE(spy.at(0).at(1).toDate(), sampai);
}

void TstKitRakit::pilihBulan()
{
    auto* p = new PilihPeriode([] { return QDate(2025, 1, 15); });
    isi_->addWidget(p);
    QSignalSpy spy(p, &PilihPeriode::periodeBerubah);
    // The preset chips fill the range too.
    p->preset()->pilih({QStringLiteral("bulan")});
    QCOMPARE(p->rentang()->sampai()->iso(), QStringLiteral("2025-01-31"));
    // The month menu lists the last 24 months, newest first.
    const auto aksi = p->menuBulan()->actions();
    // With January 2025 as today, 24 entries reach back to February 2023. The second entry already
    // lies in the year before, which checks the step across the year.
    QCOMPARE(aksi.size(), 24);
    QCOMPARE(aksi.front()->text(), QStringLiteral("Januari 2025"));
    QCOMPARE(aksi.at(1)->text(), QStringLiteral("Desember 2024"));
    aksi.at(1)->trigger();
    QCOMPARE(p->rentang()->dari()->iso(), QStringLiteral("2024-12-01"));
    QCOMPARE(p->rentang()->sampai()->iso(), QStringLiteral("2024-12-31"));
    QVERIFY(p->preset()->terpilih().isEmpty()); // a month is no preset
    // One signal for the preset and one for the month. Clearing the chips after choosing a month
    // must not be reported as a further change.
    QCOMPARE(spy.size(), 2);
    // A date set by hand leaves the presets too, and is reported.
    p->preset()->pilih({QStringLiteral("tahun")});
    // The year preset had set the end to 31 December 2025. Changing one end by hand makes the
    // range fit no preset, so the chip is released; the preset and this change bring the count to
    // 4.
    p->rentang()->sampai()->setTanggal(QDate(2025, 2, 1));
    QVERIFY(p->preset()->terpilih().isEmpty());
    QCOMPARE(spy.size(), 4);
}

void TstKitRakit::tombolMelayang()
{
    auto* tab = new Tab;
    auto* daftarA = new DaftarKartu;
    auto* daftarB = new DaftarKartu;
    tab->addTab(daftarA, QStringLiteral("A"));
    tab->addTab(daftarB, QStringLiteral("B"));
    isi_->addWidget(tab);
    auto* fab = new TombolMelayang(jendela_.get(), QStringLiteral("Buat Pot"), QStringLiteral("add"));
    // Read before the button is attached, so the second list can be compared with its original
    // padding while it isn't the current tab.
    const int bawahAsli = daftarB->padding().bottom();
    fab->ikutiTab(tab);
    QCOMPARE(daftarA->padding().bottom(), fab->ruang());
    QCOMPARE(daftarB->padding().bottom(), bawahAsli);
    tab->setCurrentIndex(1);
    QCOMPARE(daftarB->padding().bottom(), fab->ruang()); // the room follows the tab
    // The room has to cover the button's height and the gaps around it, or the last card of a list
    // would stay hidden under the button even when scrolled to the end.
    QVERIFY(fab->ruang() >= 48 + 40);
    jendela_->resize(700, 500);
    // QRect::bottomRight() lies one pixel inside the true edge, so 21 stands for a gap of 20. The
    // wait allows the button to follow the window's new size.
    QTRY_COMPARE(fab->tombol()->geometry().bottomRight() + QPoint(21, 21),
                 QPoint(jendela_->width(), jendela_->height()));
}

void TstKitRakit::kolomSaran()
{
    Gerbang g;
    // The 2 is the least number of characters that triggers a question: "K" asks nothing, "K3"
    // does.
    auto* k = new KolomSaran(
        QStringLiteral("Judul Training"), [&g](QString t) { return g.saran(t); }, 2);
    isi_->addWidget(k);
    QSignalSpy diterima(k, &KolomSaran::saranDiterima);
    QTRY_VERIFY(k->lineEdit()->isVisible());
    QTest::keyClicks(k->lineEdit(), QStringLiteral("K"));
    QVERIFY(g.ditanya.isEmpty()); // too short to ask
    QTest::keyClicks(k->lineEdit(), QStringLiteral("3"));
    QCOMPARE(g.ditanya, QStringList{QStringLiteral("K3")});
    emit g.lepas();
    QTRY_COMPARE(diterima.size(), 1);
    QCOMPARE(k->saran(), (QStringList{QStringLiteral("K3 Dasar"), QStringLiteral("K3 Lanjut")}));
    // An answer for a field that is gone is dropped without touching it.
    QTest::keyClicks(k->lineEdit(), QStringLiteral("X"));
    QCOMPARE(g.ditanya.size(), 2);
    delete k;
    emit g.lepas();
    // The spy outlives the field and keeps its count, so it shows that the late answer raised no
    // further signal.
    QCOMPARE(diterima.size(), 1);
}

void TstKitRakit::bilahKemajuan_data()
{
    QTest::addColumn<double>("nilai");
    QTest::addColumn<double>("hasil");
    QTest::newRow("separuh") << 0.5 << 0.5;
    QTest::newRow("minus jadi nol") << -0.3 << 0.0;
    QTest::newRow("lebih dari penuh") << 1.7 << 1.0;
    // Comparisons with NaN are false, so a plain clamp can let it through, for example from a
    // division of 0 by 0. It has to be caught separately and shown as an empty bar.
    QTest::newRow("bukan angka") << std::numeric_limits<double>::quiet_NaN() << 0.0;
    // Infinity is not treated as "more than full": a value that isn't finite gives 0, whereas the
    // finite 1.7 gives 1.
    QTest::newRow("tak hingga") << std::numeric_limits<double>::infinity() << 0.0;
}

void TstKitRakit::bilahKemajuan()
{
    QFETCH(double, nilai);
    QFETCH(double, hasil);
    // Made on the stack without a parent and not shown, since the value is already limited on
    // construction and nothing needs painting.
    BilahKemajuan b(nilai, theme::c(theme::warna::statusBiru));
    QCOMPARE(b.nilai(), hasil);
}

void TstKitRakit::tileBungkus()
{
    int hapus = 0;
    auto* belakang = new QToolButton;
    belakang->setObjectName(QStringLiteral("hapus"));
    connect(belakang, &QToolButton::clicked, this, [&] { ++hapus; });
    TileDaftar* tile = TileDaftar::bungkus(nullptr, QStringLiteral("Snack rapat koordinasi bulanan divisi keuangan"),
                                           QStringLiteral("Rp250.000 · 07/03/2025"), belakang);
    QVERIFY(tile->terbungkus());
    isi_->addWidget(tile);
    // Too narrow for the long title on one line, so the tile has to wrap it and grow in height.
    // The last check compares that height with what the title needs at its present width.
    jendela_->resize(260, 400);
    QSignalSpy klik(tile, &TileDaftar::clicked);
    QTRY_VERIFY(belakang->isVisible());
    QTest::mouseClick(belakang, Qt::LeftButton);
    QCOMPARE(hapus, 1);
    QCOMPARE(klik.size(), 0);
    // Pressed near the left edge, away from the button at the other end, so the click belongs to
    // the tile itself.
    QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(20, tile->height() / 2));
    QCOMPARE(klik.size(), 1);
    QVERIFY(tile->labelJudul()->wordWrap());
    QVERIFY(tile->height() >= tile->labelJudul()->heightForWidth(tile->labelJudul()->width()));
}

void TstKitRakit::appBarKembali()
{
    NavUji nav;
    navigasi::pasang(jendela_.get(), &nav);
    auto* bar = new AppBar(QStringLiteral("Rincian"));
    isi_->addWidget(bar);
    auto* kembali = bar->findChild<QToolButton*>(QStringLiteral("appBarKembali"));
    // The arrow is decided when the bar is shown, so hiding and showing makes it ask the navigator
    // again. A change of the stack alone isn't expected to update a visible bar.
    bar->hide();
    bar->show();
    QVERIFY(!bar->tombolKembaliTampil()); // nothing underneath
    nav.tumpuk << QStringLiteral("/b");
    bar->hide();
    bar->show();
    QVERIFY(bar->tombolKembaliTampil());
    QTRY_VERIFY(kembali->isVisible());
    kembali->click();
    QCOMPARE(nav.pop_, 1); // pops by itself
    // A screen that handles the arrow itself is asked instead.
    nav.tumpuk << QStringLiteral("/b");
    int diminta = 0;
    // Connecting to the signal is enough to take over: the bar then leaves the navigator alone and
    // pop_ stays at 1. Any listener on this signal must therefore do the navigation itself.
    connect(bar, &AppBar::kembali, this, [&] { ++diminta; });
    kembali->click();
    QCOMPARE(diminta, 1);
    QCOMPARE(nav.pop_, 1);
    // A fixed choice wins over the navigator.
    bar->setTombolKembali(false);
    bar->hide();
    bar->show();
    QVERIFY(!bar->tombolKembaliTampil());
}

// Puts many of the kit's parts on one page and saves a picture for a person to look at. The test
// only checks that saving works; how the parts look is not compared.
void TstKitRakit::gambar()
{
    jendela_->resize(720, 900);
    auto* aksi = tombol::buat(QStringLiteral("Batalkan"), tombol::Gaya::Outlined);
    tombol::setBahaya(aksi);
    isi_->addWidget(KartuBaris(QStringLiteral("PD/2025/014"))
                        .status(QStringLiteral("DISETUJUI"), theme::c(theme::warna::statusHijau))
                        .baris(QStringLiteral("Minggu"), QStringLiteral("10/03/2025 - 16/03/2025"))
                        .jumlah(12500000)
                        .tambah(new BilahKemajuan(0.6, theme::c(theme::warna::statusBiru)))
                        .aksi(aksi)
                        .aksi(tombol::buat(QStringLiteral("Bayar"), tombol::Gaya::Filled))
                        .buat());
    auto* tab = new HalamanTab(QStringLiteral("Persetujuan"));
    tab->tambahTab(new QLabel(QStringLiteral("…")), QStringLiteral("Menunggu"));
    tab->tambahTab(new QLabel(QStringLiteral("…")), QStringLiteral("Riwayat"));
    tab->setJumlah(0, 4);
    isi_->addWidget(tab);
    isi_->addWidget(new PilihanSegmen({{QStringLiteral("BELI"), QStringLiteral("Beli")},
                                       {QStringLiteral("BAYAR"), QStringLiteral("Bayar")},
                                       {QStringLiteral("LAIN"), QStringLiteral("Lainnya")}}));
    auto* saklar = new SaklarServer(QStringLiteral("Aktif"));
    saklar->setNyala(true);
    isi_->addWidget(saklar);
    isi_->addWidget(new TileLipat(QStringLiteral("Maret 2025"), QStringLiteral("4 transaksi"),
                                  new QLabel(QStringLiteral("Rincian")), true));
    isi_->addWidget(new KolomCari(QStringLiteral("Cari..."), {{QStringLiteral("A"), QStringLiteral("Semua")},
                                                              {QStringLiteral("B"), QStringLiteral("Menunggu")}}));
    // A fixed date keeps the picture the same from one day to the next.
    isi_->addWidget(new PilihPeriode([] { return QDate(2025, 3, 7); }));
    isi_->addWidget(new EditorBaris([](int) { return new QLineEdit; }, 1, 5));
    QVERIFY(kit_tes::simpanGambar(jendela_.get(), QStringLiteral("kit_rakit")));
}

QTEST_MAIN(TstKitRakit)
#include "tst_kit_rakit.moc"
