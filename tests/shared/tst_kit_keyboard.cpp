// The kit's shapes driven with the keyboard alone, from the moment they open: every key goes to the control
// that holds the keyboard at that moment, and the test never places the focus itself.
#include "kit_tes.h"
#include "shared/widgets/daftar_kartu.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/fokus_awal.h"
#include "shared/widgets/halaman_form.h"
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/tombol.h"
#include "shared/widgets/urutan_tab.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// The control that holds the keyboard now (or the window when none does).
QWidget* fokus(QWidget* jendela)
{
    QWidget* f = QApplication::focusWidget();
    return f ? f : jendela;
}

void tekan(QWidget* jendela, Qt::Key kunci, Qt::KeyboardModifiers mod = Qt::NoModifier)
{
    QTest::keyClick(fokus(jendela), kunci, mod);
}

void ketik(QWidget* jendela, const QString& teks)
{
    QTest::keyClicks(fokus(jendela), teks);
}

// The text a stop shows, to name it in a failure.
QString nama(QWidget* w)
{
    if (!w)
        return QStringLiteral("(tidak ada)");
    if (auto* b = qobject_cast<QPushButton*>(w))
        return QStringLiteral("tombol ") + b->text();
    for (QWidget* p = w; p; p = p->parentWidget())
        if (auto* k = qobject_cast<KolomTeks*>(p))
            return QStringLiteral("kolom ") + k->label();
    return QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName();
}

dialog_kit::Panel* panelTerakhir()
{
    const auto p = dialog_kit::panelTerbuka();
    return p.isEmpty() ? nullptr : p.back();
}

} // namespace

class TstKitKeyboard : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { kit_tes::pasangTema(); }
    void init();
    void cleanup();

    void dialogForm_data();
    void dialogForm();
    void lembarRekaman_data();
    void lembarRekaman();
    void halamanForm();
    void daftarDenganAksi();
    void cincinPilihanIkutFokus();
    void pesanTidakMenutupiTombol();

private:
    // A page with one button that opens what buka makes; the button is reached with Tab from the window.
    QPushButton* halamanPembuka(std::function<void()> buka);
    std::unique_ptr<QWidget> jendela_;
};

void TstKitKeyboard::init()
{
    dialog_kit::bersihkanJawaban();
    jendela_ = std::make_unique<QWidget>();
    jendela_->resize(720, 600);
    jendela_->setAutoFillBackground(true);
}

void TstKitKeyboard::cleanup()
{
    jendela_.reset();
    dialog_kit::bersihkanJawaban();
}

QPushButton* TstKitKeyboard::halamanPembuka(std::function<void()> buka)
{
    auto* l = new QVBoxLayout(jendela_.get());
    l->addWidget(new QLabel(QStringLiteral("Daftar Vendor")));
    auto* b = tombol::buat(QStringLiteral("Tambah"), tombol::Gaya::Filled);
    l->addWidget(b);
    auto* lain = tombol::buat(QStringLiteral("Muat ulang"), tombol::Gaya::Outlined);
    l->addWidget(lain);
    l->addStretch();
    QObject::connect(b, &QPushButton::clicked, jendela_.get(), std::move(buka));
    jendela_->show();
    jendela_->activateWindow();
    if (!QTest::qWaitForWindowActive(jendela_.get()))
        return nullptr;
    // Tab to the button, as a user coming to the page does.
    for (int i = 0; i < 4 && fokus(jendela_.get()) != b; ++i)
        tekan(jendela_.get(), Qt::Key_Tab);
    return b;
}

void TstKitKeyboard::dialogForm_data()
{
    QTest::addColumn<int>("bentuk");
    QTest::addColumn<bool>("lewatEsc"); // closed with Escape from a button instead of saved with Enter
    QTest::newRow("dialog: Enter menyimpan") << int(dialog_kit::Bentuk::Dialog) << false;
    QTest::newRow("lembar: Enter menyimpan") << int(dialog_kit::Bentuk::Lembar) << false;
    QTest::newRow("dialog: Esc dari tombol") << int(dialog_kit::Bentuk::Dialog) << true;
}

