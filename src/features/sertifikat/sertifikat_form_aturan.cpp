/*
 * Computes what the certificate form shows and sends, from plain values and JSON rows passed in. A
 * stored row goes through dariBaris into NilaiForm, where its status is fitted to its kind, and
 * formData turns that struct into the map to send. For outlines, ambilOutline records the text
 * last taken from the stored list, and keputusanOutline later compares against that record. Dates
 * travel as yyyy-MM-dd texts and are parsed only where one must be calculated or clamped. Nothing
 * is kept between calls; the one argument changed in place is the Outline.
 */
#include "features/sertifikat/sertifikat_form_aturan.h"

#include "core/json_nilai.h"

#include <algorithm>

namespace sertifikat_form {

namespace {

const QString kMenunggu = QStringLiteral("Menunggu Persetujuan");
const QString kDiajukan = QStringLiteral("Diajukan");
const QString kTerbitAturan = QStringLiteral("Terbit");
// A scheme's validity is taken only up to a hundred years; anything beyond is no validity the form can write.
constexpr qint64 kMaksBulan = 1200;

} // namespace

NilaiForm dariBaris(const Json& baris)
{
    NilaiForm f;
    const Json* id = json::ambil(baris, "id");
    // An absent or null id becomes 0, which marks a new certificate; a number or text id is copied
    // without conversion.
    f.id = id && !id->is_null() ? *id : Json(0);
    const QString jenis = json::teks(baris, "jenis");
    f.jenis = jenis.isEmpty() ? kQor : jenis;
    f.noPnl = json::teks(baris, "noPnl");
    f.kodeSip = json::teks(baris, "kodeSip");
    f.judulTraining = json::teks(baris, "judulTraining");
    f.perusahaan = json::teks(baris, "perusahaan");
    f.namaPeserta = json::teks(baris, "namaPeserta");
    f.emailPeserta = json::teks(baris, "emailPeserta");
    f.kodeLsp = json::teks(baris, "kodeLsp");
    f.bidang = json::teks(baris, "bidang");
    f.kualifikasi = json::teks(baris, "kualifikasi");
    f.nomorSertifikat = json::teks(baris, "nomorSertifikat");
    f.nomorRegistrasi = json::teks(baris, "nomorRegistrasi");
    f.nomorBlanko = json::teks(baris, "nomorBlanko");
    // Needs f.jenis already filled, default included, because the kind decides which statuses are
    // kept.
    f.status = statusUntuk(f.jenis, json::teks(baris, "status"));
    f.catatan = json::teks(baris, "catatan");
    f.tanggalMulai = json::teks(baris, "tanggalMulai");
    f.tanggalSelesai = json::teks(baris, "tanggalSelesai");
    f.tanggalTerbit = json::teks(baris, "tanggalTerbit");
    f.berlakuSampai = json::teks(baris, "berlakuSampai");
    return f;
}

Json formData(const NilaiForm& f)
{
    Json m = Json::object();
    m["id"] = f.id;
    m["jenis"] = json::s(f.jenis);
    m["noPnl"] = json::s(f.noPnl);
    m["kodeSip"] = json::s(f.kodeSip);
    m["judulTraining"] = json::s(f.judulTraining);
    m["perusahaan"] = json::s(f.perusahaan);
    m["namaPeserta"] = json::s(f.namaPeserta);
    m["emailPeserta"] = json::s(f.emailPeserta);
    // A code left over from an earlier choice of kind is blanked here, while the struct keeps it.
    // The other certificate fields are sent as they stand for either kind.
    m["kodeLsp"] = json::s(f.jenis == kLsp ? f.kodeLsp : QString());
    m["bidang"] = json::s(f.bidang);
    m["kualifikasi"] = json::s(f.kualifikasi);
    m["nomorSertifikat"] = json::s(f.nomorSertifikat);
    m["nomorRegistrasi"] = json::s(f.nomorRegistrasi);
    m["nomorBlanko"] = json::s(f.nomorBlanko);
    m["status"] = json::s(f.status);
    m["catatan"] = json::s(f.catatan);
    m["tanggalMulai"] = json::s(f.tanggalMulai);
    m["tanggalSelesai"] = json::s(f.tanggalSelesai);
    m["tanggalTerbit"] = json::s(f.tanggalTerbit);
    m["berlakuSampai"] = json::s(f.berlakuSampai);
    // For a single certificate the key is left out altogether, not sent as an empty text.
    if (f.banyak)
        m["daftarNama"] = json::s(f.daftarNama);
    return m;
}

QStringList statusBoleh(const QString& jenis)
{
    if (jenis == kLsp)
        return {kDirencanakan, kDiajukan, kTerbitAturan};
    return {kDirencanakan, kMenunggu};
}

QString statusUntuk(const QString& jenis, const QString& status)
{
    if (status.isEmpty())
        return kDirencanakan;
    // These sets mirror statusBoleh, so a status added to one kind there must be added here too. A
    // status known to neither kind passes through and may therefore be missing from the offered
    // list.
    const bool milikLain = jenis == kLsp ? status == kMenunggu : (status == kDiajukan || status == kTerbitAturan);
    return milikLain ? kDirencanakan : status;
}

std::optional<QDate> bacaTanggal(const QString& teks)
{
    if (teks.size() < 10)
        return std::nullopt;
    // Only the first ten characters count, so 2024-05-01T08:00 gives 2024-05-01, while 2024-02-30
    // parses to an invalid date and yields nothing.
    const QDate d = QDate::fromString(teks.left(10), QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid())
        return std::nullopt;
    return d;
}

QDate tambahBulan(const QDate& tanggal, int bulan)
{
    // Months are counted from zero so that the division carries the year: 2023-12-15 plus one
    // month gives 2023 * 12 + 11 + 1 = 24288, which is year 2024, remainder 0, hence January.
    const qint64 urut = static_cast<qint64>(tanggal.year()) * 12 + (tanggal.month() - 1) + bulan;
    const int tahun = static_cast<int>(urut / 12);
    const int bulanKe = static_cast<int>(urut % 12) + 1;
    // Starting at day 1 keeps the constructed date valid in short months; the remaining days are
    // then added and may run into the next month.
    return QDate(tahun, bulanKe, 1).addDays(tanggal.day() - 1);
}

QDate awalPemilih(const QString& teks, const QDate& hariIni)
{
    const std::optional<QDate> d = bacaTanggal(teks);
    // The fallback to today is clamped as well, so the picker never starts outside its own limits.
    return std::clamp(d.value_or(hariIni), kTanggalMin, kTanggalMaks);
}

std::optional<QString> isiMasaBerlaku(const std::vector<Json>& skema, const QString& kodeLsp, const QString& bidang,
                                      const QString& tanggalTerbit, const QString& berlakuSampai)
{
    const QString nama = bidang.trimmed();
    // The name must match exactly, case included, unlike in saranSkema, so a half-typed name fills
    // nothing.
    const auto it = std::find_if(skema.begin(), skema.end(), [&](const Json& s) {
        return json::teks(s, "kodeLsp") == kodeLsp && json::teks(s, "nama") == nama;
    });
    if (it == skema.end() || !berlakuSampai.isEmpty())
        return std::nullopt;
    const Json* masa = json::ambil(*it, "masaBulan");
    // A missing validity reads as -1 and is refused below together with zero and negative values.
    const qint64 bulan = masa ? json::bulat(*masa, -1) : -1;
    const std::optional<QDate> terbit = bacaTanggal(tanggalTerbit);
    if (bulan <= 0 || bulan > kMaksBulan || !terbit)
        return std::nullopt;
    // The upper bound checked above also makes the narrowing to int lossless. With an issue date
    // of 2024-03-15 and 36 months the result is 2027-03-15, zero-padded so that bacaTanggal can
    // read it again.
    const QDate d = tambahBulan(*terbit, static_cast<int>(bulan));
    return QStringLiteral("%1-%2-%3")
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'));
}

QStringList saranSkema(const std::vector<Json>& skema, const QString& kodeLsp, const QString& ketik)
{
    const QString cari = ketik.toLower();
    QStringList out;
    for (const Json& s : skema) {
        if (json::teks(s, "kodeLsp") != kodeLsp)
            continue;
        const QString nama = json::teks(s, "nama");
        // An empty search text is contained in every name, so without the first test a nameless
        // scheme would be offered as a blank line.
        if (!nama.isEmpty() && nama.toLower().contains(cari))
            out << nama;
    }
    return out;
}

QString bersih(const QString& teks)
{
    // Serves as the common form for comparing outlines: " A \n\nB " and "A\nB" both become "A\nB",
    // so changes in spacing or blank lines do not count as edits.
    QStringList baris;
    for (const QString& b : teks.split(QLatin1Char('\n'))) {
        const QString t = b.trimmed();
        if (!t.isEmpty())
            baris << t;
    }
    return baris.join(QLatin1Char('\n'));
}

std::optional<Json> cariOutline(const std::vector<Json>& outline, const QString& judul)
{
    const QString cari = judul.trimmed().toLower();
    for (const Json& o : outline)
        if (json::teks(o, "judul").trimmed().toLower() == cari)
            return o;
    return std::nullopt;
}

QString materiUntuk(const std::vector<Json>& outline, const QString& judul)
{
    const std::optional<Json> o = cariOutline(outline, judul);
    return o ? json::teks(*o, "materi") : QString();
}

KeputusanOutline keputusanOutline(const QString& jenis, const QString& judul, const Outline& outline,
                                  const std::vector<Json>& tersimpan)
{
    KeputusanOutline k;
    const QString j = judul.trimmed();
    const QString baru = bersih(outline.teks);
    // Comparing with ditemukan detects a user's edit; without it, an outline that was never loaded
    // would look emptied and lead to a deletion.
    if (jenis == kLsp || j.isEmpty() || baru == bersih(outline.ditemukan))
        return k;
    // The lookup uses the present title, which may have changed since the outline was taken, so an
    // edited text is stored under the title being saved.
    const std::optional<Json> baris = cariOutline(tersimpan, j);
    if (baru == bersih(baris ? json::teks(*baris, "materi") : QString()))
        return k;
    // With "A" both taken and stored, the text "A\nB" leads to Simpan and an empty text to Hapus.
    // An empty text with nothing stored has already returned above.
    if (!baru.isEmpty()) {
        k.aksi = KeputusanOutline::Aksi::Simpan;
        k.judul = j;
        k.materi = baru;
    } else if (baris) {
        k.aksi = KeputusanOutline::Aksi::Hapus;
        k.id = json::bulat(*baris, "id");
    }
    return k;
}

void ambilOutline(Outline& o, const std::vector<Json>& tersimpan, const QString& judul)
{
    if (bersih(o.teks) != bersih(o.ditemukan))
        return; // edited since: never overwritten
    const QString baru = materiUntuk(tersimpan, judul);
    // Must run before teks is replaced, since it compares old with new. A difference in spacing
    // alone does not raise the revision.
    if (bersih(baru) != bersih(o.teks))
        ++o.revisi;
    o.teks = baru;
    // Setting both texts alike marks the outline as unedited, so a later title change may replace
    // it again.
    o.ditemukan = baru;
}

QString gabungPeserta(const QString& namaSekarang, const Json& reply)
{
    QStringList baris;
    const QString ada = namaSekarang.trimmed();
    if (!ada.isEmpty())
        baris << ada;
    // Names are not compared with those already in the field, so taking the same list twice
    // repeats them. With "A" typed and a reply of B (sudahAda) and C, the result is "A\nC".
    for (const Json& p : json::larik(reply, "peserta"))
        if (!json::bendera(p, "sudahAda") && !json::teks(p, "nama").trimmed().isEmpty())
            baris << json::teks(p, "nama");
    return baris.join(QLatin1Char('\n'));
}

bool pesertaKosong(const Json& reply)
{
    // Looks at the raw list: participants who all have certificates already still make it
    // non-empty, although gabungPeserta then adds no name.
    return json::larik(reply, "peserta").empty();
}

QString labelPnl(const Json& baris)
{
    return json::teks(baris, "noPnl") + QLatin1Char(' ') + json::teks(baris, "judul");
}

std::optional<Json> cariPnl(const std::vector<Json>& pnl, const QString& noPnl)
{
    for (const Json& p : pnl)
        if (json::teks(p, "noPnl") == noPnl)
            return p;
    return std::nullopt;
}

QString pesanSimpan(const Json& reply, bool banyak)
{
    if (!banyak)
        return QStringLiteral("Sertifikat tersimpan");
    return json::teks(reply, "jumlah") + QStringLiteral(" sertifikat ditambahkan");
}

} // namespace sertifikat_form
