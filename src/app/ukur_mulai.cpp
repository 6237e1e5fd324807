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
// When the first paint pass ended (wall clock, ns) and the resident memory then; 0 until then.
long long waktuCatNs = 0;
long long rssCatKb = -1;

long long sekarangNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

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
    // The first paint is reported as it ended, not as late as this call: start-up goes on in the same turn.
    const bool saatCat = !sampaiSiap() && waktuCatNs != 0;
    std::printf("KASORA_UKUR_MULAI waktu_ns=%lld vmrss_kb=%lld\n", saatCat ? waktuCatNs : sekarangNs(),
                saatCat ? rssCatKb : vmRssKb());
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
        // The first posted call delivered after the paint pass (this watcher's own below, or one that start-up
        // queued before it) marks the end of the pass.
        if (sudah_ && waktuCatNs == 0 && e->type() == QEvent::MetaCall) {
            waktuCatNs = sekarangNs();
            rssCatKb = vmRssKb();
            return false;
        }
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
