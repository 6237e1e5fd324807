/*
 * Holds the table of menu entries and builds from it the rows the current user may open. Changes
 * of the profile, session or permissions, and a new queue count, each run bangun(), which throws
 * the rows away and makes them anew. A click passes its route to the callback given by the owner;
 * the menu itself does not navigate. The marker class at the end lets a page find out whether it
 * lies beside a docked menu, and sends an event by which pages can ask again.
 */
#include "features/menu/menu_samping.h"

#include "core/izin.h"
#include "core/layanan.h"
#include "core/session.h"
#include "features/menu/menu_baris.h"
#include "features/profil/profil_ringkas.h"
#include "shared/ikon.h"
#include "shared/warna.h"
#include "shared/widgets/gulir_halaman.h"
#include "shared/widgets/teks_label.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace menu_samping {

const std::vector<MenuGrup>& daftarGrup()
{
    // Built at the first call and kept until the program ends, so bangun() may hold plain pointers
    // to its entries.
    static const std::vector<MenuGrup> grup = [] {
        // The last two arguments default to empty, which boleh() takes as no condition, so
        // "/history" passes for each user.
        auto i = [](const char* label, const char* ikon, const char* rute, const char* halaman = "",
                    const char* izin = "") {
            return MenuItemQor{QString::fromUtf8(label), QString::fromUtf8(ikon), QString::fromUtf8(rute),
                               QString::fromUtf8(halaman), QString::fromUtf8(izin)};
        };
        // The page key is not the route: "/vendor" depends on the key "po", just like "/po".
        // "/permintaandana/buat" is the one entry with both a page key and a permission key.
        return std::vector<MenuGrup>{
            {QStringLiteral("Beranda"),
             {i("Riwayat Pengajuan", "history", "/history"),
              i("Masukan Menu", "lightbulb_outline", "/masukan", "masukan"),
              i("Antrean Offline", "cloud_upload", "/antrean-offline")}},
            {QStringLiteral("Kas Kegiatan"),
             {i("Petty Cash", "account_balance_wallet", "/pettycash"), i("Request", "list_alt", "/request/daftar"),
              i("Closing", "fact_check", "/closing", "closing"),
              i("Verifikasi", "checklist", "/verifikasi", "verifikasi"),
              i("Tinjau Kategori", "rule_folder", "/tinjau", "tinjau"),
              i("Kelengkapan Dokumen", "folder_open", "/kelengkapan")}},
            {QStringLiteral("Pengeluaran Kantor"),
             {i("Permintaan Dana: Buat", "request_page", "/permintaandana/buat", "permintaandana", "PD_MINGGUAN_BUAT"),
              i("Permintaan Dana: Daftar", "list_alt", "/permintaandana/daftar", "permintaandana"),
              i("Pengeluaran Pribadi", "person_outline", "/pengeluaranpribadi", "pengeluaranpribadi"),
              i("e-Toll", "credit_card", "/etoll", "etoll"),
              i("Tagihan Rutin", "autorenew", "/tagihanrutin", "tagihanrutin")}},
            {QStringLiteral("Pembelian & Aset"),
             {i("Purchase Order", "shopping_cart", "/po", "po"), i("Kelola Vendor", "store", "/vendor", "po"),
              i("Cek Harga Standar", "price_check", "/cekharga", "cekharga"),
              i("Asset Management", "inventory_2", "/aset", "aset"),
              i("Pengiriman Paket", "local_shipping", "/pengiriman", "pengiriman")}},
            {QStringLiteral("Training"),
             {i("PNL", "insights", "/pnl", "pnl"), i("Hutang LSP", "account_balance", "/hutang", "hutang"),
              i("Fee Trainer", "school", "/feetrainer", "feetrainer"),
              i("Sertifikat", "workspace_premium", "/sertifikat", "sertifikat"),
              i("Ads: Evaluasi Training", "campaign", "/ads", "ads")}},
            {QStringLiteral("Penagihan"),
             {i("Invoice", "receipt_long", "/invoice", "invoice"),
              i("Cocokkan Mutasi Bank", "compare_arrows", "/mutasibank", "mutasibank")}},
            {QStringLiteral("Keuangan & Laporan"),
             {i("Pantau Keuangan", "assessment", "/direktur", "direktur"),
              i("Cashflow", "payments", "/cashflow", "cashflow"),
              i("Akuntansi", "calculate", "/akuntansi", "akuntansi")}},
            {QStringLiteral("Admin"),
             {i("Data Master", "storage", "/masterdata", "master"),
              i("Kelola Izin", "admin_panel_settings", "/izin", "izin"),
              i("Log Audit", "manage_search", "/auditlog", "auditlog"),
              i("Antrean Email", "forward_to_inbox", "/emailqueue", "email-queue"),
              i("Cek Integritas", "verified_user", "/integritas", "integritas"),
              i("Backup", "backup", "/backup", "backup")}},
        };
    }();
    return grup;
}

} // namespace menu_samping

