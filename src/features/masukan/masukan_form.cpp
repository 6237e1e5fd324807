// The sheet "Beri Masukan": a suggestion about the screen it was opened on, sent with "kirim-masukan".
#include "core/hasil_aksi.h"
#include "features/masukan/form_masukan.h"
#include "features/masukan/masukan_screen.h"

#include "core/api_client.h"
#include "core/layanan.h"
#include "shared/ikon.h"
#include "shared/navigasi.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/label_kit.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/pilih_foto.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tombol.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringListModel>
#include <QVBoxLayout>

namespace {

// Turns a code table into choices for a KolomPilihan, keeping the table's order. Codes are read as
// Latin-1 and labels as UTF-8, so a label may hold other letters but a code should stay plain
// ASCII.
std::vector<OpsiPilihan> opsi(const std::vector<masukan_screen::Kode>& kode)
{
    std::vector<OpsiPilihan> hasil;
    for (const masukan_screen::Kode& k : kode)
        hasil.push_back({QString::fromLatin1(k.kode), QString::fromUtf8(k.label)});
    return hasil;
}

// The widget whose tree the label walk reads for konteks: the view of the navigator that shows it.
const QWidget* akarLabel(const QWidget* konteks)
{
    Navigator* nav = navigasi::dari(konteks);
    if (!nav)
        return konteks;
    // The loop goes up the whole parent chain without stopping at the first match, so akar ends as
    // the outermost ancestor that still belongs to the same navigator. Stopping early would give a
    // widget inside one page and miss labels elsewhere in the view. Without a navigator konteks
    // itself is used.
    const QWidget* akar = konteks;
    for (const QWidget* p = konteks; p; p = p->parentWidget())
        if (navigasi::dari(p) == nav)
            akar = p;
    return akar;
}

// Pops the offered labels when the part field is pressed or emptied (all of them for an empty field).
class PenawarLabel : public QObject {
public:
    // The line edit becomes the parent, so the object is deleted together with the field and the
    // form can create it without keeping a pointer.
    PenawarLabel(QLineEdit* baris, QCompleter* c)
        : QObject(baris)
        , baris_(baris)
        , c_(c)
    {
        baris->installEventFilter(this);
        // textEdited comes only from the user's typing, not from setText, so text set by code
        // never opens the list.
        connect(baris, &QLineEdit::textEdited, this, [this](const QString& t) {
            if (t.isEmpty())
                tawarkan();
        });
    }
    void tawarkan()
    {
        // The completer does not open by itself on a press or for an empty field, so the prefix is
        // set and the list opened by hand. An empty prefix matches every label; with text in the
        // field only the matching ones are offered.
        c_->setCompletionPrefix(baris_->text());
        c_->complete();
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Acts on the release of the button, and only while the list is closed, so a list already
        // open is not started again.
        if (o == baris_ && e->type() == QEvent::MouseButtonRelease && !c_->popup()->isVisible())
            tawarkan();
        // The event is only watched: returning false lets the line edit go on to place its cursor
        // and take the focus as usual.
        return false;
    }

private:
    QLineEdit* baris_;
    QCompleter* c_;
};

} // namespace

