// The fields of the simple kinds (vendor, fund source, training title, receipt items, amount, purchase link)
// and the attached file with its extra photos.
#include "features/request/request_create_screen.h"

#include "core/api_client.h"
#include "core/hasil_aksi.h"
#include "core/layanan.h"
#include "features/request/request_budget.h"
#include "features/request/request_provider.h"
#include "shared/format.h"
#include "shared/ikon.h"
#include "shared/navigasi.h"
#include "shared/warna.h"
#include "shared/widgets/app_bar.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/error_banner.h"
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/kolom_rupiah_tersimpan.h"
#include "shared/widgets/kolom_saran.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/pilih_foto.h"
#include "shared/widgets/pilihan_kit.h"
#include "shared/widgets/snackbar_hasil.h"
#include "shared/widgets/teks_label.h"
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

// The training titles the server suggests for teks (none when it fails).
QCoro::Task<QStringList> saranJudulTraining(RequestCreateController& ctrl, QString teks)
{
    const Json reply = co_await ctrl.saranJudulTraining(std::move(teks));
    co_return hasil_aksi::galat(reply, QString()) ? QStringList{} : json::daftarTeks(reply, "data");
}

} // namespace

QWidget* RequestCreateScreen::bangunSederhana()
{
    auto* w = new QWidget;
    auto* v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(12);

    vendor_ = new KolomTeks(QStringLiteral("Vendor / Penerima"));
    vendor_->setObjectName(QStringLiteral("kolomVendor"));
    v->addWidget(vendor_);

    sumberDana_ = new KolomPilihan(QStringLiteral("Sumber Dana"), QString());
    sumberDana_->setObjectName(QStringLiteral("pilihSumberDana"));
    std::vector<OpsiPilihan> sumber;
    for (const QString& s : kSumberDana)
        sumber.push_back({s, s});
    sumberDana_->setOpsi(sumber);
    sumberDana_->pilih(QStringLiteral("KTR"));
    connect(sumberDana_, &KolomPilihan::dipilih, this, [this](const std::optional<QString>& k) {
        if (!k)
            sumberDana_->pilih(QStringLiteral("KTR"));
    });
    v->addWidget(sumberDana_);

    judulTraining_ = new KolomSaran(QStringLiteral("Judul Training (wajib untuk Ads)"), [&ctrl = ctrl_](QString teks) {
        return saranJudulTraining(ctrl, std::move(teks));
    });
    judulTraining_->setObjectName(QStringLiteral("kolomJudulTraining"));
    v->addWidget(judulTraining_);

    bagianItem_ = new QWidget;
    auto* vi = new QVBoxLayout(bagianItem_);
    vi->setContentsMargins(0, 0, 0, 0);
    vi->setSpacing(8);
    vi->addWidget(judulBagian(QStringLiteral("Item di struk")));
    wadahItem_ = new QVBoxLayout;
    wadahItem_->setSpacing(8);
    vi->addLayout(wadahItem_);
    auto* bawah = new QHBoxLayout;
    tambahItem_ = tombol::buat(QStringLiteral("Tambah Item"), tombol::Gaya::Text, QStringLiteral("add"));
    tambahItem_->setObjectName(QStringLiteral("tombolTambahItem"));
    connect(tambahItem_, &QPushButton::clicked, this, &RequestCreateScreen::tambahItem);
    bawah->addWidget(tambahItem_);
    bawah->addStretch();
    total_ = new LabelTeks;
    total_->setObjectName(QStringLiteral("labelTotal"));
    total_->setTextFormat(Qt::PlainText);
    total_->setFont(theme::huruf(14, 700));
    bawah->addWidget(total_);
    vi->addLayout(bawah);
    v->addWidget(bagianItem_);
    tambahBaris(Baris{});

    // The kind never changes in edit mode, so the label is settled here.
    nominal_ = new KolomRupiahTersimpan(labelNominal(modeEdit_ ? dariExisting(existing_).jenis : jenis_));
    nominal_->setObjectName(QStringLiteral("kolomNominal"));
    v->addWidget(nominal_);

    linkBeli_ = new KolomTeks(QStringLiteral("Link Beli (opsional)"));
    linkBeli_->setObjectName(QStringLiteral("kolomLinkBeli"));
    v->addWidget(linkBeli_);
    perluPo_ = new BarisCentang(QStringLiteral("Perlu Purchase Order (PO) resmi ke vendor"));
    perluPo_->setObjectName(QStringLiteral("centangPerluPo"));
    v->addWidget(perluPo_);

    labelFile_ = catatan(QString());
    labelFile_->setObjectName(QStringLiteral("labelFile"));
    v->addWidget(labelFile_);
    tombolFile_ = tombol::buat(QString(), tombol::Gaya::Outlined, QStringLiteral("attach_file"));
    tombolFile_->setObjectName(QStringLiteral("tombolFile"));
    connect(tombolFile_, &QPushButton::clicked, this, [this] { _pilihFile(); });
    v->addWidget(tombolFile_, 0, Qt::AlignLeft);

    barisFoto_ = new QWidget;
    auto* hf = new QHBoxLayout(barisFoto_);
    hf->setContentsMargins(0, 0, 0, 0);
    jumlahFoto_ = new LabelTeks;
    jumlahFoto_->setObjectName(QStringLiteral("labelJumlahFoto"));
    jumlahFoto_->setTextFormat(Qt::PlainText);
    hf->addWidget(jumlahFoto_);
    hf->addStretch();
    hapusTambahan_ = tombol::buat(QStringLiteral("Hapus tambahan"), tombol::Gaya::Text, QStringLiteral("delete"));
    hapusTambahan_->setObjectName(QStringLiteral("tombolHapusTambahan"));
    connect(hapusTambahan_, &QPushButton::clicked, this, [this] {
        fotoTambahan_.clear();
        perbaruiFile();
    });
    hf->addWidget(hapusTambahan_);
    tambahFoto_ = tombol::buat(QStringLiteral("Tambah foto"), tombol::Gaya::Text, QStringLiteral("add_a_photo"));
    tambahFoto_->setObjectName(QStringLiteral("tombolTambahFoto"));
    connect(tambahFoto_, &QPushButton::clicked, this, [this] { _tambahFoto(); });
    hf->addWidget(tambahFoto_);
    v->addWidget(barisFoto_);
    return w;
}