MenuSamping::MenuSamping(Layanan& layanan, Navigasi navigasi, int jumlahAntrean, bool docked, QWidget* parent)
    : QWidget(parent)
    , layanan_(layanan)
    , navigasi_(std::move(navigasi))
    , jumlahAntrean_(jumlahAntrean)
    , docked_(docked)
{
    setObjectName(docked_ ? QStringLiteral("menuSampingDocked") : QStringLiteral("menuSampingLaci"));
    setAttribute(Qt::WA_StyledBackground, true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, theme::c(theme::warna::permukaan));
    setPalette(pal);
    // As a drawer the width is left to LaciMenu, which sets the geometry itself.
    if (docked_)
        setFixedWidth(kLebarDocked);

    auto* luar = new QVBoxLayout(this);
    luar->setContentsMargins(0, 0, 0, 0);
    auto* gulir = new GulirHalaman(this);
    gulir->setObjectName(QStringLiteral("menuGulir"));
    gulir->setFrameShape(QFrame::NoFrame);
    gulir->setWidgetResizable(true);
    gulir->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* isiWidget = new QWidget(gulir);
    isiWidget->setObjectName(QStringLiteral("menuIsi"));
    isiWidget->setAutoFillBackground(false);
    isi_ = new QVBoxLayout(isiWidget);
    isi_->setContentsMargins(0, 0, 0, 0);
    isi_->setSpacing(0);
    gulir->setWidget(isiWidget);
    gulir->viewport()->setAutoFillBackground(false);
    luar->addWidget(gulir);

    // isi_ has to exist before these connections and the first bangun(), since bangun() fills it
    // without a check.
    profil_ringkas::saatBerubah(layanan_, this, [this] { bangun(); });
    connect(&layanan_.session(), &SessionStore::berubah, this, &MenuSamping::bangun);
    connect(&layanan_.izin(), &Izin::berubah, this, &MenuSamping::bangun);
    bangun();
}

bool MenuSamping::boleh(const MenuItemQor& item, const QStringList& halaman, const QStringList& izin)
{
    // Both conditions must hold: with the page key "permintaandana" but without
    // "PD_MINGGUAN_BUAT", the entry "Permintaan Dana: Daftar" passes and "Permintaan Dana: Buat"
    // does not.
    if (!item.halaman.isEmpty() && !halaman.contains(item.halaman, Qt::CaseSensitive))
        return false;
    if (!item.izin.isEmpty() && !izin.contains(item.izin, Qt::CaseSensitive))
        return false;
    return true;
}

void MenuSamping::setJumlahAntrean(int jumlah)
{
    // An unchanged count returns early, which spares a full rebuild of the rows.
    if (jumlah == jumlahAntrean_)
        return;
    jumlahAntrean_ = jumlah;
    bangun();
}

