/*
 * Builds the payment and void forms of an invoice and runs them through aksi_kit. Each form widget
 * holds the input field and the sender; its simpan() checks the input, then awaits the sender and
 * passes the answer on, where nullopt means success and a text is the message to show. The two
 * public functions create the widget, give the form runner a callback into simpan(), and finish
 * with the runner's result.
 */
#include "features/invoice/invoice_dialog.h"

#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/tombol.h"

#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

class IsiBayar : public QWidget {
public:
    // The field is filled in advance only while something is still owed; with a balance of 0 or
    // less it starts empty.
    IsiBayar(double sisa, invoice_dialog::Kirim<double> kirim)
        : nominal_(new KolomRupiah(QStringLiteral("Nominal Diterima"), nominal::Sen::Boleh))
        , kirim_(std::move(kirim))
    {
        nominal_->setObjectName(QStringLiteral("kolomNominalDiterima"));
        // The rest to the cent, as the field will send it.
        if (const auto sen = nominal::dariReal(sisa); sen && *sen > 0)
            nominal_->setNilaiSen(sen);
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(nominal_);
        setFocusProxy(nominal_->editor());
        nominal_->editor()->setFocus();
    }

    QCoro::Task<std::optional<QString>> simpan()
    {
        // An empty field counts as 0 and meets the same refusal as a typed 0. Written as a
        // negation, the test turns away NaN as well.
        const double nominal = nominal::keReal(nominal_->nilaiSen().value_or(0));
        if (!(nominal > 0))
            co_return QStringLiteral("Nominal harus lebih dari 0");
        co_return co_await kirim_(nominal);
    }

private:
    KolomRupiah* nominal_;
    invoice_dialog::Kirim<double> kirim_;
};

class IsiVoid : public QWidget {
public:
    explicit IsiVoid(invoice_dialog::Kirim<QString> kirim)
        : alasan_(new KolomTeks(QStringLiteral("Alasan (wajib)"), QString(), 3))
        , kirim_(std::move(kirim))
    {
        alasan_->setObjectName(QStringLiteral("kolomAlasanVoid"));
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(alasan_);
    }

    QCoro::Task<std::optional<QString>> simpan()
    {
        // Trimming comes before the test, so a reason made only of spaces is refused too.
        const QString alasan = alasan_->teks().trimmed();
        if (alasan.isEmpty())
            co_return QStringLiteral("Alasan wajib diisi");
        co_return co_await kirim_(alasan);
    }

private:
    KolomTeks* alasan_;
    invoice_dialog::Kirim<QString> kirim_;
};

// The dialog's confirming button in red (voiding).
void tombolMerah(QWidget* isi)
{
    // Climbs the parents to the nearest Panel, so isi must already sit in its dialog; without a
    // panel or a tombolSimpan button nothing changes.
    for (QWidget* w = isi; w; w = w->parentWidget()) {
        if (auto* panel = qobject_cast<dialog_kit::Panel*>(w)) {
            if (auto* b = panel->findChild<QPushButton*>(QStringLiteral("tombolSimpan")))
                tombol::setBahaya(b);
            return;
        }
    }
}

} // namespace

namespace invoice_dialog {

QCoro::Task<bool> catatPembayaran(QWidget* konteks, double sisa, Kirim<double> kirim)
{
    auto* isi = new IsiBayar(sisa, std::move(kirim));
    // The callback holds a bare pointer, so it may run only while the form widget exists.
    dialog_kit::Simpan simpan = [isi] {
        return isi->simpan();
    };
    auto tugas = aksi_kit::jalankanFormHasil(
        konteks, QStringLiteral("Catat Pembayaran"), isi,
        [simpan = std::move(simpan)] { return aksi_kit::dariGalat(simpan()); }, QStringLiteral("Pembayaran dicatat"),
        dialog_kit::Bentuk::Dialog, QStringLiteral("Simpan"));
    co_return co_await std::move(tugas);
}

QCoro::Task<bool> voidInvoice(QWidget* konteks, Kirim<QString> kirim)
{
    auto* isi = new IsiVoid(std::move(kirim));
    dialog_kit::Simpan simpan = [isi] {
        return isi->simpan();
    };
    auto tugas = aksi_kit::jalankanFormHasil(
        konteks, QStringLiteral("Void Invoice"), isi,
        [simpan = std::move(simpan)] { return aksi_kit::dariGalat(simpan()); }, QStringLiteral("Invoice di-Void"),
        dialog_kit::Bentuk::Dialog, QStringLiteral("Void"));
    // Has to come after the call that puts isi into the dialog and before the await, which resumes
    // only once the form is finished.
    tombolMerah(isi);
    co_return co_await std::move(tugas);
}

} // namespace invoice_dialog
