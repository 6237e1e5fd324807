/*
 * Shows the submitted requests as cards and lets a request be marked as a priority. The rows live
 * in the history controller: its berubah signal calls tampilkan, which passes its state on to the
 * page. Cards are reused while scrolling, so _kartu builds the full set of parts once and
 * _isiKartu writes a row into them by position; the two must agree on the layout. The title
 * follows the user's permissions and is set again when those change.
 */
#include "features/history/history_list_screen.h"

#include "core/izin.h"
#include "core/json_nilai.h"
#include "core/layanan.h"
#include "features/history/history_provider.h"
#include "shared/format.h"
#include "shared/ikon.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/kartu_baris.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/pil_status.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tombol.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace history_list_screen {

// Words are compared exactly, so "approved" in lower case gets the fallback colour, as do a
// missing status and an unknown one.
QColor _warnaStatus(const std::optional<QString>& status)
{
    const QString s = status.value_or(QString());
    if (s == QLatin1String("Approved") || s == QLatin1String("Paid") || s == QLatin1String("Selesai"))
        return QColor(0x2E, 0x7D, 0x32);
    if (s == QLatin1String("Waiting Approval"))
        return QColor(0xEF, 0x6C, 0x00);
    if (s == QLatin1String("Rejected"))
        return theme::c(theme::warna::galat);
    if (s == QLatin1String("Draft"))
        return QColor(0x75, 0x75, 0x75);
    return QColor(0, 0, 0, 115); // black at 45 %
}

// Only the title depends on this permission here; the rows are shown as the controller holds them.
QString judul(const QStringList& izin)
{
    return izin.contains(QStringLiteral("RIWAYAT_LIHAT_SEMUA")) ? QStringLiteral("Riwayat Pengajuan")
                                                                : QStringLiteral("Riwayat Pengajuan Saya");
}

} // namespace history_list_screen

namespace {
QString kunci(const Json& row)
{
    // Made of the same two fields and the same "|" as the action key in _tandai, for example
    // "A|12"; keep both alike. A row that yields no identity gets an empty key.
    return json::pengenal(row, {"modul", "no"}, QLatin1Char('|')).value_or(QString());
}

QString cssWarna(const QColor& c)
{
    // Alpha is written as a fraction, not as 0 to 255: the green of "Approved" becomes "color:
    // rgba(46,125,50,1);".
    return QStringLiteral("color: rgba(%1,%2,%3,%4);").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alphaF());
}
} // namespace

HistoryListScreen::HistoryListScreen(Layanan& layanan, QWidget* parent)
    : QWidget(parent)
    , izin_(layanan.izin())
    , ctrl_(historyControllerProvider(layanan))
{
    setObjectName(QStringLiteral("historyListScreen"));
    halaman_ = new HalamanDaftar(layanan, QStringLiteral("riwayat:"), history_list_screen::judul(izin_.kunci()),
                                 QStringLiteral("Belum ada pengajuan."));
    halaman_->setMuat([this] { return ctrl_.muat(); });
    halaman_->setKembaliOtomatis();
    halaman_->setKunci(&kunci);
    halaman_->setPembuatKartu([this](const Json& r, int) { return _kartu(r); });
    halaman_->setPengisiKartu([this](const Json& r, int, QWidget* w) { return _isiKartu(r, w); });
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(halaman_);
    connect(&ctrl_, &HistoryController::berubah, this, &HistoryListScreen::tampilkan);
    connect(&izin_, &Izin::berubah, this, &HistoryListScreen::perbaruiJudul);
    // The controller may already hold rows from before this screen was connected, so its present
    // state is painted once without waiting for a signal.
    tampilkan();
}

HistoryListScreen::~HistoryListScreen() = default;

void HistoryListScreen::perbaruiJudul()
{
    halaman_->appBar()->setJudul(history_list_screen::judul(izin_.kunci()));
}

void HistoryListScreen::tampilkan()
{
    const HistoryState& s = ctrl_.state();
    halaman_->tampilkan(s.loading, s.error, s.rows);
}

