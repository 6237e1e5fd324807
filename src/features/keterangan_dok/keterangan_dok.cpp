/*
 * Shows a document's status text and notes in a block that can sit at the foot of a list card, and
 * opens the document's discussion room. isi stores the document's number and data and fills the
 * widgets; later presses act on those stored values. Adding a note, deleting one and opening the
 * discussion share one key per document in the set of running actions, so they exclude each other.
 * After a write the block does not edit its own rows: sesudahTulis calls the owner's callback, and
 * new data comes back through isi or a new block.
 */
#include "features/keterangan_dok/keterangan_dok.h"

#include "core/api_client.h"
#include "core/hasil_aksi.h"
#include "core/json_nilai.h"
#include "core/layanan.h"
#include "features/pesan/pesan.h"
#include "shared/ikon.h"
#include "shared/navigasi.h"
#include "shared/warna.h"
#include "shared/widgets/aksi_kit.h"
#include "shared/widgets/dialog_alasan.h"
#include "shared/widgets/dialog_kit.h"
#include "shared/widgets/kartu_baris.h"
#include "shared/widgets/message_bar.h"
#include "shared/widgets/neu_card.h"
#include "shared/widgets/pilihan_kit.h"
#include "shared/widgets/tata_alir.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tombol.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Holds no widget, so the post and its answer do not depend on the block that started them. The
// body is taken by value and lives in the coroutine's frame, but layanan is a reference and must
// outlive the post.
QCoro::Task<std::optional<QString>> kirimCatatan(Layanan& layanan, Json body)
{
    const Json reply = co_await layanan.apiClient().post(QStringLiteral("tambah-catatan-dokumen"), std::move(body));
    co_return hasil_aksi::galat(reply, QStringLiteral("Gagal menyimpan catatan"));
}

// The key of a document's notes and discussion in the whole-run set of running actions.
QString kunciCatatan(const QString& jenis, const QString& noDokumen)
{
    // Type "PO" with number "123" gives "catatan:PO:123". The type is part of the key so that
    // equal numbers of different types do not block each other.
    return QStringLiteral("catatan:") + jenis + QLatin1Char(':') + noDokumen;
}

} // namespace

