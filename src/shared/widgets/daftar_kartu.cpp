#include "shared/widgets/daftar_kartu.h"
#include "shared/widgets/daftar_kartu_dalam.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace {
constexpr int kPerkiraanAwal = 96;
constexpr std::size_t kMaksLebarDiingat = 4; // list widths whose measured heights are kept
constexpr std::size_t kMaksBuang = 64;       // dropped rows waiting beyond this are handed over at once
} // namespace

using namespace daftar_kartu_dalam;

DaftarKartu::DaftarKartu(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("daftarKartu"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(40);
}

void DaftarKartu::setPembuat(Pembuat pembuat)
{
    pembuat_ = std::move(pembuat);
    setJumlah(jumlah(), true);
}

void DaftarKartu::setPengisi(Pengisi pengisi)
{
    pengisi_ = std::move(pengisi);
    if (!pengisi_) {
        for (QWidget* w : simpanan_) {
            w->removeEventFilter(this);
            w->deleteLater();
        }
        simpanan_.clear();
    }
}

void DaftarKartu::lepas(QWidget* w)
{
    // A row that goes while it holds the keyboard hands it to the list, never on to the next row's buttons
    // (one more Enter would act on another record).
    if (w->isAncestorOf(QApplication::focusWidget()))
        setFocus(Qt::OtherFocusReason);
    w->hide();
    if (pengisi_ && simpanan_.size() < std::max(kMaksSimpanan, 2 * hidup_.size())) {
        simpanan_.push_back(w);
        return;
    }
    // Destroying a row costs about as much as making one: it is left to the idle slices, a few at a time.
    w->removeEventFilter(this);
    buang_.push_back(w);
    if (buang_.size() > kMaksBuang) {
        for (QWidget* b : buang_)
            b->deleteLater();
        buang_.clear();
    }
    jadwalLatar();
}

QWidget* DaftarKartu::ambilBaris(int i)
{
    if (pengisi_) {
        for (auto it = simpanan_.rbegin(); it != simpanan_.rend(); ++it) {
            QWidget* w = *it;
            if (pengisi_(i, w)) {
                simpanan_.erase(std::next(it).base());
                return w;
            }
        }
    }
    QWidget* w = pembuat_(i);
    if (!w)
        return nullptr;
    w->setParent(viewport());
    w->installEventFilter(this);
    return w;
}

void DaftarKartu::tuntaskanTata(QWidget* w)
{
    // Filling a row posts layout requests up its tree, and a widget it makes (a button for this row's action)
    // posts its own polish, after which it asks its layout again. Both are handled here, children before their
    // parents, inside the layout pass: after the paint they would be taken for a change of the row's height,
    // which would measure, place and paint it again.
    const auto tuntaskan = [](QWidget* x) {
        QCoreApplication::sendPostedEvents(x, QEvent::PolishRequest);
        QCoreApplication::sendPostedEvents(x, QEvent::LayoutRequest);
    };
    const QList<QWidget*> anak = w->findChildren<QWidget*>();
    for (auto it = anak.crbegin(); it != anak.crend(); ++it)
        tuntaskan(*it);
    tuntaskan(w);
}

void DaftarKartu::setJumlah(int jumlah, bool pertahankanPosisi)
{
    const int posisi = verticalScrollBar()->value();
    for (auto& [i, w] : hidup_)
        lepas(w);
    hidup_.clear();
    tinggi_.assign(static_cast<std::size_t>(std::max(0, jumlah)), perkiraan_ > 0 ? perkiraan_ : kPerkiraanAwal);
    diukur_.assign(tinggi_.size(), 0);
    tinggiPerLebar_.clear();
    awalKotor_ = true;
    simpananSiap_ = false;
    hitungAwal();
    verticalScrollBar()->setValue(pertahankanPosisi ? posisi : 0);
    tata();
}

void DaftarKartu::setPadding(QMargins padding)
{
    padding_ = padding;
    awalKotor_ = true;
    tata();
}

QWidget* DaftarKartu::widgetBaris(int i) const
{
    const auto it = hidup_.find(i);
    return it == hidup_.end() ? nullptr : it->second;
}

std::vector<int> DaftarKartu::barisTerbuat() const
{
    std::vector<int> hasil;
    hasil.reserve(hidup_.size());
    for (const auto& [i, w] : hidup_)
        hasil.push_back(i);
    std::sort(hasil.begin(), hasil.end());
    return hasil;
}

void DaftarKartu::buatUlang(int i)
{
    if (i >= 0 && i < jumlah()) {
        diukur_[static_cast<std::size_t>(i)] = 0;
        for (auto& [lebar, simpan] : tinggiPerLebar_)
            simpan.second[static_cast<std::size_t>(i)] = 0;
    }
    const auto it = hidup_.find(i);
    if (it == hidup_.end())
        return;
    lepas(it->second);
    hidup_.erase(it);
    tata();
}

int DaftarKartu::posisiBaris(int i)
{
    hitungAwal();
    return awal_[static_cast<std::size_t>(std::clamp(i, 0, jumlah()))];
}

void DaftarKartu::gulirKe(int i)
{
    verticalScrollBar()->setValue(posisiBaris(i));
}

int DaftarKartu::lebarBaris() const
{
    return std::max(0, viewport()->width() - padding_.left() - padding_.right());
}

int DaftarKartu::ukur(QWidget* w) const
{
    const int lebar = lebarBaris();
    if (w->hasHeightForWidth()) {
        const int h = w->heightForWidth(lebar);
        if (h >= 0)
            return h;
    }
    return std::max(w->sizeHint().height(), w->minimumSizeHint().height());
}

void DaftarKartu::hitungAwal()
{
    if (!awalKotor_)
        return;
    awal_.resize(tinggi_.size() + 1);
    int y = padding_.top();
    for (std::size_t i = 0; i < tinggi_.size(); ++i) {
        awal_[i] = y;
        y += tinggi_[i];
    }
    awal_[tinggi_.size()] = y;
    awalKotor_ = false;
    const int total = y + padding_.bottom();
    verticalScrollBar()->setRange(0, std::max(0, total - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
}

int DaftarKartu::barisDi(int y)
{
    hitungAwal();
    // The last row whose top is at or above y.
    const auto it = std::upper_bound(awal_.begin(), awal_.end() - 1, y);
    return std::max(0, static_cast<int>(it - awal_.begin()) - 1);
}

int DaftarKartu::jarakCadangan() const
{
    // Rows of about a page above and below the view are kept made, so a page step finds its rows ready.
    return std::max(200, viewport()->height());
}

bool DaftarKartu::ukurRentang(int dari, int sampai, JatahIrisan* jatah)
{
    // Makes and measures the rows that lie between dari and sampai (relative to the top of the view, which
    // moves with the rows above it that change height, so that what the user looks at stays put). With a time
    // allowance it stops once that is used (after at least one row); false when rows are left.
    const int n = jumlah();
    if (n == 0)
        return true;
    hitungAwal();
    QScrollBar* sb = verticalScrollBar();
    const int pertama = barisDi(sb->value() + dari);
    for (int i = pertama; i < n; ++i) {
        const int atasSekarang = sb->value();
        const auto iu = static_cast<std::size_t>(i);
        if (awal_[iu] >= atasSekarang + sampai)
            break;
        if (awal_[iu] + tinggi_[iu] <= atasSekarang + dari)
            continue;
        QWidget*& w = hidup_[i];
        bool dibuatKini = false;
        if (!w) {
            if (jatah && !jatah->bolehBaris()) {
                hidup_.erase(i);
                return false;
            }
            if (jatah)
                jatah->mulaiBaris();
            w = ambilBaris(i);
            if (!w) {
                hidup_.erase(i);
                continue;
            }
            dibuatKini = true;
            tuntaskanTata(w);
            if (!diukur_[iu])
                w->resize(lebarBaris(), w->sizeHint().height());
            emit barisDibuat(i, w);
        }
        const bool perluUkur = !diukur_[iu];
        const int h = perluUkur ? ukur(w) : 0;
        if (jatah && dibuatKini)
            jatah->selesaiBaris(); // the row's cost counts its first measure
        if (!perluUkur)
            continue;
        diukur_[iu] = 1;
        if (perkiraan_ == 0)
            perkiraan_ = h;
        const int selisih = h - tinggi_[iu];
        if (selisih == 0)
            continue;
        tinggi_[iu] = h;
        const bool diAtas = awal_[iu] < atasSekarang;
        awalKotor_ = true;
        hitungAwal();
        if (diAtas)
            sb->setValue(atasSekarang + selisih);
    }
    return true;
}

void DaftarKartu::tempatkan()
{
    hitungAwal();
    const int atas = verticalScrollBar()->value();
    const int lebar = lebarBaris();
    for (const auto& [i, w] : hidup_) {
        w->setGeometry(padding_.left(), awal_[static_cast<std::size_t>(i)] - atas, lebar,
                       tinggi_[static_cast<std::size_t>(i)]);
        if (!w->isVisible())
            tampilkan(w);
    }
}

void DaftarKartu::tampilkan(QWidget* w)
{
    // A row's layouts come into force when it is first shown, and each asks the one above it to follow: those
    // requests are handled here too, or the list would take them for a change of the row and measure and place it
    // again after the paint.
    w->show();
    tuntaskanTata(w);
    // Each widget shown also posts a repaint of itself for later, which would paint the row a second time after
    // the paint it is shown in. In view, it joins that paint; out of view, it is dropped: a row that comes into
    // view is moved there, and a widget moved is repainted where it lands.
    const bool diLayar = w->geometry().intersects(viewport()->rect());
    const auto tangani = [diLayar](QWidget* x) {
        if (diLayar)
            QCoreApplication::sendPostedEvents(x, QEvent::UpdateLater);
        else
            QCoreApplication::removePostedEvents(x, QEvent::UpdateLater);
    };
    for (QWidget* x : w->findChildren<QWidget*>())
        tangani(x);
    tangani(w);
}

void DaftarKartu::tata()
{
    if (sedangTata_ || !pembuat_)
        return;
    // A hidden list (a tab not chosen, a page under another) makes no rows: it has no view. It lays them out when
    // it is shown, before its first paint.
    if (!isVisible()) {
        tataTertunda_ = true;
        return;
    }
    tataTertunda_ = false;
    sedangTata_ = true;
    const int tinggiView = viewport()->height();
    // Rows far from the view go back to the kept widgets first, so that a long jump fills them again for the
    // rows it comes to instead of making new ones beside them.
    hitungAwal();
    lepasJauh(verticalScrollBar()->value(), tinggiView, jarakCadangan());
    // Only the rows in view are made now; those of the reserve around it follow in idle slices.
    // A view at the end stays at the end while the rows there are measured (their heights were estimates).
    QScrollBar* sb = verticalScrollBar();
    const bool diAkhir = sb->maximum() > 0 && sb->value() == sb->maximum();
    for (int putaran = 0; putaran < 4; ++putaran) {
        ukurRentang(0, tinggiView, nullptr);
        if (!diAkhir || sb->value() == sb->maximum())
            break;
        sb->setValue(sb->maximum());
    }
    hitungAwal();
    lepasJauh(sb->value(), tinggiView, jarakCadangan());
    tempatkan();
    sedangTata_ = false;
    jadwalLatar();
}

void DaftarKartu::lepasJauh(int atas, int tinggiView, int cadangan)
{
    const int n = jumlah();
    std::vector<int> jauh;
    for (const auto& [i, w] : hidup_) {
        const int y = i < n ? awal_[static_cast<std::size_t>(i)] : 0;
        const int h = i < n ? tinggi_[static_cast<std::size_t>(i)] : 0;
        if (i >= n || y + h < atas - 2 * cadangan || y > atas + tinggiView + 2 * cadangan)
            jauh.push_back(i);
    }
    // All are given back while still counted as made, so that a long jump keeps every one of them for refilling
    // (the kept widgets may number twice the rows in reach).
    for (int i : jauh)
        lepas(hidup_[i]);
    for (int i : jauh)
        hidup_.erase(i);
}

void DaftarKartu::jadwalTata()
{
    sekaliNanti(this, tataTerjadwal_, 0, [this] { tata(); });
}

void DaftarKartu::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    const int lebar = lebarBaris();
    if (lebar != lebarDiukur_) {
        // Heights hold for one width: keep these for this width, take back those of the new one if known.
        if (lebarDiukur_ >= 0 && std::find(diukur_.begin(), diukur_.end(), 1) != diukur_.end()) {
            if (tinggiPerLebar_.size() >= kMaksLebarDiingat && !tinggiPerLebar_.count(lebarDiukur_))
                tinggiPerLebar_.clear();
            tinggiPerLebar_[lebarDiukur_] = {tinggi_, diukur_};
        }
        const auto simpan = tinggiPerLebar_.find(lebar);
        if (simpan != tinggiPerLebar_.end() && simpan->second.first.size() == tinggi_.size()) {
            tinggi_ = simpan->second.first;
            diukur_ = simpan->second.second;
        } else {
            std::fill(diukur_.begin(), diukur_.end(), 0);
        }
        lebarDiukur_ = lebar;
    }
    awalKotor_ = true;
    tata();
}

void DaftarKartu::scrollContentsBy(int, int)
{
    tata();
}

bool DaftarKartu::eventFilter(QObject* o, QEvent* e)
{
    // A row whose layout changed (new text, a footer shown) is measured again.
    if (e->type() == QEvent::LayoutRequest && !sedangTata_) {
        for (const auto& [i, w] : hidup_) {
            if (w == o) {
                diukur_[static_cast<std::size_t>(i)] = 0;
                jadwalTata();
                break;
            }
        }
    }
    return QAbstractScrollArea::eventFilter(o, e);
}

bool DaftarKartu::viewportEvent(QEvent* e)
{
    // Shown (again): the rows in view are laid out now if that waited, before the first paint; the reserve rows,
    // which wait while it is hidden, follow.
    if (e->type() == QEvent::Show) {
        if (tataTertunda_)
            tata();
        jadwalLatar();
    }
    return QAbstractScrollArea::viewportEvent(e);
}
