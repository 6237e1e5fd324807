/*
 * Draws the cashflow state as one mixed list and starts the user's changes to it. tampilkan
 * flattens the state into tagged rows, buatBaris makes the widget for a row's tag, and isiBaris
 * fills it, both when new and when the list reuses it for another row. Changes run the other way:
 * the coroutines at the end call the controller, whose berubah signal leads back to tampilkan. A
 * permission change passes through izinBerubah, which also redraws, because the delete buttons
 * depend on it. Widgets are recognised by object name, so the names set while building must match
 * those tested while filling.
 */
#include "features/cashflow/cashflow_screen.h"

#include "core/izin.h"
#include "core/json_nilai.h"
#include "core/layanan.h"
#include "features/cashflow/cashflow_provider.h"
#include "features/cashflow/setoran_dialog.h"
#include "shared/format.h"
#include "shared/ikon.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/hitung_pilih.h"
#include "shared/widgets/kartu_baris.h"
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tile_daftar.h"
#include "shared/widgets/tombol.h"
#include "shared/widgets/tombol_melayang.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using format::atauStrip;

namespace {

const QString kIzinUbah = QStringLiteral("CASHFLOW_EDIT");

// The page is one list of parts; each part is a row of this kind.
Json bagian(const char* jenis, const Json& isi = Json())
{
    // The content sits under its own key, so the server's fields cannot collide with the tag. It
    // may be an object (a source, a deposit), a text (the period, a heading) or null (the line for
    // no deposits): a source becomes {"_jenis": "sumber", "isi": {...}}.
    Json b = Json::object();
    b["_jenis"] = jenis;
    b["isi"] = isi;
    return b;
}

QString rupiah(const Json& baris, std::string_view kunci)
{
    // A key that is not found counts as 0, so the card shows a zero amount. A caller that must
    // tell "no amount" from zero has to check for itself, as isiBaris does for the balance.
    const Json* v = json::ambil(baris, kunci);
    return format::formatRupiah(v ? *v : Json(0));
}

QLabel* judulBagian()
{
    auto* l = teks_label::teks(QString(), 15, 700);
    // isiBaris accepts a heading only under this name. The period line is a QLabel too, so the
    // type alone would not tell them apart.
    l->setObjectName(QStringLiteral("judulBagian"));
    l->setContentsMargins(16, 14, 16, 4);
    return l;
}

// One column of a fund-source card: the caption over the amount in its colour.
QWidget* kolomAngka(const QString& label, QRgb warna, int bobot)
{
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    v->addWidget(teks_label::teks(label, 12, 400, teks_label::abu()));
    v->addWidget(teks_label::teksPilih(QString(), 14, bobot, theme::css(warna)));
    return w;
}

// Sets a column's amount and shows the column under its amount's name, or hides it nameless.
void isiKolomAngka(QWidget* kolom, const QString& nilai, bool ada, const char* nama)
{
    // Item 1 is the amount because kolomAngka adds the caption first. The cast is unchecked, so a
    // change to that order has to be made here as well.
    auto* angka = static_cast<QLabel*>(kolom->layout()->itemAt(1)->widget());
    teks_label::setel(angka, nilai);
    kartu_baris::tampilkanBagian(angka, ada, nama);
    kolom->setVisible(ada);
}

} // namespace

