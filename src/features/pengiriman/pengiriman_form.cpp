/*
 * Builds two input sheets and turns what is typed into them into values ready to send. In the
 * parcel sheet, ketik() reads the quote rows, hitungPenawaran() turns them into the counted
 * quotes, and the suggestion, the choice buttons and form() all work from that list. Two
 * numberings therefore exist side by side: rows in the editor and places among the counted quotes.
 * The choice is held as a pointer to its row and translated into a counted place on demand.
 * Changes to rows, deadline or choice end in segarkan(), which redraws the buttons and decides
 * what shows. The airway bill sheet collects a number, a date and a photo path.
 */
#include "features/pengiriman/pengiriman_form.h"

#include "shared/format.h"
#include "shared/warna.h"
#include "shared/widgets/editor_baris.h"
#include "shared/widgets/kolom_bulat.h"
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/kolom_rupiah_tersimpan.h"
#include "shared/widgets/kolom_tanggal.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/pilih_foto.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tombol.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Puts widgets side by side; the number paired with each one is its stretch factor, so {{kodePos_,
// 1}, {telepon_, 1}} gives two equal halves. The layout reparents the widgets to the returned
// container, which itself has no parent until the caller adds it to a layout.
QWidget* sejajar(std::initializer_list<std::pair<QWidget*, int>> isi)
{
    auto* w = new QWidget;
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);
    for (const auto& [widget, bagian] : isi)
        h->addWidget(widget, bagian);
    return w;
}

// The object name is set here so that a field can be looked up by it. A maks of 0 means no length
// limit is set, and baris above 1 asks for a taller field. The caller must place the result in a
// layout, which then takes ownership.
KolomTeks* teks(const QString& label, const QString& nama, int maks = 0, int baris = 1)
{
    auto* k = new KolomTeks(label, {}, baris);
    k->setObjectName(nama);
    if (maks > 0)
        k->setMaks(maks);
    return k;
}

} // namespace

BarisPenawaran::BarisPenawaran(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("barisPenawaran"));
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);
    kurir_ = teks(QStringLiteral("Kurir"), QStringLiteral("kurir"));
    layanan_ = teks(QStringLiteral("Layanan"), QStringLiteral("layanan"));
    ongkir_ = new KolomRupiahTersimpan(QStringLiteral("Ongkir"));
    ongkir_->setObjectName(QStringLiteral("ongkir"));
    // Days typed by people are a whole number or refused at the field, never read as 0.
    hari_ = new KolomBulat(QStringLiteral("Hari"));
    hari_->setObjectName(QStringLiteral("hari"));
    // The stretch factors add up to 12, so the price gets a third of the width and the days a
    // sixth.
    h->addWidget(kurir_, 3);
    h->addWidget(layanan_, 3);
    h->addWidget(ongkir_, 4);
    h->addWidget(hari_, 2);
}

// Defined here and not in the header because turning the pointer into its base type needs the full
// class, which the header only declares forward.
KolomRupiah* BarisPenawaran::ongkir() const
{
    return ongkir_;
}

// The last member carries the stored price while the field is unedited and nothing once it has
// been changed, so an untouched price keeps its exact stored value instead of being read back from
// the displayed text.
pengiriman::BarisKetik BarisPenawaran::ketik() const
{
    return {kurir_->teks(), layanan_->teks(), ongkir_->teks(), hari_->kirim(),
            ongkir_->diubah() ? std::nullopt : ongkir_->nilaiAda()};
}

void BarisPenawaran::isi(const Json& quote)
{
    kurir_->setTeks(json::teks(quote, "kurir"));
    layanan_->setTeks(json::teks(quote, "layanan"));
    // A quote without a price, or with a null one, leaves the field as it was built instead of
    // showing an amount.
    const Json* ongkir = json::ambil(quote, "ongkir");
    if (ongkir && !ongkir->is_null())
        ongkir_->setTersimpan(json::angka(*ongkir)); // shown with its own cents, sent back as it came
    // The stored days as they came, sent back unchanged while the field is left as it is.
    const Json* hari = json::ambil(quote, "hari");
    // A missing key is handed over as JSON null, so the field gets a definite stored value either
    // way.
    hari_->setTersimpan(hari ? *hari : Json());
}

