/*
 * Types sample counts and decimals into a form's number fields and checks what each field reads,
 * sends and shows, then presses the form's save and looks for those numbers in the writes sent.
 * The field checks walk fixed tables of text and expected value, and put the field's old text back
 * at the end. The save check works through an Alat, which gives it the requests made so far, tells
 * which of them are writes, and is told to settle after each press before the requests are read.
 * At the end stands a small form with its own route, whose save reads the fields' raw text instead
 * of their values. The checks return their findings as text, empty when there is nothing to
 * report.
 */
#include "sapu_angka.h"

#include "core/api_client.h"
#include "core/json.h"
#include "core/nominal.h"
#include "shared/warna.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/halaman_form.h"
#include "shared/widgets/kolom_bulat.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/tombol_memuat.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <QtTest>

#include <cmath>
#include <optional>

namespace sapu::angka {

namespace {

// Typed counts and what the kit's whole-number field reads from them; nothing: refused with a message.
struct KetikBulat {
    const char* teks;
    // Without a value, the field must refuse the text: read nothing, send null and show a message.
    std::optional<qint64> nilai;
};
// The expectations hold for a field without limits; ujiBulat narrows them by the field's sign rule
// and range. A dot counts as a thousands separator only before a full group of three, so "1.200"
// is 1200 while "1.5" is refused. The last entry has 20 digits and does not fit a qint64, whose
// largest value has 19.
const KetikBulat kKetikBulat[] = {
    {"25", 25},
    {"1.200", 1200},
    {"1,5", std::nullopt},
    {"1.5", std::nullopt},
    {"2,5", std::nullopt},
    {"2 pax", std::nullopt},
    {"3 org", std::nullopt},
    {"25 orang", std::nullopt},
    {"abc", std::nullopt},
    {"15a", std::nullopt},
    {"-1", -1}, // refused unless the field takes negative numbers
    {"99999999999999999999", std::nullopt},
};

// Typed decimals and what the kit's decimal field reads.
struct KetikDesimal {
    const char* teks;
    std::optional<double> nilai;
};
// Here both comma and dot can mark the decimals, yet "1.500" is refused rather than read as 1.5 or
// 1500. The accepted values, 2.5 and 1500, are exact in binary, so ujiDesimal can compare them
// with ==.
const KetikDesimal kKetikDesimal[] = {
    {"2,5", 2.5},          {"2.5", 2.5},
    {"1500", 1500},        {"1.500", std::nullopt},
    {"12a", std::nullopt}, {"2 pax", std::nullopt},
    {"abc", std::nullopt},
};

// Goes through key events rather than setText, so the field sees the input as a user's typing,
// with its validator and textEdited signal in play. Selecting everything and pressing Backspace
// first keeps the old text from mixing with the new.
void ketikUlang(QLineEdit* e, const QString& teks)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, teks);
}

QString kirimTeks(const Json& v)
{
    return QString::fromStdString(v.dump());
}

// Whether v (at any depth) holds the number n: as a number, or as a text that is its writing.
bool memuatAngka(const Json& v, double n, const QString& tampil)
{
    // Exact comparison is enough because ujiSimpan uses whole numbers and halves, which a double
    // holds without rounding at that size.
    if (v.is_number())
        return json::angka(v) == n;
    if (v.is_string()) {
        const QString t = json::teks(v);
        bool ok = false;
        const double d = t.toDouble(&ok);
        return t == tampil || (ok && d == n);
    }
    if (v.is_object() || v.is_array())
        for (const Json& x : v)
            if (memuatAngka(x, n, tampil))
                return true;
    return false;
}

