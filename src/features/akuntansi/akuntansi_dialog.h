// The accounting hub's sheets: the account form (new or stored account) and the body of a journal's detail sheet.
#pragma once

#include "core/json.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

class KolomBulat;
class KolomPilihan;
class KolomTeks;
class QLabel;

// FormAkun: the fields of one account. A stored account opens as stored: code, type and normal balance are shown
// but cannot change, and a stored type or side that the lists lack stays chosen and goes back unchanged.
class FormAkun final : public QWidget {
    Q_OBJECT
public:
    // akun: the stored account map, or null for a new account.
    explicit FormAkun(const Json& akun = nullptr, QWidget* parent = nullptr);

    bool edit() const { return edit_; }
    // The stored account's code (the key "ubah-akun" names it by).
    QString kodeTersimpan() const { return kodeTersimpan_; }
    KolomTeks* kode() const { return kode_; }
    KolomTeks* nama() const { return nama_; }
    KolomPilihan* tipe() const { return tipe_; }
    KolomPilihan* saldoNormal() const { return saldo_; }
    KolomTeks* induk() const { return induk_; }
    KolomBulat* urutan() const { return urutan_; }
    KolomTeks* keterangan() const { return ket_; }

    // "Kode & Nama wajib diisi" while the trimmed code or name is empty; nothing when the form may be sent.
    std::optional<QString> periksa() const;
    // {kodeAkun, namaAkun, tipeAkun, saldoNormal, kodeInduk, urutan, keterangan}: texts trimmed; urutan the stored
    // value as it came while its text is untouched (10.5 stays 10.5, a text "7" goes as 7), else the whole number
    // typed, 0 when the field is empty (a text it cannot read is refused at the field before the form is sent).
    Json form() const;

private:
    bool edit_;
    QString kodeTersimpan_;
    KolomTeks* kode_;
    KolomTeks* nama_;
    KolomPilihan* tipe_;
    KolomPilihan* saldo_;
    KolomTeks* induk_;
    KolomBulat* urutan_;
    KolomTeks* ket_;
};

// IsiDetailJurnal: a journal's note in grey and one line per journal line: "kode, nama" at the left, "D " and the
// debit when it is above 0, else "K " and the credit, at the right.
class IsiDetailJurnal final : public QWidget {
    Q_OBJECT
public:
    explicit IsiDetailJurnal(const Json& data, QWidget* parent = nullptr);
};

namespace akuntansi {
// The title of a journal's detail sheet: "<noJurnal>, <status>".
QString judulDetail(const Json& data);
// A journal's status colour: green for "Posted", grey for every other status.
QColor _warnaStatusJurnal(const QString& status);
} // namespace akuntansi
