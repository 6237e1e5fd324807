/*
 * Builds the input forms shown in the PnL dialogs and reads their fields back; no request is sent
 * from here. Each constructor stacks its fields through kolom and fills them from the JSON it is
 * given, putting zero where a stored number is missing. After the user has edited, the reading
 * methods turn field contents into values ready to send. Fields filled through setTersimpan hold a
 * stored value, while setTeks merely puts text into them.
 */
#include "features/pnl/pnl_dialog.h"

#include "core/json_nilai.h"
#include "features/pnl/pnl_provider.h"
#include "shared/widgets/kolom_bulat.h"
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/kolom_rupiah_tersimpan.h"
#include "shared/widgets/kolom_teks.h"

#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QVBoxLayout* kolom(QWidget* w)
{
    // Constructing the layout on w hands it to w, and addWidget later gives each field the same
    // parent. That is why the forms create their fields without a parent and never delete them.
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(12);
    w->setMinimumWidth(360);
    return l;
}

} // namespace

FormHeaderPnl::FormHeaderPnl(const Json& detail, QWidget* parent)
    : QWidget(parent)
{
    auto* l = kolom(this);
    judul_ = new KolomTeks(QStringLiteral("Judul"));
    judul_->setObjectName(QStringLiteral("kolomJudulHeader"));
    judul_->setTeks(json::teks(detail, "judul"));
    l->addWidget(judul_);
    klien_ = new KolomTeks(QStringLiteral("Klien"));
    klien_->setObjectName(QStringLiteral("kolomKlienHeader"));
    klien_->setTeks(json::teks(detail, "klien"));
    l->addWidget(klien_);
    peserta_ = new KolomBulat(QStringLiteral("Jumlah Peserta"));
    peserta_->setObjectName(QStringLiteral("kolomPesertaHeader"));
    const Json* n = json::ambil(detail, "jumlahPeserta");
    // A missing count and an explicit null both become 0, so the field starts from a number either
    // way.
    peserta_->setTersimpan(n && !n->is_null() ? *n : Json(0));
    l->addWidget(peserta_);
}

Json FormHeaderPnl::jumlahPeserta() const
{
    const Json v = peserta_->kirim();
    // A null from the field is replaced by 0, so the header form never sends a null count.
    return v.is_null() ? Json(0) : v;
}

FormBukaKunci::FormBukaKunci(QWidget* parent)
    : QWidget(parent)
{
    auto* l = kolom(this);
    catatan_ = new KolomTeks(QStringLiteral("Catatan (opsional)"));
    catatan_->setObjectName(QStringLiteral("kolomCatatanBukaKunci"));
    l->addWidget(catatan_);
}

FormBuatPot::FormBuatPot(const std::vector<Json>& calon, const QString& picTercatat, QWidget* parent)
    : QWidget(parent)
{
    auto* l = kolom(this);
    pilihan_ = new KolomPilihan(QStringLiteral("Pemegang dana (PIC)"));
    pilihan_->setObjectName(QStringLiteral("pilihanPic"));
    pilihan_->setOpsi(opsiCalon(calon));
    // Runs after setOpsi so that the choice is made against the finished list. The second argument
    // is the label for a recorded holder; when picTercatat is empty, nothing is chosen here.
    if (!picTercatat.isEmpty())
        pilihan_->pilih(picTercatat, QStringLiteral("PIC tercatat: ") + picTercatat);
    l->addWidget(pilihan_);
}

std::vector<OpsiPilihan> FormBuatPot::opsiCalon(const std::vector<Json>& calon)
{
    std::vector<OpsiPilihan> opsi;
    for (const Json& c : calon) {
        const auto id = json::pengenal(c, "userId");
        // The userId is the value an option sends, so a candidate without one could not be
        // submitted.
        if (!id)
            continue;
        opsi.push_back(
            {*id, json::teks(c, "nama") + QStringLiteral(" (") + json::teks(c, "divisi") + QLatin1Char(')')});
    }
    return opsi;
}

