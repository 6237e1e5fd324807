/*
 * Builds two input forms from shared field widgets and turns what they hold into values a caller
 * can read. The upload form reads its answer straight from the drop-down, while the shipping form
 * also keeps the dispatch date and the picked proof as members, which its buttons merely display.
 * Small refresh methods redraw the widgets from that state after a change. The date and file
 * pickers are coroutines, so the form may be gone when they resume, and they check for that before
 * storing a result.
 */
#include "features/sertifikat/sertifikat_detail_dialog.h"

#include "features/sertifikat/sertifikat_register.h"
#include "shared/format.h"
#include "shared/ikon.h"
#include "shared/warna.h"
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/pilih_tanggal.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tombol.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kSertifikat = QStringLiteral("SERTIFIKAT");
const QString kEmail = QStringLiteral("EMAIL");
const QString kKurir = QStringLiteral("KURIR");

// The layout is created with w as its parent, so it installs itself on w and is owned by it;
// callers just add rows.
QVBoxLayout* kolomForm(QWidget* w)
{
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(12);
    w->setMinimumWidth(380);
    return l;
}

// The returned field has no parent yet; it gets one when the caller adds it to a layout. nama must
// be a Latin-1 literal.
KolomTeks* teks(const QString& label, const char* nama, int maks, int baris = 1)
{
    auto* k = new KolomTeks(label, {}, baris);
    k->setObjectName(QLatin1String(nama));
    k->setMaks(maks);
    return k;
}

} // namespace

FormUnggahArsip::FormUnggahArsip(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("formUnggahArsip"));
    auto* l = kolomForm(this);
    jenis_ = new KolomPilihan(QStringLiteral("Jenis file"), QString());
    jenis_->setObjectName(QStringLiteral("pilihJenisFile"));
    jenis_->setOpsi({{kSertifikat, QStringLiteral("Sertifikat (PDF)")},
                     {QStringLiteral("SCAN"), QStringLiteral("Hasil scan")},
                     {QStringLiteral("BUKTI"), QStringLiteral("Bukti terima")},
                     {QStringLiteral("LAINNYA"), QStringLiteral("Lainnya")}});
    jenis_->pilih(kSertifikat);
    l->addWidget(jenis_);
}

// An empty code counts as no choice, so the result is never an empty string.
QString FormUnggahArsip::kodeJenis() const
{
    const std::optional<QString> k = jenis_->kode();
    return k && !k->isEmpty() ? *k : kSertifikat;
}

// The date is stored as ISO text before the body runs, because perbaruiTanggal() reads it at the
// end.
FormKirim::FormKirim(const Json& sertifikat, QDate hariIni, QWidget* parent)
    : QWidget(parent)
    , tanggalKirim_(sertifikat::iso(hariIni))
{
    setObjectName(QStringLiteral("formKirim"));
    auto* l = kolomForm(this);
    cara_ = new KolomPilihan(QStringLiteral("Cara"), QString());
    cara_->setObjectName(QStringLiteral("pilihCara"));
    cara_->setOpsi({{kEmail, QStringLiteral("Email")},
                    {kKurir, QStringLiteral("Kurir")},
                    {QStringLiteral("AMBIL"), QStringLiteral("Diambil")}});
    cara_->pilih(kEmail);
    l->addWidget(cara_);

    tanggal_ = tombol::buat(QString(), tombol::Gaya::Text, QStringLiteral("calendar_today"));
    tanggal_->setObjectName(QStringLiteral("tombolTanggalKirim"));
    l->addWidget(tanggal_, 0, Qt::AlignLeft);

    penerima_ = teks(QStringLiteral("Penerima (peserta / PIC perusahaan)"), "kolomPenerima", 150);
    penerima_->setTeks(json::teks(sertifikat, "namaPeserta"));
    kontak_ = teks(QStringLiteral("Kontak (email / HP)"), "kolomKontak", 191);
    kontak_->setTeks(json::teks(sertifikat, "emailPeserta"));
    kurir_ = teks(QStringLiteral("Kurir"), "kolomKurir", 60);
    resi_ = teks(QStringLiteral("No. resi"), "kolomResi", 80);
    alamat_ = teks(QStringLiteral("Alamat"), "kolomAlamat", 500, 3);
    for (KolomTeks* k : {penerima_, kontak_, kurir_, resi_, alamat_})
        l->addWidget(k);

    bukti_ = tombol::buat(QString(), tombol::Gaya::Outlined);
    bukti_->setObjectName(QStringLiteral("tombolBuktiKirim"));
    l->addWidget(bukti_, 0, Qt::AlignLeft);
    galatBukti_ =
        teks_label::teks(QString(), 12, 400, QStringLiteral("color: %1;").arg(theme::css(theme::warna::galat)));
    galatBukti_->setObjectName(QStringLiteral("galatBukti"));
    galatBukti_->hide();
    l->addWidget(galatBukti_);

    // Connected after the first pilih(), so choosing the default does not call the handler while
    // the courier fields are still unset. The three refresh calls below then give the date and
    // proof buttons their first text, as both are created blank.
    connect(cara_, &KolomPilihan::dipilih, this, [this] { perbaruiCara(); });
    connect(tanggal_, &QPushButton::clicked, this, [this] { _pilihTanggal(); });
    connect(bukti_, &QPushButton::clicked, this, [this] { _pilihBukti(); });
    perbaruiCara();
    perbaruiTanggal();
    perbaruiBukti();
}