CashflowScreen::CashflowScreen(Layanan& layanan, QWidget* parent)
    : QWidget(parent)
    , layanan_(layanan)
    , ctrl_(cashflowControllerProvider(layanan))
    , halaman_(new HalamanDaftar(layanan, QStringLiteral("setoran:"), QStringLiteral("Cashflow"),
                                 QStringLiteral("Belum ada data cashflow.")))
{
    setObjectName(QStringLiteral("cashflowScreen"));
    // The list is handed to this wrapper and only the wrapper goes into the layout, while the
    // screen keeps driving the list directly through halaman_.
    hitung_ = new HitungPilih(halaman_, layanan_.izin().punya(QStringLiteral("HITUNG_PILIH")));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(hitung_);
    halaman_->setKembaliOtomatis();
    halaman_->setMuat([this] { return ctrl_.muat(); });
    // Only deposits have a key, since they are the rows that can be acted on one by one. Their id
    // lies inside "isi", not at the top of the row; headings, sources and the other kinds answer
    // with an empty text.
    halaman_->setKunci([](const Json& b) {
        return json::teks(b, "_jenis") == QLatin1String("setoran") ? json::teks(json::objek(b, "isi"), "id")
                                                                   : QString();
    });
    halaman_->setPembuatKartu([this](const Json& b, int) { return buatBaris(b); });
    halaman_->setPengisiKartu([this](const Json& b, int, QWidget* w) { return isiBaris(b, w); });

    fab_ = new TombolMelayang(this, QStringLiteral("Setoran"), QStringLiteral("add"));
    fab_->tombol()->setObjectName(QStringLiteral("tombolSetoran"));
    fab_->beriRuang(halaman_);
    // The new deposit's dialog runs under "setoran:baru" in the whole-run set, from the press until the sources are
    // in, the dialog closed and its save answered: a press meanwhile, here or on the screen opened again, opens
    // nothing.
    aksi_kit::sambung(fab_->tombol(), halaman_->berjalan(), halaman_->kunciAksi(QStringLiteral("baru")),
                      [this] { return _bukaCatatSetoran(); });

    // A controller that has never loaded shows the spinner until its first load starts, not empty figures.
    const CashflowState& s = ctrl_.state();
    // Any trace of an earlier load, be it an error or just a period text, makes this false, and
    // the stored state is drawn at once. The flag is raised only here and never again during the
    // screen's life.
    belumDimuat_ =
        !s.loading && !s.error && s.sumber.empty() && s.setoran.empty() && s.periode.isEmpty() && !s.kasMinus;
    // The flag has to fall before tampilkan runs, or that call would return early with the spinner
    // still up. Naming this as the context ends the connection with the screen, which matters
    // because the controller lives on.
    connect(&ctrl_, &CashflowController::berubah, this, [this] {
        belumDimuat_ = false;
        tampilkan();
    });
    connect(&layanan_.izin(), &Izin::berubah, this, &CashflowScreen::izinBerubah);
    // Gives the deposit button its first visibility and draws the list for the first time. It
    // comes last because it uses hitung_, fab_ and belumDimuat_, which must all be set by then.
    izinBerubah();
}

CashflowScreen::~CashflowScreen() = default;

QPushButton* CashflowScreen::tombolSetoran() const
{
    return fab_->tombol();
}

// Asked afresh on each call and not stored, so the deposit button, the delete buttons and the
// start of a new deposit all go by the permission as it stands at that moment.
bool CashflowScreen::bolehUbah() const
{
    return layanan_.izin().punya(kIzinUbah);
}

void CashflowScreen::izinBerubah()
{
    hitung_->setBoleh(layanan_.izin().punya(QStringLiteral("HITUNG_PILIH")));
    fab_->tombol()->setVisible(bolehUbah());
    tampilkan();
}

void CashflowScreen::tampilkan()
{
    const CashflowState& s = ctrl_.state();
    if (belumDimuat_) {
        halaman_->tampilkan(true, std::nullopt, {});
        return;
    }
    std::vector<Json> rows;
    // A failure before any figure came shows its error alone, never an empty list of figures under it.
    const bool adaIsi = !s.sumber.empty() || !s.setoran.empty() || !s.periode.isEmpty() || s.kasMinus.has_value();
    // While loading, no rows are handed over. After a failure with older figures still in the
    // state, the rows are built and passed along with the error. After a successful but empty
    // reply there is no error, so both headings and the line for no deposits appear.
    if (!s.loading && (adaIsi || !s.error)) {
        if (!s.periode.isEmpty())
            rows.push_back(bagian("periode", json::dariTeks(s.periode)));
        if (s.kasMinus)
            rows.push_back(bagian("minus", *s.kasMinus));
        rows.push_back(bagian("judul", Json("Saldo per Sumber Dana")));
        for (const Json& r : s.sumber)
            rows.push_back(bagian("sumber", r));
        rows.push_back(bagian("judul", Json("Setoran Terbaru")));
        if (s.setoran.empty())
            rows.push_back(bagian("kosong"));
        // Both bounds are needed: 3 deposits give 3 rows, 25 give 20. Only the list is cut; the
        // state keeps all that the server sent.
        for (std::size_t i = 0; i < s.setoran.size() && i < cashflow::kSetoranTampil; ++i)
            rows.push_back(bagian("setoran", s.setoran[i]));
    }
    halaman_->tampilkan(s.loading, s.error, std::move(rows));
}

