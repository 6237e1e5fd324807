#include "sapu_jangkau.h"

#include "app/router.h"
#include "core/api_client.h"
#include "core/layanan.h"
#include "shared/navigasi.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/kartu_baris.h"
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/pilihan_kit.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace sapu::jangkau {

const std::vector<Status>& daftarStatus()
{
    static const std::vector<Status> semua = [] {
        const auto status = [](const char* st) {
            return Json(st);
        };
        std::vector<Status> v;
        // A pot: active (its parts beyond the first pressed too), a draft the user may submit, a draft made from a
        // PnL (split by finance), one waiting for approval and one closing.
        v.push_back({u"/pettycash/:no"_s, u"daftar-transaksi"_s, u"Active"_s, {{"/pot/status", status("Active")}}});
        v.push_back({u"/pettycash/:no"_s,
                     u"daftar-transaksi"_s,
                     u"Draft"_s,
                     {{"/pot/status", status("Draft")}, {"/pot/bolehUbah", Json(true)}}});
        v.push_back({u"/pettycash/:no"_s,
                     u"daftar-transaksi"_s,
                     u"Draft dari PNL"_s,
                     {{"/pot/status", status("Draft")}, {"/pot/noPnl", Json("PNL-1")}}});
        v.push_back({u"/pettycash/:no"_s,
                     u"daftar-transaksi"_s,
                     u"Waiting Approval"_s,
                     {{"/pot/status", status("Waiting Approval")}}});
        v.push_back({u"/pettycash/:no"_s, u"daftar-transaksi"_s, u"Closing"_s, {{"/pot/status", status("Closing")}}});
        // An invoice: the sample is unpaid.
        v.push_back({u"/invoice/:no"_s, u"detail-invoice"_s, u"Void"_s, {{"/data/0/status", status("Void")}}});
        v.push_back({u"/invoice/:no"_s,
                     u"detail-invoice"_s,
                     u"Paid"_s,
                     {{"/data/0/status", status("Paid")}, {"/data/0/kurangBayar", Json(0)}}});
        // A PnL opened from its card: the sample is a draft.
        for (const char* st : {"Disetujui", "Terbit", "Selesai"})
            v.push_back({u"/pnl"_s, u"detail-pnl"_s, QString::fromUtf8(st), {{"/data/status", status(st)}}, true});
        // A journal opened from its card on the hub's "Jurnal" tab: the sample is a draft.
        v.push_back({u"/akuntansi"_s, u"detail-jurnal"_s, u"Posted"_s, {{"/data/status", status("Posted")}}, true, 1});
        // The sweep's own faulty pages: a button that shows for a draft only; one in the sheet of a posted record
        // whose card sits on a tab not shown first.
        v.push_back({kStatusSalah, u"detail-sapu-status"_s, u"Draft"_s, {{"/data/status", status("Draft")}}});
        v.push_back({kTabSalah, u"detail-sapu-tab"_s, u"Posted"_s, {{"/data/status", status("Posted")}}, true, 1});
        return v;
    }();
    return semua;
}

Json terapkan(const Json& contoh, const Status& s)
{
    Json v = contoh;
    for (const auto& [jalur, nilai] : s.nilai)
        v[Json::json_pointer(jalur)] = nilai;
    return v;
}

const std::vector<Persiapan>& daftarPersiapan()
{
    static const std::vector<Persiapan> semua = {
        // The statement screen reads the sample statement export: its incoming amounts become rows to record.
        {u"/mutasibank"_s,
         {},
         {},
         QStringLiteral(KASORA_FIXTURES_DIR "/mutasi-rekening-contoh.csv"),
         u"tombolPilihFile"_s},
        // The price check shows its records and their notes for a typed search.
        {u"/cekharga"_s, u"kolomCariHarga"_s, u"kertas"_s, {}, u"tombolCariHarga"_s},
        {kMutasiSalah, {}, {}, QStringLiteral(KASORA_FIXTURES_DIR "/mutasi-rekening-contoh.csv"), u"tombolPilihFile"_s},
        {kCariSalah, u"kolomCari"_s, u"kertas"_s, {}, u"tombolCari"_s},
    };
    return semua;
}

const Persiapan* persiapanUntuk(const QString& pola)
{
    for (const Persiapan& p : daftarPersiapan())
        if (p.pola == pola)
            return &p;
    return nullptr;
}

bool siapkan(const Persiapan& p, QWidget* akar)
{
    if (!akar)
        return false;
    if (!p.kolom.isEmpty()) {
        auto* k = akar->findChild<KolomTeks*>(p.kolom);
        if (!k || !k->isVisible() || !k->isEnabled() || !k->lineEdit())
            return false;
        k->lineEdit()->setFocus();
        k->lineEdit()->clear();
        QTest::keyClicks(k->lineEdit(), p.teks);
    }
    if (!p.tombol.isEmpty()) {
        auto* b = akar->findChild<QAbstractButton*>(p.tombol);
        if (!b || !b->isVisible() || !b->isEnabled())
            return false;
        dialog_kit::bersihkanJawaban();
        if (!p.berkas.isEmpty())
            dialog_kit::setNextFileName(p.berkas);
        b->click();
    }
    return true;
}

bool dapatDiklik(const QWidget* w)
{
    if (qobject_cast<const QAbstractButton*>(w))
        return false;
    if (w->metaObject()->indexOfSignal("diklik()") >= 0)
        return true;
    return w->testAttribute(Qt::WA_SetCursor) && w->cursor().shape() == Qt::PointingHandCursor;
}

namespace {

QCoro::Task<> kirimSapu(ApiClient* api, QString aksi, Json body)
{
    auto tugas = api->post(aksi, std::move(body));
    co_await std::move(tugas);
}

Json bodyNo(const QString& no)
{
    Json body = Json::object();
    body["no"] = no.toStdString();
    return body;
}

// A card with a text and, when given, one button that posts aksi for no on every press (nothing disabled while it
// runs): the fault each faulty page hides behind its reach.
QWidget* kartuTulisGanda(ApiClient* api, const QString& teks, const QString& tombol, const QString& aksi,
                         const QString& no, QObject* konteks)
{
    auto* isi = new QWidget;
    auto* v = new QVBoxLayout(isi);
    v->addWidget(new QLabel(teks));
    if (!tombol.isEmpty()) {
        auto* b = new QPushButton(tombol);
        QObject::connect(b, &QPushButton::clicked, konteks, [api, aksi, no] { kirimSapu(api, aksi, bodyNo(no)); });
        v->addWidget(b);
    }
    return new NeuCard(isi);
}

// Rows only from a statement the user picks: each incoming line's "Catat" posts on every press.
class MutasiSalah : public HalamanDaftar {
public:
    explicit MutasiSalah(Layanan& layanan)
        : HalamanDaftar(layanan, u"mutasi-sapu:"_s, u"Mutasi Sapu"_s, u"Belum ada mutasi, pilih file"_s)
        , api_(&layanan.apiClient())
    {
        auto* pilih = new QPushButton(u"Pilih File"_s);
        pilih->setObjectName(u"tombolPilihFile"_s);
        QObject::connect(pilih, &QPushButton::clicked, this, [this] { pilihFile(); });
        tambahKepala(pilih);
        setPembuatKartu([this](const Json& baris, int) {
            return kartuTulisGanda(api_, json::teks(baris, "teks"), u"Catat"_s, u"catat-sapu"_s,
                                   json::teks(baris, "no"), this);
        });
        setMuat([this] { return muat(); });
    }

private:
    QCoro::Task<> muat()
    {
        tampilkan(false, std::nullopt, baris_);
        co_return;
    }
    QCoro::Task<> pilihFile()
    {
        QPointer<MutasiSalah> diri(this);
        auto tugas = dialog_kit::bukaFile(this, u"Pilih file CSV"_s, u"CSV (*.csv)"_s);
        const std::optional<QString> path = co_await std::move(tugas);
        if (!diri || !path)
            co_return;
        QFile f(*path);
        if (!f.open(QIODevice::ReadOnly))
            co_return;
        // Every line with a separator is a row; a picture gives none.
        const QByteArray isi = f.readAll();
        std::vector<Json> baris;
        const QList<QByteArray> garis = isi.startsWith("\x89PNG") ? QList<QByteArray>() : isi.split('\n');
        for (qsizetype i = 0; i < garis.size(); ++i)
            if (garis[i].contains(';') || garis[i].contains(','))
                baris.push_back(Json{{"no", std::to_string(i)}, {"teks", garis[i].trimmed().toStdString()}});
        baris_ = std::move(baris);
        tampilkan(false, std::nullopt, baris_);
    }

    ApiClient* api_;
    std::vector<Json> baris_;
};

// A record whose "Ajukan" shows for a draft only, and posts on every press.
class StatusSalah : public QWidget {
public:
    explicit StatusSalah(ApiClient& api)
        : api_(&api)
        , v_(new QVBoxLayout(this))
    {
        muat();
    }

private:
    QCoro::Task<> muat()
    {
        QPointer<StatusSalah> diri(this);
        auto tugas = api_->post(u"detail-sapu-status"_s, bodyNo(u"S-1"_s));
        const Json r = co_await std::move(tugas);
        if (!diri)
            co_return;
        const QString status = json::teks(json::objek(r, "data"), "status");
        v_->addWidget(kartuTulisGanda(api_, u"Status: "_s + status,
                                      status == QLatin1String("Draft") ? u"Ajukan"_s : QString(), u"ajukan-sapu"_s,
                                      u"S-1"_s, this));
    }

    ApiClient* api_;
    QVBoxLayout* v_;
};

// A list whose card itself opens the sweep's faulty page (whose "Kirim" posts on every press).
class KartuSalah : public HalamanDaftar {
public:
    explicit KartuSalah(Layanan& layanan)
        : HalamanDaftar(layanan, u"kartu-sapu:"_s, u"Kartu Sapu"_s, u"Belum ada kartu"_s)
        , api_(&layanan.apiClient())
    {
        setPembuatKartu([this](const Json& baris, int) {
            QWidget* kartu = kartuTulisGanda(api_, json::teks(baris, "nama"), {}, {}, {}, this);
            kartu_baris::saatDiklik(kartu, [this] {
                if (Navigator* n = navigasi::dari(this))
                    n->push(u"/sapu/salah"_s);
            });
            return kartu;
        });
        setMuat([this] { return muat(); });
    }

private:
    QCoro::Task<> muat()
    {
        QPointer<KartuSalah> diri(this);
        tampilkan(true, std::nullopt, {});
        auto tugas = api_->post(u"daftar-sapu-kartu"_s);
        const Json r = co_await std::move(tugas);
        if (!diri)
            co_return;
        std::vector<Json> baris;
        for (const Json& b : json::larik(r, "data"))
            baris.push_back(b);
        tampilkan(false, std::nullopt, std::move(baris));
    }

    ApiClient* api_;
};

// Rows only for a typed search: each row's "Simpan" posts on every press.
class CariSalah : public QWidget {
public:
    explicit CariSalah(ApiClient& api)
        : api_(&api)
        , kolom_(new KolomTeks(u"Cari barang"_s))
        , hasil_(new QVBoxLayout)
    {
        auto* v = new QVBoxLayout(this);
        kolom_->setObjectName(u"kolomCari"_s);
        auto* cari = new QPushButton(u"Cari"_s);
        cari->setObjectName(u"tombolCari"_s);
        QObject::connect(cari, &QPushButton::clicked, this, [this] { telusuri(); });
        v->addWidget(new QLabel(u"Ketik nama barang lalu tekan Cari"_s));
        v->addWidget(kolom_);
        v->addWidget(cari);
        v->addLayout(hasil_);
    }

private:
    QCoro::Task<> telusuri()
    {
        const QString kata = kolom_->teks().trimmed();
        if (kata.isEmpty())
            co_return;
        QPointer<CariSalah> diri(this);
        Json body = Json::object();
        body["kata"] = kata.toStdString();
        auto tugas = api_->post(u"cari-sapu"_s, std::move(body));
        const Json r = co_await std::move(tugas);
        if (!diri)
            co_return;
        for (const Json& b : json::larik(r, "data"))
            hasil_->addWidget(
                kartuTulisGanda(api_, json::teks(b, "nama"), u"Simpan"_s, u"simpan-sapu"_s, json::teks(b, "no"), this));
    }

    ApiClient* api_;
    KolomTeks* kolom_;
    QVBoxLayout* hasil_;
};

// A list whose card opens a sheet: the record's sheet, whose "Balik" shows for a posted record only; the rows'
// action sheet, whose "Simpan" waits for a category to be picked. Each posts on every press.
class DaftarBukaLembar : public HalamanDaftar {
public:
    enum class Lembar { Rekaman, Kategori };
    DaftarBukaLembar(Layanan& layanan, const QString& aksiMuat, Lembar lembar)
        : HalamanDaftar(layanan, u"daftar-sapu:"_s, u"Daftar Sapu"_s, u"Belum ada baris"_s)
        , api_(&layanan.apiClient())
        , aksiMuat_(aksiMuat)
    {
        setPembuatKartu([this, lembar](const Json& baris, int) {
            const QString no = json::teks(baris, "no");
            if (lembar == Lembar::Rekaman) {
                QWidget* kartu = kartuTulisGanda(api_, json::teks(baris, "nama"), {}, {}, {}, this);
                kartu_baris::saatDiklik(kartu, [this, no] { bukaRekaman(no); });
                return kartu;
            }
            auto* isi = new QWidget;
            auto* v = new QVBoxLayout(isi);
            v->addWidget(new QLabel(json::teks(baris, "nama")));
            auto* perbaiki = new QPushButton(u"Perbaiki"_s);
            v->addWidget(perbaiki);
            QObject::connect(perbaiki, &QPushButton::clicked, this, [this, no] { bukaKategori(no); });
            return static_cast<QWidget*>(new NeuCard(isi));
        });
        setMuat([this] { return muat(); });
    }

private:
    QCoro::Task<> muat()
    {
        QPointer<DaftarBukaLembar> diri(this);
        tampilkan(true, std::nullopt, {});
        auto tugas = api_->post(aksiMuat_);
        const Json r = co_await std::move(tugas);
        if (!diri)
            co_return;
        std::vector<Json> baris;
        for (const Json& b : json::larik(r, "data"))
            baris.push_back(b);
        tampilkan(false, std::nullopt, std::move(baris));
    }
    QCoro::Task<> bukaRekaman(QString no)
    {
        QPointer<DaftarBukaLembar> diri(this);
        auto tugas = api_->post(u"detail-sapu-tab"_s, bodyNo(no));
        const Json r = co_await std::move(tugas);
        if (!diri)
            co_return;
        const QString status = json::teks(json::objek(r, "data"), "status");
        auto* panel = new dialog_kit::Panel(this, u"Rekaman Sapu"_s, dialog_kit::Bentuk::Lembar);
        panel->isi()->addWidget(kartuTulisGanda(api_, u"Status: "_s + status,
                                                status == QLatin1String("Posted") ? u"Balik"_s : QString(),
                                                u"balik-sapu"_s, no, panel));
        panel->tampil();
    }
    void bukaKategori(const QString& no)
    {
        auto* panel = new dialog_kit::Panel(this, u"Perbaiki Kategori Sapu"_s, dialog_kit::Bentuk::Lembar);
        auto* kategori = new KolomPilihan(u"Kategori"_s);
        kategori->setOpsi({{u"ATK"_s, u"Alat Tulis"_s}, {u"KNS"_s, u"Konsumsi"_s}});
        auto* simpan = new QPushButton(u"Simpan"_s);
        simpan->setEnabled(false);
        QObject::connect(kategori, &KolomPilihan::dipilih, simpan,
                         [simpan](const std::optional<QString>& kode) { simpan->setEnabled(kode.has_value()); });
        ApiClient* api = api_;
        QObject::connect(simpan, &QPushButton::clicked, panel, [api, no, kategori] {
            Json body = bodyNo(no);
            body["kode"] = kategori->kode().value_or(QString()).toStdString();
            kirimSapu(api, u"perbaiki-sapu"_s, std::move(body));
        });
        panel->isi()->addWidget(kategori);
        panel->isi()->addWidget(simpan);
        panel->tampil();
    }

    ApiClient* api_;
    QString aksiMuat_;
};

// A page of two tabs: the second holds a button that posts on every press, and a list whose card opens a record
// (see DaftarBukaLembar).
class TabSalah : public QWidget {
public:
    explicit TabSalah(Layanan& layanan)
    {
        ApiClient& api = layanan.apiClient();
        auto* v = new QVBoxLayout(this);
        auto* tab = new Tab;
        tab->addTab(new QLabel(u"Ringkasan sapu"_s), u"Ringkasan"_s);
        auto* rincian = new QWidget;
        auto* r = new QVBoxLayout(rincian);
        r->addWidget(kartuTulisGanda(&api, u"Setoran"_s, u"Setor"_s, u"setor-sapu"_s, u"T-1"_s, this));
        auto* daftar = new DaftarBukaLembar(layanan, u"daftar-sapu-tab"_s, DaftarBukaLembar::Lembar::Rekaman);
        daftar->appBar()->hide();
        r->addWidget(daftar, 1);
        tab->addTab(rincian, u"Rincian"_s);
        v->addWidget(tab);
    }
};

// A card whose "PPN" chip writes the mark it was drawn with (a copy taken when the card was made), so every press
// sends the same body, and nothing is disabled while it runs.
class CentangSalah : public QWidget {
public:
    explicit CentangSalah(ApiClient& api)
    {
        auto* v = new QVBoxLayout(this);
        auto* chip = new QPushButton(u"PPN"_s);
        chip->setCheckable(true);
        chip->setChecked(ppnDigambar_);
        ApiClient* a = &api;
        QObject::connect(chip, &QPushButton::clicked, this, [this, a] {
            Json body = bodyNo(u"P-1"_s);
            body["ppn"] = ppnDigambar_ ? "0" : "1";
            kirimSapu(a, u"ppn-sapu"_s, std::move(body));
        });
        v->addWidget(new QLabel(u"Pengeluaran sapu"_s));
        v->addWidget(chip);
        v->addStretch();
    }

private:
    bool ppnDigambar_ = false;
};

} // namespace

std::vector<Rute> ruteSalah(Layanan& layanan)
{
    ApiClient* a = &layanan.apiClient();
    Layanan* l = &layanan;
    std::vector<Rute> r;
    r.push_back({kMutasiSalah, [l](const RuteCocok&) {
                     return new MutasiSalah(*l);
                 }});
    r.push_back({kStatusSalah, [a](const RuteCocok&) {
                     return new StatusSalah(*a);
                 }});
    r.push_back({kKartuSalah, [l](const RuteCocok&) {
                     return new KartuSalah(*l);
                 }});
    r.push_back({kCariSalah, [a](const RuteCocok&) {
                     return new CariSalah(*a);
                 }});
    r.push_back({kTabSalah, [l](const RuteCocok&) {
                     return new TabSalah(*l);
                 }});
    r.push_back({kPilihSalah, [l](const RuteCocok&) {
                     return new DaftarBukaLembar(*l, u"daftar-sapu-pilih"_s, DaftarBukaLembar::Lembar::Kategori);
                 }});
    r.push_back({kCentangSalah, [a](const RuteCocok&) {
                     return new CentangSalah(*a);
                 }});
    return r;
}

QHash<QString, Json> contohSalah()
{
    QHash<QString, Json> c;
    c.insert(u"detail-sapu-status"_s, *json::parse(std::string_view(R"({"ok": true, "data": {"status": "Aktif"}})")));
    c.insert(u"daftar-sapu-kartu"_s,
             *json::parse(std::string_view(R"({"ok": true, "data": [{"no": "K-1", "nama": "Kartu Sapu"}]})")));
    c.insert(u"daftar-sapu-tab"_s,
             *json::parse(std::string_view(R"({"ok": true, "data": [{"no": "J-1", "nama": "Jurnal Sapu"}]})")));
    c.insert(u"detail-sapu-tab"_s, *json::parse(std::string_view(R"({"ok": true, "data": {"status": "Draft"}})")));
    c.insert(u"daftar-sapu-pilih"_s,
             *json::parse(std::string_view(R"({"ok": true, "data": [{"no": "R-1", "nama": "Transaksi Sapu"}]})")));
    c.insert(u"cari-sapu"_s,
             *json::parse(std::string_view(R"({"ok": true, "data": [{"no": "C-1", "nama": "Kertas"}]})")));
    return c;
}

} // namespace sapu::jangkau
