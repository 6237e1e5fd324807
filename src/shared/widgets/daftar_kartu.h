// DaftarKartu: a scrolling column of row widgets that are made only while their rows are in or near view.
// The rows in view are made at once; those of about a page around it, and dropping the rows left far behind,
// follow in short idle slices, so a page step or a wheel notch finds its rows made. With a refill function, rows that
// leave the view are kept hidden and filled again for rows that come into view, so scrolling makes no widgets; measured
// heights are kept per list width.
#pragma once

#include <QAbstractScrollArea>
#include <QMargins>
#include <QPointer>

#include <functional>
#include <unordered_map>
#include <vector>

namespace daftar_kartu_dalam {
class JatahIrisan;
}

class DaftarKartu : public QAbstractScrollArea {
    Q_OBJECT
public:
    // Makes the widget of row i (its parent is set by the list).
    using Pembuat = std::function<QWidget*(int i)>;
    // Fills a row widget that an earlier row used with row i's data; false when that widget cannot show row i
    // (another kind of row), then another kept widget is tried or a new one is made.
    using Pengisi = std::function<bool(int i, QWidget* w)>;

    explicit DaftarKartu(QWidget* parent = nullptr);

    void setPembuat(Pembuat pembuat);
    void setPengisi(Pengisi pengisi);
    // Sets the number of rows; every made widget is dropped and rows are made again as they come into view.
    // The scroll position is kept when pertahankanPosisi is true.
    void setJumlah(int jumlah, bool pertahankanPosisi = false);
    int jumlah() const { return static_cast<int>(tinggi_.size()); }
    // Space around the column of rows.
    void setPadding(QMargins padding);
    QMargins padding() const { return padding_; }

    // The made widget of row i, or nullptr while it is out of view.
    QWidget* widgetBaris(int i) const;
    // The rows whose widgets exist now, in ascending order.
    std::vector<int> barisTerbuat() const;
    // Drops row i's widget (if made) so it is made again from fresh data.
    void buatUlang(int i);
    // Scrolls so that row i's top is at the top of the view.
    void gulirKe(int i);
    // Top of row i in the column (its estimated place while it has not been measured yet).
    int posisiBaris(int i);

signals:
    void barisDibuat(int i, QWidget* w);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    bool viewportEvent(QEvent* e) override;

private:
    void tata();
    // Makes and measures the rows between dari and sampai (relative to the view's top); see the definition.
    bool ukurRentang(int dari, int sampai, daftar_kartu_dalam::JatahIrisan* jatah);
    void tempatkan();
    int jarakCadangan() const;
    void jadwalLatar();
    void latar();
    void hitungAwal();
    int ukur(QWidget* w) const;
    int lebarBaris() const;
    int barisDi(int y);
    void jadwalTata();
    QWidget* ambilBaris(int i);
    void lepas(QWidget* w);
    // Gives back the widgets of rows more than twice the reserve away from the view (or past the end).
    void lepasJauh(int atas, int tinggiView, int cadangan);
    // Makes hidden rows for refilling while idle, until the list keeps what a long scroll needs; false when the
    // time allowance ran out first.
    bool siapkanSimpanan(daftar_kartu_dalam::JatahIrisan& jatah);
    void tuntaskanTata(QWidget* w);
    // Shows a row placed by tempatkan, with what showing it posts handled at once.
    void tampilkan(QWidget* w);

    Pembuat pembuat_;
    Pengisi pengisi_;
    std::vector<QWidget*> simpanan_;       // hidden row widgets waiting to be filled again
    std::vector<QPointer<QWidget>> buang_; // dropped row widgets, hidden, waiting to be destroyed
    std::vector<int> tinggi_;
    std::vector<char> diukur_;
    // Heights measured at other list widths (tinggi, diukur), taken back when the width returns.
    std::unordered_map<int, std::pair<std::vector<int>, std::vector<char>>> tinggiPerLebar_;
    int lebarDiukur_ = -1;
    std::vector<int> awal_; // awal_[i] = top of row i; awal_[n] = total height
    bool awalKotor_ = true;
    std::unordered_map<int, QWidget*> hidup_;
    QMargins padding_{0, 8, 0, 8};
    int perkiraan_ = 0; // height for rows not measured yet (the first measured row's height)
    bool sedangTata_ = false;
    bool tataTerjadwal_ = false;
    bool latarTerjadwal_ = false;
    bool tataTertunda_ = false; // rows to lay out once the list is shown
    bool simpananSiap_ = false; // the hidden rows for refilling were made after the last setJumlah
    qint64 biayaBarisNs_ = 0;   // what making and measuring the last row made while idle took
};