void MenuSamping::bangun()
{
    // A layout does not own the widgets in it: takeAt() hands over only the item, so the widget is
    // deleted separately. Spacing and stretch items carry no widget.
    while (QLayoutItem* it = isi_->takeAt(0)) {
        if (QWidget* w = it->widget())
            delete w;
        delete it;
    }
    // A session without a page list counts as an empty one, which leaves just the entries that
    // name no page key.
    const QStringList halaman = layanan_.session().halaman().value_or(QStringList());
    const QStringList& izin = layanan_.izin().kunci();
    auto pilih = [this](const QString& rute) {
        // The owner may replace this menu while navigating; keep the callback alive for the call.
        const Navigasi nav = navigasi_;
        if (nav)
            nav(rute);
    };

    auto* kepala = new KepalaMenu(profil_ringkas::namaTampil(layanan_), docked_, isi_->parentWidget());
    connect(kepala, &QAbstractButton::clicked, this, [pilih] { pilih(QStringLiteral("/profil")); });
    isi_->addWidget(kepala);

    auto* garis = new QFrame(isi_->parentWidget());
    garis->setProperty("kasoraGaris", true);
    garis->setFixedHeight(1);
    isi_->addWidget(garis);

    // Called only during this run, so it may capture by reference; the click handlers live longer
    // than bangun() and take their own copies of pilih and rute.
    auto tambahBaris = [&](const QString& label, const QString& ikon, const QString& rute, int lencana) {
        auto* b = new BarisMenu(label, ikon, lencana, isi_->parentWidget());
        b->setObjectName(QStringLiteral("menuItem:") + rute);
        connect(b, &QAbstractButton::clicked, this, [pilih, rute] { pilih(rute); });
        isi_->addWidget(b);
    };

    // Only the docked menu has these two rows, and they are not subject to boleh().
    if (docked_) {
        tambahBaris(QStringLiteral("Beranda"), QStringLiteral("home"), QStringLiteral("/dashboard"), 0);
        tambahBaris(QStringLiteral("Pesan"), QStringLiteral("chat_bubble_outline"), QStringLiteral("/pesan"), 0);
    }

    for (const MenuGrup& g : menu_samping::daftarGrup()) {
        // The permitted entries are gathered before the heading is made, so a group with none
        // leaves no empty heading behind.
        std::vector<const MenuItemQor*> tampak;
        for (const MenuItemQor& item : g.item) {
            if (boleh(item, halaman, izin))
                tampak.push_back(&item);
        }
        if (tampak.empty())
            continue;
        auto* judul = new LabelTeks(g.label, isi_->parentWidget());
        judul->setObjectName(QStringLiteral("menuGrup:") + g.label);
        judul->setFont(theme::huruf(12, 700));
        judul->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::warna::sekunder)));
        judul->setContentsMargins(16, 12, 16, 4);
        isi_->addWidget(judul);
        for (const MenuItemQor* item : tampak) {
            // The queue count goes to the row found by its route; if that route changes in the
            // table, the badge is lost unless it changes here too.
            const int lencana = item->rute == QLatin1String("/antrean-offline") ? jumlahAntrean_ : 0;
            tambahBaris(item->label, item->ikon, item->rute, lencana);
        }
    }
    isi_->addSpacing(12);
    // The stretch takes up spare height, so a short menu keeps its rows at the top with their own
    // height.
    isi_->addStretch(1);
}

// ---- MenuSampingAktif ----

MenuSampingAktif::MenuSampingAktif(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("menuSampingAktif"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
}

bool MenuSampingAktif::di(const QWidget* w)
{
    // The walk starts at the parent, so a marker does not count as lying inside itself, and null
    // gives false.
    for (const QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget()) {
        if (qobject_cast<const MenuSampingAktif*>(p))
            return true;
    }
    return false;
}

int MenuSampingAktif::tipeEvent()
{
    // Registered once per process; each call to registerEventType() would hand out another number,
    // and senders and receivers have to agree on one.
    static const int tipe = QEvent::registerEventType();
    return tipe;
}

void MenuSampingAktif::beritahu(QWidget* root)
{
    if (!root)
        return;
    QEvent e(static_cast<QEvent::Type>(tipeEvent()));
    // findChildren() leaves out root itself, so it gets its event separately. sendEvent() returns
    // after the handler has run, which is why events on the stack suffice.
    QCoreApplication::sendEvent(root, &e);
    for (QWidget* w : root->findChildren<QWidget*>()) {
        QEvent e2(static_cast<QEvent::Type>(tipeEvent()));
        QCoreApplication::sendEvent(w, &e2);
    }
}
