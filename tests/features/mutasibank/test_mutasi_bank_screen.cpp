// The statement-matching screen driven like a user: reading the sample statement, choosing columns, recording a
// payment (equal lines stay two entries, one press is one write, the rest is lowered), refused recordings,
// refused files, and invoices that cannot be loaded.
#include "core/layanan.h"
#include "features/mutasibank/mutasi_bank_screen.h"
#include "fixture_antrean.h"
#include "shared/tema_aplikasi.h"
#include "shared/warna.h"
#include "shared/widgets/daftar_kartu.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/message_bar.h"
#include "tunggu.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace std::chrono_literals;
using Balasan = TestServer::Balasan;

namespace {

Json parse(const QString& s)
{
    return json::parse(s.toStdString()).value_or(Json());
}

const char* kInvoiceSembilan =
    R"({"ok":true,"data":[{"noInvoice":"INV-9","perusahaan":"PT Jaya Abadi","kurangBayar":5000000,"status":"Open"},
    {"noInvoice":"INV-V","perusahaan":"PT Jaya Abadi","kurangBayar":2500000,"status":"Void"}]})";

const QByteArray kDuaSama("Tanggal;Keterangan;Jumlah\n01/03;SETOR INV-9;2.500.000\n01/03;SETOR INV-9;2.500.000\n");

struct Layar {
    Layar()
    {
        dialog_kit::bersihkanJawaban();
        theme::pasangPadaAplikasi();
    }
    ~Layar()
    {
        dialog_kit::bersihkanJawaban();
        for (dialog_kit::Panel* p : dialog_kit::panelTerbuka())
            p->tutup(QVariant());
        if (s)
            if (auto* host = MessageBarHost::dari(s))
                host->bersihkan();
        delete s.data();
    }
    bool siap() const { return l.siap() && dir.isValid(); }
    TestServer& server() { return l.env.server; }
    void setel(const QString& aksi, const Json& reply, std::chrono::milliseconds tunda = 0ms)
    {
        server().setel(aksi, Balasan::json(reply).denganTunda(tunda));
    }

