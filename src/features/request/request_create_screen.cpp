/*
 * Shows the form for a new or an existing request and saves it. The constructor builds the fields
 * for all kinds; jenis_ then decides which are visible, and the budget part is left to
 * BagianBudget. On save, _submit checks the fields, gathers them with isian(), lets susun turn
 * them into the JSON to send or an error text, and runs _kirim under the request's key. Errors go
 * through setError to the banner and leave the page open, while success closes it through
 * tutup(true). Each wait may outlast the page, so members are used afterwards only once it is
 * known to exist.
 */
#include "features/request/request_create_screen.h"

#include "core/nominal.h"

#include "core/api_client.h"
#include "core/hasil_aksi.h"
#include "core/layanan.h"
#include "features/request/request_budget.h"
#include "features/request/request_provider.h"
#include "shared/format.h"
#include "shared/ikon.h"
#include "shared/navigasi.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/gulir_halaman.h"
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/kolom_rupiah_tersimpan.h"
#include "shared/widgets/kolom_saran.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/pesan_form.h"
#include "shared/widgets/pilih_foto.h"
#include "shared/widgets/pilihan_kit.h"
#include "shared/widgets/tombol.h"
#include "shared/widgets/tombol_memuat.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace request_form;
using request_baris::catatan;
using request_baris::judulBagian;

namespace {

// The first attached file that cannot be opened for reading, or nothing.
std::optional<QString> fileTakTerbaca(const QStringList& paths)
{
    // Opening is the real test, as a path can exist and still be unreadable. Each file is closed
    // again when its QFile leaves the loop body.
    for (const QString& p : paths) {
        QFile f(p);
        if (!f.open(QIODevice::ReadOnly))
            return p;
    }
    return std::nullopt;
}

QString pesanFileTakTerbaca(const QString& path)
{
    return QStringLiteral("File lampiran \"%1\" tidak bisa dibaca. Pilih ulang filenya lalu simpan lagi.")
        .arg(QFileInfo(path).fileName());
}

} // namespace

