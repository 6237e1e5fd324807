// The pot view's activities sheet and form, the allocation "Pilah Dana" and the top-up.
#include "core/hasil_aksi.h"
#include "core/layanan.h"
#include "core/nominal.h"
#include "features/pettycash/pettycash_detail_screen.h"
#include "features/pettycash/pettycash_provider.h"
#include "shared/format.h"
#include "shared/ikon.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/kolom_bulat.h"
#include "shared/widgets/kolom_rupiah_tersimpan.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/pesan_form.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tombol.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <functional>
#include <memory>

namespace {

using teks_label::abu;
using teks_label::teks;

// Manages the pot's activities, divides PNL funds over them and tops up the balance. Each form
// follows one path: a screen method builds the fields and keeps them in a shared struct, the
// dialog's save action runs a simpan function that checks and sends them, and a success reloads
// the pot through _muat(). The activities sheet stays open during edits and deletions, which it
// passes out through callbacks to free coroutines, while adding closes it first. Screen, sheet and
// fields can be destroyed during any wait, so they are held by QPointer and tested again before
// use.
std::vector<Json> barisKegiatan(const Json& reply)
{
    std::vector<Json> rows;
    for (const Json& r : json::larik(reply, "kegiatan"))
        if (r.is_object())
            rows.push_back(r);
    return rows;
}

// The activities sheet's own state: its copy of the list, redrawn after an edit or a deletion.
class LembarKegiatan final : public QWidget {
public:
    explicit LembarKegiatan(std::vector<Json> rows)
        : rows_(std::move(rows))
    {
        setObjectName(QStringLiteral("lembarKegiatan"));
        setMinimumWidth(460);
        auto* v = new QVBoxLayout(this);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(10);
        auto* info = teks(QStringLiteral("Kegiatan hanya rencana anggaran, saldo pot belum berkurang. Uang yang sudah "
                                         "keluar dicatat lewat tombol Belanja; Terpakai, Sisa, dan saldo pot lalu "
                                         "terhitung otomatis."),
                          13, 400,
                          QStringLiteral("QLabel { background: rgba(23,102,214,0.08); color: %1; border-radius: 12px; "
                                         "padding: 10px 12px; }")
                              .arg(theme::css(theme::warna::tinta)));
        info->setObjectName(QStringLiteral("infoKegiatan"));
        v->addWidget(info);
        // The rows have a layout of their own, so gambar() can empty it without touching the info
        // text above or the add button below. It must exist before the first gambar() call.
        kolom_ = new QVBoxLayout;
        kolom_->setSpacing(4);
        v->addLayout(kolom_);
        auto* tambah = tombol::buat(QStringLiteral("Tambah Kegiatan"), tombol::Gaya::Outlined, QStringLiteral("add"));
        tambah->setObjectName(QStringLiteral("tombolTambahKegiatan"));
        QObject::connect(tambah, &QPushButton::clicked, this, [this] {
            if (onTambah)
                onTambah();
        });
        v->addWidget(tambah);
        gambar();
    }
    // The opener sets these after construction, so every click tests its callback first. Rows are
    // passed by value because the receiving coroutine outlives the cards it was called from.
    std::function<void(Json)> onUbah;
    std::function<void(Json)> onHapus;
    std::function<void()> onTambah;

