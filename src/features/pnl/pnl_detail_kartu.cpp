/*
 * Turns a PnL detail record into two widgets, the header card and the block of information rows.
 * Values are read from the JSON while the widgets are built and no link to the record is kept, so
 * a changed record needs new widgets. Both come back without a parent, which leaves it to the
 * caller to place them in a layout.
 */
#include "features/pnl/pnl_detail_kartu.h"

#include "features/pnl/pnl_provider.h"
#include "shared/format.h"
#include "shared/warna.h"
#include "shared/widgets/baris_label.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/teks_label.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <utility>

namespace pnl_detail_kartu {

namespace {

// Puts a small grey label above its figure. A null nilai, which stands for a key missing from the
// record, is shown as zero; with persen a value that is not a number falls back to 0 as well. The
// pointer is used only during the call.
QWidget* ringkasan(const QString& label, const Json* nilai, bool persen = false)
{
    auto* w = new QWidget;
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    l->addWidget(teks_label::teks(label, 11, 400, teks_label::abu()));
    const QString teks =
        persen ? pnl::persen(nilai ? json::angka(*nilai, 0) : 0) : format::formatRupiah(nilai ? *nilai : Json(0));
    auto* angka = teks_label::teksPilih(teks, 15, 700, theme::css(theme::warna::primer));
    // The name contains the visible label, as in "ringkasan:Margin", so rewording a label also
    // renames its widget.
    angka->setObjectName(QStringLiteral("ringkasan:") + label);
    l->addWidget(angka);
    return w;
}

} // namespace

QWidget* kartuHeader(const Json& detail)
{
    auto* isi = new QWidget;
    auto* l = new QVBoxLayout(isi);
    l->setContentsMargins(18, 16, 18, 16);
    l->setSpacing(6);
    auto* judul = teks_label::teksPilih(format::atauStrip(json::teks(detail, "judul")), 18, 700);
    judul->setObjectName(QStringLiteral("judulPnl"));
    l->addWidget(judul);
    auto* sub = teks_label::teksPilih(format::atauStrip(json::teks(detail, "klien")) + QStringLiteral(" · ") +
                                          format::atauStrip(json::teks(detail, "jenis")),
                                      13, 400, theme::css(theme::warna::sekunder));
    sub->setObjectName(QStringLiteral("klienJenisPnl"));
    l->addWidget(sub);
    auto* garis = new QFrame;
    garis->setFrameShape(QFrame::HLine);
    garis->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::warna::garis)));
    l->addWidget(garis);
    // Adds one row with two figures of equal width. persen applies to the right figure only: in
    // the second call "Realisasi" stays in rupiah while "Margin" becomes a percentage. Capturing
    // by reference is fine because the lambda is used only inside this function.
    auto pasangan = [&](const QString& kiri, const char* kunciKiri, const QString& kanan, const char* kunciKanan,
                        bool persen) {
        auto* h = new QHBoxLayout;
        h->addWidget(ringkasan(kiri, json::ambil(detail, kunciKiri)), 1);
        h->addWidget(ringkasan(kanan, json::ambil(detail, kunciKanan), persen), 1);
        l->addLayout(h);
    };
    pasangan(QStringLiteral("Pemasukan (Budget)"), "revenueBudget", QStringLiteral("Profit (Budget)"), "profitBudget",
             false);
    pasangan(QStringLiteral("Realisasi"), "revenueReal", QStringLiteral("Margin"), "marginBudget", true);
    auto* kartu = new NeuCard(isi);
    kartu->setObjectName(QStringLiteral("kartuHeaderPnl"));
    return kartu;
}

QWidget* barisInfo(const Json& detail)
{
    auto* info = new QWidget;
    info->setObjectName(QStringLiteral("barisInfo"));
    auto* iv = new QVBoxLayout(info);
    iv->setContentsMargins(4, 4, 4, 4);
    iv->setSpacing(0);
    // The order here is the order on screen, and a further row needs just one more pair of label
    // and record key.
    const std::pair<const char*, const char*> label[] = {
        {"Status", "status"},          {"Tanggal Kegiatan", "tanggalKegiatan"}, {"Jumlah Peserta", "jumlahPeserta"},
        {"Dibuat Oleh", "dibuatOleh"}, {"Catatan Approval", "catatanApproval"},
    };
    for (const auto& [judul, kunci] : label)
        if (QWidget* b = baris_label::buat(QString::fromUtf8(judul), json::teks(detail, kunci),
                                           QStringLiteral("nilai:") + QString::fromUtf8(judul)))
            iv->addWidget(b);
    return info;
}

} // namespace pnl_detail_kartu
