// JurnalCreateScreen: the journal editor, for a new manual journal or a stored Draft journal: note, date, the
// journal lines over the active accounts of the chart, and the balance of the lines that will be sent. A journal
// is sent only balanced, and a line with an amount but no account is refused by its number, never dropped.
#pragma once

#include "core/hasil_aksi.h"
#include "core/json.h"

#include <QString>
#include <QWidget>
#include <qcorotask.h>

#include <optional>

class AkuntansiController;
class EditorBaris;
class HalamanForm;
class KolomPilihan;
class KolomRupiahTersimpan;
class KolomTanggal;
class KolomTeks;
class Layanan;
class NeuCard;
class QLabel;

// One journal line: the account, debit and credit in rupiah (a stored amount keeps its decimals) and a note.
class BarisJurnal final : public QWidget {
    Q_OBJECT
public:
    explicit BarisJurnal(QWidget* parent = nullptr);
    KolomPilihan* akun() const { return akun_; }
    KolomRupiahTersimpan* debit() const { return debit_; }
    KolomRupiahTersimpan* kredit() const { return kredit_; }
    KolomTeks* keterangan() const { return ket_; }
    // The chosen account code; nothing when none (an empty stored code counts as none).
    std::optional<QString> kodeAkun() const;
    // Fills the line with a stored one: its account (kept as a choice of its own when the list lacks it), amounts
    // with their own decimals and note.
    void setTersimpan(const Json& baris);
    // The stored line while the user has left every field of it as filled; nothing for a typed or changed line.
    // Such a line goes back as it came, zero amounts included.
    std::optional<Json> utuh() const;

private:
    std::optional<Json> tersimpan_;
    QString kodeAwal_;
    QString ketAwal_;
    QString debitAwal_;
    QString kreditAwal_;
    KolomPilihan* akun_;
    KolomRupiahTersimpan* debit_;
    KolomRupiahTersimpan* kredit_;
    KolomTeks* ket_;
};

class JurnalCreateScreen final : public QWidget {
    Q_OBJECT
public:
    // noJurnal: nothing for a new journal; a number to edit that Draft journal.
    JurnalCreateScreen(Layanan& layanan, std::optional<QString> noJurnal, QWidget* parent = nullptr);
    // From a route's extra: {"noJurnal"} edits that journal; anything else makes a new one.
    JurnalCreateScreen(Layanan& layanan, const Json& extra, QWidget* parent = nullptr);
    ~JurnalCreateScreen() override;

    bool _modeEdit() const { return noJurnal_.has_value(); }
    bool memuat() const { return loading_; }
    HalamanForm* halaman() const { return halaman_; }
    KolomTeks* keterangan() const { return ket_; }
    KolomTanggal* tanggal() const { return tanggal_; }
    EditorBaris* editor() const { return baris_; }
    BarisJurnal* baris(int i) const;
    NeuCard* kartuBalance() const { return kartu_; }
    QLabel* teksBalance() const { return status_; }

    // The sums over the lines that will be sent (those with an account), made in whole cents.
    double _totalDebit() const;
    double _totalKredit() const;
    // Checks and saves; nothing when saved, else the message the form shows.
    QCoro::Task<HasilAksi> _submit();

private:
    struct Ringkasan {
        qint64 debit = 0;   // cents, lines with an account
        qint64 kredit = 0;  // cents, lines with an account
        int tanpaAkun = 0;  // lines with an amount and no account
        int takTerbaca = 0; // lines whose debit or credit cannot be read
    };
    Ringkasan ringkasan() const;
    QCoro::Task<> _muatExisting();
    void perbaruiBalance();
    void isiOpsiAkun();

    AkuntansiController& ctrl_;
    std::optional<QString> noJurnal_;
    bool loading_ = false;
    HalamanForm* halaman_;
    KolomTeks* ket_;
    KolomTanggal* tanggal_;
    EditorBaris* baris_;
    NeuCard* kartu_;
    QLabel* debit_;
    QLabel* kredit_;
    QLabel* status_;
};

namespace akuntansi {
// An amount of cents as rupiah, with its cents when it has some ("Rp1.500", "Rp0,40", "-Rp2").
QString rupiahTepat(qint64 sen);
// The cents of a line's amount: the stored amount while untouched, else what its text reads (0 when empty);
// nothing when the text cannot be read.
std::optional<qint64> senBaris(const KolomRupiahTersimpan* k);
} // namespace akuntansi
