#include "features/admin/izin_screen.h"

#include "core/json_nilai.h"
#include "features/admin/admin_provider.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/halaman_daftar.h"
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
    halaman_ = new HalamanDaftar(QStringLiteral("Izin / Permission Matrix"), QString());
    halaman_->setKembaliOtomatis();
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(halaman_);
    halaman_->setMuat([this] { return ctrl_.muat(); });
    halaman_->setPembuatKartu([this](const Json& r, int) { return _kartuRole(r); });
    connect(&ctrl_, &IzinController::berubah, this, &IzinScreen::tampilkan);
    tampilkan();
}

void IzinScreen::tampilkan()
{
    const IzinState& s = ctrl_.state();
    // Cards are built anew from each matrix, closed.
    halaman_->tampilkan(s.loading, s.error, s.loading ? std::vector<Json>{} : s.matrix);
}

QWidget* IzinScreen::_kartuRole(const Json& role)
{
    const QString kunciRole = json::teks(role, "role");
    const auto label = json::teksOpsional(role, "roleLabel");
    auto* isi = new QWidget;
    auto* v = new QVBoxLayout(isi);
    v->setContentsMargins(16, 0, 16, 10);
    v->setSpacing(2);
    for (const Json& izin : json::larik(role, "izin")) {
        const QString key = json::teks(izin, "key");
        const auto nama = json::teksOpsional(izin, "label");
        auto* baris = new QWidget;
        baris->setObjectName(QStringLiteral("barisIzin"));
        auto* h = new QHBoxLayout(baris);
        h->setContentsMargins(0, 2, 0, 2);
        h->addWidget(teks_label::teks(nama ? *nama : key, 13), 1);
        // The permission's name stands left of the switch; the switch carries it only for screen readers.
        auto* saklar = new SaklarServer;
        saklar->setAccessibleName(nama ? *nama : key);
        saklar->setObjectName(QStringLiteral("saklarIzin"));
        saklar->setProperty("kunciIzin", key);
        saklar->setNyala(json::bendera(izin, "boleh"));
        if (!json::pengenal(role, "role") || !json::pengenal(izin, "key")) {
            saklar->setEnabled(false); // nothing names what it would change
        } else {
            // One change per switch at a time: it stays disabled until the server has answered.
            berjalan_->ikat(saklar, QStringLiteral("izin:") + kunciRole + QLatin1Char('\n') + key);
            connect(saklar, &SaklarServer::dimintaUbah, this,
                    [this, kunciRole, key](bool ingin) { _toggle(kunciRole, key, ingin); });
        }
        h->addWidget(saklar);
        v->addWidget(baris);
    }
    auto* tile = new TileLipat(label ? *label : kunciRole, QString(), isi);
    if (auto* judul = tile->findChild<QLabel*>(QStringLiteral("judulLipat")))
        judul->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::warna::primer)));
    auto* kartu = new NeuCard(tile);
    kartu->setObjectName(QStringLiteral("kartuRole"));
    kartu->setProperty("role", kunciRole);
    return kartu;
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
