// AntreanOfflineScreen ("/antrean-offline"): the signed-in user's queued writes, waiting and finished, with
// sending, retrying and settling uncertain ones.
#pragma once

#include "core/antrean/antrean_item.h"

#include <QColor>
#include <QSet>
#include <QString>
#include <QWidget>
#include <qcorotask.h>

#include <optional>
#include <vector>

class AppBar;
class DaftarKartu;
class Layanan;
class QLabel;
class QStackedWidget;
class QToolButton;
class Spinner;

namespace antrean_offline_screen {
// dd/MM/yyyy HH:mm in local time.
QString _fmtTgl(const QDateTime& t);
// The action's label, or the action name itself.
QString labelAksi(const QString& endpoint);
// The list where the user checks an uncertain item, or nothing.
std::optional<QString> ruteDaftar(const QString& endpoint);
QColor warnaStatus(StatusAntrean s);
QString badgeStatus(StatusAntrean s);
} // namespace antrean_offline_screen

class AntreanOfflineScreen : public QWidget {
    Q_OBJECT
public:
    explicit AntreanOfflineScreen(Layanan& layanan, QWidget* parent = nullptr);
    ~AntreanOfflineScreen() override;

    // State, for tests.
    const std::vector<AntreanItem>& items() const { return items_; }
    const QSet<QString>& perluKonfirmasi() const { return perluKonfirmasi_; }
    bool sibuk() const { return sibuk_; }
    QToolButton* tombolSinkron() const { return tombolSinkron_; }
    DaftarKartu* daftar() const { return daftar_; }
    QLabel* kalimatKosong() const { return kosong_; }

    void _muat();
    QCoro::Task<> _sinkronSekarang();
    QCoro::Task<> _kirimSatu(QString idAksi);
    QCoro::Task<> _cobaLagi(AntreanItem item);
    QCoro::Task<> _dialogTidakPasti(AntreanItem item);
    QWidget* _kartu(const AntreanItem& item);

protected:
    void showEvent(QShowEvent* e) override;

private:
    struct Baris {
        enum class Jenis { Judul, Item, Jarak } jenis;
        QString judul;
        int indeks = -1;
    };
    void setSibuk(bool ya);
    void bangunBaris();
    QWidget* buatBaris(int i);
    // Runs a sender operation; a failure shows a red message and never leaves the screen disabled.
    QCoro::Task<> jalankan(QCoro::Task<> tugas);

    Layanan& layanan_;
    AppBar* appBar_;
    QToolButton* tombolSinkron_;
    Spinner* cincin_;
    QStackedWidget* tumpuk_;
    QLabel* kosong_;
    DaftarKartu* daftar_;
    std::vector<AntreanItem> items_;
    QSet<QString> perluKonfirmasi_;
    std::vector<Baris> baris_;
    bool sibuk_ = false;
};
