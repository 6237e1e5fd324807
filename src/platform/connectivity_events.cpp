#include "platform/connectivity_events.h"
#include "platform/connectivity_events_dalam.h"

#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>

#include <cerrno>
#include <optional>
#include <set>

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr unsigned kBenderaRuteAktif = 0x0001; // RTF_UP
constexpr unsigned kBenderaRuteTolak = 0x0200; // RTF_REJECT
constexpr int kTipeLinkEthernet = 1;           // ARPHRD_ETHER

// A name read from a route file that may stand as one folder under <sys>/class/net and nowhere else.
bool namaLinkAman(const QByteArray& nama)
{
    return !nama.isEmpty() && nama != "." && nama != ".." && !nama.contains('/') && !nama.contains('\0');
}

bool bacaHeksaRute(const QByteArray& teks, unsigned& nilai)
{
    bool ok = false;
    nilai = teks.toUInt(&ok, 16);
    return ok;
}

// The links of the IPv4 default routes: destination and mask 0.0.0.0, up. The first line names the columns.
void linkRuteBawaanIpv4(const QString& berkas, std::set<QByteArray>& link)
{
    QFile f(berkas);
    if (!f.open(QIODevice::ReadOnly))
        return;
    // procfs gives its files a size of 0, so the end is where a line comes back empty, not where atEnd() says.
    f.readLine();
    for (QByteArray baris = f.readLine(); !baris.isEmpty(); baris = f.readLine()) {
        // Iface Destination Gateway Flags RefCnt Use Metric Mask MTU Window IRTT
        const QList<QByteArray> kolom = baris.simplified().split(' ');
        if (kolom.size() < 8)
            continue;
        unsigned tujuan = 0;
        unsigned bendera = 0;
        unsigned masker = 0;
        if (!bacaHeksaRute(kolom[1], tujuan) || !bacaHeksaRute(kolom[3], bendera) || !bacaHeksaRute(kolom[7], masker))
            continue;
        if (tujuan == 0 && masker == 0 && (bendera & kBenderaRuteAktif) && kolom[0] != "lo")
            link.insert(kolom[0]);
    }
}

// The links of the IPv6 default routes: ::/0, up, not a reject route.
void linkRuteBawaanIpv6(const QString& berkas, std::set<QByteArray>& link)
{
    QFile f(berkas);
    if (!f.open(QIODevice::ReadOnly))
        return;
    for (QByteArray baris = f.readLine(); !baris.isEmpty(); baris = f.readLine()) {
        // dest dest_prefixlen src src_prefixlen nexthop metric refcnt use flags iface
        const QList<QByteArray> kolom = baris.simplified().split(' ');
        if (kolom.size() < 10)
            continue;
        const QByteArray& tujuan = kolom[0];
        unsigned prefiks = 0;
        unsigned bendera = 0;
        if (tujuan.size() != 32 || tujuan.count('0') != 32 || !bacaHeksaRute(kolom[1], prefiks) || prefiks != 0 ||
            !bacaHeksaRute(kolom[8], bendera))
            continue;
        if ((bendera & kBenderaRuteAktif) && !(bendera & kBenderaRuteTolak) && kolom[9] != "lo")
            link.insert(kolom[9]);
    }
}

// A small sysfs attribute, without its line end; nothing when it cannot be read.
std::optional<QByteArray> bacaAtributLink(const QString& berkas)
{
    QFile f(berkas);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray isi = f.read(4096);
    if (f.error() != QFileDevice::NoError)
        return std::nullopt;
    return isi.trimmed();
}

bool adaDiLink(const QString& jalur)
{
    const QFileInfo info(jalur);
    return info.exists() || info.isSymLink();
}

// The link's DEVTYPE from its uevent, empty when it has none.
QByteArray jenisPerangkatLink(const QString& folder)
{
    const std::optional<QByteArray> uevent = bacaAtributLink(folder + QStringLiteral("/uevent"));
    if (!uevent)
        return {};
    for (const QByteArray& baris : uevent->split('\n')) {
        if (baris.startsWith("DEVTYPE="))
            return baris.mid(8).trimmed();
    }
    return {};
}