    // Shows the screen and waits for its invoice list.
    bool buka(const Json& invoice)
    {
        setel(QStringLiteral("daftar-invoice"), invoice);
        s = new MutasiBankScreen(*l.layanan);
        s->resize(900, 1400);
        s->show();
        return QTest::qWaitFor([this] { return server().jumlah(QStringLiteral("daftar-invoice")) == 1 && tenang(); },
                               5000);
    }
    bool tenang() const
    {
        QCoreApplication::processEvents();
        return l.env.api->kirimanBerjalan() == 0;
    }
    QString berkas(const QString& nama, const QByteArray& isi) const
    {
        const QString path = dir.filePath(nama);
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(isi);
        return path;
    }
    // Picks a file through the screen's button.
    void pilih(const QString& path) const
    {
        dialog_kit::setNextFileName(path);
        QTest::mouseClick(s->tombolPilihFile(), Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    QWidget* kartu(int i) const
    {
        s->daftar()->gulirKe(i);
        QCoreApplication::processEvents();
        return s->daftar()->widgetBaris(i);
    }
    QList<QPushButton*> catat(int i) const
    {
        return kartu(i)->findChildren<QPushButton*>(QStringLiteral("tombolCatat"));
    }
    QStringList saran(int i) const
    {
        QStringList out;
        for (QLabel* l : kartu(i)->findChildren<QLabel*>(QStringLiteral("teksSaran")))
            out << l->text();
        return out;
    }
    QString sudah(int i) const
    {
        auto* l = kartu(i)->findChild<QLabel*>(QStringLiteral("sudahDicatat"));
        return l ? l->text() : QString();
    }
    QStringList pesan() const
    {
        QStringList out;
        if (auto* host = MessageBarHost::dari(s))
            for (const auto& b : host->terlihat())
                out << b.teks;
        return out;
    }
    double sisa(const QString& no) const
    {
        for (const Json& r : s->invoice())
            if (json::teks(r, "noInvoice") == no)
                return json::angka(r, "kurangBayar");
        return -1;
    }

    LingkunganLayanan l;
    QTemporaryDir dir;
    QPointer<MutasiBankScreen> s;
};

Json invoiceDemo()
{
    QFile f(QStringLiteral(KASORA_FIXTURES_DIR "/daftar-invoice.json"));
    if (!f.open(QIODevice::ReadOnly))
        return Json();
    return json::parse(f.readAll()).value_or(Json());
}

} // namespace

class TestMutasiBankScreen : public QObject {
    Q_OBJECT

private slots:
    // Before a file only the hint and the button; the sample statement then gives its credits, the guessed
    // columns and the demo invoice that matches best.
    void bacaContoh()
    {
        Layar t;
        QVERIFY(t.siap());
        QVERIFY(t.buka(invoiceDemo()));
        QVERIFY(!t.s->pilihKolom(0)->isVisible());
        QVERIFY(!t.s->labelJumlah()->isVisible());
        QCOMPARE(t.s->daftar()->jumlah(), 0);

        t.pilih(QStringLiteral(KASORA_FIXTURES_DIR "/mutasi-rekening-contoh.csv"));
        QTRY_COMPARE(t.s->daftar()->jumlah(), 5);
        QCOMPARE(t.s->labelJumlah()->text(), QStringLiteral("5 transaksi masuk"));
        QVERIFY(t.s->pilihKolom(2)->isVisible());
        QCOMPARE(t.s->pilihKolom(0)->kode().value_or(QString()), QStringLiteral("0"));
        QCOMPARE(t.s->pilihKolom(1)->kode().value_or(QString()), QStringLiteral("1"));
        QCOMPARE(t.s->pilihKolom(2)->kode().value_or(QString()), QStringLiteral("3"));
        QCOMPARE(t.s->pilihKolom(2)->comboBox()->currentText(), QStringLiteral("Jumlah"));

        QCOMPARE(t.kartu(0)->findChild<QLabel*>(QStringLiteral("judulEntri"))->text(),
                 QStringLiteral("Rp16.650.000  ·  05/03/2025"));
        QCOMPARE(t.saran(0).value(0), QStringLiteral("INV/001/III/2025 · PT Maju Bersama · sisa Rp16.650.000"));
        QCOMPARE(t.saran(1).value(0), QStringLiteral("INV/003/III/2025 · PT Samudra Energi · sisa Rp3.047.500"));
        QCOMPARE(t.saran(4), QStringList());
    }

    // Choosing another amount column lists the entries of that column at once.
    void gantiKolom()
    {
        Layar t;
        QVERIFY(t.siap());
        QVERIFY(t.buka(parse(QString::fromLatin1(kInvoiceSembilan))));
        t.pilih(t.berkas(QStringLiteral("a.csv"), "Tgl;Uraian;Debet;Kredit\n01/03;A;100;\n02/03;B;;200\n03/03;C;300;\n"
                                                  "04/03;;400\n")); // the last row lacks the Kredit cell
        QTRY_COMPARE(t.s->entri().size(), std::size_t(1));
        t.s->pilihKolom(2)->comboBox()->setCurrentIndex(2);
        QCOMPARE(t.s->entri().size(), std::size_t(3));
        QCOMPARE(t.s->labelJumlah()->text(), QStringLiteral("3 transaksi masuk"));
        QCOMPARE(t.s->entri().back().ket, QString());
    }

