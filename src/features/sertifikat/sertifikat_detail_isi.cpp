// The certificate detail's content: the certificate card with its action buttons, the stored files and the
// shipping log.
#include "features/sertifikat/sertifikat_detail.h"

#include "core/layanan.h"
#include "features/sertifikat/sertifikat_berkas.h"
#include "features/sertifikat/sertifikat_pdf.h"
#include "features/sertifikat/sertifikat_register.h"
#include "features/sertifikat/sertifikat_screen.h"
#include "shared/format.h"
#include "shared/ikon.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/pil_status.h"
#include "shared/widgets/tata_alir.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tile_daftar.h"
#include "shared/widgets/tombol.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Status value of a shipping row whose outcome is still open; seksiKirim() offers the outcome
// buttons just for it.
const QString kDikirimIsi = QStringLiteral("Dikirim");
// At most this many stored files and shipping rows are shown; a line says how many more there are.
constexpr std::size_t kMaksBaris = 100;

// lebih is the number of rows left out, not the total: with 130 files the caller passes 130 - 100
// = 30 and the line reads "… dan 30 file lainnya".
QLabel* barisLainnya(std::size_t lebih, const QString& apa)
{
    auto* l = teks_label::teks(QStringLiteral("… dan %1 %2 lainnya").arg(lebih).arg(apa), 12, 400, teks_label::abu());
    l->setObjectName(QStringLiteral("barisLainnya"));
    return l;
}

QLabel* judulSeksi(const QString& teks)
{
    return teks_label::teks(teks, 15, 700);
}

// nama becomes the object name and must be a Latin-1 literal.
QLabel* kalimatAbu(const QString& teks, const char* nama)
{
    auto* l = teks_label::teks(teks, 13, 400, teks_label::abu());
    l->setObjectName(QLatin1String(nama));
    return l;
}

} // namespace

