// A transaction's actions on the toll-card transactions page: its sheet, receipts shown and uploaded. They run under
// the row's key (aksi_kit::sambung on its button), and their outcomes show through the kit (amber when queued).
#include "features/etoll/etoll_transaksi_screen.h"

#include "core/hasil_aksi.h"
#include "core/layanan.h"
#include "features/etoll/etoll_provider.h"
#include "features/etoll/etoll_transaksi_form.h"
#include "features/profil/profil_ringkas.h"
#include "shared/format.h"
#include "shared/navigasi.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/daftar_kartu.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/foto_terproteksi.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/kolom_tanggal.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/pilih_foto.h"
#include "shared/widgets/sertifikat_pdf.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tombol.h"
#include "shared/widgets/tombol_melayang.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>
#include <utility>

namespace {

// The row-actions sheet's title: the transaction's title and its time.
QString judulTransaksiSheet(const Json& baris)
{
    return etoll::judulTransaksi(baris);
}

} // namespace

// Shows the sheet for one row and carries out the choice made there. A button does no work itself:
// it closes the panel with a short text, and the code after the await reads that text. The row
// comes in by value, so the coroutine keeps its own copy while the sheet is open, even if the list
// is reloaded meanwhile.
QCoro::Task<> EtollTransaksiScreen::_aksi(Json baris)
{
    // The page can be closed and deleted while a sheet or question is open, so this pointer is
    // checked after those awaits before any member is touched.
    QPointer<EtollTransaksiScreen> self(this);
    const qint64 id = json::bulat(baris, "id");
    const Json struk = json::larik(baris, "struk");
    auto* panel = new dialog_kit::Panel(this, judulTransaksiSheet(baris), dialog_kit::Bentuk::Lembar);
    panel->setObjectName(QStringLiteral("aksiTransaksi"));
    // The position in struk goes into the button's closing text. The second receipt gets i = 1, so
    // its delete button closes the panel with "hapus:1", which is read back below as struk[1].
    int i = 0;
    for (const Json& s : struk) {
        auto* barisStruk = new QWidget;
        auto* h = new QHBoxLayout(barisStruk);
        h->setContentsMargins(0, 0, 0, 0);
        QString bawah =
            json::teks(s, "diunggahOleh") + QStringLiteral(" · ") + etoll::enamBelas(json::teks(s, "diunggahAt"));
        const QString catatan = json::teks(s, "catatan");
        if (!catatan.isEmpty())
            bawah += QStringLiteral(" · ") + catatan;
        auto* lihat = tombol::buat(QStringLiteral("Struk #") + json::teks(s, "id") + QStringLiteral(" · ") +
                                       json::teks(s, "statusLabel") + QLatin1Char('\n') + bawah,
                                   tombol::Gaya::Text, QStringLiteral("receipt"));
        lihat->setObjectName(QStringLiteral("tombolLihatStruk"));
        connect(lihat, &QPushButton::clicked, panel, [panel, i] { panel->tutup(QStringLiteral("lihat:%1").arg(i)); });
        h->addWidget(lihat, 1);
        // A receipt with status TERVERIFIKASI can still be viewed but gets no delete button, and
        // neither does any receipt when the last reply does not allow writing.
        if (bolehTulis() && json::teks(s, "status") != QLatin1String("TERVERIFIKASI")) {
            auto* hapus = tombol::ikon(QStringLiteral("delete"), QStringLiteral("Hapus struk"));
            hapus->setObjectName(QStringLiteral("tombolHapusStruk"));
            connect(hapus, &QToolButton::clicked, panel,
                    [panel, i] { panel->tutup(QStringLiteral("hapus:%1").arg(i)); });
            h->addWidget(hapus);
        }
        panel->isi()->addWidget(barisStruk);
        ++i;
    }
    // The closing texts given here have no colon, which keeps "hapus" for the whole transaction
    // apart from "hapus:<n>" for one receipt. A new action needs a text that does not begin with
    // "lihat:" or "hapus:".
    if (bolehTulis()) {
        auto tambah = [panel](const QString& teks, const QString& ikon, const QString& nilai, const QString& nama) {
            auto* b = tombol::buat(teks, tombol::Gaya::Text, ikon);
            b->setObjectName(nama);
            QObject::connect(b, &QPushButton::clicked, panel, [panel, nilai] { panel->tutup(nilai); });
            panel->isi()->addWidget(b);
            return b;
        };
        tambah(QStringLiteral("Unggah struk asli"), QStringLiteral("upload"), QStringLiteral("unggah"),
               QStringLiteral("tombolUnggahStruk"));
        tambah(QStringLiteral("Ubah"), QStringLiteral("edit"), QStringLiteral("ubah"),
               QStringLiteral("tombolUbahTransaksi"));
        // Only a record whose sumber is MANUAL can be deleted from here; other sources still offer
        // the upload and the edit.
        if (json::teks(baris, "sumber") == QLatin1String("MANUAL"))
            tombol::setBahaya(tambah(QStringLiteral("Hapus catatan"), QStringLiteral("delete"), QStringLiteral("hapus"),
                                     QStringLiteral("tombolHapusTransaksi")));
    }
    // Without receipts and without write permission no button was added above, so this line keeps
    // the sheet from being blank.
    if (struk.empty() && !bolehTulis())
        panel->isi()->addWidget(teks_label::teks(QStringLiteral("Belum ada struk."), 13, 400, teks_label::abu()));
    auto tugas = dialog_kit::tampilkan(panel);
    const QString pilihan = (co_await std::move(tugas)).toString();
    // An empty text means the sheet was closed without a choice, so nothing is run.
    if (!self || pilihan.isEmpty())
        co_return;
    if (pilihan.startsWith(QLatin1String("lihat:")) || pilihan.startsWith(QLatin1String("hapus:"))) {
        // The part after the colon is the index, and toInt gives 0 for a text that is no number.
        // The range check protects the array access that follows.
        const int n = pilihan.section(QLatin1Char(':'), 1).toInt();
        if (n < 0 || n >= static_cast<int>(struk.size()))
            co_return;
        const Json& s = struk[static_cast<std::size_t>(n)];
        if (pilihan.startsWith(QLatin1String("lihat:"))) {
            co_await lihatStruk(json::teks(s, "urlGambar"));
            co_return;
        }
        // The write captures the controller, which lives for the whole run, and the receipt's id
        // is read before the call starts, so the request depends neither on the page nor on the
        // local array.
        EtollController* ctrl = &ctrl_;
        auto hapus = aksi_kit::jalankanTanya(
            this, halaman_->berjalan(), kunciTulis(id),
            [ctrl, idStruk = json::bulat(s, "id")] { return aksi_kit::pasti(ctrl->hapusStruk(idStruk)); },
            QStringLiteral("Struk dihapus"), [this] { return _muat(); });
        co_await std::move(hapus);
        co_return;
    }
    if (pilihan == QLatin1String("unggah")) {
        co_await unggah(id);
    } else if (pilihan == QLatin1String("ubah")) {
        co_await _form(baris);
    } else if (pilihan == QLatin1String("hapus")) {
        // Deleting the whole record asks first because it also changes the card's balance. That is
        // also why its follow-up is _segarkanSemua, which reloads the card list too, while
        // deleting a receipt reloads just this page's transactions.
        auto tanya =
            dialog_kit::konfirmasiHapus(this, QStringLiteral("Hapus catatan"),
                                        QStringLiteral("Hapus catatan transaksi tol ini? Saldo kartu dikembalikan."));
        const bool ya = co_await std::move(tanya);
        if (!self || !ya)
            co_return;
        EtollController* ctrl = &ctrl_;
        auto hapus = aksi_kit::jalankanTanya(
            this, halaman_->berjalan(), kunciTulis(id), [ctrl, id] { return aksi_kit::pasti(ctrl->hapus(id)); },
            QStringLiteral("Transaksi dihapus"), [this] { return _segarkanSemua(); });
        co_await std::move(hapus);
    }
}