namespace masukan_screen {

const std::vector<Kode>& jenisPerubahan()
{
    // The code is what body() sends as "jenis", the label only what the user reads, so a label can
    // be reworded freely while a changed code changes the request. The table is static, so
    // references to it stay valid after the call.
    static const std::vector<Kode> k = {
        {"TAMBAH", "Tambah"},       {"GANTI_NAMA", "Ganti nama"},
        {"HAPUS", "Hapus"},         {"OPSIONAL", "Jadikan opsional"},
        {"WAJIB", "Jadikan wajib"}, {"PINDAH", "Pindah urutan"},
        {"LAINNYA", "Lainnya"},
    };
    return k;
}

const std::vector<Kode>& prioritas()
{
    // The form names "SEDANG" literally as its starting choice and as its fallback, so that code
    // has to stay in this table.
    static const std::vector<Kode> k = {{"RENDAH", "Rendah"}, {"SEDANG", "Sedang"}, {"TINGGI", "Tinggi"}};
    return k;
}

QString labelJenis(const QString& kode)
{
    for (const Kode& k : jenisPerubahan())
        if (kode == QLatin1String(k.kode))
            return QString::fromUtf8(k.label);
    return kode;
}

QString kunciHalaman(const QString& lokasi)
{
    // "/stok/Barang Masuk/" becomes "app/stok/barang masuk/", then "app-stok-barang-masuk-", and
    // ends as "app-stok-barang-masuk". The location "/" alone gives "app". The text is lower-cased
    // first, because the pattern would otherwise turn capitals into dashes.
    static const QRegularExpression lain(QStringLiteral("[^a-z0-9]+"));
    QString k = QStringLiteral("app") + lokasi.toLower();
    k.replace(lain, QStringLiteral("-"));
    while (k.endsWith(QLatin1Char('-')))
        k.chop(1);
    return k.left(40);
}

QCoro::Task<bool> bukaFormMasukan(QWidget* konteks, Layanan& layanan, QString lokasi)
{
    // Read once, before the sheet is shown, so the sheet is never among its own choices.
    const QStringList labels = bagianDiLayar(akarLabel(konteks));
    auto* panel = new dialog_kit::Panel(konteks, QStringLiteral("Beri Masukan"), dialog_kit::Bentuk::Lembar);
    panel->setObjectName(QStringLiteral("lembarMasukan"));
    auto* form = new FormMasukan(layanan.apiClient(), aksi_kit::berjalan(layanan), lokasi, labels, panel);
    panel->isi()->addWidget(form);
    // The sheet's send goes through the runner's door, which shows what went through.
    const QVariant hasil = co_await dialog_kit::tampilkan(panel);
    // A sheet dismissed without an answer gives an invalid value and so false; FormMasukan closes
    // its panel with a value of its own after a successful send.
    co_return hasil.isValid() && hasil.toBool();
}

} // namespace masukan_screen

