// The cards of the accounting hub's account and journal lists: made once with all their parts and filled again
// for the row they show as the lists scroll and reload.
#include "features/akuntansi/akuntansi_screen.h"

#include "features/akuntansi/akuntansi_dialog.h"
#include "features/akuntansi/akuntansi_provider.h"
#include "shared/format.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/kartu_baris.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/pil_status.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tile_daftar.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// The "Nonaktif" mark of an account's card (nameless while the account is active).
const char* const kTandaNonaktifAkun = "kasoraTandaNonaktif";

} // namespace

// An account's card: made with all its parts and filled by _isiKartuAkun, also again for other accounts as the
// list scrolls; a click acts on the account it shows.
QWidget* AkuntansiScreen::_kartuAkun(const Json& akun)
{
    auto* nonaktif =
        teks_label::teks(QString(), 11, 600, QStringLiteral("color: %1;").arg(theme::css(theme::warna::statusMerah)));
    nonaktif->setProperty(kTandaNonaktifAkun, true);
    auto* tile = new TileDaftar(nullptr, QString(), QString(), nonaktif, true);
    tile->setObjectName(QStringLiteral("barisAkun"));
    auto* kartu = new NeuCard(tile);
    kartu->setObjectName(QStringLiteral("kartuAkun"));
    _isiKartuAkun(akun, kartu);
    return kartu;
}

bool AkuntansiScreen::_isiKartuAkun(const Json& akun, QWidget* w)
{
    auto* tile = kartu_baris::isiBernama<TileDaftar>(w, QLatin1String("kartuAkun"));
    if (!tile)
        return false;
    const bool aktif = akuntansi::akunAktif(akun);
    tile->setTeks(json::teks(akun, "kodeAkun") + QStringLiteral(", ") + json::teks(akun, "namaAkun"),
                  json::teks(akun, "tipeAkun") + QStringLiteral(" · Saldo Normal ") + json::teks(akun, "saldoNormal"));
    const QString gaya =
        QStringLiteral("color: %1;").arg(theme::css(aktif ? theme::warna::tinta : theme::warna::statusRedup));
    if (tile->labelJudul()->styleSheet() != gaya)
        tile->labelJudul()->setStyleSheet(gaya);
    for (QLabel* l : tile->findChildren<QLabel*>())
        if (l->property(kTandaNonaktifAkun).toBool()) {
            l->setText(aktif ? QString() : QStringLiteral("Nonaktif"));
            kartu_baris::tampilkanBagian(l, !aktif, "labelNonaktif");
        }
    QPointer<AkuntansiScreen> diri(this);
    kartu_baris::saatDitekan(tile, [diri, akun] {
        if (diri)
            diri->_bukaAksiAkun(akun);
    });
    return true;
}

// A journal's card: made with all its parts and filled by _isiKartuJurnal, also again for other journals; a click
// opens the journal it shows.
QWidget* AkuntansiScreen::_kartuJurnal(const Json& jurnal)
{
    auto* kanan = new QWidget;
    auto* v = new QVBoxLayout(kanan);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);
    auto* jumlah =
        teks_label::teks(QString(), 14, 700, QStringLiteral("color: %1;").arg(theme::css(theme::warna::primer)));
    jumlah->setObjectName(QStringLiteral("totalJurnal"));
    jumlah->setAlignment(Qt::AlignRight);
    v->addWidget(jumlah);
    v->addWidget(new PilStatus(QString(), theme::c(theme::warna::statusAbu)), 0, Qt::AlignRight);
    auto* tile = new TileDaftar(nullptr, QString(), QString(), kanan, true);
    tile->setObjectName(QStringLiteral("barisJurnal"));
    auto* kartu = new NeuCard(tile);
    kartu->setObjectName(QStringLiteral("kartuJurnal"));
    _isiKartuJurnal(jurnal, kartu);
    return kartu;
}

bool AkuntansiScreen::_isiKartuJurnal(const Json& jurnal, QWidget* w)
{
    auto* tile = kartu_baris::isiBernama<TileDaftar>(w, QLatin1String("kartuJurnal"));
    if (!tile)
        return false;
    const Json* total = json::ambil(jurnal, "total");
    teks_label::setel(tile->findChild<QLabel*>(QStringLiteral("totalJurnal")),
                      format::formatRupiah(total ? json::angka(*total) : 0.0));
    const QString status = json::teks(jurnal, "status");
    tile->findChild<PilStatus*>()->setStatus(format::atauStrip(status), akuntansi::_warnaStatusJurnal(status));
    const std::optional<QString> sumber = json::teksOpsional(jurnal, "sumberModul");
    tile->setTeks(
        json::teks(jurnal, "noJurnal") + QStringLiteral(", ") + format::atauStrip(json::teks(jurnal, "keterangan")),
        json::teks(jurnal, "tanggal") + QStringLiteral(" · ") + (sumber ? *sumber : QStringLiteral("MANUAL")));
    QPointer<AkuntansiScreen> diri(this);
    // One sheet per journal: a click while its sheet loads, shows or posts does nothing.
    kartu_baris::saatDitekan(tile, [diri, jurnal] {
        if (diri)
            aksi_kit::buka(aksi_kit::berjalan(diri->layanan_),
                           QStringLiteral("jurnal:") + json::teks(jurnal, "noJurnal"),
                           [diri, jurnal] { return diri->_bukaDetailJurnal(jurnal); });
    });
    return true;
}
