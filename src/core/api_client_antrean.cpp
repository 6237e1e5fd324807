// The queue side of the server client: queueable writes, follow-ups, resends and decisions.
#include "core/api_client.h"

#include "core/antrean/antrean_item.h"
#include "core/antrean/antrean_store.h"
#include "core/antrean/lampiran_foto.h"
#include "core/connectivity_status.h"
#include "core/session.h"
#include "core/tulis_tunggal.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QUuid>

#include <unistd.h>

namespace {

// Answer to a write started with no user in the session; it comes back before any attachment is
// read or anything is sent.
const QString kSesiHabis = QStringLiteral("Sesi habis, silakan login ulang");
// Used when a resend reached the server but no answer came in time: the write may already have
// been carried out, so it counts neither as done nor as failed.
const QString kTidakPasti = QStringLiteral("Status tidak pasti, cek di daftar sebelum mengirim ulang");
const QString kServerBermasalah = QStringLiteral("Server sedang bermasalah, dicoba lagi nanti");

// A random UUID without braces: 36 characters, hex digits and hyphens. As it holds no colon, an
// idAksi fits between the colons of "@hasil:<id>:<key>", and it also serves as a file name.
QString uuidBaru()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// A failure reply with one extra boolean, stored under the key named by tanda, so callers can tell
// outcomes apart without comparing the error text.
Json balasanUlang(const QString& error, const char* tanda, bool nilai)
{
    Json out = api_client::balasanGagal(error);
    out[tanda] = nilai;
    return out;
}

// Looks for a part of the MIME type, so "image/png" gives png; an empty or unknown type falls back
// to jpg.
QString ekstensi(const QString& mimeType)
{
    if (mimeType.contains(QLatin1String("png")))
        return QStringLiteral("png");
    if (mimeType.contains(QLatin1String("webp")))
        return QStringLiteral("webp");
    return QStringLiteral("jpg");
}

QByteArray bacaSemua(const QString& path, const char* awalPesan)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw LampiranGagalDibaca(awalPesan + path.toStdString());
    // readAll also returns an empty array on an error, so only the error state checked next
    // separates an empty file from a failed read.
    QByteArray isi = f.readAll();
    if (f.error() != QFileDevice::NoError)
        throw LampiranGagalDibaca(awalPesan + path.toStdString());
    return isi;
}

// A new private file (0600) with the bytes, on stable storage when this returns.
void tulisPribadi(const QString& path, const QByteArray& isi)
{
    QFile f(path);
    // The order matters: flush hands QFile's own buffer to the system, and fsync can only put on
    // disk what the system already holds. NewOnly makes open fail when the path already exists.
    const bool ok = f.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner) &&
                    f.write(isi) == isi.size() && f.flush() && ::fsync(f.handle()) == 0;
    if (!ok) {
        f.close();
        QFile::remove(path);
        throw LampiranGagalDibaca("Lampiran tidak bisa disalin ke folder antrean: " + path.toStdString());
    }
}

} // namespace

// The client keeps only the address of the queue, so the queue must outlive it; the referenced
// services must also stay alive while this task is suspended.
QCoro::Task<std::unique_ptr<ApiClient>> ApiClient::create(SessionStore& session, ConnectivityStatus& connectivity,
                                                          PreferencesStore& prefs, AntreanStore& antrean, Opsi opsi)
{
    auto client = co_await create(session, connectivity, prefs, opsi);
    client->setAntreanStore(&antrean);
    co_return client;
}

QCoro::Task<std::unique_ptr<ApiClient>> ApiClient::create(SessionStore& session, ConnectivityStatus& connectivity,
                                                          PreferencesStore& prefs, AntreanStore& antrean)
{
    return create(session, connectivity, prefs, antrean, Opsi{});
}

QCoro::Task<Json> ApiClient::postBisaDiantrekan(QString action, Json body)
{
    return _kirimAtauAntrekan(std::move(action), std::move(body));
}