// Fills a plain widget row by row from the certificate's JSON and wraps it in a card at the end.
// The status also decides, further down, which action buttons appear. The card is returned without
// a parent, so the caller has to place it.
QWidget* DetailSertifikat::kartuSertifikat(const Json& d)
{
    auto* isi = new QWidget;
    auto* l = new QVBoxLayout(isi);
    l->setContentsMargins(18, 16, 18, 16);
    l->setSpacing(6);
    const QString status = json::teks(d, "status");
    l->addWidget(sertifikat_screen::lencanaStatus(status), 0, Qt::AlignLeft);

    // Adds one label and value line, or nothing when the value is empty, so fields the certificate
    // lacks leave no gap. It captures the layout pointer by value and is used just while the card
    // is built.
    auto baris = [l](const QString& label, const QString& nilai) {
        if (nilai.isEmpty())
            return;
        auto* h = new QHBoxLayout;
        h->setSpacing(8);
        auto* lb = teks_label::teks(label, 13, 400, teks_label::abu());
        // Every line is a layout of its own, so the same fixed label width is what makes the
        // values line up in a column.
        lb->setFixedWidth(130);
        h->addWidget(lb, 0, Qt::AlignTop);
        auto* v = teks_label::teksPilih(nilai, 13);
        // The object name carries the label, for example "nilai:PNL", so changing a label also
        // changes the name by which its value is found.
        v->setObjectName(QStringLiteral("nilai:") + label);
        h->addWidget(v, 1);
        l->addLayout(h);
    };
    // Holds d by reference, so it must not be captured by a click handler that runs after this
    // method has returned.
    const auto t = [&d](std::string_view k) {
        return json::teks(d, k);
    };
    baris(QStringLiteral("Training"), t("judulTraining"));
    baris(QStringLiteral("Tanggal"), sertifikat_detail::teksTanggal(d));
    baris(QStringLiteral("PNL"), t("noPnl"));
    baris(QStringLiteral("Kode SIP"), t("kodeSip"));
    baris(QStringLiteral("Perusahaan"), t("perusahaan"));
    baris(QStringLiteral("Email"), t("emailPeserta"));
    // Needs both the LSP kind and a code; a code left on a certificate of another kind is not
    // shown.
    if (t("jenis") == QLatin1String("LSP") && !t("kodeLsp").isEmpty())
        baris(QStringLiteral("LSP"), register_.namaLsp(t("kodeLsp")));
    baris(QStringLiteral("Bidang"), t("bidang"));
    baris(QStringLiteral("Kualifikasi"), t("kualifikasi"));
    baris(QStringLiteral("Nomor sertifikat"), t("nomorSertifikat"));
    baris(QStringLiteral("No. Reg"), t("nomorRegistrasi"));
    baris(QStringLiteral("Nomor blanko"), t("nomorBlanko"));
    baris(QStringLiteral("Tanggal terbit"), format::tanggalId(t("tanggalTerbit")));
    baris(QStringLiteral("Berlaku sampai"), format::tanggalId(t("berlakuSampai")));
    baris(QStringLiteral("Catatan"), t("catatan"));
    // Tested here because the joined text always contains ", " and would pass the empty check in
    // baris() even without an approval.
    if (!t("disetujuiAt").isEmpty())
        baris(QStringLiteral("Disetujui"), t("disetujuiNama") + QStringLiteral(", ") + t("disetujuiAt"));

    const QString tautan = t("tautanVerifikasi");
    if (!tautan.isEmpty()) {
        auto* h = new QHBoxLayout;
        auto* lb = teks_label::teksPilih(QStringLiteral("Tautan verifikasi QR: ") + tautan, 12);
        lb->setObjectName(QStringLiteral("tautanVerifikasi"));
        h->addWidget(lb, 1);
        QToolButton* salin = tombol::ikon(QStringLiteral("content_copy"), QStringLiteral("Salin tautan"));
        salin->setObjectName(QStringLiteral("tombolSalinTautan"));
        // The link is copied into the handler, as the local string is gone by the time of the
        // click.
        connect(salin, &QToolButton::clicked, this, [this, tautan] {
            QGuiApplication::clipboard()->setText(tautan);
            message_bar::sukses(this, QStringLiteral("Tersalin"));
        });
        h->addWidget(salin, 0, Qt::AlignTop);
        l->addLayout(h);
    }

    auto* aksi = new QWidget;
    aksi->setObjectName(QStringLiteral("aksiSertifikat"));
    auto* alir = new TataAlir(aksi, 6, 6);
    alir->setContentsMargins(0, 8, 0, 0);
    // The labels returned here double as keys: tombolAksi() compares them literally to choose the
    // style and the handler, so a label changed in one place must be changed in the other.
    for (const QString& teks : sertifikat_detail::tombolAksi(status, t("jenis"), register_.state().bolehSetujui))
        alir->addWidget(tombolAksi(teks));
    l->addWidget(aksi);

    auto* kartu = new NeuCard(isi);
    kartu->setObjectName(QStringLiteral("kartuSertifikat"));
    return kartu;
}

