// FormKartu: the entries of a toll card (vehicle, card number, kind, holder, and the active switch when editing),
// filled from a stored card so that an untouched save sends its values back unchanged.
#pragma once

#include "features/etoll/etoll_provider.h"

#include <QWidget>

class KolomPilihan;
class KolomTeks;
class QCheckBox;

class FormKartu : public QWidget {
    Q_OBJECT
public:
    // kartu: the stored card row when editing, nothing for a new card; the options are the state's lists.
    FormKartu(const EtollState& state, const std::optional<Json>& kartu, QWidget* parent = nullptr);

    etoll::IsiKartu isi() const;

    KolomTeks* kendaraan() const { return kendaraan_; }
    KolomTeks* noKartu() const { return noKartu_; }
    KolomPilihan* jenis() const { return jenis_; }
    KolomPilihan* pemegang() const { return pemegang_; }
    QCheckBox* aktif() const { return aktif_; }

private:
    KolomTeks* kendaraan_;
    KolomTeks* noKartu_;
    KolomPilihan* jenis_;
    KolomPilihan* pemegang_;
    QCheckBox* aktif_ = nullptr;
};
