/*
 * Provides the input parts of two dialogs: a required reason with a live character count, and a
 * trainer's details. Neither form checks or sends anything; the owner reads the trimmed values
 * through the getters. The trainer's fields sit in one list of key and field pairs, filled by the
 * constructor and read by the other methods.
 */
#include "features/feetrainer/feetrainer_dialog.h"

#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/teks_label.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

FormTolakFee::FormTolakFee(QWidget* parent)
    : QWidget(parent)
    , alasan_(new KolomTeks(QStringLiteral("Alasan (wajib)")))
    , hitung_(teks_label::teks(QStringLiteral("0/%1").arg(kMaks), 11, 400, teks_label::abu()))
{
    setObjectName(QStringLiteral("formTolakFee"));
    setMinimumWidth(380);
    alasan_->setObjectName(QStringLiteral("kolomAlasanTolak"));
    alasan_->setMaks(kMaks);
    hitung_->setObjectName(QStringLiteral("hitungAlasan"));
    hitung_->setAlignment(Qt::AlignRight);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);
    v->addWidget(alasan_);
    v->addWidget(hitung_);
    // Counts the raw text while alasan() trims, so " ab " shows 4 but yields two characters.
    connect(alasan_, &KolomTeks::berubah, this,
            [this](const QString& t) { hitung_->setText(QStringLiteral("%1/%2").arg(t.size()).arg(kMaks)); });
}

QString FormTolakFee::alasan() const
{
    return alasan_->teks().trimmed();
}

void FormTolakFee::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Waits for the event loop so that focus handling during showing cannot take the focus away
    // again. With the editor as context, the call is dropped if the editor is destroyed first.
    QTimer::singleShot(0, alasan_->editor(), qOverload<>(&QWidget::setFocus));
}

FormTrainer::FormTrainer(const Json& trainer, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("formTrainer"));
    setMinimumWidth(420);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(10);
    // "nama" must stay first, because nama() reads the front of kolom_. The keys are also those
    // that form() writes.
    const std::pair<const char*, const char*> isian[] = {
        {"nama", "Nama"},
        {"npwp", "NPWP (opsional)"},
        {"email", "Email (opsional)"},
        {"rekening", "No. Rekening"},
        {"rekening2", "No. Rekening 2 (opsional)"},
    };
    for (const auto& [kunci, label] : isian) {
        auto* k = new KolomTeks(QString::fromUtf8(label));
        k->setObjectName(QStringLiteral("kolomTrainer_") + QString::fromLatin1(kunci));
        k->setTeks(json::teks(trainer, kunci));
        v->addWidget(k);
        kolom_.emplace_back(kunci, k);
    }
}

Json FormTrainer::form() const
{
    Json f = Json::object();
    for (const auto& [kunci, k] : kolom_)
        f[kunci] = json::s(k->teks().trimmed());
    return f;
}

QString FormTrainer::nama() const
{
    return kolom_.front().second->teks().trimmed();
}

// Gives null for a key outside the constructor's table; the match is case-sensitive.
KolomTeks* FormTrainer::kolom(const QString& kunci) const
{
    for (const auto& [k, w] : kolom_)
        if (QString::fromStdString(k) == kunci)
            return w;
    return nullptr;
}