// Takes the same keys that form() writes for its text fields. Any other key, including "cara",
// "tanggalKirim" and "bukti", gives nullptr, so callers must check.
KolomTeks* FormKirim::kolom(const QString& kunci) const
{
    if (kunci == QLatin1String("penerimaNama"))
        return penerima_;
    if (kunci == QLatin1String("penerimaKontak"))
        return kontak_;
    if (kunci == QLatin1String("kurir"))
        return kurir_;
    if (kunci == QLatin1String("resi"))
        return resi_;
    if (kunci == QLatin1String("alamat"))
        return alamat_;
    return nullptr;
}

QString FormKirim::kodeCara() const
{
    const std::optional<QString> k = cara_->kode();
    return k && !k->isEmpty() ? *k : kEmail;
}

void FormKirim::perbaruiCara()
{
    // Hidden, not emptied: what was typed for a courier is still sent.
    const bool kurir = kodeCara() == kKurir;
    kurir_->setVisible(kurir);
    resi_->setVisible(kurir);
}

void FormKirim::perbaruiTanggal()
{
    tanggal_->setText(QStringLiteral("Tanggal kirim: ") + format::tanggalId(tanggalKirim_));
}

void FormKirim::perbaruiBukti()
{
    if (file_) {
        bukti_->setText(file_->nama);
        bukti_->setIcon(ikon::icon(QStringLiteral("check_circle"), theme::c(theme::warna::sukses), 18));
    } else {
        bukti_->setText(QStringLiteral("Bukti kirim (opsional)"));
        bukti_->setIcon(ikon::icon(QStringLiteral("attach_file"), theme::c(theme::warna::tombolGaris), 18));
    }
}

// The keys here and in kolom() must stay in step.
Json FormKirim::form() const
{
    Json f = Json::object();
    f["cara"] = json::s(kodeCara());
    f["tanggalKirim"] = json::s(tanggalKirim_);
    f["penerimaNama"] = json::s(penerima_->teks());
    f["penerimaKontak"] = json::s(kontak_->teks());
    f["kurir"] = json::s(kurir_->teks());
    f["resi"] = json::s(resi_->teks());
    f["alamat"] = json::s(alamat_->teks());
    f["bukti"] = file_ ? file_->peta() : Json(nullptr);
    return f;
}

QCoro::Task<> FormKirim::_pilihTanggal()
{
    // The form can be closed while the picker is open; the QPointer then turns null and no member
    // is touched after the wait.
    QPointer<FormKirim> diri(this);
    QDate awal = QDate::fromString(tanggalKirim_, Qt::ISODate);
    if (!awal.isValid())
        awal = QDate::currentDate();
    auto tugas =
        pilih_tanggal::pilih(this, QStringLiteral("Tanggal kirim"), awal, QDate(2015, 1, 1), QDate(2045, 1, 1));
    const std::optional<QDate> d = co_await std::move(tugas);
    // A picker closed without a date leaves the earlier date in place.
    if (!diri || !d)
        co_return;
    tanggalKirim_ = sertifikat::iso(*d);
    perbaruiTanggal();
}

QCoro::Task<> FormKirim::_pilihBukti()
{
    QPointer<FormKirim> diri(this);
    auto tugas = sertifikat_berkas::pilihFile(this);
    sertifikat_berkas::HasilPilih h = co_await std::move(tugas);
    if (!diri)
        co_return;
    // The message is replaced on each pick, so an empty one clears and hides the error of an
    // earlier try.
    galatBukti_->setText(h.galat);
    galatBukti_->setVisible(!h.galat.isEmpty());
    // A pick that yields no file keeps the proof chosen before, even when an error is shown.
    if (h.file) {
        file_ = std::move(h.file);
        perbaruiBukti();
    }
}