// The card of a request: made with all its parts (those a row lacks hidden, empty and nameless) and filled by
// _isiKartu, also again for other rows as the list scrolls.
QWidget* HistoryListScreen::_kartu(const Json& row)
{
    auto* isi = new QWidget;
    // The order of the parts is a contract with _isiKartu, which finds them by index: 0 the title
    // line, 1 judul, 2 the date, 3 the applicant, 4 the amounts, 5 the button. Its static_casts do
    // not notice a wrong widget, so a part added or moved here must be followed there.
    auto* v = new QVBoxLayout(isi);
    v->setContentsMargins(16, 14, 16, 14);
    v->setSpacing(6);

    auto* atas = new QHBoxLayout;
    atas->setSpacing(4);
    // The title line is bold as a whole: the kind, ", " and the number.
    auto* jenis = teks_label::teks(QString(), 14, 700);
    jenis->setObjectName(QStringLiteral("jenisRiwayat"));
    jenis->setWordWrap(false);
    // Within the title line the indexes are 0 the kind, 1 the number, 2 the priority icon and 3
    // the status pill.
    atas->addWidget(jenis);
    atas->addWidget(teks_label::teksPilih(QString(), 14, 700), 1);
    auto* ikonPrioritas = ikon::label(u"priority_high", 20, theme::c(theme::warna::galat));
    ikonPrioritas->setToolTip(QStringLiteral("Prioritas"));
    atas->addWidget(ikonPrioritas);
    atas->addWidget(new PilStatus(QString(), history_list_screen::_warnaStatus(std::nullopt)));
    v->addLayout(atas);

    v->addWidget(teks_label::teksPilih(QString(), 14));
    v->addWidget(teks_label::teks(QString(), 12, 400, teks_label::abu()));
    v->addWidget(teks_label::teks(QString(), 12, 400, teks_label::abu()));
    auto* angka = new QHBoxLayout;
    angka->addWidget(teks_label::teksPilih(QString(), 14, 700, theme::css(theme::warna::primer)));
    // The stretch takes index 1, which puts the approved amount at 2. It has no widget, so the
    // cast in the loop below gives null and passes it over.
    angka->addStretch(1);
    auto* d = teks_label::teksPilih(QString(), 12, 400);
    // The approved amount keeps this green whatever the status of the row is.
    d->setStyleSheet(cssWarna(history_list_screen::_warnaStatus(QStringLiteral("Approved"))));
    angka->addWidget(d);
    // Amounts stay on one line beside each other.
    for (int i = 0; i < angka->count(); ++i)
        if (auto* label = qobject_cast<QLabel*>(angka->itemAt(i)->widget()))
            label->setWordWrap(false);
    v->addLayout(angka);
    v->addWidget(
        tombol::buat(QStringLiteral("Tandai Prioritas"), tombol::Gaya::Outlined, QStringLiteral("priority_high")));
    auto* kartu = new NeuCard(isi);
    // The name must be set before _isiKartu runs, because that refuses a card not called
    // "kartuRiwayat" and would leave this one blank.
    kartu->setObjectName(QStringLiteral("kartuRiwayat"));
    _isiKartu(row, kartu);
    return kartu;
}