// kunci_ is computed from the member lokasi_, since the parameter has been moved from by then.
// Members are initialised in the order the class declares them, so lokasi_ must stay declared
// before kunci_. The panel may be null; every use of it is checked.
FormMasukan::FormMasukan(ApiClient& api, AksiBerjalan& berjalan, QString lokasi, QStringList labels,
                         dialog_kit::Panel* panel)
    : QWidget(nullptr)
    , api_(api)
    , berjalan_(&berjalan)
    , lokasi_(std::move(lokasi))
    , kunci_(masukan_screen::kunciHalaman(lokasi_))
    , labels_(std::move(labels))
    , panel_(panel)
    , bagian_(new KolomTeks(QStringLiteral("Bagian yang dimaksud (mis. kolom Vendor)")))
    , jenis_(new KolomPilihan(QStringLiteral("Jenis perubahan"), QString()))
    , usulan_(new KolomTeks(QStringLiteral("Usulan"), {}, 3))
    , alasan_(new KolomTeks(QStringLiteral("Alasan (opsional)"), {}, 2))
    , prioritas_(new KolomPilihan(QStringLiteral("Prioritas"), QString()))
    , tombolFoto_(tombol::buat(QStringLiteral("Foto (opsional)"), tombol::Gaya::Outlined, QStringLiteral("camera_alt")))
    , kirim_(tombol::buat(QStringLiteral("Kirim"), tombol::Gaya::Filled))
{
    setObjectName(QStringLiteral("formMasukan"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(12);

    auto* layar = new LabelTeks(QStringLiteral("Layar: ") + lokasi_);
    layar->setObjectName(QStringLiteral("labelLayar"));
    layar->setTextFormat(Qt::PlainText);
    layar->setWordWrap(true);
    layar->setFont(theme::huruf(12));
    layar->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::warna::sekunder)));
    l->addWidget(layar);

    auto* kolomBagian = new QWidget;
    auto* lb = new QVBoxLayout(kolomBagian);
    lb->setContentsMargins(0, 0, 0, 0);
    lb->setSpacing(4);
    bagian_->setObjectName(QStringLiteral("kolomBagian"));
    lb->addWidget(bagian_);
    // Without labels the field stays a plain text field: no hint, no completer and no press
    // handler. The user can type any part name in both cases, as the labels are only offers.
    if (!labels_.isEmpty()) {
        auto* ketuk = new LabelTeks(QStringLiteral("Ketuk untuk memilih dari %1 bagian di layar").arg(labels_.size()));
        ketuk->setObjectName(QStringLiteral("labelKetukBagian"));
        ketuk->setTextFormat(Qt::PlainText);
        ketuk->setFont(theme::huruf(12));
        ketuk->setStyleSheet(QStringLiteral("color: %1; padding-left: 14px;").arg(theme::css(theme::warna::sekunder)));
        lb->addWidget(ketuk);
        pelengkap_ = new QCompleter(new QStringListModel(labels_, this), this);
        pelengkap_->setCaseSensitivity(Qt::CaseInsensitive);
        // Matches anywhere in the label, because labels begin with the prefix of their kind:
        // typing "vendor" finds "Kolom: Vendor", which a match from the start would miss.
        pelengkap_->setFilterMode(Qt::MatchContains);
        pelengkap_->setCompletionMode(QCompleter::PopupCompletion);
        pelengkap_->setMaxVisibleItems(8);
        bagian_->lineEdit()->setCompleter(pelengkap_);
        new PenawarLabel(bagian_->lineEdit(), pelengkap_);
    }
    l->addWidget(kolomBagian);

    jenis_->setObjectName(QStringLiteral("pilihJenis"));
    jenis_->setOpsi(opsi(masukan_screen::jenisPerubahan()));
    // Starts with no kind chosen, so kirimSekarang can insist on a deliberate choice instead of
    // sending a default.
    jenis_->pilih(std::nullopt);
    l->addWidget(jenis_);

    usulan_->setObjectName(QStringLiteral("kolomUsulan"));
    usulan_->setMaks(2000);
    l->addWidget(usulan_);
    alasan_->setObjectName(QStringLiteral("kolomAlasan"));
    alasan_->setMaks(2000);
    l->addWidget(alasan_);

    prioritas_->setObjectName(QStringLiteral("pilihPrioritas"));
    prioritas_->setOpsi(opsi(masukan_screen::prioritas()));
    prioritas_->pilih(QStringLiteral("SEDANG"));
    // Clearing the priority puts it back to SEDANG, so the field shows the same value that body()
    // falls back to.
    connect(prioritas_, &KolomPilihan::dipilih, this, [this](const std::optional<QString>& kode) {
        if (!kode)
            prioritas_->pilih(QStringLiteral("SEDANG"));
    });
    l->addWidget(prioritas_);

    tombolFoto_->setObjectName(QStringLiteral("tombolFotoMasukan"));
    connect(tombolFoto_, &QPushButton::clicked, this, [this] { pilihFoto(); });
    l->addWidget(tombolFoto_, 0, Qt::AlignLeft);

    kirim_->setObjectName(QStringLiteral("tombolKirimMasukan"));
    // The send button goes on the panel and not into this form's layout, which holds only the
    // fields and the photo button.
    if (panel_) {
        panel_->tambahTombolAksi(kirim_);
        panel_->setMinimumHeight(360);
    }
    connect(kirim_, &QPushButton::clicked, this, [this] { kirimSekarang(); });
    // A send about this page still under way (from a sheet dismissed meanwhile) keeps the button disabled.
    berjalan.ikat(kirim_, kunciKirim());
    // The signal reports every key in the run set, so runs other than the send for this page are
    // filtered out. Only the text changes here; the binding above takes care of enabling and
    // disabling.
    connect(&berjalan, &AksiBerjalan::berubah, this, [this](const QString& kunci, bool jalan) {
        if (kunci == kunciKirim())
            tampilkanMengirim(jalan);
    });
    // The signal tells only of changes, so a sheet opened while a send is already running has to
    // read the present state once, or it would show "Kirim" on a disabled button.
    tampilkanMengirim(mengirim());
}

bool FormMasukan::mengirim() const
{
    // The answer comes from the shared run set and not from a flag in the form, so a new sheet for
    // the same page also sees a send started by an earlier one.
    return berjalan_ && berjalan_->berjalan(kunciKirim());
}

Json FormMasukan::body() const
{
    // "halaman" carries the normalised key and "judulHalaman" the location as it was given. The
    // part name is trimmed, while the suggestion and the reason go out exactly as typed. "foto" is
    // present only when a photo was attached, and everything is wrapped in one "form" object.
    Json form = Json::object();
    form["halaman"] = json::s(kunci_);
    form["judulHalaman"] = json::s(QStringLiteral("App: ") + lokasi_);
    form["bagian"] = json::s(bagian_->teks().trimmed());
    form["jenis"] = json::s(jenis_->kode().value_or(QString()));
    form["usulan"] = json::s(usulan_->teks());
    form["alasan"] = json::s(alasan_->teks());
    form["prioritas"] = json::s(prioritas_->kode().value_or(QStringLiteral("SEDANG")));
    if (foto_)
        form["foto"] = Json{{"dataBase64", json::s(*foto_)}};
    return Json{{"form", form}};
}

void FormMasukan::setError(std::optional<QString> error)
{
    // A copy is kept besides the one shown on the panel, because pasangFoto hands error_ back to
    // its caller. Passing nullopt clears both.
    error_ = std::move(error);
    if (panel_)
        panel_->setError(error_);
}