QWidget* CashflowScreen::buatBaris(const Json& baris)
{
    // A tag not named in this chain falls through to the deposit card, and isiBaris ends in the
    // same default. A new kind of row therefore needs a branch in both methods.
    const QString jenis = json::teks(baris, "_jenis");
    QWidget* w = nullptr;
    if (jenis == QLatin1String("periode")) {
        auto* l = teks_label::teks(QString(), 12, 400, teks_label::abu());
        l->setObjectName(QStringLiteral("periode"));
        l->setContentsMargins(16, 4, 16, 4);
        w = l;
    } else if (jenis == QLatin1String("minus")) {
        w = _bannerMinus();
    } else if (jenis == QLatin1String("judul")) {
        w = judulBagian();
    } else if (jenis == QLatin1String("sumber")) {
        w = _kartuSumber();
    } else if (jenis == QLatin1String("kosong")) {
        // The text is fixed, so this branch returns without the filling step the other kinds go
        // through.
        auto* l = teks_label::teks(QStringLiteral("Belum ada setoran."), 13, 400, teks_label::abu());
        l->setObjectName(QStringLiteral("setoranKosong"));
        l->setContentsMargins(16, 8, 16, 8);
        return l;
    } else {
        w = _baris();
    }
    // The result can be ignored here: the widget was just made for this row's kind, so its name
    // matches. For a reused widget the answer matters, because false means it belongs to another
    // kind.
    isiBaris(baris, w);
    return w;
}

// Each kind of row is filled in a widget of its own kind only: the label's or the card's name tells the kind.
bool CashflowScreen::isiBaris(const Json& baris, QWidget* w)
{
    const QString jenis = json::teks(baris, "_jenis");
    const Json* isiPtr = json::ambil(baris, "isi");
    const Json& isi = isiPtr ? *isiPtr : baris;
    const QString nama = w->objectName();
    // Both kinds are plain labels that differ in font and margins. Without the name check a bold
    // heading label could be reused for the small grey period line, or the other way round.
    if (jenis == QLatin1String("periode") || jenis == QLatin1String("judul")) {
        const bool periode = jenis == QLatin1String("periode");
        auto* l = qobject_cast<QLabel*>(w);
        if (!l || nama != (periode ? QLatin1String("periode") : QLatin1String("judulBagian")))
            return false;
        teks_label::setel(l, periode ? QStringLiteral("Periode: ") + json::teks(isi) : json::teks(isi));
        return true;
    }
    if (jenis == QLatin1String("minus")) {
        if (nama != QLatin1String("wadahMinus"))
            return false;
        teks_label::setel(w->findChild<QLabel*>(QStringLiteral("teksMinus")), cashflow::teksMinus(isi));
        return true;
    }
    // Nothing to fill, so the answer is only whether the widget is that fixed label.
    if (jenis == QLatin1String("kosong"))
        return nama == QLatin1String("setoranKosong");
    if (jenis != QLatin1String("sumber"))
        return _isiSetoran(isi, w);
    QWidget* kartu = kartu_baris::isiBernama(w, QLatin1String("kartuSumber"));
    if (!kartu)
        return false;
    // From here on the parts are found by position, as _kartuSumber added them: item 0 is the
    // name, item 1 the row of columns, and in that row 0 is "Masuk", 1 "Keluar" and 2 "Saldo". The
    // casts are unchecked, so reordering the card means changing these numbers too.
    auto* v = static_cast<QVBoxLayout*>(kartu->layout());
    QString judul = json::teks(isi, "nama");
    // The code stands in for an empty name; atauStrip is applied only to that second choice.
    if (judul.isEmpty())
        judul = atauStrip(json::teks(isi, "kode"));
    teks_label::setel(static_cast<QLabel*>(v->itemAt(0)->widget()), judul);
    QLayout* kolom = v->itemAt(1)->layout();
    isiKolomAngka(kolom->itemAt(0)->widget(), rupiah(isi, "masuk"), true, "nilaiMasuk");
    isiKolomAngka(kolom->itemAt(1)->widget(), rupiah(isi, "keluar"), true, "nilaiKeluar");
    // Fetched separately because rupiah would turn an absent balance into a zero. With
    // "punyaSaldo" set and a balance of 0 the column shows zero; with the flag off, or the balance
    // null or absent, the column is hidden.
    const Json* saldo = json::ambil(isi, "saldo");
    isiKolomAngka(kolom->itemAt(2)->widget(), rupiah(isi, "saldo"),
                  json::bendera(isi, "punyaSaldo") && saldo && !saldo->is_null(), "nilaiSaldo");
    return true;
}

