// BagianBudget: the budget part of the request form (client, dates, cash holder, participants, budget lines and
// the PNL file buttons). It fills and reads its part of the form; picking the file is the form's, on its signals.
#pragma once

#include "features/request/request_baris.h"
#include "features/request/request_form.h"

#include <QWidget>
#include <qcorotask.h>

#include <vector>

class KolomBulat;
class KolomPilihan;
class KolomTanggal;
class QLabel;
class QPushButton;
class QVBoxLayout;
class RequestCreateController;

class BagianBudget final : public QWidget {
    Q_OBJECT
public:
    BagianBudget(RequestCreateController& ctrl, bool modeEdit, QWidget* parent = nullptr);

    int jumlahBaris() const { return static_cast<int>(baris_.size()); }
    void tambahBaris(const request_form::Baris& isi = {});
    // Writes the client, dates, cash holder, participants and budget lines into in.
    void isiKe(request_form::Isian& in) const;
    // The client and dates of a stored request.
    void isiDari(const request_form::Isian& in);
    // A stored budget request: the participants are typed again; the cash holder is picked once the list has
    // loaded; the budget lines are those of request no.
    void muatTersimpan(const QString& picId, const QString& no);
    // Why the form cannot be saved yet: the stored budget lines are still loading or failed to load (their
    // error), so a save would replace them unseen. Nothing once they are in.
    std::optional<QString> galatMuat() const { return galatMuat_; }
    // The PNL buttons after a file was picked (or not): ikon is the picked-or-not icon of the form.
    void tampilkanFile(bool ada, const QString& mime, const QString& path, const QIcon& ikon);

signals:
    // The stored budget lines failed to load: the text to show.
    void gagalMuat(const QString& pesan);
    void mintaFoto();
    void mintaFilePnl();

private:
    void hapusBaris(QWidget* w);
    void perbaruiBaris();
    void setCalonPic(const Json& data);
    QCoro::Task<> _muatCalonPic();
    QCoro::Task<> _isiPicSetelahMuat(QString pic);
    QCoro::Task<> _muatSubBudget(QString no);

    RequestCreateController& ctrl_;
    Json calonPic_ = Json::array();
    KolomTeks* klien_;
    KolomTanggal* mulai_;
    KolomTanggal* selesai_;
    KolomPilihan* pic_;
    KolomBulat* peserta_;
    std::optional<QString> galatMuat_;
    QVBoxLayout* wadah_;
    std::vector<BarisIsian> baris_;
    QLabel* labelFilePnl_;
    QPushButton* tombolFotoPnl_;
    QPushButton* tombolFilePnl_;
};
