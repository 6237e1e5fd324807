/*
 * Lists the user accounts held in the controller's state, narrowed by a search text, and starts
 * the writes on them. The controller's berubah and the search field both lead to tampilkan, which
 * filters the loaded rows and hands them to the list page; the page makes cards with _kartu and
 * refills them with _isiKartu. The buttons and the switch start coroutines that run a controller
 * call through aksi_kit under the account's key. Those coroutines and their callbacks can outlast
 * a widget, so forms and the screen are held there through QPointer and tested before use.
 */
#include "features/admin/masterdata_screen.h"

#include "core/json_nilai.h"
#include "features/admin/admin_kartu.h"
#include "features/admin/admin_provider.h"
#include "features/admin/user_form.h"
#include "shared/format.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/halaman_daftar.h"
#include "shared/widgets/kartu_baris.h"
#include "shared/widgets/kolom_cari.h"
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/saklar_server.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tombol.h"
#include "shared/widgets/tombol_melayang.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using format::atauStrip;

namespace {

// UserForm::periksa has the same sentence and the same minimum as a literal of its own, so a
// change here has to be made there too.
const QString kPasswordPendek = QStringLiteral("Password minimal 8 karakter");

// The user sheet's save: the form's check, then the add or the change.
QCoro::Task<std::optional<QString>> simpanUser(MasterDataController* ctrl, QPointer<UserForm> form)
{
    // The form is held weakly and may be gone by the time the save starts; the sentence is then
    // the result and nothing is sent.
    if (!form)
        co_return QStringLiteral("Form sudah ditutup");
    if (const auto pesan = form->periksa())
        co_return pesan;
    // The input is copied out before the wait, and the form is not touched after it, so the sheet
    // may close while the request runs.
    const Json isi = form->form();
    auto tugas = form->edit() ? ctrl->ubah(isi) : ctrl->tambah(isi);
    co_return co_await std::move(tugas);
}

} // namespace

MasterDataScreen::MasterDataScreen(Layanan& layanan, QWidget* parent)
    : QWidget(parent)
    , ctrl_(masterDataControllerProvider(layanan))
{
    setObjectName(QStringLiteral("masterDataScreen"));
    halaman_ = new HalamanDaftar(layanan, QStringLiteral("user:"), QStringLiteral("Master Data: User"),
                                 QStringLiteral("Belum ada user."));
    halaman_->setMuat([this] { return ctrl_.muat(); });
    halaman_->setKembaliOtomatis();
    // Every write on an account (its sheet, its password, its switch) runs under "user:<id>" (a new account
    // under "user:baru") in the whole-run set: one at a time per account, and the list opened again while one
    // runs shows the account's controls disabled.
    halaman_->setPengenal("id");
    halaman_->setPembuatKartu([this](const Json& r, int) { return _kartu(r); });
    halaman_->setPengisiKartu([this](const Json& r, int, QWidget* w) { return _isiKartu(r, w); });
    cari_ = new KolomCari(QStringLiteral("Cari nama / email / username"));
    cari_->setObjectName(QStringLiteral("kolomCariUser"));
    halaman_->tambahKepala(cari_);
    // The text is kept in a member because tampilkan also runs after each change in the
    // controller, and the filter has to survive that.
    connect(cari_, &KolomCari::cari, this, [this](const QString& teks) {
        teksCari_ = teks;
        tampilkan();
    });
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(halaman_);
    fab_ = new TombolMelayang(this, QStringLiteral("Tambah User"), QStringLiteral("add"));
    fab_->tombol()->setObjectName(QStringLiteral("tombolTambahUser"));
    fab_->beriRuang(halaman_);
    // The same key that _bukaForm uses for a new account, so the button follows the state of that
    // run.
    halaman_->berjalan().ikat(fab_->tombol(), halaman_->kunciAksi(QStringLiteral("baru")));
    // A null row makes UserForm an add form: it edits only when it is given an object.
    connect(fab_->tombol(), &QPushButton::clicked, this, [this] { _bukaForm(Json()); });
    connect(&ctrl_, &MasterDataController::berubah, this, &MasterDataScreen::tampilkan);
    tampilkan();
}

bool MasterDataScreen::cocok(const Json& row, const QString& cari)
{
    // " ANI " becomes "ani" and finds a row whose nama is "Ani"; spaces inside the text are kept
    // and have to match.
    const QString t = cari.trimmed().toLower();
    if (t.isEmpty())
        return true;
    // The fields are joined without a separator, so a match may run across a border: nama "Ani"
    // followed by an email starting with "rudi" is found by "niru".
    const QString isi = json::teks(row, "nama") + json::teks(row, "email") + json::teks(row, "username");
    return isi.toLower().contains(t);
}

