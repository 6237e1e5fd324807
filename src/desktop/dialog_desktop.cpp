#include "desktop/dialog_desktop.h"

#include "shared/warna.h"
#include "shared/widgets/teks_label.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <qcorosignal.h>

#include <utility>

namespace dialog_desktop {

namespace {

// Outlives the dialog it watches and reports its end once.
class PenjagaDialog final : public QObject {
    Q_OBJECT
public:
    explicit PenjagaDialog(QDialog* d)
    {
        connect(d, &QDialog::finished, this, &PenjagaDialog::kabari);
        // Covers a dialog deleted without finishing, for example along with its parent window;
        // without this the waiting coroutine would never resume.
        connect(d, &QObject::destroyed, this, [this] { kabari(QDialog::Rejected); });
    }

signals:
    void selesai(int hasil);

private:
    void kabari(int hasil)
    {
        // A self-deleting dialog reaches this twice: accepting it reports 1 first, then its
        // destruction reports 0. The flag drops the second call, so the result stays 1.
        if (std::exchange(sudah_, true))
            return;
        emit selesai(hasil);
    }
    bool sudah_ = false;
};

QDialog* buatDialog(QWidget* induk, const QString& judul, const QString& isi)
{
    auto* d = new QDialog(induk ? induk->window() : nullptr);
    d->setObjectName(QStringLiteral("dialogDesktop"));
    d->setWindowTitle(judul);
    // The dialog frees itself once closed, so callers hold it in a QPointer and never delete it.
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setModal(true);
    d->setMinimumWidth(360);
    d->setMaximumWidth(520);
    auto* l = new QVBoxLayout(d);
    l->setContentsMargins(24, 24, 24, 16);
    l->setSpacing(12);
    auto* j = new LabelTeks(judul, d);
    j->setObjectName(QStringLiteral("dialogJudul"));
    // Plain text keeps any markup in the caller's strings from being rendered.
    j->setTextFormat(Qt::PlainText);
    j->setFont(theme::huruf(18, 700));
    j->setWordWrap(true);
    l->addWidget(j);
    auto* t = new LabelTeks(isi, d);
    t->setObjectName(QStringLiteral("dialogIsi"));
    t->setTextFormat(Qt::PlainText);
    t->setWordWrap(true);
    l->addWidget(t);
    return d;
}

class Sistem final : public DialogDesktop {
public:
    QCoro::Task<bool> tanya(QWidget* induk, QString judul, QString isi, QString tidak, QString ya) override
    {
        QPointer<QDialog> d = buatDialog(induk, judul, isi);
        auto* baris = new QHBoxLayout();
        baris->addStretch(1);
        auto* bTidak = new QPushButton(tidak, d);
        bTidak->setProperty("gaya", theme::gaya::text);
        auto* bYa = new QPushButton(ya, d);
        bYa->setProperty("gaya", theme::gaya::filled);
        bYa->setDefault(true);
        baris->addWidget(bTidak);
        baris->addWidget(bYa);
        // The cast relies on buatDialog() having installed a QVBoxLayout.
        static_cast<QVBoxLayout*>(d->layout())->addLayout(baris);
        QObject::connect(bTidak, &QPushButton::clicked, d, &QDialog::reject);
        QObject::connect(bYa, &QPushButton::clicked, d, &QDialog::accept);
        d->open();
        auto tunggu = tungguSelesai(d);
        const int hasil = co_await std::move(tunggu);
        // Escape or destruction yields Rejected, so only an accepted dialog counts as yes.
        co_return hasil == QDialog::Accepted;
    }

    QCoro::Task<> info(QWidget* induk, QString judul, QString isi) override
    {
        QPointer<QDialog> d = buatDialog(induk, judul, isi);
        auto* baris = new QHBoxLayout();
        baris->addStretch(1);
        auto* ok = new QPushButton(QStringLiteral("OK"), d);
        ok->setProperty("gaya", theme::gaya::text);
        ok->setDefault(true);
        baris->addWidget(ok);
        static_cast<QVBoxLayout*>(d->layout())->addLayout(baris);
        QObject::connect(ok, &QPushButton::clicked, d, &QDialog::accept);
        d->open();
        auto tunggu = tungguSelesai(d);
        co_await std::move(tunggu);
    }
};

} // namespace

QCoro::Task<int> tungguSelesai(QDialog* d)
{
    if (!d)
        co_return QDialog::Rejected;
    // Lives in this coroutine's frame, not under the dialog, so it survives the dialog's deletion
    // until the result has been delivered.
    PenjagaDialog penjaga(d);
    co_return co_await qCoro(&penjaga, &PenjagaDialog::selesai);
}

std::unique_ptr<DialogDesktop> buatSistem()
{
    return std::make_unique<Sistem>();
}

QCoro::Task<bool> Palsu::tanya(QWidget*, QString judul, QString isi, QString, QString)
{
    tercatat.push_back({QStringLiteral("tanya"), judul, isi});
    bool ya = false;
    // Answers are used up in order: with true, false queued, a third call finds the queue empty
    // and gets false.
    if (!jawaban.empty()) {
        ya = jawaban.front();
        jawaban.pop_front();
    }
    co_return ya;
}

QCoro::Task<> Palsu::info(QWidget*, QString judul, QString isi)
{
    tercatat.push_back({QStringLiteral("info"), judul, isi});
    co_return;
}

} // namespace dialog_desktop

#include "dialog_desktop.moc"
