// The asset detail's actions: condition, move, disposal request and its documents.
#include "features/aset/aset_detail_screen.h"

#include "core/hasil_aksi.h"
#include "core/jenis_berkas.h"
#include "core/json_nilai.h"
#include "core/layanan.h"
#include "features/aset/aset_dialog.h"
#include "features/aset/aset_provider.h"
#include "shared/format.h"
#include "shared/ikon.h"
#include "shared/navigasi.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/dokumen_lokal.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/pilih_foto.h"
#include "shared/widgets/spinner.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tile_daftar.h"
#include "shared/widgets/tombol.h"

#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

// The form starts from the condition held in aset_. The callback reads the form when the save
// runs, not when the dialog opens, so it sends what the user last chose.
QCoro::Task<> AsetDetailScreen::_bukaUbahKondisi()
{
    auto* form = new FormKondisi(json::teks(aset_, "kondisi"));
    auto tugas = aksi_kit::jalankanFormHasil(
        this, QStringLiteral("Ubah Kondisi"), form, [this, form] { return simpanKondisi(form->kondisi()); },
        QStringLiteral("Kondisi diubah"));
    co_await std::move(tugas);
}

// The text is taken by value because the coroutine uses it again after the await, when a caller's
// reference might be gone.
QCoro::Task<HasilAksi> AsetDetailScreen::simpanKondisi(QString kondisi)
{
    QPointer<AsetDetailScreen> self(this);
    auto tugas = aksi_kit::dariGalat(controller_.ubahKondisi(kode(), kondisi));
    const HasilAksi hasil = co_await std::move(tugas);
    // The new condition is written into the held row and only the card is redrawn, with no reload.
    // On failure the row keeps its old condition.
    if (self && hasil.ok()) {
        aset_["kondisi"] = json::s(kondisi);
        gambarKartu();
    }
    co_return hasil;
}

// Fetches the active users before building the dialog, since the form takes the list in its
// constructor.
QCoro::Task<> AsetDetailScreen::_bukaPindah()
{
    QPointer<AsetDetailScreen> self(this);
    std::optional<QString> galatUser;
    // The list is kept in users_ for later openings. After a failure, or a reply without rows, it
    // is still empty and the next opening asks again.
    if (users_.empty()) {
        auto tugas = controller_.daftarUserAktif();
        const Json reply = co_await std::move(tugas);
        if (!self)
            co_return;
        galatUser = hasil_aksi::galat(reply, QStringLiteral("Gagal memuat daftar pengguna"));
        if (!galatUser) {
            for (const Json& u : json::larik(reply, "data"))
                if (u.is_object())
                    users_.push_back(u);
        }
    }
    // The dialog opens even when the users could not be loaded: the error goes to the form along
    // with the empty list.
    auto* form = new FormPindah(users_, galatUser);
    auto tugas = aksi_kit::jalankanFormHasil(
        this, QStringLiteral("Pindah Pemegang / Lokasi"), form,
        [this, form] { return simpanPindah(form->catatan(), form->lokasiBaru(), form->pemegangBaruId()); },
        QStringLiteral("Aset dipindahkan"));
    co_await std::move(tugas);
}

// Location and holder are optional and are passed on to the controller as they came from the form.
QCoro::Task<HasilAksi> AsetDetailScreen::simpanPindah(QString keterangan, std::optional<QString> lokasi,
                                                      std::optional<QString> pemegang)
{
    QPointer<AsetDetailScreen> self(this);
    auto tugas = aksi_kit::dariGalat(controller_.ubahPemegangLokasi(keterangan, kode(), lokasi, pemegang));
    const HasilAksi hasil = co_await std::move(tugas);
    // A move also adds to the history, which the held row does not contain, so the page is loaded
    // again instead of patched as in simpanKondisi().
    if (self && hasil.ok())
        _muat();
    co_return hasil;
}

// A successful request closes the detail page with true; a dialog that ends without success leaves
// the page open.
QCoro::Task<> AsetDetailScreen::_bukaAjukanPelepasan()
{
    QPointer<AsetDetailScreen> self(this);
    auto* form = new FormPelepasan;
    auto tugas = aksi_kit::jalankanFormHasil(
        this, QStringLiteral("Ajukan Pelepasan Aset"), form,
        [this, form] { return simpanPelepasan(form->jenisPelepasan(), form->catatan(), form->nilai()); }, QString(),
        dialog_kit::Bentuk::Dialog, QStringLiteral("Ajukan"));
    const bool jadi = co_await std::move(tugas);
    // The pointer is checked first, because finding the navigator needs a screen that still
    // exists.
    if (!self || !jadi)
        co_return;
    if (Navigator* n = navigasi::dari(this))
        n->pop(true);
}

// No member is used after the await, so unlike the other saves this one needs no watch on the
// screen.
QCoro::Task<HasilAksi> AsetDetailScreen::simpanPelepasan(QString jenis, QString keterangan, double nilai)
{
    auto tugas = controller_.ajukanPelepasan(jenis, keterangan, kode(), nilai);
    const Json reply = co_await std::move(tugas);
    HasilAksi hasil = HasilAksi::dari(reply, QStringLiteral("Gagal mengajukan pelepasan"));
    // The reply's "perluApproval" flag decides the wording: set, the request waits for approval;
    // not set, the asset was disposed of at once.
    if (hasil.jenis == HasilAksi::Jenis::Ok)
        hasil.pesan = json::bendera(reply, "perluApproval")
                          ? QStringLiteral("Diajukan, menunggu approval (nilai buku di atas ambang)")
                          : QStringLiteral("Aset langsung dilepas");
    co_return hasil;
}

