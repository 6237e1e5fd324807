/*
 * Shows the certification partners as cards and edits them in a sheet. Rows arrive through
 * MuatLayar, whose berubah signal makes tampilkan() hand loading state, error and rows to
 * HalamanDaftar, which calls back for each card. The add button and a card's edit button both lead
 * to _bukaForm(), where simpanLsp() checks the form and sends it through the shared
 * HutangController. Partner saves reload nothing in that controller, so the screen asks its own
 * list to reload after a successful save.
 */
#include "features/hutang/lsp_screen.h"

#include "core/hasil_aksi.h"
#include "core/json_nilai.h"
#include "core/layanan.h"
#include "core/muat_layar.h"
#include "features/hutang/hutang_provider.h"
#include "shared/format.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/kartu_baris.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/pesan_form.h"
#include "shared/widgets/tombol.h"
#include "shared/widgets/tombol_melayang.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Describes one text field of the sheet. The key serves as the JSON name in a partner row, as the
// end of the widget's object name and as the lookup key of FormLsp::kolom(). angka only asks the
// input method for digits; it does not check what was typed.
struct KolomLsp {
    const char* kunci;
    const char* label;
    bool angka;
};
// In the order the sheet shows them.
const KolomLsp kKolom[] = {
    {"kode", "Kode LSP", false},
    {"nama", "Nama LSP", false},
    {"pic", "PIC (opsional)", false},
    {"kontak", "Kontak (opsional)", false},
    {"npwp", "NPWP (opsional, 15/16 digit)", true},
    {"bank", "Bank (opsional)", false},
    {"noRekening", "No. Rekening (opsional)", true},
    {"atasNama", "Atas Nama Rekening (opsional)", false},
    {"catatan", "Catatan (opsional)", false},
};
// The keys of the form map, in the order they are sent.
const char* const kUrutanKirim[] = {"kode", "nama", "pic",        "kontak",  "catatan",
                                    "npwp", "bank", "noRekening", "atasNama"};

// Stands in for simpanLsp() when the form no longer exists, so that the save callback returns the
// same task type either way and the user gets a message.
QCoro::Task<std::optional<QString>> formLspHilang()
{
    co_return QStringLiteral("Form sudah ditutup");
}

// The form is read completely before the request is awaited and not touched afterwards, so the
// sheet may close while the save runs. f must not be null on entry; the callback in _bukaForm()
// checks that.
QCoro::Task<std::optional<QString>> simpanLsp(QPointer<FormLsp> f, HutangController* c)
{
    // A missing code or name is returned just like a server error, and no request is sent.
    if (const std::optional<QString> salah = f->periksa())
        co_return salah;
    Json form = f->formData();
    auto tugas = f->ubah() ? c->ubahLsp(std::move(form)) : c->tambahLsp(std::move(form));
    co_return co_await std::move(tugas);
}

} // namespace

namespace hutang {
QString subjudulLsp(const Json& r)
{
    QStringList baris;
    baris << format::atauStrip(json::teks(r, "pic")) + QStringLiteral(" · ") +
                 (json::bendera(r, "potongPPh23") ? QStringLiteral("Potong PPh23") : QStringLiteral("Tanpa PPh23"));
    const QString npwp = json::teks(r, "npwp");
    if (!npwp.isEmpty())
        baris << QStringLiteral("NPWP ") + npwp;
    const QString rekening = json::teks(r, "noRekening");
    // The account number decides whether this line appears: a bank or holder without a number is
    // not shown.
    if (!rekening.isEmpty()) {
        QString b = json::teks(r, "bank") + QLatin1Char(' ') + rekening;
        const QString an = json::teks(r, "atasNama");
        if (!an.isEmpty())
            b += QStringLiteral(" a.n. ") + an;
        // With no bank the text starts with the joining space, " 123", and trimming makes it
        // "123".
        baris << b.trimmed();
    }
    return baris.join(QLatin1Char('\n'));
}
} // namespace hutang

FormLsp::FormLsp(const Json& lsp, QWidget* parent)
    : QWidget(parent)
    , ubah_(lsp.is_object())
    , potong_(new QCheckBox(QStringLiteral("Potong PPh 23")))
{
    setObjectName(QStringLiteral("formLsp"));
    setMinimumWidth(440);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(8);
    for (const KolomLsp& k : kKolom) {
        auto* kolom = new KolomTeks(QString::fromUtf8(k.label));
        kolom->setObjectName(QStringLiteral("kolom_") + QString::fromLatin1(k.kunci));
        if (k.angka)
            kolom->lineEdit()->setInputMethodHints(Qt::ImhDigitsOnly);
        kolom->setTeks(json::teks(lsp, k.kunci));
        v->addWidget(kolom);
        // Only the pointer to the key is stored. That holds because the keys are string literals
        // in kKolom, which last as long as the program.
        kolom_.emplace_back(k.kunci, kolom);
    }
    // A stored partner's code must stay as it is. The disabled field keeps its text, so formData()
    // still sends it. This has to follow the loop, since kolom() searches the list filled there.
    kolom("kode")->setEnabled(!ubah_);
    potong_->setObjectName(QStringLiteral("saklarPotongPph23"));
    potong_->setChecked(json::bendera(lsp, "potongPPh23"));
    v->addWidget(potong_);
}

