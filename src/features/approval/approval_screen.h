// ApprovalListScreen: the approver's inbox, seven tabs of documents waiting for a decision, each card with
// "Tolak" and "Setujui".
#pragma once

#include "core/json.h"
#include "features/approval/approval_provider.h"

#include <QSet>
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
    // Whether the card of a document has its buttons disabled (its decision or dialog is under way).
    bool terkunci(JenisApproval jenis, const QString& id) const;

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
    // Enables or disables the buttons of a document's card as its lock says.
    void segarkanTombol(JenisApproval jenis, const QString& id);

    void _tolak(JenisApproval jenis, const Json& baris);
    void _setujui(JenisApproval jenis, const Json& baris);
    // Runs a step that shows dialogs or posts, holding the card's lock meanwhile.
    QCoro::Task<> _kunciSelama(JenisApproval jenis, QString id, QCoro::Task<> langkah);
    QCoro::Task<> _setujuiLangsung(JenisApproval jenis, QString id);
    QCoro::Task<> _konfirmasiTolak(JenisApproval jenis, QString id);
    QCoro::Task<> _bukaApproveRequest(Json baris);
    QCoro::Task<> _bukaApprovePermintaan(Json baris);
    QCoro::Task<> _bukaApprovePot(Json baris);
    // "Berhasil" on green for none, else the text on red.
    void _tampilkanHasil(const std::optional<QString>& hasil);

    Layanan& layanan_;
    ApprovalController& ctrl_;
    AppBar* appBar_;
    Tab* tab_;
    std::array<Halaman, kJumlahJenisApproval> halaman_;
    QSet<QString> membuka_; // documents whose dialog flow runs on this screen
    bool sudahTampil_ = false;
    // False from the start of the destructor: a dialog deleted with the window resumes its flow while the
    // screen's own members are already gone, before any QPointer to it is cleared.
    std::shared_ptr<bool> hidup_ = std::make_shared<bool>(true);
};
