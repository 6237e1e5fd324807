#include "platform/secure_store.h"

#include <qcorosignal.h>
#include <qt6keychain/keychain.h>

#include <memory>

namespace {

const QString kNamaLayanan = QStringLiteral("Kasora");

// Jobs are deleted with deleteLater so that a job is never destroyed inside its own signal.
struct HapusNanti {
    void operator()(QKeychain::Job* job) const { job->deleteLater(); }
};
template <class J> using JobPtr = std::unique_ptr<J, HapusNanti>;

template <class J> JobPtr<J> buatJob(const QString& kunci)
{
    JobPtr<J> job(new J(kNamaLayanan));
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(kunci);
    return job;
}

// What went wrong, for the user; never holds the secret.
QString pesanGagal(const QKeychain::Job& job)
{
    const QString rinci = job.errorString();
    return rinci.isEmpty() ? QStringLiteral("Penyimpanan kredensial tidak bisa dipakai")
                           : QStringLiteral("Penyimpanan kredensial tidak bisa dipakai: ") + rinci;
}

class SecureStoreKeychain final : public SecureStore {
public:
    QCoro::Task<Hasil> baca(QString kunci) override
    {
        auto job = buatJob<QKeychain::ReadPasswordJob>(kunci);
        job->start();
        co_await qCoro(job.get(), &QKeychain::Job::finished);
        switch (job->error()) {
        case QKeychain::NoError:
            co_return Hasil{Hasil::Status::Ada, job->textData(), {}};
        case QKeychain::EntryNotFound:
            co_return Hasil{Hasil::Status::TidakAda, {}, {}};
        default:
            co_return Hasil{Hasil::Status::Gagal, {}, pesanGagal(*job)};
        }
    }

    QCoro::Task<QString> tulis(QString kunci, QString nilai) override
    {
        auto job = buatJob<QKeychain::WritePasswordJob>(kunci);
        job->setTextData(nilai);
        job->start();
        co_await qCoro(job.get(), &QKeychain::Job::finished);
        co_return job->error() == QKeychain::NoError ? QString() : pesanGagal(*job);
    }

    QCoro::Task<QString> hapus(QString kunci) override
    {
        auto job = buatJob<QKeychain::DeletePasswordJob>(kunci);
        job->start();
        co_await qCoro(job.get(), &QKeychain::Job::finished);
        // Nothing to delete is not a failure.
        const auto e = job->error();
        co_return e == QKeychain::NoError || e == QKeychain::EntryNotFound ? QString() : pesanGagal(*job);
    }
};

} // namespace

namespace secure_store {
std::unique_ptr<SecureStore> buatKeychain()
{
    return std::make_unique<SecureStoreKeychain>();
}
} // namespace secure_store
