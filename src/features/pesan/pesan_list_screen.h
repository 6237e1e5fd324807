// PesanListScreen ("/pesan"): the chat rooms, polled every 30 s, with search and the new-chat flow.
#pragma once

#include "core/json.h"
#include "features/pesan/pilih_user.h"

#include <QString>
#include <QTimer>
#include <QWidget>
#include <qcorotask.h>

#include <optional>
#include <vector>

class MuatLayar;
class HalamanDaftar;
class KolomTeks;
class Layanan;
class QPushButton;
class QVBoxLayout;

namespace pesan_list {
// The row's `judul` (missing: ""), lower-cased, contains the search text lower-cased; an empty text finds all.
bool ruangTerlihat(const Json& ruang, const QString& cari);
// The card's second line: "Belum ada pesan" without `terakhir`, else "<dari>: <isi>" ("<isi>" when dari is empty).
QString ringkasan(const Json& ruang);
} // namespace pesan_list

class PesanListScreen final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kJedaPollMs = 30'000;

    explicit PesanListScreen(Layanan& layanan, QWidget* parent = nullptr);

    HalamanDaftar* halaman() const { return halaman_; }
    QTimer& timer() { return timer_; }
    std::vector<Json> ruang() const;
    // Only the first load shows as loading: the polls that follow run unseen.
    bool memuat() const;
    std::optional<QString> error() const;

    // Reloads the rooms; a failed reply keeps the rows shown and sets the error.
    QCoro::Task<> muat();
    // Opens a room and reloads the list once it is closed.
    QCoro::Task<> buka(qint64 ruangId, QString judul);
    // Picks a user and opens the private chat with them.
    QCoro::Task<> chatBaru();

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void tampilkan();
    QWidget* kartuRuang(const Json& ruang);
    // Fills a room's card made for another room; false for a card of another shape.
    bool isiRuang(const Json& ruang, QWidget* kartu);
    void tataTombol();

    Layanan& layanan_;
    HalamanDaftar* halaman_;
    KolomTeks* cari_;
    QPushButton* chatBaru_;
    QString teksCari_;
    QTimer timer_;
    MuatLayar* muat_ = nullptr; // the newest load decides what the screen shows
};