FormPengiriman::FormPengiriman(const std::optional<Json>& parcel, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("formPengiriman"));
    setMinimumWidth(560);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(10);
    // A new parcel is read through an empty object, which lets the field setup below run the same
    // way for new and stored parcels.
    const Json p = parcel.value_or(Json::object());
    if (parcel) {
        const Json* id = json::ambil(p, "id");
        // The id is kept as JSON and not as text, so form() sends it back with the type it was
        // stored with.
        id_ = id ? *id : Json("");
    } else {
        id_ = "";
    }

    penerima_ = teks(QStringLiteral("Nama penerima (Attn)"), QStringLiteral("penerima"), 120);
    perusahaan_ = teks(QStringLiteral("Perusahaan / instansi"), QStringLiteral("perusahaan"), 191);
    alamat_ = teks(QStringLiteral("Alamat lengkap"), QStringLiteral("alamat"), 500, 2);
    kodePos_ = teks(QStringLiteral("Kode pos"), QStringLiteral("kodePos"));
    kodePos_->lineEdit()->setInputMethodHints(Qt::ImhDigitsOnly);
    telepon_ = teks(QStringLiteral("Telepon"), QStringLiteral("telepon"));
    telepon_->lineEdit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    penerima_->setTeks(json::teks(p, "penerima"));
    perusahaan_->setTeks(json::teks(p, "perusahaan"));
    alamat_->setTeks(json::teks(p, "alamat"));
    kodePos_->setTeks(json::teks(p, "kodePos"));
    telepon_->setTeks(json::teks(p, "telepon"));
    l->addWidget(penerima_);
    l->addWidget(perusahaan_);
    l->addWidget(alamat_);
    l->addWidget(sejajar({{kodePos_, 1}, {telepon_, 1}}));

    isi_ = new KolomPilihan(QStringLiteral("Isi"), QString());
    isi_->setObjectName(QStringLiteral("isiPaket"));
    isi_->setOpsi(
        {{QStringLiteral("DOKUMEN"), QStringLiteral("Dokumen")}, {QStringLiteral("BARANG"), QStringLiteral("Barang")}});
    const QString isi = json::teks(p, "isi");
    // An empty content falls back to DOKUMEN, the same default form() uses when no option is
    // selected.
    isi_->pilih(isi.isEmpty() ? QStringLiteral("DOKUMEN") : isi, isi);
    berat_ = teks(QStringLiteral("Berat (kg)"), QStringLiteral("berat"));
    berat_->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    berat_->setTeks(pengiriman::teksBerat(p));
    l->addWidget(sejajar({{isi_, 1}, {berat_, 1}}));
    keteranganIsi_ =
        teks(QStringLiteral("Keterangan isi (mis. invoice & sertifikat)"), QStringLiteral("keteranganIsi"), 191);
    keteranganIsi_->setTeks(json::teks(p, "keteranganIsi"));
    l->addWidget(keteranganIsi_);

    tenggat_ = new KolomTanggal(QStringLiteral("Harus sampai paling lambat"), QStringLiteral("(tidak ada)"));
    tenggat_->setObjectName(QStringLiteral("tenggat"));
    // Dates from today up to 365 days ahead can be picked. Both ends are fixed when the sheet is
    // built.
    tenggat_->setBatas(QDate::currentDate(), QDate::currentDate().addDays(365));
    // A stored deadline goes back as it came (also in another writing) until another is picked or it is cleared.
    tenggat_->setTersimpan(json::teks(p, "tenggat"));
    l->addWidget(tenggat_);

    l->addWidget(teks_label::teks(QStringLiteral("Penawaran ongkir dari kurir (isi setelah kurir membalas)"), 13, 600));
    // This factory makes each row of the editor, and the static_casts to BarisPenawaran in this
    // class depend on that. If it ever returned another widget type, they would be undefined
    // behaviour.
    editor_ = new EditorBaris([](int) { return new BarisPenawaran; }, 0, 0, QStringLiteral("Tambah penawaran"));
    editor_->setObjectName(QStringLiteral("editorPenawaran"));
    const Json& quotes = json::larik(p, "penawaran");
    // Also taken for a stored parcel that has no quotes yet: it opens with one row whose courier
    // and service are prefilled and whose price is left to be typed.
    if (quotes.empty()) {
        editor_->aturUlang(1);
        auto* b = static_cast<BarisPenawaran*>(editor_->baris(0));
        b->kurir()->setTeks(QStringLiteral("TIKI"));
        b->layanan()->setTeks(QStringLiteral("REG"));
    } else {
        editor_->aturUlang(static_cast<int>(quotes.size()));
        for (int i = 0; i < editor_->jumlah(); ++i)
            static_cast<BarisPenawaran*>(editor_->baris(i))->isi(quotes[static_cast<std::size_t>(i)]);
        // The stored choice is a place in the stored quotes, each of which is a row here.
        const Json* pilihan = json::ambil(p, "pilihan");
        if (pilihan && pilihan->is_number()) {
            // The place is checked against the rows before use. With 3 quotes, 0 to 2 select a
            // row, while 3 or -1 leave the sheet without a choice.
            const qint64 n = json::bulat(*pilihan);
            if (n >= 0 && n < editor_->jumlah())
                dipilih_ = editor_->baris(static_cast<int>(n));
        }
    }
    // The starting count is taken after the rows are filled, because the handler below compares
    // against it to notice a removed row.
    jumlahBaris_ = editor_->jumlah();
    l->addWidget(editor_);

    pilihanKotak_ = new QWidget;
    pilihanKotak_->setObjectName(QStringLiteral("pilihLayanan"));
    pilihanIsi_ = new QVBoxLayout(pilihanKotak_);
    pilihanIsi_->setContentsMargins(0, 0, 0, 0);
    l->addWidget(pilihanKotak_);
    kosongkan_ = tombol::buat(QStringLiteral("Kosongkan pilihan"), tombol::Gaya::Text);
    kosongkan_->setObjectName(QStringLiteral("tombolKosongkanPilihan"));
    connect(kosongkan_, &QPushButton::clicked, this, &FormPengiriman::kosongkanPilihan);
    l->addWidget(kosongkan_, 0, Qt::AlignLeft);

    alasan_ = teks(QStringLiteral("Pilihan beda dari saran: tulis alasannya (min. 10 huruf)"), QStringLiteral("alasan"),
                   500, 2);
    alasan_->setTeks(json::teks(p, "alasanPilihan"));
    l->addWidget(alasan_);

    // Connected only after the rows, the button area and the reason field exist, since segarkan()
    // touches them. The handler has two tests: a lower row count, and a chosen row that is no
    // longer in the editor even though the count did not fall.
    connect(editor_, &EditorBaris::berubah, this, [this] {
        // Removing a row clears the choice; edits of any row leave it with its own row.
        if (editor_->jumlah() < jumlahBaris_ || (dipilih_ && !editor_->semuaBaris().contains(dipilih_.data())))
            dipilih_ = nullptr;
        // Stored after the comparison, so the next change is measured against the present count.
        // Going from 3 rows to 4 and back to 3 is seen as a removal.
        jumlahBaris_ = editor_->jumlah();
        segarkan();
    });
    // Another deadline can move the suggestion, and with it the "(saran)" mark and the need for a
    // reason.
    connect(tenggat_, &KolomTanggal::tanggalBerubah, this, [this] { segarkan(); });
    segarkan();
}

