/*
 * Shows and reads the budget fields of a request, and loads what a stored budget needs from the
 * controller. For a stored request, isiDari fills the plain fields and muatTersimpan then starts
 * two loads that run side by side: the cash holder list and the budget lines. Until the lines have
 * arrived, galatMuat_ holds a text that the form checks before saving. The coroutines outlive the
 * call that starts them, so each one watches through a QPointer whether the widget still exists
 * after a wait.
 */
#include "features/request/request_budget.h"

#include "core/hasil_aksi.h"
#include "features/request/request_provider.h"
#include "shared/widgets/kolom_bulat.h"
#include "shared/widgets/kolom_pilihan.h"
#include "shared/widgets/kolom_tanggal.h"
#include "shared/widgets/kolom_teks.h"
#include "shared/widgets/tombol.h"

#include <QComboBox>
#include <QDate>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace request_form;

BagianBudget::BagianBudget(RequestCreateController& ctrl, bool modeEdit, QWidget* parent)
    : QWidget(parent)
    , ctrl_(ctrl)
{
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(12);

    klien_ = new KolomTeks(QStringLiteral("Nama PT / Klien"));
    klien_->setObjectName(QStringLiteral("kolomKlien"));
    v->addWidget(klien_);

    auto* tanggal = new QHBoxLayout;
    tanggal->setSpacing(12);
    mulai_ = new KolomTanggal(QStringLiteral("Mulai"), QStringLiteral("Pilih tanggal"));
    mulai_->setObjectName(QStringLiteral("tanggalMulai"));
    selesai_ = new KolomTanggal(QStringLiteral("Selesai"), QStringLiteral("Pilih tanggal"));
    selesai_->setObjectName(QStringLiteral("tanggalSelesai"));
    // The range follows the current year: in 2030 it runs from 1 January 2029 to 1 January 2032.
    const int tahun = QDate::currentDate().year();
    for (KolomTanggal* k : {mulai_, selesai_}) {
        k->setBatas(QDate(tahun - 1, 1, 1), QDate(tahun + 2, 1, 1));
        tanggal->addWidget(k, 1);
    }
    v->addLayout(tanggal);

    pic_ = new KolomPilihan(QStringLiteral("PIC Pemegang Kas"), QStringLiteral("-"));
    pic_->setObjectName(QStringLiteral("pilihPic"));
    pic_->comboBox()->setMaximumWidth(520);
    v->addWidget(pic_);

    peserta_ = new KolomBulat(QStringLiteral("Jumlah Peserta"));
    peserta_->setObjectName(QStringLiteral("kolomPeserta"));
    v->addWidget(peserta_);
    if (modeEdit)
        v->addWidget(request_baris::catatan(QStringLiteral("Isi ulang, tidak tersimpan di daftar")));

    v->addWidget(request_baris::judulBagian(QStringLiteral("Rincian Anggaran")));
    wadah_ = new QVBoxLayout;
    wadah_->setSpacing(8);
    v->addLayout(wadah_);
    // Starts with one empty row, since removal never goes below one. For a stored request it is
    // replaced when the lines arrive.
    tambahBaris();
    auto* tambah = tombol::buat(QStringLiteral("Tambah Baris"), tombol::Gaya::Text, QStringLiteral("add"));
    tambah->setObjectName(QStringLiteral("tombolTambahBaris"));
    connect(tambah, &QPushButton::clicked, this, [this] { tambahBaris(); });
    v->addWidget(tambah, 0, Qt::AlignLeft);

    labelFilePnl_ = request_baris::catatan(modeEdit ? QStringLiteral("Foto PNL (ganti file lama?)")
                                                    : QStringLiteral("Foto PNL (wajib)"));
    v->addWidget(labelFilePnl_);
    tombolFotoPnl_ = tombol::buat(QString(), tombol::Gaya::Outlined, QStringLiteral("attach_file"));
    tombolFotoPnl_->setObjectName(QStringLiteral("tombolFotoPnl"));
    connect(tombolFotoPnl_, &QPushButton::clicked, this, &BagianBudget::mintaFoto);
    v->addWidget(tombolFotoPnl_, 0, Qt::AlignLeft);
    tombolFilePnl_ = tombol::buat(QString(), tombol::Gaya::Text, QStringLiteral("table_chart"));
    tombolFilePnl_->setObjectName(QStringLiteral("tombolFilePnl"));
    connect(tombolFilePnl_, &QPushButton::clicked, this, &BagianBudget::mintaFilePnl);
    v->addWidget(tombolFilePnl_, 0, Qt::AlignLeft);
}

void BagianBudget::tambahBaris(const Baris& isi)
{
    BarisIsian b = request_baris::buat(true, isi);
    QWidget* w = b.widget;
    // The row is remembered by its widget, not by its index, because indexes shift when an earlier
    // row is deleted.
    connect(b.hapus, &QToolButton::clicked, this, [this, w] { hapusBaris(w); });
    request_baris::pasang(baris_, wadah_, b);
    perbaruiBaris();
}

void BagianBudget::hapusBaris(QWidget* w)
{
    if (request_baris::buang(baris_, w))
        perbaruiBaris();
}

void BagianBudget::perbaruiBaris()
{
    // All rows are updated, not just the new one: going from one row to two must also enable the
    // button of the first. The condition matches the refusal in request_baris::buang.
    for (BarisIsian& b : baris_)
        b.hapus->setEnabled(baris_.size() > 1);
}

