// The settings sheet of the certificate register: the number sequence, the deputy approvers, the training
// outlines (each edited on its own page) and the print calibration of the pre-printed F4 paper.
#pragma once

#include "core/json.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/dialog_kit.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <qcorotask.h>

#include <optional>
#include <vector>

class PemuatLayar;
class ErrorBanner;
class KolomPilihan;
class KolomAngka;
class KolomBulat;
class KolomTeks;
class Layanan;
class QLabel;
class QPushButton;
class QVBoxLayout;
class SertifikatController;

namespace pengaturan_sertifikat {

// Loads the settings and the outlines and shows the sheet while the register screen layar is open; a failed
// settings load shows its error on red and opens nothing. Completes when the sheet has closed.
QCoro::Task<> buka(QWidget* layar, Layanan& layanan, SertifikatController& ctrl);

// {"nomorTerakhir": the trimmed text as a whole number (read as the kit's whole-number field reads it), or -1 when
// it is not one}.
Json bodyNomor(const QString& teks);
// {"geserX", "geserY"}: each text read as the kit's decimal field reads it ("1,5", "-2", "1.5"), 0 when it cannot
// be read (the sheet refuses such a text at its field before sending).
Json bodyGeser(const QString& x, const QString& y);
// A shift as its field shows it ("0" when missing).
QString teksGeser(const Json& pengaturan, std::string_view kunci);
// The grey line under the sequence number, from the latest settings reply.
QString teksNomor(const Json& pengaturan);
// The number of materials of an outline: the parts of `materi` split at line feeds (an empty text counts 1).
int jumlahMateri(const Json& outline);

} // namespace pengaturan_sertifikat

// The sheet's content. It keeps what the user typed across every change and refresh.
class LembarPengaturan final : public QWidget {
    Q_OBJECT
public:
    LembarPengaturan(Layanan& layanan, Json pengaturan, std::vector<Json> outline, QStringList saranJudul,
                     QWidget* parent = nullptr);
    ~LembarPengaturan() override;

    // The sheet it stands in and the register screen that opened it (whose navigator shows the outline page).
    void setPanel(dialog_kit::Panel* panel, QWidget* layar)
    {
        panel_ = panel;
        layar_ = layar;
    }

    KolomBulat* kolomNomor() const { return nomor_; }
    QPushButton* tombolSimpanNomor() const { return simpanNomor_; }
    QLabel* labelNomor() const { return infoNomor_; }
    KolomPilihan* pilihWakil() const { return calon_; }
    QPushButton* tombolTunjuk() const { return tunjuk_; }
    KolomAngka* kolomGeserX() const { return geserX_; }
    KolomAngka* kolomGeserY() const { return geserY_; }
    QPushButton* tombolSimpanCetak() const { return simpanCetak_; }
    ErrorBanner* banner() const { return banner_; }
    const std::vector<Json>& outline() const { return outline_; }
    // Takes the outlines from a "daftar-outline-sertifikat" reply; a failed one shows its text in red.
    void setOutline(const Json& reply);
    const QStringList& saranJudul() const { return saran_; }
    QWidget* bagianWakil() const { return wakil_; }
    QWidget* bagianOutline() const { return daftarOutline_; }

    // Posts one change, then the settings again; shows the change's error (or clears it) and the new settings.
    QCoro::Task<> jalan(QString aksi, Json body, QString kunci);
    // The key of one part of the settings in the whole-run set.
    static QString kunciAtur(const QString& bagian);
    // Posts a change, then reads the settings again into a sheet that is still there.
    static QCoro::Task<> ubahPengaturan(QPointer<LembarPengaturan> diri, Layanan* layanan, QString aksi, Json body);
    // Opens the outline page for a stored outline or a new one (id 0); a save or delete reloads the list.
    QCoro::Task<> bukaOutline(Json outline);

private:
    void tampilkanPengaturan();
    void tampilkanOutline();

    Layanan& layanan_;
    AksiBerjalan& berjalan_; // the whole-run set
    Json pengaturan_;
    std::vector<Json> outline_;
    std::optional<QString> galatOutline_;
    QStringList saran_;
    QPointer<dialog_kit::Panel> panel_;
    QPointer<QWidget> layar_;

    ErrorBanner* banner_;
    KolomBulat* nomor_;
    QPushButton* simpanNomor_;
    QLabel* infoNomor_;
    QWidget* wakil_;
    QVBoxLayout* wakilKolom_;
    QWidget* barisCalon_;
    KolomPilihan* calon_;
    QPushButton* tunjuk_;
    QWidget* daftarOutline_;
    QVBoxLayout* outlineKolom_;
    KolomAngka* geserX_;
    KolomAngka* geserY_;
    QPushButton* simpanCetak_;
    PemuatLayar* pemuat_ = nullptr; // the newest load decides what the screen shows
};