bool HistoryListScreen::_isiKartu(const Json& row, QWidget* w)
{
    // Checks that the widget is a card built by _kartu before the unchecked casts below rely on
    // its layout. Anything else is left untouched and answered with false.
    auto* kartu = qobject_cast<NeuCard*>(w);
    if (!kartu || kartu->objectName() != QLatin1String("kartuRiwayat"))
        return false;
    const QString modul = json::teks(row, "modul");
    const QString no = json::teks(row, "no");
    auto* v = static_cast<QVBoxLayout*>(kartu->child()->layout());
    const auto label = [](QLayoutItem* item) {
        return static_cast<QLabel*>(item->widget());
    };
    QLayout* atas = v->itemAt(0)->layout();
    teks_label::setel(label(atas->itemAt(0)), format::atauStrip(json::teks(row, "modulLabel")) + QStringLiteral(", "));
    teks_label::setel(label(atas->itemAt(1)), format::atauStrip(no));
    // A reused card still carries the previous row's parts, so the optional ones are set on every
    // fill, whether this row has them or not.
    kartu_baris::tampilkanBagian(atas->itemAt(2)->widget(), json::bendera(row, "prioritas"), "ikonPrioritas");
    const std::optional<QString> status = json::teksOpsional(row, "status");
    static_cast<PilStatus*>(atas->itemAt(3)->widget())
        ->setStatus(format::atauStrip(status.value_or(QString())), history_list_screen::_warnaStatus(status));

    teks_label::setel(label(v->itemAt(1)), format::atauStrip(json::teks(row, "judul")));
    teks_label::setel(label(v->itemAt(2)), QStringLiteral("Tanggal: ") + format::atauStrip(json::teks(row, "tanggal")));
    const Json* pemohon = json::ambil(row, "pemohon");
    // A null applicant counts as none, and the label is then emptied as well as hidden.
    const bool adaPemohon = pemohon && !pemohon->is_null();
    teks_label::setel(label(v->itemAt(3)), adaPemohon ? QStringLiteral("Pemohon: ") + json::teks(*pemohon) : QString());
    kartu_baris::tampilkanBagian(v->itemAt(3)->widget(), adaPemohon, "pemohon");
    QLayout* angka = v->itemAt(4)->layout();
    teks_label::setel(label(angka->itemAt(0)),
                      QStringLiteral("Diminta: ") + format::formatRupiah(json::angka(row, "diminta")));
    const Json* disetujui = json::ambil(row, "disetujui");
    // An approved amount of 0 is treated like a missing or null one: the request shows only
    // "Diminta: ", with no "Disetujui: " beside it.
    const bool adaDisetujui = disetujui && !disetujui->is_null() && json::angka(*disetujui) != 0;
    teks_label::setel(label(angka->itemAt(2)),
                      adaDisetujui ? QStringLiteral("Disetujui: ") + format::formatRupiah(json::angka(*disetujui))
                                   : QString());
    kartu_baris::tampilkanBagian(angka->itemAt(2)->widget(), adaDisetujui, "disetujui");

    auto* b = static_cast<QPushButton*>(v->itemAt(5)->widget());
    kartu_baris::tampilkanBagian(b, json::bendera(row, "bisaPrioritas"), "tombolPrioritas");
    // Marking needs both the kind and the number, and blanks alone count as missing: "A" with a
    // number of two spaces cannot be marked.
    const bool tanpaNama = modul.trimmed().isEmpty() || no.trimmed().isEmpty();
    if (tanpaNama)
        b->setEnabled(false);
    // Set in both cases, so that a reused card does not keep the explanation from an earlier row.
    b->setToolTip(tanpaNama ? QStringLiteral("Pengajuan ini tidak punya jenis atau nomor") : QString());
    // The handler copies modul and no, since row is only a reference and the click comes after
    // this call has ended.
    kartu_baris::saatDitekan(b, [this, modul, no] { _tandai(modul, no); });
    kartu->setProperty("noRiwayat", no);
    return true;
}

QCoro::Task<> HistoryListScreen::_tandai(QString modul, QString no)
{
    // The action runs under the key made of modul and no in the page's running set, so different
    // requests have separate entries. Both texts are taken by value, which keeps them valid in the
    // coroutine during the wait even if the card is refilled for another row.
    auto tugas = aksi_kit::jalankanTanya(
        this, halaman_->berjalan(), halaman_->kunciAksi(modul + QLatin1Char('|') + no),
        [this, modul, no] { return aksi_kit::pasti(aksi_kit::dariGalat(ctrl_.tandaiPrioritas(modul, no))); },
        QStringLiteral("Ditandai prioritas"));
    co_await std::move(tugas);
}
