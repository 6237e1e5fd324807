// AsetDetailScreen: one asset ("/aset/detail", given the register's row): its values, documents and history of
// moves, and the changes of condition, holder and location, document upload and delete, and the disposal
// request. Closes with true after a disposal request went through.
#pragma once

#include "core/hasil_aksi.h"
#include "core/json.h"

#include <QByteArray>
#include <QWidget>
#include <qcorotask.h>

#include <optional>
#include <vector>

class MuatLayar;
class AppBar;
class AsetController;
class Layanan;
class QLabel;
class QPushButton;
class QVBoxLayout;

class AsetDetailScreen final : public QWidget {
    Q_OBJECT
public:
    AsetDetailScreen(Layanan& layanan, const Json& aset, QWidget* parent = nullptr);
    ~AsetDetailScreen() override;

    const Json& aset() const { return aset_; }
    bool memuat() const;
    const std::vector<Json>& dokumen() const { return dokumen_; }
    const std::vector<Json>& riwayat() const { return riwayat_; }
    bool bolehUbahDokumen() const { return bolehUbahDokumen_; }

    QCoro::Task<> _muat();
    QCoro::Task<> _bukaUbahKondisi();
    QCoro::Task<> _bukaPindah();
    QCoro::Task<> _bukaAjukanPelepasan();
    QCoro::Task<> _unggahDokumen(bool pdf);
    QCoro::Task<> _bukaDokumen(Json dok);
    QCoro::Task<std::optional<HasilAksi>> _hapusDokumen(Json dok);

private:
    QCoro::Task<HasilAksi> simpanKondisi(QString kondisi);
    QCoro::Task<HasilAksi> simpanPindah(QString keterangan, std::optional<QString> lokasi,
                                        std::optional<QString> pemegang);
    QCoro::Task<HasilAksi> simpanPelepasan(QString jenis, QString keterangan, double nilai);
    QCoro::Task<HasilAksi> simpanDokumen(bool pdf, QString jenis, QString keterangan);
    void gambar();
    void bacaData();
    // Before the first reply decided: the sections wait.
    bool belumDijawab() const;
    void gambarKartu();
    void gambarDokumen();
    void gambarRiwayat();
    QString kode() const;
    // The key of this asset's actions in the whole-run set (aksi_kit::berjalan).
    QString kunciAksi() const { return QStringLiteral("aset:") + kode(); }

    Layanan& layanan_;
    AsetController& controller_;
    Json aset_;
    std::vector<Json> riwayat_;
    std::vector<Json> dokumen_;
    std::vector<Json> users_;
    bool bolehUbahDokumen_ = false; // riwayat_, dokumen_ and this: from the last good reply (bacaData)

    AppBar* appBar_;
    QVBoxLayout* kartu_;
    QWidget* aksi_;
    QLabel* galat_;
    QVBoxLayout* dokumenKolom_;
    QWidget* tombolDokumen_;
    QVBoxLayout* riwayatKolom_;
    MuatLayar* muat_ = nullptr; // the newest load decides what the screen shows
};
