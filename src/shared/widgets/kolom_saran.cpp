/*
 * Hands what the user types to the coroutine penyaran_ and puts its answer in the model behind a
 * QCompleter popup, then emits saranDiterima. A loading failure travels apart from this path, on a
 * label set through setGagalSaran.
 */
#include "shared/widgets/kolom_saran.h"

#include "shared/warna.h"
#include "shared/widgets/teks_label.h"

#include <QCompleter>
#include <QLabel>
#include <QLayout>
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
    // textEdited, unlike textChanged, stays silent when the program sets the text, so filling the
    // field asks for nothing.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this](const QString& t) { tanya(t); });
}

void KolomSaran::setGagalSaran(const std::optional<QString>& pesan)
{
    if (!gagal_) {
        if (!pesan)
            return;
        gagal_ =
            teks_label::teks(QString(), 12, 400, QStringLiteral("color: %1;").arg(theme::css(theme::warna::galat)));
        gagal_->setObjectName(QStringLiteral("gagalSaran"));
        layout()->addWidget(gagal_);
    }
    teks_label::setel(gagal_, pesan ? QStringLiteral("Saran tidak bisa dimuat: ") + *pesan : QString());
    gagal_->setVisible(pesan.has_value());
}

std::optional<QString> KolomSaran::gagalSaran() const
{
    // isHidden tells whether the label itself was hidden; isVisible would also be false while the
    // form is not on screen.
    if (!gagal_ || gagal_->isHidden())
        return std::nullopt;
    return gagal_->text();
}

QStringList KolomSaran::saran() const
{
    return model_->stringList();
}

QCoro::Task<> KolomSaran::tanya(QString teks)
{
    // With minimal 2, "a" empties the list and ends here without saranDiterima.
    if (teks.size() < minimal_ || !penyaran_) {
        model_->setStringList({});
        co_return;
    }
    QPointer<KolomSaran> diri(this);
    auto tugas = penyaran_(teks);
    const QStringList hasil = co_await std::move(tugas);
    // The field may be destroyed during the await, so no member may be touched before this test.
    if (!diri)
        co_return;
    model_->setStringList(hasil);
    // An answer for a field the user has left fills the list but opens no popup.
    if (!hasil.isEmpty() && lineEdit()->hasFocus())
        pelengkap_->complete();
    emit saranDiterima(hasil);
}
