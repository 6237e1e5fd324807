// Connection kinds read from route tables and link folders written by the test, and the watcher that reads them
// again when the kernel says something changed.
#include "platform/connectivity_events.h"
#include "platform/connectivity_events_dalam.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <string>

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace std::chrono_literals;
using connectivity_events::dalam::jenisKoneksi;
using connectivity_events::dalam::PengamatRute;

namespace {

// rute() puts this heading above the IPv4 rows it is given. The IPv6 table is written without one.
const QByteArray kKepalaRuteIpv4 =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

// An IPv4 route line as the kernel writes it.
QByteArray ruteIpv4(const char* link, const char* tujuan, const char* bendera, const char* masker)
{
    // Destination and mask are hex with the bytes reversed, as a little-endian machine shows them:
    // a /24 mask is 00FFFFFF. The gateway is the same in all rows, so the rows differ in link,
    // destination, flags and mask.
    return QByteArray(link) + '\t' + tujuan + "\t010200C0\t" + bendera + "\t0\t0\t0\t" + masker + "\t0\t0\t0\n";
}

// An IPv6 route line as the kernel writes it.
QByteArray ruteIpv6(const char* link, const char* tujuan, const char* prefiks, const char* bendera)
{
    // Here the link name comes last, after a run of spaces, while the IPv4 table has it first. The
    // prefix length is hex: "40" means 64.
    return QByteArray(tujuan) + ' ' + prefiks + " 00000000000000000000000000000000 00 " +
           "fe800000000000000000000000000001 00000400 00000001 00000000 " + bendera + "     " + link + '\n';
}

// Destination of an IPv6 default route, but only together with prefix "00". The row with prefix
// "40" uses the same digits and must not count.
const char* const kNol32 = "00000000000000000000000000000000";

// A machine of the test's own: <dir>/proc for the route tables and <dir>/sys/class/net for its links. Every link
// that can hold a route in the table below is there, each of another kind or state.
class MesinTes {
public:
    MesinTes()
    {
        link("eth0", "up", "1", "1");
        link("eth5", "up", "1", "1");
        link("wlan0", "up", "1", "1");
        // The folder stays empty: its presence is what sets wlan0 apart from eth0, whose other
        // files hold the same. wlp2s0 does the same with phy80211.
        QDir().mkpath(jalurSys("wlan0/wireless"));
        link("wlp2s0", "up", "1", "1");
        QDir().mkpath(jalurSys("wlp2s0/phy80211"));
        // Type and carrier are those of tun0, which is expected as "other", so DEVTYPE has to make
        // the difference. In the same way bnep0 looks like eth0 but for its DEVTYPE.
        link("wwan0", "up", "1", "65534", "DEVTYPE=wwan\nINTERFACE=wwan0\n");
        link("bnep0", "up", "1", "1", "DEVTYPE=bluetooth\nINTERFACE=bnep0\n");
        // A state of "unknown" must still count as connected, as the row for this link expects
        // "other" and not "none".
        link("tun0", "unknown", "1", "65534");
        // The null leaves the carrier file out, so a reader also has to cope with its absence.
        link("eth1", "down", nullptr, "1");
        // Carrier is 1 here, so the state alone rules the link out. eth2 below is the reverse: up,
        // but with carrier 0.
        link("eth3", "dormant", "1", "1");
        link("eth2", "up", "0", "1");
        // State and carrier match tun0, which counts, so lo has to be left out on other grounds.
        link("lo", "unknown", "1", "772");
        // What a name that climbs out of class/net would find: a link that looks up.
        tulis(QStringLiteral("sys/class/x/operstate"), "up\n");
        // Joined to sys/class/net/, the name ../x leads to this folder, and the type equals that
        // of eth0. Without a check of the name such a route could pass for ethernet.
        tulis(QStringLiteral("sys/class/x/type"), "1\n");
    }

    QString proc() const { return dir_.filePath(QStringLiteral("proc")); }
    QString sys() const { return dir_.filePath(QStringLiteral("sys")); }