// The save of the form under akar: a form page's save, else a sheet's filled button (the last one, as Enter
// presses); nothing when akar is neither.
QAbstractButton* tombolSimpan(QWidget* akar)
{
    auto* halaman = qobject_cast<HalamanForm*>(akar);
    if (!halaman)
        for (HalamanForm* h : akar->findChildren<HalamanForm*>())
            if (h->isVisible()) {
                halaman = h;
                break;
            }
    // Once a visible form page is found, its save alone decides: if that button is hidden or
    // disabled the result is null, with no fallback to the filled buttons of a sheet.
    if (halaman) {
        QAbstractButton* b = halaman->tombolSimpan();
        return b && b->isVisible() && b->isEnabled() ? b : nullptr;
    }
    if (!qobject_cast<dialog_kit::Panel*>(akar))
        return nullptr;
    QAbstractButton* utama = nullptr;
    for (QPushButton* b : akar->findChildren<QPushButton*>()) {
        // The style is read from the button's "gaya" property. The loop does not stop at a match,
        // so a later usable filled or raised button replaces an earlier one.
        const QString gaya = b->property("gaya").toString();
        if ((gaya == QLatin1String(theme::gaya::filled) || gaya == QLatin1String(theme::gaya::raised)) &&
            b->isVisible() && b->isEnabled())
            utama = b;
    }
    return utama;
}

// awal is the length of the request list noted before the press, so requests made earlier are left
// out. The returned text cuts each body to 300 bytes for the message, but body receives the whole
// parsed content. A body that does not parse is added as a null Json, in which memuatAngka finds
// no number.
QString tulisanSejak(const Alat& alat, qsizetype awal, QList<Json>* body = nullptr)
{
    QStringList out;
    const auto& p = alat.permintaan();
    for (qsizetype i = awal; i < p.size(); ++i) {
        if (!alat.tulisan(p[i]))
            continue;
        out << p[i].aksi + QLatin1Char(' ') + QString::fromUtf8(p[i].isi.left(300));
        if (body)
            body->append(json::parse(std::string_view(p[i].isi.constData(), static_cast<std::size_t>(p[i].isi.size())))
                             .value_or(Json()));
    }
    return out.join(QStringLiteral(", "));
}

} // namespace

