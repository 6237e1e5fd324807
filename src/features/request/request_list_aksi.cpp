// The card actions that move an approved request towards payment or correct its category.
#include "core/hasil_aksi.h"
#include "features/request/request_list_screen.h"

#include "shared/ikon.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/dialog_alasan.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/pilih_foto.h"
#include "shared/widgets/tombol.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace {

// Upper bound on receipt photos for one purchase. tambahStruk tests it before and after the photo
// dialog, and perbarui disables the button once it is reached.
constexpr int kMaksStruk = 10;
// Longest label in the category list, counted in QChar units with the ellipsis included; potong
// applies it.
constexpr int kMaksLabelKategori = 60;

// Carries the accepted input out of the dialog. The form and _bukaTandaiDibeli share it through a
// shared_ptr, so the values can still be read after the dialog has closed, whatever has become of
// the form.
struct HasilBeli {
    double harga = 0;
    std::vector<FotoMap> struk;
    std::optional<FotoMap> garansi;
};

// The content of "Tandai Sudah Dibeli": the final price and the receipt and warranty photos.
class FormTandaiDibeli : public QWidget {
public:
    // diminta is the requested amount and only prefills the price, which the user may overwrite.
    // hasil keeps its defaults until periksa accepts the input.
    FormTandaiDibeli(double diminta, std::shared_ptr<HasilBeli> hasil)
        : hasil_(std::move(hasil))
    {
        setObjectName(QStringLiteral("formTandaiDibeli"));
        auto* v = new QVBoxLayout(this);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(12);
        harga_ = new KolomRupiah(QStringLiteral("Harga Final"));
        harga_->setObjectName(QStringLiteral("kolomHargaFinal"));
        // The field takes whole rupiah, so the double is rounded to the nearest integer, halves
        // away from zero: 1499.5 becomes 1500.
        harga_->setNilai(static_cast<qint64>(std::llround(diminta)));
        v->addWidget(harga_);
        struk_ = tombol::buat(QString(), tombol::Gaya::Outlined);
        struk_->setObjectName(QStringLiteral("tombolFotoStruk"));
        connect(struk_, &QPushButton::clicked, this, [this] { tambahStruk(); });
        v->addWidget(struk_);
        garansi_ = tombol::buat(QString(), tombol::Gaya::Outlined);
        garansi_->setObjectName(QStringLiteral("tombolFotoGaransi"));
        connect(garansi_, &QPushButton::clicked, this, [this] { ambilGaransi(); });
        v->addWidget(garansi_);
        // Both photo buttons were made with empty text; this first call gives them their labels
        // and icons.
        perbarui();
    }

    // The check behind the save button: a returned text is the refusal, nullopt accepts the form.
    // hasil_ is written only after the test passes, so a refused attempt leaves it untouched. The
    // warranty photo is not tested because it is optional.
    QCoro::Task<std::optional<QString>> periksa()
    {
        // An empty price field counts as 0 and is therefore refused below.
        const double harga = static_cast<double>(harga_->nilai().value_or(0));
        // The dialog stays open with the price and photos, and shows the message.
        if (harga <= 0 || struk.empty())
            co_return QStringLiteral("Harga final & foto struk wajib diisi");
        hasil_->harga = harga;
        hasil_->struk = struk;
        hasil_->garansi = garansi;
        co_return std::nullopt;
    }