// Tries the server first and queues only when no connection was made. Failures before sending,
// such as an unreadable attachment, are thrown, while transport failures come back as replies.
QCoro::Task<Json> ApiClient::_kirimAtauAntrekan(QString action, Json body)
{
    // Taken before the first wait, so a queued item belongs to the user who started the write even
    // if the session changes meanwhile.
    const std::optional<QString> user = session_.namaUser();
    if (!user)
        co_return api_client::balasanGagal(kSesiHabis);
    // The same id goes into the header now and into the queued item later, so every resend carries
    // the key of the first attempt.
    const QString idAksi = uuidBaru();
    Headers tambahan;
    tambahan.insert(QStringLiteral("X-Idempotency-Key"), idAksi);
    const auto hdr = _headerAksi(tambahan);
    // Attachments become Base64 here, so an unreadable file stops the write before anything is
    // sent. The original body is kept for the queue.
    const Json payload = _isiLampiran(body);
    if (!payload.is_object())
        throw std::invalid_argument("Isi permintaan harus berupa objek JSON");

    const QByteArray isi = json::dumpBytes(payload);
    // Compares the action and the full bytes, file contents included. The idempotency key is not
    // part of them, so a double click matches although each call made its own key. The result is
    // held until this coroutine ends, which covers the queueing too.
    const auto tunggal = _tunggal().masuk(action, isi);
    if (!tunggal)
        co_return api_client::balasanGagal(QString::fromUtf8(api_client::kMasihDikirim));
    Kiriman k = co_await _kirimPost(action, isi, hdr);
    switch (k.jenis) {
    case Kiriman::Jenis::Jawaban: {
        auto tugas = _balasanDariJawaban(std::move(k));
        co_return co_await std::move(tugas);
    }
    case Kiriman::Jenis::TanpaKoneksi:
        break;
    // Here the request may have reached the server, so it is reported as failed and not queued.
    case Kiriman::Jenis::BatasTerima:
    case Kiriman::Jenis::GagalServer:
    case Kiriman::Jenis::Lainnya:
        co_return _balasanGagalTerhubung(k);
    }

    connectivity_.set(true);
    if (!antrean_)
        co_return api_client::balasanGagal(QString::fromUtf8(api_client::kTanpaKoneksi));

    const QString folder = co_await antrean_store::direktoriLampiranAntrean();
    QStringList salinan;
    try {
        AntreanItem item;
        item.idAksi = idAksi;
        item.userId = *user;
        item.endpoint = action;
        // Built from body, not payload: the queue stores short markers and separate file copies
        // instead of Base64 text. The copies are written before the item is saved, so a saved item
        // does not point at files still to be made.
        item.body = _keluarkanLampiran(body, folder, salinan);
        item.lampiran = salinan;
        item.dibuatPada = antrean_store::waktuAntreBaru();
        co_await antrean_->simpan(std::move(item));
    } catch (...) {
        // Nothing is queued: the copies made so far go too.
        for (const QString& p : std::as_const(salinan))
            QFile::remove(p);
        throw;
    }
    // "ok" is true although the server has not seen the write; "_diantrekan" is what tells the two
    // cases apart.
    Json out = Json::object();
    out["ok"] = true;
    out["_diantrekan"] = true;
    out["idAksi"] = json::dariTeks(idAksi);
    co_return out;
}

// Walks the value depth first and returns a changed copy. The attachment test comes first, so that
// an attachment is not walked as ordinary data.
Json ApiClient::_keluarkanLampiran(const Json& nilai, const QString& folder, QStringList& salinan)
{
    if (const auto lampiran = LampiranFoto::dariJson(nilai)) {
        const QByteArray isi = bacaSemua(lampiran->path, "Lampiran tidak bisa dibaca: ");
        const QString tujuan = QDir(folder).filePath(uuidBaru() + QLatin1Char('.') + ekstensi(lampiran->mimeType));
        tulisPribadi(tujuan, isi);
        // The marker number is the copy's index in salinan, shared by the whole walk: two photos
        // become "@lampiran:0" and "@lampiran:1". The path is added only once its file is
        // complete, and the caller deletes the listed files on failure.
        const auto n = salinan.size();
        salinan.append(tujuan);
        return json::s(QStringLiteral("@lampiran:%1").arg(n));
    }
    if (nilai.is_object()) {
        Json out = Json::object();
        for (auto it = nilai.begin(); it != nilai.end(); ++it)
            out[it.key()] = _keluarkanLampiran(it.value(), folder, salinan);
        return out;
    }
    if (nilai.is_array()) {
        Json out = Json::array();
        for (const Json& e : nilai)
            out.push_back(_keluarkanLampiran(e, folder, salinan));
        return out;
    }
    return nilai;
}

// Only stores the item, without trying to send it. Markers such as "@hasil:<id>:<key>" in the body
// pass through unchanged and are filled at resend.
QCoro::Task<QString> ApiClient::antreanTambahItemSusulan(QString action, QString idAksiInduk, Json body)
{
    if (!antrean_)
        throw std::logic_error("Antrean offline belum tersedia");
    // A follow-up belongs to its parent's user, also when it is queued while nobody is signed in,
    // so that it is sent, counted and discarded with its parent.
    QString user = session_.namaUser().value_or(QString());
    if (user.isEmpty()) {
        // If the parent is not found either, the item is saved with an empty user.
        if (const auto induk = antrean_->cari(idAksiInduk))
            user = induk->userId;
    }
    const QString folder = co_await antrean_store::direktoriLampiranAntrean();
    QStringList salinan;
    const QString idAksi = uuidBaru();
    try {
        AntreanItem item;
        item.idAksi = idAksi;
        item.userId = user;
        item.endpoint = action;
        item.body = _keluarkanLampiran(body, folder, salinan);
        item.lampiran = salinan;
        item.dibuatPada = antrean_store::waktuAntreBaru();
        item.bergantungPada = idAksiInduk;
        co_await antrean_->simpan(std::move(item));
    } catch (...) {
        for (const QString& p : std::as_const(salinan))
            QFile::remove(p);
        throw;
    }
    co_return idAksi;
}