// A label counts when it has a word from the first list and none from the second: "Jumlah peserta"
// passes, "Nama peserta" does not. The word boundaries keep "unit" from matching inside
// "Komunitas". Case is ignored.
bool labelHitungan(const QString& label)
{
    static const QRegularExpression hitungan(
        QStringLiteral("\\b(peserta|pax|unit|qty|kuantitas|volume|hari|malam|orang|tanggal tagih|urut|urutan|"
                       "nomor urut|jumlah)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression bukan(
        QStringLiteral("\\b(nama|keterangan|catatan|alasan|email|alamat|telepon|hp|link|judul|kode|cari)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return hitungan.match(label).hasMatch() && !bukan.match(label).hasMatch();
}

QString ujiBulat(KolomBulat* k)
{
    QStringList salah;
    const QString awal = k->teks();
    const auto rentang = k->rentang();
    for (const KetikBulat& baris : kKetikBulat) {
        const QString teks = QString::fromUtf8(baris.teks);
        // The table's expectation is adapted to this field. With a range of 1 to 10, for example,
        // "25" must be refused, and "-1" must be refused if the field takes no negatives or its
        // range starts at 0.
        std::optional<qint64> harap = baris.nilai;
        if (harap && *harap < 0 && !k->bolehNegatif())
            harap.reset();
        if (harap && rentang && (*harap < rentang->first || *harap > rentang->second))
            harap.reset();
        ketikUlang(k->lineEdit(), teks);
        // Value, sent Json and refusal are taken while the text is still as typed; the message and
        // the shown text are taken after editingFinished, when the field has reacted. For "1.200"
        // this means reading 1200 at once and showing "1200" afterwards.
        const auto dibaca = k->nilai();
        const Json kirim = k->kirim();
        const bool ditolak = k->periksaIsi().has_value();
        emit k->lineEdit()->editingFinished();
        const bool pesan = !k->error().isEmpty();
        const bool cocok = harap ? (dibaca == harap && kirim == Json(*harap) && !ditolak && !pesan &&
                                    k->teks() == QString::number(*harap))
                                 : (!dibaca && kirim.is_null() && ditolak && pesan);
        if (!cocok)
            salah << QStringLiteral("\"%1\" dibaca %2, dikirim %3, ditolak %4, pesan \"%5\", tampil \"%6\" "
                                    "(seharusnya %7)")
                         .arg(teks, dibaca ? QString::number(*dibaca) : QStringLiteral("-"), kirimTeks(kirim))
                         .arg(ditolak)
                         .arg(k->error(), k->teks(), harap ? QString::number(*harap) : QStringLiteral("ditolak"));
    }
    // The old text returns and the message left by the last refused entry is cleared, so this
    // check leaves no trace for whatever uses the form next.
    k->setTeks(awal);
    k->setError(std::nullopt);
    return salah.join(QStringLiteral("; "));
}

QString ujiDesimal(KolomAngka* k)
{
    QStringList salah;
    const QString awal = k->teks();
    for (const KetikDesimal& baris : kKetikDesimal) {
        const QString teks = QString::fromUtf8(baris.teks);
        ketikUlang(k->lineEdit(), teks);
        const auto dibaca = k->nilaiAda();
        const bool ditolak = k->periksaIsi().has_value();
        emit k->lineEdit()->editingFinished();
        // Read a second time after editing ends: if the field rewrites its text then, the
        // rewritten text must still give the same value.
        const auto terlihat = k->nilaiAda();
        const bool cocok = baris.nilai ? (dibaca == baris.nilai && !ditolak && terlihat == dibaca)
                                       : (!dibaca && ditolak && !k->error().isEmpty());
        if (!cocok)
            salah << QStringLiteral("\"%1\" dibaca %2, ditolak %3, tampil \"%4\"")
                         .arg(teks, dibaca ? QString::number(*dibaca) : QStringLiteral("-"))
                         .arg(ditolak)
                         .arg(k->teks());
    }
    k->setTeks(awal);
    k->setError(std::nullopt);
    return salah.join(QStringLiteral("; "));
}

// Works in two rounds, first with refused texts and then with valid numbers, and a write in the
// first round ends the check at once. An empty result can also mean there was nothing to test: no
// editable number field, no usable save, or a form that sent no write. The numbers typed in the
// second round stay in the fields.
QString ujiSimpan(QWidget* akar, const QString& namaForm, const Alat& alat)
{
    // Guarded pointers, because pressing save may close the form and destroy its fields between
    // the rounds.
    QList<QPointer<KolomTeks>> kolom;
    for (KolomTeks* k : akar->findChildren<KolomTeks*>()) {
        if (!k->isVisible() || !k->isEnabled() || !k->lineEdit() || k->lineEdit()->isReadOnly())
            continue;
        if (qobject_cast<KolomBulat*>(k) || qobject_cast<KolomAngka*>(k))
            kolom.append(k);
    }
    QPointer<QAbstractButton> simpan = kolom.isEmpty() ? nullptr : tombolSimpan(akar);
    if (!simpan)
        return {};
    QStringList salah;

    // Texts the fields refuse: the save writes nothing.
    const QString ditolak = QStringLiteral("2 pax");
    for (const auto& k : kolom)
        ketikUlang(k->lineEdit(), ditolak);
    qsizetype awal = alat.permintaan().size();
    simpan->click();
    alat.tenang();
    if (const QString w = tulisanSejak(alat, awal); !w.isEmpty())
        return namaForm + QStringLiteral(": \"%1\" di setiap kolom angka tetap disimpan: %2").arg(ditolak, w);

    // A number of its own in each field, in a writing the field reads: a write sent carries each as shown.
    struct Isian {
        QPointer<KolomTeks> kolom;
        double nilai;
    };
    std::vector<Isian> isian;
    int ke = 0;
    for (const auto& k : kolom) {
        if (!k)
            continue;
        QString teks;
        double nilai = 0;
        if (auto* b = qobject_cast<KolomBulat*>(k.data())) {
            const auto r = b->rentang();
            if (r) {
                // Starts one above the minimum and counts up per field, cut to the range: with 1
                // to 5 the first field gets 2, and a seventh would get 8 cut to 5. Fields with
                // narrow ranges can therefore share a number.
                nilai = static_cast<double>(std::clamp<qint64>(r->first + 1 + ke, r->first, r->second));
                teks = QString::number(static_cast<qint64>(nilai));
            } else {
                nilai = 1201 + ke;
                // Typed with a thousands dot, so the text differs from the plain number: the first
                // field gets "1.201" for 1201. Code that converts the raw text instead of asking
                // the field will not arrive at 1201.
                teks = QStringLiteral("1.%1").arg(201 + ke, 3, 10, QLatin1Char('0'));
            }
        } else {
            nilai = 1201.5 + ke;
            teks = QString::number(1201 + ke) + QStringLiteral(",5");
        }
        ++ke;
        // Left as typed (the field's own writing comes only when editing ends): the save must take the field's
        // value, not read the text itself.
        ketikUlang(k->lineEdit(), teks);
        isian.push_back({k, nilai});
    }
    if (!simpan || !simpan->isEnabled() || !simpan->isVisible())
        return {};
    awal = alat.permintaan().size();
    QList<Json> body;
    simpan->click();
    alat.tenang();
    const QString w = tulisanSejak(alat, awal, &body);
    if (w.isEmpty())
        return {}; // the form asks for more than numbers before it saves
    // Each number may turn up in any of the writes and at any depth, since only its presence is
    // checked, not the key that holds it.
    for (const Isian& i : isian) {
        const QString label = i.kolom ? i.kolom->label() : QStringLiteral("?");
        const QString tampil = i.kolom ? i.kolom->teks() : QString();
        const bool ada =
            std::any_of(body.begin(), body.end(), [&](const Json& b) { return memuatAngka(b, i.nilai, tampil); });
        if (!ada)
            salah << namaForm + QStringLiteral(" \"%1\": tampil %2, tetapi tulisan tidak memuat angka itu: %3")
                                    .arg(label, QString::number(i.nilai, 'f', 1), w);
    }
    return salah.join(QLatin1Char('\n'));
}

const QString kRuteSalah = QStringLiteral("/sapu/angka-salah");

namespace {

// The faulty form: "Peserta" is the kit's whole-number field, yet the save reads its text with toInt; "Unit"
// is a plain text field.
class FormAngkaSalah : public QWidget {
public:
    explicit FormAngkaSalah(ApiClient& api)
        : api_(api)
    {
        auto* v = new QVBoxLayout(this);
        v->setContentsMargins(0, 0, 0, 0);
        auto* hal = new HalamanForm(QStringLiteral("Sapu Angka"));
        peserta_ = new KolomBulat(QStringLiteral("Peserta"));
        unit_ = new KolomTeks(QStringLiteral("Unit"));
        hal->tambah(peserta_);
        hal->tambah(unit_);
        hal->setSimpan([this] { return simpan(); });
        v->addWidget(hal);
    }

private:
    QCoro::Task<std::optional<QString>> simpan()
    {
        Json b = Json::object();
        // Given "1.201", toInt fails and yields 0, so the body carries 0 and ujiSimpan does not
        // find 1201 in it. "Unit" is neither a KolomBulat nor a KolomAngka, so ujiSimpan types
        // nothing there.
        b["peserta"] = peserta_->teks().toInt();
        b["unit"] = unit_->teks().toInt();
        auto tugas = api_.post(QStringLiteral("simpan-sapu-angka"), std::move(b));
        co_await std::move(tugas);
        co_return std::nullopt;
    }

    ApiClient& api_;
    KolomBulat* peserta_;
    KolomTeks* unit_;
};

} // namespace

Rute ruteSalah(ApiClient& api)
{
    // The factory keeps a reference to api and passes it on to each form, so the client must
    // outlive both the route and the pages made from it.
    return {kRuteSalah, [&api](const RuteCocok&) {
                return new FormAngkaSalah(api);
            }};
}

} // namespace sapu::angka
