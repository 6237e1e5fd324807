/*
 * Converts a queued action between its struct and the JSON map that gets stored, and parses and
 * prints the local times inside it. Reading is strict about the three identifying texts and the
 * creation time, which throw when unusable, and lenient about the other fields, which fall back to
 * defaults. Times are written without a zone and read back as local time, while the parser also
 * accepts texts with a zone and converts them. Changes of state go through a copying method, so
 * the source item stays as it was.
 */
#include "core/antrean/antrean_item.h"

#include <QTimeZone>

namespace antrean_item {

QString namaStatus(StatusAntrean s)
{
    // The enum value is the index, so kNamaStatus must list the names in the same order as
    // StatusAntrean.
    return QString::fromLatin1(kNamaStatus[static_cast<std::size_t>(s)]);
}

StatusAntrean _statusDariString(const QString& teks)
{
    for (std::size_t i = 0; i < kNamaStatus.size(); ++i) {
        if (teks == QLatin1String(kNamaStatus[i]))
            return static_cast<StatusAntrean>(i);
    }
    // An item whose stored status is unknown therefore counts as still waiting rather than being
    // dropped.
    return StatusAntrean::menunggu;
}

QString isoLokal(const QDateTime& t)
{
    return t.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

namespace {

// Reads `n` ASCII digits at `i` into `nilai` and moves past them; false (and `i` unmoved) when they are not there.
bool bacaAngka(QStringView t, qsizetype& i, int n, int& nilai)
{
    if (i + n > t.size())
        return false;
    // Digits are gathered in a local first, so a failure halfway leaves both nilai and i
    // untouched.
    int v = 0;
    for (qsizetype k = i; k < i + n; ++k) {
        const char16_t c = t[k].unicode();
        if (c < u'0' || c > u'9')
            return false;
        v = v * 10 + (c - u'0');
    }
    nilai = v;
    i += n;
    return true;
}

bool lewati(QStringView t, qsizetype& i, char16_t c)
{
    if (i >= t.size() || t[i].unicode() != c)
        return false;
    ++i;
    return true;
}

} // namespace

// "yyyy-MM-dd[T ]HH:mm[:ss[(.|,)fraction]][Z|±HH[[:]mm]]"; without a zone the time is the machine's local time.
QDateTime dariIso(const QString& teks)
{
    const QStringView t = QStringView(teks).trimmed();
    qsizetype i = 0;
    int tahun = 0, bulan = 0, hari = 0, jam = 0, menit = 0, detik = 0, ms = 0;
    // The operands run left to right and each success advances i, so their order is the grammar of
    // the text; the first mismatch ends the parse.
    if (!bacaAngka(t, i, 4, tahun) || !lewati(t, i, u'-') || !bacaAngka(t, i, 2, bulan) || !lewati(t, i, u'-') ||
        !bacaAngka(t, i, 2, hari) || !(lewati(t, i, u'T') || lewati(t, i, u' ')) || !bacaAngka(t, i, 2, jam) ||
        !lewati(t, i, u':') || !bacaAngka(t, i, 2, menit))
        return {};
    if (lewati(t, i, u':')) {
        if (!bacaAngka(t, i, 2, detik))
            return {};
        if (lewati(t, i, u'.') || lewati(t, i, u',')) {
            // Milliseconds from the first three digits of the fraction; the rest are read and dropped.
            const qsizetype awal = i;
            int d = 0;
            // Each call takes one digit and advances i, so i - awal already counts the digit just
            // read.
            while (bacaAngka(t, i, 1, d)) {
                if (i - awal <= 3)
                    ms = ms * 10 + d;
            }
            if (i == awal)
                return {};
            // Pads short fractions: ".5" gives ms = 5 after one digit, then two rounds make it
            // 500; ".123456" stops adding at 123 and needs no padding.
            for (qsizetype k = i - awal; k < 3; ++k)
                ms *= 10;
        }
    }
    const QDate tanggal(tahun, bulan, hari);
    const QTime waktu(jam, menit, detik, ms);
    // The digit reader accepts any two digits, so month 13, 30 February or hour 24 is refused
    // here.
    if (!tanggal.isValid() || !waktu.isValid())
        return {};
    if (i == t.size())
        return QDateTime(tanggal, waktu, Qt::LocalTime);
    int geser = 0;
    if (!lewati(t, i, u'Z')) {
        // i is inside the text here because the end was handled above; the sign must be noted
        // before lewati moves past it.
        const bool minus = t[i] == QLatin1Char('-');
        if (!lewati(t, i, u'+') && !lewati(t, i, u'-'))
            return {};
        int zonaJam = 0, zonaMenit = 0;
        if (!bacaAngka(t, i, 2, zonaJam))
            return {};
        if (i < t.size()) {
            // The colon is optional, so the result is ignored: "+07", "+0700" and "+07:00" mean
            // the same, while "+07:" fails for lack of minutes.
            lewati(t, i, u':');
            if (!bacaAngka(t, i, 2, zonaMenit))
                return {};
        }
        // The sign covers hours and minutes together: "-03:30" gives -(10800 + 1800) = -12600
        // seconds.
        geser = (zonaJam * 3600 + zonaMenit * 60) * (minus ? -1 : 1);
    }
    // Leftover characters after the zone make the whole text invalid.
    if (i != t.size())
        return {};
    return QDateTime(tanggal, waktu, QTimeZone(geser)).toLocalTime();
}

} // namespace antrean_item

namespace {

QString teksWajib(const Json& map, std::string_view kunci)
{
    const Json* v = json::ambil(map, kunci);
    if (!v || !v->is_string())
        throw AntreanItemTidakValid("Item antrean tanpa " + std::string(kunci) + " yang berupa teks");
    return json::q(v->get<std::string>());
}

std::optional<QString> teksAtauKosong(const Json& map, std::string_view kunci)
{
    const Json* v = json::ambil(map, kunci);
    // A missing key and an explicit null read the same, which matches the nulls toMap writes for
    // absent values.
    if (!v || v->is_null())
        return std::nullopt;
    return json::teks(*v);
}

Json atauNull(const std::optional<QString>& t)
{
    return t ? json::dariTeks(*t) : Json(nullptr);
}

} // namespace

AntreanItem AntreanItem::fromMap(const Json& map)
{
    if (!map.is_object())
        throw AntreanItemTidakValid("Item antrean bukan peta");
    AntreanItem it;
    it.idAksi = teksWajib(map, "idAksi");
    it.userId = teksWajib(map, "userId");
    it.endpoint = teksWajib(map, "endpoint");
    it.dibuatPada = antrean_item::dariIso(teksWajib(map, "dibuatPada"));
    if (!it.dibuatPada.isValid())
        throw AntreanItemTidakValid("Item antrean dengan dibuatPada yang bukan tanggal-waktu");

    // From here on a value of the wrong type leaves the field's default, so one bad optional field
    // does not cost the whole item.
    if (const Json* b = json::ambil(map, "body"); b && b->is_object())
        it.body = *b;
    if (const Json* l = json::ambil(map, "lampiran"); l && l->is_array()) {
        for (const Json& e : *l)
            it.lampiran.append(json::teks(e));
    }
    if (const Json* s = json::ambil(map, "status"); s && s->is_string())
        it.status = antrean_item::_statusDariString(json::q(s->get<std::string>()));
    it.pesanError = teksAtauKosong(map, "pesanError");
    it.jumlahPercobaan = json::bulat(map, "jumlahPercobaan", 0);
    it.keputusan = json::benar(map, "keputusan");
    it.bergantungPada = teksAtauKosong(map, "bergantungPada");
    if (const Json* h = json::ambil(map, "hasilServer"); h && h->is_object())
        it.hasilServer = *h;
    if (const auto selesai = teksAtauKosong(map, "selesaiPada")) {
        const QDateTime t = antrean_item::dariIso(*selesai);
        // Unlike dibuatPada, an unreadable completion time is dropped and the item is kept.
        if (t.isValid())
            it.selesaiPada = t;
    }
    return it;
}

Json AntreanItem::toMap() const
{
    Json m = Json::object();
    m["idAksi"] = json::dariTeks(idAksi);
    m["userId"] = json::dariTeks(userId);
    m["endpoint"] = json::dariTeks(endpoint);
    m["body"] = body;
    Json l = Json::array();
    for (const QString& p : lampiran)
        l.push_back(json::dariTeks(p));
    m["lampiran"] = std::move(l);
    m["dibuatPada"] = json::dariTeks(antrean_item::isoLokal(dibuatPada));
    m["status"] = json::dariTeks(antrean_item::namaStatus(status));
    m["pesanError"] = atauNull(pesanError);
    m["jumlahPercobaan"] = jumlahPercobaan;
    m["keputusan"] = keputusan;
    m["bergantungPada"] = atauNull(bergantungPada);
    m["hasilServer"] = hasilServer ? *hasilServer : Json(nullptr);
    m["selesaiPada"] = selesaiPada ? json::dariTeks(antrean_item::isoLokal(*selesaiPada)) : Json(nullptr);
    return m;
}

// Starts from a full copy, so a field added to the struct is carried over without a change here.
// Only pesanError can be cleared this way; hasilServer and selesaiPada can be replaced but not
// removed.
AntreanItem AntreanItem::salin(StatusAntrean statusBaru, const Perubahan& p) const
{
    AntreanItem it = *this;
    it.status = statusBaru;
    if (p.hasilServer)
        it.hasilServer = p.hasilServer;
    if (p.jumlahPercobaan)
        it.jumlahPercobaan = *p.jumlahPercobaan;
    if (p.resetPesanError)
        it.pesanError.reset();
    else if (p.pesanError)
        it.pesanError = p.pesanError;
    if (p.selesaiPada)
        it.selesaiPada = p.selesaiPada;
    return it;
}
