// The forms of the certificate detail's dialogs: the kind of a stored file to upload ("Unggah file arsip") and
// the shipping sheet ("Catat Pengiriman"). They collect the input and hand it back; the page sends it.
#pragma once

#include "core/json.h"
#include "features/sertifikat/sertifikat_berkas.h"

#include <QDate>
#include <QString>
#include <QWidget>
#include <qcorotask.h>

#include <optional>

class KolomPilihan;
class KolomTeks;
class QLabel;
class QPushButton;

// "Jenis file": the four stored-file kinds, "SERTIFIKAT" chosen at first.
class FormUnggahArsip final : public QWidget {
    Q_OBJECT
public:
    explicit FormUnggahArsip(QWidget* parent = nullptr);
    KolomPilihan* jenis() const { return jenis_; }
    // The chosen kind's wire value; "SERTIFIKAT" when none is chosen.
    QString kodeJenis() const;

private:
    KolomPilihan* jenis_;
};

// The shipping sheet, filled from the certificate: the way, the date (today at first), the recipient and contact
// (the participant's name and e-mail), courier and receipt number (shown only for "KURIR", kept and sent either
// way), address and an optional proof of dispatch.
class FormKirim final : public QWidget {
    Q_OBJECT
public:
    FormKirim(const Json& sertifikat, QDate hariIni, QWidget* parent = nullptr);

    KolomPilihan* cara() const { return cara_; }
    KolomTeks* kolom(const QString& kunci) const;
    QPushButton* tombolTanggal() const { return tanggal_; }
    QPushButton* tombolBukti() const { return bukti_; }
    QLabel* galatBukti() const { return galatBukti_; }
    QString tanggalKirim() const { return tanggalKirim_; }
    const std::optional<sertifikat_berkas::FilePilihan>& filePilihan() const { return file_; }

    // {cara, tanggalKirim, penerimaNama, penerimaKontak, kurir, resi, alamat: as typed, untrimmed;
    //  bukti: the picked file's {"base64": ...} or null}.
    Json form() const;

    QCoro::Task<> _pilihTanggal();
    QCoro::Task<> _pilihBukti();

private:
    QString kodeCara() const;
    void perbaruiCara();
    void perbaruiTanggal();
    void perbaruiBukti();

    KolomPilihan* cara_;
    QPushButton* tanggal_;
    KolomTeks* penerima_;
    KolomTeks* kontak_;
    KolomTeks* kurir_;
    KolomTeks* resi_;
    KolomTeks* alamat_;
    QPushButton* bukti_;
    QLabel* galatBukti_;
    QString tanggalKirim_;
    std::optional<sertifikat_berkas::FilePilihan> file_;
};
