// UserForm: the content of the add/edit user sheet: name, (for a new user) e-mail, username and first password,
// role, and unless the role is one of the directors' or the examiner's, division and position. Hidden division
// and position keep their choice and are still sent.
#pragma once

#include "core/json.h"

#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class KolomPilihan;
class KolomTeks;

class UserForm final : public QWidget {
    Q_OBJECT
public:
    // baris: the stored user when editing, else null; divisi: the division rows ("kode", "nama") held now.
    UserForm(const Json& baris, const std::vector<Json>& divisi, QWidget* parent = nullptr);

    bool edit() const { return edit_; }
    // Nothing when the input may be sent, else the message (name first, then a new user's password length).
    std::optional<QString> periksa() const;
    // The form as sent: {"nama", "email", "username", "password", "role", "divisi", "jabatan"} for a new user;
    // {"userId" (as received), "nama", "role", "divisi", "jabatan"} when editing.
    Json form() const;

    // Roles in the order offered, with their labels; the label of a role key (the key itself when unknown).
    static const std::vector<std::pair<QString, QString>>& peran();
    static QString labelPeran(const QString& role);
    // Whether the role has no division and position.
    static bool tanpaDivisi(const QString& role);

    KolomTeks* kolomNama() const { return nama_; }
    KolomTeks* kolomEmail() const { return email_; }
    KolomTeks* kolomUsername() const { return username_; }
    KolomTeks* kolomPassword() const { return password_; }
    KolomPilihan* kolomRole() const { return role_; }
    KolomPilihan* kolomDivisi() const { return divisi_; }
    KolomPilihan* kolomJabatan() const { return jabatan_; }

private:
    void rolePilih();

    bool edit_;
    Json userId_;
    KolomTeks* nama_;
    KolomTeks* email_ = nullptr;
    KolomTeks* username_ = nullptr;
    KolomTeks* password_ = nullptr;
    KolomPilihan* role_;
    KolomPilihan* divisi_;
    KolomPilihan* jabatan_;
};
