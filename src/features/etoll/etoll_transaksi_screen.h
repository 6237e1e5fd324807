// EtollTransaksiScreen: one toll card's page: its balance, its transactions in a period with their receipts,
// the petty-cash top-ups and usage linked to it, the hand-recorded tolls and the usage report.
#pragma once

#include "core/json.h"

#include <QDate>
#include <QPointer>
#include <QWidget>
#include <qcorotask.h>

#include <optional>
#include <vector>

class MuatLayar;
class EtollController;
class FormLaporan;
class FormTransaksi;
class HalamanDaftar;
class Layanan;
class QLabel;
class QPushButton;
class QVBoxLayout;
class TombolMelayang;

class EtollTransaksiScreen : public QWidget {
    Q_OBJECT
public:
    // extra: {"kartu": the card row, "kelola": the card list's mode}.
    EtollTransaksiScreen(Layanan& layanan, const Json& extra, QWidget* parent = nullptr);

    HalamanDaftar* halaman() const { return halaman_; }
    QDate dari() const { return dari_; }
    QDate sampai() const { return sampai_; }
    // What the last load gave; nothing while its last answer is a failure (the page then shows only the error).
    bool bolehTulis() const;
    std::vector<Json> data() const;

    QCoro::Task<> _muat();
    QCoro::Task<> _pilihPeriode();
    QCoro::Task<> _aksi(Json baris);
    QCoro::Task<> _form(std::optional<Json> baris = std::nullopt);
    QCoro::Task<> _segarkanSemua();
    QCoro::Task<> _laporan();

private:
    QString kode() const;
    Json kartuSekarang() const;
    void gambarKepala();
    void tampilkan();
    QWidget* kartu(const Json& baris);
    // Fills a card kartu made (for another row) with baris; false for any other widget.
    bool isiKartu(const Json& baris, QWidget* w);
    QCoro::Task<> lihatStruk(QString alamat);
    QCoro::Task<> unggah(qint64 id);
    QString kunciTulis(qint64 id) const;
    // The last good reply, or an empty one while the last load failed.
    const Json& balasan() const;

    Layanan& layanan_;
    EtollController& ctrl_;
    Json kartu_;
    bool kelola_;
    QDate dari_;
    QDate sampai_;

    HalamanDaftar* halaman_;
    QLabel* saldo_;
    QLabel* dibaca_;
    QPushButton* periode_;
    QWidget* aktivitasKotak_;
    QVBoxLayout* aktivitasIsi_;
    TombolMelayang* fab_;
    MuatLayar* muat_ = nullptr; // the newest load decides what the screen shows
};