QWidget* CashflowScreen::_bannerMinus()
{
    // Two widgets are nested: the outer one holds the margins around the banner and the name
    // isiBaris looks for, the inner one the coloured box.
    auto* luar = new QWidget;
    luar->setObjectName(QStringLiteral("wadahMinus"));
    auto* l = new QVBoxLayout(luar);
    l->setContentsMargins(16, 6, 16, 6);
    auto* kotak = new QWidget;
    kotak->setObjectName(QStringLiteral("bannerMinus"));
    kotak->setAttribute(Qt::WA_StyledBackground, true);
    // The selector names the box, so the background and the round corners do not spread to the
    // icon and the text inside it.
    kotak->setStyleSheet(QStringLiteral("#bannerMinus { background: %1; border-radius: 12px; }")
                             .arg(theme::css(theme::warna::internalIsi)));
    auto* h = new QHBoxLayout(kotak);
    h->setContentsMargins(14, 12, 14, 12);
    h->setSpacing(10);
    h->addWidget(ikon::label(u"warning", 22, theme::c(theme::warna::internalTeks)), 0, Qt::AlignTop);
    auto* teks = teks_label::teksPilih(QString(), 13, 500, theme::css(theme::warna::internalTeks));
    teks->setObjectName(QStringLiteral("teksMinus"));
    h->addWidget(teks, 1);
    l->addWidget(kotak);
    return luar;
}

// A fund source's card: made with all three columns and filled by isiBaris (the balance's shown only where the
// source keeps one).
QWidget* CashflowScreen::_kartuSumber()
{
    auto* isi = new QWidget;
    auto* v = new QVBoxLayout(isi);
    v->setContentsMargins(16, 12, 16, 12);
    v->setSpacing(8);
    auto* judul = teks_label::teks(QString(), 14, 700);
    judul->setObjectName(QStringLiteral("namaSumber"));
    v->addWidget(judul);
    auto* kolom = new QHBoxLayout;
    kolom->setSpacing(12);
    kolom->addWidget(kolomAngka(QStringLiteral("Masuk"), theme::warna::statusHijau, 500), 1);
    kolom->addWidget(kolomAngka(QStringLiteral("Keluar"), theme::warna::statusMerah, 500), 1);
    kolom->addWidget(kolomAngka(QStringLiteral("Saldo"), theme::warna::primer, 700), 1);
    v->addLayout(kolom);
    auto* kartu = new NeuCard(isi);
    kartu->setObjectName(QStringLiteral("kartuSumber"));
    return kartu;
}

// A deposit's card: made with its delete button and filled by _isiSetoran, also again for other deposits; the
// button shows while the user may change the cashflow and deletes the deposit the card shows when pressed.
QWidget* CashflowScreen::_baris()
{
    auto* b = tombol::ikon(QStringLiteral("delete"), QStringLiteral("Hapus"));
    b->setIcon(ikon::icon(u"delete", theme::c(theme::warna::galat), 20));
    auto* ubin = TileDaftar::bungkus(nullptr, QString(), QString(), b);
    ubin->setObjectName(QStringLiteral("barisSetoran"));
    auto* kartu = new NeuCard(ubin);
    kartu->setObjectName(QStringLiteral("kartuSetoran"));
    return kartu;
}

