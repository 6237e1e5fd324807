#include "features/pesan/pilih_user.h"

#include "core/api_client.h"
#include "core/json_nilai.h"
#include "core/muat_layar.h"
#include "features/pesan/pesan.h"
#include "shared/widgets/gulir_halaman.h"
#include "shared/widgets/keadaan_muat.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/tile_daftar.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

namespace pesan_list {

bool userTerlihat(const Json& user, const QString& cari)
{
    if (cari.isEmpty())
        return true;
    const QString teks = json::teks(user, "nama") + QLatin1Char(' ') + json::teks(user, "role");
    return teks.toLower().contains(cari.toLower());
}

} // namespace pesan_list

// ---- PilihUser ----

PilihUser::PilihUser(std::vector<Json> user, QWidget* parent)
    : QWidget(parent)
    , user_(std::move(user))
    , cari_(pesan::kolomCari(QStringLiteral("Cari nama"), this))
{
    setObjectName(QStringLiteral("pilihUser"));
    cari_->lineEdit()->setObjectName(QStringLiteral("cariUser"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(8);
    l->addWidget(cari_);
    auto* gulir = new GulirHalaman(this);
    gulir->setWidgetResizable(true);
    gulir->setFrameShape(QFrame::NoFrame);
    gulir->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* wadah = new QWidget(gulir);
    wadah->setObjectName(QStringLiteral("wadahDaftarPesan"));
    wadah->setStyleSheet(QStringLiteral("QWidget#wadahDaftarPesan { background: transparent; }"));
    daftar_ = new QVBoxLayout(wadah);
    daftar_->setContentsMargins(0, 0, 0, 0);
    daftar_->setSpacing(0);
    gulir->setWidget(wadah);
    gulir->viewport()->setAutoFillBackground(false);
    l->addWidget(gulir, 1);
    connect(cari_, &KolomTeks::berubah, this, [this] { bangun(); });
    bangun();
    cari_->lineEdit()->setFocus();
}

void PilihUser::bangun()
{
    while (QLayoutItem* it = daftar_->takeAt(0)) {
        if (QWidget* w = it->widget())
            w->deleteLater();
        delete it;
    }
    terlihat_.clear();
    const QString cari = cari_->teks();
    for (std::size_t i = 0; i < user_.size(); ++i) {
        const Json& u = user_[i];
        if (!pesan_list::userTerlihat(u, cari))
            continue;
        const int indeks = static_cast<int>(i);
        terlihat_.push_back(indeks);
        auto* tile = new TileDaftar(TileDaftar::avatarIkon(QStringLiteral("person")), json::teks(u, "nama"),
                                    json::teks(u, "role"), nullptr);
        tile->setObjectName(QStringLiteral("user:") + QString::number(indeks));
        // A person without an account number is shown, but cannot be chosen.
        if (json::pengenal(u, "userId"))
            connect(tile, &QAbstractButton::clicked, this, [this, indeks] { emit dipilih(indeks); });
        else
            tile->setEnabled(false);
        daftar_->addWidget(tile);
    }
    daftar_->addStretch(1);
}

// ---- PilihUserMuat ----

PilihUserMuat::PilihUserMuat(ApiClient& api, QWidget* parent)
    : QWidget(parent)
    , api_(api)
    , muat_(new MuatLayar(QStringLiteral("Gagal memuat daftar user"), this))
    , kolom_(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("pilihUserMuat"));
    kolom_->setContentsMargins(0, 0, 0, 0);
    connect(muat_, &MuatLayar::berubah, this, &PilihUserMuat::gambar);
    gambar();
    _muat();
}

QCoro::Task<> PilihUserMuat::_muat()
{
    auto muat = muat_->muat(api_.post(QStringLiteral("pilihan-user-pesan"), Json::object()));
    co_await std::move(muat);
}

void PilihUserMuat::gambar()
{
    if (isi_) {
        kolom_->removeWidget(isi_);
        isi_->hide();
        isi_->deleteLater();
    }
    isi_ = keadaan_muat::buat(*muat_, [this] { _muat(); });
    if (!isi_) {
        std::vector<Json> user = muat_->baris();
        auto* pilih = new PilihUser(user);
        connect(pilih, &PilihUser::dipilih, this, [this, user](int i) {
            if (i >= 0 && static_cast<std::size_t>(i) < user.size())
                emit dipilih(user[static_cast<std::size_t>(i)]);
        });
        isi_ = pilih;
    }
    kolom_->addWidget(isi_, 1);
    isi_->show();
    // The keyboard goes on to what replaced the spinner: the search field, or "Coba lagi".
    if (!isVisible())
        return;
    if (auto* pilih = qobject_cast<PilihUser*>(isi_))
        pilih->kolomCari()->lineEdit()->setFocus();
    else if (auto* coba = isi_->findChild<QWidget*>(QStringLiteral("tombolCobaLagi")))
        coba->setFocus();
}