    // The route tables; a null one is left out (a family the kernel was built without).
    void rute(const QByteArray& ipv4, const QByteArray& ipv6)
    {
        // Both tables are removed first, so one passed as null really disappears and does not
        // linger from an earlier call.
        for (const QString& n : {QStringLiteral("proc/net/route"), QStringLiteral("proc/net/ipv6_route")})
            QFile::remove(dir_.filePath(n));
        // Null and empty differ: an empty, non-null table gives a file with nothing but the
        // heading.
        if (!ipv4.isNull())
            tulis(QStringLiteral("proc/net/route"), kKepalaRuteIpv4 + ipv4);
        if (!ipv6.isNull())
            tulis(QStringLiteral("proc/net/ipv6_route"), ipv6);
    }

private:
    QString jalurSys(const char* relatif) const
    {
        return dir_.filePath(QStringLiteral("sys/class/net/") + QLatin1String(relatif));
    }

    // The values end in a newline, as in sysfs, so a reader has to trim them. The default uevent
    // has no DEVTYPE.
    void link(const char* nama, const char* keadaan, const char* carrier, const char* tipe,
              const QByteArray& uevent = "INTERFACE=x\n")
    {
        const QString folder = QStringLiteral("sys/class/net/") + QLatin1String(nama) + QLatin1Char('/');
        tulis(folder + QStringLiteral("operstate"), QByteArray(keadaan) + '\n');
        if (carrier)
            tulis(folder + QStringLiteral("carrier"), QByteArray(carrier) + '\n');
        tulis(folder + QStringLiteral("type"), QByteArray(tipe) + '\n');
        tulis(folder + QStringLiteral("uevent"), uevent);
    }

    // QVERIFY and QCOMPARE return from this helper alone: a failure is recorded, but the caller
    // runs on. The file is closed on return, so a reader started afterwards finds it complete.
    void tulis(const QString& relatif, const QByteArray& isi)
    {
        const QString jalur = dir_.filePath(relatif);
        QDir().mkpath(QFileInfo(jalur).path());
        QFile f(jalur);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(isi), isi.size());
    }

    // Deletes the tree with the object, so the tests declare their MesinTes before the watcher
    // that reads from it.
    QTemporaryDir dir_;
};

// Whether a datagram waits on the socket.
bool adaDatagram(int fd)
{
    // With a timeout of 0 this looks without waiting, and poll takes nothing off the socket, so
    // the watcher can still read the datagram.
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 0) == 1 && (p.revents & POLLIN);
}

} // namespace

class TestConnectivityEvents : public QObject {
    Q_OBJECT
private slots:
    void jenisDariRute_data();
    void jenisDariRute();
    void pengamatMelaporPerubahanSaja();
    void pengamatMengabaikanPengirimSelainKernel();
    void mesinIni();
};

