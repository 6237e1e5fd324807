// The icon typeface is registered when text is first measured or drawn in it: a window holding an icon label that
// stays hidden (styled with the rest, never shown) does without it.
#include "shared/ikon.h"
#include "shared/theme.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QVBoxLayout>
#include <QtTest>

class TstIkonHuruf : public QObject {
    Q_OBJECT
private slots:
    void didaftarkanSaatDiukur();
};

void TstIkonHuruf::didaftarkanSaatDiukur()
{
    theme::pasang(*qApp, theme::temaTanpaHuruf());
    QVERIFY(theme::muatHurufAwal());
    QVERIFY(!theme::hurufIkonDimuat());

    QWidget jendela;
    auto* banner = new QWidget(&jendela);
    auto* v = new QVBoxLayout(banner);
    QLabel* label = ikon::label(u"cloud_off", 20, Qt::black, banner);
    v->addWidget(label);
    banner->hide();
    jendela.resize(300, 200);
    jendela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&jendela));
    // Styled with the window, never shown: nothing registered.
    QVERIFY(label->testAttribute(Qt::WA_WState_Polished));
    QVERIFY(!theme::hurufIkonDimuat());

    // Shown, it is measured before it is drawn, and measured with the icon typeface.
    banner->show();
    QVERIFY(theme::hurufIkonDimuat());
    QCOMPARE(QFontInfo(label->font()).family(), QStringLiteral("Material Icons"));
    QVERIFY(QTest::qWaitForWindowExposed(&jendela));
}

QTEST_MAIN(TstIkonHuruf)
#include "tst_ikon_huruf.moc"
