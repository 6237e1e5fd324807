/*
 * Turns rows into sections, sections into one flat list, and the header rows of that list into
 * widgets. The three fields that ratakan writes into a header row are what kepala recognises it by
 * and what buatKepala and isiKepala read, so their names must change together. The object names
 * set in buatKepala tie it to isiKepala in the same way.
 */
#include "shared/widgets/seksi_daftar.h"

#include "shared/format.h"
#include "shared/warna.h"
#include "shared/widgets/teks_label.h"

#include <QHBoxLayout>
#include <QHash>

namespace seksi_daftar {

std::vector<Seksi> kelompokkan(const std::vector<Json>& baris, const std::function<QString(const Json&)>& kunci,
                               const std::function<double(const Json&)>& nilai)
{
    std::vector<Seksi> hasil;
    // Maps each key to its section's index in hasil; an index stays valid when push_back moves the
    // sections, a pointer would not. Rows keyed A, B, A give A with two rows and B with one, so
    // the input need not be sorted.
    QHash<QString, std::size_t> tempat;
    for (const Json& b : baris) {
        // Without a key function every row falls into one section with an empty title.
        const QString k = kunci ? kunci(b) : QString();
        auto it = tempat.find(k);
        if (it == tempat.end()) {
            // The size before push_back is the index the new section is about to get.
            it = tempat.insert(k, hasil.size());
            hasil.push_back(Seksi{k, {}, 0});
        }
        Seksi& s = hasil[*it];
        s.baris.push_back(b);
        if (nilai)
            s.jumlah += nilai(b);
    }
    return hasil;
}

// Sections of 2 and 1 rows give 5 rows: header, 2 rows, header, 1 row. No sections give an empty
// list.
std::vector<Json> ratakan(const std::vector<Seksi>& seksi)
{
    std::vector<Json> hasil;
    for (const Seksi& s : seksi) {
        Json kepala = Json::object();
        kepala["_seksi"] = json::s(s.judul);
        kepala["_banyak"] = static_cast<qint64>(s.baris.size());
        kepala["_jumlah"] = s.jumlah;
        hasil.push_back(std::move(kepala));
        hasil.insert(hasil.end(), s.baris.begin(), s.baris.end());
    }
    return hasil;
}

bool kepala(const Json& baris)
{
    // The field alone decides, so a data row must not carry a string named "_seksi".
    const Json* s = json::ambil(baris, "_seksi");
    return s && s->is_string();
}

QWidget* buatKepala(const Json& baris, QWidget* parent)
{
    auto* w = new QWidget(parent);
    w->setObjectName(QStringLiteral("kepalaSeksi"));
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(20, 14, 20, 4);
    auto* judul = new LabelTeks(teks_label::potong(json::teks(baris, "_seksi")));
    judul->setObjectName(QStringLiteral("judulSeksi"));
    judul->setTextFormat(Qt::PlainText);
    judul->setFont(theme::huruf(13, 800));
    judul->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::warna::tombolGaris)));
    auto* ringkas = new LabelTeks(QStringLiteral("%1 item · %2")
                                      .arg(json::bulat(baris, "_banyak"))
                                      .arg(format::formatRupiah(json::angka(baris, "_jumlah"))));
    ringkas->setObjectName(QStringLiteral("jumlahSeksi"));
    ringkas->setTextFormat(Qt::PlainText);
    ringkas->setFont(theme::huruf(13, 700));
    ringkas->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::warna::primer)));
    l->addWidget(judul, 1);
    l->addWidget(ringkas);
    return w;
}

bool isiKepala(QWidget* w, const Json& baris)
{
    // The name check comes first so that another kind of card is left untouched.
    if (w->objectName() != QLatin1String("kepalaSeksi"))
        return false;
    auto* judul = w->findChild<QLabel*>(QStringLiteral("judulSeksi"));
    auto* ringkas = w->findChild<QLabel*>(QStringLiteral("jumlahSeksi"));
    if (!judul || !ringkas)
        return false;
    teks_label::setel(judul, json::teks(baris, "_seksi"));
    ringkas->setText(QStringLiteral("%1 item · %2")
                         .arg(json::bulat(baris, "_banyak"))
                         .arg(format::formatRupiah(json::angka(baris, "_jumlah"))));
    return true;
}

} // namespace seksi_daftar
