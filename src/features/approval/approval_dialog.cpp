/*
 * Builds the decision forms from a row's JSON and reads them back when the decision is made.
 * Constructors prefill the amounts through kolomJumlah, and the getters read them through
 * jumlahDari, so an untouched amount goes out with its decimals. A request form holds either one
 * amount per item or a single amount, never both; its periksa is the check on item ids, which
 * isian does not repeat. The forms send nothing themselves: the caller reads them and acts.
 */
#include "features/approval/approval_dialog.h"

#include "core/nominal.h"
#include "shared/format.h"
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/kolom_rupiah_tersimpan.h"
#include "shared/widgets/kolom_teks.h"

#include "shared/widgets/gulir_halaman.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace approval_dialog {

// The cast picks the path at run time: the fields kolomJumlah makes are KolomRupiahTersimpan and
// answer with nilaiReal, while a plain KolomRupiah gives its nilaiSen to convert. No value counts
// as 0, so an empty field cannot be told from a typed 0.
double jumlahDari(const KolomRupiah* kolom)
{
    if (const auto* t = qobject_cast<const KolomRupiahTersimpan*>(kolom))
        return t->nilaiReal();
    const auto sen = kolom->nilaiSen();
    return sen ? nominal::keReal(*sen) : 0;
}

// Built once and kept for the program's life, so the reference stays valid. The entry with the
// empty code must stay first: FormApprovePermintaan uses its label for no choice and offers only
// the entries after it.
const std::vector<std::pair<QString, QString>>& opsiPemilikTransfer()
{
    static const std::vector<std::pair<QString, QString>> opsi{
        {QString(), QStringLiteral("Saya sendiri")},
        {QStringLiteral("WUN"), QStringLiteral("WUN (Direktur Ops)")},
        {QStringLiteral("JEB"), QStringLiteral("JEB (Pemeriksa)")},
    };
    return opsi;
}

} // namespace approval_dialog

using approval_dialog::jumlahDari;

namespace {

const Json kKosongDialog;

// Gives a reference into baris, or to the shared empty value for a missing key, so callers need no
// null test. The reference lasts no longer than baris.
const Json& nilai(const Json& baris, std::string_view kunci)
{
    const Json* v = json::ambil(baris, kunci);
    return v ? *v : kKosongDialog;
}

KolomRupiah* kolomJumlah(const QString& label, const Json& awal, const QString& nama)
{
    // The amount asked for, as it is (its cents included), until the approver types another.
    auto* k = new KolomRupiahTersimpan(label);
    k->setObjectName(nama);
    k->setTersimpan(json::angka(awal, 0));
    return k;
}

// A scroll area as tall as its content, up to a limit, so a long list of items scrolls inside the dialog.
class GulirIsi final : public GulirHalaman {
public:
    explicit GulirIsi(QWidget* isi, int maks)
        : maks_(maks)
    {
        setWidget(isi);
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // setWidget makes the content fill its own background, so both viewport and content are
        // made transparent to let the dialog show through.
        setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    }
    // Content 300 high with a limit of 460 asks for 300; content 700 high asks for 460 and
    // scrolls.
    QSize sizeHint() const override
    {
        const QSize isi = widget()->sizeHint();
        return {isi.width() + 12, std::min(isi.height(), maks_)};
    }
    // Height may shrink to 120 (or the limit, if lower), but the width keeps the content's
    // minimum, as there is no horizontal bar to reach a cut-off part.
    QSize minimumSizeHint() const override { return {widget()->minimumSizeHint().width(), std::min(120, maks_)}; }

private:
    int maks_;
};

QVBoxLayout* kolomTegak(QWidget* w)
{
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(8);
    return v;
}

} // namespace

// ---- FormAlasanTolak ----

FormAlasanTolak::FormAlasanTolak(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("formAlasanTolak"));
    setMinimumWidth(380);
    auto* v = kolomTegak(this);
    alasan_ = new KolomTeks(QString(), QStringLiteral("Wajib diisi"), 3);
    alasan_->setObjectName(QStringLiteral("kolomAlasan"));
    v->addWidget(alasan_);
}

// A reason of blanks alone comes back empty, so the caller can test for it; the form itself does
// not stop it.
QString FormAlasanTolak::alasan() const
{
    return alasan_->teks().trimmed();
}

void FormAlasanTolak::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Focused when the dialog opens, once the panel has taken its place.
    QTimer::singleShot(0, alasan_->editor(), qOverload<>(&QWidget::setFocus));
}

// ---- FormApproveRequest ----

