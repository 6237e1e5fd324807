/*
 * Holds the forms for paying a payable, depositing its PPh 23 and setting its certificate status,
 * and opens the dialogs for these and for the assessment. Each opening function builds a form from
 * the payable's row and gives the dialog a save callback that holds the form by a guarded pointer.
 * When the callback runs, a helper reads the form, checks it where there is something to check,
 * and posts through the controller. The opener gets true only if the save succeeded and its own
 * widget still exists.
 */
#include "features/hutang/hutang_dialog.h"

#include "core/hasil_aksi.h"
#include "features/hutang/hutang_provider.h"
#include "shared/ikon.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/pilih_foto.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tombol.h"

#include <QCalendarWidget>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// Gives the save callbacks an answer of the usual type when the form has already been destroyed,
// so that they report an error instead of using it.
QCoro::Task<std::optional<QString>> formHilang()
{
    co_return QStringLiteral("Form sudah ditutup");
}

QCoro::Task<std::optional<QString>> simpanBayar(QPointer<FormBayarHutang> f, HutangController* c, QString jenis,
                                                QString no)
{
    // The caller has just checked f, and a QCoro task runs at once up to its first wait, so the
    // form is still there. All its values are read before that wait and f is not used afterwards;
    // keep it so when adding steps.
    if (const std::optional<QString> salah = f->periksa())
        co_return salah;
    auto tugas = c->bayar(jenis, no, f->nilaiNominal(), f->kodeSumber(), f->kodeKategori());
    co_return co_await std::move(tugas);
}

QCoro::Task<std::optional<QString>> simpanSetor(QPointer<FormSetorPph23> f, HutangController* c, QString no)
{
    if (const std::optional<QString> salah = f->periksa())
        co_return salah;
    // As in simpanBayar(), everything is taken from the form before the wait. A deposit without a
    // proof sends an empty link.
    const double jumlah = f->jumlah()->nilaiReal();
    auto tugas = c->setorPph23(no, f->catatan()->teks().trimmed(), f->linkBukti().value_or(QString()), jumlah);
    co_return co_await std::move(tugas);
}

QCoro::Task<std::optional<QString>> simpanSertifikat(QPointer<FormSertifikat> f, HutangController* c, QString jenis,
                                                     QString no)
{
    // No check is needed first, because kode() falls back to the first status when nothing is
    // chosen.
    auto tugas = c->tandaiSertifikat(jenis, no, f->kode());
    co_return co_await std::move(tugas);
}

QCoro::Task<std::optional<QString>> simpanAsesmen(QPointer<FormAsesmen> f, HutangController* c, QString jenis,
                                                  QString no)
{
    // An empty date and empty names go out as they are: leaving them blank is a valid choice in
    // this form, not missing input.
    auto tugas = c->ubahAsesmen(jenis, no, f->tanggal(), f->namaPeserta());
    co_return co_await std::move(tugas);
}

} // namespace

// ---- pay ----

FormBayarHutang::FormBayarHutang(const Json& baris, const Json& kategori, QWidget* parent)
    : QWidget(parent)
    , nominal_(new KolomRupiah(QStringLiteral("Nominal Dibayar"), nominal::Sen::Boleh))
    , sumber_(new KolomPilihan(QStringLiteral("Sumber Dana"), QString()))
    , kategori_(new KolomPilihan(QStringLiteral("Kategori Pengeluaran Pribadi"), QStringLiteral("-")))
{
    setObjectName(QStringLiteral("formBayarHutang"));
    setMinimumWidth(420);
    nominal_->setObjectName(QStringLiteral("kolomNominal"));
    sumber_->setObjectName(QStringLiteral("pilihSumberDana"));
    kategori_->setObjectName(QStringLiteral("pilihKategoriPribadi"));
    // A BNSP payable proposes what is still owed, the others their total. With "total" 1000000 and
    // "sisa" 250000, BNSP opens at 250000 and another kind at 1000000.
    const bool bnsp = json::teks(baris, "jenis") == QLatin1String("BNSP");
    // An amount that cannot be converted becomes 0, which periksa() refuses until the user types
    // another.
    nominal_->setNilaiSen(nominal::dariReal(json::angka(baris, bnsp ? "sisa" : "total")).value_or(0));
    std::vector<OpsiPilihan> sumber;
    for (const hutang::Jenis& s : hutang::sumberDana())
        sumber.push_back({s.nilai, s.label});
    sumber_->setOpsi(sumber);
    sumber_->pilih(QString::fromLatin1(hutang::kKantor));
    kategori_->setOpsi(KolomPilihan::dariKategori(kategori));
    auto* v = hutang_dialog::kolomDialog(this);
    v->addWidget(nominal_);
    v->addWidget(sumber_);
    v->addWidget(kategori_);
    // The category stays chosen across switches of the source; only a person's funds show (and send) it.
    auto ikut = [this] {
        kategori_->setVisible(kodeSumber() != QLatin1String(hutang::kKantor));
    };
    connect(sumber_, &KolomPilihan::dipilih, this, ikut);
    // Run once by hand, as the source was chosen before the signal was connected and the category
    // must start in the right state.
    ikut();
}

