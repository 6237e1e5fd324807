/*
 * Builds the account form and reads it back as the JSON to send, and lays out the body of a
 * journal's detail sheet. The form's constructor decides once between new and stored account; the
 * fields then hold the values, periksa checks the required ones and form collects them all. The
 * journal body is built once from its data and has no way to be refilled.
 */
#include "features/akuntansi/akuntansi_dialog.h"

#include "features/akuntansi/akuntansi_provider.h"
#include "shared/format.h"
#include "shared/warna.h"
#include "shared/widgets/kolom_bulat.h"
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/pesan_form.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tile_daftar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Each value serves as both the key sent and the label shown.
std::vector<OpsiPilihan> opsiDari(const QStringList& nilai)
{
    std::vector<OpsiPilihan> out;
    for (const QString& n : nilai)
        out.push_back({n, n});
    return out;
}

// The stored value when there is one (also one the list lacks: it stays as its own choice), else the default.
QString nilaiAwal(const Json& akun, std::string_view kunci, const QString& bawaan)
{
    const QString t = json::teks(akun, kunci).trimmed();
    return t.isEmpty() ? bawaan : t;
}

// Makes a new label at each call, since the form places the note twice and a widget can sit in
// only one place.
QLabel* catatanTetap()
{
    auto* l = teks_label::teks(QStringLiteral("Tidak bisa diubah setelah dibuat"), 12, 400, teks_label::abu());
    l->setObjectName(QStringLiteral("catatanTetap"));
    return l;
}

} // namespace

// Anything but a JSON object means a new account. edit_ is declared before kodeTersimpan_ and so
// is initialised first, which the second initialiser relies on.
FormAkun::FormAkun(const Json& akun, QWidget* parent)
    : QWidget(parent)
    , edit_(akun.is_object())
    , kodeTersimpan_(edit_ ? json::teks(akun, "kodeAkun") : QString())
{
    setObjectName(QStringLiteral("formAkun"));
    setMinimumWidth(440);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(12);
    // Adds the field to the layout at once, so the order of the calls is the order on screen.
    auto teks = [&](const QString& label, const char* kunci, const char* nama) {
        auto* k = new KolomTeks(label);
        k->setObjectName(QLatin1String(nama));
        k->setTeks(edit_ ? json::teks(akun, kunci) : QString());
        v->addWidget(k);
        return k;
    };
    kode_ = teks(QStringLiteral("Kode Akun"), "kodeAkun", "kolomKodeAkun");
    kode_->setHanyaBaca(edit_);
    nama_ = teks(QStringLiteral("Nama Akun"), "namaAkun", "kolomNamaAkun");

    tipe_ = new KolomPilihan(QStringLiteral("Tipe Akun"), QString());
    tipe_->setObjectName(QStringLiteral("pilihanTipeAkun"));
    tipe_->setOpsi(opsiDari(akuntansi::tipeAkun()));
    // A stored account whose type is blank opens with ASET, and that is what form then sends.
    tipe_->pilih(edit_ ? nilaiAwal(akun, "tipeAkun", QStringLiteral("ASET")) : QStringLiteral("ASET"));
    v->addWidget(tipe_);
    saldo_ = new KolomPilihan(QStringLiteral("Saldo Normal"), QString());
    saldo_->setObjectName(QStringLiteral("pilihanSaldoNormal"));
    saldo_->setOpsi(opsiDari(akuntansi::saldoNormal()));
    saldo_->pilih(edit_ ? nilaiAwal(akun, "saldoNormal", QStringLiteral("DEBIT")) : QStringLiteral("DEBIT"));
    v->addWidget(saldo_);
    if (edit_) {
        // Disabling only blocks the user: form still reads both pickers, so type and normal
        // balance are part of an edit as well.
        tipe_->setEnabled(false);
        saldo_->setEnabled(false);
        // Inserted at the position of saldo_, this note lands directly under the type. The next
        // one is appended while saldo_ is still the last widget, so it lands under the normal
        // balance; both lines must stay ahead of the fields added below.
        v->insertWidget(v->indexOf(saldo_), catatanTetap());
        v->addWidget(catatanTetap());
    }

    induk_ = teks(QStringLiteral("Kode Akun Induk (opsional)"), "kodeInduk", "kolomKodeInduk");
    urutan_ = new KolomBulat(QStringLiteral("Urutan"));
    urutan_->setObjectName(QStringLiteral("kolomUrutan"));
    // The stored sort position as it came (a decimal or a text included) goes back unchanged while untouched.
    const Json* u = edit_ ? json::ambil(akun, "urutan") : nullptr;
    // A stored account with no sort position, or a null one, starts at 0 like a new account.
    if (u && !u->is_null())
        urutan_->setTersimpan(*u);
    else
        urutan_->setNilai(0);
    v->addWidget(urutan_);
    ket_ = teks(QStringLiteral("Keterangan (opsional)"), "keterangan", "kolomKeteranganAkun");
}

