// DetailSertifikat ("/sertifikat/detail", pushed with {"id": n}): one training certificate: its data, the workflow
// actions its status and kind allow, its stored files and its shipping log. Posts straight through the server
// client; the approver flag and the names of the certification bodies come from the register's state.
#pragma once

#include "core/hasil_aksi.h"
#include "core/json.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <qcorotask.h>

#include <optional>
#include <vector>

class PemuatLayar;
class AksiBerjalan;
class AppBar;
class Layanan;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class SertifikatController;

namespace sertifikat_detail {

// The action buttons of the certificate card allowed for a status and kind, in order: "PDF Sertifikat",
// "Ajukan Persetujuan", "Setujui & Terbitkan", "Tolak", "Ubah", "Hapus", "Ganti (koreksi)", "Cabut".
QStringList tombolAksi(const QString& status, const QString& jenis, bool bolehSetujui);
// The "Tanggal" row: the start as dd/MM/yyyy, then " s/d " and the end when it is set and differs; "" (no row)
// without a start.
QString teksTanggal(const Json& data);
// "Catat Pengiriman" is offered for an issued certificate while no shipment is under way or arrived.
bool bolehCatatKirim(const QString& status, const std::vector<Json>& kirim);
// A shipping row's line: status · way · date · recipient[ · courier receipt].
QString barisKirim(const Json& kirim);
// The title of a shipping status's reason dialog ("Gagal" or "Retur").
QString judulAlasanKirim(const QString& status);

} // namespace sertifikat_detail

class DetailSertifikat final : public QWidget {
    Q_OBJECT
public:
    // extra: {"id": the certificate's id}.
    DetailSertifikat(Layanan& layanan, const Json& extra, QWidget* parent = nullptr);
    ~DetailSertifikat() override;

    qint64 id() const { return _id; }
    bool sibuk() const;
    // The key of this certificate's actions in the whole-run set (aksi_kit::berjalan).
    QString kunciAksi() const { return QStringLiteral("sertifikat:") + QString::number(_id); }
    const std::optional<Json>& hasil() const { return _hasil; }
    const std::optional<QString>& error() const { return _error; }
    AppBar* appBar() const { return appBar_; }
    // The path of the last stored file written and offered.
    QString berkasTerakhir() const { return berkasTerakhir_; }

    QCoro::Task<> _muat();

private:
    // Posts an action under the key its caller holds; once it went through, takes a replacing record's idBaru and
    // reloads. The task of a door (a form's save, an action, a reason dialog's write).
    QCoro::Task<HasilAksi> kirimHasil(QString aksi, Json body);
    // An action through the runner's door under the certificate's key (sukses on green, or the red failure).
    QCoro::Task<> _jalankan(QString aksi, Json body, QString sukses);
    // The same with a reason asked first (dialog_alasan::mintaAksi); nothing when the dialog is cancelled.
    QCoro::Task<> _alasan(QString judul, QString teksYa, QString aksi, Json body, QString sukses);
    // The edit form, opened under the certificate's key so that no delete runs while it is open.
    QCoro::Task<> _ubah();
    QCoro::Task<> bukaFormUbah();
    QCoro::Task<> _bukaPdf();
    QCoro::Task<> _hapus();
    QCoro::Task<> _unggah();
    QCoro::Task<HasilAksi> unggahDengan(QString jenis);
    QCoro::Task<> _hapusFile(qint64 idFile);
    QCoro::Task<> _kirim();
    QCoro::Task<> _ubahKirim(Json kirim, QString status);
    QCoro::Task<> _bukaFile(QString alamat, QString dasar);

    void gambar();
    QWidget* kartuSertifikat(const Json& data);
    QWidget* seksiFile();
    QWidget* seksiKirim(const QString& status);
    QPushButton* tombolAksi(const QString& teks);
    // {"ids": [id]} (with today as tanggalTerbit) and {"id"[, "aksi"]}.
    Json bodyIds(bool tanggalTerbit) const;
    Json bodyId(const QString& aksi) const;
    Json data() const;
    std::vector<Json> daftar(std::string_view kunci) const;

    Layanan& layanan_;
    SertifikatController& register_;
    qint64 _id;
    std::optional<Json> _hasil;
    std::optional<QString> _error;
    AksiBerjalan* berjalan_; // the whole-run set: this certificate's actions run under kunciAksi()
    AppBar* appBar_;
    QStackedWidget* tumpuk_;
    QVBoxLayout* awal_;
    QVBoxLayout* kolom_;
    QProgressBar* bilah_;
    QString berkasTerakhir_;
    PemuatLayar* pemuat_ = nullptr; // the newest load decides what the screen shows
};
