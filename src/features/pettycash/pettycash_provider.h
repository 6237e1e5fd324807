// Petty cash: the pot list's state and PettyCashController, the one controller of pots, purchases, receipts,
// activities, allocation and top-up. One instance lives for the whole run (Layanan::kontroler).
#pragma once

#include "core/daftar_muat.h"
#include "core/json.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <qcorotask.h>

#include <optional>
#include <vector>

class Layanan;

struct PettyCashListState {
    bool loading = false;
    std::optional<QString> error;
    std::vector<Json> data; // pot rows, in the server's order
};

namespace pettycash {

// A purchase as the add and edit sheets send it.
struct Belanja {
    QString keterangan;
    QString kodeKategori;
    QString kegiatanId;
    double nominal = 0;
    QString judulTraining;
    std::optional<QString> kodeEtoll; // sent only when given
};

// One part of a combined purchase, or one allocation line.
struct Bagian {
    QString kode; // activity code
    double nominal = 0;
};

// An amount as a JSON number: a whole amount as an integer, anything else as a real number.
Json angkaJson(double nilai);
// The reply's error text, or the fixed text when it has none (also when it is empty).
QString pesanGagal(const Json& reply, const QString& bawaan);

} // namespace pettycash

// Lives for the whole run (Layanan::kontroler<PettyCashController>()), so a reopened list first shows its last
// rows; it empties itself when the session is cleared, so the next user never sees the previous user's pots.
class PettyCashController : public MuatTerbaru<PettyCashListState> {
    Q_OBJECT
public:
    explicit PettyCashController(Layanan& layanan, QObject* parent = nullptr);

    // ---- the pot list (the only operations that touch the state) ----
    QCoro::Task<> muat();
    // Reply (ok, noPettyCash, error); the list is reloaded before answering when ok is true.
    QCoro::Task<Json> buatPot(QString picUserId, double depositAwal);
    QCoro::Task<std::optional<QString>> hapusPot(QString noPC);
    QCoro::Task<std::optional<QString>> submitPot(QString noPC);

    // ---- the pot view ----
    QCoro::Task<Json> detail(QString noPC);
    QCoro::Task<Json> cekPagu(QString noPC);
    QCoro::Task<std::optional<QString>> ajukanClosing(QString noPC);
    QCoro::Task<Json> daftarBukti(QString idBaris);
    // Queueable: sent now, or kept in the offline queue with a copy of the photo; "mimeType" is the picture's real
    // type told from its bytes. Throws LampiranGagalDibaca (nothing sent) when the file cannot be read or is no
    // JPG, PNG or WEBP.
    QCoro::Task<Json> uploadBukti(QString idBaris, QString path);
    QCoro::Task<std::optional<QString>> hapusBukti(QString idReceipt);

    // ---- purchases ----
    QCoro::Task<std::optional<QString>> tambahBelanja(QString noPettyCash, pettycash::Belanja b);
    QCoro::Task<std::optional<QString>> editBelanja(QString idBaris, pettycash::Belanja b);
    QCoro::Task<std::optional<QString>> hapusBelanja(QString idBaris);
    QCoro::Task<std::optional<QString>> tambahBelanjaShared(QString noPettyCash, QString keterangan,
                                                            QString kodeKategori, std::vector<pettycash::Bagian> splits,
                                                            QString judulTraining);
    QCoro::Task<Json> sarankanKategori(QString keterangan);
    // Texts of the reply's data; empty when the server refuses.
    QCoro::Task<QStringList> sarankanJudulTraining(QString teks);
    // Card rows; empty when the server refuses.
    QCoro::Task<std::vector<Json>> daftarKartuEtollPilihan();

    // ---- activities, allocation, top-up ----
    QCoro::Task<Json> daftarKegiatan(QString noPC);
    QCoro::Task<std::optional<QString>> tambahKegiatan(QString noPettyCash, QString nama, qint64 jumlahPeserta,
                                                       double anggaran);
    QCoro::Task<std::optional<QString>> ubahKegiatan(QString kode, QString nama, qint64 jumlahPeserta, double anggaran);
    QCoro::Task<std::optional<QString>> hapusKegiatan(QString kode);
    QCoro::Task<Json> pilahDana(QString noPC, std::vector<pettycash::Bagian> items);
    QCoro::Task<std::optional<QString>> topUp(QString noPettyCash, double nominal, QString keterangan);

    // Reply (data: rows with id and nama; bebasPilih).
    QCoro::Task<Json> daftarUserAktif();

private:
    QCoro::Task<Json> kirim(QString aksi, std::optional<Json> body);
    QCoro::Task<std::optional<QString>> aksi(QString nama, Json body, QString bawaan);
};