// A JSON object in existing makes this an edit; another value, such as null, makes it a new
// request.
RequestCreateScreen::RequestCreateScreen(Layanan& layanan, Json existing, QWidget* parent)
    : QWidget(parent)
    , layanan_(layanan)
    , ctrl_(layanan.kontroler<RequestCreateController>())
    , existing_(std::move(existing))
    , modeEdit_(existing_.is_object())
{
    setObjectName(QStringLiteral("requestCreateScreen"));
    auto* kolom = new QVBoxLayout(this);
    kolom->setContentsMargins(0, 0, 0, 0);
    kolom->setSpacing(0);
    appBar_ = new AppBar(modeEdit_ ? QStringLiteral("Edit Request ") + json::teks(existing_, "no")
                                   : QStringLiteral("Buat Request"));
    appBar_->setTombolKembali(true);
    connect(appBar_, &AppBar::kembali, this, [this] { tutup(false); });
    kolom->addWidget(appBar_);

    auto* gulir = new GulirHalaman;
    gulir->setWidgetResizable(true);
    gulir->setFrameShape(QFrame::NoFrame);
    isi_ = new QWidget;
    auto* v = new QVBoxLayout(isi_);
    // Room below "Simpan" for the floating feedback button.
    v->setContentsMargins(16, 12, 16, message_bar::kRuangTombolMengambang);
    v->setSpacing(12);

    banner_ = new ErrorBanner;
    banner_->setObjectName(QStringLiteral("bannerError"));
    v->addWidget(banner_);

    pilihJenis_ = new KolomPilihan(QStringLiteral("Jenis Request"), QString());
    pilihJenis_->setObjectName(QStringLiteral("pilihJenis"));
    std::vector<OpsiPilihan> jenis;
    // BUDGET is offered only in edit mode, so a stored budget request can still be shown while a
    // new one cannot be started from this list.
    for (const QString& j : kJenis)
        if (modeEdit_ || j != QLatin1String("BUDGET"))
            jenis.push_back({j, j});
    const QString jenisAda = json::teks(existing_, "jenis");
    // A stored kind that kJenis does not know is added as its own option; otherwise the picker
    // would have no entry for it.
    if (modeEdit_ && !jenisAda.isEmpty() && !kJenis.contains(jenisAda))
        jenis.push_back({jenisAda, jenisAda});
    pilihJenis_->setOpsi(jenis);
    pilihJenis_->pilih(jenis_);
    connect(pilihJenis_, &KolomPilihan::dipilih, this,
            [this](const std::optional<QString>& k) { pilihJenis(k.value_or(QStringLiteral("BAYAR"))); });
    v->addWidget(pilihJenis_);
    catatanJenis_ = catatan(QStringLiteral("Tidak bisa diubah saat edit"));
    catatanJenis_->setVisible(modeEdit_);
    v->addWidget(catatanJenis_);

    judul_ = new KolomTeks(QStringLiteral("Judul"));
    judul_->setObjectName(QStringLiteral("kolomJudul"));
    v->addWidget(judul_);
    keterangan_ = new KolomTeks(QStringLiteral("Keterangan (opsional)"), {}, 2);
    keterangan_->setObjectName(QStringLiteral("kolomKeterangan"));
    v->addWidget(keterangan_);

    sederhana_ = bangunSederhana();
    v->addWidget(sederhana_);
    budgetForm_ = new BagianBudget(ctrl_, modeEdit_);
    connect(budgetForm_, &BagianBudget::mintaFoto, this, [this] { _pilihFile(); });
    connect(budgetForm_, &BagianBudget::mintaFilePnl, this, [this] { _pilihFilePnl(); });
    connect(budgetForm_, &BagianBudget::gagalMuat, this, [this](const QString& pesan) { setError(pesan); });
    v->addWidget(budgetForm_);

    submit_ = new BarisCentang(QStringLiteral("Langsung ajukan untuk disetujui"),
                               QStringLiteral("Kalau dimatikan, tersimpan sebagai Draft dulu"));
    submit_->setObjectName(QStringLiteral("centangSubmit"));
    submit_->setDicentang(true);
    v->addWidget(submit_);

    simpan_ = new TombolMemuat(QStringLiteral("Simpan"));
    simpan_->setObjectName(QStringLiteral("tombolSimpan"));
    simpan_->setMinimumHeight(44);
    simpan_->setIcon(ikon::icon(u"save", Qt::white, 20));
    connect(simpan_, &QPushButton::clicked, this, [this] { _submit(); });
    // The save runs under the request's key for the whole run: the form opened again while it runs shows its save
    // button disabled and cannot send the request again.
    aksi_kit::berjalan(layanan_).ikat(simpan_, kunciSimpan());
    v->addWidget(simpan_);
    v->addStretch();

    gulir->setWidget(isi_);
    kolom->addWidget(gulir, 1);

    // Filling comes after all fields exist, because it writes to nearly all of them, and before
    // the refresh calls below, which read the kind, category and rows it sets.
    if (modeEdit_) {
        pilihJenis_->setEnabled(false);
        isiDariExisting();
    }
    perbaruiJenis();
    perbaruiBaris();
    perbaruiFile();
}

RequestCreateScreen::~RequestCreateScreen() = default;

// Adds the row without refreshing the buttons or the total, so that several rows can be added in a
// row; the caller runs perbaruiBaris once at the end.
void RequestCreateScreen::tambahBaris(const Baris& isi)
{
    BarisIsian b = request_baris::buat(false, isi);
    connect(b.nominal, &KolomTeks::berubah, this, &RequestCreateScreen::perbaruiTotal);
    QWidget* w = b.widget;
    connect(b.hapus, &QToolButton::clicked, this, [this, w] { hapusBaris(w); });
    request_baris::pasang(item_, wadahItem_, b);
}

void RequestCreateScreen::hapusBaris(QWidget* w)
{
    if (request_baris::buang(item_, w))
        perbaruiBaris();
}

void RequestCreateScreen::tambahItem()
{
    // The button is disabled at the limit as well, but this function checks for itself, so a
    // direct call cannot exceed it.
    if (static_cast<int>(item_.size()) >= kMaksItem)
        return;
    tambahBaris(Baris{});
    perbaruiBaris();
}

void RequestCreateScreen::tambahBudget()
{
    budgetForm_->tambahBaris();
}

int RequestCreateScreen::jumlahBudget() const
{
    return budgetForm_->jumlahBaris();
}