KolomTeks* FormLsp::kolom(const char* kunci) const
{
    // Compares the characters, not the addresses, so a literal written elsewhere finds its field.
    // An unknown key gives null, and callers in this file use the result unchecked: a key added to
    // kUrutanKirim needs an entry in kKolom as well.
    for (const auto& [k, w] : kolom_)
        if (qstrcmp(k, kunci) == 0)
            return w;
    return nullptr;
}

std::optional<QString> FormLsp::periksa() const
{
    return pesan_form::periksaWajib({kolom("kode"), kolom("nama")});
}

// Fields left blank are sent as empty text rather than left out, so the map has the same ten keys
// for a new and a changed partner.
Json FormLsp::formData() const
{
    Json f = Json::object();
    for (const char* kunci : kUrutanKirim)
        f[kunci] = json::s(kolom(kunci)->teks().trimmed());
    f["potongPPh23"] = potong_->isChecked();
    return f;
}

LspScreen::LspScreen(Layanan& layanan, QWidget* parent)
    : QWidget(parent)
    , ctrl_(hutangControllerProvider(layanan))
    , halaman_(new HalamanDaftar(layanan, QStringLiteral("lsp:"), QStringLiteral("Kelola LSP"),
                                 QStringLiteral("Belum ada LSP.")))
{
    muat_ = new MuatLayar(QStringLiteral("Gagal memuat LSP"), this);
    connect(muat_, &MuatLayar::berubah, this, &LspScreen::tampilkan);
    setObjectName(QStringLiteral("lspScreen"));
    halaman_->setKembaliOtomatis();
    halaman_->setMuat([this] { return _muat(); });
    halaman_->setPengenal("kode");
    // A partner's save runs under "lsp:<kode>" (a new one under "lsp:baru") in the whole-run set, so the list
    // opened again while it runs shows its buttons disabled.
    halaman_->setKartuBaris([this](const Json& r, int) { return _kartu(r); });
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(halaman_);
    fab_ = new TombolMelayang(this, QStringLiteral("Tambah"), QStringLiteral("add"));
    fab_->tombol()->setObjectName(QStringLiteral("tombolTambahLsp"));
    fab_->beriRuang(halaman_);
    // Ties the add button to the key that _bukaForm() uses for a new partner, so it is disabled
    // while such a save runs.
    halaman_->berjalan().ikat(fab_->tombol(), halaman_->kunciAksi(QStringLiteral("baru")));
    // A default Json is null, not an object, and that is how FormLsp tells a new partner from a
    // change.
    connect(fab_->tombol(), &QPushButton::clicked, this, [this] { _bukaForm(Json()); });
    // Puts the starting state on the page, since berubah has not fired yet.
    tampilkan();
}

LspScreen::~LspScreen() = default;

void LspScreen::tampilkan()
{
    halaman_->tampilkan(muat_->loading(), muat_->error(), muat_->baris());
}

// The controller keeps no partner rows; muat_ takes the reply and holds them for this screen.
QCoro::Task<> LspScreen::_muat()
{
    auto muat = muat_->muat(ctrl_.daftarLsp());
    co_await std::move(muat);
}

KartuBaris LspScreen::_kartu(const Json& r)
{
    // The click comes long after this call has returned, so the handler holds its own copy of the
    // row and a watched pointer to the screen.
    QPointer<LspScreen> diri(this);
    KartuBaris k(format::atauStrip(json::teks(r, "nama")) + QStringLiteral(" (") + json::teks(r, "kode") +
                 QLatin1Char(')'));
    k.baris(hutang::subjudulLsp(r));
    k.aksi({.nama = QStringLiteral("tombolUbahLsp"),
            .teks = QStringLiteral("Ubah"),
            .ikon = QStringLiteral("edit"),
            .klik = [diri, r] {
                if (diri)
                    diri->_bukaForm(r);
            }});
    k.nama(QStringLiteral("kartuLsp"));
    return k;
}

QCoro::Task<> LspScreen::_bukaForm(Json lsp)
{
    QPointer<LspScreen> diri(this);
    auto* form = new FormLsp(lsp);
    QPointer<FormLsp> f(form);
    HutangController* c = &ctrl_;
    // This lambda is no coroutine. It returns the task of a function that took f and c by value,
    // so a running save depends neither on the lambda nor on the screen.
    const dialog_kit::Simpan simpan = [f, c]() -> QCoro::Task<std::optional<QString>> {
        return f ? simpanLsp(f, c) : formLspHilang();
    };
    const QString judul = form->ubah() ? QStringLiteral("Ubah LSP") : QStringLiteral("Tambah LSP");
    // The key comes from the stored row, not from the field: a partner with code "ABC" runs under
    // "lsp:ABC", which matches the key of its card.
    const QString kunci = halaman_->kunciAksi(form->ubah() ? json::teks(lsp, "kode") : QStringLiteral("baru"));
    auto tugas = aksi_kit::jalankanFormHasil(
        this, halaman_->berjalan(), kunci, judul, form, [simpan] { return aksi_kit::dariGalat(simpan()); },
        QStringLiteral("Tersimpan"), dialog_kit::Bentuk::Lembar);
    const bool tersimpan = co_await std::move(tugas);
    // The screen may have been closed while the sheet was open, so it is checked before halaman_
    // is used. A cancelled or failed save changes nothing and needs no reload.
    if (!diri || !tersimpan)
        co_return;
    co_await halaman_->muatUlang();
}
