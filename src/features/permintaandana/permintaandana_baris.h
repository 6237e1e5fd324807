// BarisRincianDana: one line of the fund-request form (description, amount, group) and where it was taken from.
#pragma once

#include <QString>
#include <QWidget>

class KolomRupiah;
class KolomTeks;
class QToolButton;

class BarisRincianDana final : public QWidget {
    Q_OBJECT
public:
    // noRequest: the request the line is taken from ("" for other lines); its description and amount are
    // then read-only.
    explicit BarisRincianDana(const QString& noRequest = {}, QWidget* parent = nullptr);

    KolomTeks* keterangan() const { return keterangan_; }
    KolomRupiah* nominal() const { return nominal_; }
    KolomTeks* kelompok() const { return kelompok_; }
    QToolButton* tombolHapus() const { return hapus_; }

    QString noRequest;
    qint64 idTagihanRutin = 0;
    QString periodeTagihan;

    bool dariRequest() const { return !noRequest.isEmpty(); }
    // Not taken from a request or bill, and description and amount blank (the group does not count).
    bool kosongBawaan() const;
    // The amount typed, 0 when empty.
    qint64 angka() const;

signals:
    void hapusDiminta();

private:
    KolomTeks* keterangan_;
    KolomRupiah* nominal_;
    KolomTeks* kelompok_;
    QToolButton* hapus_;
};
