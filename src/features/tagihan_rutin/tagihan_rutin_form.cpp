/*
 * Turns one stored bill, or none, into editable fields and turns the fields back into the save
 * body. The constructor fills each field from the row or with a starting value, and body() reads
 * the fields at the moment it is called. The id, and values the fields may be unable to represent,
 * are kept in their stored form so that an untouched bill goes back as it came. The month list is
 * shared: its index is the month number used in the picker, in the body and on the bill's card.
 */
#include "features/tagihan_rutin/tagihan_rutin_form.h"

#include "core/json_nilai.h"
#include "shared/widgets/kolom_bulat.h"
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/kolom_rupiah_tersimpan.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/pilihan_kit.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace tagihan_rutin {

// The position is the meaning: index 0 is monthly and 1 to 12 are the months, so the order must
// not change. The list is built on first use, and the returned reference stays valid until the
// program ends.
const QStringList& namaBulan()
{
    static const QStringList nama{
        QStringLiteral("Tiap bulan"), QStringLiteral("Januari"), QStringLiteral("Februari"),
        QStringLiteral("Maret"),      QStringLiteral("April"),   QStringLiteral("Mei"),
        QStringLiteral("Juni"),       QStringLiteral("Juli"),    QStringLiteral("Agustus"),
        QStringLiteral("September"),  QStringLiteral("Oktober"), QStringLiteral("November"),
        QStringLiteral("Desember"),
    };
    return nama;
}

} // namespace tagihan_rutin

