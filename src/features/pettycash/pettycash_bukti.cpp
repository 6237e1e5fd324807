/*
 * Shows the receipt photos of one ledger line in a sheet and carries out adding and deleting them.
 * The sheet keeps its own copy of the rows and only emits signals; the pot view's coroutines talk
 * to the controller. A delete runs while the sheet stays open and then removes the row from it,
 * whereas an add closes the sheet first and starts the photo picker afterwards. Both end in a
 * reload of the pot when they succeed. Screen and sheet can each vanish during a wait, so the
 * coroutines hold them in QPointer and test them after resuming.
 */
#include "features/pettycash/pettycash_bukti.h"

#include "core/hasil_aksi.h"
#include "core/layanan.h"
#include "features/pettycash/pettycash_detail_screen.h"
#include "features/pettycash/pettycash_provider.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/pilih_foto.h"
#include "shared/widgets/snackbar_hasil.h"

#include "shared/ikon.h"
#include "shared/warna.h"
#include "shared/widgets/foto_terproteksi.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tombol.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

using teks_label::abu;
using teks_label::teks;

// Builds an empty column only. The caller connects the signals and then calls gambar() for the
// first drawing.
LembarBukti::LembarBukti(ApiClient& api, AksiBerjalan& berjalan, std::function<QString(const QString&)> kunci,
                         std::vector<Json> baris, QWidget* parent)
    : QWidget(parent)
    , api_(api)
    , berjalan_(berjalan)
    , kunci_(std::move(kunci))
    , baris_(std::move(baris))
{
    setObjectName(QStringLiteral("lembarBukti"));
    setMinimumWidth(420);
    kolom_ = new QVBoxLayout(this);
    kolom_->setContentsMargins(0, 0, 0, 0);
    kolom_->setSpacing(10);
}

void LembarBukti::buang(const QString& id)
{
    // Both sides of the comparison come from json::teks, since _hapusBukti passes the id through
    // it too, so it does not matter whether the server sent the id as a number or as text. An id
    // that is not in the list just causes a redraw.
    baris_.erase(std::remove_if(baris_.begin(), baris_.end(), [&](const Json& b) { return json::teks(b, "id") == id; }),
                 baris_.end());
    gambar();
}

void LembarBukti::gambar()
{
    // takeAt hands the layout item over to us, so it is deleted here, but the widget still belongs
    // to this sheet and needs its own deletion. deleteLater leaves a button alive until control
    // returns to the event loop, in case one of its signals is still being handled.
    while (QLayoutItem* it = kolom_->takeAt(0)) {
        if (QWidget* w = it->widget())
            w->deleteLater();
        delete it;
    }
    if (baris_.empty()) {
        auto* k = teks(QStringLiteral("Belum ada foto bukti."), 14, 400, abu());
        k->setObjectName(QStringLiteral("kosongBukti"));
        kolom_->addWidget(k);
    }
    for (const Json& b : baris_) {
        auto* baris = new QWidget;
        baris->setObjectName(QStringLiteral("barisBukti"));
        auto* h = new QHBoxLayout(baris);
        h->setContentsMargins(0, 0, 0, 0);
        auto* foto = new FotoTerproteksi(api_, json::teks(b, "url"), 120);
        foto->setObjectName(QStringLiteral("fotoBukti"));
        foto->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        h->addWidget(foto, 1);
        auto* hapus = tombol::ikon(QStringLiteral("delete"), QStringLiteral("Hapus foto"));
        hapus->setObjectName(QStringLiteral("tombolHapusBukti"));
        hapus->setIcon(ikon::icon(u"delete", theme::c(theme::warna::galat), 22));
        // The id is copied into the click handler as Json, keeping its original type for the
        // signal. A pointer into baris_ would dangle once buang() erases rows. A row without an id
        // yields a null value.
        const Json* id = json::ambil(b, "id");
        const Json nilaiId = id ? *id : Json();
        QObject::connect(hapus, &QToolButton::clicked, this, [this, nilaiId] { emit hapusDiminta(nilaiId); });
        // The key must be the one _hapusBukti runs under; both come from kunciBukti with the id as
        // text. With different keys the button would stay enabled during the delete.
        berjalan_.ikat(hapus, kunci_(json::teks(nilaiId)));
        h->addWidget(hapus, 0, Qt::AlignVCenter);
        kolom_->addWidget(baris);
    }
    auto* tambah =
        tombol::buat(QStringLiteral("Tambah Foto Baru"), tombol::Gaya::Outlined, QStringLiteral("add_a_photo"));
    tambah->setObjectName(QStringLiteral("tombolTambahFoto"));
    QObject::connect(tambah, &QPushButton::clicked, this, [this] { emit tambahDiminta(); });
    kolom_->addWidget(tambah);
}

// The pot view's receipt operations: the "Foto Bukti" sheet of a line, deleting one receipt, adding a photo.