    void ganti(std::vector<Json> rows)
    {
        rows_ = std::move(rows);
        gambar();
    }
    // Drops the row locally without asking the server again, so call it only after the deletion
    // has succeeded. All rows carrying the code go.
    void buang(const QString& kode)
    {
        std::erase_if(rows_, [&](const Json& r) { return json::teks(r, "kode") == kode; });
        gambar();
    }
    const std::vector<Json>& rows() const { return rows_; }

private:
    // Rebuilds the whole list from rows_, so any change to rows_ has to be followed by a call to
    // this.
    void gambar()
    {
        // takeAt() hands the layout item over, so it is deleted here; that does not delete the
        // widget it held, which is released separately. deleteLater() leaves a card alive until
        // the event loop runs, in case one of its buttons is still handling a click.
        while (QLayoutItem* it = kolom_->takeAt(0)) {
            if (QWidget* w = it->widget())
                w->deleteLater();
            delete it;
        }
        // An empty list gets a line of text in place of cards; the loop below then adds nothing.
        if (rows_.empty()) {
            auto* k = teks(QStringLiteral("Belum ada kegiatan."), 14, 400, abu());
            k->setObjectName(QStringLiteral("kosongKegiatan"));
            kolom_->addWidget(k);
        }
        for (const Json& r : rows_) {
            auto* isi = new QWidget;
            auto* h = new QHBoxLayout(isi);
            h->setContentsMargins(16, 10, 8, 10);
            auto* kiri = new QVBoxLayout;
            kiri->setSpacing(2);
            const QString nama = json::teks(r, "nama");
            auto* lNama = teks(nama.isEmpty() ? QStringLiteral("-") : nama, 14, 600);
            lNama->setObjectName(QStringLiteral("namaKegiatan"));
            const Json* anggaran = json::ambil(r, "anggaran");
            const Json* realisasi = json::ambil(r, "realisasi");
            auto* lSub =
                teks(QString::number(json::bulat(r, "peserta")) + QStringLiteral(" peserta · Rencana ") +
                         format::formatRupiah(anggaran ? *anggaran : Json(0)) + QStringLiteral(" · Terpakai ") +
                         format::formatRupiah(realisasi ? *realisasi : Json(0)),
                     12, 400, abu());
            lSub->setObjectName(QStringLiteral("subKegiatan"));
            kiri->addWidget(lNama);
            kiri->addWidget(lSub);
            h->addLayout(kiri, 1);
            auto* ubah = tombol::ikon(QStringLiteral("edit"), QStringLiteral("Ubah kegiatan"));
            ubah->setObjectName(QStringLiteral("tombolUbahKegiatan"));
            auto* hapus = tombol::ikon(QStringLiteral("delete"), QStringLiteral("Hapus kegiatan"));
            hapus->setObjectName(QStringLiteral("tombolHapusKegiatan"));
            hapus->setIcon(ikon::icon(u"delete", theme::c(theme::warna::galat), 20));
            // r is captured as a copy. A reference into rows_ would dangle as soon as ganti() or
            // buang() changes the list.
            QObject::connect(ubah, &QToolButton::clicked, this, [this, r] {
                if (onUbah)
                    onUbah(r);
            });
            QObject::connect(hapus, &QToolButton::clicked, this, [this, r] {
                if (onHapus)
                    onHapus(r);
            });
            h->addWidget(ubah);
            h->addWidget(hapus);
            auto* kartu = new NeuCard(isi);
            kartu->setObjectName(QStringLiteral("kartuKegiatan"));
            kolom_->addWidget(kartu);
        }
    }

