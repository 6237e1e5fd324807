#include "sapu.h"

#include "app/router.h"
#include "app/rute.h"
#include "core/antrean/antrean_store.h"
#include "core/json_pengamat.h"
#include "core/layanan.h"
#include "platform/connectivity_events.h"
#include "platform/secure_store_memori.h"
#include "shared/theme.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/daftar_kartu.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/spinner.h"
#include "shared/widgets/tombol_memuat.h"

#include "lingkungan_api.h"
#include "tunggu.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <map>
#include <set>
#include <typeinfo>

using namespace std::chrono_literals;
using Balasan = TestServer::Balasan;

// ---- exceptions ----
// Linked with --wrap=__cxa_throw: every throw in our code and in the headers it inlines comes through here first.
namespace {
std::atomic<int> lemparan{0};
QString namaLemparan;
} // namespace

extern "C" {
[[noreturn]] void __real___cxa_throw(void* obj, std::type_info* jenis, void (*hapus)(void*));
[[noreturn]] void __wrap___cxa_throw(void* obj, std::type_info* jenis, void (*hapus)(void*))
{
    ++lemparan;
    namaLemparan = QString::fromLatin1(jenis ? jenis->name() : "?");
    __real___cxa_throw(obj, jenis, hapus);
}
}

namespace sapu {

int jumlahLemparan()
{
    return lemparan.load();
}
QString lemparanTerakhir()
{
    return namaLemparan;
}

QString Sasaran::nama() const
{
    if (pembuka < 0)
        return lokasi;
    return lokasi + QStringLiteral(" baris pertama #%1 (%2)").arg(pembuka).arg(jenis);
}

// ---- hostile replies ----
namespace {

constexpr const char* kTanpaData = R"({"ok": true, "data": []})";

// Every key at any depth with the first value seen under it.
void kumpulkanKunci(const Json& v, std::map<std::string, Json>& hasil)
{
    if (v.is_object()) {
        for (const auto& [k, x] : v.items()) {
            hasil.try_emplace(k, x);
            kumpulkanKunci(x, hasil);
        }
    } else if (v.is_array()) {
        for (const Json& x : v)
            kumpulkanKunci(x, hasil);
    }
}

// v with the value of every occurrence of kunci (at any depth) replaced by baru.
Json gantiKunci(const Json& v, const std::string& kunci, const Json& baru)
{
    if (v.is_object()) {
        Json out = Json::object();
        for (const auto& [k, x] : v.items())
            out[k] = k == kunci ? baru : gantiKunci(x, kunci, baru);
        return out;
    }
    if (v.is_array()) {
        Json out = Json::array();
        for (const Json& x : v)
            out.push_back(gantiKunci(x, kunci, baru));
        return out;
    }
    return v;
}

// v with kunci set to baru in the top object and in every object inside a list.
Json tambahKunci(Json v, const std::vector<std::string>& kunci, const Json& baru, bool puncak = true)
{
    if (v.is_object()) {
        for (Json& x : v)
            x = tambahKunci(x, kunci, baru, false);
        if (puncak)
            for (const auto& k : kunci)
                v[k] = baru;
    } else if (v.is_array()) {
        for (Json& x : v) {
            x = tambahKunci(x, kunci, baru, false);
            if (x.is_object())
                for (const auto& k : kunci)
                    x[k] = baru;
        }
    }
    return v;
}

// v with every scalar value (at any depth below the top object, "ok" kept) replaced by baru.
Json gantiSkalar(const Json& v, const Json& baru, bool puncak = true)
{
    if (v.is_object()) {
        Json out = Json::object();
        for (const auto& [k, x] : v.items())
            out[k] = (puncak && k == "ok") ? x : gantiSkalar(x, baru, false);
        return out;
    }
    if (v.is_array()) {
        Json out = Json::array();
        for (const Json& x : v)
            out.push_back(gantiSkalar(x, baru, false));
        return out;
    }
    return baru;
}

// v with every list replaced by what ganti makes of it.
template <class F> Json gantiLarik(const Json& v, F ganti)
{
    if (v.is_object()) {
        Json out = Json::object();
        for (const auto& [k, x] : v.items())
            out[k] = gantiLarik(x, ganti);
        return out;
    }
    if (v.is_array())
        return ganti(v);
    return v;
}

// The wrong type for a value: text for a number, a number for text, an object for a list and so on.
Json tukar(const Json& x)
{
    if (x.is_number())
        return Json("abc");
    if (x.is_string())
        return Json(12345);
    if (x.is_boolean())
        return Json("true");
    if (x.is_array()) {
        Json o = Json::object();
        o["x"] = 1;
        return o;
    }
    if (x.is_object())
        return Json::array({1, "a"});
    return Json("abc");
}

bool adaLarik(const Json& v)
{
    if (v.is_array())
        return true;
    if (v.is_object())
        for (const Json& x : v)
            if (adaLarik(x))
                return true;
    return false;
}

Json galat(const char* teks)
{
    Json j = Json::object();
    j["ok"] = false;
    if (teks)
        j["error"] = teks;
    return j;
}

} // namespace

std::vector<Varian> varianJahat(const Json& contoh, const QSet<QString>& kunciDibaca, bool besar, bool perKunci)
{
    std::vector<Varian> v;
    auto tambah = [&v](QString nama, Balasan b, bool lama = false) {
        v.push_back({std::move(nama), std::move(b), lama});
    };

    tambah(QStringLiteral("bukan JSON"), Balasan::teks("<html>Galat</html>", "text/html"));
    tambah(QStringLiteral("JSON sebagai teks biasa"),
           Balasan::teks(QByteArray::fromStdString(json::dump(contoh)), "text/plain"));
    tambah(QStringLiteral("JSON terpotong"),
           Balasan::teks(QByteArray::fromStdString(json::dump(contoh)).left(7), "application/json"));
    tambah(QStringLiteral("puncak larik"), Balasan::json(Json::array({contoh})));
    tambah(QStringLiteral("puncak teks"), Balasan::json(Json("ok")));
    tambah(QStringLiteral("puncak angka"), Balasan::json(Json(42)));
    tambah(QStringLiteral("puncak null"), Balasan::json(Json()));
    tambah(QStringLiteral("objek kosong"), Balasan::json(Json::object()));
    {
        Json j = contoh;
        j["ok"] = "true";
        tambah(QStringLiteral("ok teks \"true\""), Balasan::json(j));
        j.erase("ok");
        tambah(QStringLiteral("tanpa ok"), Balasan::json(j));
    }
    tambah(QStringLiteral("404 dengan error"), Balasan::json(galat("Data sedang dikunci oleh pengguna lain"), 404));
    tambah(QStringLiteral("400 tanpa error"), Balasan::json(galat(nullptr), 400));
    tambah(QStringLiteral("403 teks biasa"), Balasan::teks("Forbidden", "text/plain", 403));
    {
        Json j = galat(nullptr);
        j["error"] = Json::object();
        j["error"]["pesan"] = "bersarang";
        tambah(QStringLiteral("error objek"), Balasan::json(j, 409));
        j["error"] = 500;
        tambah(QStringLiteral("error angka"), Balasan::json(j));
        j["error"] = nullptr;
        tambah(QStringLiteral("error null"), Balasan::json(j));
    }
    tambah(QStringLiteral("500 dengan error"), Balasan::json(galat("Kesalahan internal server"), 500));
    tambah(QStringLiteral("503 tanpa error"), Balasan::teks(QByteArray(), "text/plain", 503));
    tambah(QStringLiteral("sambungan putus"), Balasan::putus());
    tambah(QStringLiteral("jawaban tidak datang"), Balasan::diam(), true);

    if (adaLarik(contoh)) {
        tambah(QStringLiteral("larik kosong"),
               Balasan::json(gantiLarik(contoh, [](const Json&) { return Json::array(); })));
        tambah(QStringLiteral("baris tanpa kunci"), Balasan::json(gantiLarik(contoh, [](const Json& a) {
                   Json out = Json::array();
                   for (std::size_t i = 0; i < std::max<std::size_t>(a.size(), 2); ++i)
                       out.push_back(Json::object());
                   return out;
               })));
        tambah(QStringLiteral("baris bukan objek"), Balasan::json(gantiLarik(contoh, [](const Json&) {
                   return Json::array({Json(), Json(7), Json("x"), Json::array()});
               })));
        if (besar) {
            tambah(QStringLiteral("10.000 baris"), Balasan::json(gantiLarik(contoh, [](const Json& a) {
                       Json out = Json::array();
                       const Json baris = a.empty() ? Json::object() : a.front();
                       for (int i = 0; i < 10000; ++i)
                           out.push_back(baris);
                       return out;
                   })));
        }
    }

    // Every scalar at once in each wrong shape.
    tambah(QStringLiteral("semua nilai null"), Balasan::json(gantiSkalar(contoh, Json())));
    tambah(QStringLiteral("semua nilai objek"), Balasan::json(gantiSkalar(contoh, Json{{"x", 1}})));
    tambah(QStringLiteral("semua nilai larik"), Balasan::json(gantiSkalar(contoh, Json::array({1, "a"}))));
    tambah(QStringLiteral("semua nilai teks"), Balasan::json(gantiSkalar(contoh, Json("abc"))));
    tambah(QStringLiteral("semua nilai angka"), Balasan::json(gantiSkalar(contoh, Json(-1.5e300))));

    // Each key of the good reply, alone, in the wrong type and as null.
    std::map<std::string, Json> kunci;
    kumpulkanKunci(contoh, kunci);
    for (const auto& [k, x] : kunci) {
        if (k == "ok" || !perKunci)
            continue;
        const QString nama = QString::fromStdString(k);
        tambah(nama + QStringLiteral(": tipe salah"), Balasan::json(gantiKunci(contoh, k, tukar(x))));
        tambah(nama + QStringLiteral(": null"), Balasan::json(gantiKunci(contoh, k, Json())));
    }
    // Keys the screen read that the good reply lacks, added at the top and in every row in each wrong shape.
    std::vector<std::string> lain;
    for (const QString& k : kunciDibaca)
        if (!kunci.count(k.toStdString()) && k != QLatin1String("ok"))
            lain.push_back(k.toStdString());
    std::sort(lain.begin(), lain.end());
    if (!lain.empty()) {
        for (const auto& [nama, nilai] :
             std::vector<std::pair<QString, Json>>{{QStringLiteral("teks"), Json("abc")},
                                                   {QStringLiteral("angka"), Json(12345)},
                                                   {QStringLiteral("objek"), Json{{"x", 1}}},
                                                   {QStringLiteral("larik"), Json::array({1, "a"})},
                                                   {QStringLiteral("benar"), Json(true)}})
            tambah(QStringLiteral("kunci yang dibaca sebagai ") + nama,
                   Balasan::json(tambahKunci(contoh, lain, nilai)));
    }
    return v;
}

// ---- the fixture ----
namespace {

const QString kKosong = QStringLiteral("/sapu/kosong");
const QString kPenanda = QStringLiteral("sapu-penanda");

std::set<std::string>* kunciTercatat = nullptr;
void catatKunci(std::string_view k)
{
    if (kunciTercatat)
        kunciTercatat->emplace(k);
}

ApiClient::Opsi opsiSapu()
{
    ApiClient::Opsi o;
    o.batasSambung = 1000ms;
    o.batasTerima = 500ms;
    o.jedaUlang = 1ms;
    return o;
}

bool diDalamAppBar(QWidget* w, QWidget* akar)
{
    for (QWidget* p = w; p && p != akar; p = p->parentWidget())
        if (qobject_cast<AppBar*>(p))
            return true;
    return false;
}

// True when something inside akar (outside its app bar) shows content, an empty sentence or an error.
bool adaIsi(QWidget* akar)
{
    const auto semua = akar->findChildren<QWidget*>();
    for (QWidget* w : semua) {
        if (!w->isVisible() || w->width() <= 0 || w->height() <= 0 || diDalamAppBar(w, akar))
            continue;
        if (auto* l = qobject_cast<QLabel*>(w); l && (!l->text().trimmed().isEmpty() || !l->pixmap().isNull()))
            return true;
        if (auto* b = qobject_cast<ErrorBanner*>(w); b && !b->kosong())
            return true;
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->text().trimmed().isEmpty())
            return true;
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
            qobject_cast<QComboBox*>(w) || qobject_cast<NeuCard*>(w))
            return true;
    }
    return false;
}