bool CashflowScreen::_isiSetoran(const Json& setoran, QWidget* w)
{
    auto* ubin = kartu_baris::isiBernama<TileDaftar>(w, QLatin1String("kartuSetoran"));
    if (!ubin)
        return false;
    // A deposit from "Kas" reads "Kas, " and the amount on the first line, then the date and the
    // note joined by a dot.
    ubin->setTeks(atauStrip(json::teks(setoran, "sumber")) + QStringLiteral(", ") + rupiah(setoran, "nominal"),
                  json::teks(setoran, "tanggal") + QStringLiteral(" · ") +
                      atauStrip(json::teks(setoran, "keterangan")));
    auto* hapus = ubin->findChild<QToolButton*>();
    kartu_baris::tampilkanBagian(hapus, bolehUbah(), "tombolHapusSetoran");
    // The handler runs long after this call, when the row passed by reference may be gone, so it
    // holds its own copy of the deposit. The guarded pointer turns a press into nothing if the
    // screen no longer exists.
    QPointer<CashflowScreen> diri(this);
    kartu_baris::saatDitekan(hapus, [diri, setoran] {
        if (diri)
            diri->_konfirmasiHapusSetoran(setoran);
    });
    return true;
}

QCoro::Task<> CashflowScreen::_bukaCatatSetoran()
{
    // Checked here as well as through the button's visibility, since the method is public and can
    // be called without the button.
    if (!bolehUbah())
        co_return;
    QPointer<CashflowScreen> diri(this);
    auto tugasSumber = ctrl_.daftarSumberDana();
    const Json reply = co_await std::move(tugasSumber);
    // The screen may have been closed while the sources were on their way. Both the message bar
    // and the dialog below take this as their widget, so nothing past this point may run without
    // it.
    if (!diri)
        co_return;
    std::vector<OpsiPilihan> sumber;
    if (json::benar(reply, "ok"))
        sumber = KolomPilihan::dariBaris(json::larik(reply, "data"));
    // A refused reply and an accepted one without any source end here alike: with nothing to
    // choose from, the form could not be sent.
    if (sumber.empty()) {
        message_bar::galat(this, QStringLiteral("Gagal memuat daftar sumber dana"));
        co_return;
    }
    // The sender holds the controller and not the screen. The controller lives for the whole run,
    // so a save still on its way does not depend on the screen being open.
    CashflowController* ctrl = &ctrl_;
    setoran_dialog::Kirim kirim = [ctrl](setoran_dialog::Setoran s) {
        return ctrl->catatSetoran(s.keterangan, s.sumberDana, s.nominal);
    };
    auto tugas = setoran_dialog::catatSetoran(this, std::move(sumber), std::move(kirim));
    co_await std::move(tugas);
}

// The row is taken by value, so the coroutine keeps its own copy while the question is open, even
// if a reload replaces the list's rows meanwhile.
QCoro::Task<> CashflowScreen::_konfirmasiHapusSetoran(Json baris)
{
    const QString id = json::teks(baris, "id");
    // Looked up before asking, so a deposit whose deletion is still running does not bring up a
    // second question.
    if (halaman_->sedangBerjalan(id))
        co_return;
    QPointer<CashflowScreen> diri(this);
    const QString pesan = QStringLiteral("Setoran ") + atauStrip(json::teks(baris, "sumber")) +
                          QStringLiteral(" sebesar ") + rupiah(baris, "nominal") + QStringLiteral(" akan dihapus.");
    auto tanya = dialog_kit::konfirmasiHapus(this, QStringLiteral("Hapus Setoran?"), pesan);
    const bool ya = co_await std::move(tanya);
    if (!diri || !ya)
        co_return;
    // The deletion runs under this deposit's own key, so deleting one does not occupy the key of
    // another. hapusSetoran answers with an error text or nothing, which dariGalat turns into the
    // outcome the kit expects.
    auto tugas = aksi_kit::jalankanTanya(
        this, halaman_->berjalan(), halaman_->kunciAksi(id),
        [this, id] { return aksi_kit::pasti(aksi_kit::dariGalat(ctrl_.hapusSetoran(id))); },
        QStringLiteral("Setoran dihapus"));
    co_await std::move(tugas);
}
