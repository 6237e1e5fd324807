// PengeluaranPribadiScreen ("/pengeluaranpribadi"): expenses paid from a personal fund, with their photos and
// VAT mark, and the sheet that records a new one (also without a connection).
#pragma once

#include "core/json.h"
#include "features/pengeluaranpribadi/form_pengeluaranpribadi.h"
#include "shared/widgets/kartu_baris.h"
#include "shared/widgets/pilih_foto.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcorotask.h>

#include <functional>
#include <optional>

class HalamanDaftar;
class Layanan;
class PengeluaranPribadiController;
class QPushButton;

class PengeluaranPribadiScreen final : public QWidget {
    Q_OBJECT
public:
    explicit PengeluaranPribadiScreen(Layanan& layanan, QWidget* parent = nullptr);
    ~PengeluaranPribadiScreen() override;

    HalamanDaftar* halaman() const { return halaman_; }
    QPushButton* tombolTambah() const { return tambah_; }
    const Json& kategori() const { return kategori_; }

    // The add sheet; completes when it is closed.
    QCoro::Task<> _tambah();
    // The sheet's save: checks, saves and shows the outcome; a message keeps the sheet open as typed.
    QCoro::Task<HasilAksi> _simpanForm(QPointer<FormPengeluaranPribadi> form);
    QCoro::Task<> _unggahFoto(Json baris, QString tipe);
    // Sends the VAT mark ppn ("1" or "0") for the expense id, in the whole-run set under its key.
    QCoro::Task<> _ubahPpn(QString id, QString ppn);
    static QString kunciPengeluaran(const QString& id);
    QCoro::Task<> _muatKategori();
    // A save that has nothing to do (the screen is gone).
    static QCoro::Task<HasilAksi> tanpaAksi();

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void tampilkan();
    KartuBaris kartu(const Json& baris);
    // The VAT chip and photo buttons of a card, for row in a list of pemilik.
    void isiKendali(QWidget* w, const Json& row, const QString& pemilik);
    void tempatkanTombol();

    Layanan& layanan_;
    PengeluaranPribadiController& controller_;
    HalamanDaftar* halaman_;
    QPushButton* tambah_;
    Json kategori_ = Json::object();
    std::optional<QString> galatKategori_; // why the last category load failed
    bool sudahTampil_ = false;
};