QString FormBayarHutang::kodeSumber() const
{
    return sumber_->kode().value_or(QString::fromLatin1(hutang::kKantor));
}

QString FormBayarHutang::kodeKategori() const
{
    // A category chosen earlier stays in the hidden field, so it is held back here and not sent
    // with a payment from kKantor.
    if (kodeSumber() == QLatin1String(hutang::kKantor))
        return QString();
    return kategori_->kode().value_or(QString());
}

double FormBayarHutang::nilaiNominal() const
{
    // The field holds whole cents while the controller takes a real amount; an empty field counts
    // as 0 and fails periksa().
    return nominal::keReal(nominal_->nilaiSen().value_or(0));
}

std::optional<QString> FormBayarHutang::periksa() const
{
    // Written as a negated test so that NaN would be refused along with zero and negative amounts.
    if (!(nilaiNominal() > 0))
        return QStringLiteral("Nominal harus lebih dari 0");
    if (kodeSumber() != QLatin1String(hutang::kKantor) && kodeKategori().isEmpty())
        return kategori_->pesanWajib(QStringLiteral("Pilih Kategori Pengeluaran Pribadi dulu"));
    return std::nullopt;
}

// ---- PPh 23 deposit ----

FormSetorPph23::FormSetorPph23(HutangController& ctrl, const Json& baris, QWidget* parent)
    : QWidget(parent)
    , ctrl_(ctrl)
    , jumlah_(new KolomRupiahTersimpan(QStringLiteral("Jumlah")))
    , catatan_(new KolomTeks(QStringLiteral("Catatan (opsional)")))
    , bukti_(tombol::buat(QString(), tombol::Gaya::Outlined))
{
    setObjectName(QStringLiteral("formSetorPph23"));
    setMinimumWidth(420);
    jumlah_->setObjectName(QStringLiteral("kolomJumlah"));
    catatan_->setObjectName(QStringLiteral("kolomCatatan"));
    bukti_->setObjectName(QStringLiteral("tombolBukti"));
    // The stored tax as it is, its cents included, until the user types another amount.
    jumlah_->setTersimpan(json::angka(baris, "pph23Rp"));
    auto* v = hutang_dialog::kolomDialog(this);
    v->addWidget(jumlah_);
    v->addWidget(catatan_);
    v->addWidget(bukti_);
    // One picture at a time: a press while one is picked or uploaded does nothing.
    // The upload runs in the whole-run set under the payable's key for its proof.
    aksi_kit::sambung(bukti_, aksi_kit::berjalan(ctrl_.layanan()),
                      QStringLiteral("hutang-bukti:") + json::teks(baris, "noInvoice"),
                      [this] { return pilihBukti(); });
    perbarui();
}

// Only the amount is checked; the note and the proof are optional.
std::optional<QString> FormSetorPph23::periksa() const
{
    if (!(jumlah_->nilaiReal() > 0))
        return QStringLiteral("Jumlah harus lebih dari 0");
    return std::nullopt;
}

