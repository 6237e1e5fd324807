/*
 * Asks for the account password in a modal dialog and hands it to a replaceable checker, by
 * default the PAM one. verifikasi opens the dialog and waits; a press of the default button runs
 * periksa, which ends the dialog on a match, an error or the last permitted wrong password, and
 * otherwise lets the user try again. Every ending, cancelling included, goes through akhiri, which
 * stores the result before it emits selesai.
 */
#include "desktop/verifikasi_sandi.h"

#include "desktop/dialog_desktop.h"
#include "desktop/layar_kunci.h"
#include "platform/rahasia.h"
#include "shared/warna.h"
#include "shared/widgets/teks_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using Status = UserVerification::Hasil::Status;

DialogSandi::DialogSandi(QString akun, QString alasan, Pemeriksa pemeriksa, QWidget* parent)
    : QDialog(parent)
    , akun_(std::move(akun))
    , pemeriksa_(std::move(pemeriksa))
{
    setObjectName(QStringLiteral("dialogSandi"));
    layar_kunci::tandaiBagian(this); // asked for by the lock screen, so it stays usable over it
    setWindowTitle(alasan);
    setModal(true);
    setMinimumWidth(360);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(24, 24, 24, 16);
    l->setSpacing(10);
    auto* judul = new LabelTeks(alasan, this);
    judul->setFont(theme::huruf(18, 700));
    // The reason and the account name come from outside the dialog, so markup in them is shown as
    // typed.
    judul->setTextFormat(Qt::PlainText);
    l->addWidget(judul);
    auto* teks = new LabelTeks(
        QStringLiteral("Masukkan kata sandi akun komputer \u201C") + akun_ + QStringLiteral("\u201D."), this);
    teks->setTextFormat(Qt::PlainText);
    teks->setWordWrap(true);
    l->addWidget(teks);
    sandi_ = new QLineEdit(this);
    sandi_->setObjectName(QStringLiteral("kolomSandi"));
    sandi_->setEchoMode(QLineEdit::Password);
    sandi_->setPlaceholderText(QStringLiteral("Kata sandi"));
    sandi_->setAttribute(Qt::WA_InputMethodEnabled, false);
    l->addWidget(sandi_);
    galat_ = new LabelTeks(this);
    galat_->setObjectName(QStringLiteral("labelGalatSandi"));
    galat_->setTextFormat(Qt::PlainText);
    galat_->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::warna::galat)));
    galat_->hide();
    l->addWidget(galat_);
    auto* baris = new QHBoxLayout();
    baris->addStretch(1);
    batal_ = new QPushButton(QStringLiteral("Batal"), this);
    batal_->setProperty("gaya", theme::gaya::text);
    buka_ = new QPushButton(QStringLiteral("Buka"), this);
    buka_->setObjectName(QStringLiteral("tombolBukaSandi"));
    buka_->setProperty("gaya", theme::gaya::filled);
    buka_->setDefault(true);
    baris->addWidget(batal_);
    baris->addWidget(buka_);
    l->addLayout(baris);

    connect(batal_, &QPushButton::clicked, this, &DialogSandi::reject);
    // Enter in the field presses the default button "Buka" (one check per press).
    connect(buka_, &QPushButton::clicked, this, [this] { periksa(); });
}

void DialogSandi::reject()
{
    // Escape and the window's close button arrive here too. While a check runs the dialog stays
    // open, so that its answer still has somewhere to go.
    if (sibuk_)
        return;
    akhiri({Status::Batal, {}, {}}, false);
}

void DialogSandi::akhiri(UserVerification::Hasil h, bool terima)
{
    // The first ending wins: a later one neither changes the result nor emits selesai again.
    if (sudahSelesai_)
        return;
    sudahSelesai_ = true;
    hasil_ = std::move(h);
    sandi_->clear();
    // The base class's versions are called by name: our own reject() would come back to akhiri,
    // stop at the flag above and leave the dialog open.
    if (terima)
        QDialog::accept();
    else
        QDialog::reject();
    emit selesai();
}

