// PnlDetailScreen ("/pnl/detail", pushed with {"noPnl"}): one event PnL: the controls its status allows (submit,
// edit header, delete, issue, petty-cash pot, close, unlock, fill realised amounts), the header card with its
// figures, the information rows, and the revenue and cost lines with their editing and realisation.
#pragma once

#include "core/hasil_aksi.h"
#include "core/json.h"

#include <QString>
#include <QWidget>
#include <qcorotask.h>

#include <functional>
#include <optional>

class MuatLayar;
class AksiBerjalan;
class AppBar;
class Layanan;
class PnlController;
class QLabel;
class QVBoxLayout;

class PnlDetailScreen final : public QWidget {
    Q_OBJECT
public:
    // An action that answers nothing on success, else the text to show.
    using Operasi = std::function<QCoro::Task<std::optional<QString>>()>;

    PnlDetailScreen(Layanan& layanan, QString noPnl, QWidget* parent = nullptr);
    ~PnlDetailScreen() override;

    QString noPnl() const { return noPnl_; }
    bool memuat() const;
    // A status action (or an automatic fill, or the deletion) is running: every status control is disabled.
    bool sibuk() const;
    std::optional<QString> error() const;
    const Json& detail() const;

    QCoro::Task<> _muat();
    // Runs operasi through the runner's door as the action kunci (nothing happens while kunci runs already; its
    // buttons are disabled meanwhile): the door shows "Berhasil" and reloads, or the error text on red. Answers the
    // operation's answer (or that it still runs).
    QCoro::Task<std::optional<QString>> _aksi(Operasi operasi, QString kunci);

    QCoro::Task<> _ajukan();
    QCoro::Task<> _terbitkan();
    QCoro::Task<> _tutup();
    QCoro::Task<> _bukaEditHeader();
    QCoro::Task<> _konfirmasiHapusPnl();
    QCoro::Task<> _bukaBukaKunci();
    // The pot's dialog: the button holds the PNL's key from the press until it is closed.
    QCoro::Task<> _bukaBuatPot();

    // Budget lines and realisation.
    QCoro::Task<> _bukaFormPos(std::optional<Json> pos, QString tipe = QStringLiteral("cost"));
    QCoro::Task<> _konfirmasiHapusPos(Json pos);
    QCoro::Task<> _pindahPos(Json pos, QString arah);
    QCoro::Task<> _bukaIsiRealisasi(Json pos);
    // sumber: 0 invoices ("Dari Invoice"), 1 payables ("Dari Hutang"), 2 trainer fees ("Dari Fee Trainer").
    QCoro::Task<> _isiRealisasiOtomatis(int sumber);

    // A form's save of this PNL through the runner's form door under the PNL's key (nothing opens while a write
    // of it runs): "Berhasil" and a reload once saved; a refusal stays in the form.
    QCoro::Task<> _formPnl(QString judul, QWidget* isi, std::function<QCoro::Task<HasilAksi>()> simpan,
                           QString teksSimpan = QStringLiteral("Simpan"));

    // The key of the status controls in the set of running actions, and that of one line.
    QString kunciStatus() const;
    QString kunciPos(const Json& pos) const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void gambar();
    QWidget* _isi();
    void tambahKontrolStatus(QVBoxLayout* v, const QString& status);
    void tambahSeksi(QVBoxLayout* v, const QString& judul, const QString& tipe, const QString& status);
    QWidget* _posBaris(const Json& pos, bool draft, bool terbit, bool selesai);

    Layanan& layanan_;
    PnlController& ctrl_;
    QString noPnl_;
    bool sudahMuat_ = false;

    AksiBerjalan* berjalan_;
    AppBar* appBar_;
    QVBoxLayout* kolom_;
    QWidget* isi_ = nullptr;
    MuatLayar* muat_ = nullptr; // the newest load decides what the screen shows
};
