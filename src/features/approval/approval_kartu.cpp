/*
 * Builds the inbox's cards and refills them for other rows, so a list need not make new widgets
 * for each change. buat makes the empty labels and buttons of a kind, and isiKartu then writes the
 * texts and stores the callbacks; isiUlang runs isiKartu alone once bentuk and the label count
 * show that the card fits. This rests on teksBaris giving its texts in the very order and number
 * in which buat makes the labels, so a change to one needs the same change to the other.
 */
#include "features/approval/approval_kartu.h"

#include "shared/format.h"
#include "shared/warna.h"
#include "shared/widgets/foto_terproteksi.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tombol.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace approval_kartu {

namespace {

const Json kKosongKartu;
// Between the small grey lines and body text (12.5 on the nearest whole pixel).
constexpr int kUkuranKecilSedang = 13;

QString teksAtauStrip(const Json& baris, std::string_view kunci)
{
    return format::atauStrip(json::teks(baris, kunci));
}

// A missing key is read as an empty value with 0 as the fallback, so the card has an amount line
// in any case.
QString rupiah(const Json& baris, std::string_view kunci)
{
    const Json* v = json::ambil(baris, kunci);
    return format::formatRupiah(json::angka(v ? *v : kKosongKartu, 0));
}

// Small grey: black at 54 % opacity, size 12.
QLabel* kecil(const QString& s)
{
    return teks_label::teks(s, 12, 400, QStringLiteral("color: rgba(0,0,0,0.54);"));
}

// Each card has one such label, placed last, so "labelJumlah" names a single widget in it; for a
// proof of payment it is the remaining sum, not the claim.
QLabel* jumlah(const QString& s, int ukuran = 14)
{
    auto* l = teks_label::teks(s, ukuran, 700, QStringLiteral("color: %1;").arg(theme::css(theme::warna::primer)));
    l->setObjectName(QStringLiteral("labelJumlah"));
    return l;
}

} // namespace

// Leaves the bracket open for the caller: "PO (" with 3 and ")" makes "PO (3)". With no default
// branch a compiler can warn about a kind left out; the empty string is for a value outside the
// enum.
QString labelTab(JenisApproval jenis)
{
    switch (jenis) {
    case JenisApproval::Request:
        return QStringLiteral("Request (");
    case JenisApproval::Po:
        return QStringLiteral("PO (");
    case JenisApproval::Pnl:
        return QStringLiteral("PNL (");
    case JenisApproval::Permintaan:
        return QStringLiteral("Permintaan Dana (");
    case JenisApproval::Pot:
        return QStringLiteral("Pot Petty Cash (");
    case JenisApproval::Pelepasan:
        return QStringLiteral("Pelepasan Aset (");
    case JenisApproval::BuktiInvoice:
        return QStringLiteral("Bukti Bayar Invoice (");
    }
    return {};
}

QString kalimatKosong(JenisApproval jenis)
{
    switch (jenis) {
    case JenisApproval::Request:
        return QStringLiteral("Tidak ada Request menunggu persetujuanmu.");
    case JenisApproval::Po:
        return QStringLiteral("Tidak ada Purchase Order menunggu persetujuanmu.");
    case JenisApproval::Pnl:
        return QStringLiteral("Tidak ada PNL menunggu persetujuanmu.");
    case JenisApproval::Permintaan:
        return QStringLiteral("Tidak ada Permintaan Dana menunggu persetujuanmu.");
    case JenisApproval::Pot:
        return QStringLiteral("Tidak ada Pot Petty Cash menunggu persetujuanmu.");
    case JenisApproval::Pelepasan:
        return QStringLiteral("Tidak ada pengajuan Pelepasan Aset menunggu persetujuanmu.");
    case JenisApproval::BuktiInvoice:
        return QStringLiteral("Tidak ada bukti pembayaran klien menunggu persetujuanmu.");
    }
    return {};
}

QString judul(JenisApproval jenis, const Json& baris)
{
    switch (jenis) {
    case JenisApproval::Request:
        return json::teks(baris, "no") + QStringLiteral(", ") + json::teks(baris, "jenis");
    case JenisApproval::Po:
        return json::teks(baris, "noPo");
    case JenisApproval::Pnl:
        return json::teks(baris, "noPnl");
    case JenisApproval::Permintaan:
    case JenisApproval::Pot:
        return json::teks(baris, "no");
    case JenisApproval::Pelepasan:
        return json::teks(baris, "namaAset");
    case JenisApproval::BuktiInvoice:
        return json::teks(baris, "noInvoice");
    }
    return {};
}

