#include "shared/widgets/kolom_saran.h"

#include <QCompleter>
#include <QLineEdit>
#include <QPointer>
#include <QStringListModel>

KolomSaran::KolomSaran(const QString& label, Penyaran penyaran, int minimal, QWidget* parent)
    : KolomTeks(label, {}, 1, parent)
    , penyaran_(std::move(penyaran))
    , minimal_(minimal)
    , pelengkap_(new QCompleter(this))
    , model_(new QStringListModel(this))
{
    pelengkap_->setModel(model_);
    pelengkap_->setCaseSensitivity(Qt::CaseInsensitive);
    pelengkap_->setFilterMode(Qt::MatchContains);
    pelengkap_->setCompletionMode(QCompleter::PopupCompletion);
    lineEdit()->setCompleter(pelengkap_);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& t) { tanya(t); });
}

QStringList KolomSaran::saran() const
{
    return model_->stringList();
}

QCoro::Task<> KolomSaran::tanya(QString teks)
{
    if (teks.size() < minimal_ || !penyaran_) {
        model_->setStringList({});
        co_return;
    }
    QPointer<KolomSaran> diri(this);
    auto tugas = penyaran_(teks);
    const QStringList hasil = co_await std::move(tugas);
    if (!diri)
        co_return;
    model_->setStringList(hasil);
    if (!hasil.isEmpty() && lineEdit()->hasFocus())
        pelengkap_->complete();
    emit saranDiterima(hasil);
}
