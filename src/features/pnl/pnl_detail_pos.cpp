// The lower half of the PnL detail: the revenue and cost lines, their editing while the PnL is a draft, and the
// realised amounts once it is issued (by hand, or filled by the server from other records).
#include "core/hasil_aksi.h"
#include "core/json_nilai.h"
#include "features/pnl/pnl_detail_screen.h"
#include "features/pnl/pnl_dialog.h"
#include "features/pnl/pnl_provider.h"
#include "shared/format.h"
#include "shared/ikon.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/batas_baris.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tile_daftar.h"
#include "shared/widgets/tombol.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// Adds one section: its heading and then its lines. tipe does three jobs: it is the key of the
// array in the record, the type given to a new line and the ending of the object names, so
// "revenue" reads detail()'s "revenue" array and names the heading "kepala:revenue". A status
// other than the three tested leaves all flags false, which gives rows that show the budget and
// react to no tap.
void PnlDetailScreen::tambahSeksi(QVBoxLayout* v, const QString& judul, const QString& tipe, const QString& status)
{
    const bool draft = status == QLatin1String("Draft");
    const bool terbit = status == QLatin1String("Terbit");
    const bool selesai = status == QLatin1String("Selesai");
    auto* kepala = new QWidget;
    kepala->setObjectName(QStringLiteral("kepala:") + tipe);
    auto* h = new QHBoxLayout(kepala);
    h->setContentsMargins(4, 10, 0, 2);
    h->addWidget(teks_label::teks(judul, 15, 700), 1);
    if (draft) {
        auto* tambah = tombol::buat(QStringLiteral("Tambah"), tombol::Gaya::Text, QStringLiteral("add"));
        tambah->setObjectName(QStringLiteral("tombolTambah:") + tipe);
        // No line is passed, which is how _bukaFormPos knows that it has to add one to this
        // section.
        connect(tambah, &QPushButton::clicked, this, [this, tipe] { _bukaFormPos(std::nullopt, tipe); });
        h->addWidget(tambah);
    }
    v->addWidget(kepala);
    // Every line of a section can be edited, so every one is reachable: the rest past the first hundred come in
    // on demand.
    batas_baris::tambahBertahap(v, json::larik(detail(), tipe.toStdString()), QStringLiteral("pos"),
                                [this, draft, terbit, selesai](const Json& pos) -> QWidget* {
                                    // An entry that is not an object yields no widget. The flags
                                    // are captured by value because rows can still be built on
                                    // demand after tambahSeksi has returned.
                                    return pos.is_object() ? _posBaris(pos, draft, terbit, selesai) : nullptr;
                                });
}