    std::vector<Json> rows_;
    QVBoxLayout* kolom_;
};

// Edit from the sheet: the form over the sheet, then the sheet's list read again (kept when that fails).
QCoro::Task<> ubahDariLembar(QPointer<PettyCashDetailScreen> layar, QPointer<LembarKegiatan> lembar,
                             PettyCashController* pc, Json row)
{
    // The parameters are values because they have to live in the coroutine's frame across the
    // waits below.
    if (!layar)
        co_return;
    co_await layar->_bukaFormKegiatan(row);
    if (!layar)
        co_return;
    // The form's answer is not looked at, so the list is read again after a cancel too. pc comes
    // from the screen, which is why the screen is tested just before it is used.
    auto tugas19 = pc->daftarKegiatan(layar->noPettyCash());
    const Json reply = co_await std::move(tugas19);
    // The sheet may have been closed in the meantime; then there is nothing to redraw.
    if (lembar && !hasil_aksi::galat(reply, QString()))
        lembar->ganti(barisKegiatan(reply));
}

// Asks first, deletes next, then updates the sheet and the pot. If the deletion is refused, the
// list stays as it was and the reason is shown on the screen.
QCoro::Task<> hapusDariLembar(QPointer<PettyCashDetailScreen> layar, QPointer<LembarKegiatan> lembar,
                              PettyCashController* pc, Json row)
{
    const QString judul = QStringLiteral("Hapus Kegiatan?");
    const QString pesan = QStringLiteral("Cuma bisa dihapus kalau belum ada transaksi belanja.");
    // The question belongs over the sheet while that is open, otherwise over the screen. The casts
    // give both branches the common type QWidget*.
    QWidget* konteks = lembar ? static_cast<QWidget*>(lembar) : static_cast<QWidget*>(layar);
    if (!konteks)
        co_return;
    auto tugas20 = dialog_kit::konfirmasiHapus(konteks, judul, pesan);
    const bool ya = co_await std::move(tugas20);
    if (!ya || !layar)
        co_return;
    const QString kode = json::teks(row, "kode");
    const auto hasil = co_await pc->hapusKegiatan(kode);
    // A value here is the error text; no value means the activity was deleted.
    if (hasil) {
        if (layar)
            message_bar::tampilkan(layar, *hasil, theme::c(theme::warna::galat));
        co_return;
    }
    // The sheet is updated before the pot because buang() works at once, while _muat() has to wait
    // for its data.
    if (lembar)
        lembar->buang(kode);
    if (layar)
        co_await layar->_muat();
}

// ---- the activity form ----

struct FormKegiatan {
    // The dialog's widget tree owns the fields. These pointers turn null when it is destroyed, and
    // the save function tests them for that reason.
    QPointer<KolomTeks> nama;
    QPointer<KolomBulat> peserta;
    QPointer<KolomRupiahTersimpan> anggaran;
};

// Serves both adding and editing: with a code the existing activity is changed, without one a new
// activity is added to the pot. A returned text is the error to show.
QCoro::Task<std::optional<QString>> simpanKegiatan(PettyCashController* pc, std::shared_ptr<FormKegiatan> f,
                                                   QString noPettyCash, std::optional<QString> kode)
{
    if (!f->nama || !f->peserta || !f->anggaran)
        co_return QStringLiteral("Gagal");
    // Only the name and the count are required; the budget is not checked, so a plan of 0 goes
    // through.
    if (auto pesan = pesan_form::periksaWajib({f->nama.data(), f->peserta.data()}))
        co_return pesan;
    const QString nama = f->nama->teks().trimmed();
    // The fields refuse what they cannot read before this runs; a stored value left as it is comes back as it came.
    const qint64 qty = f->peserta->nilai().value_or(0);
    const double anggaran = f->anggaran->nilaiReal();
    // A count without a value has become 0 above and is refused here along with 0 and negatives; 1
    // is the smallest accepted.
    if (qty <= 0)
        co_return QStringLiteral("Qty / Jumlah Peserta harus lebih dari 0");
    if (kode) {
        auto tugasUbah = pc->ubahKegiatan(*kode, nama, qty, anggaran);
        co_return co_await std::move(tugasUbah);
    }
    auto tugas21 = pc->tambahKegiatan(noPettyCash, nama, qty, anggaran);
    co_return co_await std::move(tugas21);
}

// ---- allocation ----

struct FormPilah {
    std::vector<std::pair<QString, QPointer<KolomRupiahTersimpan>>> kolom; // activity code, its field, in order
};

// The outcome names the total passed on.
QCoro::Task<HasilAksi> simpanPilah(PettyCashController* pc, std::shared_ptr<FormPilah> f, QString noPC)
{
    // Every field is sent, zeros included, since 0 tells that this item does not go through Petty
    // Cash. Amounts of 100000, 0 and 50000 make three items, in the order of the fields.
    std::vector<pettycash::Bagian> items;
    for (const auto& [kode, kolom] : f->kolom)
        items.push_back({kode, kolom ? kolom->nilaiReal() : 0});
    auto tugas22 = pc->pilahDana(noPC, std::move(items));
    const Json balasan = co_await std::move(tugas22);
    HasilAksi hasil = HasilAksi::dari(balasan, QStringLiteral("Gagal"));
    // Only a success gets the new text, so an error keeps its own message. The total is the one in
    // the reply, not a sum of the fields.
    if (hasil.jenis == HasilAksi::Jenis::Ok) {
        const Json* total = json::ambil(balasan, "total");
        hasil.pesan = QStringLiteral("Dana ") + format::formatRupiah(total ? *total : Json(0)) +
                      QStringLiteral(" diteruskan ke Direktur Operasional");
    }
    co_return hasil;
}

// ---- top-up ----

struct FormTopUp {
    QPointer<KolomRupiah> nominal;
    QPointer<KolomTeks> keterangan;
};

QCoro::Task<std::optional<QString>> simpanTopUp(PettyCashController* pc, std::shared_ptr<FormTopUp> f, QString no)
{
    if (!f->nominal || !f->keterangan)
        co_return QStringLiteral("Gagal");
    const auto sen = f->nominal->nilaiSen();
    // A field without a readable amount counts as 0. The local variable does not hide the
    // namespace of the same name, because a name before :: is looked up only among namespaces and
    // types.
    const double nominal = sen ? nominal::keReal(*sen) : 0;
    // Written as a negation so that a NaN would be refused too, which "nominal <= 0" would let
    // through.
    if (!(nominal > 0))
        co_return QStringLiteral("Nominal harus lebih dari 0");
    auto tugas23 = pc->topUp(no, nominal, f->keterangan->teks().trimmed());
    co_return co_await std::move(tugas23);
}

} // namespace

