/*
 * Loads the toll data from the server, sends changes to it, and turns rows into the texts and
 * request bodies the screens need. muat() replaces the whole state at once or reports an error, so
 * a screen never sees half a load. Writes go through _tulis(), which can reload afterwards; the
 * card changes and the sorting ask for that. The plain queries return the raw reply and leave the
 * state alone. The functions in namespace etoll hold no state and depend only on their arguments.
 */
#include "features/etoll/etoll_provider.h"

#include "core/api_client.h"
#include "core/hasil_aksi.h"
#include "core/layanan.h"
#include "core/session.h"
#include "shared/format.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

// The first match wins. An unknown code gives an empty optional, not an empty text, so the caller
// picks its own fallback word.
std::optional<QString> EtollState::labelJenis(const QString& kode) const
{
    for (const auto& [k, label] : jenisKartu)
        if (k == kode)
            return label;
    return std::nullopt;
}

EtollController::EtollController(Layanan& layanan, QObject* parent)
    : MuatTerbaru<EtollState>(layanan, parent)
{
}

EtollController& etollControllerProvider(Layanan& layanan)
{
    return layanan.kontroler<EtollController>();
}

// Looks only in the cards already loaded and sends no request. The result is a copy and survives a
// later reload; before the first load it is empty.
std::optional<Json> EtollController::kartu(const QString& kode) const
{
    for (const Json& r : state().daftarKartu)
        if (json::teks(r, "kode") == kode)
            return r;
    return std::nullopt;
}

// Loads the cards and, in manage mode, the entries to sort. Outside manage mode perluDipilah ends
// up empty, even if an earlier load had filled it.
QCoro::Task<> EtollController::muat(bool kelola)
{
    QPointer<EtollController> self(this);
    // Taken before the first await, so that this load can tell afterwards whether a newer one has
    // started.
    const quint64 ke = mulai();
    // Both requests leave at once; the sorting list only in manage mode.
    std::optional<QCoro::Task<Json>> tugasPilah;
    if (kelola)
        tugasPilah.emplace(layanan_.apiClient().post(QStringLiteral("daftar-perlu-dipilah-etoll"), Json::object()));
    auto tugasKartu = layanan_.apiClient().post(QStringLiteral("daftar-etoll"), Json::object());
    Json pilah = Json::object(); // outside manage mode: nothing to sort
    // Waiting for one reply after the other costs no extra time, as both requests are already
    // under way.
    if (tugasPilah)
        pilah = co_await std::move(*tugasPilah);
    const Json kartu = co_await std::move(tugasKartu);
    // Both checks are needed, in this order: the controller may be gone, and a load overtaken by a
    // newer one must not write its older rows over the newer ones.
    if (!self || !masihTerbaru(ke))
        co_return;
    const QString cadangan = QStringLiteral("Gagal memuat e-Toll");
    // The empty fallback marks a failure that has no text of its own: the optional is set, but its
    // text is empty. If the sorting list fails that way and the cards load well, the message at
    // the end is "Gagal memuat e-Toll".
    const std::optional<QString> galatPilah = tugasPilah ? hasil_aksi::galat(pilah, QString()) : std::nullopt;
    const std::optional<QString> galatKartu = hasil_aksi::galat(kartu, cadangan);
    // One failed reply is enough to reject both, so the cards and the entries in the state always
    // come from the same load.
    if (!galatPilah && !galatKartu) {
        EtollState s;
        s.perluDipilah = json::objekLarik(pilah, "data");
        s.daftarKartu = json::objekLarik(kartu, "data");
        const Json& jenis = json::objek(kartu, "jenisKartu");
        // The reply maps each code to its label. They are kept as pairs in the order of iteration,
        // which is also the order in which the form offers them.
        for (auto it = jenis.begin(); it != jenis.end(); ++it)
            s.jenisKartu.emplace_back(QString::fromStdString(it.key()), json::teks(it.value()));
        s.pilihanPemegang = json::objekLarik(kartu, "pilihanPemegang");
        setState(std::move(s));
        co_return;
    }
    // The sorting list's own text first, else the cards' (or the fallback).
    gagal(galatPilah && !galatPilah->isEmpty() ? *galatPilah : galatKartu.value_or(cadangan));
}

