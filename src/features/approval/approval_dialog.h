// The approval inbox's decision forms: the rejection reason, and the approvals of a request, a fund request
// and a petty-cash pot. Each collects what its decision sends; the inbox runs them in the kit's form dialog.
#pragma once

#include "core/json.h"
#include "features/approval/approval_provider.h"

#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class KolomPilihan;
class KolomRupiah;
class KolomTeks;

namespace approval_dialog {

// The amount a field holds, as the real number the decision sends: a prefilled amount left as it is with its
// own decimals, else the amount typed (an emptied field is 0).
double jumlahDari(const KolomRupiah* kolom);

// The transferrer options of a fund-request approval: value and label.
const std::vector<std::pair<QString, QString>>& opsiPemilikTransfer();

} // namespace approval_dialog

// "Alasan Penolakan": one field of up to three lines.
class FormAlasanTolak final : public QWidget {
    Q_OBJECT
public:
    explicit FormAlasanTolak(QWidget* parent = nullptr);
    // The reason as typed, trimmed.
    QString alasan() const;
    KolomTeks* kolom() const { return alasan_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    KolomTeks* alasan_;
};

// "Setujui <no>" of a request: one amount per receipt item (or one approved amount), fund source, category.
class FormApproveRequest final : public QWidget {
    Q_OBJECT
public:
    struct Isian {
        std::optional<ApprovalController::ItemDisetujui> itemDisetujui; // none when the request has no items
        double jumlahDisetujui = 0;
        QString sumberDana;   // trimmed
        QString kodeKategori; // trimmed
        QString judulTraining;
    };

    explicit FormApproveRequest(const Json& baris, QWidget* parent = nullptr);
    // With items, the approved amount is the sum of the item fields alone.
    Isian isian() const;
    // The message when the amounts cannot be told apart per item (an item without an id, or two with one id):
    // their amounts would overwrite each other in the per-item map.
    std::optional<QString> periksa() const;

private:
    std::vector<std::pair<QString, KolomRupiah*>> item_; // item id as text, its field
    KolomRupiah* jumlah_ = nullptr;                      // only without items
    KolomTeks* sumberDana_;
    KolomTeks* kodeKategori_;
    QString judulTraining_;
};

// "Setujui <no>" of a fund request: the approved amount and who transfers.
class FormApprovePermintaan final : public QWidget {
    Q_OBJECT
public:
    explicit FormApprovePermintaan(const Json& baris, QWidget* parent = nullptr);
    double jumlahDisetujui() const;
    // "" for "Saya sendiri".
    QString pemilikTransfer() const;

private:
    KolomRupiah* jumlah_;
    KolomPilihan* pemilik_;
};

// "Setujui <no>" of a petty-cash pot: the approved amount and the fund source, from the fetched fund sources.
class FormApprovePot final : public QWidget {
    Q_OBJECT
public:
    // sumberDana is the reply of "daftar-sumber-dana"; when its ok is not true the list is empty and says so.
    FormApprovePot(const Json& baris, const Json& sumberDana, QWidget* parent = nullptr);
    double jumlahDisetujui() const;
    // The chosen fund source's code, "" when none.
    QString sumberDana() const;

private:
    KolomRupiah* jumlah_;
    KolomPilihan* sumber_;
};
