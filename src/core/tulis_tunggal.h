// TulisTunggal: the server client's last guard against a write sent twice. A write whose action and body equal one
// still waiting for its answer is not sent again; the caller gets "masih dikirim" as its failure. Reads, and the
// writes that may rightly repeat (a chat message, a preview), pass through.
#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class TulisTunggal {
public:
    // Holds one write as waiting until it goes out of scope (its answer is in, or the caller went away); a holder
    // that outlives the client forgets it.
    class Pegangan {
    public:
        Pegangan(const TulisTunggal& set, QByteArray sidik);
        ~Pegangan();
        Pegangan(Pegangan&& lain) noexcept;
        Pegangan(const Pegangan&) = delete;
        Pegangan& operator=(const Pegangan&) = delete;
        Pegangan& operator=(Pegangan&&) = delete;

    private:
        std::weak_ptr<QSet<QByteArray>> set_;
        QByteArray sidik_;
    };

    TulisTunggal() = default;
    TulisTunggal(const TulisTunggal&) = delete;
    TulisTunggal& operator=(const TulisTunggal&) = delete;

    // Marks the write as waiting: a holder while it waits, or nothing when an equal write waits already (then the
    // watcher hears of it). A read or a write that may repeat gets an empty holder and is never refused.
    std::optional<Pegangan> masuk(const QString& action, const QByteArray& payload);
    bool menunggu(const QString& action, const QByteArray& payload) const;
    // The session ended: a write of the next user is never held back by one of the ended session still waiting
    // (those still answer their own callers).
    void lupakanSemua() { menunggu_->clear(); }

    // Called with the action of every write refused here (tests and the screen sweep count them: a screen that
    // tries a second write is at fault even though the guard kept it from the server).
    static void setPengamat(std::function<void(const QString&)> pengamat);

private:
    std::shared_ptr<QSet<QByteArray>> menunggu_ = std::make_shared<QSet<QByteArray>>();
};

namespace api_client {
// The failure text of a write refused because an equal one still waits for its answer.
inline constexpr const char* kMasihDikirim = "Masih dikirim: permintaan yang sama sedang menunggu jawaban server";
// Actions that may rightly be sent again while an equal one waits: reads the client does not name as such
// (previews, printed documents, reports, lookups, settings) and messages a user may send twice on purpose
// ("kirim-pesan").
bool _bolehBerulang(const QString& action);
} // namespace api_client
