// BarisRincianDana: one line of the fund-request form (description, amount, group) and where it was taken from.
#pragma once

#include "shared/widgets/kolom_rupiah_tersimpan.h" // the amount field is handed out

#include <QString>
#include <QWidget>

class KolomTeks;
class QToolButton;

class BarisRincianDana final : public QWidget {
    Q_OBJECT
public:
    // noRequest: the request the line is taken from ("" for other lines); its description and amount are
    // then read-only.
    explicit BarisRincianDana(const QString& noRequest = {}, QWidget* parent = nullptr);

    KolomTeks* keterangan() const { return keterangan_; }
    KolomRupiahTersimpan* nominal() const { return nominal_; }
    KolomTeks* kelompok() const { return kelompok_; }
    QToolButton* tombolHapus() const { return hapus_; }

    QString noRequest;
    qint64 idTagihanRutin = 0;
    QString periodeTagihan;

    bool dariRequest() const { return !noRequest.isEmpty(); }
    // Not taken from a request or bill, and description and amount blank (the group does not count).
    bool kosongBawaan() const;
    // The amount: a stored amount left as it is with its own decimals, else the amount typed; 0 when empty.
    double angka() const;
    // Fills the line from a stored one (this request's own line): kept and sent back as it came, a 0 included,
    // until the user changes its description or amount.
    void isiTersimpan(const QString& keterangan, double nominal);
    // A stored line the user left as it is.
    bool utuh() const;

signals:
    void hapusDiminta();

private:
    KolomTeks* keterangan_;
    KolomRupiahTersimpan* nominal_;
    bool tersimpan_ = false;
    QString keteranganAwal_;
    KolomTeks* kelompok_;
    QToolButton* hapus_;
};