// The reverse of _keluarkanLampiran, run at each resend on a copy, so the stored item keeps its
// markers.
Json ApiClient::_isiUlangBody(const Json& nilai, const AntreanItem& item) const
{
    if (nilai.is_string()) {
        // \z matches only at the very end, whereas $ would also accept a trailing newline.
        static const QRegularExpression lampiran(QStringLiteral("^@lampiran:([0-9]+)\\z"));
        // The id ends at the first colon and the key takes the rest: "@hasil:abc:data:id" gives id
        // "abc" and key "data:id".
        static const QRegularExpression hasil(QStringLiteral("^@hasil:([^:]+):([\\s\\S]+)\\z"));
        const QString teks = json::q(nilai.get<std::string>());
        if (const auto m = lampiran.match(teks); m.hasMatch()) {
            bool ok = false;
            const qlonglong n = m.captured(1).toLongLong(&ok);
            // A number too large for qlonglong or beyond the list leaves the text as it is: with
            // two copies, "@lampiran:2" is returned unchanged.
            if (!ok || n < 0 || n >= item.lampiran.size())
                return nilai;
            const QByteArray isi =
                bacaSemua(item.lampiran.at(static_cast<qsizetype>(n)), "Lampiran tersimpan tidak bisa dibaca: ");
            return isi.toBase64().toStdString();
        }
        if (const auto m = hasil.match(teks); m.hasMatch()) {
            const auto induk = antrean_ ? antrean_->cari(m.captured(1)) : std::nullopt;
            // With no queue, no such parent or no reply stored for it yet, the field becomes null
            // and the walk goes on.
            if (!induk || !induk->hasilServer)
                return nullptr;
            const Json* v = json::ambil(*induk->hasilServer, json::s(m.captured(2)));
            return v ? *v : Json(nullptr);
        }
        return nilai;
    }
    if (nilai.is_object()) {
        Json out = Json::object();
        for (auto it = nilai.begin(); it != nilai.end(); ++it)
            out[it.key()] = _isiUlangBody(it.value(), item);
        return out;
    }
    if (nilai.is_array()) {
        Json out = Json::array();
        for (const Json& e : nilai)
            out.push_back(_isiUlangBody(e, item));
        return out;
    }
    return nilai;
}

// The headers are built anew, so a resend uses the current session's CSRF token with the item's
// old key.
QCoro::Task<Json> ApiClient::kirimUlangAntrean(AntreanItem item)
{
    Headers tambahan;
    tambahan.insert(QStringLiteral("X-Idempotency-Key"), item.idAksi);
    const auto hdr = _headerAksi(tambahan);
    Json isi = _isiUlangBody(item.body, item);
    // The creation time below is set by key, which needs an object; any other body is replaced by
    // an empty one.
    if (!isi.is_object())
        isi = Json::object();
    isi["dibuatOfflinePada"] = json::dariTeks(antrean_item::isoLokal(item.dibuatPada));

    Kiriman k = co_await _kirimPost(item.endpoint, json::dumpBytes(isi), hdr);
    switch (k.jenis) {
    case Kiriman::Jenis::Jawaban: {
        auto tugas = _balasanDariJawaban(std::move(k));
        co_return co_await std::move(tugas);
    }
    case Kiriman::Jenis::TanpaKoneksi:
        connectivity_.set(true);
        co_return balasanUlang(QString::fromUtf8(api_client::kTanpaKoneksi), "_offline", true);
    case Kiriman::Jenis::BatasTerima:
        co_return balasanUlang(kTidakPasti, "_tidakPasti", true);
    // A status such as 503 lands here, while 404 counts as Jawaban and has its body read as a
    // reply.
    case Kiriman::Jenis::GagalServer:
        co_return balasanUlang(kServerBermasalah, "_offline", true);
    case Kiriman::Jenis::Lainnya:
        break;
    }
    // "_offline" is present but false here, which separates this failure from the two marked true
    // above.
    co_return balasanUlang(QString::fromUtf8(api_client::kGagalTerhubung) + k.pesan, "_offline", false);
}

QCoro::Task<Json> ApiClient::postKeputusanBisaDiantrekan(QString action, Json body, QString idData, QString keputusan)
{
    // A body that is not an object is dropped. The three fields are set afterwards, so they
    // overwrite the caller's values of the same names.
    Json isi = body.is_object() ? std::move(body) : Json::object();
    isi["idData"] = json::dariTeks(idData);
    isi["keputusan"] = json::dariTeks(keputusan);
    isi["statusAwal"] = "Waiting Approval";
    co_return co_await post(std::move(action), std::move(isi));
}
