#include "platform/secure_store.h"

#include <qcorofuture.h>
#include <qt6keychain/keychain.h>

#include <QCoreApplication>
#include <QPromise>
#include <QThread>

#include <memory>

namespace {

const QString kNamaLayanan = QStringLiteral("Kasora");

// The keychain's thread, one for the whole run and stopped when the application ends: QtKeychain queues its jobs
// in an object of the thread that first used it, so jobs started on any later thread would never be run.
QThread* gUtas = nullptr;

void hentikanUtas()
{
    if (!gUtas)
        return;
    gUtas->quit();
    gUtas->wait();
    delete gUtas;
    gUtas = nullptr;
}

// Made on first use, from the application's thread (where the stores are made).
QThread* utasKeychain()
{
    if (!gUtas) {
        gUtas = new QThread;
        gUtas->setObjectName(QStringLiteral("kasora-keychain"));
        gUtas->start();
        qAddPostRoutine(&hentikanUtas);
    }
    return gUtas;
}

// What went wrong, for the user; never holds the secret.
QString pesanGagal(const QKeychain::Job& job)
{
    const QString rinci = job.errorString();
    return rinci.isEmpty() ? QStringLiteral("Penyimpanan kredensial tidak bisa dipakai")
                           : QStringLiteral("Penyimpanan kredensial tidak bisa dipakai: ") + rinci;
}

// The keychain's jobs run on the keychain's thread: loading the Secret Service library and the round trips to its
// daemon then never wait for the window thread, so a read started early runs while the window is made and
// painted. The caller's coroutine resumes on its own thread.
class SecureStoreKeychain final : public SecureStore {
public:
    SecureStoreKeychain()
        : pekerja_(new QObject)
    {
        pekerja_->moveToThread(utasKeychain());
    }

    ~SecureStoreKeychain() override
    {
        // The store's jobs are children of its worker, deleted on the keychain's thread with it; a caller still
        // waiting is told the store was closed.
        pekerja_->deleteLater();
    }

    QCoro::Task<Hasil> baca(QString kunci) override
    {
        return jalankan<QKeychain::ReadPasswordJob>(
            std::move(kunci), [](QKeychain::ReadPasswordJob&) {},
            [](const QKeychain::ReadPasswordJob& job) {
                switch (job.error()) {
                case QKeychain::NoError:
                    return Hasil{Hasil::Status::Ada, job.textData(), {}};
                case QKeychain::EntryNotFound:
                    return Hasil{Hasil::Status::TidakAda, {}, {}};
                default:
                    return Hasil{Hasil::Status::Gagal, {}, pesanGagal(job)};
                }
            },
            Hasil{Hasil::Status::Gagal, {}, kPesanBerhenti});
    }

    QCoro::Task<QString> tulis(QString kunci, QString nilai) override
    {
        return jalankan<QKeychain::WritePasswordJob>(
            std::move(kunci), [nilai](QKeychain::WritePasswordJob& job) { job.setTextData(nilai); },
            [](const QKeychain::WritePasswordJob& job) {
                return job.error() == QKeychain::NoError ? QString() : pesanGagal(job);
            },
            kPesanBerhenti);
    }

    QCoro::Task<QString> hapus(QString kunci) override
    {
        return jalankan<QKeychain::DeletePasswordJob>(
            std::move(kunci), [](QKeychain::DeletePasswordJob&) {},
            [](const QKeychain::DeletePasswordJob& job) {
                // Nothing to delete is not a failure.
                const auto e = job.error();
                return e == QKeychain::NoError || e == QKeychain::EntryNotFound ? QString() : pesanGagal(job);
            },
            kPesanBerhenti);
    }

private:
    inline static const QString kPesanBerhenti = QStringLiteral("Penyimpanan kredensial sudah ditutup");

    // Makes a job J for kunci on the keychain's thread (siapkan fills it in), runs it and answers jawab(job) once it
    // finished. A job that never answers, because the store was closed first, gives gagal.
    template <class J, class Siapkan, class Jawab, class T>
    QCoro::Task<T> jalankan(QString kunci, Siapkan siapkan, Jawab jawab, T gagal)
    {
        // The answer is written on the keychain's thread before the promise finishes, and read here only after
        // the future reports it finished. Only the job holds the promise: dropped unanswered, it is cancelled.
        auto nilai = std::make_shared<T>(std::move(gagal));
        auto janji = std::make_shared<QPromise<void>>();
        janji->start();
        const QFuture<void> selesai = janji->future();
        QObject* induk = pekerja_;
        QMetaObject::invokeMethod(pekerja_, [induk, kunci, siapkan, jawab, nilai, janji] {
            auto* job = new J(kNamaLayanan, induk);
            job->setAutoDelete(false);
            job->setInsecureFallback(false);
            job->setKey(kunci);
            siapkan(*job);
            QObject::connect(job, &QKeychain::Job::finished, job, [job, jawab, nilai, janji] {
                *nilai = jawab(*job);
                janji->finish();
                job->deleteLater();
            });
            job->start();
        });
        janji.reset();
        co_await selesai;
        co_return std::move(*nilai);
    }

    QObject* pekerja_;
};

} // namespace

namespace secure_store {
std::unique_ptr<SecureStore> buatKeychain()
{
    return std::make_unique<SecureStoreKeychain>();
}
} // namespace secure_store