// Returns the reply untouched, so the caller has to test it for failure.
QCoro::Task<Json> EtollController::rincian(QString kode)
{
    Json body = Json::object();
    body["kode"] = json::s(kode);
    return layanan_.apiClient().post(QStringLiteral("rincian-etoll"), std::move(body));
}

// Posts one change and turns the reply into a result, with gagal as the fallback text. The strings
// and the body are taken by value because callers such as tambahKartu() return at once, while this
// coroutine still runs.
QCoro::Task<HasilAksi> EtollController::_tulis(QString aksi, Json body, QString gagal, bool muatUlang)
{
    QPointer<EtollController> self(this);
    auto tugas = layanan_.apiClient().post(aksi, std::move(body));
    const Json reply = co_await std::move(tugas);
    const HasilAksi hasil = HasilAksi::dari(reply, gagal);
    // Reloads only after a successful write, and waits for it, so the caller hears of the success
    // when the lists are fresh. The reload is always in manage mode. If it fails, that shows in
    // the state; the result still reports the write as done.
    if (hasil.ok() && muatUlang && self)
        co_await muat(true);
    co_return hasil;
}

QCoro::Task<HasilAksi> EtollController::tambahKartu(Json form)
{
    Json body = Json::object();
    body["form"] = std::move(form);
    return _tulis(QStringLiteral("tambah-etoll"), std::move(body), QStringLiteral("Gagal menambah kartu"), true);
}

QCoro::Task<HasilAksi> EtollController::ubahKartu(Json form)
{
    Json body = Json::object();
    body["form"] = std::move(form);
    return _tulis(QStringLiteral("ubah-etoll"), std::move(body), QStringLiteral("Gagal mengubah kartu"), true);
}

QCoro::Task<HasilAksi> EtollController::pilah(QString idBaris, QString kodeEtoll)
{
    Json body = Json::object();
    body["idBaris"] = json::s(idBaris);
    body["kodeEtoll"] = json::s(kodeEtoll);
    return _tulis(QStringLiteral("pilah-etoll"), std::move(body), QStringLiteral("Gagal memilah transaksi"), true);
}

// The range goes out exactly as given; neither the format nor the order of the two dates is
// checked here.
QCoro::Task<Json> EtollController::daftarTransaksi(QString kode, QString dari, QString sampai)
{
    Json body = Json::object();
    body["kode"] = json::s(kode);
    body["dari"] = json::s(dari);
    body["sampai"] = json::s(sampai);
    return layanan_.apiClient().post(QStringLiteral("daftar-transaksi-etoll"), std::move(body));
}

// Passes no reload flag, unlike the card changes above, so a caller that needs fresh rows has to
// ask for them.
QCoro::Task<HasilAksi> EtollController::catat(QString kode, Json form)
{
    Json body = Json::object();
    body["kode"] = json::s(kode);
    body["form"] = std::move(form);
    return _tulis(QStringLiteral("catat-transaksi-etoll"), std::move(body), QStringLiteral("Gagal mencatat transaksi"));
}

// A coroutine, unlike catat(), so that the refusal below can be returned as a finished task
// without a request.
QCoro::Task<HasilAksi> EtollController::ubah(qint64 id, Json form)
{
    // A transaction or receipt without its number is refused here, never posted as number 0.
    if (id <= 0)
        co_return HasilAksi::gagal(hasil_aksi::tanpaPengenal());
    Json body = Json::object();
    body["id"] = id;
    body["form"] = std::move(form);
    co_return co_await _tulis(QStringLiteral("ubah-transaksi-etoll"), std::move(body),
                              QStringLiteral("Gagal mengubah transaksi"));
}

