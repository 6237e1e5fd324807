// The invoice form's save and its fill from a stored invoice, and the stored-amount helpers of its rupiah fields.
#include "features/invoice/invoice_create_screen.h"

#include "core/hasil_aksi.h"
#include "core/layanan.h"
#include "core/nominal.h"
#include "features/invoice/invoice_provider.h"
#include "shared/format.h"
#include "shared/navigasi.h"
#include "shared/warna.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/editor_baris.h"
#include "shared/widgets/halaman_form.h"
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/kolom_rupiah_tersimpan.h"
#include "shared/widgets/kolom_tanggal.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/pratinjau_pdf.h"
#include "shared/widgets/spinner.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Only the first ten characters count, so "2024-05-17T08:00" gives 17 May 2024. Empty text and
// impossible dates such as "2024-02-30" give nothing.
std::optional<QDate> tanggalDari(const QString& teks)
{
    const QDate d = QDate::fromString(teks.left(10), QStringLiteral("yyyy-MM-dd"));
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

} // namespace

namespace invoice {

// The first entry doubles as the default for an invoice stored without a kind, so the list must
// not be empty and its order matters.
const QStringList& jenisKegiatan()
{
    static const QStringList j{QStringLiteral("Inhouse"), QStringLiteral("Public"), QStringLiteral("Perpanjangan")};
    return j;
}

} // namespace invoice

QCoro::Task<HasilAksi> InvoiceCreateScreen::_submit()
{
    // A form that fails its check ends here with the message, before anything is sent.
    if (const std::optional<QString> salah = periksa())
        co_return HasilAksi::gagal(*salah);
    // Read once before the await. The code after it uses only locals, so the result can still be
    // built if the screen has closed by then.
    const bool edit = modeEdit();
    Json form = _formData();
    auto tugas = edit ? ctrl_.ubah(noInvoice_, std::move(form)) : ctrl_.tambah(std::move(form));
    const Json reply = co_await std::move(tugas);
    // The page's door shows it (green with the invoice's number, amber when queued).
    HasilAksi hasil = HasilAksi::dari(reply, QStringLiteral("Gagal menyimpan invoice"));
    // Only a plain success gets its text replaced; other outcomes keep what HasilAksi::dari() made
    // of the reply. A new invoice takes its number from the reply: "INV-7" gives "Invoice INV-7
    // tersimpan".
    if (hasil.jenis == HasilAksi::Jenis::Ok)
        hasil.pesan = edit ? QStringLiteral("Invoice tersimpan")
                           : QStringLiteral("Invoice %1 tersimpan").arg(json::teks(reply, "noInvoice"));
    co_return hasil;
}

// Fills the form from a stored invoice. The reply's "data" has one row per participant; the
// invoice's own fields are read from the first row, and the extra items come from "itemTambahan".
QCoro::Task<> InvoiceCreateScreen::_muatExisting()
{
    QPointer<InvoiceCreateScreen> diri(this);
    const Json reply = co_await ctrl_.detail(noInvoice_);
    if (!diri)
        co_return;
    // The form page is brought to the front before the reply is judged, because a load error is
    // shown on that same page.
    tumpuk_->setCurrentWidget(hal_);
    if (const auto galat = hasil_aksi::galat(reply, QStringLiteral("Gagal memuat invoice"))) {
        hal_->setGagalMuat(*galat);
        co_return;
    }
    const Json& data = json::larik(reply, "data");
    // A reply without a usable first row leaves the fields as they are; the reads below need that
    // row.
    if (data.empty() || !data.front().is_object())
        co_return;
    const Json& r = data.front();
    kodeSip_->setTeks(json::teks(r, "kode_sip"));
    kegiatan_->setTeks(json::teks(r, "kegiatan"));
    perusahaan_->setTeks(json::teks(r, "perusahaan"));
    alamat_->setTeks(json::teks(r, "alamat"));
    lsp_->setTeks(json::teks(r, "lsp"));

    const Json& items = json::larik(reply, "itemTambahan");
    // The price of the activity itself is the stored total less the extra items, subtracted in whole cents.
    qint64 hargaSen = nominal::dariReal(json::angka(r, "harga")).value_or(0);
    for (const Json& it : items)
        hargaSen -= nominal::dariReal(json::angka(it, "jumlah")).value_or(0);
    harga_->setTersimpan(nominal::keReal(hargaSen));
    // Starts from no rows, so that the loop's tambahBaris() leaves one row per stored item even
    // when the form already had some.
    item_->aturUlang(0);
    for (const Json& it : items) {
        auto* b = qobject_cast<BarisItemInvoice*>(item_->tambahBaris());
        if (!b)
            continue;
        b->nama()->setTeks(json::teks(it, "kegiatan"));
        const Json* unit = json::ambil(it, "unit");
        // An item stored without a unit, or with null, counts as one; any other value goes in as
        // it was stored.
        b->unit()->setTersimpan(unit && !unit->is_null() ? *unit : Json(1));
        b->hargaSatuan()->setTersimpan(json::angka(it, "hargaSatuan"));
    }
    // Called after the loop, when all item rows hold their final values.
    perbaruiItem();

    term_->setTeks(json::teks(r, "term"));
    marketing_->setTeks(json::teks(r, "marketing"));
    noPo_->setTeks(json::teks(r, "no_po"));
    // A stored kind the form does not offer stays chosen as an option of its own.
    const QString tipe = json::teks(r, "tipe");
    jenis_->pilih(tipe.isEmpty() ? invoice::jenisKegiatan().front() : tipe);
    const QString pajak = json::teks(r, "pajak");
    // The stored flag is compared as text, in either of two spellings; any other value leaves the
    // box unticked.
    ppn_->setChecked(pajak == QLatin1String("1") || pajak == QLatin1String("true"));

    const int n = std::max<int>(1, static_cast<int>(data.size()));
    peserta_->aturUlang(n);
    // Stops at the shorter of the stored rows and the fields on the form, so neither is read past
    // its end.
    for (int i = 0; i < static_cast<int>(data.size()) && i < peserta_->jumlah(); ++i)
        if (auto* k = qobject_cast<KolomTeks*>(peserta_->baris(i)))
            k->setTeks(json::teks(data.at(static_cast<std::size_t>(i)), "nama_peserta"));

    // Stored dates and down payment, when the server gives them, go back unchanged.
    auto isiTanggal = [](KolomTanggal* k, const Json& row, const char* kunci, std::optional<QString>& simpan) {
        const QString t = json::teks(row, kunci);
        // A readable date goes into the picker. Other text, such as "TBA", is kept in simpan
        // instead, and empty text changes neither.
        if (const std::optional<QDate> d = tanggalDari(t))
            k->setTanggal(d);
        else if (!t.isEmpty())
            simpan = t;
    };
    isiTanggal(mulai_, r, "tgl_mulai", mulaiTersimpan_);
    isiTanggal(selesai_, r, "tgl_selesai", selesaiTersimpan_);
    std::optional<QString> tempoLain;
    isiTanggal(jatuhTempo_, r, "jatuh_tempo", tempoLain);
    // A missing or null down payment leaves dpTersimpan_ unset, which keeps "not given" apart from
    // a stored 0.
    if (const Json* dp = json::ambil(r, "dp"); dp && (dp->is_number() || dp->is_string()))
        dpTersimpan_ = json::angka(*dp);
    // Has to come after the dates are filled: the note shows only when the start date is neither
    // in the picker nor kept as text.
    catatanTanggal_->setVisible(!mulai_->tanggal() && !mulaiTersimpan_);
}