namespace {

// The texts of a card under its title, in the order of its labels (the lines of each kind of document).
std::vector<QString> teksBaris(JenisApproval jenis, const Json& baris)
{
    // Two texts for a pot, two or three for an asset disposal, three for the rest. The amount
    // comes last in each, as buat puts the jumlah label last.
    switch (jenis) {
    case JenisApproval::Request: {
        QString utama = json::teks(baris, "judul");
        // An empty title gives way to the remark, which keeps this at three texts; dropping the
        // line would move the amount into a grey label.
        if (utama.isEmpty())
            utama = teksAtauStrip(baris, "keterangan");
        return {utama, QStringLiteral("Pemohon: ") + teksAtauStrip(baris, "pemohon"), rupiah(baris, "diminta")};
    }
    case JenisApproval::Po:
        return {QStringLiteral("Vendor: ") + teksAtauStrip(baris, "vendor"),
                QStringLiteral("Dibuat oleh: ") + teksAtauStrip(baris, "dibuatOleh"), rupiah(baris, "grandTotal")};
    case JenisApproval::Pnl:
        return {teksAtauStrip(baris, "judul"), QStringLiteral("Dibuat oleh: ") + teksAtauStrip(baris, "dibuatOleh"),
                QStringLiteral("Pemasukan: ") + rupiah(baris, "pemasukan")};
    case JenisApproval::Permintaan:
        // The date exactly as the server sent it.
        return {QStringLiteral("Tanggal: ") + teksAtauStrip(baris, "tanggal"),
                QStringLiteral("Pemohon: ") + teksAtauStrip(baris, "pemohon"), rupiah(baris, "diminta")};
    case JenisApproval::Pot:
        return {QStringLiteral("PIC: ") + teksAtauStrip(baris, "picNama") + QStringLiteral(" · ") +
                    QString::number(json::bulat(baris, "jumlahKegiatan")) + QStringLiteral(" kegiatan"),
                rupiah(baris, "deposit")};
    case JenisApproval::Pelepasan: {
        std::vector<QString> t{teksAtauStrip(baris, "kodeAset") + QStringLiteral(" · Jenis: ") +
                               teksAtauStrip(baris, "jenis")};
        // An empty remark gives no line at all, so the amount moves from third to second place;
        // buat and bentuk make the same test.
        if (const QString ket = json::teks(baris, "keterangan"); !ket.isEmpty())
            t.push_back(ket);
        t.push_back(rupiah(baris, "nilaiJual"));
        return t;
    }
    case JenisApproval::BuktiInvoice:
        return {teksAtauStrip(baris, "perusahaan") + QStringLiteral(" · ") + teksAtauStrip(baris, "kegiatan"),
                QStringLiteral("Klaim: ") + rupiah(baris, "nominalKlaim"),
                QStringLiteral("Sisa: ") + rupiah(baris, "kurangBayar")};
    }
    return {};
}

// What a card's widgets can show: its kind, and for the kinds with an optional part whether the row has it.
QString bentuk(JenisApproval jenis, const Json& baris)
{
    // If the kind's number were 5, an asset disposal would give "5+ket" with a remark and "5"
    // without; unequal strings mean the card cannot be reused.
    QString b = QString::number(static_cast<int>(jenis));
    if (jenis == JenisApproval::Pelepasan && !json::teks(baris, "keterangan").isEmpty())
        b += QStringLiteral("+ket");
    if (jenis == JenisApproval::BuktiInvoice && !json::teks(baris, "buktiUrl").isEmpty())
        b += QStringLiteral("+foto");
    return b;
}

// A card that lists filled again for other rows of the same shape: its labels take the new texts and its buttons
// act through the new row's callbacks.
class KartuApproval final : public NeuCard {
public:
    KartuApproval(QWidget* isi, QString bentuk)
        : NeuCard(isi, QMargins(0, 5, 0, 5)) // 10 between cards
        , bentuk_(std::move(bentuk))
    {
    }

    QString bentuk_;
    QLabel* judul = nullptr;
    std::vector<QLabel*> label; // in the order of teksBaris
    // Replaced at every fill; may be empty, in which case the press does nothing.
    std::function<void()> tolak;
    std::function<void()> setujui;
    QWidget* foto = nullptr;
};

void isiKartu(KartuApproval* kartu, JenisApproval jenis, const Json& baris, std::function<void()> tolak,
              std::function<void()> setujui);

} // namespace

