#include "features/request/request_kartu.h"

#include "core/izin.h"
#include "core/json_nilai.h"
#include "core/layanan.h"
#include "features/kelengkapan/minta_kelengkapan.h"
#include "features/keterangan_dok/keterangan_dok.h"
#include "shared/format.h"
#include "shared/navigasi.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/hitung_pilih.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/pilihan_kit.h"
#include "shared/widgets/tata_alir.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tombol.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <map>

#include <map>

using namespace request_list;

namespace {

QLabel* teks(const QString& s, int ukuran = 14, int bobot = 400, const QString& warna = {})
{
    return teks_label::teks(s, ukuran, bobot, warna.isEmpty() ? QString() : QStringLiteral("color: %1;").arg(warna));
}

const QString kMerah = theme::css(theme::warna::statusMerah);
const QString kOranye = theme::css(theme::warna::statusOranyeTua);
const QString kHijau = theme::css(theme::warna::statusHijau);
const QString kBiru = theme::css(theme::warna::statusBiru);

} // namespace

namespace {

QString gayaTombol(Aksi a)
{
    if (a == Aksi::TolakPengajuan || a == Aksi::Hapus)
        return QStringLiteral("QPushButton { color: %1; border: 1px solid %1; } "
                              "QPushButton:disabled { color: %2; border-color: %2; }")
            .arg(kMerah, theme::css(theme::warna::garis));
    if (a == Aksi::Ingatkan)
        return QStringLiteral("QPushButton { background: %3; color: white; } "
                              "QPushButton:disabled { background: %1; color: %2; }")
            .arg(theme::css(theme::warna::garis), theme::css(theme::warna::sekunder),
                 theme::css(theme::warna::statusAmber));
    return {};
}

QString rgba(const QColor& c, double alfa)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(alfa);
}

// Sets a label's text and shows it, or hides it when the text is empty.
void tampilJikaAda(QLabel* l, const QString& teks)
{
    const QString tampil = teks_label::potong(teks);
    if (l->text() != tampil)
        l->setText(tampil);
    l->setVisible(!teks.isEmpty());
}

} // namespace

namespace {

// The card of one request. Made once and filled again for other requests as the list scrolls: its parts are all
// made up front (hidden when a request has none) and its buttons act on the request it shows when pressed.
class KartuRequest final : public NeuCard {
public:
    using Jalankan = request_kartu::Jalankan;

    KartuRequest(Layanan& layanan, KeteranganDok::Berubah muatUlang, Jalankan jalankan)
        : NeuCard(new QWidget, std::nullopt, std::nullopt,
                  new KeteranganDok(layanan, QStringLiteral("RQ"), QString(), Json::object(), std::move(muatUlang)))
        , layanan_(layanan)
        , jalankan_(std::move(jalankan))
    {
        QWidget* isi = child();
        isi->setObjectName(QStringLiteral("kartuRequest"));
        auto* v = new QVBoxLayout(isi);
        v->setContentsMargins(16, 14, 16, 8);
        v->setSpacing(6);

        auto* atas = new QHBoxLayout;
        judul_ = teks({}, 15, 700);
        atas->addWidget(judul_, 1);
        badge_ = teks({}, 11, 700);
        badge_->setWordWrap(false);
        badge_->setObjectName(QStringLiteral("badgeStatus"));
        atas->addWidget(badge_, 0, Qt::AlignTop);
        v->addLayout(atas);

        info_ = teks({}, 12, 400, theme::css(theme::warna::sekunder));
        v->addWidget(info_);
        pemohon_ = teks({}, 12);
        v->addWidget(pemohon_);

        auto* angka = new QHBoxLayout;
        diminta_ = teks({}, 14, 700, kBiru);
        diminta_->setObjectName(QStringLiteral("labelDiminta"));
        angka->addWidget(diminta_, 1);
        disetujui_ = teks({}, 12, 400, kHijau);
        disetujui_->setWordWrap(false);
        angka->addWidget(disetujui_);
        v->addLayout(angka);

        item_ = teks({}, 12);
        v->addWidget(item_);
        tanpaBukti_ = teks({}, 13, 700, kMerah);
        v->addWidget(tanpaBukti_);
        menungguKlaim_ = teks({}, 13, 700, kOranye);
        v->addWidget(menungguKlaim_);
        klaimDitolak_ = teks({}, 13, 400, kMerah);
        v->addWidget(klaimDitolak_);

        wadahAksi_ = new QWidget;
        wadahAksi_->setObjectName(QStringLiteral("aksiKartu"));
        alir_ = new TataAlir(wadahAksi_, 8, 6);
        v->addWidget(wadahAksi_);
    }