FormApproveRequest::FormApproveRequest(const Json& baris, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("formApproveRequest"));
    setMinimumWidth(420);
    auto* isi = new QWidget;
    auto* v = kolomTegak(isi);
    const Json& items = json::larik(baris, "items");
    // Exactly one of item_ and jumlah_ is filled here, and isian tells the two cases apart by
    // jumlah_ being null.
    if (!items.empty()) {
        int i = 0;
        for (const Json& item : items) {
            const Json& nominal = nilai(item, "nominal");
            const QString label = json::teks(item, "keterangan") + QStringLiteral(" (diminta ") +
                                  format::formatRupiah(nominal) + QLatin1Char(')');
            auto* k = kolomJumlah(label, nominal, QStringLiteral("kolomItem_%1").arg(i++));
            item_.emplace_back(json::teks(item, "id"), k);
            v->addWidget(k);
        }
    } else {
        jumlah_ = kolomJumlah(QStringLiteral("Jumlah Disetujui"), nilai(baris, "diminta"),
                              QStringLiteral("kolomJumlahDisetujui"));
        v->addWidget(jumlah_);
    }
    sumberDana_ = new KolomTeks(QStringLiteral("Sumber Dana (mis. KTR)"));
    sumberDana_->setObjectName(QStringLiteral("kolomSumberDana"));
    sumberDana_->setTeks(json::teks(baris, "sumberDana"));
    v->addWidget(sumberDana_);
    kodeKategori_ = new KolomTeks(QStringLiteral("Kode Kategori"));
    kodeKategori_->setObjectName(QStringLiteral("kolomKodeKategori"));
    kodeKategori_->setTeks(json::teks(baris, "kodeKategori"));
    v->addWidget(kodeKategori_);
    v->addStretch();
    judulTraining_ = json::teks(baris, "judulTraining");

    auto* luar = kolomTegak(this);
    luar->addWidget(new GulirIsi(isi, 460));
}

FormApproveRequest::Isian FormApproveRequest::isian() const
{
    Isian h;
    if (jumlah_) {
        h.jumlahDisetujui = jumlahDari(jumlah_);
    } else {
        ApprovalController::ItemDisetujui peta;
        // Items of 100000 and 50000 give two pairs and a sum of 150000. Equal ids would stay two
        // pairs here, which is what periksa is there to catch.
        for (const auto& [id, kolom] : item_) {
            const double v = jumlahDari(kolom);
            peta.emplace_back(id, v);
            h.jumlahDisetujui += v;
        }
        h.itemDisetujui = std::move(peta);
    }
    h.sumberDana = sumberDana_->teks().trimmed();
    h.kodeKategori = kodeKategori_->teks().trimmed();
    h.judulTraining = judulTraining_;
    return h;
}

// Ids "7" and "7" fail at the second item, an empty id at once. Without items the loop has nothing
// to test and the answer is none.
std::optional<QString> FormApproveRequest::periksa() const
{
    QSet<QString> terlihat;
    for (const auto& [id, kolom] : item_) {
        if (id.isEmpty() || terlihat.contains(id))
            return QStringLiteral("Item request ini tidak bernomor lengkap, jumlah per item tidak bisa dikirim. "
                                  "Muat ulang daftar lalu coba lagi.");
        terlihat.insert(id);
    }
    return std::nullopt;
}

// ---- FormApprovePermintaan ----

FormApprovePermintaan::FormApprovePermintaan(const Json& baris, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("formApprovePermintaan"));
    setMinimumWidth(400);
    auto* v = kolomTegak(this);
    jumlah_ = kolomJumlah(QStringLiteral("Jumlah Disetujui"), nilai(baris, "diminta"),
                          QStringLiteral("kolomJumlahDisetujui"));
    v->addWidget(jumlah_);
    const auto& opsi = approval_dialog::opsiPemilikTransfer();
    // The first option ("Saya sendiri") stands for no transferrer code.
    pemilik_ = new KolomPilihan(QStringLiteral("Siapa yang transfer (khusus Finance/Admin)"), opsi.front().second);
    pemilik_->setObjectName(QStringLiteral("pilihPemilikTransfer"));
    std::vector<OpsiPilihan> lain;
    for (size_t i = 1; i < opsi.size(); ++i)
        lain.push_back({opsi[i].first, opsi[i].second});
    pemilik_->setOpsi(lain);
    v->addWidget(pemilik_);
}

double FormApprovePermintaan::jumlahDisetujui() const
{
    return jumlahDari(jumlah_);
}

QString FormApprovePermintaan::pemilikTransfer() const
{
    return pemilik_->kode().value_or(QString());
}

// ---- FormApprovePot ----

FormApprovePot::FormApprovePot(const Json& baris, const Json& sumberDana, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("formApprovePot"));
    setMinimumWidth(400);
    setMaximumWidth(560);
    auto* v = kolomTegak(this);
    jumlah_ = kolomJumlah(QStringLiteral("Jumlah Disetujui"), nilai(baris, "deposit"),
                          QStringLiteral("kolomJumlahDisetujui"));
    v->addWidget(jumlah_);
    sumber_ = new KolomPilihan(QStringLiteral("Sumber Dana"), QString());
    sumber_->setObjectName(QStringLiteral("pilihSumberDana"));
    // Keeps a long fund source name from widening the combo box, and with it the form, which stops
    // at 560.
    sumber_->comboBox()->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    const bool ok = json::benar(sumberDana, "ok");
    const auto opsi = ok ? KolomPilihan::dariBaris(json::larik(sumberDana, "data")) : std::vector<OpsiPilihan>{};
    sumber_->setOpsi(opsi);
    // The first source is chosen beforehand, so sumberDana gives a code without a touch. An ok
    // reply with no rows leaves none chosen and shows no error.
    if (!opsi.empty())
        sumber_->pilih(opsi.front().kode);
    if (!ok)
        sumber_->setError(QStringLiteral("Daftar sumber dana tidak bisa dimuat"));
    v->addWidget(sumber_);
}

double FormApprovePot::jumlahDisetujui() const
{
    return jumlahDari(jumlah_);
}

QString FormApprovePot::sumberDana() const
{
    return sumber_->kode().value_or(QString());
}