    // Two equal lines are two entries: recording one leaves the other open, its suggestion now with the lowered
    // rest; a void invoice is never offered; the number goes as the server sent it with the exact amount.
    void catatBarisSama()
    {
        Layar t;
        QVERIFY(t.siap());
        QVERIFY(t.buka(parse(QString::fromLatin1(kInvoiceSembilan))));
        t.setel(QStringLiteral("catat-pembayaran-invoice"), parse(QStringLiteral(R"({"ok":true})")));
        t.pilih(t.berkas(QStringLiteral("sama.csv"), kDuaSama));
        QTRY_COMPARE(t.s->daftar()->jumlah(), 2);
        QCOMPARE(t.saran(0), QStringList{QStringLiteral("INV-9 · PT Jaya Abadi · sisa Rp5.000.000")});

        dialog_kit::setNextAnswer(true);
        QTest::mouseClick(t.catat(0).value(0), Qt::LeftButton);
        QTRY_COMPARE(t.sudah(0), QStringLiteral("Sudah dicatat INV-9"));
        QCOMPARE(QString::fromUtf8(t.server().permintaanAksi(QStringLiteral("catat-pembayaran-invoice")).at(0).isi),
                 QStringLiteral(R"({"noInvoice":"INV-9","nominal":2500000.0})"));
        QVERIFY(t.pesan().contains(QStringLiteral("Pembayaran INV-9 dicatat")));
        QVERIFY(t.catat(0).isEmpty());
        QCOMPARE(t.sudah(1), QString());
        QCOMPARE(t.saran(1), QStringList{QStringLiteral("INV-9 · PT Jaya Abadi · sisa Rp2.500.000")});
        QCOMPARE(t.sisa(QStringLiteral("INV-9")), 2500000.0);

        // The second line pays the rest; the invoice stays in the list at 0.
        dialog_kit::setNextAnswer(true);
        QTest::mouseClick(t.catat(1).value(0), Qt::LeftButton);
        QTRY_COMPARE(t.sudah(1), QStringLiteral("Sudah dicatat INV-9"));
        QCOMPARE(t.sisa(QStringLiteral("INV-9")), 0.0);
        QCOMPARE(t.server().jumlah(QStringLiteral("catat-pembayaran-invoice")), 2);

        // Marks stay when another file brings the same lines again.
        t.pilih(t.berkas(QStringLiteral("lagi.csv"), kDuaSama + "02/03;LAIN;100\n"));
        QTRY_COMPARE(t.s->daftar()->jumlah(), 3);
        QCOMPARE(t.sudah(0), QStringLiteral("Sudah dicatat INV-9"));
        QCOMPARE(t.sudah(2), QString());
    }

    // A part payment recorded is remembered for the whole run: the screen closed and opened again and the same
    // export read again shows the line as recorded, with no "Catat" to press; a new sign-in forgets it.
    void catatDiingatSetelahDibukaLagi()
    {
        Layar t;
        QVERIFY(t.siap());
        QVERIFY(t.buka(parse(QString::fromLatin1(kInvoiceSembilan))));
        t.setel(QStringLiteral("catat-pembayaran-invoice"), parse(QStringLiteral(R"({"ok":true})")));
        const QByteArray satu("Tanggal;Keterangan;Jumlah\n01/03;SETOR INV-9;2.500.000\n");
        const QString path = t.berkas(QStringLiteral("satu.csv"), satu);
        t.pilih(path);
        QTRY_COMPARE(t.s->daftar()->jumlah(), 1);
        dialog_kit::setNextAnswer(true);
        QTest::mouseClick(t.catat(0).value(0), Qt::LeftButton);
        QTRY_COMPARE(t.sudah(0), QStringLiteral("Sudah dicatat INV-9"));

        for (int kali = 0; kali < 2; ++kali) {
            delete t.s.data();
            const int muat = t.server().jumlah(QStringLiteral("daftar-invoice"));
            t.s = new MutasiBankScreen(*t.l.layanan);
            t.s->resize(900, 1400);
            t.s->show();
            QTRY_VERIFY(t.server().jumlah(QStringLiteral("daftar-invoice")) == muat + 1 && t.tenang());
            t.pilih(path);
            QTRY_COMPARE(t.s->daftar()->jumlah(), 1);
            QCOMPARE(t.sudah(0), QStringLiteral("Sudah dicatat INV-9"));
            QVERIFY(t.catat(0).isEmpty());
        }
        QCOMPARE(t.server().jumlah(QStringLiteral("catat-pembayaran-invoice")), 1);

        // Signing out empties what was remembered.
        t.l.layanan->session().clear();
        QTRY_VERIFY(t.s->tercatat().isEmpty());
    }