void TestConnectivityEvents::jenisDariRute_data()
{
    QTest::addColumn<QByteArray>("ipv4");
    QTest::addColumn<QByteArray>("ipv6");
    QTest::addColumn<QStringList>("harapan");

    const QByteArray tanpa; // the file is not there
    const QStringList none{QStringLiteral("none")};
    // The link is usable and the route active, but the destination is not zero. Rows that add it
    // check that such a route is not taken for a default one.
    const QByteArray lokalEth0 = ruteIpv4("eth0", "000200C0", "0001", "00FFFFFF");

    QTest::newRow("tanpa rute bawaan") << lokalEth0
                                       << ruteIpv6("eth0", "fd000000000000000000000000000000", "40", "00000001")
                                       << none;
    QTest::newRow("ethernet") << lokalEth0 + ruteIpv4("eth0", "00000000", "0003", "00000000") << tanpa
                              << QStringList{QStringLiteral("ethernet")};
    QTest::newRow("wifi, folder wireless")
        << ruteIpv4("wlan0", "00000000", "0003", "00000000") << tanpa << QStringList{QStringLiteral("wifi")};
    QTest::newRow("wifi, phy80211") << ruteIpv4("wlp2s0", "00000000", "0003", "00000000") << tanpa
                                    << QStringList{QStringLiteral("wifi")};
    QTest::newRow("wwan") << ruteIpv4("wwan0", "00000000", "0003", "00000000") << tanpa
                          << QStringList{QStringLiteral("mobile")};
    QTest::newRow("bluetooth di atas ethernet")
        << ruteIpv4("bnep0", "00000000", "0003", "00000000") << tanpa << QStringList{QStringLiteral("bluetooth")};
    // Flags 0001 instead of 0003: active but without a gateway, which must be enough for a default
    // route.
    QTest::newRow("terowongan, keadaan unknown")
        << ruteIpv4("tun0", "00000000", "0001", "00000000") << tanpa << QStringList{QStringLiteral("other")};
    QTest::newRow("link down") << ruteIpv4("eth1", "00000000", "0003", "00000000") << tanpa << none;
    QTest::newRow("link dormant") << ruteIpv4("eth3", "00000000", "0003", "00000000") << tanpa << none;
    QTest::newRow("carrier 0") << ruteIpv4("eth2", "00000000", "0003", "00000000") << tanpa << none;
    QTest::newRow("link tidak ada") << ruteIpv4("eth9", "00000000", "0003", "00000000") << tanpa << none;
    // 0002 lacks the lowest bit of 0003, the one that marks a route as active.
    QTest::newRow("rute bawaan tidak aktif") << ruteIpv4("eth0", "00000000", "0002", "00000000") << tanpa << none;
    // A zero destination does not suffice. The mask 000000FF is a /8 once its bytes are turned
    // round, so the route covers only part of the addresses.
    QTest::newRow("tujuan nol, masker bukan nol") << ruteIpv4("eth0", "00000000", "0003", "000000FF") << tanpa << none;
    QTest::newRow("rute di lo") << ruteIpv4("lo", "00000000", "0003", "00000000")
                                << ruteIpv6("lo", kNol32, "00", "00000003") << none;
    QTest::newRow("nama keluar dari folder")
        << ruteIpv4("../x", "00000000", "0003", "00000000") << ruteIpv6("../x", kNol32, "00", "00000003") << none;
    // The first line has spaces for tabs and a destination that is not hex, the second ends after
    // the name. Both must be passed over, as must the blank IPv6 lines.
    QTest::newRow("baris rusak") << QByteArray("eth0 zz 0 0003 0 0 0 00000000\neth0\n") << QByteArray("\n\n") << none;
    QTest::newRow("hanya ipv6") << tanpa << ruteIpv6("wlan0", kNol32, "00", "00000003")
                                << QStringList{QStringLiteral("wifi")};
    QTest::newRow("ipv6, tabel ipv4 tanpa rute bawaan")
        << lokalEth0 << ruteIpv6("eth0", kNol32, "00", "00000003") << QStringList{QStringLiteral("ethernet")};
    // 00200201 has the active bit set as well as 0200, which marks a reject route. eth0 itself is
    // usable, so the flags must be what rules the route out.
    QTest::newRow("ipv6 tolak") << tanpa
                                << ruteIpv6("eth0", kNol32, "00", "00200201") + ruteIpv6("lo", kNol32, "00", "00200200")
                                << none;
    QTest::newRow("ipv6 prefiks bukan nol") << tanpa << ruteIpv6("eth0", kNol32, "40", "00000003") << none;
    QTest::newRow("ipv6 tidak aktif") << tanpa << ruteIpv6("eth0", kNol32, "00", "00000002") << none;
    // The table has wlan0 first, yet ethernet is expected first: the result is sorted by kind and
    // does not follow the order of routes.
    QTest::newRow("eth dan wlan, urut") << ruteIpv4("wlan0", "00000000", "0003", "00000000") +
                                               ruteIpv4("eth0", "00000000", "0003", "00000000")
                                        << tanpa << QStringList{QStringLiteral("ethernet"), QStringLiteral("wifi")};
    // Three default routes over two links and both families still give a single "ethernet".
    QTest::newRow("satu jenis sekali") << ruteIpv4("eth0", "00000000", "0003", "00000000") +
                                              ruteIpv4("eth5", "00000000", "0003", "00000000")
                                       << ruteIpv6("eth0", kNol32, "00", "00000003")
                                       << QStringList{QStringLiteral("ethernet")};
    QTest::newRow("ipv4 dan ipv6 di link lain")
        << ruteIpv4("wwan0", "00000000", "0003", "00000000") << ruteIpv6("wlan0", kNol32, "00", "00000003")
        << QStringList{QStringLiteral("mobile"), QStringLiteral("wifi")};
    QTest::newRow("satu up, satu down") << ruteIpv4("eth1", "00000000", "0003", "00000000") +
                                               ruteIpv4("wlan0", "00000000", "0003", "00000000")
                                        << tanpa << QStringList{QStringLiteral("wifi")};
    // With neither table present the answer is the list holding "none", not an empty list.
    QTest::newRow("berkas tidak ada") << tanpa << tanpa << none;
}

