// KolomPilihan: a labelled drop-down of option rows (kode/nama or id/nama) that keeps the user's choice.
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

    // Replaces the options; the current choice stays when its code is still offered.
    void setOpsi(const std::vector<OpsiPilihan>& opsi);
    const std::vector<OpsiPilihan>& opsi() const { return opsi_; }
    std::optional<QString> kode() const;
    QString nama() const;
    // Chooses the option with this code (nothing, or an unknown code: no choice).
    void pilih(const std::optional<QString>& kode);
    void setError(const std::optional<QString>& error);
    QComboBox* comboBox() const { return combo_; }
    // Changes the field's label (a label that says what to do first, then what the field holds).
    void setLabel(const QString& label);
    QString label() const;

signals:
    void dipilih(const std::optional<QString>& kode);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QString teksKosong_;
    std::vector<OpsiPilihan> opsi_;
    QComboBox* combo_;
    QLabel* judul_ = nullptr;
    QLabel* pesan_;
    QWidget* isian_;
    bool mengisi_ = false;
};