void RequestCreateScreen::perbaruiBaris()
{
    // A single row cannot be deleted and a full list cannot grow. With two rows both delete
    // buttons are on; after one deletion the remaining one goes off. The total is recalculated
    // here too, since a removed row sends no change signal of its own.
    for (BarisIsian& b : item_)
        b.hapus->setEnabled(item_.size() > 1);
    tambahItem_->setEnabled(static_cast<int>(item_.size()) < kMaksItem);
    perbaruiTotal();
}

void RequestCreateScreen::perbaruiTotal()
{
    // The sum is kept in an integer, so many fractional amounts do not build up the rounding error
    // a double would. An empty amount, or one that cannot be converted, adds 0.
    qint64 totalSen = 0;
    for (const BarisIsian& b : item_)
        totalSen += nominal::dariReal(b.nominal->nilaiAda().value_or(0)).value_or(0);
    total_->setText(QStringLiteral("Total ") + format::formatRupiah(nominal::keReal(totalSen)));
}

void RequestCreateScreen::perbaruiJenis()
{
    // Only visibility changes here: a hidden field keeps its text, so switching from BAYAR to BELI
    // and back brings the vendor back. isian() also reads hidden fields and passes the kind along
    // with them.
    const bool budget = jenis_ == QLatin1String("BUDGET");
    const bool item = pakaiItem(jenis_);
    const bool beli = jenis_ == QLatin1String("BELI");
    const bool reimburse = jenis_ == QLatin1String("REIMBURSE");
    sederhana_->setVisible(!budget);
    budgetForm_->setVisible(budget);
    vendor_->setVisible(jenis_ == QLatin1String("BAYAR"));
    // This one hangs on the category and not on the kind, so a change of kodeKategori_ needs this
    // function as well.
    judulTraining_->setVisible(kodeKategori_ == kKategoriAds);
    bagianItem_->setVisible(item);
    // The single amount and the item rows exclude each other: a kind for which pakaiItem is true
    // gets its amounts from the rows.
    nominal_->setVisible(!item);
    linkBeli_->setVisible(beli);
    perluPo_->setVisible(beli);
    if (reimburse)
        labelFile_->setText(modeEdit_ ? QStringLiteral("Bukti Pembayaran (ganti file lama?)")
                                      : QStringLiteral("Bukti Pembayaran (wajib)"));
    else
        labelFile_->setText(QStringLiteral("Bukti/Invoice (opsional)"));
    perbaruiFile();
}

void RequestCreateScreen::pilihJenis(const QString& jenis)
{
    // The kind of a stored request is fixed. isiDariExisting sets jenis_ and the picker directly,
    // and a signal from the picker meanwhile ends here.
    if (modeEdit_)
        return;
    jenis_ = jenis;
    // The call may come from the picker itself or from code. Comparing first avoids setting the
    // picker again, and a signal sent by pilih would find both sides equal and go no further.
    if (pilihJenis_->kode() != jenis)
        pilihJenis_->pilih(jenis);
    perbaruiJenis();
}

void RequestCreateScreen::isiDariExisting()
{
    const Isian in = dariExisting(existing_);
    jenis_ = in.jenis;
    pilihJenis_->pilih(jenis_);
    judul_->setTeks(in.judul);
    keterangan_->setTeks(in.keterangan);
    vendor_->setTeks(in.vendor);
    linkBeli_->setTeks(in.linkBeli);
    budgetForm_->isiDari(in);
    judulTraining_->setTeks(in.judulTraining);
    nominal_->setTersimpan(in.nominal);
    // The category is kept as a code in a member, from which isian() and perbaruiJenis read it.
    kodeKategori_ = in.kodeKategori;
    sumberDana_->pilih(in.sumberDana);
    // A stored source of funds that is missing or not among the options leaves the picker empty;
    // KTR is then chosen, the same default isian() uses.
    if (!sumberDana_->kode())
        sumberDana_->pilih(QStringLiteral("KTR"));
    perluPo_->setDicentang(in.perluPo);
    // The stored value is kept beside the checkbox, so isian() can hand over both what was and
    // what is now ticked.
    perluPoAsal_ = in.perluPoAsal;
    if (pakaiItem(jenis_)) {
        // The rows present so far give way to the stored ones. Their widgets are deleted directly,
        // as no row signal is being handled here, and the list is emptied before new rows go in.
        // Rows are added up to kMaksItem.
        for (BarisIsian& b : item_)
            delete b.widget;
        item_.clear();
        for (const Baris& b : in.items)
            if (static_cast<int>(item_.size()) < kMaksItem)
                tambahBaris(b);
    }
    // Returns before the budget lines are there. They arrive later, and until then _submit refuses
    // to save.
    if (jenis_ == QLatin1String("BUDGET"))
        budgetForm_->muatTersimpan(in.picId.value_or(QString()), json::teks(existing_, "no"));
}