// Loads the activities before opening anything, so a failed load ends in a message and no empty
// sheet appears.
QCoro::Task<> PettyCashDetailScreen::_bukaKelolaKegiatan()
{
    QPointer<PettyCashDetailScreen> diri(this);
    PettyCashController* pc = &pc_;
    const Json reply = co_await pc->daftarKegiatan(noPettyCash_);
    if (!diri)
        co_return;
    if (const auto galat = hasil_aksi::galat(reply, QStringLiteral("Gagal memuat kegiatan"))) {
        kabar(*galat, false);
        co_return;
    }
    auto* panel = new dialog_kit::Panel(this, QStringLiteral("Kelola Kegiatan"), dialog_kit::Bentuk::Lembar);
    panel->setObjectName(QStringLiteral("lembarKelolaKegiatan"));
    auto* lembar = new LembarKegiatan(barisKegiatan(reply));
    QPointer<LembarKegiatan> pl(lembar);
    // The returned task is dropped on purpose of the callback's void type: a QCoro task starts at
    // once and runs on without its handle. Only guarded pointers go in, as screen and sheet may
    // close before it ends.
    lembar->onUbah = [diri, pl, pc](Json r) {
        ubahDariLembar(diri, pl, pc, std::move(r));
    };
    lembar->onHapus = [diri, pl, pc](Json r) {
        hapusDariLembar(diri, pl, pc, std::move(r));
    };
    // Closes the sheet with a result of its own, by which the code after the wait tells "add" from
    // an ordinary close.
    lembar->onTambah = [panel] {
        panel->tutup(QStringLiteral("tambah"));
    };
    panel->isi()->addWidget(lembar);
    auto tugas24 = dialog_kit::tampilkan(panel);
    const QVariant hasil = co_await std::move(tugas24);
    if (!diri)
        co_return;
    // The form for a new activity opens once the sheet is closed, and the sheet does not come back
    // afterwards.
    if (hasil.toString() == QLatin1String("tambah"))
        co_await _bukaFormKegiatan();
}

// Opens the form filled in when an activity is given, blank for a new one. It returns true only
// after the save has succeeded and the pot has been reloaded; a cancel or a vanished screen gives
// false.
QCoro::Task<bool> PettyCashDetailScreen::_bukaFormKegiatan(std::optional<Json> kegiatan)
{
    QPointer<PettyCashDetailScreen> diri(this);
    auto f = std::make_shared<FormKegiatan>();
    auto* isi = new QWidget;
    isi->setObjectName(QStringLiteral("formKegiatan"));
    isi->setMinimumWidth(400);
    auto* v = new QVBoxLayout(isi);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(12);
    f->nama = new KolomTeks(QStringLiteral("Nama Kegiatan"));
    f->nama->setObjectName(QStringLiteral("kolomNamaKegiatan"));
    f->peserta = new KolomBulat(QStringLiteral("Qty / Jumlah Peserta"), QStringLiteral("Isi 1 kalau bukan training"));
    f->peserta->setObjectName(QStringLiteral("kolomPeserta"));
    f->anggaran = new KolomRupiahTersimpan(QStringLiteral("Rencana Anggaran (bukan pengeluaran)"), nominal::Sen::Tanpa,
                                           QStringLiteral("Uang yang sudah keluar dicatat lewat Tambah Belanja"));
    f->anggaran->setObjectName(QStringLiteral("kolomAnggaran"));
    v->addWidget(f->nama);
    v->addWidget(f->peserta);
    v->addWidget(f->anggaran);
    // Stays without a value for a new activity, which is how simpanKegiatan() chooses between
    // adding and changing.
    std::optional<QString> kode;
    if (kegiatan) {
        kode = json::teks(*kegiatan, "kode");
        f->nama->setTeks(json::teks(*kegiatan, "nama"));
        const Json* peserta = json::ambil(*kegiatan, "peserta");
        f->peserta->setTersimpan(peserta ? *peserta : Json(0));
        const Json* a = json::ambil(*kegiatan, "anggaran");
        // A stored activity without a budget is shown as 0.
        f->anggaran->setTersimpan(json::angka(a ? *a : Json(), 0));
    }
    PettyCashController* pc = &pc_;
    const QString no = noPettyCash_;
    const QString judul = kegiatan ? QStringLiteral("Ubah Kegiatan") : QStringLiteral("Tambah Kegiatan");
    // The code is part of the key, so forms for different activities do not count as the same
    // action: code "A1" ends in ":kegiatan:A1", a new activity in ":kegiatan:baru".
    const QString kunci = kunciPot() + QStringLiteral(":kegiatan:") + kode.value_or(QStringLiteral("baru"));
    auto tugas25 = aksi_kit::jalankanFormHasil(
        this, berjalan_, kunci, judul, isi,
        [pc, f, no, kode] { return aksi_kit::dariGalat(simpanKegiatan(pc, f, no, kode)); },
        QStringLiteral("Tersimpan"));
    const bool simpan = co_await std::move(tugas25);
    if (!diri || !simpan)
        co_return false;
    // Waits for the reload, so a caller that continues after this form finds the pot's data
    // already renewed.
    co_await _muat();
    co_return true;
}

