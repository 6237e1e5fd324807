/*
 * Builds the input widgets for one toll card and reads them back as one plain value. The
 * constructor fills each widget from the stored row, or from an empty object for a new card, so
 * both cases run through the same code. isi() then reads the widgets as they stand and changes
 * nothing. The trimming and the check for a vehicle name are left to the code that saves.
 */
#include "features/etoll/etoll_kartu_form.h"

#include "core/json_nilai.h"
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/teks_label.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QVBoxLayout>

FormKartu::FormKartu(const EtollState& state, const std::optional<Json>& kartu, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("formKartuEtoll"));
    setMinimumWidth(420);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(12);

    const Json baris = kartu.value_or(Json::object());
    kendaraan_ = new KolomTeks(QStringLiteral("Nama Kendaraan"));
    kendaraan_->setObjectName(QStringLiteral("kendaraanEtoll"));
    kendaraan_->setTeks(json::teks(baris, "kendaraan"));
    l->addWidget(kendaraan_);

    noKartu_ = new KolomTeks(QStringLiteral("No. Kartu (16 digit di kartu)"));
    noKartu_->setObjectName(QStringLiteral("noKartuEtoll"));
    // The hint is a request to the input method for a digit keyboard; it does no validation of
    // what is typed.
    noKartu_->lineEdit()->setInputMethodHints(Qt::ImhDigitsOnly);
    // A stored "-" is shown as an empty field, so nobody has to delete the dash before typing a
    // number.
    const QString no = json::teks(baris, "noKartu");
    noKartu_->setTeks(no == QLatin1String("-") ? QString() : no);
    l->addWidget(noKartu_);

    jenis_ = new KolomPilihan(QStringLiteral("Jenis kartu"));
    jenis_->setObjectName(QStringLiteral("jenisKartuEtoll"));
    std::vector<OpsiPilihan> opsiJenis;
    for (const auto& [kode, label] : state.jenisKartu)
        opsiJenis.push_back({kode, label});
    jenis_->setOpsi(opsiJenis);
    // A stored kind the list lacks stays chosen as an option of its own and goes back unchanged.
    const QString jenis = json::teks(baris, "jenisKartu");
    if (!jenis.isEmpty())
        jenis_->pilih(jenis, jenis);
    l->addWidget(jenis_);

    pemegang_ = new KolomPilihan(QStringLiteral("Pemegang kartu"));
    pemegang_->setObjectName(QStringLiteral("pemegangEtoll"));
    pemegang_->setOpsi(KolomPilihan::dariBaris(Json(state.pilihanPemegang), "userId", "nama"));
    // Likewise a holder who is not among the options keeps the card, shown under the name the card carries.
    const QString pemegang = json::teks(baris, "pemegangUserId");
    if (!pemegang.isEmpty()) {
        const QString nama = json::teks(baris, "pemegang");
        pemegang_->pilih(pemegang, nama.isEmpty() ? pemegang : nama);
    }
    l->addWidget(pemegang_);
    l->addWidget(teks_label::teks(QStringLiteral("Pemakaian tol otomatis ditautkan ke pot Petty Cash aktif pemegang"),
                                  12, 400, teks_label::abu()));

    // A new card gets no switch: aktif_ stays null, which isi() relies on.
    if (kartu) {
        aktif_ = new QCheckBox(QStringLiteral("Aktif"));
        aktif_->setObjectName(QStringLiteral("aktifEtoll"));
        aktif_->setChecked(json::bendera(baris, "aktif"));
        l->addWidget(aktif_);
    }
}

etoll::IsiKartu FormKartu::isi() const
{
    etoll::IsiKartu i;
    i.kendaraan = kendaraan_->teks();
    i.noKartu = noKartu_->teks();
    // With nothing chosen the code becomes an empty string, and formKartu() sends it as such
    // instead of dropping the key.
    i.jenisKartu = jenis_->kode().value_or(QString());
    i.pemegangUserId = pemegang_->kode().value_or(QString());
    i.aktif = aktif_ ? aktif_->isChecked() : true;
    return i;
}
