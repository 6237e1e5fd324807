// GridKartu: the dashboard's headline cards in two to four columns by width.
#include "features/dashboard/dashboard_screen.h"

#include "core/antrean/antrean_store.h"
#include "core/layanan.h"
#include "core/session.h"
#include "features/antrean/konfirmasi_logout.h"
#include "features/dashboard/dashboard_provider.h"
#include "features/menu/laci_menu.h"
#include "features/menu/menu_samping.h"
#include "features/pesan/tombol_pesan.h"
#include "features/profil/profil_ringkas.h"
#include "shared/format.h"
#include "shared/ikon.h"
#include "shared/navigasi.h"
#include "shared/warna.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/lencana.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/spinner.h"
#include "shared/widgets/tile_daftar.h"
#include "shared/widgets/tombol.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>

#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include <cmath>

// ---- GridKartu ----

GridKartu::GridKartu(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("gridKartu"));
    QSizePolicy sp(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The height depends on the column count, so the layout must ask heightForWidth instead of
    // relying on sizeHint alone.
    sp.setHeightForWidth(true);
    setSizePolicy(sp);
}

void GridKartu::tambah(QWidget* tile)
{
    // The grid becomes the tile's owner. A widget given a new parent is hidden, which is why tata
    // calls show on it.
    tile->setParent(this);
    tile_.push_back(tile);
    updateGeometry();
    tata();
}

int GridKartu::kolomUntuk(int lebar) const
{
    // Rounds up: an inner width of 500 gives 2 columns, 501 gives 3. The floor of 1 covers zero
    // and negative widths and protects the divisions by the column count.
    return std::max(1, static_cast<int>(std::ceil(static_cast<double>(lebar) / (kLebarMaks + kJarak))));
}

int GridKartu::heightForWidth(int lebar) const
{
    if (tile_.empty())
        return 0;
    // Uses the same inner width as tata, so both agree on the columns. Five tiles in 3 columns
    // need (5 + 2) / 3 = 2 rows, so the height is 224 + 10 + 10 = 244.
    const int kolom = kolomUntuk(lebar - 2 * kBayang);
    const int baris = (static_cast<int>(tile_.size()) + kolom - 1) / kolom;
    return baris * kTinggi + (baris - 1) * kJarak + 2 * kBayang;
}

QSize GridKartu::sizeHint() const
{
    const int lebar = kLebarMaks * 2 + kJarak + 2 * kBayang;
    return {lebar, heightForWidth(lebar)};
}

QSize GridKartu::minimumSizeHint() const
{
    return {0, 0};
}

void GridKartu::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    tata();
    const int h = heightForWidth(width());
    // Changing the minimum height starts another layout pass, so it is set only when the value
    // differs.
    if (minimumHeight() != h)
        setMinimumHeight(h);
}

void GridKartu::tata()
{
    // Each card gets kBayang around its face for its shadows (the card's own margin).
    const int lebar = width() - 2 * kBayang;
    const int kolom = kolomUntuk(lebar);
    // At width 610 the inner width is 600, which gives 3 columns of (600 - 20) / 3 = 193.
    const int lebarTile = std::max(0, (lebar - (kolom - 1) * kJarak) / kolom);
    for (std::size_t i = 0; i < tile_.size(); ++i) {
        const int k = static_cast<int>(i) % kolom;
        const int b = static_cast<int>(i) / kolom;
        // The step equals the tile's full size because kJarak is twice kBayang: neighbours touch
        // without overlapping, and their faces end up 10 apart.
        tile_[i]->setGeometry(k * (lebarTile + kJarak), b * (kTinggi + kJarak), lebarTile + 2 * kBayang,
                              kTinggi + 2 * kBayang);
        tile_[i]->show();
    }
}

// ---- DashboardScreen ----
