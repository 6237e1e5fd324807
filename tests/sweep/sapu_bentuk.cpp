// The hostile shapes of a reply that the sweep feeds every action of every screen: replies nested without end,
// announced larger than the client reads, trickling, redirected to another origin, and texts of HTML or of
// 200 KB. The client refuses the first ones with a clear error; the screen must show that error, or its content
// with the texts shown cut, and nothing may crash.
#include "sapu.h"

using namespace std::chrono_literals;
using Balasan = TestServer::Balasan;

namespace sapu {
namespace {

// The origin the redirects point to: a second test server on another port, which nothing may reach.
TestServer& asalLain()
{
    static TestServer* server = [] {
        auto* s = new TestServer;
        if (!s->mulai())
            qFatal("server asal lain tidak bisa dimulai");
        s->setelBawaan(Balasan::json(Json{{"ok", true}, {"data", Json::array()}}));
        return s;
    }();
    return *server;
}

// Every text of v (keys kept) replaced by teks.
Json gantiSemuaTeks(const Json& v, const Json& teks)
{
    if (v.is_string())
        return teks;
    if (v.is_object()) {
        Json out = Json::object();
        for (auto it = v.begin(); it != v.end(); ++it)
            out[it.key()] = gantiSemuaTeks(it.value(), teks);
        return out;
    }
    if (v.is_array()) {
        Json out = Json::array();
        for (const Json& e : v)
            out.push_back(gantiSemuaTeks(e, teks));
        return out;
    }
    return v;
}

Varian varian(QString nama, Balasan b)
{
    Varian v;
    v.nama = std::move(nama);
    v.balasan = std::move(b);
    return v;
}

} // namespace

std::vector<Varian> varianBentuk(const Json& contoh, bool sekali)
{
    std::vector<Varian> v;
    const QByteArray isi = json::dumpBytes(contoh);

    // 20,000 levels in 40 KB: refused before it is parsed, so nothing copies or dumps it recursively.
    v.push_back(varian(QStringLiteral("bersarang 20.000 tingkat"),
                       Balasan::teks("{\"ok\":true,\"data\":" + QByteArray(20000, '[') + QByteArray(20000, ']') + "}",
                                     "application/json")));
    // A reply that says it is 64 MB is cut off at its head: nothing of it is read.
    Balasan raksasa = Balasan::teks(isi, "application/json");
    raksasa.panjangDiumumkan = qint64(64) * 1024 * 1024;
    v.push_back(varian(QStringLiteral("balasan raksasa (64 MB)"), std::move(raksasa)));
    v.push_back(varian(QStringLiteral("alihkan ke asal lain"),
                       Balasan::alihkan(asalLain().alamat(QStringLiteral("/api/dialihkan")), 307)));
    v.push_back(varian(QStringLiteral("teks berisi HTML"),
                       Balasan::json(gantiSemuaTeks(contoh, Json("<b>tebal</b><img src=\"file:///etc/passwd\">"
                                                                 "<a href=\"http://127.0.0.1:9/\">tautan</a>")))));
    if (!sekali)
        return v;

    // A good reply one byte per 100 ms: the client gives up after its whole-exchange limit, not at the end.
    Varian tetes = varian(QStringLiteral("jawaban menetes"), Balasan::tetes(isi, 100ms));
    tetes.menungguBatas = true;
    tetes.batasTotal = 1500ms;
    v.push_back(std::move(tetes));
    // Long texts and a large reply are parsed and drawn slowly under the sanitizers on a loaded machine: they get the
    // settling time of the 10,000-row list (a page that never settles still fails, only later).
    // One row of each list is enough to show a long text's cost; every row of it would only multiply it.
    Varian panjang =
        varian(QStringLiteral("teks 200 KB"),
               Balasan::json(gantiSemuaTeks(barisPertamaSaja(contoh), Json(std::string(200 * 1024, 'x')))));
    panjang.besar = true;
    v.push_back(std::move(panjang));
    // A good reply carried in 3 MB: read, parsed and shown.
    Json besar = contoh.is_object() ? contoh : Json::object();
    besar["_isian"] = std::string(3 * 1024 * 1024, ' ');
    Varian tigaMb = varian(QStringLiteral("balasan 3 MB"), Balasan::json(besar));
    tigaMb.besar = true;
    v.push_back(std::move(tigaMb));
    return v;
}

std::vector<Varian> varianUnduhanBentuk()
{
    Varian v = varian(QStringLiteral("unduhan dialihkan ke asal lain"),
                      Balasan::alihkan(asalLain().alamat(QStringLiteral("/files/dialihkan.pdf")), 302));
    v.keBerkas = true;
    return {v};
}

int jumlahPermintaanAsalLain()
{
    return static_cast<int>(asalLain().permintaan().size());
}

} // namespace sapu