std::optional<QString> FormAkun::periksa() const
{
    return pesan_form::periksaWajib({kode_, nama_});
}

Json FormAkun::form() const
{
    Json f = Json::object();
    f["kodeAkun"] = json::s(kode_->teks().trimmed());
    f["namaAkun"] = json::s(nama_->teks().trimmed());
    // The fallback is the same default the constructor chooses, used when the picker reports no
    // choice.
    f["tipeAkun"] = json::s(tipe_->kode().value_or(QStringLiteral("ASET")));
    f["saldoNormal"] = json::s(saldo_->kode().value_or(QStringLiteral("DEBIT")));
    f["kodeInduk"] = json::s(induk_->teks().trimmed());
    // kirim gives null for an empty field, which is sent as 0 so that the key holds a value.
    const Json urutan = urutan_->kirim();
    f["urutan"] = urutan.is_null() ? Json(0) : urutan;
    f["keterangan"] = json::s(ket_->teks().trimmed());
    return f;
}

namespace akuntansi {

QString judulDetail(const Json& data)
{
    return json::teks(data, "noJurnal") + QStringLiteral(", ") + json::teks(data, "status");
}

// The comparison is exact and case-sensitive: "posted" would get the grey.
QColor _warnaStatusJurnal(const QString& status)
{
    return theme::c(status == QLatin1String("Posted") ? theme::warna::statusHijau : theme::warna::statusAbu);
}

} // namespace akuntansi

IsiDetailJurnal::IsiDetailJurnal(const Json& data, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("isiDetailJurnal"));
    setMinimumWidth(480);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(6);
    auto* ket = teks_label::teksPilih(format::atauStrip(json::teks(data, "keterangan")), 13, 400,
                                      theme::css(theme::warna::sekunder));
    ket->setObjectName(QStringLiteral("keteranganJurnal"));
    v->addWidget(ket);
    // One row widget per journal line, in the order received; an empty array leaves just the note.
    for (const Json& b : json::larik(data, "baris")) {
        auto* w = new QWidget;
        w->setObjectName(QStringLiteral("barisDetailJurnal"));
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 2, 0, 2);
        h->setSpacing(12);
        auto* akun = new LabelPotong(json::teks(b, "kodeAkun") + QStringLiteral(", ") + json::teks(b, "namaAkun"));
        akun->setObjectName(QStringLiteral("akunBaris"));
        const double debit = json::angka(b, "debit");
        // One side per line: a debit of 150000 gives "D " and that amount, even if a credit is
        // also present. With debit 0 and credit 50000 it gives "K " and 50000; with both 0 it
        // gives "K " and zero.
        const QString jumlah = debit > 0 ? QStringLiteral("D ") + format::formatRupiah(debit)
                                         : QStringLiteral("K ") + format::formatRupiah(json::angka(b, "kredit"));
        auto* kanan = teks_label::teksPilih(jumlah, 13, 600, theme::css(theme::warna::tinta));
        kanan->setObjectName(QStringLiteral("jumlahBaris"));
        // The stretch gives the account the free width, so the amounts line up at the right edge.
        h->addWidget(akun, 1);
        h->addWidget(kanan);
        v->addWidget(w);
    }
}
