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

QString judul(const QStringList& izin)
{
    return izin.contains(QStringLiteral("RIWAYAT_LIHAT_SEMUA")) ? QStringLiteral("Riwayat Pengajuan")
                                                                : QStringLiteral("Riwayat Pengajuan Saya");
}

} // namespace history_list_screen

namespace {
QString kunci(const Json& row)
{
    return json::pengenal(row, {"modul", "no"}, QLatin1Char('|')).value_or(QString());
}

QString cssWarna(const QColor& c)
{
    return QStringLiteral("color: rgba(%1,%2,%3,%4);").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alphaF());
}
} // namespace

HistoryListScreen::HistoryListScreen(Layanan& layanan, QWidget* parent)
    : QWidget(parent)
    , izin_(layanan.izin())
    , ctrl_(historyControllerProvider(layanan))
{
    setObjectName(QStringLiteral("historyListScreen"));
    halaman_ = new HalamanDaftar(history_list_screen::judul(izin_.kunci()), QStringLiteral("Belum ada pengajuan."));
    halaman_->setMuat([this] { return ctrl_.muat(); });
    halaman_->setKembaliOtomatis();
    halaman_->setKunci(&kunci);
    halaman_->setBerjalan(aksi_kit::berjalan(layanan), QStringLiteral("riwayat:"));
    halaman_->setPembuatKartu([this](const Json& r, int) { return _kartu(r); });
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(halaman_);
    connect(&ctrl_, &HistoryController::berubah, this, &HistoryListScreen::tampilkan);
    connect(&izin_, &Izin::berubah, this, &HistoryListScreen::perbaruiJudul);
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

QWidget* HistoryListScreen::_kartu(const Json& row)
{
    const QString modul = json::teks(row, "modul");
    const QString no = json::teks(row, "no");
    auto* isi = new QWidget;
    auto* v = new QVBoxLayout(isi);
    v->setContentsMargins(16, 14, 16, 14);
    v->setSpacing(6);

    auto* atas = new QHBoxLayout;
    atas->setSpacing(4);
    // The title line is bold as a whole: the kind, ", " and the number.
    auto* jenis = teks_label::teks(format::atauStrip(json::teks(row, "modulLabel")) + QStringLiteral(", "), 14, 700);
    jenis->setObjectName(QStringLiteral("jenisRiwayat"));
    jenis->setWordWrap(false);
    atas->addWidget(jenis);
    atas->addWidget(teks_label::teksPilih(format::atauStrip(no), 14, 700), 1);
    if (json::bendera(row, "prioritas")) {
        auto* ikonPrioritas = ikon::label(u"priority_high", 20, theme::c(theme::warna::galat));
        ikonPrioritas->setObjectName(QStringLiteral("ikonPrioritas"));
        ikonPrioritas->setToolTip(QStringLiteral("Prioritas"));
        atas->addWidget(ikonPrioritas);
    }
    const std::optional<QString> status = json::teksOpsional(row, "status");
    auto* pil = new PilStatus(format::atauStrip(status.value_or(QString())), history_list_screen::_warnaStatus(status));
    atas->addWidget(pil);
    v->addLayout(atas);

    v->addWidget(teks_label::teksPilih(format::atauStrip(json::teks(row, "judul")), 14));
    v->addWidget(teks_label::teks(QStringLiteral("Tanggal: ") + format::atauStrip(json::teks(row, "tanggal")), 12, 400,
                                  teks_label::abu()));
    if (const Json* pemohon = json::ambil(row, "pemohon"); pemohon && !pemohon->is_null()) {
        auto* p = teks_label::teks(QStringLiteral("Pemohon: ") + json::teks(*pemohon), 12, 400, teks_label::abu());
        p->setObjectName(QStringLiteral("pemohon"));
        v->addWidget(p);
    }
    auto* angka = new QHBoxLayout;
    angka->addWidget(
        teks_label::teksPilih(QStringLiteral("Diminta: ") + format::formatRupiah(json::angka(row, "diminta")), 14, 700,
                              theme::css(theme::warna::primer)));
    angka->addStretch(1);
    const Json* disetujui = json::ambil(row, "disetujui");
    if (disetujui && !disetujui->is_null() && json::angka(*disetujui) != 0) {
        auto* d = teks_label::teksPilih(QStringLiteral("Disetujui: ") + format::formatRupiah(json::angka(*disetujui)),
                                        12, 400);
        d->setStyleSheet(cssWarna(history_list_screen::_warnaStatus(QStringLiteral("Approved"))));
        d->setObjectName(QStringLiteral("disetujui"));
        d->setWordWrap(false);
        angka->addWidget(d);
    }
    // Amounts stay on one line beside each other.
    for (int i = 0; i < angka->count(); ++i)
        if (auto* label = qobject_cast<QLabel*>(angka->itemAt(i)->widget()))
            label->setWordWrap(false);
    v->addLayout(angka);

    if (json::bendera(row, "bisaPrioritas")) {
        auto* b =
            tombol::buat(QStringLiteral("Tandai Prioritas"), tombol::Gaya::Outlined, QStringLiteral("priority_high"));
        b->setObjectName(QStringLiteral("tombolPrioritas"));
        if (modul.trimmed().isEmpty() || no.trimmed().isEmpty()) {
            b->setEnabled(false);
            b->setToolTip(QStringLiteral("Pengajuan ini tidak punya jenis atau nomor"));
        }
        connect(b, &QPushButton::clicked, this, [this, modul, no] { _tandai(modul, no); });
        v->addWidget(b);
    }
    auto* kartu = new NeuCard(isi);
    kartu->setProperty("noRiwayat", no);
    return kartu;
}

QCoro::Task<> HistoryListScreen::_tandai(QString modul, QString no)
{
    auto tugas = halaman_->jalankanAksi(
        modul + QLatin1Char('|') + no,
        [this, modul, no] { return aksi_kit::dariGalat(ctrl_.tandaiPrioritas(modul, no)); },
        QStringLiteral("Ditandai prioritas"));
    co_await std::move(tugas);
}