    std::vector<FotoMap> struk;
    std::optional<FotoMap> garansi;

private:
    QCoro::Task<> tambahStruk()
    {
        if (static_cast<int>(struk.size()) >= kMaksStruk)
            co_return;
        QPointer<FormTandaiDibeli> diri(this);
        auto foto = co_await RequestListScreen::_ambilFoto(this);
        // The form may be destroyed while the photo dialog is open, so diri is tested before a
        // member is read. The limit is tested again because another pick may have finished
        // meanwhile: with 9 photos and two picks open, the second to finish is dropped.
        if (!diri || !foto || static_cast<int>(struk.size()) >= kMaksStruk)
            co_return;
        struk.push_back(std::move(*foto));
        perbarui();
    }
    QCoro::Task<> ambilGaransi()
    {
        QPointer<FormTandaiDibeli> diri(this);
        auto foto = co_await RequestListScreen::_ambilFoto(this);
        if (!diri || !foto)
            co_return;
        // A new pick replaces the earlier warranty photo; a cancelled one has returned above and
        // leaves it in place.
        garansi = std::move(*foto);
        perbarui();
    }
    // Derives both buttons from struk and garansi, so it has to run after each change to either of
    // them.
    void perbarui()
    {
        const QColor hijau = theme::c(theme::warna::sukses);
        const QColor abu = theme::c(theme::warna::tombolGaris);
        if (struk.empty()) {
            struk_->setText(QStringLiteral("Foto Struk (wajib)"));
            struk_->setIcon(ikon::icon(u"camera_alt", abu, 20));
        } else {
            struk_->setText(QStringLiteral("%1 foto struk, tambah lagi?").arg(struk.size()));
            struk_->setIcon(ikon::icon(u"add_a_photo", hijau, 20));
        }
        struk_->setEnabled(static_cast<int>(struk.size()) < kMaksStruk);
        garansi_->setText(garansi ? QStringLiteral("Garansi terpilih") : QStringLiteral("Foto Garansi (opsional)"));
        garansi_->setIcon(garansi ? ikon::icon(u"check_circle", hijau, 20) : ikon::icon(u"camera_alt", abu, 20));
    }

    std::shared_ptr<HasilBeli> hasil_;
    KolomRupiah* harga_;
    QPushButton* struk_;
    QPushButton* garansi_;
};

// The answer to a save when the form no longer exists. It is a separate coroutine because the
// lambda in _bukaTandaiDibeli is a plain function that returns a task and so cannot co_return a
// text itself.
QCoro::Task<std::optional<QString>> tanpaForm()
{
    co_return QStringLiteral("Form sudah ditutup");
}

QString potong(const QString& s)
{
    // A label of 61 units becomes its first 59 plus the ellipsis, 60 in all; one of exactly 60
    // stays whole.
    return s.size() > kMaksLabelKategori ? s.left(kMaksLabelKategori - 1) + QChar(0x2026) : s;
}

} // namespace

// The callers treat nullopt as "stop quietly": it covers a cancelled dialog as well as a file that
// was refused, and for the latter the message has already been shown here.
QCoro::Task<std::optional<FotoMap>> RequestListScreen::_ambilFoto(QWidget* konteks)
{
    QPointer<QWidget> k(konteks);
    const auto foto = co_await pilih_foto::pilihSumberFoto(konteks);
    // konteks may have been destroyed while the dialog was open, and it is needed below as the
    // place for the message.
    if (!k || !foto)
        co_return std::nullopt;
    const pilih_foto::Bacaan b = pilih_foto::baca(*foto);
    if (!b.foto) {
        message_bar::tampilkan(k, b.galat, theme::c(theme::warna::galat));
        co_return std::nullopt;
    }
    Json m = Json::object();
    m["mime"] = json::s(b.foto->mime);
    m["base64"] = b.foto->isi.toBase64().toStdString();
    co_return m;
}