// Builds the card of one line. A draft line ends in the move and delete buttons, any other in its
// budget. The budget is read from the record and not worked out from quantity and price, so a line
// with qty 2 and harga 50000 shows whatever "budget" holds. Missing amounts appear as zero.
QWidget* PnlDetailScreen::_posBaris(const Json& pos, bool draft, bool terbit, bool selesai)
{
    const Json* harga = json::ambil(pos, "harga");
    QString sub = QStringLiteral("Qty ") + json::teks(pos, "qty") + QStringLiteral(" x ") +
                  format::formatRupiah(harga ? *harga : Json(0));
    // Realised amounts are shown only once the PnL is issued or finished. The "(manual)" mark
    // comes from the realManual flag of the line.
    if (terbit || selesai) {
        const Json* real = json::ambil(pos, "real");
        sub += QStringLiteral(" · Real: ") + format::formatRupiah(real ? *real : Json(0));
        if (json::bendera(pos, "realManual"))
            sub += QStringLiteral(" (manual)");
    }
    QWidget* trailing = nullptr;
    if (draft) {
        trailing = new QWidget;
        auto* h = new QHBoxLayout(trailing);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(0);
        auto* naik = tombol::ikon(QStringLiteral("arrow_upward"), QStringLiteral("Naikkan"));
        naik->setObjectName(QStringLiteral("tombolNaik"));
        auto* turun = tombol::ikon(QStringLiteral("arrow_downward"), QStringLiteral("Turunkan"));
        turun->setObjectName(QStringLiteral("tombolTurun"));
        auto* hapus = tombol::ikon(QStringLiteral("delete"), QStringLiteral("Hapus pos"));
        hapus->setObjectName(QStringLiteral("tombolHapusPos"));
        hapus->setIcon(ikon::icon(u"delete", theme::c(theme::warna::galat)));
        // Each handler owns a copy of the line, so it does not depend on the loaded record, which
        // a reload may replace while the card is still there.
        connect(naik, &QToolButton::clicked, this, [this, pos] { _pindahPos(pos, QStringLiteral("atas")); });
        connect(turun, &QToolButton::clicked, this, [this, pos] { _pindahPos(pos, QStringLiteral("bawah")); });
        connect(hapus, &QToolButton::clicked, this, [this, pos] { _konfirmasiHapusPos(pos); });
        h->addWidget(naik);
        h->addWidget(turun);
        h->addWidget(hapus);
    } else {
        const Json* budget = json::ambil(pos, "budget");
        trailing = teks_label::teks(format::formatRupiah(budget ? *budget : Json(0)), 14, 700);
        trailing->setObjectName(QStringLiteral("budgetPos"));
    }
    auto* tile = TileDaftar::bungkus(nullptr, format::atauStrip(json::teks(pos, "namaPos")), sub, trailing);
    tile->setObjectName(QStringLiteral("pos:") + json::teks(pos, "id"));
    // A tap edits the line itself in a draft and its realised amount in an issued PnL. In other
    // statuses no handler is connected.
    if (draft)
        connect(tile, &TileDaftar::clicked, this, [this, pos] { _bukaFormPos(pos); });
    else if (terbit)
        connect(tile, &TileDaftar::clicked, this, [this, pos] { _bukaIsiRealisasi(pos); });
    // While an action of this line runs, its buttons and the card itself take no second click.
    berjalan_->ikat(tile, kunciPos(pos));
    auto* kartu = new NeuCard(tile);
    kartu->setObjectName(QStringLiteral("kartuPos"));
    return kartu;
}

// The line and the direction are taken by value, because a reference could dangle once the
// coroutine is suspended. _aksi reports the outcome and reloads on success, so its result is not
// needed here; the new order appears with that reload.
QCoro::Task<> PnlDetailScreen::_pindahPos(Json pos, QString arah)
{
    const qint64 id = json::bulat(pos, "id");
    auto tugas = _aksi([this, id, arah] { return ctrl_.pindahPos(noPnl_, id, arah); }, kunciPos(pos));
    co_await std::move(tugas);
}

QCoro::Task<> PnlDetailScreen::_konfirmasiHapusPos(Json pos)
{
    QPointer<PnlDetailScreen> diri(this);
    auto tanya =
        dialog_kit::konfirmasiHapus(this, QStringLiteral("Hapus Pos?"),
                                    QLatin1Char('"') + json::teks(pos, "namaPos") + QStringLiteral("\" akan dihapus."));
    const bool ya = co_await std::move(tanya);
    // The screen may be gone when the question is answered, so it is tested before noPnl_ or the
    // controller is used.
    if (!diri || !ya)
        co_return;
    const qint64 id = json::bulat(pos, "id");
    auto tugas = _aksi([this, id] { return ctrl_.hapusPos(noPnl_, id); }, kunciPos(pos));
    co_await std::move(tugas);
}