QCoro::Task<> DialogSandi::periksa()
{
    if (sibuk_ || sudahSelesai_)
        co_return;
    // The dialog may be deleted during the wait below; after it, no member may be touched before
    // self has been tested.
    QPointer<DialogSandi> self(this);
    // The field's own text is read, copied once and wiped in place; setText also drops the field's undo steps.
    const QString teks = sandi_->text();
    // toUtf8 fills a buffer of its own, so it has to run before teks is wiped.
    QByteArray sandi = teks.toUtf8();
    rahasia::hapusBersama(teks);
    sandi_->setText(QString());
    sibuk_ = true;
    buka_->setEnabled(false);
    batal_->setEnabled(false);
    galat_->hide();
    user_verification::HasilPam h;
    {
        // The block destroys the task before sandi is wiped, as the checker's coroutine frame may
        // still share that buffer.
        auto tugas = pemeriksa_(akun_, sandi);
        h = co_await std::move(tugas);
    }
    // Stands before the test of self, so the bytes are wiped even when the dialog is gone.
    rahasia::hapus(sandi);
    if (!self)
        co_return;
    sibuk_ = false;
    buka_->setEnabled(true);
    batal_->setEnabled(true);
    switch (h.status) {
    case user_verification::HasilPam::Status::Cocok:
        akhiri({Status::Berhasil, {}, {}}, true);
        break;
    case user_verification::HasilPam::Status::Salah:
        // Counted first, then compared: with a limit of 3, the first two wrong passwords make
        // coba_ 1 and 2 and ask again, the third ends in Gagal.
        if (++coba_ >= kBatasCoba) {
            akhiri({Status::Gagal, {}, {}}, false);
        } else {
            galat_->setText(QStringLiteral("Kata sandi salah. Coba lagi."));
            galat_->show();
            sandi_->setFocus();
        }
        break;
    case user_verification::HasilPam::Status::Galat:
        // An error of the check is no wrong try: it ends the dialog at once, with its code and
        // message in the result.
        akhiri({Status::GalatPlatform, QString::number(h.kode), h.pesan}, false);
        break;
    }
}

VerifikasiSandi::VerifikasiSandi(std::function<QWidget*()> induk, DialogSandi::Pemeriksa pemeriksa)
    : induk_(std::move(induk))
    , pemeriksa_(std::move(pemeriksa))
{
    // DialogSandi calls its checker without testing it, and calling an empty std::function throws,
    // so a default is put in here.
    if (!pemeriksa_)
        pemeriksa_ = [](QString akun, QByteArray sandi) {
            return user_verification::periksaSandi(akun, sandi);
        };
}

QCoro::Task<bool> VerifikasiSandi::tersedia()
{
    co_return user_verification::pamBisaDipakai();
}

QCoro::Task<UserVerification::Hasil> VerifikasiSandi::verifikasi(QString alasan)
{
    // induk_ is asked at each verification, so the dialog belongs to the window that is right at
    // that moment.
    QPointer<DialogSandi> d =
        new DialogSandi(user_verification::namaAkun(), alasan, pemeriksa_, induk_ ? induk_() : nullptr);
    d->setAttribute(Qt::WA_DeleteOnClose);
    // Keep the result: the dialog deletes itself once closed, possibly before the wait below resumes.
    auto hasil = std::make_shared<Hasil>(Hasil{Status::Batal, {}, {}});
    // The lambda shares ownership of the result, so it can still write if the waiting coroutine
    // was dropped. A dialog destroyed without selesai leaves Batal in it.
    QObject::connect(d, &DialogSandi::selesai, d, [hasil, dd = d.data()] { *hasil = dd->hasil(); });
    d->open();
    auto tunggu = dialog_desktop::tungguSelesai(d);
    co_await std::move(tunggu);
    co_return *hasil;
}
