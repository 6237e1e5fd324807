/*
 * Shows the rows held by the shared controller as cards and lets the user move one to another
 * category. The controller's change signal leads to tampilkan(), which hands its loading flag,
 * error and rows to the list page; the page then builds cards with _kartu and refills them with
 * _isiKartu. A card's button opens the category form, whose save goes through simpan() to the
 * controller. The category master is loaded separately when the screen opens, and its last failure
 * is remembered so that opening the form can try again.
 */
#include "features/tinjau/tinjau_list_screen.h"

#include "core/hasil_aksi.h"
#include "core/json_nilai.h"
#include "core/layanan.h"
#include "features/tinjau/perbaiki_kategori_form.h"
#include "features/tinjau/tinjau_provider.h"
#include "shared/format.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/kartu_baris.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tombol.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
} // namespace

TinjauListScreen::TinjauListScreen(Layanan& layanan, QWidget* parent)
    : QWidget(parent)
    , ctrl_(tinjauControllerProvider(layanan))
{
    setObjectName(QStringLiteral("tinjauListScreen"));
    halaman_ = new HalamanDaftar(layanan, QStringLiteral("tinjau:"), QStringLiteral("Tinjau Kategori"),
                                 QStringLiteral("Tidak ada transaksi berkategori \"Lainnya\"."));
    halaman_->setMuat([this] { return ctrl_.muat(); });
    halaman_->setKembaliOtomatis();
    halaman_->setPengenal("idBaris");
    halaman_->setPembuatKartu([this](const Json& r, int) { return _kartu(r); });
    halaman_->setPengisiKartu([this](const Json& r, int, QWidget* w) { return _isiKartu(r, w); });
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(halaman_);
    connect(&ctrl_, &TinjauController::berubah, this, &TinjauListScreen::tampilkan);
    // The controller is shared and may already hold rows from an earlier opening, so they are
    // drawn at once instead of waiting for its next signal.
    tampilkan();
    _muatKategori();
}

TinjauListScreen::~TinjauListScreen() = default;

void TinjauListScreen::tampilkan()
{
    const TinjauState& s = ctrl_.state();
    halaman_->tampilkan(s.loading, s.error, s.rows);
}

QCoro::Task<> TinjauListScreen::_muatKategori()
{
    // The screen can be closed while the reply is awaited, so no member may be touched after the
    // await until this pointer has been checked.
    QPointer<TinjauListScreen> diri(this);
    const Json reply = co_await ctrl_.daftarKategori();
    if (!diri)
        co_return;
    // A failed load says so: the dialog would offer no group.
    if (const auto galat = hasil_aksi::galat(reply, QStringLiteral("Gagal memuat kategori"))) {
        galatKategori_ = *galat;
        message_bar::galat(this, *galat);
        co_return;
    }
    // Cleared only after a good reply, since _bukaPerbaiki reads this value as the sign that the
    // categories must be asked for again.
    galatKategori_.reset();
    kategori_ = json::objek(reply, "data");
}

// The card of a transaction: made with all its parts (those a row lacks hidden and nameless) and filled by
// _isiKartu, also again for other rows as the list scrolls.
QWidget* TinjauListScreen::_kartu(const Json& row)
{
    // _isiKartu finds the parts by position, so the order here is fixed. In the column: 0
    // description, 1 number, date and person, 2 activity, 3 the bottom row. In the bottom row: 0
    // amount, 1 the stretch, 2 the locked notice, 3 the button. The stretch counts as an item,
    // which is why the notice is at 2 and not 1. Adding or moving a part means changing both
    // methods.
    auto* isi = new QWidget;
    auto* v = new QVBoxLayout(isi);
    v->setContentsMargins(16, 14, 16, 14);
    v->setSpacing(6);
    v->addWidget(teks_label::teksPilih(QString(), 15, 700));
    v->addWidget(teks_label::teks(QString(), 12, 400, teks_label::abu()));
    v->addWidget(teks_label::teks(QString(), 12));
    auto* bawah = new QHBoxLayout;
    bawah->addWidget(teks_label::teksPilih(QString(), 15, 700, theme::css(theme::warna::primer)));
    bawah->addStretch(1);
    bawah->addWidget(teks_label::teks(QStringLiteral("Pot terkunci (Completed)"), 12, 400,
                                      QStringLiteral("color: %1;").arg(theme::css(theme::warna::galat))));
    bawah->addWidget(tombol::buat(QStringLiteral("Perbaiki Kategori"), tombol::Gaya::Filled));
    // Amounts stay on one line beside each other.
    for (int i = 0; i < bawah->count(); ++i)
        if (auto* label = qobject_cast<QLabel*>(bawah->itemAt(i)->widget()))
            label->setWordWrap(false);
    v->addLayout(bawah);
    auto* kartu = new NeuCard(isi);
    kartu->setObjectName(QStringLiteral("kartuTinjau"));
    // Filling comes after the object name is set, because _isiKartu turns away a card without it.
    _isiKartu(row, kartu);
    return kartu;
}