void RequestCreateScreen::perbaruiFile()
{
    const bool ada = fileUtama_.has_value();
    const QString labelSederhana = labelFile_->text();
    tombolFile_->setText(ada ? QStringLiteral("File terpilih, ganti?") : labelSederhana);
    tombolFile_->setIcon(ada ? ikon::icon(u"check_circle", theme::c(theme::warna::sukses), 20)
                             : ikon::icon(u"attach_file", theme::c(theme::warna::tombolGaris), 20));
    const bool banyak = pakaiItem(jenis_);
    barisFoto_->setVisible(banyak && ada);
    jumlahFoto_->setText(QStringLiteral("%1 foto bukti").arg(fotoTambahan_.size() + 1));
    hapusTambahan_->setVisible(!fotoTambahan_.isEmpty());
    tambahFoto_->setEnabled(fotoTambahan_.size() < kMaksFotoTambahan);
    budgetForm_->tampilkanFile(ada, mimeUtama_, fileUtama_.value_or(QString()), tombolFile_->icon());
}

QCoro::Task<> RequestCreateScreen::_pilihFile()
{
    QPointer<RequestCreateScreen> diri(this);
    const auto foto = co_await pilih_foto::pilihSumberFoto(this);
    if (!diri || !foto)
        co_return;
    // The photo's real type (a budget sends it as its PNL file under that type).
    const pilih_foto::Bacaan b = pilih_foto::baca(*foto);
    if (!b.foto) {
        setError(b.galat);
        co_return;
    }
    fileUtama_ = foto->path;
    mimeUtama_ = b.foto->mime;
    perbaruiFile();
}

QCoro::Task<> RequestCreateScreen::_tambahFoto()
{
    if (fotoTambahan_.size() >= kMaksFotoTambahan)
        co_return;
    QPointer<RequestCreateScreen> diri(this);
    const auto foto = co_await pilih_foto::pilihSumberFoto(this);
    if (!diri || !foto || fotoTambahan_.size() >= kMaksFotoTambahan)
        co_return;
    fotoTambahan_.append(foto->path);
    perbaruiFile();
}

QCoro::Task<> RequestCreateScreen::_pilihFilePnl()
{
    QPointer<RequestCreateScreen> diri(this);
    const auto file = co_await dialog_kit::bukaFile(this, QStringLiteral("Pilih file PNL"),
                                                    QStringLiteral("Excel / PDF (*.xlsx *.xls *.pdf)"));
    if (!diri || !file)
        co_return;
    const auto mime = mimePnl(*file);
    if (!mime) {
        setError(QStringLiteral("File PNL harus Excel (.xlsx/.xls), PDF, atau foto"));
        co_return;
    }
    fileUtama_ = *file;
    mimeUtama_ = *mime;
    perbaruiFile();
}
