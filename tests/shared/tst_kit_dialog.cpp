// Dialogs and sheets (awaited, dismissed by a click outside, answered by the test hooks), forms that keep their
// content when a save fails, the photo dialog, local documents, protected images and the selection sum.
#include "kit_tes.h"
#include "shared/terjemahan_qt.h"
#include "shared/warna.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/dokumen_lokal.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/foto_terproteksi.h"
#include "shared/widgets/hitung_pilih.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/pilih_foto.h"
#include "shared/widgets/sertifikat_pdf.h"
#include "shared/widgets/tombol.h"

#include <QBuffer>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>
#include <QVBoxLayout>
#include <QtTest>
#include <qcorosignal.h>
#include <qcorotimer.h>

#include <memory>
#include <optional>

using namespace std::chrono_literals;

namespace {

// Matches the exact text among visible buttons, so a button on a page or panel that is not shown
// yet is not found. Returns null when nothing matches.
QPushButton* tombolBerteks(QWidget* akar, const QString& teks)
{
    for (QPushButton* b : akar->findChildren<QPushButton*>())
        if (b->text() == teks && b->isVisible())
            return b;
    return nullptr;
}

// The panel's own window (the cover over the test window).
dialog_kit::Panel* panelTerakhir()
{
    // Null while no panel is open, so callers can poll this inside QTRY_VERIFY until a dialog
    // appears. With several panels open the last one in the list is taken.
    const auto p = dialog_kit::panelTerbuka();
    return p.isEmpty() ? nullptr : p.back();
}

// The save function behind the form tests. It records what a form sends and, after a short wait,
// answers from a queue: std::nullopt means saved, a text is the error the form must show. The
// coroutine uses the members again after its wait, so the object has to outlive a running save.
struct Simpanan : QObject {
    QStringList diterima;
    // Taken from the front in order. Once the queue is empty a save succeeds, so a test that
    // expects no failure can leave it unset.
    QList<std::optional<QString>> jawaban; // one per press
    QCoro::Task<std::optional<QString>> simpan(QString nilai)
    {
        // Recorded before the first suspension. QCoro tasks start running when called, so the
        // value is in the list as soon as the button press returns.
        diterima << nilai;
        // Keeps the save pending long enough for a test to look at the busy state right after the
        // press; an immediate answer would end that state inside click().
        co_await QCoro::sleepFor(10ms);
        co_return jawaban.isEmpty() ? std::nullopt : jawaban.takeFirst();
    }
};

// Encodes a small picture in memory, so no image file has to lie next to the test. A single colour
// makes a sampled pixel the same however the picture is scaled or cropped.
QByteArray pngKecil()
{
    QImage img(8, 4, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return b;
}

// Lives outside the tests because a fetch can end after the element that started it is deleted.
// Tests compare it with an earlier reading and never with a fixed number, since it keeps growing
// from row to row.
int usai = 0; // fetches whose wait has ended

// Counts the call in *hitung before the wait and in usai after it, which separates "a fetch was
// started" from "its reply arrived". isi is taken by value, so the bytes live in the coroutine
// itself and not in the caller's frame.
QCoro::Task<std::optional<QByteArray>> unduhSegera(std::optional<QByteArray> isi, int* hitung)
{
    ++*hitung;
    co_await QCoro::sleepFor(5ms);
    ++usai;
    co_return isi;
}

} // namespace

// QtTest runs each private slot as a test, and a slot ending in _data supplies the rows for the
// slot of the same name. init() and cleanup() run around every row, so each row starts with a
// fresh window and empty answer queues.
class TstKitDialog : public QObject {
    Q_OBJECT
private slots:
    // Set once before the first test, because the tests compare drawn pixels and message colours
    // with the theme's values.
    void initTestCase() { kit_tes::pasangTema(); }
    void init();
    void cleanup();
    void jawabanHook_data();
    void jawabanHook();
    void klikLuarSepertiBatal_data();
    void klikLuarSepertiBatal();
    void tombolKeyboard_data();
    void tombolKeyboard();
    void formGagalTetapTerbuka();
    void tombolDalamLembarBerwarna();
    void formHookTekanSimpan();
    void mintaTeksWajib();
    void fotoSeret_data();
    void fotoSeret();
    void fotoTigaSekaligusDanDialogFile();
    void dialogFileHilangBersamaJendela_data();
    void dialogFileHilangBersamaJendela();
    void panelHilangBersamaHalaman_data();
    void panelHilangBersamaHalaman();
    void tutupSaatSibukTanpaSisa();
    void dialogFileQtIndonesia_data();
    void dialogFileQtIndonesia();
    void terjemahanQt();
    void namaAman_data();
    void namaAman();
    void tulisAmanTanpaIzinJalan();
    void namaBerkasPdf_data();
    void namaBerkasPdf();
    void bukaPdfBase64();
    void dokumenLokal();
    void bukaHanyaDokumen_data();
    void bukaHanyaDokumen();
    void fotoTerproteksi_data();
    void fotoTerproteksi();
    void angkaTerpilih_data();
    void angkaTerpilih();
    void jumlahSen_data();
    void jumlahSen();
    void hitungPilihBar();
    void hitungPilihSebagian();
    void gambar();

private:
    // Parent of most dialogs here. dialogFileHilangBersamaJendela destroys it in mid-test; the
    // reset in cleanup() then finds it empty, which is harmless.
    std::unique_ptr<QWidget> jendela_;
};

void TstKitDialog::init()
{
    // Answers left unused by an earlier row would otherwise be taken by the first dialog of this
    // one.
    dialog_kit::bersihkanJawaban();
    jendela_ = std::make_unique<QWidget>();
    jendela_->resize(640, 560);
    jendela_->setAutoFillBackground(true);
    jendela_->show();
    // A failed check in init() makes QtTest skip the test body, so no test goes on with a window
    // that never appeared.
    QVERIFY(QTest::qWaitForWindowExposed(jendela_.get()));
}

void TstKitDialog::cleanup()
{
    // The window goes first and takes any dialog a failed test left open with it; the queues are
    // emptied after that.
    jendela_.reset();
    dialog_kit::bersihkanJawaban();
    // The openers set by the tests capture a local list by reference. Removing the opener here
    // also covers a test that returned early from a failed check, whose list no longer exists.
    dokumen_lokal::setPembuka({});
}

void TstKitDialog::jawabanHook_data()
{
    // The same answer goes to three kinds of dialog, and the other columns hold what each must
    // make of it. A true becomes "yes", option 1 and the text "true".
    QTest::addColumn<QVariant>("jawaban");
    QTest::addColumn<bool>("konfirmasi");
    QTest::addColumn<int>("pilih");    // -1: nothing
    QTest::addColumn<QString>("teks"); // "-": nothing
    QTest::newRow("ya / opsi 1 / teks") << QVariant(true) << true << 1 << "true";
    QTest::newRow("tidak / opsi 0") << QVariant(false) << false << 0 << "false";
    // A text counts as "no" for a confirmation, although QVariant::toBool() would turn this
    // non-empty string into true. As a choice it reads as 0, because it is not a number.
    QTest::newRow("teks") << QVariant(QStringLiteral("Sudah dibayar")) << false << 0 << "Sudah dibayar";
    // An invalid QVariant means dismissed: "no" for the confirmation, no option and no text. The
    // -1 and "-" are this table's marks for an empty optional.
    QTest::newRow("ditutup") << QVariant() << false << -1 << "-";
}

void TstKitDialog::jawabanHook()
{
    QFETCH(QVariant, jawaban);
    QFETCH(bool, konfirmasi);
    QFETCH(int, pilih);
    QFETCH(QString, teks);
    // One answer for each of the three dialogs below, since every dialog uses up one.
    for (int i = 0; i < 3; ++i)
        dialog_kit::setNextAnswer(jawaban);
    auto k = kit_tes::mulai(dialog_kit::konfirmasi(jendela_.get(), QStringLiteral("Hapus?"), QStringLiteral("Yakin?")));
    QVERIFY(k->selesai); // answered at once, nothing shown
    QCOMPARE(*k->hasil, konfirmasi);
    auto p = kit_tes::mulai(
        dialog_kit::pilih(jendela_.get(), QStringLiteral("x"), {{QStringLiteral("A"), {}}, {QStringLiteral("B"), {}}}));
    QVERIFY(p->selesai);
    // value_or(-1) keeps "no option chosen" apart from option 0, which is a real choice.
    QCOMPARE(p->hasil->value_or(-1), pilih);
    auto t =
        kit_tes::mulai(dialog_kit::mintaTeks(jendela_.get(), QStringLiteral("Catatan"), QStringLiteral("Catatan")));
    QVERIFY(t->selesai);
    QCOMPARE(t->hasil->value_or(QStringLiteral("-")), teks);
    QVERIFY(dialog_kit::panelTerbuka().isEmpty());
    // File pickers answer from their own list; an empty name is a cancelled picker.
    dialog_kit::setNextFileName(QStringLiteral("/tmp/a.pdf"));
    // The names are used in the order they were queued: simpanFile takes the path and bukaFile
    // then takes the empty name. Swapping the two calls below would swap the results.
    dialog_kit::setNextFileName(QString());
    auto f1 = kit_tes::mulai(dialog_kit::simpanFile(jendela_.get(), QStringLiteral("Simpan"), QStringLiteral("a.pdf")));
    auto f2 = kit_tes::mulai(dialog_kit::bukaFile(jendela_.get(), QStringLiteral("Buka"), {}));
    QCOMPARE(f1->hasil->value_or(QString()), QStringLiteral("/tmp/a.pdf"));
    QVERIFY(!f2->hasil->has_value());
}

void TstKitDialog::klikLuarSepertiBatal_data()
{
    // Three ways to back out must all give false, and pressing "Ya" gives true. A plain number
    // selects the gesture in the switch below.
    QTest::addColumn<int>("cara"); // 0: click outside, 1: Esc, 2: "Batal", 3: "Ya"
    QTest::addColumn<bool>("harap");
    QTest::newRow("klik di luar") << 0 << false;
    QTest::newRow("Esc") << 1 << false;
    QTest::newRow("Batal") << 2 << false;
    QTest::newRow("Ya") << 3 << true;
}

void TstKitDialog::klikLuarSepertiBatal()
{
    QFETCH(int, cara);
    QFETCH(bool, harap);
    auto k = kit_tes::mulai(dialog_kit::konfirmasi(jendela_.get(), QStringLiteral("Hapus catatan"),
                                                   QStringLiteral("Hapus catatan ini?"), QStringLiteral("Ya")));
    // The panel exists as soon as the call returns, because the coroutine runs up to its first
    // wait at once. Becoming visible may take longer, hence the polling two lines below.
    dialog_kit::Panel* panel = panelTerakhir();
    QVERIFY(panel);
    QTRY_VERIFY(panel->isVisible());
    // The panel is a child of the dimmed cover, so the cover is reached through the parent. A
    // point near its corner lies outside the panel.
    QWidget* tirai = panel->parentWidget();
    QCOMPARE(tirai->geometry(), jendela_->rect()); // the cover spans the window
    switch (cara) {
    case 0:
        QTest::mouseClick(tirai, Qt::LeftButton, {}, QPoint(5, 5));
        break;
    case 1:
        QTest::keyClick(panel, Qt::Key_Escape);
        break;
    case 2:
        tombolBerteks(panel, QStringLiteral("Batal"))->click();
        break;
    default:
        tombolBerteks(panel, QStringLiteral("Ya"))->click();
        break;
    }
    QTRY_VERIFY(k->selesai);
    QCOMPARE(*k->hasil, harap);
    // The answer can arrive before the panel is deleted, so its removal from the window is polled
    // separately.
    QTRY_VERIFY(jendela_->findChildren<dialog_kit::Panel*>().isEmpty());
}

void TstKitDialog::tombolKeyboard_data()
{
    // A keyword for tombolKeyboard(). Names starting with "konfirmasi" open a confirmation, "teks"
    // and "pilih" their own dialogs, and the rest a form. Only the exact word "form" uses the
    // dialog shape; "lembar" and "formBanyakBaris" open as sheets.
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<int>("kunci");
    QTest::addColumn<QString>("harap"); // the answer, or "terbuka" when the panel stays open with nothing sent
    // The column holds int, and QtTest rejects a value streamed with another type, so the key
    // codes are converted before they go into a row.
    const int enter = Qt::Key_Return;
    const int esc = Qt::Key_Escape;
    QTest::newRow("konfirmasi: Enter = Ya") << "konfirmasi" << enter << "true";
    QTest::newRow("konfirmasi: Enter numerik = Ya") << "konfirmasi" << int(Qt::Key_Enter) << "true";
    QTest::newRow("konfirmasi: Esc = Batal") << "konfirmasi" << esc << "false";
    // The focused button wins over the filled one: with the focus on "Batal", Enter gives false
    // where the rows above give true.
    QTest::newRow("konfirmasi: Enter di Batal = Batal") << "konfirmasiFokusBatal" << enter << "false";
    QTest::newRow("teks: Enter di kolom = Simpan") << "teks" << enter << "Sudah dibayar";
    QTest::newRow("teks: Esc = batal") << "teks" << esc << "-";
    QTest::newRow("form dialog: Enter di kolom = Simpan") << "form" << enter << "disimpan: Sudah dibayar";
    QTest::newRow("form lembar: Enter di kolom = Simpan") << "lembar" << enter << "disimpan: Sudah dibayar";
    QTest::newRow("form lembar: Esc = batal") << "lembar" << esc << "batal";
    QTest::newRow("kolom banyak baris: Enter = baris baru") << "formBanyakBaris" << enter << "terbuka";
    // None of the choice dialog's buttons is filled, so Enter has no default to press and the
    // dialog has to stay open.
    QTest::newRow("tanpa tombol terisi: Enter tidak menekan apa pun") << "pilih" << enter << "terbuka";
}

// Enter presses the filled button of every dialog and sheet (from a one-line field too), the focused button when
// one has the focus, and never ends a multi-line field's line; Esc cancels.
void TstKitDialog::tombolKeyboard()
{
    QFETCH(QString, dialog);
    QFETCH(int, kunci);
    QFETCH(QString, harap);
    const QString isian = QStringLiteral("Sudah dibayar");
    Simpanan s;
    QString hasil = QStringLiteral("terbuka");
    QWidget* sasaran = nullptr;
    // The dialogs answer with different types, so there is one holder per type. A row fills one of
    // them and the others stay null, which is why the checks below test the pointer before
    // selesai.
    std::shared_ptr<tes::Janji<bool>> ya;
    std::shared_ptr<tes::Janji<std::optional<QString>>> teks;
    std::shared_ptr<tes::Janji<std::optional<int>>> pilihan;
    if (dialog.startsWith(QLatin1String("konfirmasi"))) {
        ya = kit_tes::mulai(dialog_kit::konfirmasi(jendela_.get(), QStringLiteral("Catat pembayaran?"), {}));
    } else if (dialog == QLatin1String("teks")) {
        teks = kit_tes::mulai(dialog_kit::mintaTeks(jendela_.get(), QStringLiteral("Catatan"), QStringLiteral("Isi")));
    } else if (dialog == QLatin1String("pilih")) {
        pilihan = kit_tes::mulai(dialog_kit::pilih(jendela_.get(), QStringLiteral("Urutkan"),
                                                   {{QStringLiteral("Terbaru"), {}}, {QStringLiteral("Nama"), {}}}));
    } else {
        // The field is handed to the form and is found again below as a child of the panel. The
        // save function keeps a bare pointer to it, which is good for as long as the panel lives.
        auto* kolom =
            new KolomTeks(QStringLiteral("Keterangan"), {}, dialog == QLatin1String("formBanyakBaris") ? 3 : 1);
        ya = kit_tes::mulai(dialog_kit::jalankanForm(
            jendela_.get(), QStringLiteral("Setujui RQ-2025-0142"), kolom,
            [&s, kolom] { return s.simpan(kolom->teks()); },
            dialog == QLatin1String("form") ? dialog_kit::Bentuk::Dialog : dialog_kit::Bentuk::Lembar));
    }
    dialog_kit::Panel* panel = panelTerakhir();
    QVERIFY(panel);
    QTRY_VERIFY(panel->isVisible());
    // Dialogs with a text field get the text typed into the editor and the key sent there, so the
    // row shows that the field itself passes Enter or Esc on to the dialog.
    if (auto* kolom = panel->findChild<KolomTeks*>()) {
        sasaran = kolom->editor();
        sasaran->setFocus();
        QTest::keyClicks(sasaran, isian);
    } else if (dialog == QLatin1String("konfirmasiFokusBatal")) {
        sasaran = tombolBerteks(panel, QStringLiteral("Batal"));
        sasaran->setFocus();
        // Under a real X server the window takes the keyboard a moment after it shows: the Enter below must
        // reach "Batal" as it would after the user moved there.
        QTRY_VERIFY(sasaran->hasFocus());
    } else {
        // With no field and no chosen button the key goes to the panel itself, which must find the
        // filled button on its own.
        sasaran = panel;
    }
    // A real numeric Enter arrives with the keypad modifier set, so the event carries it too. A
    // handler that compares modifiers strictly would otherwise pass here and fail on a keyboard.
    QTest::keyClick(sasaran, static_cast<Qt::Key>(kunci), kunci == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    if (harap != QLatin1String("terbuka")) {
        QTRY_VERIFY((ya && ya->selesai) || (teks && teks->selesai) || (pilihan && pilihan->selesai));
        // The order of these cases matters. A recorded save is looked at before the plain
        // confirmation, and the values are joined with "|", so a save sent twice would read
        // "disimpan: Sudah dibayar|Sudah dibayar" and fail the row. A "?" marks a contradiction,
        // such as content sent while the form closed with false.
        if (teks)
            hasil = teks->hasil->value_or(QStringLiteral("-"));
        else if (!s.diterima.isEmpty())
            hasil = *ya->hasil ? QStringLiteral("disimpan: ") + s.diterima.join(QLatin1Char('|')) : QStringLiteral("?");
        else if (dialog.startsWith(QLatin1String("konfirmasi")))
            hasil = *ya->hasil ? QStringLiteral("true") : QStringLiteral("false");
        else
            hasil = *ya->hasil ? QStringLiteral("?") : QStringLiteral("batal");
        QCOMPARE(hasil, harap);
        // The answer may be there a moment before the panel leaves the list of open panels.
        QTRY_VERIFY(dialog_kit::panelTerbuka().isEmpty());
        return;
    }
    // Nothing pressed: still open, nothing sent; a multi-line field took the Enter as a new line.
    QCoreApplication::processEvents();
    QVERIFY(panel->isVisible());
    QVERIFY(s.diterima.isEmpty());
    QVERIFY(!(pilihan && pilihan->selesai) && !(ya && ya->selesai));
    if (auto* kolom = panel->findChild<KolomTeks*>())
        QCOMPARE(kolom->teks(), isian + QLatin1Char('\n'));
    // Ends the dialog that is still waiting before the test returns, because its save function
    // refers to the local s.
    QTest::keyClick(panel, Qt::Key_Escape);
    QTRY_VERIFY(dialog_kit::panelTerbuka().isEmpty());
}

void TstKitDialog::formGagalTetapTerbuka()
{
    Simpanan s;
    // The first press fails with this text and the second one succeeds.
    s.jawaban = {QStringLiteral("Nominal melebihi pagu"), std::nullopt};
    auto* kolom = new KolomTeks(QStringLiteral("Keterangan"));
    auto f = kit_tes::mulai(dialog_kit::jalankanForm(
        jendela_.get(), QStringLiteral("Tambah item"), kolom, [&s, kolom] { return s.simpan(kolom->teks()); },
        dialog_kit::Bentuk::Lembar));
    dialog_kit::Panel* panel = panelTerakhir();
    QVERIFY(panel);
    QTest::keyClicks(kolom->lineEdit(), QStringLiteral("Beli kertas A4"));
    // Found by object name, so the test does not depend on the wording of the button.
    auto* simpan = panel->findChild<QPushButton*>(QStringLiteral("tombolSimpan"));
    simpan->click();
    // Holds right after click(): the press starts the save, which then waits 10 ms with the form
    // marked busy. A form that stayed enabled would let a second press send the same content
    // twice.
    QVERIFY(!simpan->isEnabled()); // busy while saving
    QTRY_VERIFY(simpan->isEnabled());
    // The save failed: still open, everything typed is there, the message is shown.
    QVERIFY(!f->selesai);
    QVERIFY(panel->isVisible());
    QCOMPARE(kolom->teks(), QStringLiteral("Beli kertas A4"));
    QCOMPARE(panel->findChild<QLabel*>(QStringLiteral("errorBannerTeks"))->text(),
             QStringLiteral("Nominal melebihi pagu"));
    // A second press sends the same content again and closes with true.
    simpan->click();
    QTRY_VERIFY(f->selesai);
    QCOMPARE(*f->hasil, true);
    // Two identical entries show that the failed attempt neither cleared nor changed the typed
    // text.
    QCOMPARE(s.diterima, (QStringList{QStringLiteral("Beli kertas A4"), QStringLiteral("Beli kertas A4")}));
}

// A filled button inside a sheet keeps its colour: the sheet's see-through holder must not pass its background
// on to the controls inside it (that left white text on the sheet).
void TstKitDialog::tombolDalamLembarBerwarna()
{
    // Built by hand instead of through a ready-made dialog, so that a filled button can sit in the
    // sheet's content area as a screen would place it.
    auto* panel = new dialog_kit::Panel(jendela_.get(), QStringLiteral("Pengaturan"), dialog_kit::Bentuk::Lembar);
    auto* isi = tombol::buat(QStringLiteral("Simpan"), tombol::Gaya::Filled);
    // The left alignment keeps the button at its own width; without an alignment the layout would
    // stretch it across the sheet.
    panel->isi()->addWidget(isi, 0, Qt::AlignLeft);
    auto t = kit_tes::mulai(dialog_kit::tampilkan(panel));
    QTRY_VERIFY(isi->isVisible() && isi->width() > 20);
    const QImage gambar = isi->grab().toImage();
    // Inside the fill, clear of the label and of the focus ring the first control of a sheet draws.
    const QColor tepi = gambar.pixelColor(gambar.width() / 2, 6);
    const QColor primer = theme::c(theme::warna::primer);
    // Each colour channel may differ from the theme's primary colour by up to 23 steps. The
    // sheet's own background showing through is what this is meant to catch, and the colour found
    // is printed on failure.
    QVERIFY2(std::abs(tepi.red() - primer.red()) < 24 && std::abs(tepi.green() - primer.green()) < 24 &&
                 std::abs(tepi.blue() - primer.blue()) < 24,
             qPrintable(tepi.name()));
    // Closing by hand ends the wait inside tampilkan(), so nothing is left pending at the end of
    // the test.
    panel->tutup(QVariant());
    QTRY_VERIFY(t->selesai);
}

void TstKitDialog::formHookTekanSimpan()
{
    // The hook presses save; a failed save then shows the form with its message instead of losing it.
    Simpanan s;
    // A single error is queued for the one save this test expects.
    s.jawaban = {QStringLiteral("Gagal menyimpan")};
    auto* kolom = new KolomTeks(QStringLiteral("Catatan"));
    kolom->setTeks(QStringLiteral("isi lama"));
    // Answers the form before it opens: true stands for pressing save, false further down for
    // cancelling.
    dialog_kit::setNextAnswer(true);
    auto f = kit_tes::mulai(dialog_kit::jalankanForm(jendela_.get(), QStringLiteral("Catatan"), kolom,
                                                     [&s, kolom] { return s.simpan(kolom->teks()); }));
    // Polled because the form becomes visible only after the save has run its 10 ms and failed.
    QTRY_VERIFY(panelTerakhir() && panelTerakhir()->isVisible());
    QCOMPARE(kolom->teks(), QStringLiteral("isi lama"));
    QCOMPARE(panelTerakhir()->banner()->teks(), QStringLiteral("Gagal menyimpan"));
    QVERIFY(!f->selesai);
    // Clicking the cover cancels the form the hook left open, so the wait ends with false even
    // though a save was attempted.
    QTest::mouseClick(panelTerakhir()->parentWidget(), Qt::LeftButton, {}, QPoint(3, 3));
    QTRY_VERIFY(f->selesai);
    QCOMPARE(*f->hasil, false);
    // The hook answering false closes without saving.
    dialog_kit::setNextAnswer(false);
    auto g = kit_tes::mulai(dialog_kit::jalankanForm(jendela_.get(), QStringLiteral("Catatan"), new QWidget,
                                                     [&s] { return s.simpan(QStringLiteral("x")); }));
    // Finished as soon as the call returns, with no save to wait for.
    QVERIFY(g->selesai);
    QCOMPARE(*g->hasil, false);
    // Still the one entry from the first form; the cancelled form did not call its save function.
    QCOMPARE(s.diterima.size(), 1);
}

void TstKitDialog::mintaTeksWajib()
{
    auto t = kit_tes::mulai(dialog_kit::mintaTeks(jendela_.get(), QStringLiteral("Catatan untuk RQ-1"),
                                                  QStringLiteral("Catatan"), {}, 500, 4));
    dialog_kit::Panel* panel = panelTerakhir();
    QVERIFY(panel);
    // Pressing with an empty field. The check runs inside the press, so the open state and the
    // error text can be tested at once without polling.
    tombolBerteks(panel, QStringLiteral("Simpan"))->click();
    QVERIFY(!t->selesai); // empty: stays open with a message
    auto* kolom = panel->findChild<KolomTeks*>();
    QCOMPARE(kolom->error(), QStringLiteral("Wajib diisi"));
    kolom->setTeks(QStringLiteral("Mohon lampirkan nota"));
    tombolBerteks(panel, QStringLiteral("Simpan"))->click();
    // After the refusal the same panel accepts a filled field, so the first press must not have
    // used up or disabled the button.
    QTRY_VERIFY(t->selesai);
    QCOMPARE(t->hasil->value_or(QString()), QStringLiteral("Mohon lampirkan nota"));
}

void TstKitDialog::fotoSeret_data()
{
    // The decision rests on the name. The text after the last dot is compared without regard to
    // case, so "nota.PNG" passes and "nota.jpeg.txt" does not. A name without a dot is taken
    // whole, which is why plain "jpg" is accepted and "foto" is not.
    QTest::addColumn<QString>("nama");
    QTest::addColumn<bool>("diterima");
    QTest::newRow("PNG besar") << "nota.PNG" << true;
    QTest::newRow("jpg") << "nota.jpg" << true;
    QTest::newRow("jpeg") << "nota.jpeg" << true;
    QTest::newRow("webp") << "nota.webp" << true;
    QTest::newRow("pdf") << "nota.pdf" << false;
    QTest::newRow("jpeg.txt") << "nota.jpeg.txt" << false;
    QTest::newRow("tanpa titik bernama jpg") << "jpg" << true;
    QTest::newRow("tanpa titik lain") << "foto" << false;
}

void TstKitDialog::fotoSeret()
{
    QFETCH(QString, nama);
    QFETCH(bool, diterima);
    // The rule is tested on its own first and then through a drop on the box, so the two cannot
    // drift apart unnoticed.
    QCOMPARE(pilih_foto::diterima(nama), diterima);
    auto j = kit_tes::mulai(pilih_foto::pilihSumberFoto(jendela_.get()));
    dialog_kit::Panel* panel = panelTerakhir();
    QVERIFY(panel);
    auto* kotak = panel->findChild<KotakSeret*>();
    QVERIFY(kotak);
    QMimeData data;
    // No such file is created; accepting a drop does not depend on the file being there.
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/") + nama)});
    // Drag events are built and sent by hand because no real drag is running. They hold a plain
    // pointer to data, which therefore has to stay alive until the drop has been handled.
    QDragEnterEvent masuk(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(kotak, &masuk);
    // The highlight comes on for refused files as well; the name is judged when the file is
    // dropped.
    QVERIFY(kotak->seretDiAtas());
    QDropEvent jatuh(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(kotak, &jatuh);
    QVERIFY(!kotak->seretDiAtas());
    if (diterima) {
        QTRY_VERIFY(j->selesai);
        // The result carries both the full path and the bare file name.
        QCOMPARE(j->hasil->value(), (pilih_foto::FileFoto{QStringLiteral("/tmp/") + nama, nama}));
    } else {
        QVERIFY(!j->selesai); // stays open with the red line
        QCOMPARE(kotak->error(), QStringLiteral("Hanya foto (JPG, PNG, WEBP)."));
        tombolBerteks(panel, QStringLiteral("Batal"))->click();
        QTRY_VERIFY(j->selesai);
        QVERIFY(!j->hasil->has_value());
    }
}

void TstKitDialog::fotoTigaSekaligusDanDialogFile()
{
    auto j = kit_tes::mulai(pilih_foto::pilihSumberFoto(jendela_.get()));
    auto* kotak = panelTerakhir()->findChild<KotakSeret*>();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/satu.jpg")),
                  QUrl::fromLocalFile(QStringLiteral("/tmp/dua.png")),
                  QUrl::fromLocalFile(QStringLiteral("/tmp/tiga.webp"))});
    QDragEnterEvent masuk(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(kotak, &masuk);
    QDropEvent jatuh(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(kotak, &jatuh);
    QTRY_VERIFY(j->selesai);
    // Three acceptable photos in one drop: the first in the list is taken and the rest are
    // ignored.
    QCOMPARE(j->hasil->value().nama, QStringLiteral("satu.jpg"));

    // "Pilih file...": a cancelled picker changes nothing; a refused file sets the line; a photo closes.
    auto k = kit_tes::mulai(pilih_foto::pilihSumberFoto(jendela_.get()));
    dialog_kit::Panel* panel = panelTerakhir();
    auto* pilihFile = panel->findChild<QPushButton*>(QStringLiteral("tombolPilihFile"));
    // The name has to be queued before the click, since the picker looks for its answer when it
    // opens. This also holds for the two picks below.
    dialog_kit::setNextFileName(QString());
    pilihFile->click();
    QVERIFY(!k->selesai);
    // A cancelled picker must not look like a refused file, so the error line stays empty.
    QVERIFY(panel->findChild<KotakSeret*>()->error().isEmpty());
    dialog_kit::setNextFileName(QStringLiteral("/tmp/berkas.pdf"));
    pilihFile->click();
    QTRY_COMPARE(panel->findChild<KotakSeret*>()->error(), QStringLiteral("Hanya foto (JPG, PNG, WEBP)."));
    dialog_kit::setNextFileName(QStringLiteral("/tmp/struk.webp"));
    pilihFile->click();
    QTRY_VERIFY(k->selesai);
    QCOMPARE(k->hasil->value().path, QStringLiteral("/tmp/struk.webp"));
}

void TstKitDialog::namaAman_data()
{
    // The rows fix the rules of namaAman(). Everything up to the last slash or backslash is
    // dropped, a run of unusual characters becomes one "_", and leading dots go. For example " ("
    // and ") #" each turn into a single "_" in "Nota_Pembelian_Maret_2.pdf", while the dot in
    // "Rp1.500" stays.
    QTest::addColumn<QString>("dari");
    QTest::addColumn<QString>("harap");
    QTest::newRow("biasa") << "Invoice-INV_001.pdf"
                           << "Invoice-INV_001.pdf";
    QTest::newRow("spasi dan tanda") << "Nota Pembelian (Maret) #2.pdf"
                                     << "Nota_Pembelian_Maret_2.pdf";
    QTest::newRow("jalur naik") << "../../.bashrc"
                                << "bashrc";
    QTest::newRow("jalur windows") << "C:\\Windows\\System32\\evil.pdf"
                                   << "evil.pdf";
    QTest::newRow("absolut") << "/etc/passwd"
                             << "passwd";
    QTest::newRow("kosong") << ""
                            << "dokumen";
    // Nothing is left once the dots are gone, so the fallback name "dokumen" is used, as for an
    // empty name.
    QTest::newRow("hanya titik") << "..."
                                 << "dokumen";
    // CON is a reserved device name on Windows even with an ending, so it gets a prefix.
    // namaBerkasPdf() below replaces such a name altogether.
    QTest::newRow("perangkat") << "CON.pdf"
                               << "dok_CON.pdf";
    QTest::newRow("unicode") << QStringLiteral("kwitansi—Rp1.500.pdf") << "kwitansi_Rp1.500.pdf";
    QTest::newRow("baris baru") << "a\nb.pdf"
                                << "a_b.pdf";
}

void TstKitDialog::namaAman()
{
    QFETCH(QString, dari);
    QFETCH(QString, harap);
    QCOMPARE(dokumen_lokal::namaAman(dari), harap);
    const QString panjang = dokumen_lokal::namaAman(QString(300, QLatin1Char('x')) + QStringLiteral(".pdf"));
    // The 304 characters are cut in front of the ending: 116 characters and ".pdf" make 120.
    // Cutting at the end instead would lose the file type.
    QCOMPARE(panjang.size(), 120);
    QVERIFY(panjang.endsWith(QStringLiteral(".pdf")));
}

void TstKitDialog::tulisAmanTanpaIzinJalan()
{
    QTemporaryDir dir;
    const auto path =
        dokumen_lokal::tulisAman(dir.path(), QByteArrayLiteral("%PDF-1.4"), QStringLiteral("../x/laporan.pdf"));
    QVERIFY(path.has_value());
    // The "../x/" in the requested name must not move the file: it lands directly in the given
    // folder under its last part.
    QCOMPARE(QFileInfo(*path).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
    QCOMPARE(QFileInfo(*path).fileName(), QStringLiteral("laporan.pdf"));
    const auto izin = QFile::permissions(*path);
    // None of the three execute bits may be set, whatever the process's default permissions are.
    QCOMPARE(izin & (QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther),
             QFileDevice::Permissions());
    // Group and others can neither read nor write the file, because a document may hold private
    // data.
    QCOMPARE(izin &
                 (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
             QFileDevice::Permissions());
}

void TstKitDialog::namaBerkasPdf_data()
{
    // Unlike namaAman(), this keeps spaces, turns separators into "_" instead of dropping the path
    // before them, and makes sure the name ends in ".pdf". "A/B: Budi" becomes "A_B_ Budi", and a
    // run such as "//:\" becomes one "_".
    QTest::addColumn<QString>("dari");
    QTest::addColumn<QString>("harap");
    QTest::newRow("garis miring dan titik dua") << "Sertifikat A/B: Budi - 2026.pdf"
                                                << "Sertifikat A_B_ Budi - 2026.pdf";
    QTest::newRow("deretan tanda jadi satu") << "a//:\\b.pdf"
                                             << "a_b.pdf";
    QTest::newRow("bagian kosong tanpa spasi ganda") << "Sertifikat  Andi Pratama.pdf"
                                                     << "Sertifikat Andi Pratama.pdf";
    QTest::newRow("tanpa akhiran") << "laporan"
                                   << "laporan.pdf";
    // A foreign ending is kept and ".pdf" is added after it, so the file no longer counts as a
    // program. An ending in capitals is already good enough and stays as written.
    QTest::newRow("akhiran lain") << "laporan.exe"
                                  << "laporan.exe.pdf";
    QTest::newRow("akhiran besar") << "LAPORAN.PDF"
                                   << "LAPORAN.PDF";
    QTest::newRow("kosong") << ""
                            << "dokumen.pdf";
    QTest::newRow("titik") << "."
                           << "dokumen.pdf";
    QTest::newRow("dua titik") << ".."
                               << "dokumen.pdf";
    // The leading dot is stripped first, which leaves "pdf" as a bare name without an ending; the
    // ending is then added again.
    QTest::newRow("hanya akhiran") << ".pdf"
                                   << "pdf.pdf";
    // The leading dots go and each slash becomes "_", so the dots left in the middle are ordinary
    // characters with no path meaning.
    QTest::newRow("jalur naik") << "../../x.pdf"
                                << "_.._x.pdf";
    QTest::newRow("perangkat") << "NUL"
                               << "dokumen.pdf";
    // Device names are recognised in small letters and with an ending too, and the fallback name
    // replaces them.
    QTest::newRow("perangkat berakhiran") << "com1.pdf"
                                          << "dokumen.pdf";
}

void TstKitDialog::namaBerkasPdf()
{
    QFETCH(QString, dari);
    QFETCH(QString, harap);
    QCOMPARE(sertifikat_pdf::namaBerkasPdf(dari), harap);
    // The result was just found equal to harap, so this also shows that no slash is left in it. It
    // mainly guards the table against a wrong expectation.
    QVERIFY(!harap.contains(QLatin1Char('/')));
    const QString panjang = sertifikat_pdf::namaBerkasPdf(QString(300, QLatin1Char('x')));
    // The added ending counts towards the limit: 116 of the 300 characters remain, plus ".pdf".
    QCOMPARE(panjang.size(), 120);
    QVERIFY(panjang.endsWith(QStringLiteral(".pdf")));
}

void TstKitDialog::bukaPdfBase64()
{
    auto* host = MessageBarHost::dari(jendela_.get());
    QList<QUrl> dibuka;
    // Takes the place of the desktop's opener, so no program starts during the test. Returning
    // true reports that the document was taken.
    dokumen_lokal::setPembuka([&dibuka](const QUrl& u) {
        dibuka << u;
        return true;
    });
    // Valid Base64: written under the safe name, then "Buka" hands it over.
    const QByteArray isi = QByteArrayLiteral("%PDF-1.4 sertifikat");
    // 0 picks the first choice of the document dialog, "Buka". It is queued before the call
    // because the dialog asks for it while opening.
    dialog_kit::setNextAnswer(0);
    auto a = kit_tes::mulaiVoid(sertifikat_pdf::bukaPdfBase64(jendela_.get(), QString::fromLatin1(isi.toBase64()),
                                                              QStringLiteral("Sertifikat Budi/2026")));
    QTRY_VERIFY(*a);
    QCOMPARE(dibuka.size(), 1);
    const QString path = dibuka.front().toLocalFile();
    QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("Sertifikat Budi_2026.pdf"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Reading the file back shows that the decoded bytes arrived unchanged.
    QCOMPARE(f.readAll(), isi);
    QVERIFY(host->terlihat().isEmpty());
    // Not Base64: a red message, nothing offered or opened.
    auto b = kit_tes::mulaiVoid(
        sertifikat_pdf::bukaPdfBase64(jendela_.get(), QStringLiteral("%%bukan base64%%"), QStringLiteral("x.pdf")));
    // No answer is queued for this call, so a dialog shown by mistake would wait for a user and
    // this check would time out.
    QTRY_VERIFY(*b);
    // Still the one document from the first call.
    QCOMPARE(dibuka.size(), 1);
    QCOMPARE(host->terlihat().size(), 1);
    QVERIFY(host->terlihat().back().teks.startsWith(QStringLiteral("Gagal: ")));
    QCOMPARE(host->terlihat().back().warna.rgba(), theme::warna::galat);
    dokumen_lokal::setPembuka({});
}

void TstKitDialog::dokumenLokal()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("laporan.pdf"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4 contoh");
    }
    // The execute bit is set on purpose, so the check further down can show that opening the file
    // takes it away.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
    auto* host = MessageBarHost::dari(jendela_.get());
    // "Buka" hands the file to the default application, never as an executable.
    QList<QUrl> dibuka;
    dokumen_lokal::setPembuka([&dibuka](const QUrl& u) {
        dibuka << u;
        return true;
    });
    // In this dialog 0 stands for "Buka" and 2 for "Simpan ke folder...".
    dialog_kit::setNextAnswer(0);
    auto a = kit_tes::mulaiVoid(dokumen_lokal::bukaDokumenLokal(jendela_.get(), path));
    QTRY_VERIFY(*a);
    QCOMPARE(dibuka, QList<QUrl>{QUrl::fromLocalFile(path)});
    QVERIFY(!(QFile::permissions(path) & QFileDevice::ExeOwner));
    // A program is never opened.
    const QString exe = dir.filePath(QStringLiteral("setup.exe"));
    // The same PDF bytes under a program's name: the name alone is enough to refuse it.
    QFile::copy(path, exe);
    dialog_kit::setNextAnswer(0);
    auto b = kit_tes::mulaiVoid(dokumen_lokal::bukaDokumenLokal(jendela_.get(), exe));
    QTRY_VERIFY(*b);
    // The count has not moved since the first file, so the program never reached the opener.
    QCOMPARE(dibuka.size(), 1);
    QVERIFY(host->terlihat().back().teks.startsWith(QStringLiteral("Gagal: ")));
    // Clears the bar between steps, so that the next check sees only messages of its own step.
    host->bersihkan();
    // "Simpan ke folder..." cancelled: no message at all.
    dialog_kit::setNextAnswer(2);
    dialog_kit::setNextFileName(QString());
    auto c = kit_tes::mulaiVoid(dokumen_lokal::bukaDokumenLokal(jendela_.get(), path));
    QTRY_VERIFY(*c);
    QVERIFY(host->terlihat().isEmpty());
    // Saved over an existing file: replaced, "Tersimpan: <path>".
    const QString tujuan = dir.filePath(QStringLiteral("salinan.pdf"));
    QFile lama(tujuan);
    QVERIFY(lama.open(QIODevice::WriteOnly));
    // Old content is written first, because QFile::copy() does not overwrite an existing file.
    // Saving has to deal with the old one, and the comparison below needs the new bytes alone.
    lama.write("lama");
    // Closed before the save, so the old bytes are on disk and no open handle is in the way.
    lama.close();
    dialog_kit::setNextAnswer(2);
    dialog_kit::setNextFileName(tujuan);
    auto d = kit_tes::mulaiVoid(dokumen_lokal::bukaDokumenLokal(jendela_.get(), path));
    QTRY_VERIFY(*d);
    QCOMPARE(host->terlihat().back().teks, QStringLiteral("Tersimpan: ") + tujuan);
    QFile baru(tujuan);
    QVERIFY(baru.open(QIODevice::ReadOnly));
    QCOMPARE(baru.readAll(), QByteArrayLiteral("%PDF-1.4 contoh"));
    host->bersihkan();
    // "Cetak" on a file deleted after the dialog opened: the red "Gagal: " bar.
    auto e = kit_tes::mulaiVoid(dokumen_lokal::bukaDokumenLokal(jendela_.get(), path));
    // Nothing is queued for this call, so the real dialog opens and leaves time to delete the file
    // behind it.
    QTRY_VERIFY(panelTerakhir());
    QFile::remove(path);
    tombolBerteks(panelTerakhir(), QStringLiteral("Cetak"))->click();
    QTRY_VERIFY(*e);
    QCOMPARE(host->terlihat().size(), 1);
    QVERIFY(host->terlihat().back().teks.startsWith(QStringLiteral("Gagal: ")));
    QCOMPARE(host->terlihat().back().warna.rgba(), theme::warna::galat);
    // Dismissing the dialog does nothing.
    host->bersihkan();
    // The file is gone by now, and dismissing the dialog still gives no message.
    dialog_kit::setNextAnswer(QVariant());
    auto g = kit_tes::mulaiVoid(dokumen_lokal::bukaDokumenLokal(jendela_.get(), path));
    QTRY_VERIFY(*g);
    QVERIFY(host->terlihat().isEmpty());
}

// "Buka" hands over only the document types, told by name and by first bytes alike.
void TstKitDialog::bukaHanyaDokumen_data()
{
    // The name and the first bytes must point to the same document type. A right name over foreign
    // content is refused, and so is the right content without an ending.
    QTest::addColumn<QString>("nama");
    QTest::addColumn<QByteArray>("isi");
    QTest::addColumn<bool>("dibuka");
    const QByteArray pdf("%PDF-1.4 contoh");
    const QByteArray png("\x89PNG\r\n\x1a\n-isi-", 14);
    const QByteArray jpg("\xff\xd8\xff\xe0-isi-", 9);
    // The length is given because the literal holds zero bytes; without it QByteArray would stop
    // at the first one and keep only five bytes.
    const QByteArray webp("RIFF\x10\0\0\0WEBPVP8 ", 16);
    QTest::newRow("pdf") << QStringLiteral("laporan.pdf") << pdf << true;
    QTest::newRow("PDF huruf besar") << QStringLiteral("LAPORAN.PDF") << pdf << true;
    QTest::newRow("jpg") << QStringLiteral("bukti.jpg") << jpg << true;
    QTest::newRow("jpeg") << QStringLiteral("bukti.jpeg") << jpg << true;
    QTest::newRow("png") << QStringLiteral("bukti.png") << png << true;
    QTest::newRow("webp") << QStringLiteral("bukti.webp") << webp << true;
    QTest::newRow("html") << QStringLiteral("halaman.html") << QByteArray("<html></html>") << false;
    QTest::newRow("svg") << QStringLiteral("gambar.svg") << QByteArray("<svg/>") << false;
    QTest::newRow("py") << QStringLiteral("skrip.py") << QByteArray("print(1)") << false;
    QTest::newRow("deb") << QStringLiteral("paket.deb") << QByteArray("!<arch>") << false;
    QTest::newRow("tanpa ekstensi") << QStringLiteral("laporan") << pdf << false;
    QTest::newRow("pdf yang isinya html") << QStringLiteral("laporan.pdf") << QByteArray("<html>") << false;
    // Both types may be opened on their own, but here the name says PNG and the content says PDF.
    // Disagreement is enough to refuse.
    QTest::newRow("png yang isinya pdf") << QStringLiteral("bukti.png") << pdf << false;
}

void TstKitDialog::bukaHanyaDokumen()
{
    QFETCH(QString, nama);
    QFETCH(QByteArray, isi);
    QFETCH(bool, dibuka);
    QTemporaryDir dir;
    const QString path = dir.filePath(nama);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(isi);
    // Closed before the call, so the bytes are written out by the time the file's beginning is
    // examined.
    f.close();
    QList<QUrl> diserahkan;
    dokumen_lokal::setPembuka([&diserahkan](const QUrl& u) {
        diserahkan << u;
        return true;
    });
    // Returns the reason for refusing, or nothing when the file was handed over. That is why the
    // comparison below negates has_value().
    const std::optional<QString> alasan = dokumen_lokal::bukaLangsung(path);
    // Removed before the checks, because a failing check leaves the test at once while the opener
    // still refers to the local list.
    dokumen_lokal::setPembuka({});
    QCOMPARE(!alasan.has_value(), dibuka);
    QCOMPARE(diserahkan.size(), dibuka ? 1 : 0);
    if (!dibuka)
        QCOMPARE(*alasan, QStringLiteral("hanya PDF, JPG, PNG dan WEBP yang dibuka langsung"));
}

void TstKitDialog::fotoTerproteksi_data()
{
    // The address ends in ".png" in every row that has one, so the outcome depends on the bytes
    // that come back and not on the name.
    QTest::addColumn<QString>("alamat");
    QTest::addColumn<int>("isi"); // 0: nothing, 1: a PNG, 2: bytes that are no image, 3: a BMP, 4: an SVG
    QTest::addColumn<int>("panggilan");
    QTest::addColumn<int>("keadaan");
    // With no address nothing is fetched, even though the fetch would have returned a good
    // picture: zero calls and the failed state.
    QTest::newRow("alamat kosong") << QString() << 1 << 0 << int(FotoTerproteksi::Keadaan::Gagal);
    QTest::newRow("gambar") << QStringLiteral("/uploads/a.png") << 1 << 1 << int(FotoTerproteksi::Keadaan::Ada);
    QTest::newRow("unduhan gagal") << QStringLiteral("/uploads/a.png") << 0 << 1
                                   << int(FotoTerproteksi::Keadaan::Gagal);
    QTest::newRow("bukan gambar") << QStringLiteral("/uploads/a.png") << 2 << 1 << int(FotoTerproteksi::Keadaan::Gagal);
    // Pictures of other formats are never decoded, whatever reader is installed for them.
    QTest::newRow("bmp") << QStringLiteral("/uploads/a.png") << 3 << 1 << int(FotoTerproteksi::Keadaan::Gagal);
    QTest::newRow("svg") << QStringLiteral("/uploads/a.png") << 4 << 1 << int(FotoTerproteksi::Keadaan::Gagal);
}

void TstKitDialog::fotoTerproteksi()
{
    QFETCH(QString, alamat);
    QFETCH(int, isi);
    QFETCH(int, panggilan);
    QFETCH(int, keadaan);
    int hitung = 0;
    // Left empty for isi 0, which is how a fetch reports failure.
    std::optional<QByteArray> bytes;
    if (isi == 1)
        bytes = pngKecil();
    else if (isi == 2)
        bytes = QByteArrayLiteral("<html>404</html>");
    else if (isi == 3) {
        QImage merah(4, 4, QImage::Format_RGB32);
        merah.fill(Qt::red);
        QByteArray bmp;
        QBuffer buf(&bmp);
        buf.open(QIODevice::WriteOnly);
        QVERIFY(merah.save(&buf, "BMP"));
        QVERIFY(!QImage::fromData(bmp, "BMP").isNull()); // a picture Qt itself would show
        bytes = bmp;
    } else if (isi == 4)
        bytes = QByteArrayLiteral(R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"><rect width="4" )"
                                  R"(height="4" fill="red"/></svg>)");
    FotoTerproteksi f([&hitung, bytes](QString) { return unduhSegera(bytes, &hitung); }, alamat, 120);
    f.resize(200, 120);
    // The element starts in the loading state and leaves it once the reply has been handled.
    QTRY_VERIFY(f.keadaan() != FotoTerproteksi::Keadaan::Memuat);
    QCOMPARE(int(f.keadaan()), keadaan);
    QCOMPARE(hitung, panggilan);
    QCOMPARE(f.height(), 120);
    f.setAlamat(QStringLiteral("/lain.png")); // loaded once per element
    // A new address after the first load must not start another fetch. This also holds for an
    // element whose first load failed.
    QCOMPARE(hitung, panggilan);
    const QImage img = f.grab().toImage();
    // The point (100, 60) is the middle of the 200 by 120 box. Without a picture a point near the
    // corner must show the grey of the empty box.
    if (keadaan == int(FotoTerproteksi::Keadaan::Ada))
        QCOMPARE(img.pixelColor(100, 60), QColor(Qt::red)); // covers the whole box
    else
        QCOMPARE(img.pixelColor(3, 3).rgba(), theme::warna::abuKotak);
    // An element removed before its reply arrives drops it quietly.
    auto* sisa = new FotoTerproteksi([&hitung, bytes](QString) { return unduhSegera(bytes, &hitung); },
                                     QStringLiteral("/x.png"), 120);
    // Read before the delete. The event loop does not run in between, so the pending 5 ms wait
    // cannot end unnoticed before this reading.
    const int usaiSebelum = usai;
    delete sisa;
    QTRY_COMPARE(usai, usaiSebelum + 1); // its reply came and was dropped without touching the element
}

void TstKitDialog::dialogFileHilangBersamaJendela_data()
{
    QTest::addColumn<bool>("simpan");
    QTest::newRow("buka") << false;
    QTest::newRow("simpan") << true;
}

// A file picker deleted with its window (a sign-out while it is open) ends the wait with no file.
void TstKitDialog::dialogFileHilangBersamaJendela()
{
    QFETCH(bool, simpan);
    auto f = simpan ? kit_tes::mulai(
                          dialog_kit::simpanFile(jendela_.get(), QStringLiteral("Simpan PDF"), QStringLiteral("a.pdf")))
                    : kit_tes::mulai(dialog_kit::bukaFile(jendela_.get(), QStringLiteral("Pilih file"), QString()));
    // The picker is a child of the window, which is what makes it go down with it in the next
    // step.
    QTRY_VERIFY(jendela_->findChild<QFileDialog*>());
    QVERIFY(!f->selesai);
    jendela_.reset();
    QTRY_VERIFY(f->selesai);
    // The outer check makes sure a result was delivered at all, the inner one that it holds no
    // file. A wait that just vanished would fail the first.
    QVERIFY(f->hasil && !f->hasil->has_value());
}

namespace {

// How wide w's drawing is: from the first to the last column with a pixel unlike its top-left corner.
int lebarTinta(QWidget* w)
{
    const QImage g = w->grab().toImage();
    // The corner pixel stands for the background, so the measure works on any plain ground as long
    // as nothing is drawn in that corner.
    const QRgb latar = g.pixel(0, 0);
    int awal = -1;
    int akhir = -1;
    for (int x = 0; x < g.width(); ++x)
        for (int y = 0; y < g.height(); ++y)
            if (g.pixel(x, y) != latar) {
                // The first hit fixes the left edge and every later one moves the right edge. One
                // differing pixel settles a column, so the rest of it is skipped.
                awal = awal < 0 ? x : awal;
                akhir = x;
                break;
            }
    // The distance between the two columns, one less than the number of columns covered. A widget
    // with no drawing gives 0, since both edges are still -1.
    return akhir - awal;
}

} // namespace

namespace {

// Filled in by the waiting coroutine and read by the test after the page is gone, so it is shared
// and not a member of the page. halamanAda starts as true, so a wait that never resumes cannot
// pass for a cleared guard.
struct CatatanTunggu {
    bool selesai = false;
    bool halamanAda = true;
};

// A page of its own class awaiting a dialog as screens do: after the wait it reads the guard to itself.
class HalamanMenunggu : public QWidget {
public:
    QCoro::Task<> tunggu(bool form, std::shared_ptr<CatatanTunggu> c)
    {
        // The guard and the record live in the coroutine, not in the page. After the wait the code
        // touches nothing but these two, because this may already be deleted.
        QPointer<HalamanMenunggu> diri(this);
        if (form) {
            auto tugas = dialog_kit::jalankanForm(
                this, QStringLiteral("Tambah item"), new KolomTeks(QStringLiteral("Keterangan")),
                []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; }, dialog_kit::Bentuk::Lembar);
            co_await std::move(tugas);
        } else {
            auto tugas = dialog_kit::konfirmasi(this, QStringLiteral("Hapus?"), QStringLiteral("Yakin?"));
            co_await std::move(tugas);
        }
        c->selesai = true;
        c->halamanAda = diri != nullptr;
    }
};

} // namespace

void TstKitDialog::panelHilangBersamaHalaman_data()
{
    QTest::addColumn<bool>("form");
    QTest::newRow("konfirmasi") << false;
    QTest::newRow("form lembar") << true;
}

// A page deleted while it waits on its dialog (the page closed, a sign-out): the wait ends as dismissed once the
// page is gone whole, never inside its destruction, where its guard would still point at a half-destroyed page.
void TstKitDialog::panelHilangBersamaHalaman()
{
    QFETCH(bool, form);
    auto c = std::make_shared<CatatanTunggu>();
    auto* halaman = new HalamanMenunggu;
    halaman->resize(640, 560);
    halaman->show();
    QVERIFY(QTest::qWaitForWindowExposed(halaman));
    // The returned task is dropped on purpose: a QCoro coroutine runs on without it, and the
    // record is how the test follows it.
    halaman->tunggu(form, c);
    QTRY_COMPARE(dialog_kit::panelTerbuka().size(), 1);
    QCOMPARE(dialog_kit::panelTerbuka().constFirst()->window(), halaman);
    delete halaman;
    // Checked right after the delete, before the event loop runs: the wait must not have resumed
    // from inside the page's destructors. The polling check below then lets the loop run and sees
    // it end.
    QVERIFY(!c->selesai);
    QTRY_VERIFY(c->selesai);
    QVERIFY(!c->halamanAda);
    QVERIFY(dialog_kit::panelTerbuka().isEmpty());
}

// A sheet closed while its save runs goes when the save ends, and its dimmed cover with it: a cover left behind
// would lay out the gone sheet at the window's next resize.
void TstKitDialog::tutupSaatSibukTanpaSisa()
{
    auto* panel = new dialog_kit::Panel(jendela_.get(), QStringLiteral("Simpan"), dialog_kit::Bentuk::Lembar);
    // Becomes null when the panel is deleted, which lets the test watch its lifetime without
    // touching a dead pointer.
    QPointer<dialog_kit::Panel> p(panel);
    panel->isi()->addWidget(new QLabel(QStringLiteral("Isi")));
    panel->tampil();
    panel->setSibuk(true);
    // A close request during the busy state has to be remembered and carried out later, because
    // the running save still uses the panel.
    panel->tutup(QVariant());
    QTest::qWait(20);
    // Still alive after 20 ms of event processing, so the deletion is really held back and not
    // just queued.
    QVERIFY(p);
    panel->setSibuk(false);
    QTRY_VERIFY(!p);
    // The cover is looked up by object name. It is the panel's parent, so the panel being gone
    // does not prove that the cover went too.
    QTRY_VERIFY(!jendela_->findChild<QWidget*>(QStringLiteral("tiraiDialog")));
    // Makes the window send a resize, the event a leftover cover would react to.
    jendela_->resize(700, 600);
    QCoreApplication::processEvents();
}

void TstKitDialog::dialogFileQtIndonesia_data()
{
    QTest::addColumn<bool>("simpan");
    QTest::addColumn<QString>("teksTerima");
    // The expected texts contain the "&", because labelText() returns the label with its shortcut
    // mark and not as it is drawn.
    QTest::newRow("buka") << false << QStringLiteral("&Buka");
    QTest::newRow("simpan") << true << QStringLiteral("&Simpan");
}

// Qt's own file picker speaks Indonesian and keeps its "&" as shortcut marks (the kit's "&"-as-written habit is
// for the program's own texts): its labels are drawn without the "&" and its buttons are not widened for one.
void TstKitDialog::dialogFileQtIndonesia()
{
    QFETCH(bool, simpan);
    QFETCH(QString, teksTerima);
    auto f = simpan ? kit_tes::mulai(
                          dialog_kit::simpanFile(jendela_.get(), QStringLiteral("Simpan PDF"), QStringLiteral("a.pdf")))
                    : kit_tes::mulai(dialog_kit::bukaFile(jendela_.get(), QStringLiteral("Pilih file"), QString()));
    QFileDialog* d = nullptr;
    // The assignment sits inside the polled condition, so d is set by the attempt that succeeds.
    // The extra parentheses show that it is meant as an assignment.
    QTRY_VERIFY((d = jendela_->findChild<QFileDialog*>()));
    QTRY_VERIFY(d->isVisible());
    QCOMPARE(d->labelText(QFileDialog::FileName), QStringLiteral("&Nama berkas:"));
    QCOMPARE(d->labelText(QFileDialog::Accept), teksTerima);
    QCOMPARE(d->labelText(QFileDialog::Reject), QStringLiteral("Batal"));
    // It opens in the documents folder, lists its columns and its catch-all filter in Indonesian.
    QCOMPARE(QDir(d->directory()).absolutePath(), QDir(dialog_kit::folderAwal()).absolutePath());
    QVERIFY(!dialog_kit::folderAwal().isEmpty());
    if (!simpan)
        QCOMPARE(d->nameFilters(), QStringList{QStringLiteral("Semua Berkas (*)")});
    QStringList kolom;
    // Looked up by the name Qt gives the detail list inside its own dialog. If it were missing,
    // the list of titles would stay empty and the comparison below would fail.
    if (auto* tabel = d->findChild<QTreeView*>(QStringLiteral("treeView")))
        for (int i = 0; i < tabel->model()->columnCount(); ++i)
            kolom << tabel->model()->headerData(i, Qt::Horizontal).toString();
    QCOMPARE(kolom, (QStringList{"Nama", "Ukuran", "Jenis", "Tanggal Diubah"}));
    QLabel* nama = nullptr;
    for (QLabel* l : d->findChildren<QLabel*>())
        if (l->text() == QLatin1String("&Nama berkas:") && l->isVisible())
            nama = l;
    QVERIFY(nama);
    // The same label outside Qt's picker shows its "&" as written, so it is drawn wider.
    QWidget luar;
    auto* salinan = new QLabel(nama->text(), &luar);
    // QLabel treats "&" as a shortcut mark when it has a buddy. Giving the copy one puts it in the
    // same position as the picker's label, so the place it stands in is what makes the difference.
    salinan->setBuddy(new QLineEdit(&luar));
    // Same font and size as the original, so a difference in drawn width can come only from the
    // "&".
    salinan->setFont(nama->font());
    salinan->resize(nama->size());
    luar.resize(nama->size() + QSize(0, 40));
    luar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&luar));
    QVERIFY2(lebarTinta(nama) < lebarTinta(salinan),
             qPrintable(QStringLiteral("%1 vs %2").arg(lebarTinta(nama)).arg(lebarTinta(salinan))));
    // The kit sets a minimum width on its own buttons that contain "&", as the check below shows;
    // the picker's buttons must be left alone.
    for (QPushButton* b : d->findChildren<QPushButton*>())
        QCOMPARE(b->minimumWidth(), 0);
    auto* kit = tombol::buat(QStringLiteral("Makan & Snack"), tombol::Gaya::Outlined, {}, &luar);
    kit->show();
    QTRY_VERIFY(kit->minimumWidth() > 0);
    // Ends the wait as a cancelled picker while the window still exists, unlike the test where the
    // window is destroyed.
    d->reject();
    QTRY_VERIFY(f->selesai);
    QVERIFY(f->hasil && !f->hasil->has_value());
}

// Qt's Indonesian texts are loaded where the system has them, and their absence is no failure.
void TstKitDialog::terjemahanQt()
{
    QTemporaryDir kosong;
    // An empty folder gives false and nothing more, so a system without Qt's translations still
    // starts.
    QVERIFY(!terjemahan_qt::pasang(*qApp, kosong.path()));
    QTemporaryDir ada;
    QFile qm(QDir(ada.path()).filePath(QStringLiteral("qtbase_id.qm")));
    QVERIFY(qm.open(QIODevice::WriteOnly));
    // A translation file: its signature, then a block of messages holding a bare end mark.
    qm.write(QByteArray::fromHex("3cb86418caef9c95cd211cbf60a1bddd"
                                 "690000000101"));
    // Closed so that the content is on disk before the loader reads the file.
    qm.close();
    QVERIFY(terjemahan_qt::pasang(*qApp, ada.path()));
}

void TstKitDialog::angkaTerpilih_data()
{
    // Dots group thousands and a comma starts the decimals. A bare number counts only when it is
    // grouped, so "1.500" is an amount while "1500" and "2025" are not; a currency prefix lifts
    // that condition, as in "Rp1500" or "USD 12,5".
    QTest::addColumn<QString>("teks");
    QTest::addColumn<QList<double>>("harap");
    QTest::newRow("dua rupiah") << QStringLiteral("Rp 1.500.000 dan Rp250.000") << QList<double>{1500000, 250000};
    QTest::newRow("desimal koma") << QStringLiteral("Rp1.500,75") << QList<double>{1500.75};
    QTest::newRow("dikelompokkan tanpa awalan") << QStringLiteral("1.500") << QList<double>{1500};
    QTest::newRow("tanpa kelompok tanpa awalan") << QStringLiteral("1500 dan 2025") << QList<double>{};
    QTest::newRow("Rp tanpa kelompok") << QStringLiteral("Rp1500") << QList<double>{1500};
    // Parentheses mark a negative amount, as in bookkeeping. A plain hyphen and the Unicode minus
    // sign do the same in the rows below.
    QTest::newRow("kurung") << QStringLiteral("(1.000)") << QList<double>{-1000};
    QTest::newRow("Rp minus") << QStringLiteral("Rp -2.000") << QList<double>{-2000};
    QTest::newRow("minus unicode") << QStringLiteral("−2.000") << QList<double>{-2000};
    QTest::newRow("USD dan dolar") << QStringLiteral("USD 12,5 dan $ 100") << QList<double>{12.5, 100};
    QTest::newRow("bentuk sistem negatif") << QStringLiteral("-Rp1.500") << QList<double>{-1500};
    QTest::newRow("bentuk sistem negatif di kalimat")
        << QStringLiteral("Sisa: -Rp1.500 dan Rp2.000") << QList<double>{-1500, 2000};
    // A hyphen directly between two amounts is a range, so the second one stays positive. In
    // "Sisa: -Rp1.500" the hyphen follows a space and does count as a sign.
    QTest::newRow("rentang bukan minus") << QStringLiteral("Rp1.000-Rp2.000") << QList<double>{1000, 2000};
    // Groups need three digits after the dot, so "10.15" is read as a time and gives no amount.
    QTest::newRow("tanggal dan jam") << QStringLiteral("07/03/2025 10.15") << QList<double>{};
    QTest::newRow("kata saja") << QStringLiteral("Menunggu persetujuan") << QList<double>{};
}

void TstKitDialog::angkaTerpilih()
{
    QFETCH(QString, teks);
    QFETCH(QList<double>, harap);
    QCOMPARE(hitung_pilih::angkaTerpilih(teks), harap);
}

void TstKitDialog::jumlahSen_data()
{
    // sen is the exact sum in hundredths and total the same sum rounded to whole rupiah. In the
    // first row 198 + 15085 + 67 = 15350, or 153.5 rupiah, which is shown as Rp154.
    QTest::addColumn<QString>("teks");
    QTest::addColumn<qint64>("sen");
    QTest::addColumn<QString>("total");
    // Sums that doubles get a rupiah wrong: each is exactly half a rupiah, which rounds up.
    QTest::newRow("tiga sen jadi setengah") << QStringLiteral("Rp1,98 Rp150,85 Rp0,67") << qint64(15350) << "Rp154";
    QTest::newRow("sepuluh sen") << QStringLiteral("Rp0,10 Rp0,20 Rp1,20") << qint64(150) << "Rp2";
    QTest::newRow("besar dengan sen") << QStringLiteral("Rp1.000.000.000,35 Rp0,15") << qint64(100000000050)
                                      << "Rp1.000.000.001";
    // Half a rupiah below zero rounds away from zero: -225 - 25 = -250, or -2.5 rupiah, which
    // becomes -Rp3.
    QTest::newRow("minus setengah") << QStringLiteral("-Rp2,25 -Rp0,25") << qint64(-250) << "-Rp3";
    // A third decimal is rounded to the nearest hundredth, half going up: 1,005 is 100.5
    // hundredths and gives 101. In doubles 1.005 * 100 falls just below 100.5 and would give 100.
    QTest::newRow("desimal ketiga dibulatkan") << QStringLiteral("USD 1,005") << qint64(101) << "Rp1";
}

void TstKitDialog::jumlahSen()
{
    QFETCH(QString, teks);
    QFETCH(qint64, sen);
    QFETCH(QString, total);
    // Summed as a whole number of hundredths, so adding many amounts gathers no rounding error;
    // rounding to rupiah comes once, at the display.
    QCOMPARE(hitung_pilih::jumlahSen(teks), sen);

    // The bar shows the same total for a selection of that text.
    auto* label = new QLabel(teks);
    auto* isi = new QWidget;
    (new QVBoxLayout(isi))->addWidget(label);
    HitungPilih h(isi, true);
    h.resize(400, 200);
    h.show();
    QVERIFY(QTest::qWaitForWindowExposed(&h));
    h.pilihSemua();
    auto* barTotal = h.findChild<QLabel*>(QStringLiteral("hitungTotal"));
    QVERIFY(barTotal);
    QCOMPARE(barTotal->text(), total);
}

void TstKitDialog::hitungPilihBar()
{
    // A list of cards: selecting across the cards sums their amounts.
    auto* daftar = new QWidget;
    auto* l = new QVBoxLayout(daftar);
    QList<QLabel*> label;
    // Two titles, two amounts and a status. The digits in "RQ-1" and "RQ-2" are part of the
    // selection but must not count as amounts.
    for (const char* t : {"RQ-1 Pembelian ATK", "Rp 1.500.000", "RQ-2 Servis AC", "Rp250.000", "Menunggu"}) {
        auto* isi = new QWidget;
        auto* il = new QVBoxLayout(isi);
        auto* lab = new QLabel(QString::fromUtf8(t));
        il->addWidget(lab);
        label << lab;
        l->addWidget(new NeuCard(isi));
    }
    HitungPilih h(daftar, true);
    h.resize(400, 500);
    h.show();
    QVERIFY(QTest::qWaitForWindowExposed(&h));
    auto* bar = h.findChild<QWidget*>(QStringLiteral("barHitungPilih"));
    QVERIFY(!bar->isVisible());
    // A mouse drag from the start of the first label to the end of the fourth.
    QTest::mousePress(label[0], Qt::LeftButton, {}, QPoint(0, label[0]->height() / 2));
    // The last column still inside the label, so that the drag ends behind its final character.
    const QPointF ujung(label[3]->width() - 1, label[3]->height() / 2);
    // Built by hand because a move during a drag names no button of its own while the left one is
    // reported as held. The selection depends on that held state.
    QMouseEvent gerak(QEvent::MouseMove, ujung, label[3]->mapToGlobal(ujung), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(label[3], &gerak);
    // The text of the labels is joined with line breaks in the order they stand on the page,
    // across the borders of the cards.
    QCOMPARE(h.teksTerpilih(), QStringLiteral("RQ-1 Pembelian ATK\nRp 1.500.000\nRQ-2 Servis AC\nRp250.000"));
    QVERIFY(bar->isVisible());
    // Two amounts, 1.500.000 and 250.000, with the total in the next line.
    QCOMPARE(h.findChild<QLabel*>(QStringLiteral("hitungJumlah"))->text(), QStringLiteral("2 angka"));
    QCOMPARE(h.findChild<QLabel*>(QStringLiteral("hitungTotal"))->text(), QStringLiteral("Rp1.750.000"));
    // Growing the selection by words only: no rebuild.
    const int bangun = h.jumlahBangun();
    h.pilihRentang(label[0], label[4]);
    QCOMPARE(h.jumlahBangun(), bangun);
    // Only words: the bar hides.
    h.pilihRentang(label[4], label[4]);
    QVERIFY(!bar->isVisible());
    // Without the permission: nothing can be selected and no bar.
    h.setBoleh(false);
    h.pilihRentang(label[0], label[3]);
    QVERIFY(h.teksTerpilih().isEmpty());
    QVERIFY(!bar->isVisible());
}

// Part of a label's text, and across labels from the middle of one to the middle of another: only the
// amounts inside the selected text count.
void TstKitDialog::hitungPilihSebagian()
{
    auto* daftar = new QWidget;
    auto* l = new QVBoxLayout(daftar);
    const QString teksItem = QStringLiteral("Item: Kertas Rp50.000 (disetujui Rp40.000) · Tinta Rp20.000");
    auto* item = new QLabel(teksItem);
    auto* jumlah = new QLabel(QStringLiteral("Diminta: Rp70.000 · Disetujui: Rp60.000"));
    for (QLabel* lab : {item, jumlah})
        l->addWidget(new NeuCard(lab));
    // Takes up the spare height, so the cards keep their natural size at the top.
    l->addStretch();
    HitungPilih h(daftar, true);
    h.resize(640, 300);
    h.show();
    QVERIFY(QTest::qWaitForWindowExposed(&h));
    auto* total = h.findChild<QLabel*>(QStringLiteral("hitungTotal"));
    auto* hitung = h.findChild<QLabel*>(QStringLiteral("hitungJumlah"));

    // A mouse drag over "Rp50.000" alone, within the label.
    const int awal = static_cast<int>(teksItem.indexOf(QStringLiteral("Rp50.000")));
    // 8 is the length of "Rp50.000", so akhir is the boundary right behind the last digit.
    const int akhir = awal + 8;
    const QFontMetricsF fm(item->font());
    const qreal y = item->height() / 2.0;
    // Points a little inside the first and last character, so the nearest boundary is the intended one.
    const QPointF dari(item->contentsRect().left() + fm.horizontalAdvance(teksItem.left(awal)) + 1, y);
    const QPointF ke(item->contentsRect().left() + fm.horizontalAdvance(teksItem.left(akhir)) - 1, y);
    // posisiDi() returns a boundary between characters, not a character. Both ends are checked
    // first, so a failure in the drag below is not a mistake in the measured points.
    QCOMPARE(HitungPilih::posisiDi(item, dari), awal);
    QCOMPARE(HitungPilih::posisiDi(item, ke), akhir);
    QTest::mousePress(item, Qt::LeftButton, {}, dari.toPoint());
    QMouseEvent gerak(QEvent::MouseMove, ke, item->mapToGlobal(ke), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(item, &gerak);
    QTest::mouseRelease(item, Qt::LeftButton, {}, ke.toPoint());
    // The neighbouring amount "Rp40.000" is in the same label and stays out, because the selection
    // is cut by character and not by label.
    QCOMPARE(h.teksTerpilih(), QStringLiteral("Rp50.000"));
    QCOMPARE(hitung->text(), QStringLiteral("1 angka"));
    QCOMPARE(total->text(), QStringLiteral("Rp50.000"));

    // A click without a drag selects nothing.
    QTest::mouseClick(item, Qt::LeftButton, {}, dari.toPoint());
    QVERIFY(h.teksTerpilih().isEmpty());
    QVERIFY(!total->isVisible());

    // From "Tinta" in the first label to just after "Rp70.000" in the second.
    const int tinta = static_cast<int>(teksItem.indexOf(QStringLiteral("Tinta")));
    // 17 is the boundary behind "Rp70.000": "Diminta: " takes 9 characters and the amount 8. The
    // two amounts before "Tinta" and the Rp60.000 behind the boundary are left out, which gives
    // 20.000 + 70.000.
    h.pilihRentang(item, tinta, jumlah, 17);
    QCOMPARE(h.teksTerpilih(), QStringLiteral("Tinta Rp20.000\nDiminta: Rp70.000"));
    QCOMPARE(h.angka(), (QList<double>{20000, 70000}));
    QCOMPARE(total->text(), QStringLiteral("Rp90.000"));
    // The same selection made the other way round.
    h.pilihRentang(jumlah, 17, item, tinta);
    QCOMPARE(h.teksTerpilih(), QStringLiteral("Tinta Rp20.000\nDiminta: Rp70.000"));
}

void TstKitDialog::gambar()
{
    // This test writes pictures of a sheet and of the photo dialog for a person to look at. The
    // calls themselves check only that the pictures could be saved.
    auto* kolom = new KolomTeks(QStringLiteral("Bagian yang dimaksud (mis. kolom Vendor)"));
    kolom->setTeks(QStringLiteral("Kolom Vendor"));
    Simpanan s;
    auto f = kit_tes::mulai(dialog_kit::jalankanForm(
        jendela_.get(), QStringLiteral("Beri Masukan"), kolom, [&s] { return s.simpan(QString()); },
        dialog_kit::Bentuk::Lembar, QStringLiteral("Kirim")));
    QTRY_VERIFY(panelTerakhir() && panelTerakhir()->isVisible());
    // Set directly, without a failed save, so that the picture includes the error banner.
    panelTerakhir()->setError(QStringLiteral("Pilih jenis perubahan"));
    QVERIFY(kit_tes::simpanGambar(jendela_.get(), QStringLiteral("lembar_bawah")));
    // Closes the sheet without saving and waits for the form to end, so panelTerakhir() below
    // returns the photo dialog and not this one.
    panelTerakhir()->tutup(QVariant());
    QTRY_VERIFY(f->selesai);
    auto p = kit_tes::mulai(pilih_foto::pilihSumberFoto(jendela_.get()));
    QTRY_VERIFY(panelTerakhir() && panelTerakhir()->isVisible());
    // Gives the box a type that pilih_foto::diterima() refuses, without having to build drag
    // events as the tests above do.
    panelTerakhir()->findChild<KotakSeret*>()->tawarkan(QStringLiteral("/tmp/a.pdf"));
    QVERIFY(kit_tes::simpanGambar(jendela_.get(), QStringLiteral("dialog_pilih_foto")));
    panelTerakhir()->tutup(QVariant());
    QTRY_VERIFY(p->selesai);
}

// Creates the QApplication that widgets need and runs the slots. The moc file has to be included
// after the class, because a Q_OBJECT class declared in a .cpp gets its meta code from there.
QTEST_MAIN(TstKitDialog)
#include "tst_kit_dialog.moc"
