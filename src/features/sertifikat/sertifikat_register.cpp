/*
 * Keeps the certificate register's state and fills it from the server. A filter setter only stores
 * its value; muat sends the stored filters and puts the answer in the state, while pastikanPnl
 * fetches the PnL list on a loader of its own. New states pass through setState, which replaces
 * the old one and emits berubah, so listeners can read state() again. List replies that a newer
 * load has overtaken are dropped. The functions in the sertifikat namespace work only on what they
 * are given and derive request bodies, bulk ids and texts from it.
 */
#include "features/sertifikat/sertifikat_register.h"

#include "core/api_client.h"
#include "core/hasil_aksi.h"
#include "core/json_nilai.h"
#include "core/layanan.h"
#include "shared/warna.h"

#include <QPointer>

SertifikatController::SertifikatController(Layanan& layanan, QObject* parent)
    : PemuatTerbaru(layanan, parent)
    , pemuatPnl_(new PemuatLayar(this))
{
}

// Assigns before it emits, so a listener that reads state() sees the new values.
void SertifikatController::setState(SertifikatState s)
{
    state_ = std::move(s);
    emit berubah();
}

// The PnL request is cancelled first; its late reply would otherwise fill the fresh state with an
// old list.
void SertifikatController::kosongkan()
{
    pemuatPnl_->batalkan();
    setState(SertifikatState{});
}

void SertifikatController::mulai()
{
    batalkanMuat();
    kosongkan();
}

// Unlike mulai, this goes through the base class's reset, which also ends the generation; the
// start values are the same.
void SertifikatController::reset()
{
    PemuatTerbaru::reset();
    kosongkan();
}

void SertifikatController::setCari(const QString& teks)
{
    state_.cari = teks;
}

void SertifikatController::setJenis(const QString& jenis)
{
    state_.jenis = jenis;
}

void SertifikatController::setStatus(const QString& status)
{
    state_.status = status;
}

void SertifikatController::setKelompok(const QString& kelompok)
{
    state_.kelompok = kelompok;
}

QCoro::Task<> SertifikatController::muat()
{
    QPointer<SertifikatController> diri(this);
    const quint64 ke = mulaiMuat();
    auto tugas = layanan_.apiClient().post(QStringLiteral("daftar-sertifikat"), sertifikat::bodyDaftar(state_));
    const Json r = co_await std::move(tugas);
    if (!diri || !masihTerbaru(ke))
        co_return;
    // Copied after the wait, not before: a search text typed or a PnL list loaded meanwhile stays
    // in the state.
    SertifikatState s = state_;
    s.loading = false;
    s.error = hasil_aksi::galat(r, QStringLiteral("Gagal memuat"));
    s.data.clear();
    for (const Json& b : json::larik(r, "data"))
        if (b.is_object())
            s.data.push_back(b);
    // Without a total the rows are counted: three rows and no total give 3.
    const Json* total = json::ambil(r, "total");
    s.total = total && !total->is_null() ? json::bulat(*total) : static_cast<qint64>(s.data.size());
    // A reply that lacks this array keeps the bodies loaded before; an empty array clears them.
    // The schemes follow the same rule.
    if (const Json* lsp = json::ambil(r, "lsp"); lsp && lsp->is_array()) {
        s.lsp.clear();
        for (const Json& b : *lsp)
            if (b.is_object())
                s.lsp.push_back(b);
    }
    if (const Json* skema = json::ambil(r, "skema"); skema && skema->is_array()) {
        s.skema.clear();
        for (const Json& b : *skema)
            if (b.is_object())
                s.skema.push_back(b);
    }
    s.bolehSetujui = json::bendera(r, "bolehSetujui");
    setState(std::move(s));
}

// Leaves state_ alone, so the loaded rows keep their old status until muat runs again. hariIni is
// used just for approving.
QCoro::Task<Json> SertifikatController::ajukanAtauSetujui(std::vector<qint64> ids, bool setujui, QDate hariIni)
{
    Json daftar = Json::array();
    for (qint64 id : ids)
        daftar.push_back(id);
    Json body = Json::object();
    body["ids"] = std::move(daftar);
    if (setujui)
        body["tanggalTerbit"] = json::s(sertifikat::iso(hariIni));
    auto tugas = layanan_.apiClient().post(
        setujui ? QStringLiteral("setujui-sertifikat") : QStringLiteral("ajukan-sertifikat"), std::move(body));
    co_return co_await std::move(tugas);
}