// Serves both adding and changing: without pos a line of type tipe is created, with pos the line
// with that id is changed. The save step reads the fields when it runs, not when the dialog opens.
QCoro::Task<> PnlDetailScreen::_bukaFormPos(std::optional<Json> pos, QString tipe)
{
    auto* form = new FormPos(pos, tipe);
    // A new line belongs to the PnL as much as a changed one: it runs under the PnL's key, so "Ajukan" waits for it.
    const qint64 id = pos ? json::bulat(*pos, "id") : 0;
    const bool baru = !pos;
    // A refused line (an empty name, or the server's refusal) keeps the dialog open with everything typed.
    auto tugas =
        _formPnl(baru ? QStringLiteral("Tambah Pos") : QStringLiteral("Ubah Pos"), form, [this, form, id, baru] {
            const QString nama = form->namaPos();
            // langsung wraps the message as a task, so this refusal takes the same way back to the
            // dialog as one from the server, and no request is made.
            if (nama.isEmpty())
                return aksi_kit::dariGalat(dialog_kit::langsung(QStringLiteral("Nama pos wajib diisi")));
            if (baru)
                return aksi_kit::dariGalat(
                    ctrl_.tambahPos(noPnl_, form->tipePos(), nama, form->nilaiQty(), form->nilaiHarga()));
            // The type is not passed on here, so an edit leaves the line in its section.
            return aksi_kit::dariGalat(ctrl_.ubahPos(noPnl_, id, nama, form->nilaiQty(), form->nilaiHarga()));
        });
    co_await std::move(tugas);
}

// The amount is read from the form when the save step runs, and _formPnl takes care of the key,
// the message and the reload.
QCoro::Task<> PnlDetailScreen::_bukaIsiRealisasi(Json pos)
{
    auto* form = new FormRealisasi(pos);
    const qint64 id = json::bulat(pos, "id");
    auto tugas = _formPnl(QStringLiteral("Realisasi, ") + json::teks(pos, "namaPos"), form, [this, form, id] {
        return aksi_kit::dariGalat(ctrl_.ubahRealisasi(noPnl_, id, form->nilai()));
    });
    co_await std::move(tugas);
}

namespace {

// Fills the realisation from one source; the outcome carries the text that names it.
QCoro::Task<HasilAksi> isiRealisasiPnl(PnlController* ctrl, QString noPnl, int sumber)
{
    // 0 fills from invoices, 1 from debts and any other number from trainer fees. The order must
    // match the buttons built in tambahKontrolStatus and the labels below. The function works on
    // the controller and its own copy of the number, so it does not touch the screen after the
    // wait.
    auto tugas = sumber == 0   ? ctrl->isiRealisasiOtomatis(noPnl)
                 : sumber == 1 ? ctrl->isiRealisasiDariHutang(noPnl)
                               : ctrl->isiRealisasiDariFeeTrainer(noPnl);
    const HasilAksi hasil = HasilAksi::dari(co_await std::move(tugas), QStringLiteral("Gagal mengisi otomatis"));
    // A failure leaves with its own message; only a success gets a text made from the label of its
    // source.
    if (!hasil.ok())
        co_return hasil;
    const QString label[] = {QStringLiteral("Realisasi"), QStringLiteral("Realisasi Hutang"),
                             QStringLiteral("Realisasi Fee Trainer")};
    co_return HasilAksi::sukses(label[sumber] + QStringLiteral(" berhasil diisi otomatis"));
}

} // namespace

QCoro::Task<> PnlDetailScreen::_isiRealisasiOtomatis(int sumber)
{
    // sumber later indexes an array of three labels, so anything outside 0 to 2 has to stop here.
    if (sumber < 0 || sumber > 2)
        co_return;
    // The operation gets copies of the controller pointer and the number, so only the reload step
    // uses the screen. It runs under the PnL's key like the other writes.
    PnlController* ctrl = &ctrl_;
    const QString no = noPnl_;
    co_await aksi_kit::jalankanTanya(
        this, *berjalan_, kunciStatus(),
        [ctrl, no, sumber] { return aksi_kit::pasti(isiRealisasiPnl(ctrl, no, sumber)); }, QString(),
        [this] { return _muat(); });
}
