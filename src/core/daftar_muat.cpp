/*
 * Runs numbered loads whose replies count only while their number is the newest. muatDari() turns
 * such a reply into the list's state, while ambil() hands it to the caller; both stop quietly once
 * overtaken.
 */
#include "core/daftar_muat.h"

#include "core/api_client.h"
#include "core/hasil_aksi.h"
#include "core/layanan.h"
#include "core/session.h"

#include <QPointer>

PemuatTerbaru::PemuatTerbaru(Layanan& layanan, QObject* parent)
    : QObject(parent)
    , layanan_(layanan)
{
    // reset() is virtual and runs from the signal, after construction, so a derived controller's
    // override empties its own state too.
    connect(&layanan_.session(), &SessionStore::berubah, this, [this] {
        if (!layanan_.session().sudahMasuk())
            reset();
    });
}

DaftarMuat::DaftarMuat(Layanan& layanan, QObject* parent)
    : MuatTerbaru<DaftarState>(layanan, parent)
{
}

QCoro::Task<> DaftarMuat::muatDari(QString aksi, std::optional<Json> body, QString cadangan)
{
    // The object may be deleted during the await, so self has to be tested before masihTerbaru()
    // reads a member.
    QPointer<DaftarMuat> self(this);
    const quint64 ke = mulai();
    const Json reply = co_await layanan_.apiClient().post(aksi, std::move(body));
    if (!self || !masihTerbaru(ke))
        co_return;
    if (const std::optional<QString> galat = hasil_aksi::galat(reply, cadangan)) {
        gagal(*galat);
        co_return;
    }
    DaftarState s;
    const Json& data = json::larik(reply, "data");
    s.rows.assign(data.begin(), data.end());
    setState(std::move(s));
}

PemuatLayar::PemuatLayar(QObject* parent)
    : QObject(parent)
{
}

QCoro::Task<std::optional<Json>> PemuatLayar::ambil(QCoro::Task<Json> tugas)
{
    QPointer<PemuatLayar> self(this);
    const quint64 ke = mulai();
    Json reply = co_await std::move(tugas);
    if (!self || !masihTerbaru(ke))
        co_return std::nullopt;
    co_return reply;
}
