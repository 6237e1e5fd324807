// PesanRuangScreen ("/pesan/:id"): one chat room, oldest message at the top, polled every 8 s for newer
// messages, with an input row for text and photos.
#pragma once

#include "core/json.h"

#include <QSet>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <qcorotask.h>

#include <optional>
#include <vector>

class AppBar;
class BarisCentang;
class DaftarKartu;
class KolomTeks;
class Layanan;
class MuatLayar;
class QLabel;
class QStackedWidget;
class QToolButton;
class Spinner;

class PesanRuangScreen final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kJedaPollMs = 8'000;
    static constexpr qint64 kMaksFoto = 5'242'880; // 5 MiB; exactly this much is accepted
    static constexpr const char* kKosong = "Belum ada pesan. Tulis pesan pertama di bawah.";

    PesanRuangScreen(Layanan& layanan, qint64 ruangId, const QString& judulAwal, QWidget* parent = nullptr);
    ~PesanRuangScreen() override;

    qint64 ruangId() const { return ruangId_; }
    QString judul() const { return judul_; }
    QString tipeRuang() const { return tipe_; }
    const std::vector<Json>& pesan() const { return pesan_; }
    qint64 dibacaLawanSampai() const { return dibacaLawan_; }
    // Only the first fetch shows as loading: the polls that follow run unseen.
    bool memuat() const;
    // A message of this room is on its way (sent from this screen or from one closed before).
    bool mengirim() const;
    bool bolehInternal() const { return bolehInternal_; }
    std::optional<QString> error() const;
    QTimer& timer() { return timer_; }
    DaftarKartu* daftar() const { return daftar_; }

    // The index of the last own message whose time line shows "  Dibaca" now, or -1.
    int indeksDibaca() const;

    // Fetches the messages after the last one held and appends the new ones.
    QCoro::Task<> ambil();
    // Sends the typed text (trimmed), with a file {"namaFile", "dataBase64"} when given.
    QCoro::Task<> kirim(std::optional<Json> file = std::nullopt);
    // Picks a photo and sends it.
    QCoro::Task<> lampirFoto();

signals:
    // After each fetch has been merged (tests and the benchmark wait on it).
    void diambil();

private:
    void perbaruiArea();
    void perbaruiInput();
    void keBawah();
    QWidget* buatBaris(int i);
    bool isiBaris(int i, QWidget* w);
    int indeksMilikTerakhir() const;
    void aturTinggiInput();

    Layanan& layanan_;
    MuatLayar* muat_; // the room's fetches: the newest started decides
    qint64 ruangId_;
    AppBar* bar_;
    QStackedWidget* area_;
    QLabel* keterangan_;
    DaftarKartu* daftar_;
    BarisCentang* internal_;
    KolomTeks* input_;
    QToolButton* lampir_;
    QToolButton* kirim_;
    Spinner* spinnerKirim_;

    std::vector<Json> pesan_;
    QSet<qint64> idTampil_;
    QString judul_;
    QString tipe_;
    qint64 dibacaLawan_ = 0;
    int mengambil_ = 0; // fetches on their way; a poll tick waits for them, so a slow server still gets answered
    QString kunciKirim() const;
    bool bolehInternal_ = false;
    bool pilihInternal_ = false;
    int dibacaTampil_ = -1; // the row that shows the read mark now
    QTimer timer_;
};