// Takes a copy of the whole form, so that checking and building work on fixed values and not on
// live widgets.
Isian RequestCreateScreen::isian() const
{
    Isian in;
    in.modeEdit = modeEdit_;
    in.jenis = jenis_;
    in.judul = judul_->teks();
    in.keterangan = keterangan_->teks();
    in.vendor = vendor_->teks();
    in.linkBeli = linkBeli_->teks();
    in.judulTraining = judulTraining_->teks();
    in.nominal = nominal_->nilaiAda();
    in.kodeKategori = kodeKategori_;
    in.sumberDana = sumberDana_->kode().value_or(QStringLiteral("KTR"));
    in.perluPo = perluPo_->dicentang();
    in.perluPoAsal = perluPoAsal_;
    in.submit = submit_->dicentang();
    // Cleared because the rows are appended, so rows an Isian starts with would otherwise be sent
    // too.
    in.items.clear();
    for (const BarisIsian& b : item_)
        in.items.push_back(b.isi());
    budgetForm_->isiKe(in);
    in.fileUtama = fileUtama_;
    in.mimeUtama = mimeUtama_;
    in.fotoTambahan = fotoTambahan_;
    // Either stored address is enough to count as an existing file. For a new request this is
    // false, so a file can only come from this form.
    in.adaFileTersimpan =
        modeEdit_ && (!json::teks(existing_, "pnlUrl").isEmpty() || !json::teks(existing_, "invoiceUrl").isEmpty());
    return in;
}

void RequestCreateScreen::setError(std::optional<QString> e)
{
    error_ = std::move(e);
    pesan_form::tampilkan(banner_, error_);
}

void RequestCreateScreen::setSibuk(bool ya)
{
    sibuk_ = ya;
    // Only the content is disabled. The app bar lies outside isi_, so the back button still works
    // during a save, and the page can therefore be gone when the answer arrives.
    isi_->setEnabled(!ya);
    simpan_->setMemuat(ya);
    simpan_->setIcon(ya ? QIcon() : ikon::icon(u"save", Qt::white, 20));
}

QCoro::Task<> RequestCreateScreen::_submit()
{
    // Stops a second run while the first is waiting, for example when the save is triggered from
    // code and not by the disabled button.
    if (sibuk_)
        co_return;
    setError(std::nullopt);
    // Fields with an invalid entry are reported before empty ones. Both checks stop at a message
    // and send nothing.
    if (const auto salah = kolom_teks::periksaSemua(isi_)) {
        setError(*salah);
        co_return;
    }
    // The title is required for all kinds. BAYAR adds the vendor, and BUDGET adds the client, the
    // cash holder and, unless a stored one goes back as it came, the start date.
    QList<QWidget*> wajib{judul_};
    if (jenis_ == QLatin1String("BUDGET"))
        wajib += budgetForm_->kolomWajib();
    else if (jenis_ == QLatin1String("BAYAR"))
        wajib << vendor_;
    if (const auto kosong = pesan_form::periksaWajib(wajib)) {
        setError(*kosong);
        co_return;
    }
    // The stored budget lines must be in before anything replaces them.
    if (jenis_ == QLatin1String("BUDGET")) {
        if (const auto galat = budgetForm_->galatMuat()) {
            setError(*galat);
            co_return;
        }
    }
    const Isian in = isian();
    // The result is either an error text or the JSON to send. The text is tested first, so the
    // std::get below cannot meet the wrong type.
    const auto hasil = susun(in);
    if (const QString* pesan = std::get_if<QString>(&hasil)) {
        setError(*pesan);
        co_return;
    }
    Json form = std::get<Json>(hasil);

    // Every attachment is read before anything is sent: a file that cannot be read stops the save here.
    QStringList lampiran;
    // Extra photos are checked only along with a main file, and not for BUDGET.
    if (in.fileUtama) {
        lampiran << *in.fileUtama;
        if (in.jenis != QLatin1String("BUDGET"))
            lampiran += in.fotoTambahan;
    }
    if (const auto takTerbaca = fileTakTerbaca(lampiran)) {
        setError(pesanFileTakTerbaca(*takTerbaca));
        co_return;
    }

    // The save runs under the request's key on the whole-run set; the door shows the save that went through and a
    // refusal comes back to the page's banner with everything typed.
    QPointer<RequestCreateScreen> diri(this);
    // Set before the save starts and after the last check that can return early, so none of those
    // exits leaves the form disabled.
    setSibuk(true);
    // The function keeps its own JSON and gives _kirim a copy, which then lives in that coroutine
    // and does not depend on this function or on _submit.
    aksi_kit::SimpanHasil kirim = [this, form = std::move(form)] {
        return _kirim(form);
    };
    auto simpan =
        aksi_kit::jalankanSimpan(this, aksi_kit::berjalan(layanan_), kunciSimpan(), std::move(kirim), QString());
    const HasilAksi hasilSimpan = co_await std::move(simpan);
    // If the user went back during the save, the page is gone and even setSibuk would touch freed
    // memory. The QPointer is a local of the coroutine, so it can still be read.
    if (!diri)
        co_return;
    // The form is unlocked before the error is shown, so the entries can be corrected and saved
    // again.
    setSibuk(false);
    if (!hasilSimpan.ok()) {
        setError(hasilSimpan.pesan);
        co_return;
    }
    tutup(true);
}