void FormMasukan::tampilkanMengirim(bool ya)
{
    kirim_->setText(ya ? QStringLiteral("Mengirim...") : QStringLiteral("Kirim"));
}

QCoro::Task<> FormMasukan::kirimSekarang()
{
    // Stops a second send for the same page before anything is checked or shown, so a repeated
    // call leaves the error line alone.
    if (!berjalan_ || mengirim())
        co_return;
    if (!jenis_->kode()) {
        setError(QStringLiteral("Pilih jenis perubahan"));
        co_return;
    }
    // Spaces at the ends do not count: "  ab  " has 2 characters and is refused, "abc" passes.
    if (usulan_->teks().trimmed().size() < 3) {
        setError(QStringLiteral("Tulis usulannya (minimal 3 huruf)"));
        co_return;
    }
    // The form can be destroyed while the send is awaited. After the wait diri must be tested
    // before any member is touched.
    QPointer<FormMasukan> diri(this);
    setError(std::nullopt);
    // The door shows a send that went through (or was queued); a refusal comes back to the sheet's error line with
    // everything typed.
    aksi_kit::SimpanHasil kirim = [api = &api_, body = body()] {
        return aksi_kit::dariBalasan(api->post(QStringLiteral("kirim-masukan"), body),
                                     QStringLiteral("Gagal mengirim, coba lagi"));
    };
    auto tugas = aksi_kit::jalankanSimpan(this, *berjalan_, kunciKirim(), std::move(kirim),
                                          QStringLiteral("Masukan terkirim. Lihat statusnya di menu Masukan Menu."));
    const HasilAksi hasil = co_await std::move(tugas);
    // A sheet dismissed meanwhile drops the reply; the suggestion has reached the server all the same.
    if (!diri || !panel_ || panel_->tertutup())
        co_return;
    // Only a success closes the sheet. A queued send closes it with the kDiantrekan text instead
    // of true, which keeps the two outcomes distinguishable in the panel's answer.
    if (hasil.ok()) {
        panel_->tutup(hasil.diantrekan() ? QVariant(QString::fromLatin1(kDiantrekan)) : QVariant(true));
        co_return;
    }
    setError(hasil.pesan);
}

QCoro::Task<> FormMasukan::pilihFoto()
{
    QPointer<FormMasukan> diri(this);
    const std::optional<pilih_foto::FileFoto> file = co_await pilih_foto::pilihSumberFoto(this);
    // Choosing no file leaves a photo attached earlier and the error line as they were.
    if (!diri || !panel_ || panel_->tertutup() || !file)
        co_return;
    pasangFoto(file->path);
}

// Returns the error shown, or nothing when the photo was attached. foto_ is replaced only after
// all checks have passed, so a refused file leaves an earlier photo in place.
std::optional<QString> FormMasukan::pasangFoto(const QString& path)
{
    QFile f(path);
    // The size is asked before opening, so a huge file is refused without being read. A missing
    // file has size 0 here and fails at the open below.
    if (QFileInfo(path).size() > masukan_screen::kMaksFoto) {
        setError(QStringLiteral("Foto terlalu besar (maks ±3,5 MB), pilih foto lain atau tangkapan layar"));
        return error_;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        setError(QStringLiteral("Foto tidak bisa dibaca, pilih foto lain"));
        return error_;
    }
    // Read one byte past the limit, so a file that grew meanwhile is refused all the same.
    const QByteArray isi = f.read(masukan_screen::kMaksFoto + 1);
    // A file of exactly 3774873 bytes passes. With one byte more the read returns 3774874 bytes
    // and the photo is refused.
    if (isi.size() > masukan_screen::kMaksFoto) {
        setError(QStringLiteral("Foto terlalu besar (maks ±3,5 MB), pilih foto lain atau tangkapan layar"));
        return error_;
    }
    // Base64 writes 4 characters for every 3 bytes, so the largest photo of 3774873 bytes adds
    // 5033164 characters to the request.
    foto_ = QString::fromLatin1(isi.toBase64());
    setError(std::nullopt);
    tombolFoto_->setText(QStringLiteral("Foto terpasang"));
    tombolFoto_->setProperty("kasoraIkon", QString());
    tombolFoto_->setIcon(ikon::icon(u"check_circle", theme::c(theme::warna::sukses), 18));
    label_kit::tandai(tombolFoto_, label_kit::Jenis::Tombol, tombolFoto_->text());
    return std::nullopt;
}