QCoro::Task<> FormSetorPph23::pilihBukti()
{
    // The form can be closed while the user picks a picture or while it uploads, so this pointer
    // is checked after both waits.
    QPointer<FormSetorPph23> diri(this);
    const std::optional<pilih_foto::FileFoto> foto = co_await pilih_foto::pilihSumberFoto(this);
    // Leaving the picker without a picture changes nothing, and a proof attached earlier stays.
    if (!diri || !foto)
        co_return;
    QFile f(foto->path);
    QByteArray isi;
    // A file that cannot be opened leaves the content empty and goes on to the same type check as
    // any other.
    if (f.open(QIODevice::ReadOnly))
        isi = f.readAll();
    // The type is taken from the bytes, not from the file's name, so a renamed file is judged by
    // its real content.
    const QString mime = pilih_foto::jenisMime(isi);
    if (mime.isEmpty()) {
        message_bar::galat(this, QStringLiteral("Foto \"%1\" tidak bisa dibaca sebagai JPG, PNG atau WEBP. "
                                                "Pilih foto lain.")
                                     .arg(foto->nama));
        co_return;
    }
    // The picture travels as Base64 text next to its type. It is uploaded right away, before the
    // dialog is saved.
    auto tugas = ctrl_.uploadBukti(mime, QString::fromLatin1(isi.toBase64()));
    const std::optional<QString> link = co_await std::move(tugas);
    if (!diri)
        co_return;
    // The form only remembers the link; simpanSetor() sends it later with the deposit.
    link_ = link;
    perbarui();
}

void FormSetorPph23::perbarui()
{
    if (link_) {
        bukti_->setText(QStringLiteral("Bukti terpasang"));
        bukti_->setIcon(ikon::icon(u"check_circle", theme::c(theme::warna::sukses), 20));
    } else {
        bukti_->setText(QStringLiteral("Foto Bukti Setor (opsional)"));
        bukti_->setIcon(ikon::icon(u"camera_alt", theme::c(theme::warna::tombolGaris), 20));
    }
}

// ---- certificate status ----

FormSertifikat::FormSertifikat(const Json& baris, QWidget* parent)
    : QWidget(parent)
    , status_(new KolomPilihan(QString(), QString()))
{
    setObjectName(QStringLiteral("formSertifikat"));
    setMinimumWidth(360);
    status_->setObjectName(QStringLiteral("pilihStatusSertifikat"));
    std::vector<OpsiPilihan> opsi;
    for (const QString& s : hutang::statusSertifikat())
        opsi.push_back({s, s});
    status_->setOpsi(opsi);
    const QString awal = json::teks(baris, "statusSertifikat");
    // A stored status that is missing or not among the options starts at the first one, and saving
    // then sends that one unless the user picks another.
    status_->pilih(hutang::statusSertifikat().contains(awal) ? awal : hutang::statusSertifikat().front());
    hutang_dialog::kolomDialog(this)->addWidget(status_);
}

QString FormSertifikat::kode() const
{
    return status_->kode().value_or(hutang::statusSertifikat().front());
}

// ---- assessment ----

// ---- opening the dialogs ----