// What is wrong with what the page shows, or empty.
QString periksaHalaman(QWidget* halaman)
{
    if (!halaman)
        return QStringLiteral("halaman hilang");
    for (Spinner* s : halaman->findChildren<Spinner*>())
        if (s->isVisible())
            return QStringLiteral("masih memuat");
    // A list made without an empty sentence (a page whose nothing-to-show is an empty page) may end empty.
    bool kosongTanpaKalimat = false;
    for (HalamanDaftar* hd : halaman->findChildren<HalamanDaftar*>()) {
        if (!hd->isVisible())
            continue;
        if (hd->memuat())
            return QStringLiteral("daftar masih memuat");
        const bool galat = [hd] {
            for (ErrorBanner* b : hd->findChildren<ErrorBanner*>())
                if (b->isVisible() && !b->kosong())
                    return true;
            return false;
        }();
        auto* kosong = hd->findChild<QLabel*>(QStringLiteral("kalimatKosong"));
        if (hd->daftar()->jumlah() > 0) {
            QWidget* pertama = hd->daftar()->widgetBaris(0);
            if (!pertama || !pertama->isVisible())
                return QStringLiteral("ada %1 baris tetapi baris pertama tidak tampil").arg(hd->daftar()->jumlah());
        } else if (!galat && !(kosong && kosong->isVisible() && !kosong->text().isEmpty())) {
            if (!kosong || !kosong->text().isEmpty())
                return QStringLiteral("daftar kosong tanpa kalimat kosong dan tanpa pesan galat");
            kosongTanpaKalimat = true;
        }
    }
    if (!kosongTanpaKalimat && !adaIsi(halaman))
        return QStringLiteral("halaman kosong (hanya app bar)");
    return {};
}

