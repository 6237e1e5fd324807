/*
 * Shows the settings sheet of the certificate register and carries its changes to the server. buka
 * loads the settings, then the outlines, puts a LembarPengaturan into a dialog panel and waits
 * until that closes. A click posts one change through jalan and ubahPengaturan, which reads the
 * settings again and redraws from that reply, not from what was sent. Outlines take another path:
 * bukaOutline hands one to its page on the register's navigator and reloads the list when the page
 * reports a change. After a wait the coroutines test a QPointer before touching widgets, which may
 * be gone by then.
 */
#include "features/sertifikat/sertifikat_pengaturan.h"

#include "core/api_client.h"
#include "core/daftar_muat.h"
#include "core/hasil_aksi.h"
#include "core/json_nilai.h"
#include "core/layanan.h"
#include "features/sertifikat/sertifikat_register.h"
#include "shared/ikon.h"
#include "shared/navigasi.h"
#include "shared/warna.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/kolom_bulat.h"
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tile_daftar.h"
#include "shared/widgets/tombol.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace pengaturan_sertifikat {

namespace {

// Drops entries that are not objects, so the drawing code can read fields from each outline
// without checking its type.
std::vector<Json> barisDari(const Json& reply, std::string_view kunci)
{
    std::vector<Json> out;
    for (const Json& b : json::larik(reply, kunci))
        if (b.is_object())
            out.push_back(b);
    return out;
}

QLabel* judulBagian(const QString& teks)
{
    auto* l = teks_label::teks(teks, 14, 700);
    l->setObjectName(QStringLiteral("judulBagian"));
    return l;
}

} // namespace

Json bodyNomor(const QString& teks)
{
    // Read as the sheet's whole-number field reads it ("1.200" is 1200); the sheet refuses an unreadable text at
    // its field before sending.
    const auto n = nominal::bacaBulat(teks.trimmed()).nilai;
    Json b = Json::object();
    b["nomorTerakhir"] = n.value_or(qint64(-1));
    return b;
}

// The shifts fall back one by one: "1,5" beside an unreadable y gives geserX 1.5 and geserY 0.
// Such a 0 cannot be told from a typed one, which is why the save handler checks both fields
// before it calls this.
Json bodyGeser(const QString& x, const QString& y)
{
    auto baca = [](const QString& t) {
        const auto d = nominal::bacaDesimal(t, 6, true).nilai;
        return d ? d->real() : 0.0;
    };
    Json b = Json::object();
    b["geserX"] = baca(x);
    b["geserY"] = baca(y);
    return b;
}

QString teksGeser(const Json& pengaturan, std::string_view kunci)
{
    const Json* v = json::ambil(pengaturan, kunci);
    return v && !v->is_null() ? json::teks(*v) : QStringLiteral("0");
}

// The settings hold the last number used, while the sentence names the next one: with
// nomorTerakhir 41 it speaks of 42. The lock flag chooses between the two texts.
QString teksNomor(const Json& pengaturan)
{
    const QString berikut = QString::number(json::bulat(pengaturan, "nomorTerakhir") + 1);
    if (json::bendera(pengaturan, "nomorTerkunci"))
        return QStringLiteral("Terkunci: sudah ada sertifikat bernomor dari sistem. Nomor berikutnya ") + berikut +
               QStringLiteral(".");
    return QStringLiteral("Sertifikat pertama yang disetujui akan bernomor ") + berikut +
           QStringLiteral(". Setelah itu nomor ini terkunci.");
}

// Blank lines count too, since split keeps empty parts: "A\nB" gives 2, and a line feed at the end
// of it makes 3.
int jumlahMateri(const Json& outline)
{
    return static_cast<int>(json::teks(outline, "materi").split(QLatin1Char('\n')).size());
}

