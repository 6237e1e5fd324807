/*
 * Lets the user change the password from a form that checks its input before anything is sent. A
 * submit goes from the field checks to busy_, then to a save registered under one shared key, and
 * ends by clearing the fields or showing the refusal. Both error_ and busy_ reach the widgets only
 * through render, so every path that changes them calls it afterwards.
 */
#include "features/auth/ganti_password_screen.h"

#include "core/api_client.h"
#include "core/hasil_aksi.h"
#include "core/json.h"
#include "core/layanan.h"
#include "shared/navigasi.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/gulir_halaman.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/tombol_memuat.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

namespace {

// A labelled hidden-text field; its editor carries the name.
KolomTeks* buatIsianRahasia(const QString& nama, const QString& label, QWidget* parent)
{
    auto* k = new KolomTeks(label, QString(), 1, parent);
    QLineEdit* e = k->lineEdit();
    e->setObjectName(nama);
    e->setEchoMode(QLineEdit::Password);
    // Hidden text shows "•" whatever the style's own choice would be.
    e->setStyleSheet(QStringLiteral("lineedit-password-character: 8226;"));
    return k;
}

// One fixed key for every instance of the page: the button binding and the save itself must both
// use it, or the button would not follow a save started elsewhere.
const QString kKunciSandi = QStringLiteral("profil:ganti-password");

// A free function taking the client and the body, not a member: the request then needs nothing
// from the page and can finish after the page is gone. The body is taken by value, so it lives in
// the coroutine's own frame.
QCoro::Task<HasilAksi> kirimSandiKe(ApiClient* api, Json body)
{
    auto kirim = api->post(QStringLiteral("ganti-password"), std::move(body));
    co_return HasilAksi::dari(co_await std::move(kirim), QStringLiteral("Gagal mengganti password"));
}

} // namespace

GantiPasswordScreen::GantiPasswordScreen(Layanan& layanan, QWidget* parent)
    : QWidget(parent)
    , api_(layanan.apiClient())
    , berjalan_(aksi_kit::berjalan(layanan))
{
    setObjectName(QStringLiteral("gantiPasswordScreen"));

    // Title bar with the way back to the page that opened this one.
    auto* bar = new AppBar(QStringLiteral("Ganti Password"), this);
    bar->setTombolKembali(true);
    connect(bar, &AppBar::kembali, this, [this] {
        // With no page underneath there is nothing to pop, so going back leads to the dashboard
        // instead. Without a navigator the button does nothing.
        if (Navigator* nav = navigasi::dari(this))
            nav->bisaPop() ? nav->pop() : nav->go(QStringLiteral("/dashboard"));
    });

    auto* isi = new QWidget;
    auto* v = new QVBoxLayout(isi);
    v->setContentsMargins(16, 16, 16, 16);
    v->setSpacing(0);

    banner_ = new ErrorBanner(std::nullopt, isi);
    banner_->setObjectName(QStringLiteral("bannerGalatPassword"));
    v->addWidget(banner_);

    // The order here is both the order on screen and the meaning of the indexes used below for
    // lama_, baru_ and ulang_; change them together.
    KolomTeks* kolom[] = {
        buatIsianRahasia(QStringLiteral("isianPasswordLama"), QStringLiteral("Password Lama"), isi),
        buatIsianRahasia(QStringLiteral("isianPasswordBaru"), QStringLiteral("Password Baru (min. 8 karakter)"), isi),
        buatIsianRahasia(QStringLiteral("isianUlangiPassword"), QStringLiteral("Ulangi Password Baru"), isi),
    };
    for (KolomTeks* k : kolom) {
        v->addWidget(k);
        v->addSpacing(12);
    }
    lama_ = kolom[0]->lineEdit();
    baru_ = kolom[1]->lineEdit();
    ulang_ = kolom[2]->lineEdit();
    v->addSpacing(8);

    simpan_ = new TombolMemuat(QStringLiteral("Simpan"), isi);
    simpan_->setObjectName(QStringLiteral("tombolSimpan"));
    simpan_->setProperty("gaya", theme::gaya::raised);
    simpan_->setMinimumHeight(50);
    simpan_->setCursor(Qt::PointingHandCursor);
    v->addWidget(simpan_);
    // The stretch takes the spare height, so the fields stay at the top of a tall window.
    v->addStretch(1);

    auto* gulir = new GulirHalaman(this);
    gulir->setWidgetResizable(true);
    gulir->setFrameShape(QFrame::NoFrame);
    gulir->setWidget(isi);

    auto* luar = new QVBoxLayout(this);
    luar->setContentsMargins(0, 0, 0, 0);
    luar->setSpacing(0);
    luar->addWidget(bar);
    luar->addWidget(gulir, 1);

    connect(simpan_, &QPushButton::clicked, this, [this] { _submit(); });
    berjalan_.ikat(simpan_, kKunciSandi);
    // Enter walks from field to field and submits only from the last one.
    connect(lama_, &QLineEdit::returnPressed, baru_, qOverload<>(&QWidget::setFocus));
    connect(baru_, &QLineEdit::returnPressed, ulang_, qOverload<>(&QWidget::setFocus));
    connect(ulang_, &QLineEdit::returnPressed, this, [this] { _submit(); });
    render();
}

GantiPasswordScreen::~GantiPasswordScreen() = default;

void GantiPasswordScreen::render()
{
    banner_->setTeks(error_);
    simpan_->setMemuat(busy_);
}

QCoro::Task<> GantiPasswordScreen::_submit()
{
    // Enter in the last field reaches this method without the button, so a disabled button alone
    // would not stop a second submit.
    if (busy_)
        co_return;
    error_.reset();
    // No field is trimmed: a password may begin or end with a blank.
    const QString lama = lama_->text();
    const QString baru = baru_->text();
    const QString ulang = ulang_->text();
    // The first rule that fails gives the message: an empty old password together with a new one
    // of 3 characters reports only the old password. The length counts UTF-16 units, so four emoji
    // of two units each pass as 8. The repeat must match exactly, including case and blanks.
    if (lama.isEmpty())
        error_ = QStringLiteral("Password lama wajib diisi");
    else if (baru.size() < 8)
        error_ = QStringLiteral("Password baru minimal 8 karakter");
    else if (ulang != baru)
        error_ = QStringLiteral("Konfirmasi password baru tidak cocok");
    if (error_) {
        render();
        co_return;
    }

    // Set before the first co_await, so no other submit from this page can slip in between the
    // checks and the request.
    busy_ = true;
    render();
    const Json body{{"pwLama", json::s(lama)}, {"pwBaru", json::s(baru)}};
    // The page can be destroyed while the request waits; self turns null then, and no member may
    // be touched after the co_await without asking it.
    QPointer<GantiPasswordScreen> self(this);
    // In the whole-run set: the page closed and opened again while the change waits cannot send it again. The door
    // shows the change that went through; a refusal comes back to the page's banner.
    aksi_kit::SimpanHasil simpan = [api = &api_, body] {
        return kirimSandiKe(api, body);
    };
    auto kirim = aksi_kit::jalankanSimpan(this, berjalan_, kKunciSandi, std::move(simpan),
                                          QStringLiteral("Password berhasil diganti"));
    const HasilAksi hasil = co_await std::move(kirim);
    if (!self)
        co_return;
    busy_ = false;
    // Success empties all three fields so no password stays in the form; a refusal keeps them, so
    // the user can correct one and submit again.
    if (hasil.ok()) {
        lama_->clear();
        baru_->clear();
        ulang_->clear();
    } else {
        error_ = hasil.pesan;
    }
    render();
}