QCoro::Task<> PettyCashDetailScreen::_bukaDaftarBukti(QString idBaris)
{
    if (idBaris.isEmpty())
        co_return;
    QPointer<PettyCashDetailScreen> diri(this);
    const Json reply = co_await pc_.daftarBukti(idBaris);
    if (!diri)
        co_return;
    if (const auto galat = hasil_aksi::galat(reply, QStringLiteral("Gagal memuat bukti"))) {
        kabar(*galat, false);
        co_return;
    }
    std::vector<Json> rows;
    // Entries that are not objects are left out, because the sheet looks up "url" and "id" in each
    // row.
    for (const Json& r : json::larik(reply, "data"))
        if (r.is_object())
            rows.push_back(r);
    auto* panel = new dialog_kit::Panel(this, QStringLiteral("Foto Bukti"), dialog_kit::Bentuk::Lembar);
    panel->setObjectName(QStringLiteral("lembarFotoBukti"));
    auto* lembar = new LembarBukti(
        layanan_.apiClient(), berjalan_, [this](const QString& id) { return kunciBukti(id); }, std::move(rows));
    // A delete can still be waiting when the user closes the sheet, so the handler passes a
    // guarded pointer instead of the raw one.
    QPointer<LembarBukti> pl(lembar);
    connect(lembar, &LembarBukti::hapusDiminta, this, [this, pl](const Json& id) { _hapusBukti(pl, id); });
    // The add button only closes the sheet with the result "tambah"; the coroutine below picks
    // that up and opens the picker once the sheet is gone.
    connect(lembar, &LembarBukti::tambahDiminta, panel, [panel] { panel->tutup(QStringLiteral("tambah")); });
    lembar->gambar();
    panel->isi()->addWidget(lembar);
    auto tugas2 = dialog_kit::tampilkan(panel);
    const QVariant hasil = co_await std::move(tugas2);
    if (!diri)
        co_return;
    if (hasil.toString() == QLatin1String("tambah"))
        co_await _tambahBukti(idBaris);
}

namespace {

// Asks, then deletes one receipt; nothing when the user declines.
QCoro::Task<std::optional<HasilAksi>> tanyaHapusBukti(QPointer<QWidget> konteks, PettyCashController* pc, QString id)
{
    auto tanya = dialog_kit::konfirmasiHapus(konteks, QStringLiteral("Hapus Foto?"), QString());
    const bool ya = co_await std::move(tanya);
    // Nothing is sent when the user says no, nor when the widget under the question was destroyed
    // while it was open.
    if (!konteks || !ya)
        co_return std::nullopt;
    auto kirim = aksi_kit::dariGalat(pc->hapusBukti(id));
    co_return co_await std::move(kirim);
}

// Uploads a picked photo for a ledger line.
QCoro::Task<HasilAksi> kirimBuktiBaris(PettyCashController* pc, QString idBaris, QString path)
{
    try {
        auto kirim = pc->uploadBukti(idBaris, path);
        co_return HasilAksi::dari(co_await std::move(kirim));
    } catch (const std::exception&) {
        // Nothing was sent or queued: either the photo went away after it was read, or it (or the item) could not
        // be written into the offline queue.
        co_return HasilAksi::gagal(QFile(path).open(QIODevice::ReadOnly)
                                       ? QStringLiteral("Bukti gagal disimpan ke antrean offline, coba lagi nanti")
                                       : QStringLiteral("Foto tidak bisa dibaca, pilih foto lain"));
    }
}

// Picks a photo and uploads it for a ledger line (a photo that can no longer be read is refused first); nothing
// when no photo was picked.
QCoro::Task<std::optional<HasilAksi>> pilihUnggahBukti(QPointer<QWidget> layar, PettyCashController* pc,
                                                       QString idBaris)
{
    // The callback runs after the picking, so it holds the controller pointer and a copy of the
    // line id and does not refer to the screen.
    pilih_foto::KirimFoto kirim = [pc, idBaris](pilih_foto::FotoTerbaca f) {
        return kirimBuktiBaris(pc, idBaris, f.file.path);
    };
    auto tugas = pilih_foto::unggah(layar, std::move(kirim));
    co_return co_await std::move(tugas);
}

} // namespace

// Deletes one receipt for the sheet: confirmation, "hapus-bukti", then the sheet's list and the pot view.
QCoro::Task<> PettyCashDetailScreen::_hapusBukti(QPointer<LembarBukti> lembar, Json id)
{
    const QString idTeks = json::teks(id);
    // The question is placed over the sheet while that exists, otherwise over the pot view.
    QPointer<QWidget> konteks = lembar ? static_cast<QWidget*>(lembar) : static_cast<QWidget*>(this);
    PettyCashController* pc = &pc_;
    QPointer<PettyCashDetailScreen> layar(this);
    // Goes to the kit directly because jalankan returns no outcome, and the outcome decides here
    // whether the receipt leaves the sheet.
    const auto hasil = co_await aksi_kit::jalankanTanya(
        this, berjalan_, kunciBukti(idTeks), [konteks, pc, idTeks] { return tanyaHapusBukti(konteks, pc, idTeks); },
        QString());
    // No value means the user declined. In that case, as after a failure, the sheet keeps the
    // receipt.
    if (!hasil || !hasil->ok())
        co_return;
    if (lembar)
        lembar->buang(idTeks);
    if (layar)
        co_await layar->_muat();
}

QCoro::Task<> PettyCashDetailScreen::_tambahBukti(QString idBaris)
{
    if (idBaris.isEmpty())
        co_return;
    QPointer<QWidget> layar(this);
    PettyCashController* pc = &pc_;
    // The key names the line, as a new photo has no receipt id yet. Uploads to two different lines
    // therefore do not block each other, while a second one to the same line does nothing.
    co_await jalankan(
        kunciBaris(idBaris) + QStringLiteral(":unggah"),
        [layar, pc, idBaris] { return pilihUnggahBukti(layar, pc, idBaris); },
        QStringLiteral("Bukti berhasil diunggah"));
}