namespace keterangan_dok {

// The server's "diskusi" array decides when there is one: ["PO", "12"] gives type "PO" and id
// "12". An array with fewer than two entries means no room, even for a type with a default. The
// default applies when "diskusi" is missing or is not an array.
std::optional<Referensi> referensiDiskusi(const QString& jenis, const QString& noDokumen, const Json& data)
{
    if (const Json* diskusi = json::ambil(data, "diskusi"); diskusi && diskusi->is_array()) {
        if (diskusi->size() < 2)
            return std::nullopt;
        return Referensi{json::teks((*diskusi)[0]), json::teks((*diskusi)[1])};
    }
    // For these types the document's own number identifies the room. Another type, such as
    // "INVOICE", has a room just when the server names it.
    static const QStringList bawaan = {QStringLiteral("RQ"), QStringLiteral("PD"), QStringLiteral("PC"),
                                       QStringLiteral("PO")};
    if (bawaan.contains(jenis))
        return Referensi{jenis, noDokumen};
    return std::nullopt;
}

// Cuts one leading run of capitals and underscores that ends in a colon: "PERMINTAAN_DANA:17"
// gives "Catatan untuk 17", and "A:B:3" loses just "A:". A number without such a prefix stays
// whole.
QString judulCatatan(const QString& noDokumen)
{
    static const QRegularExpression awalan(QStringLiteral("^[A-Z_]+:"));
    QString no = noDokumen;
    const QRegularExpressionMatch m = awalan.match(no);
    if (m.hasMatch())
        no.remove(0, m.capturedLength());
    return QStringLiteral("Catatan untuk ") + no;
}

QCoro::Task<> bukaDiskusiDokumen(QWidget* konteks, Layanan& layanan, QString refTipe, QString refId)
{
    QPointer<QWidget> k(konteks);
    Json body = {{"refTipe", json::s(refTipe)}, {"refId", json::s(refId)}};
    const Json reply = co_await layanan.apiClient().post(QStringLiteral("buka-diskusi-dokumen"), std::move(body));
    // Both the message bar and the navigator are reached through this widget, so once it is gone
    // the reply is dropped.
    if (!k)
        co_return;
    // A good reply that names no room opens none.
    const std::optional<qint64> ruang = pesan::ruangDari(reply);
    if (!ruang) {
        const QString cadangan = QStringLiteral("Gagal membuka diskusi");
        // A reply can report success and still name no room. galat then returns nothing, and the
        // fallback text is shown in its place.
        message_bar::galat(k, hasil_aksi::galat(reply, cadangan).value_or(cadangan));
        co_return;
    }
    Navigator* nav = navigasi::dari(k);
    if (!nav)
        co_return;
    co_await nav->push(pesan::ruteRuang(*ruang), json::dariTeks(QStringLiteral("Diskusi ") + refId));
}

// Uses the same kind of key as the notes block. Pass the type and number that block shows, or the
// two get different keys and can run at the same time.
void sambungDiskusi(QAbstractButton* tombol, QWidget* konteks, Layanan& layanan, QString refTipe, QString refId)
{
    QPointer<QWidget> k(konteks);
    Layanan* l = &layanan;
    aksi_kit::sambung(tombol, aksi_kit::berjalan(layanan), kunciCatatan(refTipe, refId),
                      [k, l, refTipe, refId] { return bukaDiskusiDokumen(k, *l, refTipe, refId); });
}

// Describes the button as data for a card, with the set and key included so the button can be tied
// to the running action. klik runs long after this function has returned and holds plain pointers,
// so layanan must outlive the card.
KartuBaris::Tombol tombolDiskusi(QString nama, QWidget* konteks, Layanan& layanan, QString refTipe, QString refId)
{
    QPointer<QWidget> k(konteks);
    Layanan* l = &layanan;
    const QString kunci = kunciCatatan(refTipe, refId);
    return {.nama = std::move(nama),
            .teks = QStringLiteral("Diskusi"),
            .gaya = tombol::Gaya::Text,
            .ikon = QStringLiteral("forum"),
            .klik =
                [k, l, kunci, refTipe, refId] {
                    aksi_kit::buka(aksi_kit::berjalan(*l), kunci,
                                   [k, l, refTipe, refId] { return bukaDiskusiDokumen(k, *l, refTipe, refId); });
                },
            .set = &aksi_kit::berjalan(layanan),
            .kunci = kunci};
}

// The first function makes an empty block, the second fills it for one document. jenis and
// muatUlang are fixed when the block is made, and a later fill changes just the number and data.
// Rows that share cards therefore need the same type and a reload that suits them all.
void catatanKartu(KartuBaris& kartu, Layanan& layanan, QString jenis, QString noDokumen, Json data,
                  std::function<QCoro::Task<>()> muatUlang)
{
    Layanan* l = &layanan;
    kartu.catatan(
        [l, jenis = std::move(jenis), muatUlang = std::move(muatUlang)]() -> QWidget* {
            return new KeteranganDok(*l, jenis, QString(), Json::object(), muatUlang);
        },
        [noDokumen = std::move(noDokumen), data = std::move(data)](QWidget* w) {
            static_cast<KeteranganDok*>(w)->isi(noDokumen, data);
        });
}

// Fills an existing card in place for another document. False means that the widget is no NeuCard
// with a notes block at its foot, or that isiUlang declined, and the caller has to build a card
// instead.
bool isiUlangKartu(QWidget* kartu, KartuBaris& isi, const QString& noDokumen, const Json& data)
{
    auto* neu = qobject_cast<NeuCard*>(kartu);
    auto* ket = neu ? qobject_cast<KeteranganDok*>(neu->footer()) : nullptr;
    // The block is looked for first, so a card without one is left unchanged. Its notes are filled
    // just after the card has taken its new content, which keeps both on the same document.
    if (!ket || !isi.isiUlang(neu))
        return false;
    ket->isi(noDokumen, data);
    return true;
}

} // namespace keterangan_dok

namespace {

QLabel* teksKecil(const QString& teks, QWidget* parent)
{
    auto* l = new LabelTeks(teks, parent);
    // Left to itself, a QLabel guesses the format from the text, and server text containing tags
    // would be rendered instead of shown as written.
    l->setTextFormat(Qt::PlainText);
    l->setWordWrap(true);
    return l;
}

} // namespace

