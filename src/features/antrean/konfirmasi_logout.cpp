/*
 * Guards the sign-out with a check of the offline queue: with nothing waiting it signs out at
 * once, otherwise it asks and then sends, discards or stops. A button wired by sambung calls the
 * two-argument logoutDenganKonfirmasi, which supplies the real sign-out, and the three-argument
 * one runs tanyaLaluKeluar under kKunci. The run passes through several waits, so the widget
 * travels as a QPointer and is tested after them, while Layanan travels as a plain pointer and
 * must outlive the run.
 */
#include "features/antrean/konfirmasi_logout.h"

#include "core/antrean/antrean_store.h"
#include "core/antrean/antrean_sync_service.h"
#include "core/keluar.h"
#include "core/layanan.h"
#include "core/session.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/spinner.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tombol.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace konfirmasi_logout {

namespace {

const QRgb kOranye = theme::warna::statusOranyeTua;

// Asks the store afresh at each call: once before the question and again after a send, whose
// success is judged by this count alone.
int hitungMenunggu(Layanan& layanan)
{
    return layanan.antreanStore().jumlahMenungguSesi(layanan.session());
}

QCoro::Task<> logoutAuth(Layanan* layanan)
{
    co_await keluar::keluar(*layanan);
}

QCoro::Task<> tanyaLaluKeluar(QPointer<QWidget> konteks, Layanan* layanan, Logout logout);

} // namespace

QString pesanKonfirmasi(int jumlah)
{
    return QStringLiteral("Ada ") + QString::number(jumlah) +
           QStringLiteral(" data yang belum sempat dikirim ke server (masih menunggu koneksi). Kalau logout sekarang "
                          "tanpa dikirim dulu, data itu TIDAK otomatis terkirim kalau akun lain login berikutnya di HP "
                          "ini.");
}

QCoro::Task<> logoutDenganKonfirmasi(QWidget* konteks, Layanan& layanan)
{
    Layanan* l = &layanan;
    co_await logoutDenganKonfirmasi(konteks, layanan, [l] { return logoutAuth(l); });
}

QCoro::Task<> logoutDenganKonfirmasi(QWidget* konteks, Layanan& layanan, Logout logout)
{
    // Every way out (the dashboard's and the approval inbox's buttons, the menu) shares one key for the run, so
    // a second press while the question is open or the sign-out's post runs sends nothing.
    Layanan* l = &layanan;
    // The widget can be destroyed while the task waits; the QPointer then turns null where a raw
    // pointer would dangle.
    QPointer<QWidget> k(konteks);
    // The lambda is no coroutine itself: it hands its captures to tanyaLaluKeluar by value, so the
    // question keeps its own copies even after the lambda is gone.
    auto tugas = aksi_kit::buka(aksi_kit::berjalan(layanan), QString::fromLatin1(kKunci),
                                [k, l, logout = std::move(logout)] { return tanyaLaluKeluar(k, l, logout); });
    co_await std::move(tugas);
}

void sambung(QAbstractButton* tombol, QWidget* konteks, Layanan& layanan)
{
    if (!tombol)
        return;
    aksi_kit::berjalan(layanan).ikat(tombol, QString::fromLatin1(kKunci));
    QPointer<QWidget> k(konteks);
    Layanan* l = &layanan;
    // The button is the connection's context, so the connection ends with it; konteks may go
    // earlier, which k catches. The returned task is dropped, and a QCoro task runs on without its
    // handle.
    QObject::connect(tombol, &QAbstractButton::clicked, tombol, [k, l] {
        if (k)
            logoutDenganKonfirmasi(k, *l);
    });
}

namespace {

QCoro::Task<> tanyaLaluKeluar(QPointer<QWidget> konteks, Layanan* l, Logout logout)
{
    Layanan& layanan = *l;
    // Read before the first wait, so a discard concerns the user who was asked, whatever the
    // session holds afterwards.
    const std::optional<QString> user = layanan.session().namaUser();
    const int jumlah = hitungMenunggu(layanan);
    if (jumlah > 0) {
        auto* panel = new dialog_kit::Panel(konteks, QString::fromUtf8(kJudul), dialog_kit::Bentuk::Dialog);
        panel->setObjectName(QStringLiteral("dialogKonfirmasiLogout"));
        // A stray click beside it must not decide about unsent data; "Batal" and Esc close it.
        panel->setTutupKlikLuar(false);
        auto* teks = new LabelTeks(pesanKonfirmasi(jumlah));
        teks->setTextFormat(Qt::PlainText);
        teks->setWordWrap(true);
        panel->isi()->addWidget(teks);
        panel->tambahTombol(tombol::buat(QStringLiteral("Batal"), tombol::Gaya::Text), QStringLiteral("batal"));
        auto* buang = tombol::buat(QStringLiteral("Buang & Logout"), tombol::Gaya::Text);
        buang->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::warna::galat)));
        panel->tambahTombol(buang, QStringLiteral("buang"));
        panel->tambahTombol(tombol::buat(QStringLiteral("Kirim Dulu"), tombol::Gaya::Filled), QStringLiteral("kirim"));
        const QString pilihan = (co_await dialog_kit::tampilkan(panel)).toString();
        // Only the two ids go on; "batal" or any other result ends the run with the queue
        // untouched and the user still signed in.
        if (!konteks || (pilihan != QLatin1String("kirim") && pilihan != QLatin1String("buang")))
            co_return;

        auto& sync = layanan.kontroler<AntreanSyncService>();
        if (pilihan == QLatin1String("kirim")) {
            QPointer<dialog_kit::Panel> putar = new dialog_kit::Panel(konteks, QString(), dialog_kit::Bentuk::Dialog);
            auto* baris = new QHBoxLayout;
            baris->addWidget(new Spinner(28, 3));
            baris->addSpacing(16);
            baris->addWidget(new LabelTeks(QStringLiteral("Mengirim data tertunda...")), 1);
            putar->isi()->addLayout(baris);
            putar->setSibuk(true); // neither a tap outside nor Esc closes it
            putar->tampil();
            co_await sync.sinkronkan();
            if (putar) {
                putar->setSibuk(false);
                putar->tutup(QVariant());
            }
            if (!konteks)
                co_return;
            // With 3 waiting and 2 sent, 1 is left and the sign-out stops here; only 0 goes on to
            // logout.
            const int sisa = hitungMenunggu(layanan);
            if (sisa > 0) {
                message_bar::tampilkan(konteks,
                                       QStringLiteral("Masih ada ") + QString::number(sisa) +
                                           QStringLiteral(" data belum terkirim (cek layar Antrean Offline). Logout "
                                                          "dibatalkan."),
                                       theme::c(kOranye));
                co_return;
            }
        } else if (user) {
            co_await sync.buangSemuaMenunggu(*user);
        }
        // Needed for the discard, whose wait can also outlast the widget; the send has made this
        // test already.
        if (!konteks)
            co_return;
    }
    co_await logout();
}

} // namespace

} // namespace konfirmasi_logout