QCoro::Task<HasilAksi> EtollController::hapus(qint64 id)
{
    // A transaction or receipt without its number is refused here, never posted as number 0.
    if (id <= 0)
        co_return HasilAksi::gagal(hasil_aksi::tanpaPengenal());
    Json body = Json::object();
    body["id"] = id;
    co_return co_await _tulis(QStringLiteral("hapus-transaksi-etoll"), std::move(body),
                              QStringLiteral("Gagal menghapus transaksi"));
}

// The text must already be base64; it is put into the body as it stands.
QCoro::Task<HasilAksi> EtollController::unggahStruk(qint64 id, QString base64)
{
    // A transaction or receipt without its number is refused here, never posted as number 0.
    if (id <= 0)
        co_return HasilAksi::gagal(hasil_aksi::tanpaPengenal());
    Json body = Json::object();
    body["id"] = id;
    body["dataBase64"] = json::s(base64);
    co_return co_await _tulis(QStringLiteral("unggah-struk-etoll"), std::move(body),
                              QStringLiteral("Gagal mengunggah struk"));
}

QCoro::Task<HasilAksi> EtollController::hapusStruk(qint64 strukId)
{
    // A transaction or receipt without its number is refused here, never posted as number 0.
    if (strukId <= 0)
        co_return HasilAksi::gagal(hasil_aksi::tanpaPengenal());
    // The receipt's own number goes out as "strukId", whereas the upload above sends its number as
    // "id".
    Json body = Json::object();
    body["strukId"] = strukId;
    co_return co_await _tulis(QStringLiteral("hapus-struk-etoll"), std::move(body),
                              QStringLiteral("Gagal menghapus struk"));
}

QCoro::Task<Json> EtollController::laporan(QString kode, Json form)
{
    Json body = Json::object();
    body["kode"] = json::s(kode);
    body["form"] = std::move(form);
    return layanan_.apiClient().post(QStringLiteral("laporan-etoll-pdf"), std::move(body));
}