// A form in a dialog or sheet: the first field takes the typing at once, Tab goes round inside the panel (never
// to the page behind), Enter saves from any field, Esc cancels from a button, and the keyboard is back on the
// control that opened it.
void TstKitKeyboard::dialogForm()
{
    QFETCH(int, bentuk);
    QFETCH(bool, lewatEsc);
    std::shared_ptr<tes::Janji<bool>> hasil;
    QStringList disimpan;
    QPointer<KolomTeks> nama_, alamat;
    QPushButton* pembuka = halamanPembuka([&] {
        auto* isi = new QWidget;
        auto* l = new QVBoxLayout(isi);
        nama_ = new KolomTeks(QStringLiteral("Nama Vendor"));
        alamat = new KolomTeks(QStringLiteral("Alamat"));
        l->addWidget(nama_);
        l->addWidget(alamat);
        hasil = kit_tes::mulai(dialog_kit::jalankanForm(
            jendela_.get(), QStringLiteral("Tambah Vendor"), isi,
            [&]() -> QCoro::Task<std::optional<QString>> {
                disimpan << nama_->teks() + QLatin1Char('|') + alamat->teks();
                co_return std::nullopt;
            },
            static_cast<dialog_kit::Bentuk>(bentuk)));
    });
    QVERIFY(pembuka);
    QCOMPARE(nama(fokus(jendela_.get())), nama(pembuka));
    tekan(jendela_.get(), Qt::Key_Space);
    dialog_kit::Panel* panel = panelTerakhir();
    QVERIFY(panel);
    QTRY_VERIFY(panel->isVisible());

    ketik(jendela_.get(), QStringLiteral("CV Maju"));
    QCOMPARE(nama_->teks(), QStringLiteral("CV Maju"));
    tekan(jendela_.get(), Qt::Key_Tab);
    ketik(jendela_.get(), QStringLiteral("Bandung"));
    QCOMPARE(alamat->teks(), QStringLiteral("Bandung"));
    // Every stop up to the buttons and round again, never outside the panel.
    QStringList jalan;
    for (int i = 0; i < 4; ++i) {
        tekan(jendela_.get(), Qt::Key_Tab);
        QVERIFY2(panel->isAncestorOf(fokus(jendela_.get())), qPrintable(nama(fokus(jendela_.get()))));
        jalan << nama(fokus(jendela_.get()));
    }
    QCOMPARE(jalan, (QStringList{"tombol Batal", "tombol Simpan", "kolom Nama Vendor", "kolom Alamat"}));
    tekan(jendela_.get(), Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(nama(fokus(jendela_.get())), QStringLiteral("kolom Nama Vendor"));
    tekan(jendela_.get(), Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(nama(fokus(jendela_.get())), QStringLiteral("tombol Simpan"));

    if (lewatEsc) {
        tekan(jendela_.get(), Qt::Key_Escape);
        QTRY_VERIFY(hasil->selesai);
        QVERIFY(!*hasil->hasil);
        QVERIFY(disimpan.isEmpty());
    } else {
        tekan(jendela_.get(), Qt::Key_Tab); // back in the first field
        tekan(jendela_.get(), Qt::Key_Return);
        QTRY_VERIFY(hasil->selesai);
        QVERIFY(*hasil->hasil);
        QCOMPARE(disimpan, QStringList{"CV Maju|Bandung"});
    }
    QTRY_VERIFY(dialog_kit::panelTerbuka().isEmpty());
    QCOMPARE(nama(fokus(jendela_.get())), nama(pembuka));
}

void TstKitKeyboard::lembarRekaman_data()
{
    QTest::addColumn<int>("kunci");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Enter numerik") << int(Qt::Key_Enter);
}

// A sheet that shows a record: the keyboard is on its first control, Tab stays inside, Enter (on any control)
// never posts or deletes, and Esc closes it with the keyboard back on the opener.
void TstKitKeyboard::lembarRekaman()
{
    QFETCH(int, kunci);
    QStringList aksi;
    QPointer<dialog_kit::Panel> panel;
    QPushButton* pembuka = halamanPembuka([&] {
        panel = new dialog_kit::Panel(jendela_.get(), QStringLiteral("Jurnal JU-2025-0007 (Draft)"),
                                      dialog_kit::Bentuk::Lembar);
        panel->isi()->addWidget(new QLabel(QStringLiteral("Beban listrik Rp1.250.000")));
        panel->tambahTombolAksi(tombol::buat(QStringLiteral("Hapus"), tombol::Gaya::Text));
        panel->tambahTombol(tombol::buat(QStringLiteral("Tutup"), tombol::Gaya::Outlined), QVariant());
        panel->tambahTombolAksi(tombol::buat(QStringLiteral("Posting"), tombol::Gaya::Filled));
        QObject::connect(panel, &dialog_kit::Panel::kejadian, panel,
                         [&aksi](const QVariant& v, bool) { aksi << v.toString(); });
        panel->tampil();
    });
    QVERIFY(pembuka);
    tekan(jendela_.get(), Qt::Key_Space);
    QVERIFY(panel);
    QTRY_VERIFY(panel->isVisible());
    QVERIFY2(panel->isAncestorOf(fokus(jendela_.get())), qPrintable(nama(fokus(jendela_.get()))));
    QStringList jalan;
    for (int i = 0; i < 4; ++i) {
        jalan << nama(fokus(jendela_.get()));
        // Enter on every control of the sheet presses nothing.
        tekan(jendela_.get(), static_cast<Qt::Key>(kunci),
              kunci == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QVERIFY(panel && panel->isVisible());
        tekan(jendela_.get(), Qt::Key_Tab);
    }
    QCOMPARE(jalan, (QStringList{"tombol Hapus", "tombol Tutup", "tombol Posting", "tombol Hapus"}));
    QCOMPARE(aksi, QStringList{});
    tekan(jendela_.get(), Qt::Key_Escape);
    QTRY_VERIFY(dialog_kit::panelTerbuka().isEmpty());
    QCOMPARE(aksi, QStringList{QString()});
    QCOMPARE(nama(fokus(jendela_.get())), nama(pembuka));
}

// A form page: the first field has the keyboard when it opens, Tab follows the fields as seen (a row of two
// fields left to right) to "Simpan", every stop draws a focus ring, and Enter on "Simpan" saves.
void TstKitKeyboard::halamanForm()
{
    auto* hal = new HalamanForm(QStringLiteral("Buat Request"));
    auto* judul = new KolomTeks(QStringLiteral("Judul"));
    auto* baris = new QWidget;
    auto* bl = new QHBoxLayout(baris);
    bl->setContentsMargins(0, 0, 0, 0);
    bl->addWidget(new KolomTeks(QStringLiteral("Nama Item")));
    bl->addWidget(new KolomTeks(QStringLiteral("Jumlah")));
    // Made last, shown first: the order on screen holds, not the order of making.
    auto* catatan = new KolomTeks(QStringLiteral("Catatan"));
    hal->tambah(judul);
    hal->tambah(baris);
    hal->tambah(catatan);
    int simpan = 0;
    hal->setSimpan([&simpan]() -> QCoro::Task<std::optional<QString>> {
        ++simpan;
        co_return std::nullopt;
    });
    auto* l = new QVBoxLayout(jendela_.get());
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(hal);
    jendela_->show();
    jendela_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(jendela_.get()));
    // As the router does for every page it opens.
    fokus_awal::pasang(hal);
    QTRY_COMPARE(nama(fokus(jendela_.get())), QStringLiteral("kolom Judul"));
    QStringList jalan;
    for (int i = 0; i < 4; ++i) {
        QWidget* f = fokus(jendela_.get());
        // The stop draws a ring while it has the keyboard: it looks different without it.
        const QImage dengan = (qobject_cast<KolomTeks*>(f->parentWidget()) ? f->parentWidget() : f)->grab().toImage();
        tekan(jendela_.get(), Qt::Key_Tab);
        const QImage tanpa = (qobject_cast<KolomTeks*>(f->parentWidget()) ? f->parentWidget() : f)->grab().toImage();
        QVERIFY2(dengan != tanpa, qPrintable(QStringLiteral("tanpa cincin fokus: ") + nama(f)));
        jalan << nama(fokus(jendela_.get()));
    }
    QCOMPARE(jalan, (QStringList{"kolom Nama Item", "kolom Jumlah", "kolom Catatan", "tombol Simpan"}));
    tekan(jendela_.get(), Qt::Key_Return);
    QTRY_COMPARE(simpan, 1);
}

// A list whose rows carry decisions: Tab reaches a row's buttons, Space opens the question, Enter answers it;
// when the decided row leaves the list the keyboard is on the list, so one more Enter decides nothing, and Tab
// goes on to the rows that are left.
void TstKitKeyboard::daftarDenganAksi()
{
    QStringList baris{QStringLiteral("RQ-1"), QStringLiteral("RQ-2"), QStringLiteral("RQ-3")};
    QStringList diputuskan;
    auto* daftar = new DaftarKartu;
    auto* l = new QVBoxLayout(jendela_.get());
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(daftar);
    std::function<void(const QString&)> setujui;
    daftar->setPembuat([&](int i) {
        auto* kartu = new QWidget;
        auto* kl = new QHBoxLayout(kartu);
        const QString no = baris.value(i);
        kl->addWidget(new QLabel(no));
        auto* tolak = tombol::buat(QStringLiteral("Tolak ") + no, tombol::Gaya::Outlined);
        auto* ya = tombol::buat(QStringLiteral("Setujui ") + no, tombol::Gaya::Filled);
        kl->addWidget(tolak);
        kl->addWidget(ya);
        QObject::connect(tolak, &QPushButton::clicked, kartu, [&diputuskan, no] { diputuskan << "tolak " + no; });
        QObject::connect(ya, &QPushButton::clicked, kartu, [&setujui, no] { setujui(no); });
        return kartu;
    });
    setujui = [&](const QString& no) {
        kit_tes::mulaiVoid([](QWidget* konteks, QString no, QStringList* baris, QStringList* diputuskan,
                              DaftarKartu* daftar) -> QCoro::Task<> {
            if (!co_await dialog_kit::konfirmasi(konteks, QStringLiteral("Setujui ") + no + QLatin1Char('?'), {}))
                co_return;
            *diputuskan << "setujui " + no;
            baris->removeAll(no);
            daftar->setJumlah(static_cast<int>(baris->size()), true);
        }(jendela_.get(), no, &baris, &diputuskan, daftar));
    };
    daftar->setJumlah(static_cast<int>(baris.size()));
    jendela_->show();
    jendela_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(jendela_.get()));
    for (int i = 0; i < 6 && nama(fokus(jendela_.get())) != QLatin1String("tombol Setujui RQ-1"); ++i)
        tekan(jendela_.get(), Qt::Key_Tab);
    QCOMPARE(nama(fokus(jendela_.get())), QStringLiteral("tombol Setujui RQ-1"));
    tekan(jendela_.get(), Qt::Key_Space);
    QTRY_VERIFY(panelTerakhir());
    QTRY_VERIFY(panelTerakhir()->isVisible());
    tekan(jendela_.get(), Qt::Key_Return);
    QTRY_COMPARE(diputuskan, QStringList{"setujui RQ-1"});
    QTRY_COMPARE(baris.size(), 2);
    QTRY_VERIFY(dialog_kit::panelTerbuka().isEmpty());
    QVERIFY2(!qobject_cast<QPushButton*>(fokus(jendela_.get())), qPrintable(nama(fokus(jendela_.get()))));
    tekan(jendela_.get(), Qt::Key_Return);
    QCoreApplication::processEvents();
    QVERIFY(dialog_kit::panelTerbuka().isEmpty());
    QCOMPARE(diputuskan, QStringList{"setujui RQ-1"});
    // The rows left are reached with Tab again.
    for (int i = 0; i < 6 && nama(fokus(jendela_.get())) != QLatin1String("tombol Tolak RQ-2"); ++i)
        tekan(jendela_.get(), Qt::Key_Tab);
    QCOMPARE(nama(fokus(jendela_.get())), QStringLiteral("tombol Tolak RQ-2"));
}

// A drop-down's focus line goes with the keyboard: once Tab has moved on to a text field, what the window shows of
// the drop-down is what it draws without the keyboard (no line left behind).
void TstKitKeyboard::cincinPilihanIkutFokus()
{
    auto* l = new QVBoxLayout(jendela_.get());
    auto* versi = new KolomPilihan(QStringLiteral("Versi"), QString());
    versi->setOpsi(
        {{QStringLiteral("soft"), QStringLiteral("Soft-copy")}, {QStringLiteral("cetak"), QStringLiteral("Cetak F4")}});
    versi->pilih(QStringLiteral("soft"));
    l->addWidget(versi);
    l->addWidget(new KolomTeks(QStringLiteral("Nama")));
    l->addStretch();
    urutan_tab::pasang(jendela_.get());
    jendela_->show();
    jendela_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(jendela_.get()));
    fokus_awal::pasang(jendela_.get());
    QTRY_VERIFY(versi->isAncestorOf(fokus(jendela_.get())));
    // What the window shows of the drop-down, as painted there.
    const auto diLayar = [this, versi] {
        const QPoint p = versi->mapTo(jendela_.get(), QPoint());
        return jendela_->screen()
            ->grabWindow(jendela_->winId(), p.x(), p.y(), versi->width(), versi->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    const auto segar = [versi] {
        return versi->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    QTest::qWait(50);
    const QImage dengan = diLayar();
    QCOMPARE(dengan, segar());
    tekan(jendela_.get(), Qt::Key_Tab);
    QCOMPARE(nama(fokus(jendela_.get())), QStringLiteral("kolom Nama"));
    QTest::qWait(50);
    QVERIFY(segar() != dengan);
    QCOMPARE(diLayar(), segar());
}

// The message a press brings never lies over the button just pressed, however low on the page it stands.
void TstKitKeyboard::pesanTidakMenutupiTombol()
{
    auto* l = new QVBoxLayout(jendela_.get());
    l->addStretch();
    auto* simpan = tombol::buat(QStringLiteral("Simpan"), tombol::Gaya::Filled);
    simpan->setMinimumWidth(600);
    l->addWidget(simpan);
    l->setContentsMargins(0, 0, 0, 6);
    QObject::connect(simpan, &QPushButton::clicked, jendela_.get(), [this] {
        message_bar::galat(jendela_.get(), QStringLiteral("Nominal melebihi pagu"));
        message_bar::sukses(jendela_.get(), QStringLiteral("Tersimpan"));
    });
    jendela_->show();
    jendela_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(jendela_.get()));
    for (int i = 0; i < 3 && fokus(jendela_.get()) != simpan; ++i)
        tekan(jendela_.get(), Qt::Key_Tab);
    QCOMPARE(fokus(jendela_.get()), simpan);
    tekan(jendela_.get(), Qt::Key_Space);
    auto* host = MessageBarHost::dari(jendela_.get());
    QTRY_COMPARE(host->terlihat().size(), 2);
    const QRect tombol(simpan->mapTo(jendela_.get(), QPoint()), simpan->size());
    int bar = 0;
    for (QWidget* w : jendela_->findChildren<QWidget*>(QStringLiteral("messageBar")))
        if (w->isVisible()) {
            ++bar;
            QVERIFY(!QRect(w->pos(), w->size()).intersects(tombol));
        }
    QCOMPARE(bar, 2);
}

QTEST_MAIN(TstKitKeyboard)
#include "tst_kit_keyboard.moc"