    // While a payment is recorded its entry's buttons are disabled, and a second press sends nothing; a "Batal"
    // sends nothing and gives the buttons back.
    void satuKlikSatuTulis()
    {
        Layar t;
        QVERIFY(t.siap());
        QVERIFY(t.buka(parse(QString::fromLatin1(kInvoiceSembilan))));
        t.setel(QStringLiteral("catat-pembayaran-invoice"), parse(QStringLiteral(R"({"ok":true})")), 400ms);
        t.pilih(t.berkas(QStringLiteral("sama.csv"), kDuaSama));
        QTRY_COMPARE(t.s->daftar()->jumlah(), 2);

        dialog_kit::setNextAnswer(false);
        QTest::mouseClick(t.catat(0).value(0), Qt::LeftButton);
        QTRY_VERIFY(t.catat(0).value(0)->isEnabled());
        QCOMPARE(t.server().jumlah(QStringLiteral("catat-pembayaran-invoice")), 0);

        dialog_kit::setNextAnswer(true);
        QTest::mouseClick(t.catat(0).value(0), Qt::LeftButton);
        QTRY_COMPARE(t.server().jumlah(QStringLiteral("catat-pembayaran-invoice")), 1);
        QVERIFY(!t.catat(0).value(0)->isEnabled());
        QVERIFY(t.catat(1).value(0)->isEnabled());
        dialog_kit::setNextAnswer(true);
        t.s->_catat(t.s->entri().at(0), t.s->invoice().at(0));
        QTRY_COMPARE(t.sudah(0), QStringLiteral("Sudah dicatat INV-9"));
        // Pressing again after it was recorded sends nothing either.
        dialog_kit::setNextAnswer(true);
        t.s->_catat(t.s->entri().at(0), t.s->invoice().at(0));
        QVERIFY(t.tenang());
        QCOMPARE(t.server().jumlah(QStringLiteral("catat-pembayaran-invoice")), 1);
        QCOMPARE(t.sisa(QStringLiteral("INV-9")), 2500000.0);
    }