QWidget* buat(JenisApproval jenis, const Json& baris, ApiClient& api, std::function<void()> tolak,
              std::function<void()> setujui)
{
    auto* isi = new QWidget;
    isi->setObjectName(QStringLiteral("kartuApproval"));
    auto* kartu = new KartuApproval(isi, bentuk(jenis, baris));
    auto* v = new QVBoxLayout(isi);
    v->setContentsMargins(12, 12, 12, 12);
    v->setSpacing(4);
    v->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    kartu->judul = teks_label::teks(QString(), 15, 700);
    kartu->judul->setObjectName(QStringLiteral("labelJudul"));
    v->addWidget(kartu->judul);
    // Records each label as it is placed, so its index in label is its index in teksBaris.
    auto tambah = [&](QLabel* l) {
        kartu->label.push_back(l);
        v->addWidget(l);
    };

    switch (jenis) {
    case JenisApproval::Request:
    case JenisApproval::Po:
    case JenisApproval::Pnl:
    case JenisApproval::Permintaan:
        tambah(teks_label::teks(QString()));
        tambah(kecil(QString()));
        tambah(jumlah(QString()));
        break;
    case JenisApproval::Pot:
        tambah(kecil(QString()));
        tambah(jumlah(QString()));
        break;
    case JenisApproval::Pelepasan: {
        tambah(kecil(QString()));
        // Must stay the same test as in teksBaris: without this label, three texts would meet two
        // labels.
        if (!json::teks(baris, "keterangan").isEmpty()) {
            auto* k = teks_label::teks(QString(), kUkuranKecilSedang);
            k->setObjectName(QStringLiteral("labelKeterangan"));
            tambah(k);
        }
        tambah(jumlah(QString()));
        break;
    }
    case JenisApproval::BuktiInvoice: {
        tambah(kecil(QString()));
        const QString bukti = json::teks(baris, "buktiUrl");
        // The photo carries no text and is left out of label, so klaim and sisa stay at indexes 1
        // and 2 with or without it.
        if (!bukti.isEmpty()) {
            v->addSpacing(4);
            auto* foto = new FotoTerproteksi(api, bukti, 160);
            foto->setObjectName(QStringLiteral("fotoBukti"));
            foto->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            v->addWidget(foto);
            v->addSpacing(8);
            kartu->foto = foto;
        }
        auto* baris2 = new QHBoxLayout;
        auto* klaim = teks_label::teks(QString(), kUkuranKecilSedang);
        klaim->setObjectName(QStringLiteral("labelKlaim"));
        baris2->addWidget(klaim, 1);
        kartu->label.push_back(klaim);
        auto* sisa = jumlah(QString());
        // The remaining sum keeps to one line, and klaim takes the rest of the width.
        sisa->setWordWrap(false);
        baris2->addWidget(sisa, 0, Qt::AlignRight);
        kartu->label.push_back(sisa);
        v->addLayout(baris2);
        break;
    }
    }

    v->addSpacing(6);
    auto* tombolBaris = new QHBoxLayout;
    tombolBaris->setSpacing(8);
    auto* bTolak = tombol::buat(QStringLiteral("Tolak"), tombol::Gaya::Outlined);
    bTolak->setObjectName(QStringLiteral("tombolTolak"));
    auto* bSetujui = tombol::buat(QStringLiteral("Setujui"), tombol::Gaya::Filled);
    bSetujui->setObjectName(QStringLiteral("tombolSetujui"));
    // The buttons act through the callbacks of the row the card shows when pressed.
    QObject::connect(bTolak, &QPushButton::clicked, kartu, [kartu] {
        // Calls a copy: the callback could refill or delete this card, which would destroy the
        // stored function while it runs.
        if (const auto f = kartu->tolak)
            f();
    });
    QObject::connect(bSetujui, &QPushButton::clicked, kartu, [kartu] {
        if (const auto f = kartu->setujui)
            f();
    });
    tombolBaris->addWidget(bTolak, 1);
    tombolBaris->addWidget(bSetujui, 1);
    v->addLayout(tombolBaris);

    isiKartu(kartu, jenis, baris, std::move(tolak), std::move(setujui));
    return kartu;
}

// Tests everything before it writes. A disposal card with a remark has three labels; a row without
// one gives another shape and two texts, so the card is left as it was and the caller can make a
// new one with buat. The count test also guards the indexing in isiKartu.
bool isiUlang(QWidget* w, JenisApproval jenis, const Json& baris, std::function<void()> tolak,
              std::function<void()> setujui)
{
    // KartuApproval has no Q_OBJECT, so qobject_cast cannot pick it out; dynamic_cast gives null
    // for another widget or a null w, and the answer is then false.
    auto* kartu = dynamic_cast<KartuApproval*>(w);
    // A card with a photo shows its own document's photo only.
    if (!kartu || kartu->foto || kartu->bentuk_ != bentuk(jenis, baris) ||
        teksBaris(jenis, baris).size() != kartu->label.size())
        return false;
    isiKartu(kartu, jenis, baris, std::move(tolak), std::move(setujui));
    return true;
}

namespace {

void isiKartu(KartuApproval* kartu, JenisApproval jenis, const Json& baris, std::function<void()> tolak,
              std::function<void()> setujui)
{
    const std::vector<QString> teks = teksBaris(jenis, baris);
    teks_label::setel(kartu->judul, judul(jenis, baris));
    // Unchecked indexing: needs label to be at least as long as teks, which buat ensures by
    // construction and isiUlang by its count test.
    for (std::size_t i = 0; i < teks.size(); ++i)
        teks_label::setel(kartu->label[i], teks[i]);
    // Swapped together with the texts, so a press acts on the row on screen and not on the one
    // before.
    kartu->tolak = std::move(tolak);
    kartu->setujui = std::move(setujui);
    // Ties the card to its row's id; rewritten at each fill so that a reused card does not keep
    // the former row's.
    kartu->setProperty("kasoraNomor", ApprovalController::idBaris(jenis, baris));
}

} // namespace

} // namespace approval_kartu