QCoro::Task<> RequestListScreen::_bukaTandaiDibeli(Json r)
{
    const QString no = json::teks(r, "no");
    QPointer<RequestListScreen> diri(this);
    auto hasil = std::make_shared<HasilBeli>();
    auto* form = new FormTandaiDibeli(json::angka(r, "diminta"), hasil);
    QPointer<FormTandaiDibeli> f(form);
    // The form is handed to the dialog, so the check reaches it through a QPointer and not through
    // the raw pointer.
    const dialog_kit::Simpan periksa = [f]() -> QCoro::Task<std::optional<QString>> {
        if (!f)
            return tanpaForm();
        return f->periksa();
    };
    const QString judul = QStringLiteral("Tandai Sudah Dibeli");
    const bool simpan = co_await dialog_kit::jalankanForm(this, judul, form, periksa);
    if (!diri || !simpan)
        co_return;
    RequestListController* c = &ctrl_;
    // The task of _prosesAksi is not awaited, so the action can outlive this coroutine. It
    // therefore captures values and the controller's address, never a reference to a local or the
    // screen itself.
    const AksiBaris aksi = [c, no, hasil] {
        return c->tandaiDibeli(no, hasil->garansi, hasil->struk, hasil->harga);
    };
    _prosesAksi(no, aksi);
}

QCoro::Task<> RequestListScreen::_bukaTandaiDibayar(Json r)
{
    const QString no = json::teks(r, "no");
    QPointer<RequestListScreen> diri(this);
    auto foto = co_await _ambilFoto(this);
    if (!diri || !foto)
        co_return;
    RequestListController* c = &ctrl_;
    FotoMap bukti = std::move(*foto);
    // The photo is captured by value because foto and bukti disappear with this coroutine,
    // possibly before the post has finished.
    const AksiBaris aksi = [c, no, bukti] {
        return c->tandaiDibayar(no, bukti);
    };
    _prosesAksi(no, aksi);
}

// The requester's counterpart of _bukaTandaiDibayar: the same photo step, but it posts a claim
// through ajukanBayar. aksiKartu offers it to the owner without the finance permission while the
// request has no claim yet.
QCoro::Task<> RequestListScreen::_ajukanSudahDibayar(Json r)
{
    const QString no = json::teks(r, "no");
    QPointer<RequestListScreen> diri(this);
    auto foto = co_await _ambilFoto(this);
    if (!diri || !foto)
        co_return;
    RequestListController* c = &ctrl_;
    FotoMap bukti = std::move(*foto);
    const AksiBaris aksi = [c, no, bukti] {
        return c->ajukanBayar(no, bukti);
    };
    _prosesAksi(no, aksi);
}

QCoro::Task<> RequestListScreen::_konfirmasiKlaim(Json r)
{
    const QString no = json::teks(r, "no");
    QPointer<RequestListScreen> diri(this);
    // No photo is asked for here, since the claim already carries one; only the request number is
    // posted.
    const bool ya = co_await dialog_kit::konfirmasi(
        this, QStringLiteral("Konfirmasi dibayar?"),
        QStringLiteral("Request %1 dianggap sudah dibayar memakai bukti dari pemohon. Status berubah jadi Dibayar.")
            .arg(no),
        QStringLiteral("Konfirmasi"), QStringLiteral("Batal"));
    if (!diri || !ya)
        co_return;
    RequestListController* c = &ctrl_;
    const AksiBaris aksi = [c, no] {
        return c->konfirmasiKlaim(no);
    };
    _prosesAksi(no, aksi);
}

QCoro::Task<> RequestListScreen::_tolakKlaim(Json r)
{
    const QString no = json::teks(r, "no");
    QPointer<QWidget> konteks(this);
    RequestListController* c = &ctrl_;
    // The row's action runs while the dialog is open and its post runs; the door shows the outcome. The reason is
    // required; a blank one or a refusal keeps the dialog open with the reason as typed and the message.
    aksi_kit::TugasTanya tugas = [konteks, c, no] {
        dialog_alasan::Isian isian;
        isian.baris = 2;
        isian.maks = 0;
        isian.kosong = dialog_alasan::Isian::Kosong::Tolak;
        isian.pesanKosong = QStringLiteral("Wajib diisi");
        dialog_alasan::KirimHasil kirim = [c, no](QString alasan) {
            return aksi_kit::dariGalat(c->tolakKlaim(no, std::move(alasan)));
        };
        return dialog_alasan::mintaAksi(konteks, QStringLiteral("Tolak pengajuan dibayar"), QStringLiteral("Tolak"),
                                        std::move(kirim), std::move(isian));
    };
    // Uses the same register and row key as _prosesAksi, so a rejection marks the row busy just as
    // the other actions do.
    auto jalan = aksi_kit::jalankanTanya(this, halaman_->berjalan(), halaman_->kunciAksi(no), std::move(tugas),
                                         QStringLiteral("Berhasil"));
    co_await std::move(jalan);
}