// The kind of an up link, or nothing when the link is down, has no carrier or is not there.
std::optional<QString> jenisLink(const QString& akarSys, const QByteArray& nama)
{
    const QString folder = akarSys + QStringLiteral("/class/net/") + QString::fromUtf8(nama);
    // Tunnels and some drivers never learn their state and say "unknown"; they carry traffic all the same.
    const std::optional<QByteArray> keadaan = bacaAtributLink(folder + QStringLiteral("/operstate"));
    if (!keadaan || (*keadaan != "up" && *keadaan != "unknown"))
        return std::nullopt;
    if (bacaAtributLink(folder + QStringLiteral("/carrier")) == QByteArray("0"))
        return std::nullopt;

    if (adaDiLink(folder + QStringLiteral("/wireless")) || adaDiLink(folder + QStringLiteral("/phy80211")))
        return QStringLiteral("wifi");
    const QByteArray perangkat = jenisPerangkatLink(folder);
    if (perangkat == "wwan")
        return QStringLiteral("mobile");
    if (perangkat == "bluetooth")
        return QStringLiteral("bluetooth");
    bool tipeOk = false;
    const int tipe = bacaAtributLink(folder + QStringLiteral("/type")).value_or(QByteArray()).toInt(&tipeOk);
    if (tipeOk && tipe == kTipeLinkEthernet)
        return QStringLiteral("ethernet");
    return QStringLiteral("other");
}

} // namespace

namespace connectivity_events::dalam {

QStringList jenisKoneksi(const QString& akarProc, const QString& akarSys)
{
    std::set<QByteArray> link;
    linkRuteBawaanIpv4(akarProc + QStringLiteral("/net/route"), link);
    linkRuteBawaanIpv6(akarProc + QStringLiteral("/net/ipv6_route"), link);
    std::set<QString> jenis;
    for (const QByteArray& nama : link) {
        if (!namaLinkAman(nama))
            continue;
        if (std::optional<QString> j = jenisLink(akarSys, nama))
            jenis.insert(std::move(*j));
    }
    if (jenis.empty())
        return {QStringLiteral("none")};
    return QStringList(jenis.begin(), jenis.end());
}

PengamatRute::PengamatRute(QString akarProc, QString akarSys, std::chrono::milliseconds jeda, QObject* parent)
    : ConnectivityEvents(parent)
    , akarProc_(std::move(akarProc))
    , akarSys_(std::move(akarSys))
{
    jeda_.setSingleShot(true);
    jeda_.setInterval(jeda);
    connect(&jeda_, &QTimer::timeout, this, &PengamatRute::bacaUlang);

    // The socket is bound before the first reading, so that a change right after it is still heard.
    fd_ = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, NETLINK_ROUTE);
    if (fd_ >= 0) {
        sockaddr_nl alamat{};
        alamat.nl_family = AF_NETLINK;
        alamat.nl_groups =
            RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV4_ROUTE | RTMGRP_IPV6_IFADDR | RTMGRP_IPV6_ROUTE;
        if (::bind(fd_, reinterpret_cast<const sockaddr*>(&alamat), sizeof alamat) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    if (fd_ >= 0) {
        notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &PengamatRute::kurasSoket);
    }
    terakhir_ = jenisKoneksi(akarProc_, akarSys_);
}

PengamatRute::~PengamatRute()
{
    delete notifier_;
    if (fd_ >= 0)
        ::close(fd_);
}

void PengamatRute::pesanKernelDiterima()
{
    if (!jeda_.isActive())
        jeda_.start();
}

// Reads every waiting datagram. Only the kernel's (port 0) count: any other process can send to our port.
void PengamatRute::kurasSoket()
{
    alignas(nlmsghdr) char buf[8192];
    for (;;) {
        sockaddr_nl pengirim{};
        socklen_t panjangAlamat = sizeof pengirim;
        const ssize_t n = ::recvfrom(fd_, buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&pengirim), &panjangAlamat);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // Messages were lost while the socket was full: what they said is read from the tables instead.
            if (errno == ENOBUFS) {
                pesanKernelDiterima();
                continue;
            }
            return; // EAGAIN: dry
        }
        if (panjangAlamat != sizeof pengirim || pengirim.nl_family != AF_NETLINK || pengirim.nl_pid != 0)
            continue;
        if (static_cast<size_t>(n) < sizeof(nlmsghdr))
            continue;
        pesanKernelDiterima();
    }
}

void PengamatRute::bacaUlang()
{
    QStringList jenis = jenisKoneksi(akarProc_, akarSys_);
    if (jenis == terakhir_)
        return;
    terakhir_ = std::move(jenis);
    emit berubah(terakhir_);
}

} // namespace connectivity_events::dalam

namespace connectivity_events {
std::unique_ptr<ConnectivityEvents> buatSistem(QObject* parent)
{
    using namespace std::chrono_literals;
    return std::make_unique<dalam::PengamatRute>(QStringLiteral("/proc"), QStringLiteral("/sys"), 250ms, parent);
}
} // namespace connectivity_events