// Lists the stored files under a heading with an upload button. A click on a tile opens the file
// and the button inside it deletes it. Upload and tiles are bound under the same kunciAksi() as
// the shipping and certificate actions, so they share one running state.
QWidget* DetailSertifikat::seksiFile()
{
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("seksiFile"));
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 8, 0, 0);
    l->setSpacing(6);
    auto* kepala = new QHBoxLayout;
    kepala->addWidget(judulSeksi(QStringLiteral("File arsip")), 1);
    auto* unggah = tombol::buat(QStringLiteral("Unggah"), tombol::Gaya::Text, QStringLiteral("upload_file"));
    unggah->setObjectName(QStringLiteral("tombolUnggah"));
    connect(unggah, &QPushButton::clicked, this, [this] { _unggah(); });
    berjalan_->ikat(unggah, kunciAksi());
    kepala->addWidget(unggah);
    l->addLayout(kepala);
    const std::vector<Json> file = daftar("file");
    if (file.empty())
        l->addWidget(kalimatAbu(QStringLiteral("Belum ada file."), "tanpaFile"));
    for (std::size_t i = 0; i < file.size(); ++i) {
        // Reached just when there is a row beyond the limit: exactly 100 files show no extra line,
        // while 103 show 100 tiles and a line for the remaining 3.
        if (i == kMaksBaris) {
            l->addWidget(barisLainnya(file.size() - kMaksBaris, QStringLiteral("file")));
            break;
        }
        const Json& f = file[i];
        const QString ket = json::teks(f, "keterangan");
        // The description is optional: kind "SCAN" with description "depan" gives "SCAN - depan",
        // and without one the title is just "SCAN".
        QString judul = json::teks(f, "jenis");
        if (!ket.isEmpty())
            judul += QStringLiteral(" - ") + ket;
        // Id and address are taken out as values because f refers into the local list, which is
        // destroyed when this method returns, while the click handlers run later.
        const qint64 idFile = json::bulat(f, "id");
        const QString alamat = json::teks(f, "url");
        QToolButton* hapus = tombol::ikon(QStringLiteral("delete"), QStringLiteral("Hapus file"));
        hapus->setObjectName(QStringLiteral("tombolHapusFile"));
        // Replaces the icon set by the factory with the same one in the error colour, marking the
        // button as destructive.
        hapus->setIcon(ikon::icon(u"delete", theme::c(theme::warna::galat)));
        connect(hapus, &QToolButton::clicked, this, [this, idFile] { _hapusFile(idFile); });
        auto* tile = TileDaftar::bungkus(TileDaftar::avatarIkon(QStringLiteral("description")), judul,
                                         json::teks(f, "dibuatAt"), hapus);
        tile->setObjectName(QStringLiteral("kartuFile"));
        connect(tile, &TileDaftar::clicked, this,
                [this, alamat, idFile] { _bukaFile(alamat, sertifikat_berkas::dasarArsip(_id, idFile)); });
        berjalan_->ikat(tile, kunciAksi());
        l->addWidget(new NeuCard(tile));
    }
    return w;
}

