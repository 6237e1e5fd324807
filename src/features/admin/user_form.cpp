/*
 * Builds the input form of a user account and turns what was entered into the JSON for the save.
 * Whether it adds or edits is settled once in the constructor: only a row that is an object makes
 * it an edit form, and only an add form gets the email, username and password fields. The chosen
 * role drives rolePilih, which shows or hides division and position. form() checks nothing itself,
 * so periksa has to run first and return no sentence.
 */
#include "features/admin/user_form.h"

#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/teks_label.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Used in three places: preselected for a new account, chosen for a stored row without a role, and
// sent by form() when no role is selected.
const QString kRoleAwal = QStringLiteral("ROLE_EMPLOYEE");

std::optional<QString> pilihanTersimpan(const Json& baris, std::string_view kunci)
{
    // An empty text counts as no choice, so the field is not asked to select an option with an
    // empty code.
    const QString v = json::teks(baris, kunci);
    return v.isEmpty() ? std::nullopt : std::optional<QString>(v);
}

} // namespace

const std::vector<std::pair<QString, QString>>& UserForm::peran()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid. The role field gets its options in this order.
    static const std::vector<std::pair<QString, QString>> daftar{
        {QStringLiteral("ROLE_ADMIN"), QStringLiteral("Admin")},
        {QStringLiteral("ROLE_APPROVER"), QStringLiteral("Approver")},
        {QStringLiteral("ROLE_EMPLOYEE"), QStringLiteral("Employee")},
        {QStringLiteral("ROLE_DIREKTUR"), QStringLiteral("Direktur")},
        {QStringLiteral("ROLE_DIREKTUR_OPS"), QStringLiteral("Direktur Ops")},
        {QStringLiteral("ROLE_PEMERIKSA"), QStringLiteral("Pemeriksa")},
    };
    return daftar;
}

QString UserForm::labelPeran(const QString& role)
{
    for (const auto& [kunci, label] : peran())
        if (kunci == role)
            return label;
    // A code missing from the list is returned unchanged, so a role unknown here still shows as
    // something readable.
    return role;
}

bool UserForm::tanpaDivisi(const QString& role)
{
    // For these three roles rolePilih hides division and position; for every other code, also an
    // empty one, they are shown.
    return role == QLatin1String("ROLE_DIREKTUR") || role == QLatin1String("ROLE_DIREKTUR_OPS") ||
           role == QLatin1String("ROLE_PEMERIKSA");
}

UserForm::UserForm(const Json& baris, const std::vector<Json>& divisi, QWidget* parent)
    : QWidget(parent)
    , edit_(baris.is_object())
    , nama_(new KolomTeks(QStringLiteral("Nama")))
    , role_(new KolomPilihan(QStringLiteral("Role"), QString()))
    , divisi_(new KolomPilihan(QStringLiteral("Divisi")))
    , jabatan_(new KolomPilihan(QStringLiteral("Jabatan")))
{
    setObjectName(QStringLiteral("formUser"));
    setMinimumWidth(420);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(12);
    nama_->setObjectName(QStringLiteral("kolomNama"));
    l->addWidget(nama_);
    if (!edit_) {
        email_ = new KolomTeks(QStringLiteral("Email"));
        email_->setObjectName(QStringLiteral("kolomEmail"));
        username_ = new KolomTeks(QStringLiteral("Username"));
        username_->setObjectName(QStringLiteral("kolomUsername"));
        password_ = new KolomTeks(QStringLiteral("Password (min. 8 karakter)"));
        password_->setObjectName(QStringLiteral("kolomPassword"));
        password_->lineEdit()->setEchoMode(QLineEdit::Password);
        l->addWidget(email_);
        l->addWidget(username_);
        l->addWidget(password_);
    }
    std::vector<OpsiPilihan> opsiPeran;
    for (const auto& [kunci, label] : peran())
        opsiPeran.push_back({kunci, label});
    role_->setObjectName(QStringLiteral("kolomRole"));
    role_->setOpsi(opsiPeran);
    divisi_->setObjectName(QStringLiteral("kolomDivisi"));
    divisi_->setOpsi(KolomPilihan::dariBaris(Json(divisi), "kode", "nama"));
    // Long division names are cut rather than widening the sheet.
    divisi_->comboBox()->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    divisi_->comboBox()->setMinimumContentsLength(16);
    divisi_->comboBox()->view()->setTextElideMode(Qt::ElideRight);
    jabatan_->setObjectName(QStringLiteral("kolomJabatan"));
    jabatan_->setOpsi({{QStringLiteral("MANAGER"), QStringLiteral("Manager")},
                       {QStringLiteral("ASISTEN_MANAGER"), QStringLiteral("Asisten Manager")},
                       {QStringLiteral("STAFF"), QStringLiteral("Staff")}});
    l->addWidget(role_);
    l->addWidget(divisi_);
    l->addWidget(jabatan_);

    if (edit_) {
        // The id is kept as the JSON value it came as, so a numeric id goes back as a number and
        // not as text; a missing one becomes null.
        userId_ = json::ambil(baris, "id") ? *json::ambil(baris, "id") : Json();
        nama_->setTeks(json::teks(baris, "nama"));
        const auto role = json::teksOpsional(baris, "role");
        role_->pilih(role.value_or(kRoleAwal));
        divisi_->pilih(pilihanTersimpan(baris, "divisi"), json::teks(baris, "divisiNama"));
        jabatan_->pilih(pilihanTersimpan(baris, "jabatan"), json::teks(baris, "jabatanNama"));
    } else {
        role_->pilih(kRoleAwal);
    }
    // Connected only after the role has been preselected, so that selection does not reach
    // rolePilih; the direct call below sets the first visibility instead.
    connect(role_, &KolomPilihan::dipilih, this, &UserForm::rolePilih);
    rolePilih();
}

void UserForm::rolePilih()
{
    const bool sembunyi = tanpaDivisi(role_->kode().value_or(QString()));
    // Only the visibility changes. What was chosen in the two fields is left alone and is there
    // again when the role is switched back.
    divisi_->setVisible(!sembunyi);
    jabatan_->setVisible(!sembunyi);
}

std::optional<QString> UserForm::periksa() const
{
    // The first broken rule decides the sentence: the name is tested before the password, and a
    // name of spaces alone counts as empty.
    if (nama_->teks().trimmed().isEmpty())
        return QStringLiteral("Nama wajib diisi");
    // The length in UTF-16 units, as typed: spaces count.
    if (password_ && password_->teks().size() < 8)
        return QStringLiteral("Password minimal 8 karakter");
    return std::nullopt;
}

Json UserForm::form() const
{
    Json f = Json::object();
    if (edit_)
        f["userId"] = userId_;
    f["nama"] = json::dariTeks(nama_->teks().trimmed());
    // These fields exist only in an add form; reading them in an edit form would go through
    // pointers the constructor never filled with a widget.
    if (!edit_) {
        f["email"] = json::dariTeks(email_->teks().trimmed());
        f["username"] = json::dariTeks(username_->teks().trimmed());
        // Not trimmed, unlike the other texts: spaces belong to the password and were counted by
        // periksa.
        f["password"] = json::dariTeks(password_->teks());
    }
    f["role"] = json::dariTeks(role_->kode().value_or(kRoleAwal));
    // With no choice an empty text goes in, the counterpart of pilihanTersimpan, which reads an
    // empty text as no choice.
    f["divisi"] = json::dariTeks(divisi_->kode().value_or(QString()));
    f["jabatan"] = json::dariTeks(jabatan_->kode().value_or(QString()));
    return f;
}