// What is wrong with an open sheet or dialog: its body must show something or its error.
QString periksaPanel(dialog_kit::Panel* p)
{
    if (p->banner() && !p->banner()->kosong())
        return {};
    for (int i = 0; i < p->isi()->count(); ++i) {
        QLayoutItem* it = p->isi()->itemAt(i);
        QWidget* w = it ? it->widget() : nullptr;
        if (!w || !w->isVisible())
            continue;
        for (Spinner* s : w->findChildren<Spinner*>())
            if (s->isVisible())
                return QStringLiteral("lembar masih memuat");
        if (auto* l = qobject_cast<QLabel*>(w); l && !l->text().trimmed().isEmpty())
            return {};
        if (adaIsi(w))
            return {};
    }
    return QStringLiteral("lembar kosong");
}

} // namespace

struct Sapu::Impl {
    LingkunganApi env{opsiSapu()};
    secure_store::Memori secure;
    ConnectivityEvents events;
    std::unique_ptr<AntreanStore> store;
    std::unique_ptr<Layanan> layanan;
    QWidget jendela;
    std::unique_ptr<Router> router;
    QHash<QString, Json> fixture;
    QHash<QString, Balasan> skrip;
    std::chrono::milliseconds tunda{0};
    std::set<std::string> kunci;

