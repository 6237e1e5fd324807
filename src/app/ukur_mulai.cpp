#include "app/ukur_mulai.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>

namespace ukur_mulai {

namespace {

bool dilaporkan = false;
bool catPertama = false; // the first paint was seen
bool siap = false;       // start-up said it is ready (laporSiap)

// KASORA_UKUR_MULAI=siap reports when start-up is ready (the queue open, input taken) instead of at the first paint.
bool sampaiSiap()
{
    return qEnvironmentVariable("KASORA_UKUR_MULAI") == QLatin1String("siap");
}

// KASORA_UKUR_SMAPS=<file>: the memory map at the report is copied to <file>.<application name>, to see
// what makes up the resident memory (bench/startup/ukur.sh says how to compare two).
void salinPetaMemori()
{
    if (!qEnvironmentVariableIsSet("KASORA_UKUR_SMAPS"))
        return;
    QFile peta(QStringLiteral("/proc/self/smaps"));
    QFile salinan(qEnvironmentVariable("KASORA_UKUR_SMAPS") + u'.' + QCoreApplication::applicationName());
    if (peta.open(QIODevice::ReadOnly) && salinan.open(QIODevice::WriteOnly | QIODevice::Truncate))
        salinan.write(peta.readAll());
}

void lapor()
{
    if (dilaporkan)
        return;
    const auto ns =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    std::printf("KASORA_UKUR_MULAI waktu_ns=%lld vmrss_kb=%lld\n", static_cast<long long>(ns), vmRssKb());
    std::fflush(stdout);
    salinPetaMemori();
    dilaporkan = true;
    QCoreApplication::quit();
}

// Watches every paint of the application: a window whose area is covered by opaque children gets
// no paint of its own, so the first paint of any widget inside it counts.
class PengamatCat final : public QObject {
public:
    explicit PengamatCat(QWidget* jendela)
        : QObject(jendela ? static_cast<QObject*>(jendela) : QCoreApplication::instance())
        , jendela_(jendela)
    {
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Paint || sudah_ || !o->isWidgetType())
            return false;
        // The root may sit inside a window made around it after the hook was set: compare
        // with the window that holds the root now.
        if (jendela_ && static_cast<QWidget*>(o)->window() != jendela_->window())
            return false;
        sudah_ = true;
        // After this paint pass (the other widgets included) has been drawn and flushed.
        QTimer::singleShot(0, this, [] {
            catPertama = true;
            if (!sampaiSiap() || siap)
                lapor();
        });
        return false;
    }

private:
    QWidget* jendela_;
    bool sudah_ = false;
};

} // namespace

long long statusKb(const char* nama)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray awalan = QByteArray(nama) + ':';
    for (const QByteArray& baris : f.readAll().split('\n')) {
        if (baris.startsWith(awalan))
            return baris.mid(awalan.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

long long vmRssKb()
{
    return statusKb("VmRSS");
}

void pasangJikaDiminta(QWidget& jendela)
{
    if (!qEnvironmentVariableIsSet("KASORA_UKUR_MULAI"))
        return;
    QCoreApplication::instance()->installEventFilter(new PengamatCat(&jendela));
}

void laporSiap()
{
    if (!qEnvironmentVariableIsSet("KASORA_UKUR_MULAI"))
        return;
    siap = true;
    if (sampaiSiap() && catPertama)
        lapor();
}

bool sudahDilaporkan()
{
    return dilaporkan;
}

void pasangJikaDiminta()
{
    if (!qEnvironmentVariableIsSet("KASORA_UKUR_MULAI"))
        return;
    QCoreApplication::instance()->installEventFilter(new PengamatCat(nullptr));
}

} // namespace ukur_mulai