void MasterDataScreen::tampilkan()
{
    const MasterDataState& s = ctrl_.state();
    std::vector<Json> rows;
    // While loading, rows stays empty, whatever accounts the state still holds.
    if (!s.loading)
        for (const Json& r : s.semuaUser)
            if (cocok(r, teksCari_))
                rows.push_back(r);
    // Set before the rows are handed over, so that an empty list shows the sentence that fits. A
    // search of spaces alone counts as no search, as in cocok.
    halaman_->setKalimatKosong(teksCari_.trimmed().isEmpty() ? QStringLiteral("Belum ada user.")
                                                             : QStringLiteral("Tidak ada user yang cocok."));
    halaman_->tampilkan(s.loading, s.error, std::move(rows));
}

// An account's card: made with all its parts and filled by _isiKartu, also again for other rows as the list
// scrolls; its switch and buttons act on the account it shows when pressed.
QWidget* MasterDataScreen::_kartu(const Json& row)
{
    auto* isi = new QWidget;
    // _isiKartu finds the parts by position in this layout: 0 is the line with name and switch, 1
    // and 2 are the two text lines, 3 is the line of buttons. Adding or moving a part here means
    // changing the indexes and casts there.
    auto* v = new QVBoxLayout(isi);
    v->setContentsMargins(16, 12, 16, 10);
    v->setSpacing(3);
    auto* atas = new QHBoxLayout;
    auto* nama = teks_label::teksPilih(QString(), 15, 700);
    nama->setObjectName(QStringLiteral("kartuJudul"));
    atas->addWidget(nama, 1);
    auto* saklar = new SaklarServer(QStringLiteral("Aktif"));
    saklar->setObjectName(QStringLiteral("saklarAktif"));
    atas->addWidget(saklar, 0, Qt::AlignTop);
    v->addLayout(atas);
    for (int i = 0; i < 2; ++i)
        v->addWidget(teks_label::teksPilih(QString(), 12, 400, theme::css(theme::warna::sekunder)));
    auto* bawah = new QHBoxLayout;
    // The stretch takes index 0 of this line, which puts the reset button at 1 and the edit button
    // at 2.
    bawah->addStretch(1);
    auto* reset = tombol::buat(QStringLiteral("Reset Password"), tombol::Gaya::Text);
    reset->setObjectName(QStringLiteral("tombolResetPassword"));
    auto* ubah = tombol::buat(QStringLiteral("Ubah"), tombol::Gaya::Text);
    ubah->setObjectName(QStringLiteral("tombolUbah"));
    bawah->addWidget(reset);
    bawah->addWidget(ubah);
    v->addLayout(bawah);
    auto* kartu = new NeuCard(isi);
    kartu->setObjectName(QStringLiteral("kartuUser"));
    _isiKartu(row, kartu);
    return kartu;
}

bool MasterDataScreen::_isiKartu(const Json& row, QWidget* w)
{
    QWidget* isi = kartu_baris::isiBernama(w, QLatin1String("kartuUser"));
    if (!isi)
        return false;
    auto* v = static_cast<QVBoxLayout*>(isi->layout());
    // A row without a usable id is still shown, with an empty text as its id.
    const QString id = json::pengenal(row, "id").value_or(QString());
    const bool aktif = json::bendera(row, "aktif");
    auto* nama = static_cast<QLabel*>(v->itemAt(0)->layout()->itemAt(0)->widget());
    teks_label::setel(nama, atauStrip(json::teks(row, "nama")));
    const QString gaya =
        QStringLiteral("color: %1;").arg(theme::css(aktif ? theme::warna::tinta : theme::warna::statusRedup));
    // Setting a style sheet makes Qt style the widget anew even when the text is the same, so it
    // is set only when the colour changes, which saves work while scrolling.
    if (nama->styleSheet() != gaya)
        nama->setStyleSheet(gaya);
    auto* saklar = static_cast<SaklarServer*>(v->itemAt(0)->layout()->itemAt(1)->widget());
    saklar->setNyala(aktif);
    // One change at a time per account: the switch waits for the server's answer (the card is bound to the
    // account's key).
    QPointer<MasterDataScreen> diri(this);
    // The callback holds its own copy of row, so a press acts on the account as it was at this
    // fill; it does nothing once the screen is gone.
    kartu_baris::saatDitekan(saklar, [diri, row] {
        if (diri)
            diri->_toggleAktif(row);
    });
    const auto role = json::teksOpsional(row, "role");
    auto* surel = static_cast<QLabel*>(v->itemAt(1)->widget());
    surel->setObjectName(QStringLiteral("kartuDetail"));
    // ROLE_DIREKTUR_OPS is shown as "Direktur Ops", a code that labelPeran does not know as the
    // code itself, and a missing role as "-".
    teks_label::setel(surel, atauStrip(json::teks(row, "email")) + QStringLiteral(" · ") +
                                 (role ? atauStrip(UserForm::labelPeran(*role)) : QStringLiteral("-")));
    const QString divisiNama = json::teks(row, "divisiNama");
    auto* divisi = static_cast<QLabel*>(v->itemAt(2)->widget());
    // The division decides about the whole line: without divisiNama it is emptied and hidden, even
    // when jabatanNama is filled.
    teks_label::setel(divisi, divisiNama.isEmpty()
                                  ? QString()
                                  : divisiNama + QStringLiteral(" · ") + atauStrip(json::teks(row, "jabatanNama")));
    kartu_baris::tampilkanBagian(divisi, !divisiNama.isEmpty(), "kartuDetail");
    QLayout* bawah = v->itemAt(3)->layout();
    // Only the id is captured here, since the password dialog needs nothing else from the row; the
    // edit sheet below needs all of it.
    kartu_baris::saatDitekan(static_cast<QPushButton*>(bawah->itemAt(1)->widget()), [diri, id] {
        if (diri)
            diri->_resetPassword(id);
    });
    kartu_baris::saatDitekan(static_cast<QPushButton*>(bawah->itemAt(2)->widget()), [diri, row] {
        if (diri)
            diri->_bukaForm(row);
    });
    w->setProperty("idUser", id);
    return true;
}