BarisPenawaran* FormPengiriman::barisPenawaran(int i) const
{
    return static_cast<BarisPenawaran*>(editor_->baris(i));
}

// Keeps the editor's order, so index i here is the same row as editor_->baris(i). pilih() and
// pilihan() rely on this when they translate between rows and counted places.
std::vector<pengiriman::BarisKetik> FormPengiriman::ketik() const
{
    std::vector<pengiriman::BarisKetik> out;
    for (QWidget* w : editor_->semuaBaris())
        out.push_back(static_cast<BarisPenawaran*>(w)->ketik());
    return out;
}

// Worked out afresh at each call from the typed rows, so there is no cached value to keep in step.
// The deadline is passed on only when a date is set. The result is a place among the counted
// quotes, not a row number.
std::optional<int> FormPengiriman::saran() const
{
    const auto t = tenggat_->tanggal();
    return pengiriman::saranPengiriman(pengiriman::hitungPenawaran(ketik()),
                                       t ? std::optional<QString>(tenggat_->iso()) : std::nullopt);
}

std::optional<int> FormPengiriman::pilihan() const
{
    if (!dipilih_)
        return std::nullopt;
    // A row taken out of the editor may still exist until Qt deletes it, so a non-null pointer is
    // not enough and the row must also be found in the editor.
    const int i = static_cast<int>(editor_->semuaBaris().indexOf(dipilih_.data()));
    if (i < 0)
        return std::nullopt;
    // If the first of three rows is not counted, choosing the third gives row 2 here but place 1
    // among the counted quotes. A chosen row that is not counted itself yields nothing, though
    // dipilih_ still remembers it.
    return pengiriman::posisiTerhitung(ketik(), i);
}