    std::optional<Balasan> jawab(const TestServer::Permintaan& p)
    {
        if (p.aksi.isEmpty())
            return Balasan::teks("Tidak ditemukan", "text/plain", 404);
        Balasan b =
            p.aksi == kPenanda ? Balasan::json(Json{{"ok", true}}) : skrip.value(p.aksi, Balasan::json(contoh(p.aksi)));
        if (tunda > 0ms)
            b.tunda = tunda;
        return b;
    }

    Json contoh(const QString& aksi) const
    {
        auto it = fixture.constFind(aksi);
        return it != fixture.constEnd() ? *it : *json::parse(std::string_view(kTanpaData));
    }

    bool sibuk() const
    {
        for (Spinner* s : jendela.findChildren<Spinner*>())
            if (s->isVisible())
                return true;
        for (HalamanDaftar* hd : jendela.findChildren<HalamanDaftar*>())
            if (hd->isVisible() && hd->memuat())
                return true;
        for (TombolMemuat* t : jendela.findChildren<TombolMemuat*>())
            if (t->isVisible() && t->memuat())
                return true;
        for (dialog_kit::Panel* p : dialog_kit::panelTerbuka())
            if (p->sibuk())
                return true;
        return false;
    }

    // Waits until nothing turns and no request came for hening; false when that never happens.
    bool tenang(std::chrono::milliseconds hening, std::chrono::milliseconds batas = 20s)
    {
        QElapsedTimer total;
        total.start();
        QElapsedTimer sunyi;
        sunyi.start();
        qsizetype n = env.server.permintaan().size();
        while (total.elapsed() < batas.count()) {
            QTest::qWait(3);
            const qsizetype m = env.server.permintaan().size();
            if (m != n || sibuk()) {
                n = m;
                sunyi.restart();
            } else if (sunyi.elapsed() >= hening.count()) {
                return true;
            }
        }
        return false;
    }

