// The search field's clear button is drawn from the kit's icons: showing, painting and using it reads no picture
// file, so no image-format plugin is loaded (reading a picture without naming its format tries every plugin, each
// a library to load). A program of its own: no other test in it may have loaded one.
#include "shared/tema_aplikasi.h"
#include "shared/widgets/kolom_cari.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// The image-format plugins in the process's memory map.
QStringList pluginGambarDimuat()
{
    QFile peta(QStringLiteral("/proc/self/maps"));
    if (!peta.open(QIODevice::ReadOnly))
        return {QStringLiteral("/proc/self/maps tidak terbaca")};
    QStringList hasil;
    for (const QByteArray& baris : peta.readAll().split('\n')) {
        if (baris.contains("/imageformats/")) {
            const QString nama = QString::fromLocal8Bit(baris.mid(baris.lastIndexOf('/') + 1));
            if (!hasil.contains(nama))
                hasil << nama;
        }
    }
    return hasil;
}

} // namespace

class TstKitTanpaPlugin : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { theme::pasangPadaAplikasi(); }

    void tombolHapusTanpaPluginGambar()
    {
        QCOMPARE(pluginGambarDimuat(), QStringList());
        QWidget jendela;
        auto* l = new QVBoxLayout(&jendela);
        auto* cari = new KolomCari(QStringLiteral("Cari nomor..."), {}, false, &jendela);
        l->addWidget(cari);
        jendela.resize(360, 120);
        jendela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&jendela));
        QLineEdit* edit = cari->lineEdit();
        auto* hapus = edit->findChild<QAction*>(QStringLiteral("hapusCari"));
        QVERIFY(hapus);
        QVERIFY(!hapus->isVisible()); // nothing to clear yet
        QSignalSpy dicari(cari, &KolomCari::cari);
        QTest::keyClicks(edit, QStringLiteral("RQ/7"));
        QVERIFY(hapus->isVisible());
        QVERIFY(!hapus->icon().isNull());
        jendela.grab(); // the field painted with its button
        QTRY_COMPARE(dicari.size(), 1);
        hapus->trigger();
        QCOMPARE(edit->text(), QString());
        QVERIFY(!hapus->isVisible());
        QTRY_COMPARE(dicari.size(), 2); // clearing searches again, for everything
        QCOMPARE(dicari.at(1).at(0).toString(), QString());
        jendela.grab();
        QCOMPARE(pluginGambarDimuat(), QStringList());

        // The check itself: a picture read without naming its format loads the plugins, and the map shows them.
        const bool adaPlugin = !QDir(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/imageformats"))
                                    .entryList(QDir::Files)
                                    .isEmpty();
        QByteArray bukanGambar("bukan gambar");
        QBuffer buffer(&bukanGambar);
        QImageReader pembaca(&buffer);
        QVERIFY(pembaca.read().isNull());
        if (adaPlugin)
            QVERIFY(!pluginGambarDimuat().isEmpty());
    }
};

QTEST_MAIN(TstKitTanpaPlugin)
#include "tst_kit_tanpa_plugin.moc"