bool TinjauListScreen::_isiKartu(const Json& row, QWidget* w)
{
    auto* kartu = qobject_cast<NeuCard*>(w);
    // Only a card made by _kartu has the layout that the unchecked casts below rely on; for
    // another widget the answer is false and nothing in it is changed.
    if (!kartu || kartu->objectName() != QLatin1String("kartuTinjau"))
        return false;
    auto* v = static_cast<QVBoxLayout*>(kartu->child()->layout());
    const auto label = [](QLayoutItem* item) {
        return static_cast<QLabel*>(item->widget());
    };
    teks_label::setel(label(v->itemAt(0)), format::atauStrip(json::teks(row, "keterangan")));
    teks_label::setel(label(v->itemAt(1)), QStringLiteral("No. PC: ") + format::atauStrip(json::teks(row, "noPC")) +
                                               QStringLiteral(" · ") + format::atauStrip(json::teks(row, "tanggal")) +
                                               QStringLiteral(" · Oleh: ") +
                                               format::atauStrip(json::teks(row, "oleh")));
    const QString kegiatan = json::teks(row, "kegNama");
    teks_label::setel(label(v->itemAt(2)), kegiatan.isEmpty() ? QString() : QStringLiteral("Kegiatan: ") + kegiatan);
    // Set in both directions, because a refilled card may have shown a row with an activity before
    // one without, or the reverse.
    v->itemAt(2)->widget()->setVisible(!kegiatan.isEmpty());
    QLayout* bawah = v->itemAt(3)->layout();
    teks_label::setel(label(bawah->itemAt(0)), format::formatRupiah(json::angka(row, "nominal")));
    // The notice and the button exclude each other: a locked row gets the notice, and an unlocked
    // one gets the button.
    const bool terkunci = json::bendera(row, "terkunci");
    kartu_baris::tampilkanBagian(bawah->itemAt(2)->widget(), terkunci, "potTerkunci");
    auto* b = static_cast<QPushButton*>(bawah->itemAt(3)->widget());
    kartu_baris::tampilkanBagian(b, !terkunci, "tombolPerbaiki");
    // A number made only of spaces counts as missing, as it does in _bukaPerbaiki and in the
    // controller.
    const bool tanpaNomor = json::teks(row, "idBaris").trimmed().isEmpty();
    if (tanpaNomor)
        b->setEnabled(false);
    // The empty text removes a tooltip left by the row this card showed before.
    b->setToolTip(tanpaNomor ? QStringLiteral("Transaksi ini tidak punya nomor baris") : QString());
    // The handler keeps its own copy of the row and is set at each fill, so the button works on
    // the row now shown, even if the list's rows are replaced later.
    kartu_baris::saatDitekan(b, [this, row] { _bukaPerbaiki(row); });
    kartu->setProperty("idBaris", json::teks(row, "idBaris"));
    return true;
}

// Answers with the error text, or with nothing on success. A form that is already gone gives the
// same answer as one without a choice, and nothing is posted.
QCoro::Task<std::optional<QString>> TinjauListScreen::simpan(QString idBaris, QPointer<PerbaikiKategoriForm> form)
{
    const auto kode = form ? form->kode() : std::nullopt;
    if (!kode)
        co_return QStringLiteral("Pilih rincian kategori dulu");
    auto tugas = ctrl_.perbaiki(idBaris, *kode);
    co_return co_await std::move(tugas);
}

QCoro::Task<> TinjauListScreen::_bukaPerbaiki(Json row)
{
    const QString idBaris = json::teks(row, "idBaris");
    // Stops a second dialog for a row whose correction is still running, and a row that could not
    // be identified when saving.
    if (idBaris.trimmed().isEmpty() || halaman_->sedangBerjalan(idBaris))
        co_return;
    QPointer<TinjauListScreen> diri(this);
    if (galatKategori_) {
        // The categories failed to load: asked again, and the dialog opens only with them.
        co_await _muatKategori();
        // An error still set here means the second attempt failed too; _muatKategori has already
        // shown its message, so this ends silently.
        if (!diri || galatKategori_)
            co_return;
    }
    auto* form = new PerbaikiKategoriForm(kategori_);
    QPointer<PerbaikiKategoriForm> f(form);
    aksi_kit::SimpanHasil simpanFn = [this, idBaris, f] {
        return aksi_kit::dariGalat(simpan(idBaris, f));
    };
    // One dialog per row; the row's buttons are disabled while its correction is sent.
    auto tugas = aksi_kit::jalankanFormHasil(this, halaman_->berjalan(), halaman_->kunciAksi(idBaris),
                                             QStringLiteral("Perbaiki Kategori"), form, std::move(simpanFn),
                                             QStringLiteral("Kategori diperbarui"));
    co_await std::move(tugas);
}
