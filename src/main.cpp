// Kasora: the finance desktop client. Starts the shared services in order, then the window.
#include "app/mulai.h"
#include "app/qor_finance_app.h"
#include "app/satu_jalan.h"
#include "app/ukur_mulai.h"
#include "core/jaringan.h"
#include "desktop/desktop_shell.h"

#include <QApplication>
#include <qcorotask.h>

int main(int argc, char** argv)
{
    mulai::awalProses();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kasora"));

    // The window is shown during start-up (the queue opens after its first paint), so it may be painted
    // before start-up returns here.
    // A second start brings the running window forward and ends here.
    const QString saluran = satu_jalan::namaBawaan();
    if (satu_jalan::mintaYangBerjalan(saluran))
        return 0;

    ukur_mulai::pasangJikaDiminta();
    mulai::Hasil hasil = QCoro::waitFor(mulai::siapkan(mulai::bahanSistem(), QApplication::arguments()));
    if (!hasil.program)
        return mulai::gagal(hasil.galat, mulai::kotakPesanSistem());
    ukur_mulai::laporSiap();
    if (ukur_mulai::sudahDilaporkan())
        return 0;

    QorFinanceApp& root = *hasil.program->app;
    if (!hasil.program->desktop) // the desktop shows its own window unless started in the tray
        root.show();
    // The network module loads on a thread of its own now that the window stands; the channel for later starts
    // opens as soon as it is there (until then a later start finds the offline queue held and says so).
    jaringan::muatDiLatar();
    jaringan::setelahDimuat(&app, [saluran, &root, &app](jaringan::Modul&) {
        satu_jalan::dengarkan(
            saluran,
            [&root] {
                if (DesktopShell* shell = root.shell()) {
                    shell->tampilkan();
                    return;
                }
                root.show();
                root.raise();
                root.activateWindow();
            },
            &app);
    });
    const int kode = QApplication::exec();
    hasil.program.reset();
    return kode;
}