// Reads the activities afresh and offers one amount field for each code, which simpanPilah() then
// sends off together.
QCoro::Task<> PettyCashDetailScreen::_bukaPilahDana()
{
    QPointer<PettyCashDetailScreen> diri(this);
    PettyCashController* pc = &pc_;
    const Json reply = co_await pc->daftarKegiatan(noPettyCash_);
    if (!diri)
        co_return;
    if (const auto galat = hasil_aksi::galat(reply, QStringLiteral("Gagal memuat pos"))) {
        kabar(*galat, false);
        co_return;
    }
    auto f = std::make_shared<FormPilah>();
    auto* isi = new QWidget;
    isi->setObjectName(QStringLiteral("formPilahDana"));
    isi->setMinimumWidth(420);
    auto* v = new QVBoxLayout(isi);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(12);
    v->addWidget(teks(QStringLiteral("Isi dana per pos. Isi 0 kalau pos itu tidak lewat Petty Cash. Setelah disimpan, "
                                     "pot diteruskan ke Direktur Operasional."),
                      12, 400, abu()));
    for (const Json& r : barisKegiatan(reply)) {
        const QString kode = json::teks(r, "kode");
        bool sudah = false;
        // The first row with a code gives the field its name and starting amount; later rows with
        // that code add nothing.
        for (const auto& k : f->kolom)
            sudah = sudah || k.first == kode;
        if (sudah)
            continue; // two activities with one code share one field
        // One value serves as both the hint and the starting amount, so the user begins from the
        // PNL budget and changes only what differs. A missing budget counts as 0.
        const Json* a = json::ambil(r, "anggaran");
        const Json anggaran = a ? *a : Json(0);
        auto* kolom = new KolomRupiahTersimpan(json::teks(r, "nama"), nominal::Sen::Tanpa,
                                               QStringLiteral("Anggaran PNL ") + format::formatRupiah(anggaran));
        kolom->setObjectName(QStringLiteral("kolomPilah"));
        kolom->setProperty("kode", kode);
        kolom->setTersimpan(json::angka(anggaran, 0));
        v->addWidget(kolom);
        f->kolom.emplace_back(kode, kolom);
    }
    const QString no = noPettyCash_;
    // No success text is passed here, as simpanPilah() writes one that contains the total.
    auto tugas26 = aksi_kit::jalankanFormHasil(
        this, QStringLiteral("Pilah Dana dari PNL"), isi, [pc, f, no] { return simpanPilah(pc, f, no); }, QString(),
        dialog_kit::Bentuk::Dialog, QStringLiteral("Teruskan ke Direktur Operasional"));
    const bool simpan = co_await std::move(tugas26);
    if (!diri || !simpan)
        co_return;
    co_await _muat();
}

QCoro::Task<> PettyCashDetailScreen::_bukaTopUp()
{
    QPointer<PettyCashDetailScreen> diri(this);
    auto f = std::make_shared<FormTopUp>();
    auto* isi = new QWidget;
    isi->setObjectName(QStringLiteral("formTopUp"));
    isi->setMinimumWidth(380);
    auto* v = new QVBoxLayout(isi);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(12);
    f->nominal = new KolomRupiah(QStringLiteral("Nominal"));
    f->nominal->setObjectName(QStringLiteral("kolomNominalTopUp"));
    f->keterangan = new KolomTeks(QStringLiteral("Keterangan (opsional)"));
    f->keterangan->setObjectName(QStringLiteral("kolomKeteranganTopUp"));
    v->addWidget(f->nominal);
    v->addWidget(f->keterangan);
    PettyCashController* pc = &pc_;
    const QString no = noPettyCash_;
    // The save action holds the controller, the shared fields and a copy of the pot number, but
    // not the screen itself; f keeps the struct alive as long as the action exists.
    auto tugas27 = aksi_kit::jalankanFormHasil(
        this, QStringLiteral("Top Up Saldo"), isi, [pc, f, no] { return aksi_kit::dariGalat(simpanTopUp(pc, f, no)); },
        QStringLiteral("Top up berhasil"), dialog_kit::Bentuk::Dialog, QStringLiteral("Top Up"));
    const bool simpan = co_await std::move(tugas27);
    // After a cancel nothing has changed, so the pot is reloaded only when the top-up went through
    // and the screen still exists.
    if (!diri || !simpan)
        co_return;
    co_await _muat();
}
