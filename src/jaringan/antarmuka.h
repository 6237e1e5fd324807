// What the program asks of the network, in its own words. Everything that speaks HTTP or a local channel
// lives in the network module (libkasora_jaringan), the one part of the program that links QtNetwork: it is
// loaded once the window is up (core/jaringan.h), so a start does not wait for QtNetwork and what it pulls in.
//
// This header is shared by the program and the module: plain data and abstract classes only, no QtNetwork
// type, and nothing that needs a symbol of the other side.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QObject;
class PersistentCookieJar;

namespace jaringan {

struct Permintaan {
    QUrl alamat;
    bool post = false; // else GET
    QByteArray isi;    // the body of a POST
    // In order; a later one of the same name wins.
    QList<std::pair<QByteArray, QByteArray>> header;
    // A redirect is followed within the address's origin only (at most 5 times); otherwise it is the answer.
    bool ikutiAlihAsalSama = false;
    // The session's cookies are sent and kept (when the carrier has a cookie store).
    bool denganCookie = true;
    // The exchange fails after this long without a byte moving; 0: no such limit.
    std::chrono::milliseconds batasDiam{0};
};

// How an exchange failed below the HTTP answer.
enum class Galat {
    Tidak,               // no failure
    TanpaKoneksi,        // refused, host not found, network down
    TanpaKoneksiMungkin, // unknown network failure or a time-out: no connection unless one had been made
    Jaringan,            // any other failure of the network or a proxy (a dropped connection, TLS, cancelled)
    Lain,                // a failure above the network (the HTTP layer, the content)
};

// One exchange. Deleting it aborts it when it still runs.
class Balasan {
public:
    // Called on the thread that sent the request, from its event loop, never from inside kirim.
    struct Pengamat {
        std::function<void()> tersambung;            // the connection stands (encrypted, or the upload moved)
        std::function<void(qint64 terkirim)> unggah; // bytes of the body written so far
        std::function<void()> terkirim;              // the request was written whole
        std::function<void(qint64 diterima, qint64 panjang)> datang; // the answer's head (0, its length) and bytes
        std::function<void()> adaIsi;                                // new bytes of the body can be read
        std::function<void()> selesai;                               // ended: answered, failed or aborted
        // The carrier was deleted under a running exchange: it never ends, and nothing of it can be read.
        std::function<void()> hilang;
    };

    virtual ~Balasan() = default;
    virtual bool sudahSelesai() const = 0;
    // The carrier was deleted under the exchange (Pengamat::hilang).
    virtual bool hilang() const = 0;
    virtual void batalkan() = 0;
    virtual Galat galat() const = 0;
    virtual QString teksGalat() const = 0;
    // The HTTP status, when an answer came.
    virtual std::optional<int> status() const = 0;
    virtual QByteArray header(const QByteArray& nama) const = 0;
    virtual QByteArray bacaSemua() = 0;
};

// Sends requests over one connection pool, with or without a cookie store.
class Pengangkut {
public:
    virtual ~Pengangkut() = default;
    virtual std::unique_ptr<Balasan> kirim(const Permintaan& permintaan, Balasan::Pengamat pengamat) = 0;
    // The cookie store; nullptr for a carrier without one.
    virtual PersistentCookieJar* jarCookie() = 0;
    // Forgets every cookie, in the file too; false when the file could not be rewritten.
    virtual bool hapusCookie() = 0;
};

// What the module offers; one object for the whole program, never deleted.
class Modul {
public:
    // A carrier whose cookies are kept in folderCookie (a private folder the caller made), or without cookies.
    virtual std::unique_ptr<Pengangkut> buatPengangkut(std::optional<QString> folderCookie) = 0;
    // Asks a program listening on the local channel nama to show itself; true when it answered.
    virtual bool mintaYangBerjalan(const QString& nama, int batasMs) = 0;
    // Listens on nama (for this user only) and runs tampilkan for every request; the listener belongs to
    // pemilik. False when the channel could not be opened.
    virtual bool dengarkan(const QString& nama, std::function<void()> tampilkan, QObject* pemilik) = 0;

    virtual ~Modul() = default;
};

} // namespace jaringan

// The module's one entry point, looked up by name when it is loaded.
extern "C" {
using KasoraModulJaringan = jaringan::Modul* (*)();
}
inline constexpr const char* kNamaPintuModulJaringan = "kasora_modul_jaringan";