// Shows the shipping rows in the order daftar() gives them. The certificate's status matters just
// for the button that records a new shipment; the buttons within a row depend on that row's own
// status.
QWidget* DetailSertifikat::seksiKirim(const QString& status)
{
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("seksiKirim"));
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 8, 0, 0);
    l->setSpacing(6);
    const std::vector<Json> kirim = daftar("kirim");
    auto* kepala = new QHBoxLayout;
    kepala->addWidget(judulSeksi(QStringLiteral("Pengiriman")), 1);
    // Gets the full list, not the part cut to kMaksBaris, so rows that are not displayed can still
    // count in the decision.
    if (sertifikat_detail::bolehCatatKirim(status, kirim)) {
        auto* catat = tombol::buat(QStringLiteral("Catat Pengiriman"), tombol::Gaya::Text, QStringLiteral("send"));
        catat->setObjectName(QStringLiteral("tombolCatatPengiriman"));
        connect(catat, &QPushButton::clicked, this, [this] { _kirim(); });
        berjalan_->ikat(catat, kunciAksi());
        kepala->addWidget(catat);
    }
    l->addLayout(kepala);
    if (kirim.empty())
        l->addWidget(kalimatAbu(QStringLiteral("Belum pernah dikirim."), "tanpaKirim"));
    for (std::size_t i = 0; i < kirim.size(); ++i) {
        if (i == kMaksBaris) {
            l->addWidget(barisLainnya(kirim.size() - kMaksBaris, QStringLiteral("pengiriman")));
            break;
        }
        const Json& k = kirim[i];
        auto* isi = new QWidget;
        isi->setObjectName(QStringLiteral("kartuKirim"));
        auto* v = new QVBoxLayout(isi);
        v->setContentsMargins(16, 12, 16, 12);
        v->setSpacing(4);
        auto* garis = teks_label::teksPilih(sertifikat_detail::barisKirim(k), 13);
        garis->setObjectName(QStringLiteral("barisKirim"));
        v->addWidget(garis);
        const QString alasan = json::teks(k, "alasan");
        if (!alasan.isEmpty()) {
            auto* a = teks_label::teks(alasan, 12, 400, teks_label::abu());
            a->setObjectName(QStringLiteral("alasanKirim"));
            v->addWidget(a);
        }
        // Created without a parent, since it is not yet known whether the row will have a button
        // at all; the end of the loop body either adds it to the row or deletes it.
        auto* tombolBaris = new QWidget;
        auto* alir = new TataAlir(tombolBaris, 6, 6);
        alir->setContentsMargins(0, 0, 0, 0);
        const QString bukti = json::teks(k, "buktiUrl");
        const qint64 idKirim = json::bulat(k, "id");
        // The proof button depends on the address alone, so it remains after the shipment has got
        // its outcome.
        if (!bukti.isEmpty()) {
            auto* b = tombol::buat(QStringLiteral("Lihat bukti"), tombol::Gaya::Text, QStringLiteral("visibility"));
            b->setObjectName(QStringLiteral("tombolLihatBukti"));
            connect(b, &QPushButton::clicked, this,
                    [this, bukti, idKirim] { _bukaFile(bukti, sertifikat_berkas::dasarBukti(idKirim)); });
            alir->addWidget(b);
        }
        // Once a row has another status, its outcome can no longer be changed from here.
        if (json::teks(k, "status") == kDikirimIsi) {
            for (const QString& s : {QStringLiteral("Diterima"), QStringLiteral("Gagal"), QStringLiteral("Retur")}) {
                auto* b = tombol::buat(s, tombol::Gaya::Text);
                // The outcome text is part of the object name, giving for example
                // "tombolKirimGagal"; the same text is passed on to _ubahKirim() as the new
                // status.
                b->setObjectName(QStringLiteral("tombolKirim") + s);
                if (s == QLatin1String("Gagal"))
                    tombol::setBahaya(b);
                else if (s == QLatin1String("Retur"))
                    tombol::setPeringatan(b);
                // Capturing k by value copies the whole JSON row although k is a reference, and s
                // is copied likewise. Both are needed, because the list and the loop's strings are
                // gone before the click.
                connect(b, &QPushButton::clicked, this, [this, k, s] { _ubahKirim(k, s); });
                alir->addWidget(b);
            }
        }
        if (alir->count() > 0) {
            // One binding on the container stands for the buttons in it, so they need none of
            // their own.
            berjalan_->ikat(tombolBaris, kunciAksi());
            v->addWidget(tombolBaris);
        } else {
            // Nothing owns the container at this point, so without the delete it would leak; its
            // layout goes with it.
            delete tombolBaris;
        }
        l->addWidget(new NeuCard(isi));
    }
    return w;
}