namespace etoll {

// Builds the body of a card save. A new card is sent without "kode" and "aktif"; a changed one
// carries both.
Json formKartu(const IsiKartu& isi, const std::optional<Json>& kartu)
{
    Json f = Json::object();
    if (kartu) {
        // The code is copied as a JSON value, not as text, so it goes back with the type it came
        // in. A row without one sends null, which keeps the key present.
        const Json* kode = json::ambil(*kartu, "kode");
        f["kode"] = kode ? *kode : Json(nullptr);
    }
    f["kendaraan"] = json::s(isi.kendaraan.trimmed());
    f["noKartu"] = json::s(isi.noKartu.trimmed());
    if (kartu)
        f["aktif"] = isi.aktif;
    f["jenisKartu"] = json::s(isi.jenisKartu);
    f["pemegangUserId"] = json::s(isi.pemegangUserId);
    return f;
}

// Pads month and day to two digits: 7 March 2024 gives "2024-03-07". An invalid date has zero for
// all three parts and gives "0-00-00".
QString iso(const QDate& d)
{
    return QStringLiteral("%1-%2-%3")
        .arg(d.year())
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'));
}

// Cuts a timestamp after the minutes: "2024-03-07T08:15:42" becomes "2024-03-07T08:15". Shorter
// text is returned whole.
QString enamBelas(const QString& t)
{
    return t.left(16);
}

// Joins whichever of the three fields are filled, so an empty one leaves no stray separator: gate
// "A", no operator and note "B" give "A · B". The terminal counts only when all three are empty:
// "12" then gives "Terminal 12", and without it the title is "Tol".
QString judulTransaksi(const Json& baris)
{
    QStringList bagian;
    for (const char* k : {"gerbang", "operatorNama", "keterangan"}) {
        const QString t = json::teks(baris, k);
        if (!t.isEmpty())
            bagian << t;
    }
    if (!bagian.isEmpty())
        return bagian.join(QStringLiteral(" · "));
    const QString terminal = json::teks(baris, "terminal");
    return terminal.isEmpty() ? QStringLiteral("Tol") : QStringLiteral("Terminal ") + terminal;
}

// Builds the small line under the title: time, source, petty cash number if there is one, then the
// receipts. Any source other than "KARTU" reads as "Manual".
QString keteranganTransaksi(const Json& baris)
{
    QString t = enamBelas(json::teks(baris, "waktu"));
    t += QStringLiteral(" · ");
    t +=
        json::teks(baris, "sumber") == QLatin1String("KARTU") ? QStringLiteral("Baca kartu") : QStringLiteral("Manual");
    const QString pc = json::teks(baris, "noPettyCash");
    if (!pc.isEmpty())
        t += QStringLiteral(" · ") + pc;
    QStringList label;
    for (const Json& s : json::larik(baris, "struk"))
        label << json::teks(s, "statusLabel");
    // The hint to fetch the receipt from the operator's app appears only while no receipt is
    // attached and the row has a link. With two receipts labelled "A" and "B" the line ends in " ·
    // struk A, B" instead.
    if (label.isEmpty()) {
        if (!json::teks(baris, "linkStruk").isEmpty())
            t += QStringLiteral(" · struk: ambil di app ") + json::teks(baris, "operatorNama");
    } else {
        t += QStringLiteral(" · struk ") + label.join(QStringLiteral(", "));
    }
    return t;
}

// The sign is chosen here and formatRupiah() gets an amount that is not negative. A top-up of 5000
// shows with "+", one of -5000 with "-" and the correction mark, and a usage of 5000 with "-". Any
// type other than "TOPUP" counts as a usage.
QString nominalTransaksi(const Json& baris)
{
    const double n = json::angka(baris, "nominal");
    const bool topup = json::teks(baris, "tipe") == QLatin1String("TOPUP");
    // A negative amount turns the row's effect on the balance round: it shows with that one sign, marked as a
    // correction, so a usage of -5.000 reads as money back and never as a plain top-up (nor as "-(-Rp5.000)").
    if (n < 0)
        return (topup ? QStringLiteral("-") : QStringLiteral("+")) + format::formatRupiah(-n) +
               QStringLiteral(" (koreksi)");
    return (topup ? QStringLiteral("+") : QStringLiteral("-")) + format::formatRupiah(n);
}

// Top-ups are left out, but corrections are summed with their sign: usages of 20000 and -5000 give
// 15000. No rows give 0.
double totalPemakaian(const std::vector<Json>& rows)
{
    double total = 0;
    for (const Json& r : rows)
        if (json::teks(r, "tipe") == QLatin1String("PEMAKAIAN"))
            total += json::angka(r, "nominal");
    return total;
}

// Builds the report's form without checking it; periksaLaporan() is the check for the same two
// values.
Json formLaporan(const QString& kegiatan, const Tanggal& tanggal)
{
    Json f = Json::object();
    f["kegiatan"] = json::s(kegiatan.trimmed());
    // Started as an array so that an empty selection is sent as an empty list and not as null.
    Json daftar = Json::array();
    for (const QString& t : tanggal)
        daftar.push_back(json::s(t));
    f["tanggal"] = std::move(daftar);
    return f;
}

// Returns the first problem found, or nothing when the report can be requested. With both inputs
// missing only the activity is reported. The text is trimmed as in formLaporan(), so an activity
// of spaces alone is refused.
std::optional<QString> periksaLaporan(const QString& kegiatan, const Tanggal& tanggal)
{
    if (kegiatan.trimmed().isEmpty())
        return QStringLiteral("Isi kegiatan dulu");
    if (tanggal.empty())
        return QStringLiteral("Pilih minimal 1 tanggal");
    return std::nullopt;
}

} // namespace etoll