void TestConnectivityEvents::jenisDariRute()
{
    QFETCH(QByteArray, ipv4);
    QFETCH(QByteArray, ipv6);
    QFETCH(QStringList, harapan);
    MesinTes mesin;
    mesin.rute(ipv4, ipv6);
    QCOMPARE(jenisKoneksi(mesin.proc(), mesin.sys()), harapan);
}

// The state found at start is kept without a report; a reading again reports a change once and a same state never.
void TestConnectivityEvents::pengamatMelaporPerubahanSaja()
{
    MesinTes mesin;
    mesin.rute(ruteIpv4("eth0", "00000000", "0003", "00000000"), {});
    // The constructor reads the tables, so they must be written before it. The 20 ms is the delay
    // between a kernel message and the reading it causes.
    PengamatRute pengamat(mesin.proc(), mesin.sys(), 20ms);
    QSignalSpy spy(&pengamat, &ConnectivityEvents::berubah);
    QCOMPARE(pengamat.jenisTerakhir(), QStringList{QStringLiteral("ethernet")});
    // 100 ms is five times the delay, long enough for a stray reading to show itself.
    QVERIFY(!spy.wait(100));

    mesin.rute(ruteIpv4("wlan0", "00000000", "0003", "00000000"), {});
    // The table is changed before the message, because the reading looks at the files as they are
    // then. Two messages within the delay must lead to one report.
    pengamat.pesanKernelDiterima();
    pengamat.pesanKernelDiterima();
    QVERIFY(spy.wait(1000));
    QVERIFY(!spy.wait(100));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toStringList(), QStringList{QStringLiteral("wifi")});

    // Nothing changed: the reading again stays quiet.
    pengamat.pesanKernelDiterima();
    // Waits until the scheduled reading has run. Otherwise the silence checked next could just
    // mean that it had not happened yet.
    QTRY_VERIFY(!pengamat.bacaUlangTerjadwal());
    QVERIFY(!spy.wait(100));
    QCOMPARE(spy.count(), 1);

    // Null tables remove both files, so the watcher passes from wifi to "none".
    mesin.rute({}, {});
    pengamat.pesanKernelDiterima();
    QVERIFY(spy.wait(1000));
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).toStringList(), QStringList{QStringLiteral("none")});
}