    QWidget* halaman() const { return router->halamanAtas(); }

    // Closes sheets, pickers and bars and goes to the blank page; waits until the old pages are gone.
    bool bersihkan()
    {
        for (dialog_kit::Panel* p : dialog_kit::panelTerbuka())
            p->tutup(QVariant());
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<QFileDialog*>(w); f && f->isVisible())
                f->reject();
        dialog_kit::bersihkanJawaban();
        if (auto* host = MessageBarHost::dari(&jendela))
            host->bersihkan();
        QList<QPointer<QWidget>> lama;
        if (auto* tumpuk = qobject_cast<QStackedWidget*>(router->tampilan()))
            for (int i = 0; i < tumpuk->count(); ++i)
                lama.append(tumpuk->widget(i));
        router->go(kKosong);
        // A page that was waiting for a pushed one may still ask something on its way out; let that land here.
        tenang(20ms);
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 5000) {
            bool ada = false;
            for (const auto& w : lama)
                if (w && w != halaman())
                    ada = true;
            if (!ada && dialog_kit::panelTerbuka().isEmpty())
                return true;
            QTest::qWait(2);
        }
        return false;
    }

    // The controls of the first row of the page's list, in a fixed order.
    QList<QWidget*> kontrolBarisPertama() const
    {
        QList<QWidget*> out;
        QWidget* h = halaman();
        if (!h)
            return out;
        for (DaftarKartu* d : h->findChildren<DaftarKartu*>()) {
            if (!d->isVisible() || d->jumlah() == 0)
                continue;
            QWidget* baris = d->widgetBaris(0);
            if (!baris)
                continue;
            for (QWidget* w : baris->findChildren<QWidget*>()) {
                if (!w->isVisible() || !w->isEnabled())
                    continue;
                if (qobject_cast<QAbstractButton*>(w) || w->metaObject()->indexOfSignal("diklik()") >= 0)
                    out.append(w);
            }
            break;
        }
        return out;
    }

    bool klik(int pembuka)
    {
        const QList<QWidget*> k = kontrolBarisPertama();
        if (pembuka < 0 || pembuka >= k.size())
            return false;
        dialog_kit::setNextFileName(QString()); // a picker is cancelled at once
        QWidget* w = k[pembuka];
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            b->click();
        else
            QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        return true;
    }

    QStringList aksiSejak(qsizetype awal) const
    {
        QStringList out;
        const auto& p = env.server.permintaan();
        for (qsizetype i = awal; i < p.size(); ++i)
            if (!p[i].aksi.isEmpty() && !out.contains(p[i].aksi))
                out.append(p[i].aksi);
        return out;
    }

    // Opens s's base (the route); true when it settled.
    bool bukaRute(const QString& lokasi)
    {
        router->go(lokasi);
        return tenang(40ms);
    }
};

Sapu::Sapu()
    : d(std::make_unique<Impl>())
{
    theme::pasang(*qApp, theme::buildQorTheme());
    QDir dir(QStringLiteral(KASORA_FIXTURES_DIR));
    for (const QString& f : dir.entryList({QStringLiteral("*.json")}, QDir::Files)) {
        QFile file(dir.filePath(f));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        if (auto v = json::parse(file.readAll()); v && v->is_object())
            d->fixture.insert(f.chopped(5), *v);
    }
    if (!d->env.siap())
        return;
    d->env.server.setPenangan([this](const TestServer::Permintaan& p) { return d->jawab(p); });
    d->store = tes::tunggu(AntreanStore::create(d->secure));
    d->env.api->setAntreanStore(d->store.get());
    d->env.masuk(QStringLiteral("budi"));
    QStringList kunci;
    for (const auto& [jalur, k] : rute::penjaga())
        kunci.append(k);
    d->env.session->setHalaman(kunci);
    d->layanan = std::make_unique<Layanan>();
    d->env.isiLayanan(*d->layanan);
    d->layanan->setAntreanStore(d->store.get());
    d->layanan->setSecureStore(&d->secure);
    d->layanan->setConnectivityEvents(&d->events);

    std::vector<Rute> r = rute::daftar(*d->layanan);
    r.push_back({kKosong, [](const RuteCocok&) {
                     return new QWidget;
                 }});
    // No redirect: the sweep opens every page, guarded or not.
    d->router = std::make_unique<Router>(
        std::move(r), [](const QString& lokasi) { return lokasi; }, kKosong);
    auto* l = new QVBoxLayout(&d->jendela);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(d->router->tampilan());
    d->jendela.resize(1000, 760);
    d->jendela.show();
    json::setPengamatKunci(&catatKunci);
}