// The reverse of pilihan(): it searches for the row that holds the given counted place. Uncounted
// rows have no place and cannot match. When no row matches, the earlier choice stays.
void FormPengiriman::pilih(int posisiTerhitung)
{
    const auto rows = ketik();
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
        if (pengiriman::posisiTerhitung(rows, i) == posisiTerhitung) {
            dipilih_ = editor_->baris(i);
            break;
        }
    segarkan();
}

void FormPengiriman::kosongkanPilihan()
{
    dipilih_ = nullptr;
    segarkan();
}

// Compares two optionals, so a counted choice also differs when there is no suggestion at all.
// Choice 1 with suggestion 0 asks for a reason, choice 0 with suggestion 0 does not, and without a
// counted choice the answer is false.
bool FormPengiriman::alasanTampil() const
{
    const auto p = pilihan();
    return p && p != saran();
}

void FormPengiriman::segarkan()
{
    // takeAt() hands the layout item to the caller but does not delete the widget inside, so both
    // are disposed of separately. Hiding and detaching the widget takes it off the sheet at once,
    // while its deletion waits for the event loop.
    while (QLayoutItem* it = pilihanIsi_->takeAt(0)) {
        if (QWidget* w = it->widget()) {
            w->hide();
            w->setParent(nullptr); // the button whose click runs this may be among them
            w->deleteLater();
        }
        delete it;
    }
    const auto quotes = pengiriman::hitungPenawaran(ketik());
    const auto saranIni = saran();
    const auto dipilih = pilihan();
    pilihanKotak_->setVisible(!quotes.empty());
    if (!quotes.empty()) {
        pilihanIsi_->addWidget(teks_label::teks(QStringLiteral("Pilih layanan"), 14, 700));
        for (int i = 0; i < static_cast<int>(quotes.size()); ++i) {
            const Json& q = quotes[static_cast<std::size_t>(i)];
            // A day count of 0 or less is shown as a dash.
            const qint64 hari = json::bulat(q, "hari");
            QString t = json::teks(q, "kurir") + QLatin1Char(' ') + json::teks(q, "layanan") + QStringLiteral(": ") +
                        format::formatRupiah(json::bulat(q, "ongkir")) + QStringLiteral(" · ") +
                        (hari > 0 ? QString::number(hari) + QStringLiteral(" hari") : QStringLiteral("-"));
            if (saranIni == i)
                t += QStringLiteral("  (saran)");
            auto* b = tombol::buat(t, dipilih == i ? tombol::Gaya::Filled : tombol::Gaya::Outlined,
                                   dipilih == i ? QStringLiteral("radio_button_checked")
                                                : QStringLiteral("radio_button_unchecked"));
            b->setObjectName(QStringLiteral("pilihPenawaran"));
            // A click toggles the button by itself, but pilih() then rebuilds the list, so the
            // checked state comes from dipilih_ again. Clicking the chosen quote a second time
            // therefore leaves it chosen.
            b->setCheckable(true);
            b->setChecked(dipilih == i);
            // The captured i is a place among the counted quotes, as pilih() expects, and not a
            // row number.
            connect(b, &QPushButton::clicked, this, [this, i] { pilih(i); });
            pilihanIsi_->addWidget(b, 0, Qt::AlignLeft);
        }
    }
    // Tests the remembered row and not pilihan(), so a choice whose row is no longer counted can
    // still be cleared.
    kosongkan_->setVisible(dipilih_ != nullptr);
    // Hiding the field keeps its text, which is there again when the choice next differs from the
    // suggestion.
    alasan_->setVisible(alasanTampil());
}