    void isi(const Json& r, bool finance)
    {
        r_ = r;
        const QString no = json::teks(r, "no");
        const QString status = json::teks(r, "status");
        const QString jenis = json::teks(r, "jenis");
        setProperty("noRQ", no);

        teks_label::setel(judul_, format::atauStrip(json::teks(r, "judul")));
        teks_label::setel(badge_, format::atauStrip(status));
        const QColor warna = warnaStatus(status);
        if (warna != warnaBadge_) { // a style sheet costs: set only when the colour changes
            warnaBadge_ = warna;
            badge_->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: 10px; padding: 2px 10px;")
                                      .arg(rgba(warna, warna.alphaF()), rgba(warna, 0.12)));
        }
        teks_label::setel(
            info_, QStringList{jenis, no, format::atauStrip(json::teks(r, "tanggal"))}.join(QStringLiteral(" · ")));
        teks_label::setel(pemohon_, format::atauStrip(json::teks(r, "pemohon")) + QStringLiteral(" · ") +
                                        format::atauStrip(json::teks(r, "kategoriNama")));
        diminta_->setText(QStringLiteral("Diminta: ") + format::formatRupiah(json::angka(r, "diminta")));
        const double disetujui = json::angka(r, "disetujui");
        tampilJikaAda(disetujui_,
                      disetujui != 0 ? QStringLiteral("Disetujui: ") + format::formatRupiah(disetujui) : QString());
        disetujui_->setObjectName(disetujui != 0 ? QStringLiteral("labelDisetujui") : QString());
        const QString item = teksItem(r);
        tampilJikaAda(item_, item);
        item_->setObjectName(item.isEmpty() ? QString() : QStringLiteral("labelItem"));

        const bool bayarAtauReimburse = jenis == QLatin1String("BAYAR") || jenis == QLatin1String("REIMBURSE");
        const bool tanpaBukti = status == QLatin1String("Paid") && bayarAtauReimburse &&
                                json::teks(r, "buktiBayarUrl").isEmpty() && json::teks(r, "viaPo").isEmpty() &&
                                json::teks(r, "noPettyCash").isEmpty();
        tampilJikaAda(tanpaBukti_, tanpaBukti ? QStringLiteral("Dibayar tanpa bukti") : QString());
        const bool approved = status == QLatin1String("Approved");
        QString menunggu;
        if (approved && jenis == QLatin1String("BAYAR") && !json::teks(r, "klaimBayarUrl").isEmpty()) {
            QString oleh = json::teks(r, "klaimBayarOleh");
            if (oleh.isEmpty())
                oleh = QStringLiteral("pemohon");
            menunggu = QStringLiteral("Menunggu konfirmasi dibayar (bukti dari %1, %2)")
                           .arg(oleh, json::teks(r, "klaimBayarAt"));
        }
        tampilJikaAda(menungguKlaim_, menunggu);
        const QString catatanKlaim = json::teks(r, "klaimBayarCatatan");
        tampilJikaAda(klaimDitolak_, approved && !catatanKlaim.isEmpty()
                                         ? QStringLiteral("Pengajuan dibayar ditolak: ") + catatanKlaim
                                         : QString());

        // The row's buttons in its order; buttons of actions it lacks are hidden and nameless.
        for (auto& [a, b] : tombol_) {
            alir_->removeWidget(b);
            b->hide();
            b->setObjectName(QString());
        }
        for (Aksi a : aksiKartu(r, finance)) {
            QPushButton* b = tombol(a);
            alir_->addWidget(b);
            b->setObjectName(QStringLiteral("aksi_") + label(a));
            b->show();
            if (a == Aksi::MintaKelengkapan)
                aksi_kit::berjalan(layanan_).ikat(b, kelengkapan_provider::kunciMinta(QStringLiteral("REQUEST"), no));
        }
        static_cast<KeteranganDok*>(footer())->isi(no, r);
    }

private:
    QPushButton* tombol(Aksi a)
    {
        auto it = tombol_.find(a);
        if (it != tombol_.end())
            return it->second;
        auto* b = tombol::buat(label(a), a == Aksi::KonfirmasiDibayar || a == Aksi::Ingatkan ? tombol::Gaya::Filled
                                                                                             : tombol::Gaya::Outlined);
        b->setMinimumHeight(30);
        b->setFont(theme::huruf(12, 600));
        if (const QString gaya = gayaTombol(a); !gaya.isEmpty())
            b->setStyleSheet(gaya);
        b->setParent(wadahAksi_);
        QObject::connect(b, &QPushButton::clicked, this, [this, a] { jalankan_(a, r_); });
        tombol_.emplace(a, b);
        return b;
    }

    Layanan& layanan_;
    Jalankan jalankan_;
    Json r_;
    QLabel* judul_;
    QLabel* badge_;
    QColor warnaBadge_;
    QLabel* info_;
    QLabel* pemohon_;
    QLabel* diminta_;
    QLabel* disetujui_;
    QLabel* item_;
    QLabel* tanpaBukti_;
    QLabel* menungguKlaim_;
    QLabel* klaimDitolak_;
    QWidget* wadahAksi_;
    TataAlir* alir_;
    std::map<Aksi, QPushButton*> tombol_;
};

} // namespace

namespace request_kartu {

QWidget* buat(Layanan& layanan, KeteranganDok::Berubah muatUlang, Jalankan jalankan)
{
    return new KartuRequest(layanan, std::move(muatUlang), std::move(jalankan));
}

bool isi(QWidget* w, const Json& r, bool finance)
{
    auto* kartu = dynamic_cast<KartuRequest*>(w);
    if (!kartu)
        return false;
    kartu->isi(r, finance);
    return true;
}

} // namespace request_kartu