KeteranganDok::KeteranganDok(Layanan& layanan, QString jenis, QString noDokumen, Json data, Berubah onBerubah,
                             QWidget* parent)
    : QWidget(parent)
    , layanan_(layanan)
    , jenis_(std::move(jenis))
    , onBerubah_(std::move(onBerubah))
{
    setObjectName(QStringLiteral("keteranganDok"));
    kolom_ = new QVBoxLayout(this);
    kolom_->setContentsMargins(0, 4, 0, 0);
    kolom_->setSpacing(4);
    kolom_->addWidget(garisPemisah(this));

    auto* judul = teksKecil(QStringLiteral("Status & Keterangan"), this);
    judul->setObjectName(QStringLiteral("judulKeterangan"));
    judul->setFont(theme::huruf(12, 600));
    judul->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::warna::sekunder)));
    kolom_->addWidget(judul);

    otomatis_ = teksKecil(QString(), this);
    otomatis_->setObjectName(QStringLiteral("ketOtomatis"));
    otomatis_->setFont(theme::huruf(13));
    kolom_->addWidget(otomatis_);

    // A row that wraps on a narrow card.
    auto* tombol = new QWidget(this);
    tombol->setObjectName(QStringLiteral("tombolKeterangan"));
    auto* lt = new TataAlir(tombol, 12, 4);
    catatan_ = tombol::buat(QStringLiteral("Catatan"), tombol::Gaya::Text, QStringLiteral("add_comment"), tombol);
    catatan_->setObjectName(QStringLiteral("tombolCatatan"));
    // The document's notes and discussion run one at a time for the whole run: a second press while the dialog is
    // open or its post runs (also on a list opened again) does nothing. The buttons act on the document the block
    // shows when they are pressed (a list fills the block again for other rows).
    connect(catatan_, &QAbstractButton::clicked, this, [this] { tambah(); });
    lt->addWidget(catatan_);
    diskusi_ = tombol::buat(QStringLiteral("Diskusi"), tombol::Gaya::Text, QStringLiteral("forum"), tombol);
    connect(diskusi_, &QAbstractButton::clicked, this, [this] {
        const auto ref = keterangan_dok::referensiDiskusi(jenis_, noDokumen_, data_);
        if (!ref || !json::bendera(data_, "bolehDiskusi"))
            return;
        // Type and id are copied, so filling the block for another row while the room opens does
        // not change which room it is.
        const keterangan_dok::Referensi r = *ref;
        // The key comes from the document shown, not from the room: the server's "diskusi" pair
        // may name something else, while isi binds the button under the document's key.
        aksi_kit::buka(aksi_kit::berjalan(layanan_), kunciCatatan(jenis_, noDokumen_),
                       [this, r] { return keterangan_dok::bukaDiskusiDokumen(this, layanan_, r.tipe, r.id); });
    });
    lt->addWidget(diskusi_);
    kolom_->addWidget(tombol);
    // Comes last because isi fills and binds the labels and buttons made above and looks up a
    // position in kolom_.
    isi(std::move(noDokumen), std::move(data));
}

void KeteranganDok::isi(QString noDokumen, Json data)
{
    // Both fields are set before anything else, since the key, the texts and the discussion check
    // below are read from them.
    noDokumen_ = std::move(noDokumen);
    data_ = std::move(data);
    const QString kunci = kunciCatatan(jenis_, noDokumen_);
    AksiBerjalan& set = aksi_kit::berjalan(layanan_);

    const QString otomatis = json::teks(data_, "ketOtomatis");
    teks_label::setel(otomatis_, otomatis.isEmpty() ? QStringLiteral("-") : otomatis);

    // The note rows are kept and filled again for the next document (a list card shows one document after
    // another); rows this document does not need are hidden and nameless.
    std::size_t n = 0;
    // n counts the rows in use, not the entries read: for an object, a text and another object,
    // the text is skipped and rows 0 and 1 are filled without a gap.
    for (const Json& c : json::larik(data_, "catatanDok")) {
        if (!c.is_object())
            continue;
        // Rows are made just when the kept ones run out, and go between the status text and the
        // buttons. The status text sits at layout index 2, so the row for n = 1 is inserted at 2 +
        // 1 + 1 = 4, right after row 0 at 3.
        if (n == barisCatatan_.size())
            barisCatatan_.push_back(buatBarisCatatan(kolom_->indexOf(otomatis_) + 1 + static_cast<int>(n)));
        isiBarisCatatan(barisCatatan_[n++], c, kunci);
    }
    // With five rows made earlier and two notes now, rows 2 to 4 are put away here and stay ready
    // for a document with more notes.
    for (std::size_t i = n; i < barisCatatan_.size(); ++i) {
        QWidget* baris = barisCatatan_[i];
        baris->hide();
        baris->setObjectName(QString());
        baris->findChild<QLabel*>()->setObjectName(QString());
        baris->findChild<QToolButton*>()->setObjectName(QString());
    }

    // Bound again at each fill, because the key changes with the document.
    set.ikat(catatan_, kunci);
    const auto ref = keterangan_dok::referensiDiskusi(jenis_, noDokumen_, data_);
    // A known room is not enough: the server must also grant "bolehDiskusi" for this document.
    const bool diskusi = ref && json::bendera(data_, "bolehDiskusi");
    // Hidden without a room, and nameless then, as the block of such a document has no "Diskusi".
    diskusi_->setObjectName(diskusi ? QStringLiteral("tombolDiskusi") : QString());
    diskusi_->setVisible(diskusi);
    if (diskusi)
        set.ikat(diskusi_, kunci);
}

