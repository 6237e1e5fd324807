// The forms of the asset detail's dialogs (condition, move, disposal, document upload): they collect the input
// and hand it back; the detail page sends it through the controller.
#pragma once

#include "core/json.h"

#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class KolomPilihan;
class KolomRupiah;
class KolomTeks;

// "Ubah Kondisi": one drop-down of the three conditions. A stored condition outside them stays offered and
// chosen, so saving untouched sends it back unchanged.
class FormKondisi final : public QWidget {
    Q_OBJECT
public:
    explicit FormKondisi(const QString& kondisiSekarang, QWidget* parent = nullptr);
    KolomPilihan* pilihan() const { return pilihan_; }
    QString kondisi() const;

private:
    KolomPilihan* pilihan_;
    QString awal_;
};

// "Pindah Pemegang / Lokasi": the new holder (optional), location (optional) and a note.
class FormPindah final : public QWidget {
    Q_OBJECT
public:
    // galatUser: why the user list could not be loaded (shown under the holder field).
    FormPindah(const std::vector<Json>& users, const std::optional<QString>& galatUser, QWidget* parent = nullptr);
    KolomPilihan* pemegang() const { return pemegang_; }
    KolomTeks* lokasi() const { return lokasi_; }
    KolomTeks* keterangan() const { return keterangan_; }
    std::optional<QString> pemegangBaruId() const;
    // The location trimmed; nothing when only blanks were typed.
    std::optional<QString> lokasiBaru() const;
    QString catatan() const;

private:
    KolomPilihan* pemegang_;
    KolomTeks* lokasi_;
    KolomTeks* keterangan_;
};

// "Ajukan Pelepasan Aset": the disposal kind, the sale value (optional) and a note.
class FormPelepasan final : public QWidget {
    Q_OBJECT
public:
    explicit FormPelepasan(QWidget* parent = nullptr);
    KolomPilihan* jenis() const { return jenis_; }
    KolomRupiah* nilaiJual() const { return nilai_; }
    KolomTeks* keterangan() const { return keterangan_; }
    QString jenisPelepasan() const;
    // The sale value read by the kit's amount field; 0 when empty (an unreadable value is refused before).
    double nilai() const;
    QString catatan() const;

private:
    KolomPilihan* jenis_;
    KolomRupiah* nilai_;
    KolomTeks* keterangan_;
};

// "Unggah PDF" / "Unggah Foto": the document kind and a note.
class FormUnggah final : public QWidget {
    Q_OBJECT
public:
    explicit FormUnggah(QWidget* parent = nullptr);
    KolomPilihan* jenis() const { return jenis_; }
    KolomTeks* keterangan() const { return keterangan_; }
    QString kodeJenis() const;
    QString catatan() const;

private:
    KolomPilihan* jenis_;
    KolomTeks* keterangan_;
};
