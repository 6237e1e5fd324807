// The people a new chat can be opened with: PilihUser, a search field over a list of them, and PilihUserMuat,
// the sheet's content that loads that list itself and shows its spinner, or its error with "Coba lagi".
#pragma once

#include "core/json.h"

#include <QWidget>
#include <qcorotask.h>

#include <vector>

class ApiClient;
class KolomTeks;
class MuatLayar;
class QVBoxLayout;

namespace pesan_list {
// `nama` + " " + `role`, lower-cased, contains the search text lower-cased; an empty text finds all.
bool userTerlihat(const Json& user, const QString& cari);
} // namespace pesan_list

// The user chooser of a new chat: a search field over the users; a tap answers the row's index.
class PilihUser final : public QWidget {
    Q_OBJECT
public:
    explicit PilihUser(std::vector<Json> user, QWidget* parent = nullptr);
    // Indexes of the rows shown now, in the given order.
    const std::vector<int>& terlihat() const { return terlihat_; }
    KolomTeks* kolomCari() const { return cari_; }

signals:
    void dipilih(int indeks);

private:
    void bangun();

    std::vector<Json> user_;
    std::vector<int> terlihat_;
    KolomTeks* cari_;
    QVBoxLayout* daftar_;
};

// "pilihan-user-pesan" loaded through the screen loader when made (and again on "Coba lagi"); a tap on a person
// answers that person's row.
class PilihUserMuat final : public QWidget {
    Q_OBJECT
public:
    explicit PilihUserMuat(ApiClient& api, QWidget* parent = nullptr);

    const MuatLayar& muat() const { return *muat_; }
    QCoro::Task<> _muat();

signals:
    void dipilih(const Json& user);

private:
    void gambar();

    ApiClient& api_;
    MuatLayar* muat_;
    QVBoxLayout* kolom_;
    QWidget* isi_ = nullptr;
};