std::vector<OpsiPilihan> FormBuatPot::opsiCalon(const Json& reply)
{
    std::vector<Json> calon;
    // Entries of "data" that are not objects are dropped before the other overload looks up their
    // keys.
    for (const Json& c : json::larik(reply, "data"))
        if (c.is_object())
            calon.push_back(c);
    return opsiCalon(calon);
}

std::optional<QString> FormBuatPot::picUserId() const
{
    const auto k = pilihan_->kode();
    // An empty code counts as no choice, so callers have only nullopt to test for.
    if (!k || k->isEmpty())
        return std::nullopt;
    return k;
}

FormPos::FormPos(const std::optional<Json>& pos, const QString& tipe, QWidget* parent)
    : QWidget(parent)
    , tipeAwal_(tipe)
{
    auto* l = kolom(this);
    // The type selector exists only for a new line. When a stored line is edited, tipe_ stays
    // null, so tipe() returns null and tipePos() falls back to tipeAwal_.
    if (!pos) {
        tipe_ = new KolomPilihan(QStringLiteral("Tipe"), QString());
        tipe_->setObjectName(QStringLiteral("pilihanTipe"));
        tipe_->setOpsi(
            {{QStringLiteral("revenue"), QStringLiteral("Revenue")}, {QStringLiteral("cost"), QStringLiteral("Cost")}});
        tipe_->pilih(tipe);
        l->addWidget(tipe_);
    }
    nama_ = new KolomTeks(QStringLiteral("Nama Pos"));
    nama_->setObjectName(QStringLiteral("kolomNamaPos"));
    qty_ = new KolomAngka(QStringLiteral("Qty"));
    qty_->setObjectName(QStringLiteral("kolomQty"));
    harga_ = new KolomRupiahTersimpan(QStringLiteral("Harga Satuan"), nominal::Sen::Boleh);
    harga_->setObjectName(QStringLiteral("kolomHarga"));
    if (pos) {
        nama_->setTeks(json::teks(*pos, "namaPos"));
        // The stored quantity with all its decimals (0.3333333333), sent back as it came while untouched.
        const Json* q = json::ambil(*pos, "qty");
        qty_->setTersimpan(q && !q->is_null() ? json::angka(*q) : 0.0);
        harga_->setTersimpan(json::angka(*pos, "harga", 0));
    } else {
        // A new line starts at quantity 1, whereas a stored line lacking its quantity shows 0.
        qty_->setTeks(QStringLiteral("1"));
    }
    l->addWidget(nama_);
    l->addWidget(qty_);
    l->addWidget(harga_);
}

QString FormPos::tipePos() const
{
    if (!tipe_)
        return tipeAwal_;
    return tipe_->kode().value_or(tipeAwal_);
}

QString FormPos::namaPos() const
{
    // A name made only of spaces comes back empty.
    return nama_->teks().trimmed();
}

double FormPos::nilaiQty() const
{
    return qty_->nilai();
}

double FormPos::nilaiHarga() const
{
    return harga_->nilaiReal();
}

FormRealisasi::FormRealisasi(const Json& pos, QWidget* parent)
    : QWidget(parent)
{
    auto* l = kolom(this);
    nominal_ = new KolomRupiahTersimpan(QStringLiteral("Nominal Realisasi"), nominal::Sen::Boleh);
    nominal_->setObjectName(QStringLiteral("kolomRealisasi"));
    nominal_->setTersimpan(json::angka(pos, "real", 0));
    l->addWidget(nominal_);
}

double FormRealisasi::nilai() const
{
    return nominal_->nilaiReal();
}

void FormRealisasi::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Focus is set by a zero timer, once control is back in the event loop, so it comes after the
    // current show handling. The editor is also the timer's context object: if it is destroyed
    // first, the lambda does not run on a dead pointer.
    QTimer::singleShot(0, nominal_->editor(), [w = nominal_->editor()] { w->setFocus(); });
}