QCoro::Task<> SertifikatController::pastikanPnl()
{
    // A loaded list counts even when it has no rows, because the optional then holds an empty
    // vector.
    if (state_.pnl)
        co_return;
    QPointer<SertifikatController> diri(this);
    auto tugas = pemuatPnl_->ambil(layanan_.apiClient().post(QStringLiteral("daftar-pnl-ringkas"), Json::object()));
    const std::optional<Json> r = co_await std::move(tugas);
    // r is empty when the request was overtaken or cancelled; the list is tested again since it
    // may have been filled during the wait.
    if (!diri || !r || state_.pnl)
        co_return;
    std::vector<Json> pnl;
    for (const Json& b : json::larik(*r, "data"))
        if (b.is_object())
            pnl.push_back(b);
    SertifikatState s = state_;
    s.pnl = std::move(pnl);
    setState(std::move(s));
}

QString SertifikatController::namaLsp(const QString& kode) const
{
    for (const Json& b : state_.lsp)
        if (json::teks(b, "kode") == kode)
            return json::teks(b, "nama");
    return kode;
}

namespace sertifikat {

const QStringList& semuaStatus()
{
    static const QStringList s{
        QStringLiteral("Direncanakan"), QStringLiteral("Diajukan"), QStringLiteral("Menunggu Persetujuan"),
        QStringLiteral("Terbit"),       QStringLiteral("Dicabut"),  QStringLiteral("Diganti")};
    return s;
}

std::optional<QRgb> warnaStatus(const QString& status)
{
    if (status == QLatin1String("Direncanakan"))
        return theme::warna::statusAbu;
    if (status == QLatin1String("Diajukan"))
        return theme::warna::statusBiru;
    if (status == QLatin1String("Menunggu Persetujuan"))
        return theme::warna::statusNila;
    if (status == QLatin1String("Terbit"))
        return theme::warna::statusHijau;
    if (status == QLatin1String("Dicabut"))
        return theme::warna::statusMerah;
    if (status == QLatin1String("Diganti"))
        return theme::warna::statusOranye;
    return std::nullopt;
}

Json bodyDaftar(const SertifikatState& s)
{
    Json filter = Json::object();
    filter["cari"] = json::s(s.cari.trimmed());
    filter["jenis"] = json::s(s.jenis);
    filter["status"] = json::s(s.status);
    filter["kelompok"] = json::s(s.kelompok);
    Json body = Json::object();
    body["filter"] = std::move(filter);
    return body;
}

IdBulk idBulk(const std::vector<Json>& data, bool bolehSetujui)
{
    IdBulk hasil;
    // A row without a usable id is left out: nothing is sent as certificate 0.
    auto tambah = [](std::vector<qint64>& ke, const Json& r) {
        const std::optional<qint64> id = json::nomor(r, "id");
        // The limit holds for each list apart, and a row without an id takes no place: of 130
        // printable rows, the first 100 with an id are taken.
        if (id && ke.size() < static_cast<size_t>(kMaksBulk))
            ke.push_back(*id);
    };
    for (const Json& r : data) {
        const QString jenis = json::teks(r, "jenis");
        const QString status = json::teks(r, "status");
        if (jenis == QLatin1String("QOR") && status == QLatin1String("Terbit"))
            tambah(hasil.cetak, r);
        if (bolehSetujui && status == QLatin1String("Menunggu Persetujuan"))
            tambah(hasil.setujui, r);
        if (jenis == QLatin1String("QOR") && status == QLatin1String("Direncanakan"))
            tambah(hasil.ajukan, r);
    }
    return hasil;
}

// The count comes from the reply, not from the length of nomor. With jumlah 3 and numbers 41, 42,
// 43 the text is "3 terbit: 41 s/d 43"; a single number leaves out the range.
QString pesanBulk(const Json& reply, bool setujui)
{
    const QString jumlah = json::teks(reply, "jumlah");
    if (!setujui)
        return jumlah + QStringLiteral(" sertifikat diajukan");
    const Json& nomor = json::larik(reply, "nomor");
    QString teks = jumlah + QStringLiteral(" terbit: ");
    if (!nomor.empty())
        teks += json::teks(nomor.front());
    if (nomor.size() >= 2)
        teks += QStringLiteral(" s/d ") + json::teks(nomor.back());
    return teks;
}

QStringList judulQor(const std::vector<Json>& data)
{
    QStringList judul;
    for (const Json& r : data) {
        if (json::teks(r, "jenis") != QLatin1String("QOR"))
            continue;
        const QString j = json::teks(r, "judulTraining");
        if (!judul.contains(j))
            judul << j;
    }
    return judul;
}

// Each part is padded with zeros: year 987, month 3, day 7 gives 0987-03-07.
QString iso(const QDate& d)
{
    return QStringLiteral("%1-%2-%3")
        .arg(d.year(), 4, 10, QLatin1Char('0'))
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'));
}

} // namespace sertifikat