// A failed settings call ends this with a message bar, while a failed outline call still opens the
// sheet and is shown there by setOutline. The title suggestions come from the register's rows as
// they stand after both replies, not at the click.
QCoro::Task<> buka(QWidget* layar, Layanan& layanan, SertifikatController& ctrl)
{
    QPointer<QWidget> jaga(layar);
    auto tugas = layanan.apiClient().post(QStringLiteral("pengaturan-sertifikat"), Json::object());
    const Json pengaturan = co_await std::move(tugas);
    // The register screen can be closed during the request, and layar would then dangle; from here
    // on only the guarded pointer is used.
    if (!jaga)
        co_return;
    if (const auto galat = hasil_aksi::galat(pengaturan, QStringLiteral("Gagal"))) {
        message_bar::galat(jaga, *galat);
        co_return;
    }
    auto tugasOutline = layanan.apiClient().post(QStringLiteral("daftar-outline-sertifikat"), Json::object());
    const Json outline = co_await std::move(tugasOutline);
    if (!jaga)
        co_return;
    // The outlines start empty and come in through setOutline, which can tell a failed reply from
    // an empty list. The "Belum ada outline." drawn first is replaced before the panel appears.
    auto* isi = new LembarPengaturan(layanan, pengaturan, {}, sertifikat::judulQor(ctrl.state().data));
    isi->setOutline(outline);
    auto* panel = new dialog_kit::Panel(jaga, QStringLiteral("Pengaturan Sertifikat"), dialog_kit::Bentuk::Lembar);
    panel->isi()->addWidget(isi);
    // Needed before the sheet is used: without layar, bukaOutline finds no navigator and returns
    // without doing anything.
    isi->setPanel(panel, jaga);
    panel->tambahTombol(tombol::buat(QStringLiteral("Tutup"), tombol::Gaya::Text), QVariant());
    auto tunggu = dialog_kit::tampilkan(panel);
    co_await std::move(tunggu);
}

} // namespace pengaturan_sertifikat

