// The card list's idle work: rows measured ahead of the view, dropped rows handed back, and the hidden rows a
// list that fills its rows again keeps for its first page steps.
#include "shared/widgets/daftar_kartu.h"
#include "shared/widgets/daftar_kartu_dalam.h"

#include <QScrollBar>

#include <algorithm>

using namespace daftar_kartu_dalam;

void DaftarKartu::jadwalLatar()
{
    // Idle work: after the paint of the step that asked for it.
    sekaliNanti(this, latarTerjadwal_, 1, [this] { latar(); });
}

void DaftarKartu::latar()
{
    JatahIrisan jatah(biayaBarisNs_);
    for (std::size_t k = 0; k < kBuangPerIrisan && !buang_.empty(); ++k) {
        if (buang_.back())
            buang_.back()->deleteLater();
        buang_.pop_back();
    }
    bool selesai = true;
    if (pembuat_ && !sedangTata_ && isVisible()) {
        sedangTata_ = true;
        const int tinggiView = viewport()->height();
        const int c = jarakCadangan();
        // Below the view first (the usual way of reading), then above it.
        selesai = ukurRentang(tinggiView, tinggiView + c, &jatah) && ukurRentang(-c, 0, &jatah);
        tempatkan();
        sedangTata_ = false;
        if (selesai)
            selesai = siapkanSimpanan(jatah);
    }
    if (!selesai || !buang_.empty())
        jadwalLatar();
}

bool DaftarKartu::siapkanSimpanan(JatahIrisan& jatah)
{
    // A list that fills its rows again keeps, in the middle of a long scroll, the rows of about five pages made
    // (the view, a page of reserve each way and the rows not dropped yet past it); at the top it has made two.
    // The rest are made here, hidden, while the list is idle, so that the first page steps fill rows again instead
    // of making them. Made for rows past the reserve, they are filled again for whichever row needs one.
    // Once after each new set of rows: later the list keeps what it needs by itself, and topping up then would only
    // make rows that the kept ones' limit drops again.
    if (!pengisi_ || hidup_.empty() || simpananSiap_)
        return true;
    // Rows per page from the rows made (their measured heights), not from one row's.
    long long tinggi = 0;
    for (const auto& [i, w] : hidup_)
        tinggi += i < jumlah() ? tinggi_[static_cast<std::size_t>(i)] : 0;
    const int rataRata = std::max(1, static_cast<int>(tinggi / static_cast<long long>(hidup_.size())));
    const int perHalaman = viewport()->height() / rataRata + 1;
    const std::size_t sasaran = std::min<std::size_t>(static_cast<std::size_t>(jumlah()), 5 * perHalaman);
    int i = barisDi(verticalScrollBar()->value() + viewport()->height() + 2 * jarakCadangan());
    while (hidup_.size() + simpanan_.size() < sasaran && simpanan_.size() < kMaksSimpanan) {
        if (!jatah.bolehBaris())
            return false;
        jatah.mulaiBaris();
        QWidget* w = pembuat_(std::min(i++, jumlah() - 1));
        if (!w)
            return true;
        w->hide();
        w->setParent(viewport());
        w->installEventFilter(this);
        simpanan_.push_back(w);
        jatah.selesaiBaris();
    }
    simpananSiap_ = true;
    return true;
}
