// BukuBesarScreen: the general ledger of one account over a date range (from the first of the month to today at
// first): the opening balance and every movement with the server's running balance.
#pragma once

#include "core/json.h"

#include <QDate>
#include <QString>
#include <QWidget>
#include <qcorotask.h>

#include <optional>

class AkuntansiController;
class HalamanDaftar;
class KolomTanggal;
class Layanan;
class MuatLayar;
class NeuCard;
class QLabel;

class BukuBesarScreen final : public QWidget {
    Q_OBJECT
public:
    BukuBesarScreen(Layanan& layanan, QString kodeAkun, QString namaAkun, QWidget* parent = nullptr);
    // From a route's extra: {"kodeAkun", "namaAkun"}.
    BukuBesarScreen(Layanan& layanan, const Json& extra, QWidget* parent = nullptr);
    ~BukuBesarScreen() override;

    HalamanDaftar* halaman() const { return halaman_; }
    KolomTanggal* dari() const { return dari_; }
    KolomTanggal* sampai() const { return sampai_; }
    NeuCard* kartuSaldoAwal() const { return saldoAwal_; }

    // Loads the ledger for the range chosen now; the newest started load decides.
    QCoro::Task<> _muat();
    // yyyy-MM-dd.
    static QString _iso(const QDate& tanggal);

private:
    void tampilkan();
    void ubahUjung(bool dari, const std::optional<QDate>& tanggal);
    QWidget* kartu(const Json& baris);
    // Fills a card kartu made (for another row) with baris; false for any other widget.
    static bool isiKartu(const Json& baris, QWidget* w);

    AkuntansiController& ctrl_;
    QString kodeAkun_;
    QString namaAkun_;
    HalamanDaftar* halaman_;
    KolomTanggal* dari_;
    KolomTanggal* sampai_;
    NeuCard* saldoAwal_;
    QLabel* teksSaldoAwal_;
    MuatLayar* muat_; // loading, the error and the last good reply; the newest load decides
    QDate tanggalDari_;
    QDate tanggalSampai_;
};