// Turns one label from sertifikat_detail::tombolAksi() into a button with its style and click
// handler. A new label needs its own branch here, since a text that matches none gets a button
// that does nothing when clicked.
QPushButton* DetailSertifikat::tombolAksi(const QString& teks)
{
    const bool pdf = teks == QLatin1String("PDF Sertifikat");
    auto* b = tombol::buat(teks, pdf ? tombol::Gaya::Filled : tombol::Gaya::Outlined,
                           pdf ? QStringLiteral("picture_as_pdf") : QString());
    b->setObjectName(QStringLiteral("aksi:") + teks);
    if (pdf) {
        // Stays usable while an action runs: it only opens a page; off while the server makes this PDF.
        sertifikat_pdf::ikat(b, layanan_, {_id});
        connect(b, &QPushButton::clicked, this, [this] { _bukaPdf(); });
        // Returns before the shared binding at the end, which is what keeps this button
        // independent of the running actions.
        return b;
    }
    // The bodies are made at the click, for the certificate shown then.
    if (teks == QLatin1String("Ajukan Persetujuan")) {
        connect(b, &QPushButton::clicked, this, [this] {
            _jalankan(QStringLiteral("ajukan-sertifikat"), bodyIds(false), QStringLiteral("Diajukan untuk disetujui"));
        });
    } else if (teks == QLatin1String("Setujui & Terbitkan")) {
        // Approval is the one action that passes true, adding today's date as the issue date;
        // submitting for approval sends the ids alone.
        connect(b, &QPushButton::clicked, this, [this] {
            _jalankan(QStringLiteral("setujui-sertifikat"), bodyIds(true), QStringLiteral("Sertifikat terbit"));
        });
    } else if (teks == QLatin1String("Tolak")) {
        tombol::setBahaya(b);
        // The empty argument leaves "aksi" out of the body, as the action name already says what
        // happens.
        connect(b, &QPushButton::clicked, this, [this] {
            _alasan(QStringLiteral("Alasan menolak (kembali ke Direncanakan)"), QStringLiteral("Tolak"),
                    QStringLiteral("tolak-sertifikat"), bodyId(QString()),
                    QStringLiteral("Dikembalikan ke Direncanakan"));
        });
    } else if (teks == QLatin1String("Ubah")) {
        connect(b, &QPushButton::clicked, this, [this] { _ubah(); });
    } else if (teks == QLatin1String("Hapus")) {
        tombol::setBahaya(b);
        connect(b, &QPushButton::clicked, this, [this] { _hapus(); });
    } else if (teks == QLatin1String("Ganti (koreksi)")) {
        tombol::setPeringatan(b);
        // Replacing and revoking use the same action name, "ubah-status-sertifikat"; just the
        // "aksi" value, "ganti" or "cabut", tells them apart.
        connect(b, &QPushButton::clicked, this, [this] {
            _alasan(QStringLiteral("Alasan penggantian (mis. salah nama)"), QStringLiteral("Buat Pengganti"),
                    QStringLiteral("ubah-status-sertifikat"), bodyId(QStringLiteral("ganti")),
                    QStringLiteral("Pengganti dibuat (Direncanakan), lengkapi lalu terbitkan"));
        });
    } else if (teks == QLatin1String("Cabut")) {
        tombol::setBahaya(b);
        connect(b, &QPushButton::clicked, this, [this] {
            _alasan(QStringLiteral("Alasan mencabut sertifikat"), QStringLiteral("Cabut"),
                    QStringLiteral("ubah-status-sertifikat"), bodyId(QStringLiteral("cabut")),
                    QStringLiteral("Sertifikat dicabut"));
        });
    }
    berjalan_->ikat(b, kunciAksi());
    return b;
}

// Body for the actions that take a list of certificates. The list holds just this one, so an _id
// of 7 gives {"ids": [7]}, with "tanggalTerbit" added as ISO text when asked for. Today is read at
// the call, so a page left open past midnight uses the new day.
Json DetailSertifikat::bodyIds(bool tanggalTerbit) const
{
    Json ids = Json::array();
    ids.push_back(_id);
    Json body = Json::object();
    body["ids"] = std::move(ids);
    if (tanggalTerbit)
        body["tanggalTerbit"] = json::s(sertifikat::iso(QDate::currentDate()));
    return body;
}

// Body for the actions on a single certificate, with the id under "id" instead of in a list: an
// _id of 7 and "cabut" give {"id": 7, "aksi": "cabut"}.
Json DetailSertifikat::bodyId(const QString& aksi) const
{
    Json body = Json::object();
    body["id"] = _id;
    if (!aksi.isEmpty())
        body["aksi"] = json::s(aksi);
    return body;
}