Sapu::~Sapu()
{
    json::setPengamatKunci(nullptr);
    if (d->router)
        d->bersihkan();
    d->router.reset();
    d->layanan.reset(); // the controllers go before the store and the client
    if (d->env.api)
        d->env.api->setAntreanStore(nullptr);
    d->store.reset();
}

bool Sapu::siap() const
{
    return d->env.siap() && d->store && d->router;
}

Json Sapu::contoh(const QString& aksi) const
{
    return d->contoh(aksi);
}

std::vector<Sasaran> Sapu::temukan(int bagian, int bagianDari)
{
    std::vector<Sasaran> out;
    std::vector<Rute> semua = rute::daftar(*d->layanan);
    for (std::size_t i = 0; i < semua.size(); ++i) {
        if (bagianDari > 1 && static_cast<int>(i % static_cast<std::size_t>(bagianDari)) != bagian)
            continue;
        Sasaran s;
        s.pola = semua[i].pola;
        s.jenis = QStringLiteral("rute");
        // A parameter gets a plain value; pages reached from a row get real ones below.
        QStringList bagianJalur = s.pola.split(QLatin1Char('/'));
        for (QString& b : bagianJalur)
            if (b.startsWith(QLatin1Char(':')))
                b = QStringLiteral("1");
        s.lokasi = bagianJalur.join(QLatin1Char('/'));

        d->bersihkan();
        d->skrip.clear();
        const qsizetype awal = d->env.server.permintaan().size();
        d->kunci.clear();
        kunciTercatat = &d->kunci;
        d->bukaRute(s.lokasi);
        kunciTercatat = nullptr;
        s.aksi = d->aksiSejak(awal);
        for (const std::string& k : d->kunci)
            s.kunci.insert(QString::fromStdString(k));
        out.push_back(s);

        // The controls of the first row that open a page or a sheet that loads something.
        const qsizetype nKontrol = d->kontrolBarisPertama().size();
        for (int j = 0; j < nKontrol; ++j) {
            d->bersihkan();
            d->bukaRute(s.lokasi);
            const int kedalaman = d->router->kedalaman();
            const qsizetype sebelum = d->env.server.permintaan().size();
            d->kunci.clear();
            kunciTercatat = &d->kunci;
            if (!d->klik(j)) {
                kunciTercatat = nullptr;
                continue;
            }
            d->tenang(40ms);
            kunciTercatat = nullptr;
            Sasaran t = s;
            t.pembuka = j;
            t.aksi = d->aksiSejak(sebelum);
            t.kunci.clear();
            for (const std::string& k : d->kunci)
                t.kunci.insert(QString::fromStdString(k));
            if (d->router->kedalaman() > kedalaman)
                t.jenis = QStringLiteral("halaman");
            else if (!dialog_kit::panelTerbuka().isEmpty() && !t.aksi.isEmpty())
                t.jenis = QStringLiteral("lembar");
            else
                continue;
            if (t.aksi.isEmpty())
                continue; // opens a page that loads nothing
            // One control per kind and set of actions is enough (a card often has several ways to the same sheet).
            bool sudah = false;
            for (const Sasaran& o : out)
                if (o.pola == t.pola && o.jenis == t.jenis && o.aksi == t.aksi && o.pembuka >= 0)
                    sudah = true;
            if (!sudah)
                out.push_back(t);
        }
    }
    d->bersihkan();
    return out;
}

