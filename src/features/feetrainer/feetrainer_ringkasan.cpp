/*
 * Builds the row of four figures on the fee summary card and fills it from the server's reply. The
 * row is made first, by free functions, and handed to the base class; the constructor then finds
 * the value labels again by object name and keeps their pointers. A later reply only sets new
 * texts on those labels before the base is told to show them.
 */
#include "features/feetrainer/feetrainer_ringkasan.h"

#include "shared/format.h"
#include "shared/warna.h"
#include "shared/widgets/teks_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// One figure of the summary: a small grey label above a bold value in its colour.
QWidget* ringkasanItem(const QString& label, QRgb warna, const char* nama)
{
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    auto* l = teks_label::teks(label, 11, 400, teks_label::abu());
    l->setAlignment(Qt::AlignHCenter);
    QLabel* nilai = teks_label::teksPilih(QString(), 15, 700, theme::css(warna));
    // The constructor looks the value label up by this name, so the two must change together:
    // findChild gives null for an unknown name, and isi would call setText through it.
    nilai->setObjectName(QString::fromLatin1(nama));
    nilai->setAlignment(Qt::AlignHCenter);
    v->addWidget(l);
    v->addWidget(nilai);
    return w;
}

QWidget* angkaRingkasanFee()
{
    auto* isiRingkas = new QWidget;
    auto* lr = new QHBoxLayout(isiRingkas);
    lr->setContentsMargins(16, 12, 16, 12);
    lr->addWidget(ringkasanItem(QStringLiteral("Belum Lunas"), theme::warna::statusOranye, "ringkasanBelumLunas"), 1);
    lr->addWidget(ringkasanItem(QStringLiteral("Sudah Lunas"), theme::warna::statusHijau, "ringkasanSudahLunas"), 1);
    lr->addWidget(ringkasanItem(QStringLiteral("Overdue"), theme::warna::statusMerah, "ringkasanOverdue"), 1);
    lr->addWidget(ringkasanItem(QStringLiteral("Outstanding"), theme::warna::statusBiru, "ringkasanOutstanding"), 1);
    return isiRingkas;
}

} // namespace

RingkasanFee::RingkasanFee(QWidget* parent)
    : KartuRingkasan(angkaRingkasanFee(), parent)
{
    setObjectName(QStringLiteral("kartuRingkasanFee"));
    belumLunas_ = angka()->findChild<QLabel*>(QStringLiteral("ringkasanBelumLunas"));
    sudahLunas_ = angka()->findChild<QLabel*>(QStringLiteral("ringkasanSudahLunas"));
    overdue_ = angka()->findChild<QLabel*>(QStringLiteral("ringkasanOverdue"));
    outstanding_ = angka()->findChild<QLabel*>(QStringLiteral("ringkasanOutstanding"));
}

void RingkasanFee::isi(const Json& reply)
{
    // A count that is missing or null reads as "0": a reply with only jumlahOverdue 3 gives 0, 0
    // and 3.
    auto angka = [&reply](const char* kunci) {
        const Json* v = json::ambil(reply, kunci);
        return v && !v->is_null() ? json::teks(*v) : QStringLiteral("0");
    };
    belumLunas_->setText(teks_label::potong(angka("jumlahBelumLunas")));
    sudahLunas_->setText(teks_label::potong(angka("jumlahSudahLunas")));
    overdue_->setText(teks_label::potong(angka("jumlahOverdue")));
    // Only a missing total is replaced by 0 here; a null one goes to formatRupiah as it stands.
    const Json* outstanding = json::ambil(reply, "totalOutstanding");
    outstanding_->setText(teks_label::potong(format::formatRupiah(outstanding ? *outstanding : Json(0))));
    tampilkanAngka();
}
