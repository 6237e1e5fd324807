// The sweep's fixture: every route of the route table opened in one window against a scripted test server,
// the hostile replies it feeds each action, and the checks of what the screen shows afterwards.
#pragma once

#include "core/json.h"
#include "test_server.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <vector>

class Router;

namespace sapu {

// One thing the sweep opens: a route, or the page or sheet that a control of a route's first row opens.
struct Sasaran {
    QString pola;          // the route's pattern in the table
    QString lokasi;        // where the router goes
    int pembuka = -1;      // >= 0: index of the control of the first row that opens this page or sheet
    QString jenis;         // "rute", "halaman" (a pushed page) or "lembar" (a sheet or dialog)
    QStringList aksi;      // the actions it loads, in order, found with good replies
    QSet<QString> kunci;   // the keys the screen read while loading
    bool adaBaris = false; // a list of it showed rows with good replies
    // Reaches of the one-click check (sapu_jangkau.h): a status set in the record's good reply; what a user does
    // first so that rows appear (the route has one); pembuka is the first row's card itself.
    QString status;
    bool persiapan = false;
    bool kartu = false;
    // More reaches: the tab of the page's tab strip shown first (>= 0: another one, chosen before anything else is
    // pressed); every empty choice field of the sheet given its first real option before its controls are pressed;
    // only the checkable controls (check boxes, switches, checkable buttons and chips) pressed.
    int tab = -1;
    bool pilih = false;
    bool centang = false;
    // Whether it is a reach of the one-click check rather than a target as the route shows it.
    bool jangkauan() const { return persiapan || kartu || !status.isEmpty() || tab >= 0 || pilih || centang; }
    QString nama() const;
};

// One hostile reply.
struct Varian {
    QString nama;
    TestServer::Balasan balasan;
    bool menungguBatas = false; // the client only gives up at its receive time-out
    // A refusal that must show as one: a list that had rows with good replies may not end showing only its empty
    // sentence.
    bool tolakan = false;
    bool keBerkas = false;      // answers every file download (every address that is no action) instead of the action
    bool besar = false;         // the 10,000-row list, 200 KB texts, 3 MB: parsed and drawn slowly under the sanitizers
    bool tanpaPengenal = false; // rows whose identifiers are empty: every control of the first row is pressed
    bool benderaSetia = false;  // flags written 1/0 or "1"/"0": every check box must show as for true/false
    // > 0: the client's limit on a whole exchange while this reply is tested (a reply that trickles is cut there).
    std::chrono::milliseconds batasTotal{0};
};

// The hostile replies of one action whose good reply is contoh: odd bodies, wrong types at the top and in every
// key (those of contoh and those read by the screen), empty and key-less rows, failures; besar adds 10,000 rows.
// Without perKunci every key is still given each wrong shape, but all keys at once rather than one by one (the
// short table of the sanitizer run).
// v with every list (at any depth) cut to its first element.
Json barisPertamaSaja(const Json& v);
std::vector<Varian> varianJahat(const Json& contoh, const QSet<QString>& kunciDibaca, bool besar, bool perKunci = true);
// The hostile answers to file downloads: 200 with an HTML page, and 200 with nothing; and the shapes of
// varianUnduhanBentuk.
std::vector<Varian> varianUnduhan();

// The hostile shapes of a reply (sapu_bentuk.cpp): nested without end, announced larger than the client reads, a
// redirect to another origin, HTML in every text. sekali adds the costly ones, meant once per screen: a reply that
// trickles past the client's limit, texts of 200 KB, a reply of a few MB.
std::vector<Varian> varianBentuk(const Json& contoh, bool sekali);
// The same shapes for file downloads: a redirect to another origin.
std::vector<Varian> varianUnduhanBentuk();
// Requests that reached the other origin the redirects point to (none may).
int jumlahPermintaanAsalLain();

// The number of exceptions thrown since the start, and the type of the last one.
int jumlahLemparan();
QString lemparanTerakhir();

class Sapu {
public:
    Sapu();
    ~Sapu();
    bool siap() const;

    // Every route of the table (those of this part of the sweep: bagian of bagianDari) with the pages and sheets
    // its first row opens; each with the actions it loads.
    std::vector<Sasaran> temukan(int bagian, int bagianDari);
    // What the one-click check reaches beyond those targets on the routes of this part (sapu_jangkau.h): the
    // record in each status that shows other controls, the rows a picked file or a typed search shows, and the
    // page or sheet the first card opens; each with the actions it loads.
    std::vector<Sasaran> temukanJangkauan(int bagian, int bagianDari);
    // The same for one route (the sweep's own faulty pages).
    std::vector<Sasaran> jangkauan(const QString& pola, const QString& lokasi);
    // The targets of semua opened from a route's first row that show checkable controls, each once more with only
    // those pressed.
    std::vector<Sasaran> jangkauanCentang(const std::vector<Sasaran>& semua);

    // Opens s with aksi answered by v (everything else answered well); what went wrong, or empty.
    QString uji(const Sasaran& s, const QString& aksi, const Varian& v);
    // Opens s with every reply delayed, closes it while it waits, then lets the replies arrive; what went wrong.
    QString ujiTutup(const Sasaran& s);
    // On s's list opened with aksi answered by v (rows without identifiers), presses every control of the first
    // row left usable: the writes that name an identifier without a value, one line each; empty when none.
    QString tekanTanpaPengenal(const Sasaran& s, const QString& aksi, const Varian& v);
    // Compares the check boxes, switches and checkable buttons shown now (flags written another way) with those of
    // s opened again with good replies; the first difference, or empty.
    QString bandingkanCentang(const Sasaran& s);

    // Presses every enabled control of s (outside its list, and those of the list's first row) twice, with writes
    // answered slowly, and once more after s was closed and opened again while the write still runs; what went
    // wrong: a document posted twice, or two sheets or pages opened by one control. Empty when nothing did.
    QString ujiSatuKlik(const Sasaran& s);
    // Answers two overlapping loads of each action s loads out of order (the older one last): first across closing
    // and opening s again, then across its refresh button; what went wrong when the older reply is shown.
    QString ujiMuatTerbaru(const Sasaran& s);
    // For each action s loads: opens s with good replies, then opens it again with only that action refused
    // (a refusal with an error text): the error (its text, an error banner or a message bar) must be visible, also
    // where the rows of the good load are still shown. One line per action whose failure shows nothing; empty when
    // none.
    QString ujiGagalSetelahBaik(const Sasaran& s);
    // Opens s with good replies, then every button of its page in turn (each may open a sheet or push a form), and
    // types the table of amounts into every amount field it meets, and the tables of counts and decimals into
    // every count and decimal field: the kit's field reads each exactly or refuses it and shows what it sends; a
    // field labelled as money or as a count that is not the kit's is reported. Each field (by form, label and name)
    // is typed into once per run. Each form's save is pressed once with its number fields refused (nothing may be
    // written) and once with each holding a number of its own (a write must carry each). What went wrong, or empty.
    QString ujiNominal(const Sasaran& s);
    // The amount fields typed into so far, as "form|label".
    QStringList kolomNominalDiuji() const;

    // Opens s with good replies: no floating button (the feedback button, the page's own) lies over an enabled
    // control. What it covers, or empty.
    QString ujiGeometri(const Sasaran& s);

    // The good reply of an action: the sample reply of the demo server, or an empty list.
    Json contoh(const QString& aksi) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace sapu