QList<QWidget*> BagianBudget::kolomWajib() const
{
    // A stored start date in another writing goes back as it came: it counts as filled.
    if (!mulai_->tanggal() && !mulai_->kirim().isEmpty())
        return {klien_, pic_};
    return {klien_, mulai_, pic_};
}

void BagianBudget::isiKe(Isian& in) const
{
    in.klien = klien_->teks();
    in.jumlahPeserta = peserta_->kirim();
    in.picId = pic_->kode();
    in.mulai = mulai_->kirim();
    in.selesai = selesai_->kirim();
    // The lines are appended below, so lines already in the Isian must go first or they would be
    // sent as well.
    in.budget.clear();
    for (const BarisIsian& b : baris_)
        in.budget.push_back(b.isi());
}

void BagianBudget::isiDari(const Isian& in)
{
    klien_->setTeks(in.klien);
    mulai_->setTersimpan(in.mulai);
    selesai_->setTersimpan(in.selesai);
}

void BagianBudget::muatTersimpan(const QString& picId, const QString& no)
{
    peserta_->setNilai(std::nullopt);
    // Set before the load starts: a QCoro task runs at once up to its first wait, and a load that
    // finished early would have its cleared state overwritten by this text.
    galatMuat_ = QStringLiteral("Rincian anggaran masih dimuat, tunggu sebentar");
    // Neither task is awaited, so the form stays usable and a slow cash holder list does not hold
    // back the budget lines.
    _isiPicSetelahMuat(picId);
    _muatSubBudget(no);
}

void BagianBudget::tampilkanFile(bool ada, const QString& mime, const QString& path, const QIcon& ikon)
{
    tombolFotoPnl_->setText(ada ? QStringLiteral("File terpilih, ganti?") : labelFilePnl_->text());
    tombolFotoPnl_->setIcon(ikon);
    tombolFilePnl_->setText(!ada || mime.startsWith(QLatin1String("image/"))
                                ? QStringLiteral("atau pilih file Excel / PDF")
                                : QStringLiteral("File: ") + QFileInfo(path).fileName());
}

QCoro::Task<> BagianBudget::_isiPicSetelahMuat(QString pic)
{
    // Taken before the wait, because the form can be closed and the widget destroyed while the
    // list loads. The id is passed by value for the same reason: the caller's string may be gone
    // by then.
    QPointer<BagianBudget> diri(this);
    co_await _muatCalonPic();
    if (!diri)
        co_return;
    // Picking comes after the load because the options are set there. An empty id means no choice.
    pic_->pilih(pic.isEmpty() ? std::nullopt : std::optional<QString>(pic));
}

void BagianBudget::setCalonPic(const Json& data)
{
    // A reply that is no array counts as an empty list. In the loop an entry with neither "userId"
    // nor "id" is skipped, since it could not be sent back as a choice.
    calonPic_ = data.is_array() ? data : Json::array();
    std::vector<OpsiPilihan> opsi;
    for (const Json& c : calonPic_) {
        QString id = json::teks(c, "userId");
        if (id.isEmpty())
            id = json::teks(c, "id");
        if (id.isEmpty())
            continue;
        QString nama = json::teks(c, "nama");
        if (nama.isEmpty())
            nama = json::teks(c, "userId");
        opsi.push_back({id, nama});
    }
    pic_->setOpsi(opsi);
}

QCoro::Task<> BagianBudget::_muatCalonPic()
{
    // A loaded list is kept for the life of the widget. An empty one does not count as loaded, so
    // after a failure or an empty answer the next call asks again.
    if (!calonPic_.empty())
        co_return;
    QPointer<BagianBudget> diri(this);
    const Json reply = co_await ctrl_.daftarCalonPic();
    if (!diri || hasil_aksi::galat(reply, QString()))
        co_return;
    setCalonPic(json::larik(reply, "data"));
}

QCoro::Task<> BagianBudget::_muatSubBudget(QString no)
{
    QPointer<BagianBudget> diri(this);
    const Json reply = co_await ctrl_.subRequest(no);
    if (!diri)
        co_return;
    if (const auto galat = hasil_aksi::galat(reply, QStringLiteral("Gagal memuat rincian anggaran"))) {
        // The stored lines stay unseen: the save is blocked with this text until the form is opened again.
        galatMuat_ = QStringLiteral("Rincian anggaran tersimpan gagal dimuat: ") + *galat;
        emit gagalMuat(*galatMuat_);
        co_return;
    }
    // Cleared before the data is looked at, so a request without stored lines can be saved too; it
    // keeps the rows already on screen.
    galatMuat_.reset();
    const Json& data = json::larik(reply, "data");
    if (data.empty())
        co_return;
    // This runs after a reply and not from a row's own button, so the widgets can be deleted
    // directly. buang would not do here, as it refuses the last row. The vector must be emptied
    // before tambahBaris, which walks through it and would touch deleted buttons.
    for (BarisIsian& b : baris_)
        delete b.widget;
    baris_.clear();
    for (const Json& r : data) {
        const Json* n = json::ambil(r, "nominal");
        // A missing or null amount stays empty and does not turn into 0, so the row shows the line
        // as it was stored.
        std::optional<double> nominal;
        if (n && !n->is_null())
            nominal = json::angka(*n);
        // The true marks the line as stored, which lets isi() report it as unchanged while nobody
        // edits it.
        tambahBaris(Baris{json::teks(r, "kode"), nominal, true});
    }
    perbaruiBaris();
}