// Makes just the widgets; isiBarisCatatan supplies the text, names and delete handler, so a row
// can serve one note after another. Keep a single label and a single tool button in it, because
// both are looked up by type alone.
QWidget* KeteranganDok::buatBarisCatatan(int tempat)
{
    auto* baris = new QWidget(this);
    auto* lb = new QHBoxLayout(baris);
    lb->setContentsMargins(0, 0, 0, 0);
    lb->setSpacing(4);
    auto* isi = new LabelTeks(baris);
    isi->setTextFormat(Qt::RichText);
    isi->setTextInteractionFlags(Qt::TextSelectableByMouse);
    isi->setWordWrap(true);
    isi->setFont(theme::huruf(13));
    lb->addWidget(isi, 1);
    auto* x = new QToolButton(baris);
    x->setToolTip(QStringLiteral("Hapus catatan"));
    x->setIcon(ikon::icon(u"close", theme::c(theme::warna::galat), 16));
    x->setIconSize(QSize(16, 16));
    x->setAutoRaise(true);
    x->setCursor(Qt::PointingHandCursor);
    lb->addWidget(x, 0, Qt::AlignTop);
    kolom_->insertWidget(tempat, baris);
    return baris;
}

// Fills one row with a note, its author and its time. Each text passes potong before it is
// escaped, so potong works on the characters as written and not inside an HTML entity.
void KeteranganDok::isiBarisCatatan(QWidget* baris, const Json& c, const QString& kunci)
{
    // The note and its author are server text: escaped, so only our own styling is rich text.
    const QString html = teks_label::potong(json::teks(c, "isi")).toHtmlEscaped() +
                         QStringLiteral(" <span style=\"font-size:11px; color:") + theme::css(theme::warna::sekunder) +
                         QStringLiteral(";\">- ") + teks_label::potong(json::teks(c, "oleh")).toHtmlEscaped() +
                         QStringLiteral(", ") + teks_label::potong(json::teks(c, "waktu")).toHtmlEscaped() +
                         QStringLiteral("</span>");
    baris->setObjectName(QStringLiteral("catatanDok"));
    auto* isi = baris->findChild<QLabel*>();
    isi->setObjectName(QStringLiteral("isiCatatan"));
    if (isi->text() != html)
        isi->setText(html);
    auto* x = baris->findChild<QToolButton*>();
    const bool bolehHapus = json::bendera(c, "bolehHapus");
    x->setObjectName(bolehHapus ? QStringLiteral("hapusCatatan") : QString());
    x->setVisible(bolehHapus);
    // A row used before may still be tied to the previous document's key. Without this release, an
    // action on that document could change the state of this note's button.
    AksiBerjalan::lepasSemua(x);
    // A copy, because the handler runs later, when the data c belongs to may have been replaced. A
    // missing id becomes a null value, which fails the test below.
    const Json id = json::ambil(c, "id") ? *json::ambil(c, "id") : Json();
    // A note without its number is shown, but cannot be deleted.
    if (bolehHapus && json::pengenal(id)) {
        aksi_kit::berjalan(layanan_).ikat(x, kunci);
        kartu_baris::saatDitekan(x, [this, id] { hapus(id); });
    } else {
        x->setEnabled(false);
        // The empty handler takes the place of the one for the note this row showed before.
        kartu_baris::saatDitekan(x, {});
    }
    // A row put away for an earlier document is still hidden, so it has to be shown again once it
    // is filled.
    baris->show();
}

