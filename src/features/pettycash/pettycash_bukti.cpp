#include "features/pettycash/pettycash_bukti.h"

#include "shared/ikon.h"
#include "shared/theme.h"
#include "shared/widgets/foto_terproteksi.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tombol.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using teks_label::abu;
using teks_label::teks;

LembarBukti::LembarBukti(ApiClient& api, std::vector<Json> baris, QWidget* parent)
    : QWidget(parent)
    , api_(api)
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
    baris_.erase(std::remove_if(baris_.begin(), baris_.end(), [&](const Json& b) { return json::teks(b, "id") == id; }),
                 baris_.end());
    gambar();
}

void LembarBukti::gambar()
{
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
        const Json* id = json::ambil(b, "id");
        const Json nilaiId = id ? *id : Json();
        QObject::connect(hapus, &QToolButton::clicked, this, [this, nilaiId] { emit hapusDiminta(nilaiId); });
        h->addWidget(hapus, 0, Qt::AlignVCenter);
        kolom_->addWidget(baris);
    }
    auto* tambah =
        tombol::buat(QStringLiteral("Tambah Foto Baru"), tombol::Gaya::Outlined, QStringLiteral("add_a_photo"));
    tambah->setObjectName(QStringLiteral("tombolTambahFoto"));
    QObject::connect(tambah, &QPushButton::clicked, this, [this] { emit tambahDiminta(); });
    kolom_->addWidget(tambah);
}
