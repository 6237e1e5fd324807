// SertifikatScreen ("/sertifikat"): the register of training certificates: group chips, search, kind and status
// filters, bulk submit, approve and PDF, one card per certificate, and the settings sheet.
#pragma once

#include "core/json.h"
#include "shared/widgets/aksi_kit.h"

#include <QColor>
#include <QWidget>
#include <qcorotask.h>

#include <optional>
#include <vector>

class BarisChip;
class HalamanDaftar;
class KolomCari;
class KolomPilihan;
class Layanan;
class PilStatus;
class QLabel;
class QPushButton;
class QToolButton;
class TombolMelayang;
class SertifikatController;

namespace sertifikat_screen {
// A small badge: the text in the colour on a tint of it; without a colour, near-black on grey.
PilStatus* _lencana(const QString& teks, std::optional<QColor> warna = std::nullopt);
// The badge of a certificate status (neutral for a status outside the six).
PilStatus* lencanaStatus(const QString& status);
// The card's second line: title[ · company][ · body name for an LSP certificate].
QString barisKedua(const Json& baris, const SertifikatController& ctrl);
// "Menampilkan <n> terbaru dari <total> sertifikat. ..." when fewer rows were loaded than the total, else "".
QString teksTampil(int jumlahBaris, qint64 total);
} // namespace sertifikat_screen

class SertifikatScreen final : public QWidget {
    Q_OBJECT
public:
    explicit SertifikatScreen(Layanan& layanan, QWidget* parent = nullptr);
    ~SertifikatScreen() override;

    HalamanDaftar* halaman() const { return halaman_; }
    SertifikatController& controller() const { return ctrl_; }
    BarisChip* chip() const { return chip_; }
    KolomCari* cari() const { return cari_; }
    KolomPilihan* pilihJenis() const { return jenis_; }
    KolomPilihan* pilihStatus() const { return status_; }
    QLabel* labelTampil() const { return tampil_; }
    QPushButton* tombolPdf() const { return tombolPdf_; }
    QPushButton* tombolSetujui() const { return tombolSetujui_; }
    QPushButton* tombolAjukan() const { return tombolAjukan_; }
    QPushButton* tombolTambah() const;
    QToolButton* tombolTambahBanyak() const { return tambahBanyak_; }
    const AksiBerjalan& berjalan() const { return berjalan_; }

    QCoro::Task<> _muat();
    // Asks, then submits (setujui false) or approves the certificates; the outcome as a message bar.
    QCoro::Task<std::optional<HasilAksi>> _ajukanAtauSetujui(std::vector<qint64> ids, bool setujui);
    // The outcome of an action: teks on green and a reload, or the error on red.
    QCoro::Task<> _pengaturan();
    // The certificate form ("/sertifikat/form"): new without a row, the row edited, or many participants; a good
    // save shows its message and reloads.
    QCoro::Task<> _form(Json baris = nullptr, bool banyak = false);
    QCoro::Task<> _bukaPdf();
    // Opens a certificate's detail page ("/sertifikat/detail" with {"id"}); reloads the list when it closes.
    QCoro::Task<> _bukaDetail(qint64 id);

signals:
    // A certificate card was clicked (its id).
    void kartuDiklik(qint64 id);

private:
    void tampilkan();
    QWidget* _kartu(const Json& baris);
    // Fills a card _kartu made for another certificate; false for a card of another shape.
    bool _isiKartu(const Json& baris, QWidget* kartu);

    Layanan& layanan_;
    SertifikatController& ctrl_;
    HalamanDaftar* halaman_;
    BarisChip* chip_;
    KolomCari* cari_;
    QLabel* tampil_;
    KolomPilihan* jenis_;
    KolomPilihan* status_;
    QWidget* bulk_;
    QPushButton* tombolPdf_;
    QPushButton* tombolSetujui_;
    QPushButton* tombolAjukan_;
    QToolButton* tambahBanyak_;
    TombolMelayang* tambah_;
    std::vector<qint64> idCetak_;
    std::vector<qint64> idSetujui_;
    std::vector<qint64> idAjukan_;
    AksiBerjalan& berjalan_; // the whole-run set: a bulk action runs on, and stays off, after the list closes
    bool chipTertunda_ = false;
};