// The constructor binds the button to this key and _submit saves under it, so both must get the
// same text. Request 15 gives "request-simpan:15". New requests share "request-simpan:baru", so
// two open blank forms count as the same save.
QString RequestCreateScreen::kunciSimpan() const
{
    return QStringLiteral("request-simpan:") + (modeEdit_ ? json::teks(existing_, "no") : QStringLiteral("baru"));
}

QCoro::Task<HasilAksi> RequestCreateScreen::_kirim(Json form)
{
    // Read before the wait: the page may be gone when the answer comes.
    RequestCreateController* c = &ctrl_;
    // Copied into the coroutine, as edit is needed again after the wait to choose the message.
    const bool edit = modeEdit_;
    const QString no = json::teks(existing_, "no");
    Json reply;
    std::optional<QString> galat;
    // Exceptions become a failed HasilAksi, so _submit has one path for errors and refusals alike.
    // An attachment can still become unreadable here although _submit checked it, because the file
    // may change or disappear between that check and the upload.
    try {
        if (edit)
            reply = co_await c->editRequest(no, std::move(form));
        else
            reply = co_await c->buatRequest(std::move(form));
    } catch (const LampiranGagalDibaca&) {
        galat = QStringLiteral("Salah satu file lampiran tidak bisa dibaca. Pilih ulang filenya lalu simpan lagi.");
    } catch (const std::exception& e) {
        galat = QStringLiteral("Gagal menyimpan request: ") + QString::fromUtf8(e.what());
    }
    if (galat)
        co_return HasilAksi::gagal(*galat);
    HasilAksi hasil = HasilAksi::dari(reply, QStringLiteral("Gagal menyimpan request"));
    // Only an Ok result gets a new text; other kinds keep the message made from the reply. With
    // number 15 and status X a new request reads "Request 15 tersimpan (X)". Both values go into
    // one arg call, so a "%2" inside the number would not be replaced.
    if (hasil.jenis == HasilAksi::Jenis::Ok)
        hasil.pesan = edit ? QStringLiteral("Request tersimpan")
                           : QStringLiteral("Request %1 tersimpan (%2)")
                                 .arg(json::teks(reply, "noRequest"), json::teks(reply, "status"));
    co_return hasil;
}

// The signal goes out first, while the page is still open, and the value says whether something
// was saved. Slots must not delete the page directly, since this is used again below; deleteLater
// is fine.
void RequestCreateScreen::tutup(bool hasil)
{
    emit ditutup(hasil);
    // Without a navigator, or with nothing to go back to, the signal alone reports the close and
    // its receiver has to remove the page.
    if (auto* nav = navigasi::dari(this); nav && nav->bisaPop())
        nav->pop(hasil);
}