QCoro::Task<> KeteranganDok::tambah()
{
    // Through the runner's door under the document's key; the door shows the note saved, then the owner reloads.
    auto jalan = aksi_kit::jalankanTanya(
        this, aksi_kit::berjalan(layanan_), kunciCatatan(jenis_, noDokumen_), [this] { return mintaCatatan(); },
        QStringLiteral("Catatan tersimpan"), [this] { return sesudahTulis(); });
    co_await std::move(jalan);
}

QCoro::Task<std::optional<HasilAksi>> KeteranganDok::mintaCatatan()
{
    dialog_alasan::Isian isian;
    isian.label = QStringLiteral("Catatan");
    isian.baris = 4;
    isian.maks = 500;
    // The send function captures the type, the number and a service pointer, but not the block.
    // The note therefore goes to the document the dialog was opened for, even if the block is
    // filled for another row or removed meanwhile.
    Layanan* layanan = &layanan_;
    dialog_alasan::KirimHasil kirim = [layanan, jenis = jenis_, no = noDokumen_](QString isi) {
        return aksi_kit::dariGalat(
            kirimCatatan(*layanan, Json{{"jenis", json::s(jenis)}, {"noDokumen", json::s(no)}, {"isi", json::s(isi)}}));
    };
    // A refusal keeps the dialog open with the note as typed and the message; a blank note sends nothing.
    auto minta = dialog_alasan::mintaAksi(this, keterangan_dok::judulCatatan(noDokumen_), QStringLiteral("Simpan"),
                                          std::move(kirim), std::move(isian));
    co_return co_await std::move(minta);
}

QCoro::Task<> KeteranganDok::sesudahTulis()
{
    // The reload may remove this block with its card: the callback runs from a copy.
    if (!onBerubah_)
        co_return;
    // The copy lives in the coroutine's frame, so what the callback captured lasts until the
    // awaited reload has ended.
    const Berubah berubah = onBerubah_;
    co_await berubah();
}

// There are three outcomes. A deletion that went through reloads by the callback handed to
// jalankanTanya, a refusal reloads in the branch after the await, and a cancelled question gives
// no result, so nothing is reloaded.
QCoro::Task<> KeteranganDok::hapus(Json idCatatan)
{
    // The block may be deleted while the question or the post is open, and sesudahTulis reads a
    // member, so it is called just while the block exists.
    QPointer<KeteranganDok> self(this);
    auto jalan = aksi_kit::jalankanTanya(
        this, aksi_kit::berjalan(layanan_), kunciCatatan(jenis_, noDokumen_),
        [this, idCatatan] { return tanyaHapus(idCatatan); }, QString(), [this] { return sesudahTulis(); });
    const std::optional<HasilAksi> hasil = co_await std::move(jalan);
    // A refusal reloads too: the note may be gone already.
    if (self && hasil && !hasil->ok())
        co_await sesudahTulis();
}

QCoro::Task<std::optional<HasilAksi>> KeteranganDok::tanyaHapus(Json idCatatan)
{
    QPointer<KeteranganDok> self(this);
    auto tanya = dialog_kit::konfirmasi(this, QStringLiteral("Hapus catatan ini?"), QString(), QStringLiteral("Hapus"),
                                        QStringLiteral("Batal"));
    const bool ya = co_await std::move(tanya);
    // The block may have gone while the question was open, and layanan_ with it. In that case, as
    // after "Batal" or with an unusable id, nothing is posted and the empty result says that no
    // action ran.
    if (!ya || !self || !json::pengenal(idCatatan))
        co_return std::nullopt;
    Json body = Json::object();
    // The id goes back as the JSON value it came as, without a conversion to text or number.
    body["id"] = idCatatan;
    // layanan_ is read here, before the wait. No member is used after the await, so the block may
    // disappear while the post runs.
    auto tugas =
        aksi_kit::dariBalasan(layanan_.apiClient().post(QStringLiteral("hapus-catatan-dokumen"), std::move(body)),
                              QStringLiteral("Gagal menghapus"));
    co_return co_await std::move(tugas);
}
