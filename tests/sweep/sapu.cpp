#include "sapu.h"
#include "sapu_angka.h"
#include "sapu_geometri.h"
#include "sapu_jangkau.h"

#include "app/router.h"
#include "app/rute.h"
#include "core/antrean/antrean_store.h"
#include "core/api_client.h"
#include "core/izin.h"
#include "core/json_pengamat.h"
#include "core/layanan.h"
#include "core/tulis_tunggal.h"
#include "platform/connectivity_events.h"
#include "platform/secure_store_memori.h"
#include "shared/tema_aplikasi.h"
#include "shared/warna.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/daftar_kartu.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/dokumen_lokal.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/kolom_bulat.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/pratinjau_pdf.h"
#include "shared/widgets/spinner.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tombol_memuat.h"

#include "lingkungan_api.h"
#include "tunggu.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTabBar>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <functional>
#include <map>
#include <set>
#include <typeinfo>

using namespace std::chrono_literals;
using Balasan = TestServer::Balasan;
using namespace Qt::StringLiterals;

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
    QString n = pembuka < 0 ? lokasi
                            : lokasi + QStringLiteral(" baris pertama #%1%3 (%2)")
                                           .arg(pembuka)
                                           .arg(jenis, kartu ? QStringLiteral(" kartu") : QString());
    if (!status.isEmpty())
        n += QStringLiteral(" [status ") + status + QLatin1Char(']');
    if (persiapan)
        n += QStringLiteral(" [baris dari berkas/pencarian]");
    if (tab >= 0)
        n += QStringLiteral(" [tab %1]").arg(tab);
    if (pilih)
        n += QStringLiteral(" [pilihan diisi]");
    if (centang)
        n += QStringLiteral(" [centang]");
    return n;
}