Json FormPengiriman::form() const
{
    Json f = Json::object();
    f["id"] = id_;
    f["penerima"] = json::s(penerima_->teks());
    f["perusahaan"] = json::s(perusahaan_->teks());
    f["alamat"] = json::s(alamat_->teks());
    f["kodePos"] = json::s(kodePos_->teks());
    f["telepon"] = json::s(telepon_->teks());
    f["isi"] = json::s(isi_->kode().value_or(QStringLiteral("DOKUMEN")));
    f["keteranganIsi"] = json::s(keteranganIsi_->teks());
    f["beratKg"] = json::s(berat_->teks());
    f["tenggat"] = json::s(tenggat_->kirim());
    f["alasanPilihan"] = json::s(alasan_->teks());
    Json quotes = Json::array();
    // Only counted quotes are sent, and pilihan below is a place in exactly this array. Both come
    // from the same typed rows, so they must be built from the same ketik() state.
    for (const Json& q : pengiriman::hitungPenawaran(ketik()))
        quotes.push_back(q);
    f["penawaran"] = std::move(quotes);
    const auto p = pilihan();
    // Without a choice the key is still present, with an explicit null.
    f["pilihan"] = p ? Json(*p) : Json(nullptr);
    return f;
}

FormResi::FormResi(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("formResi"));
    setMinimumWidth(420);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(12);
    nomor_ = teks(QStringLiteral("Nomor resi"), QStringLiteral("nomorResi"));
    nomor_->lineEdit()->setInputMethodHints(Qt::ImhPreferUppercase);
    l->addWidget(nomor_);
    tanggal_ = new KolomTanggal(QStringLiteral("Tanggal kirim"));
    tanggal_->setObjectName(QStringLiteral("tanggalKirim"));
    // Dates run from 1 January 2026 to the day the sheet is opened, so a future send date cannot
    // be picked.
    tanggal_->setBatas(QDate(2026, 1, 1), QDate::currentDate());
    tanggal_->setTanggal(QDate::currentDate());
    tanggal_->setBolehKosong(false); // a parcel sent has a send date: it can be changed, never cleared
    l->addWidget(tanggal_);
    tombolFoto_ =
        tombol::buat(QStringLiteral("Foto resi (wajib)"), tombol::Gaya::Outlined, QStringLiteral("add_a_photo"));
    tombolFoto_->setObjectName(QStringLiteral("tombolFotoResi"));
    // The returned task is dropped on purpose of the slot: a QCoro task starts at once and runs on
    // without its handle.
    connect(tombolFoto_, &QPushButton::clicked, this, [this] { pilihFoto(); });
    l->addWidget(tombolFoto_, 0, Qt::AlignLeft);
}

QString FormResi::noResi() const
{
    return nomor_->teks().trimmed();
}

QString FormResi::tanggalKirim() const
{
    return tanggal_->iso();
}

// Stores the path only; the file itself is opened when the airway bill is sent. The button's new
// text and filled style show that a photo is held.
void FormResi::setFoto(const QString& path)
{
    foto_ = path;
    tombolFoto_->setText(QStringLiteral("Foto resi terpilih"));
    tombol::setGaya(tombolFoto_, tombol::Gaya::Filled);
}

QCoro::Task<> FormResi::pilihFoto()
{
    // The sheet may be closed while the picker is open, so it is reached through a guarded pointer
    // after the wait.
    QPointer<FormResi> self(this);
    auto tugas = pilih_foto::pilihSumberFoto(this);
    const auto file = co_await std::move(tugas);
    if (self && file) // a cancelled choice keeps the earlier photo
        setFoto(file->path);
}
