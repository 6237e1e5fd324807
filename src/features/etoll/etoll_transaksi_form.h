// The sheets of a toll card's page: FormTransaksi (a toll recorded by hand, or a stored record corrected; a record
// read from the card keeps its time and amount) and FormLaporan (the activity and the days of a usage report).
#pragma once

#include "features/etoll/etoll_provider.h"

#include <QWidget>

#include <variant>

class KolomPilihan;
class KolomRupiah;
class KolomTanggal;
class KolomTeks;
class PilihanSegmen;
class QLabel;
class QVBoxLayout;

class FormTransaksi : public QWidget {
    Q_OBJECT
public:
    // baris: the stored record when editing, nothing for a new one; operator: code -> {nama}, in order.
    FormTransaksi(const std::optional<Json>& baris, const Json& operatorMap, QWidget* parent = nullptr);

    bool terkunci() const { return terkunci_; }
    // The "form" to send, or the message to show. New: tipe added; edit: noPettyCash added. A card record sends
    // neither waktu nor nominal; untouched stored values go back as they came.
    std::variant<Json, QString> form() const;

    KolomTanggal* tanggal() const { return tanggal_; }
    KolomTeks* jam() const { return jam_; }
    PilihanSegmen* tipe() const { return tipe_; }
    KolomRupiah* nominal() const { return nominal_; }
    KolomTeks* gerbang() const { return gerbang_; }
    KolomPilihan* operatorPilihan() const { return operator_; }
    KolomTeks* keterangan() const { return keterangan_; }
    KolomTeks* pot() const { return pot_; }

private:
    std::optional<Json> baris_;
    bool terkunci_ = false;
    QString waktuAwal_;   // the time text as the form opened
    QString nominalAwal_; // the amount field's text as the form opened
    KolomTanggal* tanggal_;
    KolomTeks* jam_;
    PilihanSegmen* tipe_ = nullptr;
    KolomRupiah* nominal_;
    KolomTeks* gerbang_;
    KolomPilihan* operator_;
    KolomTeks* keterangan_;
    KolomTeks* pot_ = nullptr;
};

class FormLaporan : public QWidget {
    Q_OBJECT
public:
    explicit FormLaporan(const QString& namaPemakai, QWidget* parent = nullptr);

    QString kegiatan() const;
    const etoll::Tanggal& daftarTanggal() const { return tanggal_; }
    // Adds a day (once) and shows it as a chip.
    void tambahTanggal(const QDate& d);
    void hapusTanggal(const QString& iso);

    KolomTeks* kolomKegiatan() const { return kegiatan_; }
    KolomTanggal* pemilih() const { return pilih_; }

private:
    void gambarChip();

    KolomTeks* kegiatan_;
    KolomTanggal* pilih_;
    QWidget* chip_;
    etoll::Tanggal tanggal_;
};