// For id 42 this gives the row's own key with ":tulis" at its end. Receipt deletion, record
// deletion and upload share it, so they count as the same running action for that transaction.
QString EtollTransaksiScreen::kunciTulis(qint64 id) const
{
    // The row's key is held by its sheet (aksi_kit::sambung) while the sheet's write runs under one of its own.
    return halaman_->kunciAksi(QString::number(id)) + QStringLiteral(":tulis");
}

// Nothing of the page is used after the await, so no check that it still exists is needed here.
QCoro::Task<> EtollTransaksiScreen::lihatStruk(QString alamat)
{
    auto* panel = new dialog_kit::Panel(this, QStringLiteral("Struk"), dialog_kit::Bentuk::Dialog);
    auto* foto = new FotoTerproteksi(layanan_.apiClient(), alamat, 480);
    foto->setObjectName(QStringLiteral("fotoStruk"));
    foto->setMinimumWidth(420);
    panel->isi()->addWidget(foto);
    auto tugas = dialog_kit::tampilkan(panel);
    co_await std::move(tugas);
}

QCoro::Task<> EtollTransaksiScreen::unggah(qint64 id)
{
    // Picked, read and sent as the door's task: a file that is gone or no picture is refused before anything goes.
    EtollController* ctrl = &ctrl_;
    QPointer<QWidget> konteks(this);
    // Called with the picture once it has been read. Base64 holds only ASCII characters, so the
    // Latin-1 conversion to text loses nothing.
    pilih_foto::KirimFoto kirim = [ctrl, id](pilih_foto::FotoTerbaca f) {
        return ctrl->unggahStruk(id, QString::fromLatin1(f.isi.toBase64()));
    };
    auto tugas = aksi_kit::jalankanTanya(
        this, halaman_->berjalan(), kunciTulis(id), [konteks, kirim] { return pilih_foto::unggah(konteks, kirim); },
        QStringLiteral("Struk tersimpan"), [this] { return _muat(); });
    co_await std::move(tugas);
}