QString Sapu::uji(const Sasaran& s, const QString& aksi, const Varian& v)
{
    if (!d->bersihkan())
        return QStringLiteral("halaman sebelumnya tidak tertutup");
    d->skrip.clear();
    d->tunda = 0ms;
    const int lemparAwal = jumlahLemparan();
    auto* host = MessageBarHost::dari(&d->jendela);
    if (s.pembuka < 0) {
        d->skrip.insert(aksi, v.balasan);
        d->router->go(s.lokasi);
    } else {
        if (!d->bukaRute(s.lokasi))
            return QStringLiteral("rute dasar tidak tenang");
        host->bersihkan();
        d->skrip.insert(aksi, v.balasan);
        if (!d->klik(s.pembuka))
            return QStringLiteral("kontrol baris pertama tidak ditemukan");
    }
    const bool tenang = d->tenang(v.menungguBatas ? 800ms : 40ms);
    QString salah;
    if (!tenang)
        salah = QStringLiteral("tidak selesai memuat (macet)");
    else if (jumlahLemparan() != lemparAwal)
        salah = QStringLiteral("pengecualian dilempar: ") + lemparanTerakhir();
    else if (s.jenis == QLatin1String("lembar")) {
        // The sheet shows its body or its error; or it did not open and the page says why.
        // On a busy machine the reply may land after the quiet spell; give the sheet or the message a moment.
        const auto adaBanner = [this] {
            for (ErrorBanner* b : d->halaman()->findChildren<ErrorBanner*>())
                if (b->isVisible() && !b->kosong())
                    return true;
            return false;
        };
        QElapsedTimer tunggu;
        tunggu.start();
        while (dialog_kit::panelTerbuka().isEmpty() && host->terlihat().isEmpty() && !adaBanner() &&
               tunggu.elapsed() < 3000)
            QTest::qWait(10);
        const QList<dialog_kit::Panel*> panel = dialog_kit::panelTerbuka();
        if (!panel.isEmpty())
            salah = periksaPanel(panel.last());
        else if (host->terlihat().isEmpty() && !adaBanner())
            salah = QStringLiteral("lembar tidak terbuka dan tidak ada pesan galat");
    } else {
        salah = periksaHalaman(d->halaman());
        if (!salah.isEmpty() && s.jenis == QLatin1String("halaman") && d->router->lokasi() == s.lokasi &&
            !host->terlihat().isEmpty())
            salah.clear(); // the pushed page went back to the list and said why
    }
    d->skrip.clear();
    return salah;
}

QString Sapu::ujiTutup(const Sasaran& s)
{
    if (!d->bersihkan())
        return QStringLiteral("halaman sebelumnya tidak tertutup");
    d->skrip.clear();
    d->tunda = 0ms;
    const int lemparAwal = jumlahLemparan();
    if (s.pembuka >= 0 && !d->bukaRute(s.lokasi))
        return QStringLiteral("rute dasar tidak tenang");
    auto* host = MessageBarHost::dari(&d->jendela);
    host->bersihkan();
    d->tunda = 300ms;
    const qsizetype awal = d->env.server.permintaan().size();
    if (s.pembuka >= 0)
        d->klik(s.pembuka);
    else
        d->router->go(s.lokasi);
    QPointer<QWidget> halaman = d->halaman();
    // Closed while its first replies are still on their way.
    if (!s.aksi.isEmpty()) {
        QElapsedTimer t;
        t.start();
        while (d->env.server.permintaan().size() == awal && t.elapsed() < 3000)
            QTest::qWait(2);
    }
    if (!d->bersihkan())
        return QStringLiteral("halaman tidak tertutup");
    if (halaman)
        return QStringLiteral("halaman masih hidup setelah ditutup");
    QSignalSpy bar(host, &MessageBarHost::ditampilkan);
    // Answered after every earlier request (same delay, asked last): when it is back, the others are too.
    tes::tunggu(d->env.api->post(kPenanda), 10s);
    d->tunda = 0ms;
    const bool tenang = d->tenang(40ms);
    if (!tenang)
        return QStringLiteral("tidak tenang setelah balasan datang");
    if (jumlahLemparan() != lemparAwal)
        return QStringLiteral("pengecualian dilempar: ") + lemparanTerakhir();
    if (d->router->lokasi() != kKosong || d->router->kedalaman() != 1)
        return QStringLiteral("layar tertutup masih bernavigasi ke ") + d->router->lokasi();
    if (!dialog_kit::panelTerbuka().isEmpty())
        return QStringLiteral("layar tertutup membuka lembar");
    if (!bar.isEmpty())
        return QStringLiteral("layar tertutup menampilkan pesan: ") + bar.first().first().toString();
    return {};
}

} // namespace sapu