// Any process may send to the watcher's port; such a datagram is read and dropped, and the kinds are not read again.
void TestConnectivityEvents::pengamatMengabaikanPengirimSelainKernel()
{
    MesinTes mesin;
    mesin.rute(ruteIpv4("eth0", "00000000", "0003", "00000000"), {});
    PengamatRute pengamat(mesin.proc(), mesin.sys(), 20ms);
    QSignalSpy spy(&pengamat, &ConnectivityEvents::berubah);
    QVERIFY2(pengamat.soket() >= 0, "no netlink socket");
    sockaddr_nl tujuan{};
    socklen_t panjang = sizeof tujuan;
    // Asks for the port the kernel gave the watcher's socket. It must not be 0, since that port is
    // the kernel's own and the message would go there.
    QCOMPARE(::getsockname(pengamat.soket(), reinterpret_cast<sockaddr*>(&tujuan), &panjang), 0);
    QVERIFY(tujuan.nl_pid != 0);

    // Had the watcher believed it, this change would be reported.
    mesin.rute(ruteIpv4("wlan0", "00000000", "0003", "00000000"), {});

    const int palsu = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
    QVERIFY(palsu >= 0);
    // QSKIP, QFAIL and a failed check all return from the function, and the guard closes the
    // socket on those ways out too.
    const auto tutup = qScopeGuard([palsu] { ::close(palsu); });
    sockaddr_nl asal{};
    asal.nl_family = AF_NETLINK;
    // The port in asal is left at 0, so the kernel picks a free one. The sender's port is
    // therefore not 0, which is how the watcher can tell it from the kernel.
    QCOMPARE(::bind(palsu, reinterpret_cast<const sockaddr*>(&asal), sizeof asal), 0);

    // A route message as the kernel would send it, but from a process.
    struct {
        nlmsghdr kepala;
        rtmsg rute;
    } pesan{};
    // The length covers header and body: 16 + 12 = 28 bytes, with no padding between them.
    pesan.kepala.nlmsg_len = sizeof pesan;
    pesan.kepala.nlmsg_type = RTM_NEWROUTE;
    pesan.rute.rtm_family = AF_INET;
    tujuan.nl_family = AF_NETLINK;
    // getsockname also filled in the groups the watcher listens to. Clearing them sends the
    // message to its port alone and not to a multicast group.
    tujuan.nl_groups = 0;
    // A refusal for lack of rights says nothing about the watcher, so it skips the test. Other
    // errors fail it.
    if (::sendto(palsu, &pesan, sizeof pesan, 0, reinterpret_cast<const sockaddr*>(&tujuan), sizeof tujuan) < 0) {
        if (errno == EPERM)
            QSKIP("this process may not send to another netlink socket (no CAP_NET_ADMIN)");
        QFAIL(std::strerror(errno));
    }
    // No event loop has run since the send, so the watcher cannot have read the datagram yet. This
    // shows it did arrive.
    QVERIFY(adaDatagram(pengamat.soket()));

    // The loop now turns, and the socket becoming empty shows that the watcher took the datagram.
    // The next check then finds no reading scheduled.
    QTRY_VERIFY(!adaDatagram(pengamat.soket()));
    QVERIFY(!pengamat.bacaUlangTerjadwal());
    QVERIFY(!spy.wait(200));
    QCOMPARE(pengamat.jenisTerakhir(), QStringList{QStringLiteral("ethernet")});

    // The change itself is there for a message from the kernel.
    pengamat.pesanKernelDiterima();
    // The same change is now reported, so the silence before came from dropping the message and
    // not from tables that looked unchanged.
    QVERIFY(spy.wait(1000));
    QCOMPARE(spy.at(0).at(0).toStringList(), QStringList{QStringLiteral("wifi")});
}

// This machine's own tables, and the watcher over them. procfs files say they are empty and are read to their end
// all the same: the kinds over this machine's route tables copied into plain files are the kinds over /proc.
void TestConnectivityEvents::mesinIni()
{
    const auto events = connectivity_events::buatSistem();
    QVERIFY(events);
    // buatSistem returns the general interface. The cast checks that it is the netlink watcher and
    // gives access to its socket and last kinds.
    const auto* pengamat = dynamic_cast<const PengamatRute*>(events.get());
    QVERIFY(pengamat);
    QVERIFY2(pengamat->soket() >= 0, "no netlink socket on this machine");

    const QStringList jenis = jenisKoneksi();
    QVERIFY(!jenis.isEmpty());
    const QStringList dikenal{QStringLiteral("bluetooth"), QStringLiteral("ethernet"), QStringLiteral("mobile"),
                              QStringLiteral("none"),      QStringLiteral("other"),    QStringLiteral("wifi")};
    for (const QString& j : jenis)
        QVERIFY2(dikenal.contains(j), qPrintable(j));
    // The two readings are moments apart, so they agree as long as the machine's routes do not
    // change in between.
    QCOMPARE(pengamat->jenisTerakhir(), jenis);

    QTemporaryDir salinan;
    QVERIFY(QDir().mkpath(salinan.filePath(QStringLiteral("net"))));
    for (const char* tabel : {"net/route", "net/ipv6_route"}) {
        std::ifstream asal(std::string("/proc/") + tabel);
        // A table the kernel does not offer is missing from the copy too, so both sides see the
        // same set of files.
        if (!asal)
            continue;
        // Streaming the buffer copies up to the end of the data and does not ask for a size. The
        // temporary stream closes with this statement, so the copy is complete before it is read.
        std::ofstream(QFile::encodeName(salinan.filePath(QLatin1String(tabel))).toStdString()) << asal.rdbuf();
    }
    // Only the route tables are copied. The links are still looked up in the real /sys, so a
    // difference could come only from how the tables are read.
    QCOMPARE(jenisKoneksi(salinan.path(), QStringLiteral("/sys")), jenis);
}

QTEST_GUILESS_MAIN(TestConnectivityEvents)
#include "test_connectivity_events.moc"
