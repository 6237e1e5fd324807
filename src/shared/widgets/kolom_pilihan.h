// KolomPilihan: a labelled drop-down of option rows (kode/nama or id/nama) that keeps the user's choice, and keeps a
// stored code that the options lack. A closed drop-down leaves the mouse wheel to the page; its list shows up to
// ten rows.
#pragma once

#include "core/json.h"

#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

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

    // Replaces the options; the current choice stays when its code is still offered (a kept stored code stays).
    void setOpsi(const std::vector<OpsiPilihan>& opsi);
    const std::vector<OpsiPilihan>& opsi() const { return opsi_; }
    std::optional<QString> kode() const;
    QString nama() const;
    // Chooses the option with this code; nothing: no choice. A code the options lack (a stored value no longer
    // offered) is kept as an option of its own, labelled nama or else the code, and kode() hands it back unchanged.
    void pilih(const std::optional<QString>& kode, const QString& nama = {});
    void setError(const std::optional<QString>& error);
    QComboBox* comboBox() const { return combo_; }
    // Lets the user type to narrow the options (any part of a name, case-blind); what was typed picks nothing
    // until an offered option is chosen, so kode() always answers an option.
    void setBisaDicari(bool bisa);
    // Changes the field's label (a label that says what to do first, then what the field holds).
    void setLabel(const QString& label);
    QString label() const;

signals:
    void dipilih(const std::optional<QString>& kode);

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
    QWidget* isian_;
    bool mengisi_ = false;
};
