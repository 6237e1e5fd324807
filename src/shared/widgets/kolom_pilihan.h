// KolomPilihan: a labelled drop-down of option rows (kode/nama or id/nama) that keeps the user's choice, and keeps a
// stored code that the options lack. A closed drop-down leaves the mouse wheel to the page; its list shows up to
// ten rows.
#pragma once

#include "core/json.h"

#include <QString>
#include <QWidget>
#include <qcorotask.h>

#include <functional>
#include <optional>
#include <vector>

class PemuatLayar;
class QComboBox;
class QLabel;

struct OpsiPilihan {
    QString kode;
    QString nama;
    bool operator==(const OpsiPilihan&) const = default;
};

class KolomPilihan : public QWidget {
    Q_OBJECT
public:
    // teksKosong is the row that stands for "nothing chosen" (shown first; empty text: no such row).
    explicit KolomPilihan(const QString& label, const QString& teksKosong = QStringLiteral("-"),
                          QWidget* parent = nullptr);

    // Option rows from a server list: each object's kunciKode and kunciNama as text; rows without a code are
    // skipped. For "daftar-sumber-dana" ("kode", "nama") and "daftar-user-aktif" ("id", "nama").
    static std::vector<OpsiPilihan> dariBaris(const Json& baris, std::string_view kunciKode = "kode",
                                              std::string_view kunciNama = "nama");

    // Option rows from the expense categories of "daftar-kategori" (a map from group name to {"kode", "nama"}
    // rows), labelled "<group>, <name>"; rows without a code and groups that are no list are skipped.
    static std::vector<OpsiPilihan> dariKategori(const Json& peta);

    // Replaces the options; the current choice stays when its code is still offered (a kept stored code stays).
    void setOpsi(const std::vector<OpsiPilihan>& opsi);
    const std::vector<OpsiPilihan>& opsi() const { return opsi_; }
    std::optional<QString> kode() const;
    QString nama() const;
    // Chooses the option with this code; nothing: no choice. A code the options lack (a stored value no longer
    // offered) is kept as an option of its own, labelled nama or else the code, and kode() hands it back unchanged.
    void pilih(const std::optional<QString>& kode, const QString& nama = {});
    // Options and choice set afresh, as a field made with them would hold them (a list card filled again for another
    // row): a stored code kept for an earlier fill is forgotten, and dipilih is not emitted.
    void setelUlang(const std::vector<OpsiPilihan>& opsi, const std::optional<QString>& kode, const QString& nama = {});
    void setError(const std::optional<QString>& error);
    // The load of the options failed: the field says so under itself in red (pesan; an empty text shows "Gagal
    // memuat pilihan") with "Coba lagi", which emits cobaLagi(); the choice and a kept stored code stay. Nothing
    // clears it; so does setOpsi (a load that succeeded).
    void setGagalMuat(const std::optional<QString>& pesan);
    std::optional<QString> gagalMuat() const { return gagalMuat_; }
    // The options' own load: muat posts it, baca reads the options from a reply whose "ok" is true. muatOpsi()
    // runs it through the field's newest-load loader (an older reply that comes later is dropped, and nothing
    // comes after the field is gone); a failure shows at the field (setGagalMuat: the reply's error, or cadangan),
    // and "Coba lagi" runs it again. Answers the reply that was used, or nothing when a newer load decided.
    using MuatOpsi = std::function<QCoro::Task<Json>()>;
    using BacaOpsi = std::function<std::vector<OpsiPilihan>(const Json& reply)>;
    void setMuatOpsi(MuatOpsi muat, BacaOpsi baca, QString cadangan);
    QCoro::Task<std::optional<Json>> muatOpsi();
    // The refusal of a save that needs a choice while none is made: when the options could not be loaded, the
    // failed load (the load's fallback text, then the server's text), else wajib (the user's omission).
    QString pesanWajib(const QString& wajib) const;
    QComboBox* comboBox() const { return combo_; }
    // Lets the user type to narrow the options (any part of a name, case-blind); what was typed picks nothing
    // until an offered option is chosen, so kode() always answers an option.
    void setBisaDicari(bool bisa);
    // Changes the field's label (a label that says what to do first, then what the field holds).
    void setLabel(const QString& label);
    QString label() const;

signals:
    void dipilih(const std::optional<QString>& kode);
    // "Coba lagi" under a failed load was pressed: load the options again.
    void cobaLagi();

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    bool ditawarkan(const QString& kode) const;
    // Fills the list: the empty row, the options, then the kept stored code.
    void isiDaftar();
    void pilihBaris(const std::optional<QString>& kode);

    QString teksKosong_;
    std::vector<OpsiPilihan> opsi_;
    std::optional<OpsiPilihan> tersimpan_; // a chosen code the options lack
    QComboBox* combo_;
    QLabel* judul_ = nullptr;
    QLabel* pesan_;
    QWidget* gagal_ = nullptr; // the failed load's line with "Coba lagi", made when first needed
    QLabel* teksGagal_ = nullptr;
    std::optional<QString> gagalMuat_;
    MuatOpsi muat_;
    BacaOpsi baca_;
    QString cadangan_;
    PemuatLayar* pemuat_ = nullptr;
    QWidget* isian_;
    bool mengisi_ = false;
};
