// The content of the "Perbaiki Kategori" dialog: a category group of the master, then one of its categories;
// the dialog's save button is enabled only while a category is chosen.
#pragma once

#include "core/json.h"

#include <QString>
#include <QWidget>

#include <optional>

class KolomPilihan;
class QPushButton;

class PerbaikiKategoriForm final : public QWidget {
    Q_OBJECT
public:
    // master: group name → list of {"kode", "nama"}, in the order received.
    explicit PerbaikiKategoriForm(const Json& master, QWidget* parent = nullptr);

    std::optional<QString> grup() const;
    std::optional<QString> kode() const;
    KolomPilihan* kolomGrup() const { return grup_; }
    KolomPilihan* kolomRincian() const { return rincian_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void grupDipilih();
    void perbaruiSimpan();

    Json master_;
    KolomPilihan* grup_;
    KolomPilihan* rincian_;
    QPushButton* simpan_ = nullptr;
};