// ---- hostile replies ----
namespace {

constexpr const char* kTanpaData = R"({"ok": true, "data": []})";
// The sweep's window, a laptop's page.
constexpr QSize kUkuranJendela(1000, 760);

// The widgets under akar that ask more than batas pixels of width while none of their children does: what makes a
// page too wide ("<class> <objectName>", at most three).
QString penyebabLebar(QWidget* akar, int batas)
{
    const auto lebarMinimum = [](const QWidget* w) {
        return w->minimumWidth() > 0 ? w->minimumWidth() : w->minimumSizeHint().width();
    };
    QStringList out;
    for (QWidget* w : akar->findChildren<QWidget*>()) {
        if (out.size() >= 3)
            break;
        if (w->isHidden() || lebarMinimum(w) <= batas)
            continue;
        bool anakLebar = false;
        for (QWidget* c : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!c->isHidden() && lebarMinimum(c) > batas)
                anakLebar = true;
        if (!anakLebar)
            out << QString::fromLatin1(w->metaObject()->className()) + u' ' + w->objectName();
    }
    return out.isEmpty() ? QStringLiteral("(tidak diketahui)") : out.join(QStringLiteral(", "));
}

// The labels on the page and its open panels that lay out a text longer than a label shows (a server text not cut
// with teks_label::potong): each is laid out again at every measure, and a few of 200 KB keep a list busy for
// seconds. Named by class, object name and the start of the text; empty when there is none.
QString labelTakDipotong(QWidget* akar)
{
    // What potong leaves of the longest text (the cut text, its places to wrap and the ellipsis), for a label that
    // joins a few cut texts (a note, its author and time) in plain or rich text.
    constexpr qsizetype kBatas =
        4 * (teks_label::kPanjangTampil + teks_label::kPanjangTampil / teks_label::kPanjangKata + 2);
    QList<QWidget*> akarSemua{akar};
    for (dialog_kit::Panel* p : dialog_kit::panelTerbuka())
        akarSemua << p;
    QStringList out;
    for (QWidget* a : akarSemua) {
        if (!a)
            continue;
        for (QLabel* l : a->findChildren<QLabel*>()) {
            if (out.size() >= 8)
                break;
            if (l->text().size() > kBatas && !l->isHidden())
                out << QStringLiteral("%1 %2 \"%3…\" (%4 karakter)")
                           .arg(QString::fromLatin1(l->parentWidget() ? l->parentWidget()->metaObject()->className()
                                                                      : "QLabel"),
                                l->objectName(), l->text().left(24))
                           .arg(l->text().size());
        }
    }
    return out.join(QStringLiteral(", "));
}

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

// v with every scalar value (at any depth below the top object, "ok" kept) replaced by what baru makes of it.
Json petaSkalar(const Json& v, const std::function<Json(const Json&)>& baru, bool puncak = true)
{
    if (v.is_object()) {
        Json out = Json::object();
        for (const auto& [k, x] : v.items())
            out[k] = (puncak && k == "ok") ? x : petaSkalar(x, baru, false);
        return out;
    }
    if (v.is_array()) {
        Json out = Json::array();
        for (const Json& x : v)
            out.push_back(petaSkalar(x, baru, false));
        return out;
    }
    return baru(v);
}

// v with every scalar value replaced by baru.
Json gantiSkalar(const Json& v, const Json& baru)
{
    return petaSkalar(v, [&baru](const Json&) { return baru; });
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

// v with every list (at any depth) cut to its first element.
Json potongLarik(const Json& v)
{
    return gantiLarik(v, [](const Json& a) {
        Json out = Json::array();
        if (!a.empty())
            out.push_back(potongLarik(a.front()));
        return out;
    });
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

// v with every boolean (at any depth below the top object, "ok" kept) replaced by baru.
// v with every stored flag made baru.
Json gantiBendera(const Json& v, const Json& baru)
{
    return petaSkalar(v, [&baru](const Json& x) { return x.is_boolean() ? baru : x; });
}

// v with every stored flag in another writing of the same value: true as 1 and false as 0, or as "1" and "0".
Json tulisBendera(const Json& v, bool teks)
{
    return petaSkalar(v, [teks](const Json& x) {
        if (!x.is_boolean())
            return x;
        const bool ya = x.get<bool>();
        return teks ? Json(ya ? "1" : "0") : Json(ya ? 1 : 0);
    });
}

bool adaBendera(const Json& v, bool puncak = true)
{
    if (v.is_boolean())
        return !puncak;
    if (v.is_object()) {
        for (const auto& [k, x] : v.items())
            if (!(puncak && k == "ok") && adaBendera(x, false))
                return true;
    } else if (v.is_array()) {
        for (const Json& x : v)
            if (adaBendera(x, false))
                return true;
    }
    return false;
}

// Whether a key names a row: "id", "no", and names such as "noPo", "idBaris" or "kodeAset".
bool kunciPengenal(const std::string& k)
{
    const auto awalan = [&k](std::string_view a) {
        return k.size() > a.size() && k.compare(0, a.size(), a) == 0 &&
               std::isupper(static_cast<unsigned char>(k[a.size()]));
    };
    const bool akhiranId = k.size() > 2 && k.compare(k.size() - 2, 2, "Id") == 0; // userId, ruangId
    return k == "id" || k == "no" || k == "kode" || awalan("no") || awalan("id") || awalan("kode") || akhiranId;
}

// Whether a write's JSON body names an identifier without a value (an empty text, null or 0) at any depth: what a
// row without its identifier may never send.
bool adaPengenalKosong(const Json& v)
{
    if (v.is_object()) {
        for (const auto& [k, x] : v.items()) {
            if (kunciPengenal(k) && (x.is_null() || (x.is_string() && x.get_ref<const std::string&>().empty()) ||
                                     (x.is_number() && x == Json(0))))
                return true;
            if (adaPengenalKosong(x))
                return true;
        }
    } else if (v.is_array()) {
        for (const Json& x : v)
            if (adaPengenalKosong(x))
                return true;
    }
    return false;
}
bool adaPengenalKosong(const QByteArray& isi)
{
    const auto v = json::parse(std::string_view(isi.constData(), static_cast<std::size_t>(isi.size())));
    return v && adaPengenalKosong(*v);
}

// The rows of every list with each identifier made an empty text; false in ada when no row had one.
Json kosongkanPengenal(const Json& v, bool& ada, bool dalamLarik = false)
{
    if (v.is_object()) {
        Json out = Json::object();
        for (const auto& [k, x] : v.items()) {
            if (dalamLarik && kunciPengenal(k) && (x.is_string() || x.is_number())) {
                out[k] = "";
                ada = true;
            } else {
                out[k] = kosongkanPengenal(x, ada, false);
            }
        }
        return out;
    }
    if (v.is_array()) {
        Json out = Json::array();
        for (const Json& x : v)
            out.push_back(kosongkanPengenal(x, ada, true));
        return out;
    }
    return v;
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

Json barisPertamaSaja(const Json& v)
{
    return potongLarik(v);
}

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
    // A refusal whose error is an empty text names nothing: the screen shows its own fallback, never the empty
    // sentence of a list as if nothing were there.
    tambah(QStringLiteral("error kosong"), Balasan::json(galat("")));
    v.back().tolakan = true;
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
        // Rows whose identifiers are empty: shown, never acted on with an empty identifier.
        bool adaPengenal = false;
        Json tanpaPengenal = kosongkanPengenal(contoh, adaPengenal);
        if (adaPengenal) {
            tambah(QStringLiteral("baris tanpa pengenal"), Balasan::json(std::move(tanpaPengenal)));
            v.back().tanpaPengenal = true;
        }
        if (besar) {
            tambah(QStringLiteral("10.000 baris"), Balasan::json(gantiLarik(contoh, [](const Json& a) {
                       Json out = Json::array();
                       const Json baris = a.empty() ? Json::object() : a.front();
                       for (int i = 0; i < 10000; ++i)
                           out.push_back(baris);
                       return out;
                   })));
            v.back().besar = true;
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
    // Stored flags written as 1 and as "1" (those of the good reply, and the keys read that it lacks).
    if (adaBendera(contoh) || !lain.empty()) {
        for (const auto& [nama, nilai] : std::vector<std::pair<QString, Json>>{{QStringLiteral("1"), Json(1)},
                                                                               {QStringLiteral("\"1\""), Json("1")}}) {
            Json j = gantiBendera(contoh, nilai);
            if (!lain.empty())
                j = tambahKunci(std::move(j), lain, nilai);
            tambah(QStringLiteral("bendera sebagai ") + nama, Balasan::json(j));
        }
    }
    // The same flags in the other writings of their own values: the screen must show exactly what it shows for true
    // and false (every check box and switch alike).
    if (adaBendera(contoh)) {
        tambah(QStringLiteral("bendera 1/0"), Balasan::json(tulisBendera(contoh, false)));
        v.back().benderaSetia = true;
        tambah(QStringLiteral("bendera \"1\"/\"0\""), Balasan::json(tulisBendera(contoh, true)));
        v.back().benderaSetia = true;
    }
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

std::vector<Varian> varianUnduhan()
{
    std::vector<Varian> v;
    v.push_back({QStringLiteral("unduhan 200 halaman HTML"),
                 Balasan::teks("<!DOCTYPE html><html><body>Masuk dulu</body></html>", "text/html"), false, false,
                 true});
    v.push_back(
        {QStringLiteral("unduhan 200 kosong"), Balasan::teks(QByteArray(), "application/pdf"), false, false, true});
    std::ranges::move(varianUnduhanBentuk(), std::back_inserter(v));
    return v;
}

// ---- the fixture ----
namespace {

// A list that, refused at its own address, is asked of a second one (the same list kept elsewhere by the server):
// a refusal reaches the screen only when both refuse.
const QHash<QString, QString> kCadangan = {
    {QStringLiteral("daftar-feetrainer"), QStringLiteral("daftar-pengajuan-feetrainer")}};

const QString kKosong = QStringLiteral("/sapu/kosong");
const QString kSalah = QStringLiteral("/sapu/salah");
const QString kDaftarSalah = QStringLiteral("/sapu/daftar-salah");
const QString kPenanda = QStringLiteral("sapu-penanda");

// Whether a request is a write of the target whose loads are muat: the actions the target loads, every action the
// client itself counts as a read (retried or cached), and the few reads a control asks for before its dialog opens
// are not writes. A preview ("pratinjau-...") is made by the server from what it is sent and stored nowhere.
bool adalahTulisan(const QStringList& muat, const TestServer::Permintaan& p)
{
    static const QStringList kBacaLain = {QStringLiteral("pengaturan-sertifikat"), QStringLiteral("pilihan-user-pesan"),
                                          QStringLiteral("kurs-usd-hari-ini")};
    return !p.aksi.isEmpty() && p.aksi != kPenanda && !muat.contains(p.aksi) && !kBacaLain.contains(p.aksi) &&
           !p.aksi.startsWith(QLatin1String("pratinjau-")) && !api_client::_endpointBaca(p.aksi) &&
           !api_client::_bisaDicache(p.aksi);
}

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

// After a refusal: a list that showed rows with good replies may not show only its empty sentence.
QString periksaTolakan(QWidget* halaman)
{
    for (ErrorBanner* b : halaman->findChildren<ErrorBanner*>())
        if (b->isVisible() && !b->kosong())
            return {};
    for (QLabel* l : halaman->findChildren<QLabel*>(QStringLiteral("kalimatKosong")))
        if (l->isVisible() && !l->text().trimmed().isEmpty())
            return QStringLiteral("tolakan tampil sebagai daftar kosong: ") + l->text();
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

// The sweep's own faulty page, to show that its checks catch what they look for: "Kirim" posts on every click
// (nothing disabled while it runs), and its refresh lets the reply that arrives last win.
class HalamanSalah : public QWidget {
public:
    explicit HalamanSalah(ApiClient& api)
        : api_(api)
        , label_(new QLabel)
    {
        auto* v = new QVBoxLayout(this);
        auto* muatUlang = new QToolButton;
        muatUlang->setText(QStringLiteral("Muat"));
        muatUlang->setToolTip(QStringLiteral("Muat ulang"));
        auto* kirim = new QPushButton(QStringLiteral("Kirim"));
        v->addWidget(label_);
        v->addWidget(muatUlang);
        v->addWidget(kirim);
        QObject::connect(muatUlang, &QToolButton::clicked, this, [this] { muat(); });
        QObject::connect(kirim, &QPushButton::clicked, this, [this] { tulis(); });
        muat();
    }

private:
    QCoro::Task<> muat()
    {
        QPointer<QWidget> diri(this);
        auto tugas = api_.post(QStringLiteral("daftar-sapu"));
        const Json r = co_await std::move(tugas);
        if (!diri)
            co_return;
        const Json& data = json::larik(r, "data");
        label_->setText(data.empty() ? QStringLiteral("Kosong") : json::teks(data.front(), "nama"));
    }
    QCoro::Task<> tulis()
    {
        Json body = Json::object();
        body["no"] = "1";
        auto tugas = api_.post(QStringLiteral("kirim-sapu"), std::move(body));
        co_await std::move(tugas);
    }

    ApiClient& api_;
    QLabel* label_;
};

// The sweep's own faulty list: its rows' "Hapus" posts the row's number whether it has one or not (no identifier
// named to the kit), and its "Aktif" box reads the stored flag as exactly true, to show that the checks of rows
// without identifiers and of flags catch them.
class DaftarSalah : public HalamanDaftar {
public:
    explicit DaftarSalah(Layanan& layanan)
        : HalamanDaftar(layanan, QStringLiteral("daftar-sapu:"), QStringLiteral("Daftar Sapu"),
                        QStringLiteral("Belum ada baris"))
        , api_(layanan.apiClient())
    {
        setPembuatKartu([this](const Json& baris, int) {
            auto* isi = new QWidget;
            auto* v = new QVBoxLayout(isi);
            v->addWidget(new QLabel(json::teks(baris, "nama")));
            // A stored flag read as exactly true (1 and "1" show unticked).
            auto* aktif = new QCheckBox(QStringLiteral("Aktif"));
            const Json* nilai = json::ambil(baris, "aktif");
            aktif->setChecked(nilai && *nilai == Json(true));
            v->addWidget(aktif);
            auto* hapus = new QPushButton(QStringLiteral("Hapus"));
            const QString no = json::teks(baris, "no");
            QObject::connect(hapus, &QPushButton::clicked, this, [this, no] { hapusBaris(no); });
            v->addWidget(hapus);
            return new NeuCard(isi);
        });
        setMuat([this] { return muat(); });
    }

private:
    QCoro::Task<> muat()
    {
        QPointer<DaftarSalah> diri(this);
        tampilkan(true, std::nullopt, {});
        auto tugas = api_.post(QStringLiteral("daftar-sapu-baris"));
        const Json r = co_await std::move(tugas);
        if (!diri)
            co_return;
        // The rows of the last good load, kept for the whole run as a controller keeps them; a failed load shows
        // them again and says nothing (a fault the check of loads failed after a good one must report).
        static std::vector<Json> simpanan;
        if (!json::benar(r, "ok")) {
            tampilkan(false, std::nullopt, simpanan);
            co_return;
        }
        std::vector<Json> baris;
        for (const Json& b : json::larik(r, "data"))
            baris.push_back(b);
        simpanan = baris;
        tampilkan(false, std::nullopt, std::move(baris));
    }
    QCoro::Task<> hapusBaris(QString no)
    {
        Json body = Json::object();
        body["no"] = json::s(no);
        auto tugas = api_.post(QStringLiteral("hapus-sapu-baris"), std::move(body));
        co_await std::move(tugas);
    }

    ApiClient& api_;
};

namespace {

// Typed amounts and what the kit's rupiah field reads from them, in cents: without cents (bulat) and with (sen);
// -1 is refused with a message.
struct KetikRupiah {
    const char* teks;
    qint64 bulat;
    qint64 sen;
};
const KetikRupiah kKetikRupiah[] = {
    {"1.500.000", 150000000, 150000000},
    {"1500000", 150000000, 150000000},
    {"Rp 1.500.000", 150000000, 150000000},
    {"1.500.000,50", -1, 150000050},
    {"150000.5", -1, -1},
    {"1,500,000", -1, -1},
    {"1.50.000", -1, -1},
    {"12a", -1, -1},
};
// A label that names money: such a field must be the kit's amount or decimal field.
bool labelUang(const QString& label)
{
    static const QRegularExpression uang(
        QStringLiteral("\\b(nominal|harga|nilai|jumlah|rp|fee|biaya|ongkir|deposit|anggaran|debit|kredit|dp|"
                       "transport|total|saldo|tarif|bayar|dibayar|setoran|pph|ppn|realisasi|budget|diskon)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression bukan(
        QStringLiteral("\\b(peserta|hari|urutan|tanggal|nomor|no|kode|keterangan|catatan|nama|alasan|link|bukti|"
                       "tahun|bulan|kegiatan|kelompok)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return uang.match(label).hasMatch() && !bukan.match(label).hasMatch();
}

void ketikUlang(QLineEdit* e, const QString& teks)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Backspace);
    QTest::keyClicks(e, teks);
}

QString ujiRupiah(KolomRupiah* k)
{
    QStringList salah;
    const QString awal = k->teks();
    for (const KetikRupiah& baris : kKetikRupiah) {
        const QString teks = QString::fromUtf8(baris.teks);
        const qint64 harap = k->sen() == nominal::Sen::Boleh ? baris.sen : baris.bulat;
        ketikUlang(k->lineEdit(), teks);
        const qint64 dibaca = k->nilaiSen().value_or(-1);
        const bool ditolak = k->periksaIsi().has_value();
        emit k->lineEdit()->editingFinished();
        const qint64 terlihat = nominal::bacaRupiah(k->teks(), k->sen()).sen.value_or(-1);
        if (dibaca != harap || ditolak != (harap < 0) || terlihat != harap)
            salah << QStringLiteral("\"%1\" dibaca %2, ditolak %3, tampil \"%4\" (seharusnya %5)")
                         .arg(teks)
                         .arg(dibaca)
                         .arg(ditolak)
                         .arg(k->teks())
                         .arg(harap);
    }
    k->setTeks(awal);
    k->setError(std::nullopt);
    return salah.join(QStringLiteral("; "));
}

// The form a field belongs to: its nearest ancestor that is a sheet or a page of its own class.
QString namaForm(QWidget* w)
{
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (qobject_cast<dialog_kit::Panel*>(p)) {
            const QLabel* judul = p->findChild<QLabel*>();
            return QStringLiteral("lembar ") + (judul ? judul->text() : QString());
        }
        const QString kelas = QString::fromLatin1(p->metaObject()->className());
        if (kelas.endsWith(QLatin1String("Screen")) || kelas.startsWith(QLatin1String("Form")))
            return kelas;
    }
    return QStringLiteral("?");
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
    std::optional<Balasan> berkas; // the answer to every address that is no action (files); none: 404
    std::chrono::milliseconds tunda{0};
    std::set<std::string> kunci;
    // Asked before the script (the checks of actions and overlapping loads answer some requests themselves).
    std::function<std::optional<Balasan>(const TestServer::Permintaan&)> khusus;
    QString gambarUnggah; // a small picture that answers file pickers in the checks of actions
    // While one action gets a hostile reply, the others get their good reply with every list cut to its first row:
    // what a screen makes of its other lists is the same for one row as for seven, and a screen with many lists
    // would otherwise spend most of each opening drawing them.
    bool lainRingkas = false;
    QHash<QString, Json> ringkas;

    std::optional<Balasan> jawab(const TestServer::Permintaan& p)
    {
        if (p.aksi.isEmpty()) {
            Balasan b = berkas.value_or(Balasan::teks("Tidak ditemukan", "text/plain", 404));
            if (tunda > 0ms)
                b.tunda = tunda;
            return b;
        }
        if (khusus)
            if (std::optional<Balasan> b = khusus(p))
                return b;
        Balasan b = p.aksi == kPenanda       ? Balasan::json(Json{{"ok", true}})
                    : skrip.contains(p.aksi) ? skrip.value(p.aksi)
                                             : Balasan::json(lainRingkas ? contohRingkas(p.aksi) : contoh(p.aksi));
        if (tunda > 0ms)
            b.tunda = tunda;
        return b;
    }

    Json contohRingkas(const QString& aksi)
    {
        // The user's profile holds lists of permissions and pages, no rows: cut, it would hide controls.
        if (aksi == QLatin1String("profil-saya"))
            return contoh(aksi);
        if (auto t = timpa.constFind(aksi); t != timpa.constEnd())
            return potongLarik(*t);
        auto it = ringkas.find(aksi);
        if (it == ringkas.end())
            it = ringkas.insert(aksi, potongLarik(contoh(aksi)));
        return *it;
    }

    // Good replies of the target under test that differ from the samples (a record in another status).
    QHash<QString, Json> timpa;
    // For a further reach (sapu_jangkau.h): its good replies, and the permissions (the caller puts back those it
    // found).
    void pasangStatus(const Sasaran& s)
    {
        timpa.clear();
        if (!s.jangkauan())
            return;
        // The user's permissions as the sample profile gives them (the profile screen swept with hostile replies
        // may have left others), so that the controls they show are there to press.
        const Json profil = contoh(QStringLiteral("profil-saya"));
        QStringList izin;
        for (const Json& k : json::larik(profil, "izin"))
            izin << json::teks(k);
        layanan->izin().setKunci(izin);
        for (const jangkau::Status& st : jangkau::daftarStatus())
            if (!s.status.isEmpty() && st.pola == s.pola && st.nama == s.status && st.tab == s.tab)
                timpa.insert(st.aksi, jangkau::terapkan(fixture.value(st.aksi), st));
    }

    Json contoh(const QString& aksi) const
    {
        if (auto t = timpa.constFind(aksi); t != timpa.constEnd())
            return *t;
        auto it = fixture.constFind(aksi);
        return it != fixture.constEnd() ? *it : *json::parse(std::string_view(kTanpaData));
    }

    // Exchanges the server holds back on purpose while the sweep waits for the page to settle (a write whose answer
    // comes only after the reopened screen was looked at).
    int kirimanDitahan = 0;

    bool sibuk() const
    {
        // An exchange still on its way (a trickling answer, say) holds what started it: a write's key, a button.
        // Those the sweep holds back on purpose (kirimanDitahan) are not waited for.
        if (env.api->kirimanBerjalan() > kirimanDitahan)
            return true;
        for (Spinner* s : jendela.findChildren<Spinner*>())
            if (s->isVisible())
                return true;
        for (HalamanDaftar* hd : jendela.findChildren<HalamanDaftar*>())
            if (hd->isVisible() && hd->memuat())
                return true;
        for (TombolMemuat* t : jendela.findChildren<TombolMemuat*>())
            if (t->isVisible() && t->memuat())
                return true;
        // A preview asks again a short while after the form it shows changed (filled from a reply, say), seen or
        // not: until then the screen has not loaded everything.
        QList<PratinjauPdf*> pratinjau = jendela.findChildren<PratinjauPdf*>();
        for (dialog_kit::Panel* p : dialog_kit::panelTerbuka()) {
            if (p->sibuk())
                return true;
            if (!jendela.isAncestorOf(p))
                pratinjau += p->findChildren<PratinjauPdf*>();
        }
        for (PratinjauPdf* p : pratinjau)
            if (p->jedaBerjalan() || p->memuat())
                return true;
        return false;
    }

    // Waits until nothing turns and no request came for hening; false when that never happens. With selesai, the
    // wait also ends (true) as soon as selesai() holds.
    bool tenang(std::chrono::milliseconds hening, std::chrono::milliseconds batas = 20s,
                const std::function<bool()>& selesai = {})
    {
        constexpr int kLihatSunyi = 8;
        QElapsedTimer total;
        total.start();
        // The quiet spell starts at the first look that finds nothing turning: on a loaded machine one wait can
        // outlast the spell, and what that wait handled (a reply drawn into the page) has queued work of its own
        // (showing and laying out the new widgets) that must still run before anyone looks at the page.
        // The spell also counts looks: on a machine so loaded that one look outlasts the spell, a request that a
        // click starts a few turns of the event loop later would otherwise be missed.
        QElapsedTimer sunyi;
        bool sunyiMulai = false;
        int lihatSunyi = 0;
        qsizetype n = env.server.permintaan().size();
        while (total.elapsed() < batas.count()) {
            if (selesai && selesai())
                return true;
            QTest::qWait(3);
            const qsizetype m = env.server.permintaan().size();
            if (m != n || sibuk()) {
                n = m;
                sunyiMulai = false;
            } else if (!sunyiMulai) {
                sunyi.start();
                sunyiMulai = true;
                lihatSunyi = 0;
            } else if (++lihatSunyi >= kLihatSunyi && sunyi.elapsed() >= hening.count()) {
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

    // Whether a list of the page shows rows.
    bool adaBaris() const
    {
        QWidget* h = halaman();
        if (!h)
            return false;
        for (DaftarKartu* d : h->findChildren<DaftarKartu*>())
            if (d->isVisible() && d->jumlah() > 0)
                return true;
        return false;
    }

    // The controls of the first row of the page's list, in a fixed order; with kartu, then the row's card (or a
    // part of it) that is itself the click target.
    QList<QWidget*> kontrolBarisPertama(bool kartu = true) const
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
            if (kartu) {
                QList<QWidget*> k = baris->findChildren<QWidget*>();
                k.prepend(baris);
                for (QWidget* w : k)
                    if (w->isVisible() && w->isEnabled() && !out.contains(w) && jangkau::dapatDiklik(w))
                        out.append(w);
            }
            break;
        }
        return out;
    }

    bool klik(int pembuka, std::chrono::milliseconds batas = 30s)
    {
        // A control's key may still be let go of by what the case before left (a page popped, an answer landed
        // late on a busy machine, where sixteen parts share the cores): the control is looked for again for a
        // while (batas).
        if (pembuka < 0)
            return false;
        QList<QWidget*> k = kontrolBarisPertama();
        QElapsedTimer t;
        t.start();
        while (pembuka >= k.size() && t.elapsed() < batas.count()) {
            QTest::qWait(20);
            k = kontrolBarisPertama();
        }
        if (pembuka >= k.size())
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
        return tenang(40ms, 60s); // a page settles within the minute, as in uji()
    }

    // The tab strip of the page shown (the first with more than one tab), or none.
    QTabBar* tabHalaman() const
    {
        QWidget* h = halaman();
        if (!h)
            return nullptr;
        for (QTabBar* t : h->findChildren<QTabBar*>())
            if (t->isVisible() && t->count() > 1)
                return t;
        return nullptr;
    }

    // Shows tab i of the page's tab strip, as a click on it would, and lets what it loads land; false when there is
    // no such tab to choose.
    bool pilihTab(int i)
    {
        if (i < 0)
            return true;
        QPointer<QTabBar> t = tabHalaman();
        if (!t || i >= t->count() || !t->isTabEnabled(i) || !t->isTabVisible(i))
            return false;
        t->setCurrentIndex(i);
        tenang(40ms);
        return t && t->currentIndex() == i;
    }

    // Opens s's route and chooses its tab; true when both went.
    bool bukaDasar(const Sasaran& s)
    {
        const bool jadi = bukaRute(s.lokasi);
        return s.tab < 0 ? jadi : pilihTab(s.tab);
    }

    // Whether a choice field under akar is empty while it offers options: a save that needs it cannot go.
    static bool adaPilihanKosong(QWidget* akar)
    {
        if (!akar)
            return false;
        for (QComboBox* c : akar->findChildren<QComboBox*>())
            if (c->isVisible() && c->isEnabled() && pilihanPertama(c) >= 0)
                return true;
        return false;
    }

    // The index of the first real option of an empty choice field (one that stands for a value, never the row that
    // stands for none), or -1 when the field has a choice or offers nothing.
    static int pilihanPertama(const QComboBox* c)
    {
        if (c->count() == 0 || (c->currentIndex() >= 0 && c->currentData().isValid()))
            return -1;
        for (int i = 0; i < c->count(); ++i)
            if (c->itemData(i).isValid())
                return i;
        return c->currentIndex() < 0 ? 0 : -1;
    }

    // Gives every empty choice field under akar its first real option, as a user picking one would; a field that an
    // earlier pick enables (a category's detail under its group) is picked in the next round. How many were picked.
    int isiPilihan(QWidget* akar)
    {
        QPointer<QWidget> a(akar);
        int n = 0;
        for (int putaran = 0; a && putaran < 4; ++putaran) {
            int kali = 0;
            for (QComboBox* c : a->findChildren<QComboBox*>()) {
                if (!c->isVisible() || !c->isEnabled())
                    continue;
                if (const int i = pilihanPertama(c); i >= 0) {
                    c->setCurrentIndex(i);
                    ++kali;
                }
            }
            if (kali == 0)
                break;
            n += kali;
            tenang(40ms);
        }
        return n;
    }

    // Opens a target with good replies; true when it settled.
    bool bukaSasaran(const Sasaran& s)
    {
        if (!bersihkan())
            return false;
        skrip.clear();
        tunda = 0ms;
        if (!bukaRute(s.lokasi))
            return false;
        if (s.pembuka >= 0) {
            if (!klik(s.pembuka))
                return false;
            return tenang(40ms);
        }
        return true;
    }

    // Opens s again as it stands (the scripted replies kept) without waiting for its own loads to settle: the
    // route, and when s is opened from the first row, that row's control once the route is quiet.
    bool bukaLagi(const Sasaran& s)
    {
        if (!bersihkan())
            return false;
        router->go(s.lokasi);
        if (s.pembuka >= 0) {
            if (!tenang(40ms))
                return false;
            klik(s.pembuka);
        }
        return true;
    }

    // The buttons of the page shown (not those of list rows past the first), in a fixed order.
    QList<QAbstractButton*> tombolHalaman() const
    {
        QList<QAbstractButton*> out;
        QWidget* h = halaman();
        if (!h)
            return out;
        for (QAbstractButton* b : h->findChildren<QAbstractButton*>()) {
            if (!b->isVisible() || !b->isEnabled())
                continue;
            bool barisLain = false;
            for (QWidget* p = b->parentWidget(); p && p != h; p = p->parentWidget()) {
                auto* d = qobject_cast<DaftarKartu*>(p);
                if (!d)
                    continue;
                QWidget* pertama = d->jumlah() > 0 ? d->widgetBaris(0) : nullptr;
                barisLain = !pertama || !pertama->isAncestorOf(b);
                break;
            }
            // Signing out would end the run's session.
            const QString teks = b->text() + b->objectName() + b->toolTip();
            if (barisLain || teks.contains(QLatin1String("Keluar")) || teks.contains(QLatin1String("keluar")))
                continue;
            out.append(b);
        }
        return out;
    }

    // Types the tables into every amount field under akar that was not typed into before.
    void periksaNominal(QWidget* akar, QStringList& salah)
    {
        if (!akar)
            return;
        QString formAngka; // the form of the first number field under akar
        for (KolomTeks* k : akar->findChildren<KolomTeks*>()) {
            if (!k->isVisible() || !k->isEnabled() || (k->lineEdit() && k->lineEdit()->isReadOnly()))
                continue;
            auto* rupiah = qobject_cast<KolomRupiah*>(k);
            auto* desimal = qobject_cast<KolomAngka*>(k);
            auto* bulat = qobject_cast<KolomBulat*>(k);
            if (!rupiah && !desimal && !bulat) {
                if (labelUang(k->label()))
                    salah << namaForm(k) + QStringLiteral(" \"") + k->label() +
                                 QStringLiteral("\": nominal diketik di kolom teks biasa, bukan kolom nominal kit");
                else if (k->lineEdit() && angka::labelHitungan(k->label()))
                    salah << namaForm(k) + QStringLiteral(" \"") + k->label() +
                                 QStringLiteral("\": angka diketik di kolom teks biasa, bukan kolom angka kit");
                continue;
            }
            const QString kunci = namaForm(k) + QLatin1Char('|') + k->label();
            if (formAngka.isEmpty())
                formAngka = namaForm(k);
            if (nominalDiuji.contains(kunci))
                continue;
            nominalDiuji.append(kunci);
            const QString galat = rupiah  ? ujiRupiah(rupiah)
                                  : bulat ? angka::ujiBulat(bulat)
                                          : angka::ujiDesimal(desimal);
            if (!galat.isEmpty())
                salah << kunci + QStringLiteral(": ") + galat;
        }
        // The form's save, once per form: what it writes is what its number fields show.
        if (formAngka.isEmpty() || simpanDiuji.contains(formAngka))
            return;
        simpanDiuji.insert(formAngka);
        const angka::Alat alat{[this]() -> const QList<TestServer::Permintaan>& { return env.server.permintaan(); },
                               [this](const TestServer::Permintaan& p) { return adalahTulisan(muatSasaran, p); },
                               [this] {
                                   tenang(40ms);
                               }};
        if (const QString galat = angka::ujiSimpan(akar, formAngka, alat); !galat.isEmpty())
            salah << galat;
    }

    QStringList nominalDiuji;
    QSet<QString> simpanDiuji; // forms whose save the number check pressed
    QStringList muatSasaran;   // the loads of the target the number check opens
};

Sapu::Sapu()
    : d(std::make_unique<Impl>())
{
    theme::pasangPadaAplikasi();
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
    r.push_back({kSalah, [this](const RuteCocok&) {
                     return new HalamanSalah(d->layanan->apiClient());
                 }});
    r.push_back({kDaftarSalah, [this](const RuteCocok&) {
                     return new DaftarSalah(*d->layanan);
                 }});
    for (Rute& x : jangkau::ruteSalah(*d->layanan))
        r.push_back(std::move(x));
    d->fixture.insert(jangkau::contohSalah());
    r.push_back(angka::ruteSalah(d->layanan->apiClient()));
    d->fixture.insert(QStringLiteral("daftar-sapu"),
                      *json::parse(std::string_view(R"({"ok": true, "data": [{"nama": "Kertas HVS"}]})")));
    d->fixture.insert(QStringLiteral("daftar-sapu-baris"),
                      *json::parse(std::string_view(
                          R"({"ok": true, "data": [{"no": "B-1", "nama": "Kertas HVS", "aktif": true}]})")));
    // No redirect: the sweep opens every page, guarded or not.
    d->router = std::make_unique<Router>(
        std::move(r), [](const QString& lokasi) { return lokasi; }, kKosong);
    auto* l = new QVBoxLayout(&d->jendela);
    l->setContentsMargins(0, 0, 0, 0);
    // The window keeps its size whatever its pages ask, so a page that asks more than the window is measured (and
    // named) instead of widening the window until its backing store cannot be made.
    l->setSizeConstraint(QLayout::SetNoConstraint);
    l->addWidget(d->router->tampilan());
    d->jendela.resize(kUkuranJendela);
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
        // KASORA_SAPU_RUTE=<pattern>: only the routes whose pattern it matches (a quick local look at a few).
        static const QRegularExpression hanyaRute(qEnvironmentVariable("KASORA_SAPU_RUTE"));
        if (!hanyaRute.pattern().isEmpty() && !hanyaRute.match(semua[i].pola).hasMatch())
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
        s.adaBaris = d->adaBaris();
        for (const std::string& k : d->kunci)
            s.kunci.insert(QString::fromStdString(k));
        out.push_back(s);

        // The controls of the first row that open a page or a sheet that loads something.
        const qsizetype nKontrol = d->kontrolBarisPertama(false).size();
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
            t.adaBaris = d->router->kedalaman() > kedalaman && d->adaBaris();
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

namespace {
QWidget* wadahSasaran(const Sasaran& s, QWidget* halaman);

// Which checkable controls (check boxes, switches, checkable buttons and chips) are pressed: on a route as it
// stands they are left to a reach of their own, which presses them only.
enum class Centang { Lewati, Juga, Saja };

// Whether a click cannot reach w: it or a parent below akar lets the mouse through (a chip shown read-only).
bool tembusMouse(const QWidget* w, const QWidget* akar)
{
    for (const QWidget* p = w; p && p != akar; p = p->parentWidget())
        if (p->testAttribute(Qt::WA_TransparentForMouseEvents))
            return true;
    return false;
}

// The controls a user may press in akar, in a fixed order: every enabled button outside its lists (the back
// arrow aside) and, of each list, the buttons of its first row and the row itself when it opens something. With
// nonaktif the disabled ones too, so that a control keeps its place while another is disabled (two controls may
// bear the same name). With semuaBaris those of every row shown (a page whose body is a list of parts of one
// record, such as its header, its status block and its lines). centang says what becomes of checkable controls.
QList<QWidget*> kontrolAksi(QWidget* akar, bool nonaktif = false, bool semuaBaris = false,
                            Centang centang = Centang::Lewati)
{
    QList<QWidget*> out;
    if (!akar)
        return out;
    for (QWidget* w : akar->findChildren<QWidget*>()) {
        if (!w->isVisible() || (!nonaktif && !w->isEnabled()) || w->objectName() == QLatin1String("appBarKembali"))
            continue;
        DaftarKartu* daftar = nullptr;
        for (QWidget* p = w->parentWidget(); p && p != akar; p = p->parentWidget())
            if (auto* d = qobject_cast<DaftarKartu*>(p)) {
                daftar = d;
                break;
            }
        auto* b = qobject_cast<QAbstractButton*>(w);
        // Chips, segments and check boxes mostly pick what is shown; a chip or box that writes is pressed by the
        // reach that presses them (and by the reaches into other states).
        const bool dicentang = b && b->isCheckable();
        if (dicentang && (centang == Centang::Lewati || tembusMouse(w, akar)))
            continue;
        if (!dicentang && centang == Centang::Saja)
            continue;
        const bool tombol = b != nullptr;
        if (!daftar) {
            if (tombol)
                out.append(w);
            continue;
        }
        QWidget* pertama = daftar->widgetBaris(0);
        if (!semuaBaris && (!pertama || !(pertama == w || pertama->isAncestorOf(w))))
            continue;
        if (tombol || jangkau::dapatDiklik(w))
            out.append(w);
    }
    return out;
}
} // namespace

std::vector<Sasaran> Sapu::temukanJangkauan(int bagian, int bagianDari)
{
    std::vector<Sasaran> out;
    const std::vector<Rute> semua = rute::daftar(*d->layanan);
    for (std::size_t i = 0; i < semua.size(); ++i) {
        if (bagianDari > 1 && static_cast<int>(i % static_cast<std::size_t>(bagianDari)) != bagian)
            continue;
        // KASORA_SAPU_RUTE=<pattern>, as for the targets.
        static const QRegularExpression hanyaRute(qEnvironmentVariable("KASORA_SAPU_RUTE"));
        if (!hanyaRute.pattern().isEmpty() && !hanyaRute.match(semua[i].pola).hasMatch())
            continue;
        QStringList bagianJalur = semua[i].pola.split(QLatin1Char('/'));
        for (QString& b : bagianJalur)
            if (b.startsWith(QLatin1Char(':')))
                b = QStringLiteral("1");
        for (Sasaran& t : jangkauan(semua[i].pola, bagianJalur.join(QLatin1Char('/'))))
            out.push_back(std::move(t));
    }
    return out;
}

std::vector<Sasaran> Sapu::jangkauan(const QString& pola, const QString& lokasi)
{
    Sasaran dasar;
    dasar.pola = pola;
    dasar.lokasi = lokasi;
    dasar.jenis = QStringLiteral("rute");
    std::vector<Sasaran> calon;
    if (jangkau::persiapanUntuk(pola)) {
        Sasaran t = dasar;
        t.persiapan = true;
        calon.push_back(t);
    }
    d->bersihkan();
    d->skrip.clear();
    d->timpa.clear();
    // The tabs of the page's tab strip besides the one shown first, each with its controls and its list's first
    // row; and the checkable controls of the route as it stands.
    // A page that never falls quiet (one that polls) is left as it stands: each opening would wait a minute.
    std::vector<int> tab;
    if (d->bukaRute(lokasi)) {
        tab.push_back(-1);
        if (QTabBar* t = d->tabHalaman())
            for (int i = 0; i < t->count(); ++i)
                if (i != t->currentIndex() && t->isTabEnabled(i) && t->isTabVisible(i))
                    tab.push_back(i);
        if (!kontrolAksi(d->halaman(), false, false, Centang::Saja).isEmpty()) {
            Sasaran t = dasar;
            t.centang = true;
            calon.push_back(t);
        }
    }
    // Per tab: the first row's card when the card itself opens something (first as the samples show it), and what
    // the first row's other controls open: a sheet with an empty choice field (a save that needs a choice), and on
    // a tab not shown first, each sheet or page that loads something (one per kind and set of loads). What opens
    // the first row's record, for its statuses: its card, else the first of its controls that opens a sheet or a
    // page (a tile whose click is its own signal).
    std::map<int, Sasaran> kartu;
    std::vector<Sasaran> dibuka;
    for (const int t : tab) {
        Sasaran dt = dasar;
        dt.tab = t;
        if (t >= 0) {
            if (!d->bersihkan())
                continue;
            d->bukaRute(lokasi);
            if (!d->pilihTab(t))
                continue;
            calon.push_back(dt);
        }
        const qsizetype tanpaKartu = d->kontrolBarisPertama(false).size();
        if (d->kontrolBarisPertama().size() > tanpaKartu) {
            Sasaran k = dt;
            k.pembuka = static_cast<int>(tanpaKartu);
            k.kartu = true;
            kartu.emplace(t, k);
            calon.push_back(k);
        }
        for (int j = 0; j < tanpaKartu; ++j) {
            if (!d->bersihkan())
                break;
            d->bukaRute(lokasi);
            if (!d->pilihTab(t))
                break;
            const int kedalaman = d->router->kedalaman();
            const qsizetype sebelum = d->env.server.permintaan().size();
            if (!d->klik(j))
                continue;
            d->tenang(40ms);
            Sasaran r = dt;
            r.pembuka = j;
            r.aksi = d->aksiSejak(sebelum);
            if (d->router->kedalaman() > kedalaman)
                r.jenis = QStringLiteral("halaman");
            else if (!dialog_kit::panelTerbuka().isEmpty())
                r.jenis = QStringLiteral("lembar");
            else
                continue;
            if (!kartu.contains(t))
                kartu.emplace(t, r);
            r.pilih = r.jenis == QLatin1String("lembar") && Impl::adaPilihanKosong(dialog_kit::panelTerbuka().last());
            if (!r.pilih && (t < 0 || r.aksi.isEmpty()))
                continue;
            const bool sudah = std::any_of(dibuka.begin(), dibuka.end(), [&r](const Sasaran& o) {
                return o.tab == r.tab && o.jenis == r.jenis && o.pilih == r.pilih && o.aksi == r.aksi;
            });
            if (sudah)
                continue;
            dibuka.push_back(r);
            calon.push_back(r);
        }
    }
    for (const jangkau::Status& st : jangkau::daftarStatus()) {
        if (st.pola != pola)
            continue;
        Sasaran t = dasar;
        t.tab = st.tab;
        if (st.kartu) {
            const auto k = kartu.find(st.tab);
            if (k == kartu.end())
                continue;
            t = k->second;
        }
        t.status = st.nama;
        calon.push_back(t);
    }
    // Each is opened once with its replies to learn what it loads (those are no writes) and what it is.
    const QStringList izinAwal = d->layanan->izin().kunci();
    std::vector<Sasaran> out;
    for (Sasaran t : calon) {
        if (!d->bersihkan())
            continue;
        d->pasangStatus(t);
        const qsizetype awal = d->env.server.permintaan().size();
        if (!d->bukaDasar(t) && t.tab >= 0)
            continue;
        if (t.pembuka >= 0) {
            const int kedalaman = d->router->kedalaman();
            if (!d->klik(t.pembuka))
                continue;
            d->tenang(40ms);
            if (d->router->kedalaman() > kedalaman)
                t.jenis = QStringLiteral("halaman");
            else if (!dialog_kit::panelTerbuka().isEmpty())
                t.jenis = QStringLiteral("lembar");
            else
                continue; // the card opens nothing here
        }
        if (t.persiapan) {
            const jangkau::Persiapan* p = jangkau::persiapanUntuk(t.pola);
            if (p && jangkau::siapkan(*p, wadahSasaran(t, d->halaman())))
                d->tenang(40ms);
        }
        // What picking a choice loads (the options of a field that depends on it) is a load too.
        if (t.pilih && d->isiPilihan(wadahSasaran(t, d->halaman())) == 0)
            continue;
        t.aksi = d->aksiSejak(awal);
        out.push_back(t);
    }
    d->timpa.clear();
    d->layanan->izin().setKunci(izinAwal);
    d->bersihkan();
    return out;
}

std::vector<Sasaran> Sapu::jangkauanCentang(const std::vector<Sasaran>& semua)
{
    std::vector<Sasaran> out;
    for (const Sasaran& s : semua) {
        // A route's own checkable controls are found with its other reaches (jangkauan()).
        if (s.pembuka < 0 || s.jangkauan() || !d->bukaSasaran(s))
            continue;
        if (kontrolAksi(wadahSasaran(s, d->halaman()), false, false, Centang::Saja).isEmpty())
            continue;
        Sasaran t = s;
        t.centang = true;
        out.push_back(t);
    }
    d->bersihkan();
    return out;
}

QString Sapu::uji(const Sasaran& s, const QString& aksi, const Varian& v)
{
    if (!d->bersihkan())
        return QStringLiteral("halaman sebelumnya tidak tertutup");
    d->skrip.clear();
    d->berkas.reset();
    d->tunda = 0ms;
    d->lainRingkas = true;
    const ApiClient::Opsi opsiAwal = d->env.api->opsi();
    if (v.batasTotal > 0ms) {
        ApiClient::Opsi o = opsiAwal;
        o.batasTotal = v.batasTotal;
        d->env.api->setOpsi(o);
    }
    const auto selesai = qScopeGuard([this, opsiAwal] {
        d->lainRingkas = false;
        d->env.api->setOpsi(opsiAwal);
    });
    const int lemparAwal = jumlahLemparan();
    auto* host = MessageBarHost::dari(&d->jendela);
    const auto pasang = [this, &aksi, &v] {
        if (v.keBerkas) {
            d->berkas = v.balasan;
            return;
        }
        d->skrip.insert(aksi, v.balasan);
        if (v.tolakan && kCadangan.contains(aksi))
            d->skrip.insert(kCadangan.value(aksi), v.balasan);
    };
    if (s.pembuka < 0) {
        pasang();
        d->router->go(s.lokasi);
    } else {
        if (!d->bukaRute(s.lokasi))
            return QStringLiteral("rute dasar tidak tenang");
        host->bersihkan();
        pasang();
        if (!d->klik(s.pembuka))
            return QStringLiteral("kontrol baris pertama tidak ditemukan");
    }
    // A page that never settles shows as one within the minute. The 10,000-row replies get five: parsing and
    // drawing one takes about 10 s under the sanitizers on a quiet machine, and over a minute was seen on a CI
    // machine running the other sweep parts beside it.
    const bool tenang = d->tenang(v.menungguBatas ? 800ms : 40ms, v.besar ? 300s : 60s);
    QString salah;
    const int lebar = std::max(d->jendela.layout()->minimumSize().width(), d->router->tampilan()->width());
    if (!tenang)
        salah = QStringLiteral("tidak selesai memuat (macet)");
    else if (lebar > kUkuranJendela.width()) {
        // A text laid out whole in one line (not cut, or without a place to wrap) widens the page past the window.
        salah = QStringLiteral("halaman meminta lebar %1 px, jendela %2 px: teks tidak dipotong atau tidak bisa "
                               "dibungkus di %3")
                    .arg(lebar)
                    .arg(kUkuranJendela.width())
                    .arg(penyebabLebar(d->router->tampilan(), kUkuranJendela.width()));
    } else if (jumlahLemparan() != lemparAwal)
        salah = QStringLiteral("pengecualian dilempar: ") + lemparanTerakhir();
    else if (const QString panjang = labelTakDipotong(d->router->tampilan()); !panjang.isEmpty())
        salah = QStringLiteral("teks server tidak dipotong di ") + panjang;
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
        if (salah.isEmpty() && v.tolakan && s.adaBaris && host->terlihat().isEmpty())
            salah = periksaTolakan(d->halaman());
        if (salah.isEmpty() && v.tanpaPengenal && s.pembuka < 0)
            salah = tekanTanpaPengenal(s, aksi, v);
    }
    if (salah.isEmpty() && tenang && v.benderaSetia)
        salah = bandingkanCentang(s);
    d->skrip.clear();
    d->berkas.reset();
    // A large reply kept for offline reading is dropped, so that the cases after it do not read and write it again.
    if (v.besar)
        d->env.prefs->hapusBerawalan(QStringLiteral("cache_"));
    return salah;
}

namespace {
QString namaKontrol(QWidget* w);

// The checked state of every check box, switch and checkable button shown on the page and its open panels, in the
// order they were made, each with its name.
QList<QPair<QString, bool>> keadaanCentang(QWidget* halaman)
{
    QList<QWidget*> akar{halaman};
    for (dialog_kit::Panel* p : dialog_kit::panelTerbuka())
        akar << p;
    QList<QPair<QString, bool>> out;
    for (QWidget* a : akar) {
        if (!a)
            continue;
        for (QAbstractButton* b : a->findChildren<QAbstractButton*>())
            if (b->isCheckable() && b->isVisible())
                out.append({namaKontrol(b), b->isChecked()});
    }
    return out;
}
} // namespace

QString Sapu::bandingkanCentang(const Sasaran& s)
{
    const auto dibaca = keadaanCentang(d->halaman());
    // The same target with every reply good (flags as true and false).
    if (!d->bukaSasaran(s) && !d->bukaSasaran(s))
        return QStringLiteral("tidak tenang saat dibuka dengan balasan baik");
    if (s.jenis == QLatin1String("lembar")) {
        QElapsedTimer t;
        t.start();
        while (dialog_kit::panelTerbuka().isEmpty() && t.elapsed() < 3000)
            QTest::qWait(10);
    }
    const auto baik = keadaanCentang(d->halaman());
    if (dibaca.size() != baik.size())
        return QStringLiteral("bendera yang ditulis lain menampilkan %1 kotak centang, true/false %2")
            .arg(dibaca.size())
            .arg(baik.size());
    for (qsizetype i = 0; i < baik.size(); ++i)
        if (dibaca[i].second != baik[i].second)
            return QStringLiteral("\"%1\" %2 untuk bendera yang ditulis lain, %3 untuk true/false")
                .arg(baik[i].first, dibaca[i].second ? u"tercentang"_s : u"tidak tercentang"_s,
                     baik[i].second ? u"tercentang"_s : u"tidak tercentang"_s);
    return {};
}

QString Sapu::tekanTanpaPengenal(const Sasaran& s, const QString& aksi, const Varian& v)
{
    // Every control of the first row left usable is pressed, each on the list opened afresh with the same rows, its
    // questions answered yes and its pickers given a picture: no write may name an identifier without a value (the
    // first row may belong to another list of the page, whose rows keep theirs).
    if (d->gambarUnggah.isEmpty()) {
        d->gambarUnggah = d->env.rumah.akar() + QStringLiteral("/unggah.png");
        QImage gambar(8, 8, QImage::Format_RGB32);
        gambar.fill(Qt::darkCyan);
        gambar.save(d->gambarUnggah, "PNG");
    }
    QStringList gagal;
    const qsizetype jumlah = d->kontrolBarisPertama(false).size();
    for (qsizetype i = 0; i < jumlah; ++i) {
        if (i > 0) {
            if (!d->bersihkan())
                break;
            d->skrip.insert(aksi, v.balasan);
            d->bukaRute(s.lokasi);
        }
        const QList<QWidget*> k = d->kontrolBarisPertama(false);
        if (i >= k.size())
            break;
        QWidget* w = k[i];
        const QString nama = namaKontrol(w);
        dialog_kit::bersihkanJawaban();
        for (int j = 0; j < 3; ++j) {
            dialog_kit::setNextAnswer(true);
            dialog_kit::setNextFileName(d->gambarUnggah);
        }
        const qsizetype awal = d->env.server.permintaan().size();
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            b->click();
        else
            QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        d->tenang(40ms);
        const auto& p = d->env.server.permintaan();
        for (qsizetype j = awal; j < p.size(); ++j)
            if (adalahTulisan(s.aksi, p[j]) && adaPengenalKosong(p[j].isi))
                gagal << QStringLiteral("\"%1\" pada baris tanpa pengenal mengirim %2 %3")
                             .arg(nama, p[j].aksi, QString::fromUtf8(p[j].isi.left(120)));
        dialog_kit::bersihkanJawaban();
    }
    return gagal.join(QLatin1Char('\n'));
}

QString Sapu::ujiNominal(const Sasaran& s)
{
    // A document is never handed to another program, and a print dialog is closed unanswered.
    dokumen_lokal::setPembuka([](const QUrl&) { return true; });
    const auto tutupDialog = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dlg = qobject_cast<QDialog*>(w); dlg && dlg->isVisible())
                dlg->reject();
    };
    QStringList salah;
    d->muatSasaran = s.aksi;
    if (!d->bukaSasaran(s))
        return QStringLiteral("tidak tenang saat dibuka");
    d->periksaNominal(d->halaman(), salah);
    for (dialog_kit::Panel* p : dialog_kit::panelTerbuka())
        d->periksaNominal(p, salah);
    const qsizetype jumlahTombol = d->tombolHalaman().size();
    for (qsizetype j = 0; j < jumlahTombol; ++j) {
        // A screen that hangs is the hostile replies' finding; on a loaded machine an opening can outlast the
        // wait once, so it is given a second try.
        if (!d->bukaSasaran(s) && !d->bukaSasaran(s))
            return QStringLiteral("tidak tenang saat dibuka ulang");
        const QList<QAbstractButton*> tombol = d->tombolHalaman();
        if (j >= tombol.size())
            break;
        QPointer<QWidget> sebelum = d->halaman();
        dialog_kit::setNextFileName(QString()); // a picker is cancelled at once
        tombol[j]->click();
        d->tenang(40ms);
        tutupDialog();
        if (d->halaman() != sebelum)
            d->periksaNominal(d->halaman(), salah);
        for (dialog_kit::Panel* p : dialog_kit::panelTerbuka())
            d->periksaNominal(p, salah);
    }
    d->bersihkan();
    dokumen_lokal::setPembuka(nullptr);
    return salah.join(QLatin1Char('\n'));
}

namespace {
QStringList teksTerlihat(QWidget* akar);

// Loads whose failure a screen keeps to itself on purpose, each with why: the check of loads refused after a good
// one leaves them out.
// Keyed by the action, or by "<route pattern>><action>" where only that screen keeps it to itself.
const QHash<QString, QString> kDiamDisengaja = {
    // The dashboard greets with the name it has; a refused profile is said on the profile screen.
    {QStringLiteral("/dashboard>profil-saya"), QStringLiteral("sapaan dasbor")},
    // The unread count is taken only from a good reply; a refused one leaves the badge as it was.
    {QStringLiteral("jumlah-pesan-belum-dibaca"), QStringLiteral("lencana pesan belum dibaca")},
    // The approval inbox's optional queues: a user without the right is refused them, and sees them empty.
    {QStringLiteral("daftar-antrean-approval"), QStringLiteral("antrean opsional kotak approval")},
    {QStringLiteral("daftar-antrean-pelepasan"), QStringLiteral("antrean opsional kotak approval")},
    {QStringLiteral("daftar-menunggu-verifikasi-bukti"), QStringLiteral("antrean opsional kotak approval")},
};
} // namespace

QString Sapu::ujiGagalSetelahBaik(const Sasaran& s)
{
    d->skrip.clear();
    d->tunda = 0ms;
    QStringList gagal;
    MessageBarHost* host = MessageBarHost::dari(&d->jendela);
    auto buka = [&] {
        return d->bukaLagi(s);
    };
    // KASORA_SAPU_GAGAL_LEWATI: "<target>><action>" pairs ("|"-separated) whose silence is a known fault being fixed.
    const QStringList lewati = qEnvironmentVariable("KASORA_SAPU_GAGAL_LEWATI").split(u'|', Qt::SkipEmptyParts);
    for (const QString& aksi : s.aksi) {
        if (kDiamDisengaja.contains(aksi) || kDiamDisengaja.contains(s.pola + u'>' + aksi))
            continue;
        if (lewati.contains(s.nama() + u'>' + aksi)) {
            qWarning().noquote() << "gagal setelah berhasil dilewati (kesalahan yang diketahui):" << s.nama() << aksi;
            continue;
        }
        if (!buka() || !d->tenang(40ms)) {
            // A page that polls never falls quiet: its loads cannot be told apart, so it is left out here.
            qInfo().noquote() << "tidak tenang, gagal setelah berhasil dilewati:" << s.nama();
            break;
        }
        // The screen stands with good replies; now the server refuses this one load, with a text of its own, as the
        // screen is opened again.
        const QString tanda = u"Galat uji sapu untuk "_s + aksi;
        Json tolak = Json::object();
        tolak["ok"] = false;
        tolak["error"] = tanda.toStdString();
        d->skrip.insert(aksi, Balasan::json(tolak));
        if (kCadangan.contains(aksi))
            d->skrip.insert(kCadangan.value(aksi), Balasan::json(tolak));
        QStringList bar;
        const auto sambungan = QObject::connect(host, &MessageBarHost::ditampilkan, host,
                                                [&bar](const QString& t, const QColor&) { bar << t; });
        // The error (its text, a banner, a bar) on the page or its open panels. With ketat (after a button was
        // pressed, which may show bars of its own) only a bar that carries the refusal's text counts.
        const auto adaGalat = [&](bool ketat) {
            for (const MessageBarHost::Bar& b : host->terlihat())
                bar << b.teks;
            bool ada =
                std::any_of(bar.cbegin(), bar.cend(), [&](const QString& t) { return !ketat || t.contains(tanda); });
            QList<QWidget*> akar{d->halaman()};
            for (dialog_kit::Panel* p : dialog_kit::panelTerbuka()) {
                akar << p;
                ada = ada || (p->banner() && p->banner()->isVisible() && !p->banner()->kosong());
            }
            for (QWidget* a : akar) {
                if (ada || !a)
                    break;
                // A banner on a tab not shown now (not hidden itself) says so where its list is used.
                for (ErrorBanner* b : a->findChildren<ErrorBanner*>())
                    ada = ada || (!b->isHidden() && !b->kosong());
                // The refusal's own text in a label: shown, or shown where it is used (a tab or a mode of the form
                // not chosen now).
                for (QLabel* l : a->findChildren<QLabel*>())
                    ada = ada || l->text().contains(tanda);
            }
            return ada;
        };
        const int sebelum = d->env.server.jumlah(aksi);
        const bool tenang = buka() && d->tenang(40ms);
        if (!tenang || d->env.server.jumlah(aksi) == sebelum) {
            // A page that stops settling once a load fails is reported by the hostile replies; a list loaded once
            // for the whole run is not asked again, so nothing could fail.
            QObject::disconnect(sambungan);
            d->skrip.clear();
            continue;
        }
        bool terlihat = adaGalat(false);
        QStringList tampil;
        for (const QString& t : teksTerlihat(d->halaman()))
            if (tampil.size() < 6 && !t.trimmed().isEmpty())
                tampil << t.left(40);
        // A list loaded for a form or a sheet (choices, suggestions) says so where it is used: each button of the
        // page is pressed in turn, the refusal still standing, and the sheet or page it opens may say it.
        dokumen_lokal::setPembuka([](const QUrl&) { return true; }); // no document is handed to another program
        const qsizetype jumlahTombol = terlihat ? 0 : d->tombolHalaman().size();
        for (qsizetype j = 0; j < jumlahTombol && !terlihat; ++j) {
            if (!buka() || !d->tenang(40ms))
                break;
            const QList<QAbstractButton*> tombol = d->tombolHalaman();
            if (j >= tombol.size())
                break;
            dialog_kit::setNextFileName(QString()); // a picker is cancelled at once
            bar.clear();
            tombol[j]->click();
            d->tenang(40ms);
            terlihat = adaGalat(true);
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* dlg = qobject_cast<QDialog*>(w); dlg && dlg->isVisible())
                    dlg->reject();
        }
        dokumen_lokal::setPembuka(nullptr);
        QObject::disconnect(sambungan);
        d->skrip.clear();
        if (!terlihat)
            gagal << aksi +
                         u": gagal setelah balasan yang baik, tetapi tidak ada pesan galat yang terlihat (tampil: "_s +
                         tampil.join(u" | "_s) + u')';
    }
    d->skrip.clear();
    d->bersihkan();
    return gagal.join(u"\n"_s);
}

QString Sapu::ujiGeometri(const Sasaran& s)
{
    if (!d->bukaSasaran(s))
        return QStringLiteral("tidak tenang saat dibuka");
    const QString salah = sapu_geometri::periksa(&d->jendela, *d->layanan, *d->router);
    d->bersihkan();
    return salah;
}

QStringList Sapu::kolomNominalDiuji() const
{
    return d->nominalDiuji;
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

// ---- one click, one write; the newest load wins ----
namespace {

// How long a write waits for its answer in the check of the double press.
constexpr auto kTulisLambat = 400ms;
// The client's time-outs in the one-click check, where a write's answer is held back: far longer than reopening a
// screen takes.
constexpr auto kTahanTerlama = 120000ms;
// Loads started by a press wait a little too, so that a sheet opened after a load can be asked for twice.
constexpr auto kBacaLambat = 100ms;
// The older of two overlapping loads answers this late.
constexpr auto kMuatLama = 300ms;

// The widget whose controls the check presses: the open sheet of a sheet target, else the page.
QWidget* wadahSasaran(const Sasaran& s, QWidget* halaman)
{
    if (s.jenis == QLatin1String("lembar")) {
        const QList<dialog_kit::Panel*> p = dialog_kit::panelTerbuka();
        return p.isEmpty() ? nullptr : p.last();
    }
    return halaman;
}

QString namaKontrol(QWidget* w)
{
    QString teks;
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        teks = b->text().isEmpty() ? b->toolTip() : b->text();
    if (teks.isEmpty())
        teks = w->objectName();
    if (teks.isEmpty())
        teks = QString::fromLatin1(w->metaObject()->className());
    return teks;
}

void tekan(QWidget* w)
{
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->click(); // does nothing on a disabled button, as for a user
    else if (w->isEnabled())
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// Every text the user sees in akar (labels, buttons, fields).
QStringList teksTerlihat(QWidget* akar)
{
    QStringList out;
    if (!akar)
        return out;
    for (QWidget* w : akar->findChildren<QWidget*>()) {
        if (!w->isVisible())
            continue;
        if (auto* l = qobject_cast<QLabel*>(w))
            out << l->text();
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            out << b->text();
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            out << e->text();
        else if (auto* t = qobject_cast<QPlainTextEdit*>(w))
            out << t->toPlainText();
        else if (auto* c = qobject_cast<QComboBox*>(w))
            out << c->currentText();
    }
    return out;
}

void kumpulkanTeks(const Json& v, std::set<std::string>& out)
{
    if (v.is_string())
        out.insert(v.get_ref<const std::string&>());
    else if (v.is_structured())
        for (const Json& x : v)
            kumpulkanTeks(x, out);
}

// v with every text equal to dari replaced by ke, at any depth.
Json gantiTeks(const Json& v, const std::string& dari, const Json& ke)
{
    if (v.is_string())
        return v.get_ref<const std::string&>() == dari ? ke : v;
    if (v.is_object()) {
        Json out = Json::object();
        for (const auto& [k, x] : v.items())
            out[k] = gantiTeks(x, dari, ke);
        return out;
    }
    if (v.is_array()) {
        Json out = Json::array();
        for (const Json& x : v)
            out.push_back(gantiTeks(x, dari, ke));
        return out;
    }
    return v;
}

// A text of contoh that the screen shows as it came, the longest first; empty when none is shown.
std::string teksPenanda(const Json& contoh, const QStringList& terlihat)
{
    std::set<std::string> calon;
    kumpulkanTeks(contoh, calon);
    std::string pilihan;
    for (const std::string& t : calon) {
        if (t.size() < 4 || t.size() <= pilihan.size())
            continue;
        const QString q = QString::fromStdString(t);
        bool angka = false;
        (void)q.toDouble(&angka);
        if (angka)
            continue;
        for (const QString& l : terlihat)
            if (l.contains(q)) {
                pilihan = t;
                break;
            }
    }
    return pilihan;
}

} // namespace

QString Sapu::ujiSatuKlik(const Sasaran& s)
{
    d->skrip.clear();
    d->tunda = 0ms;
    const QStringList izinAwal = d->layanan->izin().kunci();
    d->pasangStatus(s);
    // A further reach presses what its state shows, the same for one row of each list as for seven.
    d->lainRingkas = s.jangkauan();
    // Checkable controls: pressed by the reaches (only them by their own), left out of a route as it stands.
    const Centang centang = s.centang ? Centang::Saja : s.jangkauan() ? Centang::Juga : Centang::Lewati;
    // A record's page reached in a status (or through its card) is often one list of its parts: every row counts.
    const bool semuaBaris = s.kartu || !s.status.isEmpty();
    const auto lepasStatus = qScopeGuard([this, izinAwal] {
        d->timpa.clear();
        d->layanan->izin().setKunci(izinAwal);
        d->lainRingkas = false;
    });
    // Rows that a picked file or a typed search shows: the user does that first on every opening.
    bool tanpaBaris = false;
    const auto siapkan = [&](bool periksa) {
        if (!s.persiapan)
            return;
        // The rows bring controls of their own.
        const qsizetype sebelum = kontrolAksi(wadahSasaran(s, d->halaman()), false, false, centang).size();
        const jangkau::Persiapan* p = jangkau::persiapanUntuk(s.pola);
        const bool jadi = p && jangkau::siapkan(*p, wadahSasaran(s, d->halaman())) && d->tenang(40ms);
        if (periksa && (!jadi || kontrolAksi(wadahSasaran(s, d->halaman()), false, false, centang).size() <= sebelum))
            tanpaBaris = true;
    };
    if (d->gambarUnggah.isEmpty()) {
        d->gambarUnggah = d->env.rumah.akar() + QStringLiteral("/unggah.png");
        QImage gambar(8, 8, QImage::Format_RGB32);
        gambar.fill(Qt::darkCyan);
        gambar.save(d->gambarUnggah, "PNG");
    }
    const QStringList muat = s.aksi;
    auto tulisan = [&muat](const TestServer::Permintaan& p) {
        return adalahTulisan(muat, p);
    };
    bool lambat = false;
    // The next write's answer is held back (see the press after reopening).
    bool tahanPertama = false;
    d->khusus = [&](const TestServer::Permintaan& p) -> std::optional<Balasan> {
        if (tahanPertama && tulisan(p)) {
            tahanPertama = false;
            Balasan b = d->skrip.value(p.aksi, Balasan::json(d->contoh(p.aksi)));
            b.perilaku = Balasan::Perilaku::Tahan;
            return b;
        }
        if (!lambat)
            return std::nullopt;
        Balasan b =
            d->skrip.value(p.aksi, Balasan::json(d->lainRingkas ? d->contohRingkas(p.aksi) : d->contoh(p.aksi)));
        // A row read from a file that was written goes for the whole run (a statement's line marked recorded): the
        // double press is refused, so that the row is still there to be pressed again after reopening.
        if (s.persiapan && tulisan(p))
            b = Balasan::json(Json{{"ok", false}, {"error", "Ditolak oleh sapu"}});
        b.tunda = tulisan(p) ? kTulisLambat : kBacaLambat;
        return b;
    };
    struct Tulisan {
        QString aksi;
        QByteArray isi;
        qint64 waktu;
    };
    auto tulisanSejak = [&](qsizetype awal) {
        std::vector<Tulisan> out;
        const auto& p = d->env.server.permintaan();
        for (qsizetype i = awal; i < p.size(); ++i)
            if (tulisan(p[i]))
                out.push_back({p[i].aksi, p[i].isi, p[i].waktuMs});
        return out;
    };
    // Waits until the writes sent since awal have had their answers and the screen is quiet.
    auto tungguTulisan = [&](qsizetype awal) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 3000) {
            const auto w = tulisanSejak(awal);
            const qsizetype n = d->env.server.permintaan().size();
            QTest::qWait(static_cast<int>(w.empty() ? 60 : kTulisLambat.count() + 60));
            if (d->env.server.permintaan().size() == n)
                break;
        }
        d->tenang(40ms);
    };
    auto buka = [&]() -> QWidget* {
        lambat = false;
        if (!d->bersihkan())
            return nullptr;
        // A page that polls never falls quiet; its controls are pressed all the same.
        if (!d->bukaDasar(s) && s.tab >= 0)
            return nullptr;
        if (s.pembuka >= 0) {
            const int kedalaman = d->router->kedalaman();
            if (!d->klik(s.pembuka))
                return nullptr;
            d->tenang(40ms);
            QElapsedTimer t;
            t.start();
            while (s.jenis == QLatin1String("lembar") && dialog_kit::panelTerbuka().isEmpty() && t.elapsed() < 1000)
                QTest::qWait(10);
            if (s.jenis == QLatin1String("halaman") && d->router->kedalaman() <= kedalaman)
                return nullptr;
        }
        siapkan(true);
        // A sheet behind a choice: its empty choice fields get their first real option, so that its save can go.
        if (s.pilih)
            d->isiPilihan(wadahSasaran(s, d->halaman()));
        return wadahSasaran(s, d->halaman());
    };
    auto jawabDialog = [&] {
        dialog_kit::bersihkanJawaban();
        for (int i = 0; i < 3; ++i) {
            dialog_kit::setNextAnswer(true);
            dialog_kit::setNextFileName(d->gambarUnggah);
        }
    };
    // The control at index i of a freshly opened target, when it is the same one (by its name) and usable.
    auto kontrolKe = [&](int i, const QString& nama) -> QWidget* {
        const QList<QWidget*> k = kontrolAksi(wadahSasaran(s, d->halaman()), true, semuaBaris, centang);
        return i < k.size() && k[i]->isEnabled() && namaKontrol(k[i]) == nama ? k[i] : nullptr;
    };

    // Every answer here comes (late, or held back), so the client waits for it instead of giving the write up
    // (and queueing it) after the short time-outs of the hostile replies: a write given up frees its key while
    // the server has it, and the press that follows is a second write of the client's own making. The connect
    // time-out too: on a loaded machine the client may hear that a request went out only after the server read it.
    const ApiClient::Opsi opsiAwal = d->env.api->opsi();
    ApiClient::Opsi opsiPanjang = opsiAwal;
    opsiPanjang.batasTerima = std::max(opsiAwal.batasTerima, kTahanTerlama);
    opsiPanjang.batasSambung = std::max(opsiAwal.batasSambung, kTahanTerlama);
    opsiPanjang.batasTotal = std::max(opsiAwal.batasTotal, 2 * kTahanTerlama);
    d->env.api->setOpsi(opsiPanjang);
    const auto pulihkanOpsi = qScopeGuard([&] { d->env.api->setOpsi(opsiAwal); });

    QStringList gagal;
    // The client's last guard keeps an equal write from the server while the first waits; the screen that tried to
    // send it is at fault all the same.
    QStringList ditahanGerbang;
    TulisTunggal::setPengamat([&ditahanGerbang](const QString& aksi) { ditahanGerbang << aksi; });
    const auto lepasPengamat = qScopeGuard([] { TulisTunggal::setPengamat({}); });
    QWidget* akar = buka();
    if (!akar) {
        // Whether it opens at all is the hostile replies' check; here there is nothing to press.
        d->khusus = nullptr;
        qInfo().noquote() << "tidak terbuka, satu klik dilewati:" << s.nama();
        return {};
    }
    QStringList nama;
    QList<bool> aktif;
    for (QWidget* w : kontrolAksi(akar, true, semuaBaris, centang)) {
        nama << namaKontrol(w);
        // Signing out, pressed on the route as it stands, is not pressed again by each reach (every tab shows the
        // same app bar): each press would end the run's session once more.
        const bool keluar = w->objectName() == QLatin1String("tombolKeluar") || nama.last() == QLatin1String("Keluar");
        aktif << (w->isEnabled() && !(s.jangkauan() && keluar));
    }
    if (s.jangkauan())
        qInfo().noquote() << "ditekan pada" << s.nama() << ":" << nama.join(u", "_s);
    for (int i = 0; i < nama.size(); ++i) {
        if (!aktif[i])
            continue;
        if (i > 0 && !buka())
            break;
        QWidget* w = kontrolKe(i, nama[i]);
        if (!w)
            continue;
        const QString label = u"\""_s + nama[i] + u"\""_s;
        // Pressed twice: the second press comes while the first one's write (or load) is still on its way.
        const int panelAwal = static_cast<int>(dialog_kit::panelTerbuka().size());
        const int kedalaman = d->router->kedalaman();
        const qsizetype awal = d->env.server.permintaan().size();
        QPointer<QWidget> kontrol(w);
        auto* bisaDicentang = qobject_cast<QAbstractButton*>(w);
        const bool dicentang = bisaDicentang && bisaDicentang->isCheckable();
        lambat = true;
        jawabDialog();
        tekan(w);
        QTest::qWait(30);
        // A checkable control that writes is disabled while its write runs: a second press would act on a mark
        // the server has not taken yet.
        if (dicentang) {
            QElapsedTimer t;
            t.start();
            while (tulisanSejak(awal).empty() && t.elapsed() < 300)
                QTest::qWait(2);
            const std::vector<Tulisan> berjalan = tulisanSejak(awal);
            if (!berjalan.empty() && kontrol && kontrol->isVisible() && kontrol->isEnabled())
                gagal << label + u" tetap aktif selama "_s + berjalan.front().aksi + u" berjalan"_s;
        }
        // A sheet or page opened in between covers the control, as it would for a user.
        if (kontrol && kontrol->isVisible() && d->router->kedalaman() == kedalaman &&
            dialog_kit::panelTerbuka().size() == panelAwal)
            tekan(kontrol);
        tungguTulisan(awal);
        dialog_kit::bersihkanJawaban();
        const std::vector<Tulisan> tulis = tulisanSejak(awal);
        if (s.jangkauan()) {
            QStringList dikirim;
            for (const Tulisan& x : tulis)
                dikirim << x.aksi;
            qInfo().noquote() << label << "ditekan dua kali pada" << s.nama() << "mengirim:" << dikirim.join(u", "_s);
        }
        for (std::size_t a = 0; a < tulis.size(); ++a)
            for (std::size_t b = a + 1; b < tulis.size(); ++b)
                if (tulis[a].aksi == tulis[b].aksi && tulis[a].isi == tulis[b].isi)
                    gagal << label + u" ditekan dua kali: "_s + tulis[a].aksi + u" dikirim dua kali"_s;
        for (const QString& a : std::exchange(ditahanGerbang, {}))
            gagal << label + u" ditekan dua kali: "_s + a + u" dikirim dua kali (ditahan klien)"_s;
        if (dialog_kit::panelTerbuka().size() > panelAwal + 1)
            gagal << label + u" ditekan dua kali: dua lembar terbuka"_s;
        if (d->router->kedalaman() > kedalaman + 1)
            gagal << label + u" ditekan dua kali: dua halaman dibuka"_s;
        if (tulis.empty())
            continue;

        // Closed and opened again while its write runs: pressing again sends nothing.
        if (!buka() || !(w = kontrolKe(i, nama[i])))
            continue;
        const qsizetype awal2 = d->env.server.permintaan().size();
        // The first write's answer is held back until the control has been pressed on the reopened screen, so
        // that press always comes while the write still runs, however slow the machine (the client waits for it:
        // see the time-outs above).
        const auto lepas = qScopeGuard([&] {
            tahanPertama = false;
            d->kirimanDitahan = 0;
            d->env.server.lepasTertahan();
            tungguTulisan(awal2);
            dialog_kit::bersihkanJawaban();
        });
        lambat = true;
        tahanPertama = true;
        jawabDialog();
        tekan(w);
        QElapsedTimer t;
        t.start();
        while (tulisanSejak(awal2).empty() && t.elapsed() < 2000)
            QTest::qWait(2);
        const std::vector<Tulisan> pertama = tulisanSejak(awal2);
        if (pertama.empty())
            continue;
        lambat = false;
        dialog_kit::bersihkanJawaban();
        // The held write stays on its way: closing the screen, opening it again and the page settling there do not
        // wait for it.
        d->kirimanDitahan = 1;
        d->bersihkan();
        // Opened again as fast as a user would: the control is pressed as soon as it is there.
        d->router->go(s.lokasi);
        if (s.tab >= 0) {
            d->tenang(40ms);
            d->pilihTab(s.tab);
        }
        if (s.pembuka >= 0) {
            // The row's control that opens the target is rightly disabled while the write runs: once the page has
            // settled it is looked for only briefly.
            d->tenang(40ms);
            d->klik(s.pembuka, 3s);
        }
        if (s.persiapan) {
            d->tenang(40ms);
            siapkan(false); // the row whose write runs may now be disabled
        }
        if (s.pilih) {
            d->tenang(40ms);
            d->isiPilihan(wadahSasaran(s, d->halaman()));
        }
        lambat = true;
        // The screen knows the write still runs: it keeps the control disabled (or hidden), as the first screen
        // did. Once it has settled without the control, there is nothing to press; a control found usable is
        // reported, and pressed all the same to see what it sends.
        QWidget* lagi = nullptr;
        d->tenang(1000ms, 10s, [&] { return (lagi = kontrolKe(i, nama[i])) != nullptr; });
        d->kirimanDitahan = 0;
        if (lagi) {
            gagal << label + u" aktif lagi setelah layar dibuka ulang, padahal "_s + pertama.front().aksi +
                         u" masih berjalan"_s;
            jawabDialog();
            tekan(lagi);
            QTest::qWait(30);
            d->tenang(40ms);
        }
        for (const QString& a : std::exchange(ditahanGerbang, {}))
            gagal << label + u" ditekan lagi setelah layar dibuka ulang: "_s + a + u" dikirim lagi (ditahan klien)"_s;
        // The first write has not been answered yet: the same write sent again is the fault.
        const Tulisan& awalTulis = pertama.front();
        const std::vector<Tulisan> semua = tulisanSejak(awal2);
        for (std::size_t j = 1; j < semua.size(); ++j)
            if (semua[j].aksi == awalTulis.aksi && semua[j].isi == awalTulis.isi) {
                // What the server saw meanwhile goes with the failure: a CI log keeps only the failures whole.
                QStringList dilihat;
                for (const Tulisan& x : semua)
                    dilihat << x.aksi + u" "_s + QString::number(x.waktu) + u" ms"_s;
                gagal << label + u" ditekan lagi setelah layar dibuka ulang: "_s + awalTulis.aksi +
                             u" dikirim lagi (tulisan: "_s + dilihat.join(u", "_s) + u"; masih masuk: "_s +
                             (d->env.session->sudahMasuk() ? u"ya"_s : u"tidak"_s) + u")"_s;
                break;
            }
    }
    lambat = false;
    d->khusus = nullptr;
    d->bersihkan();
    if (tanpaBaris)
        gagal << u"tidak ada yang bisa ditekan setelah berkas dipilih atau kata dicari"_s;
    gagal.removeDuplicates();
    return gagal.join(u"\n"_s);
}

QString Sapu::ujiMuatTerbaru(const Sasaran& s)
{
    d->skrip.clear();
    d->tunda = 0ms;
    QStringList gagal;
    auto buka = [&] {
        return d->bukaLagi(s);
    };
    auto terlihat = [&] {
        QStringList t = teksTerlihat(d->halaman());
        for (dialog_kit::Panel* p : dialog_kit::panelTerbuka())
            t << teksTerlihat(p);
        return t;
    };
    for (const QString& aksi : s.aksi) {
        // A text of the good reply that the screen shows as it came marks the older and the newer reply.
        if (!buka() || !d->tenang(40ms)) {
            // A page that polls never falls quiet: its loads cannot be told apart, so it is left out here.
            qInfo().noquote() << "tidak tenang, muat terbaru dilewati:" << s.nama();
            break;
        }
        const std::string asal = teksPenanda(d->contoh(aksi), terlihat());
        if (asal.empty())
            continue;
        const std::string lama = asal + " (balasan lama)";
        const std::string baru = asal + " (balasan baru)";
        const Json balasLama = gantiTeks(d->contoh(aksi), asal, Json(lama));
        const Json balasBaru = gantiTeks(d->contoh(aksi), asal, Json(baru));

        // The first request of the action answers late with the older reply, every later one at once.
        for (const bool lewatTutup : {true, false}) {
            int ke = 0;
            d->khusus = [&](const TestServer::Permintaan& p) -> std::optional<Balasan> {
                if (p.aksi != aksi)
                    return std::nullopt;
                if (ke++ == 0)
                    return Balasan::json(balasLama).denganTunda(kMuatLama);
                return Balasan::json(balasBaru);
            };
            if (!buka())
                break;
            QElapsedTimer t;
            t.start();
            while (ke == 0 && t.elapsed() < 2000)
                QTest::qWait(2);
            if (ke == 0)
                break;
            if (lewatTutup) {
                // Closed while the first load runs, opened again: the second load is the newest.
                if (!buka())
                    break;
            } else {
                // The refresh of the page (or the sheet) while the first load runs.
                QAbstractButton* muatUlang = nullptr;
                QWidget* akar = wadahSasaran(s, d->halaman());
                if (akar)
                    for (QAbstractButton* b : akar->findChildren<QAbstractButton*>())
                        if (b->isVisible() && b->isEnabled() && b->toolTip().startsWith(u"Muat ulang"_s))
                            muatUlang = b;
                if (!muatUlang)
                    break;
                muatUlang->click();
            }
            QTest::qWait(static_cast<int>(kMuatLama.count()) + 50);
            d->tenang(40ms);
            if (ke < 2)
                continue; // no second load of this action: nothing overlapped
            const QString teksLama = QString::fromStdString(lama);
            for (const QString& l : terlihat())
                if (l.contains(teksLama)) {
                    gagal << aksi + (lewatTutup ? u" (dibuka ulang)"_s : u" (muat ulang)"_s) +
                                 u": balasan lama ditampilkan setelah yang baru"_s;
                    break;
                }
        }
        d->khusus = nullptr;
    }
    d->khusus = nullptr;
    d->bersihkan();
    return gagal.join(u"\n"_s);
}

} // namespace sapu
