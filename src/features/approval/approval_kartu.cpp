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

QLabel* jumlah(const QString& s, int ukuran = 14)
{
    auto* l = teks_label::teks(s, ukuran, 700, QStringLiteral("color: %1;").arg(theme::css(theme::warna::primer)));
    l->setObjectName(QStringLiteral("labelJumlah"));
    return l;
}

} // namespace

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

QWidget* buat(JenisApproval jenis, const Json& baris, ApiClient& api, std::function<void()> tolak,
              std::function<void()> setujui)
{
    auto* isi = new QWidget;
    isi->setObjectName(QStringLiteral("kartuApproval"));
    auto* v = new QVBoxLayout(isi);
    v->setContentsMargins(12, 12, 12, 12);
    v->setSpacing(4);
    v->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* l = teks_label::teks(judul(jenis, baris), 15, 700);
    l->setObjectName(QStringLiteral("labelJudul"));
    v->addWidget(l);

    switch (jenis) {
    case JenisApproval::Request: {
        QString utama = json::teks(baris, "judul");
        if (utama.isEmpty())
            utama = teksAtauStrip(baris, "keterangan");
        v->addWidget(teks_label::teks(utama));
        v->addWidget(kecil(QStringLiteral("Pemohon: ") + teksAtauStrip(baris, "pemohon")));
        v->addWidget(jumlah(rupiah(baris, "diminta")));
        break;
    }
    case JenisApproval::Po:
        v->addWidget(teks_label::teks(QStringLiteral("Vendor: ") + teksAtauStrip(baris, "vendor")));
        v->addWidget(kecil(QStringLiteral("Dibuat oleh: ") + teksAtauStrip(baris, "dibuatOleh")));
        v->addWidget(jumlah(rupiah(baris, "grandTotal")));
        break;
    case JenisApproval::Pnl:
        v->addWidget(teks_label::teks(teksAtauStrip(baris, "judul")));
        v->addWidget(kecil(QStringLiteral("Dibuat oleh: ") + teksAtauStrip(baris, "dibuatOleh")));
        v->addWidget(jumlah(QStringLiteral("Pemasukan: ") + rupiah(baris, "pemasukan")));
        break;
    case JenisApproval::Permintaan:
        // The date exactly as the server sent it.
        v->addWidget(teks_label::teks(QStringLiteral("Tanggal: ") + teksAtauStrip(baris, "tanggal")));
        v->addWidget(kecil(QStringLiteral("Pemohon: ") + teksAtauStrip(baris, "pemohon")));
        v->addWidget(jumlah(rupiah(baris, "diminta")));
        break;
    case JenisApproval::Pot:
        v->addWidget(kecil(QStringLiteral("PIC: ") + teksAtauStrip(baris, "picNama") + QStringLiteral(" · ") +
                           QString::number(json::bulat(baris, "jumlahKegiatan")) + QStringLiteral(" kegiatan")));
        v->addWidget(jumlah(rupiah(baris, "deposit")));
        break;
    case JenisApproval::Pelepasan: {
        v->addWidget(
            kecil(teksAtauStrip(baris, "kodeAset") + QStringLiteral(" · Jenis: ") + teksAtauStrip(baris, "jenis")));
        const QString ket = json::teks(baris, "keterangan");
        if (!ket.isEmpty()) {
            auto* k = teks_label::teks(ket, kUkuranKecilSedang);
            k->setObjectName(QStringLiteral("labelKeterangan"));
            v->addWidget(k);
        }
        v->addWidget(jumlah(rupiah(baris, "nilaiJual")));
        break;
    }
    case JenisApproval::BuktiInvoice: {
        v->addWidget(
            kecil(teksAtauStrip(baris, "perusahaan") + QStringLiteral(" · ") + teksAtauStrip(baris, "kegiatan")));
        const QString bukti = json::teks(baris, "buktiUrl");
        if (!bukti.isEmpty()) {
            v->addSpacing(4);
            auto* foto = new FotoTerproteksi(api, bukti, 160);
            foto->setObjectName(QStringLiteral("fotoBukti"));
            foto->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            v->addWidget(foto);
            v->addSpacing(8);
        }
        auto* baris2 = new QHBoxLayout;
        auto* klaim = teks_label::teks(QStringLiteral("Klaim: ") + rupiah(baris, "nominalKlaim"), kUkuranKecilSedang);
        klaim->setObjectName(QStringLiteral("labelKlaim"));
        baris2->addWidget(klaim, 1);
        auto* sisa = jumlah(QStringLiteral("Sisa: ") + rupiah(baris, "kurangBayar"));
        sisa->setWordWrap(false);
        baris2->addWidget(sisa, 0, Qt::AlignRight);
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
    QObject::connect(bTolak, &QPushButton::clicked, bTolak, std::move(tolak));
    QObject::connect(bSetujui, &QPushButton::clicked, bSetujui, std::move(setujui));
    tombolBaris->addWidget(bTolak, 1);
    tombolBaris->addWidget(bSetujui, 1);
    v->addLayout(tombolBaris);

    // 10 between cards.
    auto* kartu = new NeuCard(isi, QMargins(0, 5, 0, 5));
    kartu->setProperty("kasoraNomor", ApprovalController::idBaris(jenis, baris));
    return kartu;
}

} // namespace approval_kartu