QCoro::Task<> RequestListScreen::_bukaUbahKategori(Json r)
{
    const QString no = json::teks(r, "no");
    QPointer<RequestListScreen> diri(this);
    // The categories are fetched before the dialog is built, so a failed load shows only the
    // message and no empty dialog.
    const Json reply = co_await ctrl_.daftarKategori();
    if (!diri)
        co_return;
    if (const auto galat = hasil_aksi::galat(reply, QStringLiteral("Gagal memuat kategori"))) {
        message_bar::galat(this, *galat);
        co_return;
    }
    std::vector<OpsiPilihan> opsi;
    const Json& data = json::objek(reply, "data");
    for (auto it = data.begin(); it != data.end(); ++it) {
        const QString grup = json::q(it.key());
        // data maps a group name to an array of rows. A group holding anything else is skipped,
        // and so is a row without kode, because the choice could not be posted.
        if (!it.value().is_array())
            continue;
        for (const Json& baris : it.value()) {
            const QString kode = json::teks(baris, "kode");
            if (!kode.isEmpty())
                opsi.push_back({kode, potong(grup + QStringLiteral(", ") + json::teks(baris, "nama"))});
        }
    }
    const QString kodeAwal = json::teks(r, "kodeKategori");

    auto* panel = new dialog_kit::Panel(this, QStringLiteral("Ubah Kategori"), dialog_kit::Bentuk::Dialog);
    auto* kategori = new KolomPilihan(QStringLiteral("Kategori"), QStringLiteral("-"));
    kategori->setObjectName(QStringLiteral("pilihKategori"));
    kategori->setOpsi(opsi);
    // A request without a category starts with nothing selected, and saving then needs a choice.
    kategori->pilih(kodeAwal.isEmpty() ? std::nullopt : std::optional<QString>(kodeAwal));
    kategori->comboBox()->setMinimumWidth(360);
    auto* judul = new KolomTeks(QStringLiteral("Judul Training (kalau Ads)"));
    judul->setObjectName(QStringLiteral("kolomJudulTraining"));
    judul->setTeks(json::teks(r, "judulTraining"));
    panel->isi()->addWidget(kategori);
    panel->isi()->addWidget(judul);
    panel->tambahTombol(tombol::buat(QStringLiteral("Batal"), tombol::Gaya::Text), QVariant(false));
    panel->tambahTombol(tombol::buat(QStringLiteral("Simpan"), tombol::Gaya::Filled), QVariant(true));
    QPointer<KolomPilihan> pk(kategori);
    QPointer<KolomTeks> pj(judul);
    // Starting values for the case that the fields are already gone when the dialog returns;
    // otherwise they are read again below through the QPointers.
    std::optional<QString> kode = kategori->kode();
    QString teksJudul = judul->teks();
    const QVariant hasil = co_await dialog_kit::tampilkan(panel);
    if (pk)
        kode = pk->kode();
    if (pj)
        teksJudul = pj->teks();
    // A dialog closed without a result, "Batal" or a missing category all end here with nothing
    // posted. The training title is not tested and may be empty.
    if (!diri || !hasil.isValid() || !hasil.toBool() || !kode)
        co_return;
    RequestListController* c = &ctrl_;
    const QString k = *kode;
    const QString j = teksJudul.trimmed();
    const AksiBaris aksi = [c, no, k, j] {
        return c->ubahKategori(no, k, j);
    };
    _prosesAksi(no, aksi);
}
