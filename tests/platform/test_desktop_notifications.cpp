// The notifier made on first use: nothing is looked for at start, and once made it shows and reports clicks
// like the notifier it stands for.
#include "platform/desktop_notifications.h"

#include <QSignalSpy>
#include <QTest>

class TestDesktopNotifications : public QObject {
    Q_OBJECT
private slots:
    void dibuatSaatNotifikasiPertama();
    void tanpaLayanan();
};

void TestDesktopNotifications::dibuatSaatNotifikasiPertama()
{
    int dibuat = 0;
    desktop_notifications::Memori* asli = nullptr;
    auto n = desktop_notifications::buatSaatDipakai([&]() -> std::unique_ptr<DesktopNotifications> {
        ++dibuat;
        auto m = std::make_unique<desktop_notifications::Memori>();
        asli = m.get();
        return m;
    });
    QSignalSpy klik(n.get(), &DesktopNotifications::diklik);
    QCOMPARE(dibuat, 0);

    n->tampilkan(QStringLiteral("a"), QStringLiteral("Judul"), QStringLiteral("Isi"));
    n->tampilkan(QStringLiteral("b"), QStringLiteral("Judul 2"), QStringLiteral("Isi 2"));
    QCOMPARE(dibuat, 1);
    QVERIFY(asli);
    QCOMPARE(asli->tercatat.size(), std::size_t(2));
    QCOMPARE(asli->tercatat[0].id, QStringLiteral("a"));
    QCOMPARE(asli->tercatat[1].judul, QStringLiteral("Judul 2"));
    QCOMPARE(asli->tercatat[1].isi, QStringLiteral("Isi 2"));

    asli->klik(QStringLiteral("b"));
    QCOMPARE(klik.count(), 1);
    QCOMPARE(klik.at(0).at(0).toString(), QStringLiteral("b"));
}

// No notification service: nothing is shown and the search is not repeated for every notification.
void TestDesktopNotifications::tanpaLayanan()
{
    int dibuat = 0;
    auto n = desktop_notifications::buatSaatDipakai([&]() -> std::unique_ptr<DesktopNotifications> {
        ++dibuat;
        return nullptr;
    });
    n->tampilkan(QStringLiteral("a"), QStringLiteral("Judul"), QStringLiteral("Isi"));
    n->tampilkan(QStringLiteral("b"), QStringLiteral("Judul"), QStringLiteral("Isi"));
    QCOMPARE(dibuat, 1);
}

QTEST_GUILESS_MAIN(TestDesktopNotifications)
#include "test_desktop_notifications.moc"