FormTagihanRutin::FormTagihanRutin(const Json& kategori, const Json& baris, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("formTagihanRutin"));
    setMinimumWidth(420);
    const bool ada = baris.is_object();
    const Json* id = ada ? json::ambil(baris, "id") : nullptr;
    // Kept as raw Json, so a stored id returns with the type it had. A new bill, or a row without
    // an id, has 0.
    id_ = id ? *id : Json(0);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(12);
    // Captures by reference, the layout and the row among them, so it may be used only inside this
    // constructor. A new bill's text starts empty.
    auto teks = [&](const QString& label, const char* kunci, const char* nama, int maks) {
        auto* k = new KolomTeks(label);
        k->setObjectName(QLatin1String(nama));
        k->setMaks(maks);
        k->setTeks(ada ? json::teks(baris, kunci) : QString());
        v->addWidget(k);
        return k;
    };
    judul_ = teks(QStringLiteral("Judul (mis. Internet kantor)"), "judul", "kolomJudul", 191);
    nomor_ = teks(QStringLiteral("Nomor (telepon / ID pelanggan / rekening)"), "nomorTagihan", "kolomNomor", 60);
    vendor_ = teks(QStringLiteral("Vendor / Penerima (opsional)"), "vendor", "kolomVendor", 191);

    kategori_ = new KolomPilihan(QStringLiteral("Kategori"), QStringLiteral("- pilih kategori -"));
    kategori_->setObjectName(QStringLiteral("pilihanKategori"));
    kategori_->setOpsi(KolomPilihan::dariKategori(kategori));
    const QString kodeKategori = ada ? json::teks(baris, "kodeKategori") : QString();
    // The stored name goes along with the code, so a category missing from the options still has a
    // caption.
    if (!kodeKategori.isEmpty())
        kategori_->pilih(kodeKategori, json::teks(baris, "namaKategori"));
    v->addWidget(kategori_);

    sumberDana_ = new KolomPilihan(QStringLiteral("Sumber Dana"), QString());
    sumberDana_->setObjectName(QStringLiteral("pilihanSumberDana"));
    sumberDana_->setOpsi({{QStringLiteral("KTR"), QStringLiteral("Kantor (KTR)")},
                          {QStringLiteral("WUN"), QStringLiteral("WUN")},
                          {QStringLiteral("JEB"), QStringLiteral("JEB")}});
    const std::optional<QString> sumber = ada ? json::teksOpsional(baris, "sumberDana") : std::nullopt;
    // An absent, null or empty source falls back to "KTR"; any other stored code is selected as it
    // is, so "WUN" stays "WUN".
    sumberDana_->pilih(sumber && !sumber->isEmpty() ? *sumber : QStringLiteral("KTR"));
    v->addWidget(sumberDana_);

    tanggal_ = new KolomBulat(QStringLiteral("Tanggal tagih (1-28)"));
    tanggal_->setObjectName(QStringLiteral("kolomTanggal"));
    // A day past the 28th would skip February; a stored day outside the range goes back as it came.
    tanggal_->setRentang(1, 28);
    // An absent day and a null day are treated alike and start at 1. Other values are handed over
    // raw, not converted to a number first.
    const Json* tanggalTagih = ada ? json::ambil(baris, "tanggalTagih") : nullptr;
    if (tanggalTagih && !tanggalTagih->is_null())
        tanggal_->setTersimpan(*tanggalTagih);
    else
        tanggal_->setNilai(1);
    v->addWidget(tanggal_);

    bulan_ = new KolomPilihan(QStringLiteral("Bulan tagih (tahunan)"), QString());
    bulan_->setObjectName(QStringLiteral("pilihanBulan"));
    std::vector<OpsiPilihan> bulan;
    // The option code is the index as text, so August is "8".
    for (int i = 0; i < tagihan_rutin::namaBulan().size(); ++i)
        bulan.push_back({QString::number(i), tagihan_rutin::namaBulan().at(i)});
    bulan_->setOpsi(bulan);
    // Must produce the same text as the option codes. A stored 3 selects "3", Maret, and body()
    // turns it back into the number 3; a missing month gives "0", monthly.
    bulan_->pilih(QString::number(ada ? json::bulat(baris, "bulanTagih", 0) : 0));
    v->addWidget(bulan_);

    nominal_ = new KolomRupiahTersimpan(QStringLiteral("Nominal (perkiraan bila berubah-ubah)"));
    nominal_->setObjectName(QStringLiteral("kolomNominal"));
    if (ada)
        nominal_->setTersimpan(json::angka(baris, "nominal", 0));
    v->addWidget(nominal_);

    berubah_ = new BarisCentang(QStringLiteral("Nominal berubah-ubah (baris ditandai perkiraan)"));
    berubah_->setObjectName(QStringLiteral("centangNominalBerubah"));
    // This v is the stored value and hides the layout v for the length of the if statement; the
    // addWidget call after it means the layout again. Without a stored value the box keeps its own
    // initial state.
    if (const Json* v = ada ? json::ambil(baris, "nominalBerubah") : nullptr)
        berubah_->setTersimpan(*v);
    v->addWidget(berubah_);

    aktif_ = new BarisCentang(QStringLiteral("Aktif"));
    aktif_->setObjectName(QStringLiteral("centangAktif"));
    // A stored bill is active only when it says so, as its card shows it; a new one starts active.
    if (const Json* v = ada ? json::ambil(baris, "aktif") : nullptr)
        aktif_->setTersimpan(*v);
    else
        aktif_->setDicentang(!ada);
    v->addWidget(aktif_);
}

// Changes nothing, so it can be called again after a failed save and will pick up whatever has
// been edited since.
Json FormTagihanRutin::body() const
{
    Json form = Json::object();
    form["id"] = id_;
    form["judul"] = json::s(judul_->teks());
    form["vendor"] = json::s(vendor_->teks());
    form["nomorTagihan"] = json::s(nomor_->teks());
    // No chosen category is sent as an empty string, so the key is present in the body either way.
    form["kodeKategori"] = json::s(kategori_->kode().value_or(QString()));
    form["sumberDana"] = json::s(sumberDana_->kode().value_or(QString()));
    // The field refuses a day it cannot read before this runs; a stored day left as it is goes back as it came.
    const Json tanggal = tanggal_->kirim();
    // A null from the day field is sent as the number 0.
    form["tanggalTagih"] = tanggal.is_null() ? Json(0) : tanggal;
    // The picker's code is text but the body carries a number: "11" becomes 11, and no choice
    // becomes 0, the monthly value.
    form["bulanTagih"] = bulan_->kode().value_or(QStringLiteral("0")).toLongLong();
    form["nominal"] = nominal_->nilaiReal();
    form["aktif"] = aktif_->kirim();
    form["nominalBerubah"] = berubah_->kirim();
    Json body = Json::object();
    body["form"] = std::move(form);
    return body;
}
