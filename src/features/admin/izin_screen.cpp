#include "features/admin/izin_screen.h"

#include "core/json_nilai.h"
#include "features/admin/admin_provider.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/kartu_baris.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/saklar_server.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tile_lipat.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

IzinScreen::IzinScreen(Layanan& layanan, QWidget* parent)
    : QWidget(parent)
    , ctrl_(izinControllerProvider(layanan))
    , berjalan_(&aksi_kit::berjalan(layanan))
{
    setObjectName(QStringLiteral("izinScreen"));
    // An empty matrix is an empty list, without a sentence.
    halaman_ =
        new HalamanDaftar(layanan, QStringLiteral("izin:"), QStringLiteral("Izin / Permission Matrix"), QString());
    halaman_->setKembaliOtomatis();
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(halaman_);
    halaman_->setMuat([this] { return ctrl_.muat(); });
    halaman_->setPembuatKartu([this](const Json& r, int) { return _kartuRole(r); });
    halaman_->setPengisiKartu([this](const Json& r, int, QWidget* w) { return _isiKartuRole(r, w); });
    connect(&ctrl_, &IzinController::berubah, this, &IzinScreen::tampilkan);
    tampilkan();
}

void IzinScreen::tampilkan()
{
    const IzinState& s = ctrl_.state();
    // Cards show each matrix closed (filled again, they close too).
    halaman_->tampilkan(s.loading, s.error, s.loading ? std::vector<Json>{} : s.matrix);
}

// A role's card: made with its permission rows and filled by _isiKartuRole, also again for other roles as the list
// scrolls; each switch acts on the role and permission it shows when pressed.
QWidget* IzinScreen::_kartuRole(const Json& role)
{
    auto* isi = new QWidget;
    auto* v = new QVBoxLayout(isi);
    v->setContentsMargins(16, 0, 16, 10);
    v->setSpacing(2);
    auto* tile = new TileLipat(QString(), QString(), isi);
    if (auto* judul = tile->findChild<QLabel*>(QStringLiteral("judulLipat")))
        judul->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::warna::primer)));
    auto* kartu = new NeuCard(tile);
    kartu->setObjectName(QStringLiteral("kartuRole"));
    _isiKartuRole(role, kartu);
    return kartu;
}

bool IzinScreen::_isiKartuRole(const Json& role, QWidget* w)
{
    auto* tile = kartu_baris::isiBernama<TileLipat>(w, QLatin1String("kartuRole"));
    if (!tile)
        return false;
    const QString kunciRole = json::teks(role, "role");
    const auto label = json::teksOpsional(role, "roleLabel");
    tile->setJudul(label ? *label : kunciRole);
    tile->setTerbuka(false);
    w->setProperty("role", kunciRole);
    auto* v = static_cast<QVBoxLayout*>(tile->isi()->layout());
    // The card's permission rows in turn, more made when the role has more, those left over hidden and nameless.
    int n = 0;
    QPointer<IzinScreen> diri(this);
    for (const Json& izin : json::larik(role, "izin")) {
        QWidget* baris = n < v->count() ? v->itemAt(n)->widget() : nullptr;
        if (!baris) {
            baris = new QWidget;
            auto* h = new QHBoxLayout(baris);
            h->setContentsMargins(0, 2, 0, 2);
            h->addWidget(teks_label::teks(QString(), 13), 1);
            // The permission's name stands left of the switch; the switch carries it only for screen readers.
            h->addWidget(new SaklarServer);
            v->addWidget(baris);
        }
        ++n;
        kartu_baris::tampilkanBagian(baris, true, "barisIzin");
        const QString key = json::teks(izin, "key");
        const auto nama = json::teksOpsional(izin, "label");
        teks_label::setel(static_cast<QLabel*>(baris->layout()->itemAt(0)->widget()), nama ? *nama : key);
        auto* saklar = static_cast<SaklarServer*>(baris->layout()->itemAt(1)->widget());
        saklar->setObjectName(QStringLiteral("saklarIzin"));
        saklar->setAccessibleName(nama ? *nama : key);
        saklar->setProperty("kunciIzin", key);
        saklar->setNyala(json::bendera(izin, "boleh"));
        if (!json::pengenal(role, "role") || !json::pengenal(izin, "key")) {
            saklar->setEnabled(false); // nothing names what it would change
            kartu_baris::saatDitekan(saklar, {});
        } else {
            // One change per switch at a time: it stays disabled until the server has answered.
            berjalan_->ikat(saklar, QStringLiteral("izin:") + kunciRole + QLatin1Char('\n') + key);
            kartu_baris::saatDitekan(saklar, [diri, saklar, kunciRole, key] {
                if (diri)
                    diri->_toggle(kunciRole, key, !saklar->nyala());
            });
        }
    }
    for (int k = n; k < v->count(); ++k) {
        QWidget* baris = v->itemAt(k)->widget();
        kartu_baris::tampilkanBagian(baris, false, "barisIzin");
        baris->layout()->itemAt(1)->widget()->setObjectName(QString());
        kartu_baris::saatDitekan(static_cast<SaklarServer*>(baris->layout()->itemAt(1)->widget()), {});
    }
    return true;
}

QCoro::Task<> IzinScreen::_toggle(QString role, QString key, bool boleh)
{
    // The switch's running state lives for the whole run: a matrix opened again while it runs shows it disabled.
    const QString kunci = QStringLiteral("izin:") + role + QLatin1Char('\n') + key;
    auto tugas = aksi_kit::jalankanTanya(
        this, *berjalan_, kunci,
        [this, role, key, boleh] { return aksi_kit::pasti(aksi_kit::dariGalat(ctrl_.ubah(role, key, boleh))); },
        QString());
    co_await std::move(tugas);
}