// Builds the widgets once and fills the number and shift fields from pengaturan, which must come
// from a good reply, as no error check is made here. Each save button is bound in berjalan_ under
// the part name its handler passes to jalan; the two have to stay equal, or the button would
// follow a key its change does not run under.
LembarPengaturan::LembarPengaturan(Layanan& layanan, Json pengaturan, std::vector<Json> outline, QStringList saranJudul,
                                   QWidget* parent)
    : QWidget(parent)
    , layanan_(layanan)
    , berjalan_(aksi_kit::berjalan(layanan))
    , pengaturan_(std::move(pengaturan))
    , outline_(std::move(outline))
    , saran_(std::move(saranJudul))
{
    pemuat_ = new PemuatLayar(this);
    setObjectName(QStringLiteral("lembarPengaturan"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(10);
    banner_ = new ErrorBanner;
    banner_->setObjectName(QStringLiteral("bannerPengaturan"));
    l->addWidget(banner_);

    // The number sequence.
    auto* barisNomor = new QHBoxLayout;
    nomor_ = new KolomBulat(QStringLiteral("Nomor urut terakhir yang sudah terpakai"));
    nomor_->setObjectName(QStringLiteral("kolomNomorTerakhir"));
    nomor_->setNilai(json::bulat(pengaturan_, "nomorTerakhir"));
    simpanNomor_ = tombol::buat(QStringLiteral("Simpan"), tombol::Gaya::Filled);
    simpanNomor_->setObjectName(QStringLiteral("tombolSimpanNomor"));
    barisNomor->addWidget(nomor_, 1);
    barisNomor->addWidget(simpanNomor_, 0, Qt::AlignBottom);
    l->addLayout(barisNomor);
    infoNomor_ = teks_label::teks(QString(), 12, 400, teks_label::abu());
    infoNomor_->setObjectName(QStringLiteral("infoNomor"));
    l->addWidget(infoNomor_);
    berjalan_.ikat(simpanNomor_, kunciAtur(QStringLiteral("nomor")));
    connect(simpanNomor_, &QPushButton::clicked, this, [this] {
        // A number the field cannot read is refused at the field, never sent as -1.
        if (const auto salah = kolom_teks::periksaSemua(nomor_)) {
            message_bar::galat(this, *salah);
            return;
        }
        jalan(QStringLiteral("atur-nomor-sertifikat"), pengaturan_sertifikat::bodyNomor(nomor_->teks()),
              QStringLiteral("nomor"));
    });

    // Deputy approvers.
    l->addWidget(pengaturan_sertifikat::judulBagian(QStringLiteral("Wakil penyetuju (tim training)")));
    wakil_ = new QWidget;
    wakil_->setObjectName(QStringLiteral("daftarWakil"));
    wakilKolom_ = new QVBoxLayout(wakil_);
    wakilKolom_->setContentsMargins(0, 0, 0, 0);
    wakilKolom_->setSpacing(4);
    l->addWidget(wakil_);
    barisCalon_ = new QWidget;
    auto* bc = new QHBoxLayout(barisCalon_);
    bc->setContentsMargins(0, 0, 0, 0);
    calon_ = new KolomPilihan(QStringLiteral("Tunjuk wakil"), QString());
    calon_->setObjectName(QStringLiteral("pilihCalonWakil"));
    tunjuk_ = tombol::buat(QStringLiteral("Tunjuk"), tombol::Gaya::Filled);
    tunjuk_->setObjectName(QStringLiteral("tombolTunjuk"));
    tunjuk_->setEnabled(false);
    bc->addWidget(calon_, 1);
    bc->addWidget(tunjuk_, 0, Qt::AlignBottom);
    l->addWidget(barisCalon_);
    berjalan_.ikat(tunjuk_, kunciAtur(QStringLiteral("wakil")));
    connect(calon_, &KolomPilihan::dipilih, this, [this](const std::optional<QString>& k) {
        // A choice made while a deputy change runs must not switch the button back on: the binding
        // to the running set holds it disabled then.
        if (!berjalan_.berjalan(kunciAtur(QStringLiteral("wakil"))))
            tunjuk_->setEnabled(k.has_value());
    });
    connect(tunjuk_, &QPushButton::clicked, this, [this] {
        const auto k = calon_->kode();
        if (!k)
            return;
        Json b = Json::object();
        b["userId"] = json::s(*k);
        b["aktif"] = true;
        jalan(QStringLiteral("atur-wakil-sertifikat"), std::move(b), QStringLiteral("wakil"));
    });

    // Training outlines.
    l->addWidget(pengaturan_sertifikat::judulBagian(QStringLiteral("Outline training (halaman belakang soft-copy)")));
    daftarOutline_ = new QWidget;
    daftarOutline_->setObjectName(QStringLiteral("daftarOutline"));
    outlineKolom_ = new QVBoxLayout(daftarOutline_);
    outlineKolom_->setContentsMargins(0, 0, 0, 0);
    outlineKolom_->setSpacing(2);
    l->addWidget(daftarOutline_);
    auto* baru = tombol::buat(QStringLiteral("Outline baru"), tombol::Gaya::Outlined, QStringLiteral("add"));
    baru->setObjectName(QStringLiteral("tombolOutlineBaru"));
    l->addWidget(baru, 0, Qt::AlignLeft);
    connect(baru, &QPushButton::clicked, this, [this] {
        Json o = Json::object();
        o["judul"] = "";
        o["materi"] = "";
        o["id"] = 0;
        bukaOutline(std::move(o));
    });

    // Print calibration.
    l->addWidget(pengaturan_sertifikat::judulBagian(QStringLiteral("Kalibrasi cetak (kertas F4 berdesain)")));
    l->addWidget(teks_label::teks(QStringLiteral("Cetak 1 lembar uji. Kalau tulisan kurang pas, geser semua isi (mm). "
                                                 "Kanan/bawah = positif, kiri/atas = negatif."),
                                  12, 400, teks_label::abu()));
    auto* barisGeser = new QHBoxLayout;
    geserX_ = new KolomAngka(QStringLiteral("Geser X (mm)"), {}, true);
    geserX_->setObjectName(QStringLiteral("kolomGeserX"));
    geserX_->setTeks(pengaturan_sertifikat::teksGeser(pengaturan_, "geserX"));
    geserY_ = new KolomAngka(QStringLiteral("Geser Y (mm)"), {}, true);
    geserY_->setObjectName(QStringLiteral("kolomGeserY"));
    geserY_->setTeks(pengaturan_sertifikat::teksGeser(pengaturan_, "geserY"));
    simpanCetak_ = tombol::buat(QStringLiteral("Simpan"), tombol::Gaya::Filled);
    simpanCetak_->setObjectName(QStringLiteral("tombolSimpanCetak"));
    barisGeser->addWidget(geserX_, 1);
    barisGeser->addWidget(geserY_, 1);
    barisGeser->addWidget(simpanCetak_, 0, Qt::AlignBottom);
    l->addLayout(barisGeser);
    berjalan_.ikat(simpanCetak_, kunciAtur(QStringLiteral("cetak")));
    connect(simpanCetak_, &QPushButton::clicked, this, [this] {
        // A shift the fields cannot read is refused at its field, never sent as another number.
        for (KolomAngka* k : {geserX_, geserY_})
            if (const auto salah = kolom_teks::periksaSemua(k)) {
                message_bar::galat(this, *salah);
                return;
            }
        jalan(QStringLiteral("atur-cetak-sertifikat"),
              pengaturan_sertifikat::bodyGeser(geserX_->teks(), geserY_->teks()), QStringLiteral("cetak"));
    });

    // Comes last, since both functions write into widgets and layouts created above; called
    // earlier they would use pointers not set yet.
    tampilkanPengaturan();
    tampilkanOutline();
}

LembarPengaturan::~LembarPengaturan() = default;

// Redraws what the server decides: the lock, the number line, the deputies and the candidates. It
// does not write to the number and shift fields, so text typed but not yet saved survives the
// saving of another part.
void LembarPengaturan::tampilkanPengaturan()
{
    const bool terkunci = json::bendera(pengaturan_, "nomorTerkunci");
    nomor_->setEnabled(!terkunci);
    simpanNomor_->setVisible(!terkunci);
    infoNomor_->setText(pengaturan_sertifikat::teksNomor(pengaturan_));

    // takeAt hands over the layout item, which has to be deleted here; that does not delete the
    // widget it carried. deleteLater keeps the widget alive until control is back in the event
    // loop.
    while (QLayoutItem* it = wakilKolom_->takeAt(0)) {
        if (QWidget* w = it->widget())
            w->deleteLater();
        delete it;
    }
    const bool boleh = json::bendera(pengaturan_, "bolehAturWakil");
    const Json& wakil = json::larik(pengaturan_, "wakil");
    if (wakil.empty()) {
        auto* kosong = teks_label::teks(QStringLiteral("Belum ada wakil."), 13, 400, teks_label::abu());
        kosong->setObjectName(QStringLiteral("wakilKosong"));
        wakilKolom_->addWidget(kosong);
    }
    for (const Json& w : wakil) {
        QPushButton* cabut = nullptr;
        if (boleh) {
            cabut = tombol::buat(QStringLiteral("Cabut"), tombol::Gaya::Text);
            cabut->setObjectName(QStringLiteral("tombolCabutWakil"));
            tombol::setBahaya(cabut);
            // Captured by value, so the click does not depend on pengaturan_, which the next
            // refresh replaces. The id goes back in the JSON type it came in; a row without one
            // sends null.
            const Json userId = json::ambil(w, "userId") ? *json::ambil(w, "userId") : Json(nullptr);
            connect(cabut, &QPushButton::clicked, this, [this, userId] {
                Json b = Json::object();
                b["userId"] = userId;
                b["aktif"] = false;
                jalan(QStringLiteral("atur-wakil-sertifikat"), std::move(b), QStringLiteral("wakil"));
            });
            berjalan_.ikat(cabut, kunciAtur(QStringLiteral("wakil")));
        }
        auto* baris = new TileDaftar(nullptr, json::teks(w, "nama"), QString(), cabut, true);
        baris->setObjectName(QStringLiteral("barisWakil"));
        wakilKolom_->addWidget(baris);
    }
    const Json& calon = json::larik(pengaturan_, "calonWakil");
    calon_->setOpsi(KolomPilihan::dariBaris(calon, "userId", "nama"));
    barisCalon_->setVisible(boleh && !calon.empty());
    // The new options may have changed the choice, so the button is set again from it, except
    // during a run, where the running set decides.
    if (!berjalan_.berjalan(kunciAtur(QStringLiteral("wakil"))))
        tunjuk_->setEnabled(calon_->kode().has_value());
}

// An error is drawn above the outlines kept from before, so that old rows are not taken for fresh
// ones. With an error and no rows, the red line stands alone.
void LembarPengaturan::tampilkanOutline()
{
    while (QLayoutItem* it = outlineKolom_->takeAt(0)) {
        if (QWidget* w = it->widget())
            w->deleteLater();
        delete it;
    }
    if (galatOutline_) {
        auto* galat = teks_label::teks(*galatOutline_, 13, 400,
                                       QStringLiteral("color: %1;").arg(theme::css(theme::warna::galat)));
        galat->setObjectName(QStringLiteral("outlineGalat"));
        outlineKolom_->addWidget(galat);
    }
    if (outline_.empty()) {
        if (galatOutline_)
            return;
        auto* kosong = teks_label::teks(QStringLiteral("Belum ada outline."), 13, 400, teks_label::abu());
        kosong->setObjectName(QStringLiteral("outlineKosong"));
        outlineKolom_->addWidget(kosong);
        return;
    }
    for (const Json& o : outline_) {
        auto* panah = ikon::label(QStringLiteral("chevron_right"), 20, theme::c(theme::warna::sekunder));
        auto* baris = new TileDaftar(
            nullptr, json::teks(o, "judul"),
            QString::number(pengaturan_sertifikat::jumlahMateri(o)) + QStringLiteral(" materi"), panah, true);
        baris->setObjectName(QStringLiteral("barisOutline"));
        // The click keeps its own copy, because setOutline replaces the whole vector and a
        // reference into it would dangle.
        const Json salinan = o;
        connect(baris, &TileDaftar::clicked, this, [this, salinan] { bukaOutline(salinan); });
        outlineKolom_->addWidget(baris);
    }
}

// Turns "nomor" into "sertifikat-pengaturan:nomor". The prefix sets these keys apart in a set
// shared by the whole run, and separate parts let the number, the deputies and the calibration be
// busy independently.
QString LembarPengaturan::kunciAtur(const QString& bagian)
{
    return QStringLiteral("sertifikat-pengaturan:") + bagian;
}

// The click handlers drop the returned task; a QCoro task starts at once and runs on without it.
// The work goes to a static function that gets what it needs as parameters, kept in its own frame,
// so it can finish after the sheet is deleted.
QCoro::Task<> LembarPengaturan::jalan(QString aksi, Json body, QString kunci)
{
    // In the whole-run set: the sheet closed and opened again while a change runs shows its button disabled.
    QPointer<LembarPengaturan> diri(this);
    Layanan* layanan = &layanan_;
    co_await aksi_kit::buka(berjalan_, kunciAtur(kunci), [diri, layanan, aksi, body]() -> QCoro::Task<> {
        return ubahPengaturan(diri, layanan, aksi, body);
    });
}

// The settings are read again even when the change was refused. The change's error reaches the
// banner only after that second reply, just before the redraw. If the second read fails, the old
// settings stay on the sheet.
QCoro::Task<> LembarPengaturan::ubahPengaturan(QPointer<LembarPengaturan> diri, Layanan* layanan, QString aksi,
                                               Json body)
{
    auto tugas = layanan->apiClient().post(aksi, std::move(body));
    const Json hasil = co_await std::move(tugas);
    if (!diri)
        co_return;
    // The number is drawn before the read starts. If changes to two parts overlap and read 2
    // begins before read 1 answers, the reply of read 1 leaves pengaturan_ alone, so an older
    // picture cannot overwrite a newer one. The banner is still set by both.
    const quint64 ke = diri->pemuat_->mulai();
    auto tugasSegar = layanan->apiClient().post(QStringLiteral("pengaturan-sertifikat"), Json::object());
    const Json segar = co_await std::move(tugasSegar);
    if (!diri)
        co_return;
    diri->banner_->setTeks(hasil_aksi::galat(hasil, QStringLiteral("Gagal")));
    if (diri->pemuat_->masihTerbaru(ke) && !hasil_aksi::galat(segar, QString())) {
        diri->pengaturan_ = segar;
        diri->tampilkanPengaturan();
    }
}

// Waits for what the page returns. A result that is not true means there is nothing to reload, and
// the list is not asked for again.
QCoro::Task<> LembarPengaturan::bukaOutline(Json outline)
{
    Navigator* n = layar_ ? navigasi::dari(layar_) : nullptr;
    if (!n)
        co_return;
    QPointer<LembarPengaturan> diri(this);
    Json extra = Json::object();
    extra["judul"] = json::s(json::teks(outline, "judul"));
    extra["materi"] = json::s(json::teks(outline, "materi"));
    extra["id"] = json::bulat(outline, "id");
    Json saran = Json::array();
    for (const QString& s : std::as_const(saran_))
        saran.push_back(json::s(s));
    extra["saran"] = std::move(saran);
    // The sheet steps aside while the page is open, and comes back over the register after it.
    QPointer<dialog_kit::Panel> panel = panel_;
    if (panel && panel->parentWidget())
        panel->parentWidget()->hide();
    auto tugas = n->push(QStringLiteral("/sertifikat/outline"), std::move(extra));
    const Json hasil = co_await std::move(tugas);
    if (!diri)
        co_return;
    // Comes before the result is looked at: the sheet has to return after a cancelled page as
    // well.
    if (panel && !panel->tertutup())
        panel->tampil();
    if (!json::benar(hasil))
        co_return;
    auto tugasDaftar = layanan_.apiClient().post(QStringLiteral("daftar-outline-sertifikat"), Json::object());
    const Json daftar = co_await std::move(tugasDaftar);
    if (!diri)
        co_return;
    setOutline(daftar);
}

void LembarPengaturan::setOutline(const Json& reply)
{
    // A failed list says so in red, never "Belum ada outline."; the outlines shown before stay under it.
    galatOutline_ = hasil_aksi::galat(reply, QStringLiteral("Gagal memuat outline"));
    if (!galatOutline_)
        outline_ = pengaturan_sertifikat::barisDari(reply, "data");
    tampilkanOutline();
}