// row is taken by value: the copy lives in the coroutine's frame and stays valid over the
// co_await, however long the sheet is open.
QCoro::Task<> MasterDataScreen::_bukaForm(Json row)
{
    auto* form = new UserForm(row, ctrl_.state().daftarDivisi);
    // The divisions that could not be loaded are said at their field, whose "Coba lagi" asks for them again.
    MasterDataController* c = &ctrl_;
    form->kolomDivisi()->setMuatOpsi([c] { return c->muatDivisi(); }, {}, QStringLiteral("Gagal memuat divisi"));
    // The divisions may have failed to load before the sheet was opened, so an error already in
    // the state is passed to the field at once.
    if (ctrl_.state().galatDivisi)
        form->kolomDivisi()->setGagalMuat(ctrl_.state().galatDivisi);
    QPointer<UserForm> f(form);
    MasterDataController* ctrl = &ctrl_;
    // Captures the controller and a weak pointer to the form, not the screen, so the save uses
    // none of the screen's members.
    aksi_kit::SimpanHasil simpan = [ctrl, f] {
        return aksi_kit::dariGalat(simpanUser(ctrl, f));
    };
    // Title and key are worked out from the form before it is handed to jalankanFormHasil.
    const QString judul = form->edit() ? QStringLiteral("Ubah User") : QStringLiteral("Tambah User");
    const QString kunci =
        halaman_->kunciAksi(form->edit() ? json::pengenal(row, "id").value_or(QString()) : QStringLiteral("baru"));
    auto tugas = aksi_kit::jalankanFormHasil(this, halaman_->berjalan(), kunci, judul, form, std::move(simpan),
                                             QStringLiteral("Tersimpan"), dialog_kit::Bentuk::Lembar);
    co_await std::move(tugas);
}

QCoro::Task<> MasterDataScreen::_resetPassword(QString userId)
{
    auto* kolom = new KolomTeks(QStringLiteral("Password baru (min. 8 karakter)"));
    kolom->setObjectName(QStringLiteral("kolomPasswordBaru"));
    kolom->lineEdit()->setEchoMode(QLineEdit::Password);
    kolom->setMinimumWidth(360);
    QPointer<KolomTeks> k(kolom);
    MasterDataController* ctrl = &ctrl_;
    // A plain lambda that returns a task and is not a coroutine itself: its captures are used up
    // within the call and need not outlive it.
    dialog_kit::Simpan simpan = [k, ctrl, userId]() -> QCoro::Task<std::optional<QString>> {
        // The text exactly as typed, spaces included; its length in UTF-16 units.
        const QString pw = k ? k->teks() : QString();
        // "rahasia" has 7 units and is refused, "rahasia1" has 8 and is sent. A field that is gone
        // gives an empty text and is refused the same way.
        if (pw.size() < 8)
            return dialog_kit::langsung(kPasswordPendek);
        return ctrl->resetPassword(userId, pw);
    };
    auto tugas = aksi_kit::jalankanFormHasil(
        this, halaman_->berjalan(), halaman_->kunciAksi(userId), QStringLiteral("Reset Password"), kolom,
        [simpan = std::move(simpan)] { return aksi_kit::dariGalat(simpan()); }, QStringLiteral("Password direset"),
        dialog_kit::Bentuk::Dialog, QStringLiteral("Reset"));
    co_await std::move(tugas);
}

QCoro::Task<> MasterDataScreen::_toggleAktif(Json row)
{
    const QString id = json::pengenal(row, "id").value_or(QString());
    // The target comes from the row captured at the last fill, not from the switch: an active row
    // asks for false. Two presses on the same fill therefore ask for the same state instead of
    // cancelling each other out.
    const bool aktif = !json::bendera(row, "aktif");
    MasterDataController* ctrl = &ctrl_;
    // Nothing here moves the switch; it gets its position from the row when _isiKartu fills the
    // card again.
    auto tugas = aksi_kit::jalankanTanya(
        this, halaman_->berjalan(), halaman_->kunciAksi(id),
        [ctrl, id, aktif] { return aksi_kit::pasti(aksi_kit::dariGalat(ctrl->setAktif(id, aktif))); }, QString());
    co_await std::move(tugas);
}
