// Spending requests ("Request"): the form's controller, the list's controller with its state, and the card's
// payment, purchase and category actions.
#pragma once

#include "core/daftar_muat.h"
#include "core/json.h"

#include <QObject>
#include <QString>
#include <qcorotask.h>

#include <optional>
#include <vector>

class ApiClient;
class Layanan;

// The form's server calls; keeps nothing between calls and answers each reply map unchanged.
class RequestCreateController : public QObject {
    Q_OBJECT
public:
    explicit RequestCreateController(Layanan& layanan, QObject* parent = nullptr);

    // "buat-request" {"form": form}, sent now or queued when there is no connection. Throws LampiranGagalDibaca
    // when an attached file cannot be read (nothing is sent or queued then).
    QCoro::Task<Json> buatRequest(Json form);
    // "edit-request" {"noRQ": number, "form": form}. Throws LampiranGagalDibaca like buatRequest.
    QCoro::Task<Json> editRequest(QString noRQ, Json form);
    // "daftar-calon-pic-kas", no body.
    QCoro::Task<Json> daftarCalonPic();
    // "sub-request" {"noRQ": number}: the budget lines of a request.
    QCoro::Task<Json> subRequest(QString noRQ);
    // "saran-judul-training" {"teks": text}.
    QCoro::Task<Json> saranJudulTraining(QString teks);

private:
    ApiClient& api() const;
    Layanan& layanan_;
};

struct RequestListState {
    bool loading = false;
    std::optional<QString> error;
    std::vector<Json> data;
};

// A photo sent inline: {"mime": its media type, e.g. "image/jpeg", "base64": the whole file as Base64}.
using FotoMap = Json;

// Lives for the whole run (Layanan::kontroler<RequestListController>()), so the list survives leaving the screen;
// it empties itself when the session ends, so the next user never sees the previous user's requests.
class RequestListController : public MuatTerbaru<RequestListState> {
    Q_OBJECT
public:
    explicit RequestListController(Layanan& layanan, QObject* parent = nullptr);

    // "daftar-request" {"filterStatus": ""}: the whole list; a failure keeps the old list and sets the error.
    QCoro::Task<> muat();

    // Actions answer nothing on success (after the list was reloaded) or the text to show.
    QCoro::Task<std::optional<QString>> hapus(QString noRQ);
    // "ingatkan-request"; the list is not reloaded.
    QCoro::Task<std::optional<QString>> ingatkan(QString noRQ);
    // One receipt photo goes as "struk", more as "strukList"; "garansi" only when given.
    QCoro::Task<std::optional<QString>> tandaiDibeli(QString noRQ, std::optional<FotoMap> garansi,
                                                     std::vector<FotoMap> struk, double hargaFinal);
    QCoro::Task<std::optional<QString>> tandaiDibayar(QString noRQ, FotoMap bukti);
    QCoro::Task<std::optional<QString>> ajukanBayar(QString noRQ, FotoMap bukti);
    QCoro::Task<std::optional<QString>> tolakKlaim(QString noRQ, QString alasan);
    QCoro::Task<std::optional<QString>> konfirmasiKlaim(QString noRQ);
    QCoro::Task<std::optional<QString>> ubahKategori(QString noRQ, QString kodeKategori, QString judulTraining);
    // "daftar-kategori": the reply map; "data" maps group names to rows of "kode" and "nama".
    QCoro::Task<Json> daftarKategori();

private:
    // Posts the action; "ok" true: reloads and answers nothing; else the reply's error or the fallback.
    QCoro::Task<std::optional<QString>> _aksi(QString aksi, Json body, QString cadangan, bool muatUlang = true);
    QCoro::Task<std::optional<QString>> _aksiKlaim(QString aksi, Json body, QString cadangan);
};
