// The dialogs of a payable card: the payment, the PPh 23 deposit with its proof photo, the certificate status and
// the assessment date with the participants. Each form checks what was typed and saves through the controller;
// a refused check or save keeps the dialog open with everything entered and shows why.
#pragma once

class QVBoxLayout;

#include "core/json.h"
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/kolom_rupiah_tersimpan.h" // the amount field is handed out

#include <QDate>
#include <QString>
#include <QWidget>
#include <qcorotask.h>

#include <optional>
#include <vector>

class HutangController;
class KolomRupiah;
class KolomTeks;
class QCalendarWidget;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

// "Bayar Hutang": the amount (start: the remaining amount of a BNSP payable, else its total, as a whole number),
// the fund source and, for a person's funds, the personal-expense category.
class FormBayarHutang final : public QWidget {
    Q_OBJECT
public:
    // kategori: the reply's "data" of "daftar-kategori" (group name to {"kode", "nama"} rows).
    FormBayarHutang(const Json& baris, const Json& kategori, QWidget* parent = nullptr);

    KolomRupiah* nominal() const { return nominal_; }
    KolomPilihan* sumber() const { return sumber_; }
    KolomPilihan* kategori() const { return kategori_; }
    // Nothing when the payment may be sent, else the message to show.
    std::optional<QString> periksa() const;
    double nilaiNominal() const;
    QString kodeSumber() const;
    QString kodeKategori() const;

private:
    KolomRupiah* nominal_;
    KolomPilihan* sumber_;
    KolomPilihan* kategori_;
};

// "Setor PPh 23": the amount (start: the row's "pph23Rp" as a whole number), a note and an optional proof photo,
// uploaded as soon as it is picked.
class FormSetorPph23 final : public QWidget {
    Q_OBJECT
public:
    FormSetorPph23(HutangController& ctrl, const Json& baris, QWidget* parent = nullptr);

    KolomRupiahTersimpan* jumlah() const { return jumlah_; }
    KolomTeks* catatan() const { return catatan_; }
    QPushButton* tombolBukti() const { return bukti_; }
    std::optional<QString> linkBukti() const { return link_; }
    std::optional<QString> periksa() const;
    // Picks a photo and uploads it; the link held is replaced by the upload's (none when it failed).
    QCoro::Task<> pilihBukti();

private:
    void perbarui();

    HutangController& ctrl_;
    KolomRupiahTersimpan* jumlah_;
    KolomTeks* catatan_;
    QPushButton* bukti_;
    std::optional<QString> link_;
};

// "Status Sertifikat": one of "Belum", "Proses", "Terbit", "Selesai" (start: the row's when it is one of them).
class FormSertifikat final : public QWidget {
    Q_OBJECT
public:
    explicit FormSertifikat(const Json& baris, QWidget* parent = nullptr);
    KolomPilihan* status() const { return status_; }
    QString kode() const;

private:
    KolomPilihan* status_;
};

// "Tanggal Asesmen & Nama Peserta": a date chosen by hand (empty: it follows the event budget) and the names typed
// by hand (empty: they follow the invoice).
class FormAsesmen final : public QWidget {
    Q_OBJECT
public:
    explicit FormAsesmen(const Json& baris, QWidget* parent = nullptr);

    QString tanggal() const { return tanggal_; }
    QString namaPeserta() const;
    QLabel* labelTanggal() const { return labelTanggal_; }
    QPushButton* tombolPilih() const { return pilih_; }
    QToolButton* tombolKosongkan() const { return kosongkan_; }
    QPlainTextEdit* kolomNama() const;
    // The calendar popup, made on first use (a calendar loads the image plugins for its arrows).
    QCalendarWidget* kalender();
    // A picked day becomes the date text (yyyy-MM-dd).
    void pilihTanggal(const QDate& hari);
    void kosongkan();
    // The day the calendar starts at: the date text read as a date, else today, brought inside the offered days.
    QDate hariAwal() const;

private:
    void perbarui();

    Json baris_;
    QString tanggal_;
    QLabel* labelTanggal_;
    QPushButton* pilih_;
    QToolButton* kosongkan_;
    KolomTeks* nama_;
    QCalendarWidget* kalender_ = nullptr;
};

namespace hutang_dialog {
// The column of a dialog body: no margins, jarak between its rows.
QVBoxLayout* kolomDialog(QWidget* w, int jarak = 8);

// Each opens its dialog over konteks for the payable row, saves through ctrl and shows the green message when
// the save went through. Answers true when something was saved.
QCoro::Task<bool> bukaBayar(QWidget* konteks, HutangController& ctrl, Json baris);
QCoro::Task<bool> bukaSetorPph23(QWidget* konteks, HutangController& ctrl, Json baris);
QCoro::Task<bool> bukaSertifikat(QWidget* konteks, HutangController& ctrl, Json baris);
QCoro::Task<bool> bukaAsesmen(QWidget* konteks, HutangController& ctrl, Json baris);

} // namespace hutang_dialog