    // The screen closed while a payment waits for its answer, opened again and the same statement read: the
    // entry's buttons stay disabled and a press sends nothing until the answer is in.
    void catatDibukaUlang()
    {
        Layar t;
        QVERIFY(t.siap());
        QVERIFY(t.buka(parse(QString::fromLatin1(kInvoiceSembilan))));
        TestServer::Balasan tahan = Balasan::json(parse(QStringLiteral(R"({"ok":true})")));
        tahan.perilaku = Balasan::Perilaku::Tahan; // answered only once the screen was opened again and pressed
        t.server().setel(QStringLiteral("catat-pembayaran-invoice"), tahan);
        const QString file = t.berkas(QStringLiteral("sama.csv"), kDuaSama);
        t.pilih(file);
        QTRY_COMPARE(t.s->daftar()->jumlah(), 2);
        dialog_kit::setNextAnswer(true);
        QTest::mouseClick(t.catat(0).value(0), Qt::LeftButton);
        QTRY_COMPARE(t.server().jumlah(QStringLiteral("catat-pembayaran-invoice")), 1);

        delete t.s.data();
        t.s = new MutasiBankScreen(*t.l.layanan);
        t.s->resize(900, 1400);
        t.s->show();
        QTRY_COMPARE(t.server().jumlah(QStringLiteral("daftar-invoice")), 2);
        t.pilih(file);
        QTRY_COMPARE(t.s->daftar()->jumlah(), 2);
        // The entry being recorded offers no usable "Catat" (disabled, or none at all).
        QPushButton* lagi = t.catat(0).value(0);
        QVERIFY(!lagi || !lagi->isEnabled());
        QVERIFY(t.catat(1).value(0)->isEnabled()); // the other line of the same amount is a payment of its own
        dialog_kit::setNextAnswer(true);
        t.s->_catat(t.s->entri().at(0), t.s->invoice().at(0));
        QTest::qWait(100);
        QCOMPARE(t.server().lepasTertahan(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(t.tenang(), 10000);
        QCOMPARE(t.server().jumlah(QStringLiteral("catat-pembayaran-invoice")), 1);
    }

    void catatGagal_data()
    {
        QTest::addColumn<QString>("balasan");
        QTest::addColumn<QString>("pesan");
        QTest::newRow("refused") << R"({"ok":false,"error":"Invoice sudah lunas"})"
                                 << "Invoice sudah lunas";
        QTest::newRow("without error") << R"({"ok":false})"
                                       << "Gagal mencatat";
        QTest::newRow("not a map") << R"([1,2])"
                                   << "Respons server tidak dikenal";
    }
    // A refused recording changes nothing: the entry stays open, the rest stays, the buttons work again.
    void catatGagal()
    {
        QFETCH(QString, balasan);
        QFETCH(QString, pesan);
        Layar t;
        QVERIFY(t.siap());
        QVERIFY(t.buka(parse(QString::fromLatin1(kInvoiceSembilan))));
        t.setel(QStringLiteral("catat-pembayaran-invoice"), parse(balasan));
        t.pilih(t.berkas(QStringLiteral("sama.csv"), kDuaSama));
        QTRY_COMPARE(t.s->daftar()->jumlah(), 2);
        dialog_kit::setNextAnswer(true);
        QTest::mouseClick(t.catat(0).value(0), Qt::LeftButton);
        QTRY_VERIFY(t.pesan().contains(pesan));
        QCOMPARE(t.sudah(0), QString());
        QVERIFY(t.s->tercatat().isEmpty());
        QCOMPARE(t.sisa(QStringLiteral("INV-9")), 5000000.0);
        QTRY_VERIFY(t.catat(0).value(0)->isEnabled());
    }

    void fileDitolak_data()
    {
        QTest::addColumn<QByteArray>("isi"); // empty: a file that is not there
        QTest::addColumn<QString>("pesan");
        QTest::newRow("too large") << QByteArray(5'242'881, 'a') << "File terlalu besar (maks 5 MB)";
        QTest::newRow("not a table") << QByteArray("satu,dua\ntiga\n") << "Isi file tidak terbaca sebagai tabel";
        QTest::newRow("cannot be read") << QByteArray() << "File tidak bisa dibaca";
    }
    // A refused file says why in red and leaves the table shown before.
    void fileDitolak()
    {
        QFETCH(QByteArray, isi);
        QFETCH(QString, pesan);
        Layar t;
        QVERIFY(t.siap());
        QVERIFY(t.buka(parse(QString::fromLatin1(kInvoiceSembilan))));
        t.pilih(t.berkas(QStringLiteral("sama.csv"), kDuaSama));
        QTRY_COMPARE(t.s->daftar()->jumlah(), 2);
        t.pilih(isi.isEmpty() ? t.dir.filePath(QStringLiteral("hilang.csv")) : t.berkas(QStringLiteral("b.csv"), isi));
        QTRY_VERIFY(t.pesan().contains(pesan));
        QCOMPARE(t.s->daftar()->jumlah(), 2);
        QCOMPARE(t.s->labelJumlah()->text(), QStringLiteral("2 transaksi masuk"));
    }

    // Invoices that cannot be loaded are said so above the entries, which come without suggestions; a reload from
    // the app bar brings them.
    void invoiceGagal()
    {
        Layar t;
        QVERIFY(t.siap());
        QVERIFY(t.buka(parse(QStringLiteral(R"({"ok":false,"error":"Server sibuk"})"))));
        QVERIFY(t.s->banner()->teks().contains(QStringLiteral("Server sibuk")));
        QVERIFY(t.s->banner()->isVisible());
        t.pilih(t.berkas(QStringLiteral("sama.csv"), kDuaSama));
        QTRY_COMPARE(t.s->daftar()->jumlah(), 2);
        QCOMPARE(t.saran(0), QStringList());

        t.setel(QStringLiteral("daftar-invoice"), parse(QString::fromLatin1(kInvoiceSembilan)));
        QTest::mouseClick(t.s->findChild<QToolButton*>(QStringLiteral("tombolMuatInvoice")), Qt::LeftButton);
        QTRY_VERIFY(t.s->banner()->kosong());
        QCOMPARE(t.saran(0).size(), 1);
    }
};

QTEST_MAIN(TestMutasiBankScreen)
#include "test_mutasi_bank_screen.moc"