// Serves both upload buttons: the flag sets the title here and the picker and type check in
// simpanDokumen(). The file is picked only after the form is confirmed.
QCoro::Task<> AsetDetailScreen::_unggahDokumen(bool pdf)
{
    auto* form = new FormUnggah;
    // The outcome names what was stored: a picker left without a file closes the form and says nothing.
    auto tugas = aksi_kit::jalankanFormHasil(
        this, pdf ? QStringLiteral("Unggah PDF") : QStringLiteral("Unggah Foto"), form,
        [this, form, pdf] { return simpanDokumen(pdf, form->kodeJenis(), form->catatan()); }, QString(),
        dialog_kit::Bentuk::Dialog, QStringLiteral("Pilih File"));
    co_await std::move(tugas);
}

// Runs in four steps: pick a file, read it, check its type from the content, then upload. Each
// failure returns a message and stops before the next step.
QCoro::Task<HasilAksi> AsetDetailScreen::simpanDokumen(bool pdf, QString jenis, QString keterangan)
{
    QPointer<AsetDetailScreen> self(this);
    QString path;
    if (pdf) {
        auto pilih = dialog_kit::bukaFile(this, QStringLiteral("Pilih PDF"), QStringLiteral("PDF (*.pdf)"));
        const auto p = co_await std::move(pilih);
        // A cancelled picker counts as success without a message, so it is not reported as an
        // error. The same holds for the photo picker below.
        if (!self || !p)
            co_return HasilAksi::sukses();
        path = *p;
    } else {
        auto pilih = pilih_foto::pilihSumberFoto(this);
        const auto f = co_await std::move(pilih);
        if (!self || !f)
            co_return HasilAksi::sukses();
        path = f->path;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        co_return HasilAksi::gagal(QStringLiteral("Berkas tidak bisa dibaca: ") + file.errorString());
    // The whole file is held in memory, since both the type check and the upload work on its
    // bytes.
    const QByteArray isi = file.readAll();
    file.close();
    // Labelled with the file's own type told from its bytes, whatever its name says.
    const QString mime =
        pdf ? (jenis_berkas::pdf(isi) ? QStringLiteral("application/pdf") : QString()) : jenis_berkas::mimeGambar(isi);
    // An empty type means that the content did not match the button used: a photo renamed to .pdf,
    // for instance, is refused here and never sent.
    if (mime.isEmpty())
        co_return HasilAksi::gagal(pdf ? QStringLiteral("Berkas bukan PDF.")
                                       : QStringLiteral("Berkas bukan foto JPG, PNG atau WEBP."));
    auto tugas = controller_.unggahDokumen(kode(), jenis, keterangan, isi, mime);
    const Json reply = co_await std::move(tugas);
    HasilAksi hasil = HasilAksi::dari(reply, QStringLiteral("Gagal mengunggah"));
    if (hasil.jenis == HasilAksi::Jenis::Ok)
        hasil.pesan = QStringLiteral("Dokumen tersimpan");
    // The reload brings the new document into the list; the outcome is returned even if the screen
    // has closed.
    if (self && hasil.ok())
        _muat();
    co_return hasil;
}

// Downloads the document to a local file first and then opens that file. The row is taken by
// value, because a reload may replace dokumen_ meanwhile.
QCoro::Task<> AsetDetailScreen::_bukaDokumen(Json dok)
{
    QPointer<AsetDetailScreen> self(this);
    auto tugas = controller_.unduhDokumen(json::teks(dok, "url"));
    const dokumen_lokal::Simpanan simpan = co_await std::move(tugas);
    if (!self)
        co_return;
    // Without a path there is nothing to open, so the reason is shown and the coroutine ends.
    if (!simpan.path) {
        message_bar::galat(this, simpan.pesan(QStringLiteral("dokumen")));
        co_return;
    }
    auto buka = dokumen_lokal::bukaDokumenLokal(this, *simpan.path);
    co_await std::move(buka);
}

// Returns nothing when the user declines, which keeps "not done" apart from a failed deletion. It
// does not refresh the list itself: gambarDokumen() passes the reload along when it sets up the
// button.
QCoro::Task<std::optional<HasilAksi>> AsetDetailScreen::_hapusDokumen(Json dok)
{
    QPointer<AsetDetailScreen> self(this);
    auto tanya = dialog_kit::konfirmasiHapus(this, QStringLiteral("Hapus dokumen ini?"), QString());
    const bool ya = co_await std::move(tanya);
    // The question may outlive the screen, so this check must come before controller_ is used.
    if (!self || !ya)
        co_return std::nullopt;
    auto tugas = aksi_kit::dariBalasan(controller_.hapusDokumen(json::bulat(dok, "id")), QStringLiteral("Gagal"));
    co_return co_await std::move(tugas);
}
