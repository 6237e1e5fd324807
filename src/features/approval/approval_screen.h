// ApprovalListScreen: the approver's inbox, seven tabs of documents waiting for a decision, each card with
// "Tolak" and "Setujui".
#pragma once

#include "core/json.h"
#include "features/approval/approval_provider.h"

#include <QString>
#include <QWidget>
#include <qcorotask.h>

#include <array>
#include <memory>
#include <optional>

class AppBar;
class DaftarKartu;
class ErrorBanner;
class Layanan;
class QLabel;
class QStackedWidget;
class Tab;

class ApprovalListScreen : public QWidget {
    Q_OBJECT
public:
    explicit ApprovalListScreen(Layanan& layanan, QWidget* parent = nullptr);
    ~ApprovalListScreen() override;

    Tab* tab() const { return tab_; }
    AppBar* appBar() const { return appBar_; }
    // The list of a kind's tab page.
    DaftarKartu* daftar(JenisApproval jenis) const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    struct Halaman {
        QStackedWidget* tumpuk = nullptr; // spinner, or the banner over the list or the empty sentence
        ErrorBanner* banner = nullptr;
        QStackedWidget* isi = nullptr;
        DaftarKartu* daftar = nullptr;
        QLabel* kosong = nullptr;
    };

    QWidget* buatHalaman(JenisApproval jenis);
    void tampilkan();
    // Makes the card of row i, or with lama fills that card (made for another row) instead; nullptr when lama
    // cannot show row i.
    QWidget* kartu(JenisApproval jenis, int i, QWidget* lama);

    // A card's presses act on the document's row as the queue holds it now (nothing when it left the queue). Every
    // decision runs under the document's key in the whole-run
    // set (ApprovalController::kunciAksi): a direct approval through the runner's action door, a decision with a
    // dialog held by the key from the press until the dialog is closed and its decision answered. So a second
    // press, on this inbox or on one opened again meanwhile, sends nothing and opens nothing.
    void _tolak(JenisApproval jenis, const QString& id);
    void _setujui(JenisApproval jenis, const QString& id);
    const Json* barisSekarang(JenisApproval jenis, const QString& id) const;
    QCoro::Task<> _konfirmasiTolak(JenisApproval jenis, QString id);
    QCoro::Task<> _bukaApproveRequest(Json baris);
    QCoro::Task<> _bukaApprovePermintaan(Json baris);
    QCoro::Task<> _bukaApprovePot(Json baris);

    Layanan& layanan_;
    ApprovalController& ctrl_;
    AppBar* appBar_;
    Tab* tab_;
    std::array<Halaman, kJumlahJenisApproval> halaman_;
    bool sudahTampil_ = false;
    // False from the start of the destructor: a dialog deleted with the window resumes its flow while the
    // screen's own members are already gone, before any QPointer to it is cleared.
    std::shared_ptr<bool> hidup_ = std::make_shared<bool>(true);
};