namespace hutang_dialog {

QVBoxLayout* kolomDialog(QWidget* w, int jarak)
{
    // Passing w to the layout installs it there, so w owns it and must not have another layout
    // already.
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(jarak);
    return v;
}

// The row is taken by value because it is used after the first wait, when a reference into the
// caller's list could be stale.
QCoro::Task<bool> bukaBayar(QWidget* konteks, HutangController& ctrl, Json baris)
{
    QPointer<QWidget> k(konteks);
    HutangController* c = &ctrl;
    const Json reply = co_await c->daftarKategori();
    // The opener was closed while the categories were loading, so there is nothing left to show a
    // dialog over.
    if (!k)
        co_return false;
    // A failed category list says so at its field, which loads it again on "Coba lagi".
    const QString gagalKategori = QStringLiteral("Gagal memuat kategori");
    const std::optional<QString> galat = hasil_aksi::galat(reply, gagalKategori);
    // The dialog opens even when the categories failed: the field starts empty, and a payment from
    // kKantor needs none.
    auto* form = new FormBayarHutang(baris, galat ? Json::object() : json::objek(reply, "data"));
    // The reload captures the controller alone, not the form, and converts the reply in the same
    // way as the first load.
    form->kategori()->setMuatOpsi([c] { return c->daftarKategori(); },
                                  [](const Json& r) { return KolomPilihan::dariKategori(json::objek(r, "data")); },
                                  gagalKategori);
    if (galat)
        form->kategori()->setGagalMuat(*galat);
    QPointer<FormBayarHutang> f(form);
    const QString jenis = json::teks(baris, "jenis");
    const QString no = json::teks(baris, "noInvoice");
    // The lambda is no coroutine itself. It hands its captures on as arguments, which
    // simpanBayar() copies into its own frame, so a waiting save doesn't depend on the lambda
    // staying alive.
    const dialog_kit::Simpan simpan = [f, c, jenis, no]() -> QCoro::Task<std::optional<QString>> {
        return f ? simpanBayar(f, c, jenis, no) : formHilang();
    };
    auto tugas = aksi_kit::jalankanFormHasil(
        k, QStringLiteral("Bayar Hutang, ") + no, form, [simpan] { return aksi_kit::dariGalat(simpan()); },
        QStringLiteral("Pembayaran dicatat"), dialog_kit::Bentuk::Dialog, QStringLiteral("Bayar"));
    const bool tersimpan = co_await std::move(tugas);
    // If the opener has gone, the answer is false even though the payment was recorded; false
    // therefore doesn't prove that nothing was saved.
    co_return k&& tersimpan;
}

QCoro::Task<bool> bukaSetorPph23(QWidget* konteks, HutangController& ctrl, Json baris)
{
    QPointer<QWidget> k(konteks);
    HutangController* c = &ctrl;
    // This form also receives the controller, because it uploads the proof itself while the dialog
    // is still open.
    auto* form = new FormSetorPph23(ctrl, baris);
    QPointer<FormSetorPph23> f(form);
    const QString no = json::teks(baris, "noInvoice");
    // The callback may run more than once, as a refused amount can be corrected, so the form is
    // checked anew at each call.
    const dialog_kit::Simpan simpan = [f, c, no]() -> QCoro::Task<std::optional<QString>> {
        return f ? simpanSetor(f, c, no) : formHilang();
    };
    auto tugas = aksi_kit::jalankanFormHasil(
        k, QStringLiteral("Setor PPh 23"), form, [simpan] { return aksi_kit::dariGalat(simpan()); },
        QStringLiteral("PPh23 tersetor"));
    const bool tersimpan = co_await std::move(tugas);
    co_return k&& tersimpan;
}

QCoro::Task<bool> bukaSertifikat(QWidget* konteks, HutangController& ctrl, Json baris)
{
    QPointer<QWidget> k(konteks);
    HutangController* c = &ctrl;
    auto* form = new FormSertifikat(baris);
    QPointer<FormSertifikat> f(form);
    // The kind and number are copied out before the dialog opens, so the save names the payable
    // the dialog was opened for.
    const QString jenis = json::teks(baris, "jenis");
    const QString no = json::teks(baris, "noInvoice");
    const dialog_kit::Simpan simpan = [f, c, jenis, no]() -> QCoro::Task<std::optional<QString>> {
        return f ? simpanSertifikat(f, c, jenis, no) : formHilang();
    };
    auto tugas = aksi_kit::jalankanFormHasil(
        k, QStringLiteral("Status Sertifikat"), form, [simpan] { return aksi_kit::dariGalat(simpan()); },
        QStringLiteral("Status sertifikat diubah"));
    const bool tersimpan = co_await std::move(tugas);
    co_return k&& tersimpan;
}

QCoro::Task<bool> bukaAsesmen(QWidget* konteks, HutangController& ctrl, Json baris)
{
    QPointer<QWidget> k(konteks);
    HutangController* c = &ctrl;
    // Needs no load beforehand: the date and the names come from the row.
    auto* form = new FormAsesmen(baris);
    QPointer<FormAsesmen> f(form);
    const QString jenis = json::teks(baris, "jenis");
    const QString no = json::teks(baris, "noInvoice");
    const dialog_kit::Simpan simpan = [f, c, jenis, no]() -> QCoro::Task<std::optional<QString>> {
        return f ? simpanAsesmen(f, c, jenis, no) : formHilang();
    };
    auto tugas = aksi_kit::jalankanFormHasil(
        k, QStringLiteral("Tanggal Asesmen & Nama Peserta"), form, [simpan] { return aksi_kit::dariGalat(simpan()); },
        QStringLiteral("Tersimpan"));
    const bool tersimpan = co_await std::move(tugas);
    // As with the other dialogs, true asks for both a finished save and an opener that still
    // exists.
    co_return k&& tersimpan;
}

} // namespace hutang_dialog
