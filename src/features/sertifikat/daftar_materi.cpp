/*
 * Edits a list of topics as numbered rows, each with a text editor that grows with its text and
 * buttons to move or delete it. The rows stand in baris_ and their widgets in the layout kolom_,
 * and both must keep the same order. Typing arrives in _ketik, which splits text with line breaks
 * into further rows. _sisip, _pindah and _hapus change the list, then call segarkan() to renumber
 * it and _kabari() to hand the joined text to the owner's callback.
 */
#include "features/sertifikat/daftar_materi.h"

#include "shared/ikon.h"
#include "shared/warna.h"
#include "shared/widgets/label_kit.h"
#include "shared/widgets/teks_label.h"
#include "shared/widgets/tombol.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <functional>

namespace {

constexpr int kMarginDokumen = 2; // around the text inside an editor, within the style's padding

// Asks for a row editor's height again once its frame and the style's padding are laid out (shown, restyled) and
// whenever its width changes the wrapping; the height computed before that knew neither and cut the text.
class TinggiMengikuti final : public QObject {
public:
    // The editor is the parent, so the filter and its pending timers end together with the row.
    TinggiMengikuti(QTextEdit* edit, std::function<void()> sesuaikan)
        : QObject(edit)
        , sesuaikan_(std::move(sesuaikan))
    {
        edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        bool ulang = e->type() == QEvent::Show || e->type() == QEvent::StyleChange || e->type() == QEvent::FontChange;
        // Only a new width changes the wrapping. Reacting to height as well would answer the
        // resize that sesuaikanTinggi causes itself.
        if (e->type() == QEvent::Resize) {
            const auto* r = static_cast<QResizeEvent*>(e);
            ulang = r->size().width() != r->oldSize().width();
        }
        // After the editor has laid out its viewport for the new size.
        if (ulang)
            QTimer::singleShot(0, this, [this] { sesuaikan_(); });
        // The event is only watched, never swallowed: the editor still gets it.
        return QObject::eventFilter(o, e);
    }

private:
    std::function<void()> sesuaikan_;
};

} // namespace

DaftarMateri::DaftarMateri(const QString& awal, SaatBerubah saatBerubah, QWidget* parent)
    : QWidget(parent)
    , saatBerubah_(std::move(saatBerubah))
    , kolom_(new QVBoxLayout)
{
    setObjectName(QStringLiteral("daftarMateri"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(6);
    kolom_->setContentsMargins(0, 0, 0, 0);
    kolom_->setSpacing(4);
    l->addLayout(kolom_);
    tambah_ = tombol::buat(QStringLiteral("Tambah materi"), tombol::Gaya::Text, QStringLiteral("add"));
    tambah_->setObjectName(QStringLiteral("tombolTambahMateri"));
    l->addWidget(tambah_, 0, Qt::AlignLeft);
    connect(tambah_, &QPushButton::clicked, this, [this] { _sisip(jumlah(), {QString()}); });

    // Blank lines are dropped, so "A", an empty line and "B" give two rows. With nothing left, one
    // empty row is made, as the list never stands without a row.
    QStringList awalBaris;
    for (const QString& b : awal.split(QLatin1Char('\n')))
        if (!b.trimmed().isEmpty())
            awalBaris << b;
    if (awalBaris.isEmpty())
        awalBaris << QString();
    // The rows are appended directly and not through _sisip, so building the list neither calls
    // saatBerubah_ nor takes the focus.
    for (const QString& t : std::as_const(awalBaris)) {
        Baris b = buatBaris(t);
        kolom_->addWidget(b.wadah);
        baris_.append(b);
    }
    segarkan();
}

DaftarMateri::~DaftarMateri() = default;

QStringList DaftarMateri::teksBaris() const
{
    QStringList out;
    for (const Baris& b : baris_)
        out << b.edit->toPlainText();
    return out;
}

// Empty rows are kept: "A" followed by an empty row gives "A" and a trailing line break. The
// constructor drops such lines when the text is loaded again.
QString DaftarMateri::teks() const
{
    return teksBaris().join(QLatin1Char('\n'));
}

// An index outside the list gives a null pointer, as with the three button getters below.
QTextEdit* DaftarMateri::editor(int i) const
{
    return i >= 0 && i < jumlah() ? baris_.at(i).edit : nullptr;
}

QToolButton* DaftarMateri::tombolNaik(int i) const
{
    return i >= 0 && i < jumlah() ? baris_.at(i).naik : nullptr;
}

QToolButton* DaftarMateri::tombolTurun(int i) const
{
    return i >= 0 && i < jumlah() ? baris_.at(i).turun : nullptr;
}

QToolButton* DaftarMateri::tombolHapus(int i) const
{
    return i >= 0 && i < jumlah() ? baris_.at(i).hapus : nullptr;
}

// Builds and wires a row but puts it in neither baris_ nor kolom_. The caller must insert it in
// both at the same index and then call segarkan(), which sets number, placeholder and button
// states.
DaftarMateri::Baris DaftarMateri::buatBaris(const QString& teks)
{
    Baris b{};
    b.wadah = new QWidget(this);
    b.wadah->setObjectName(QStringLiteral("barisMateri"));
    auto* h = new QHBoxLayout(b.wadah);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(6);
    b.nomor = new LabelTeks(b.wadah);
    b.nomor->setObjectName(QStringLiteral("nomorMateri"));
    b.nomor->setFixedWidth(28);
    b.nomor->setAlignment(Qt::AlignRight | Qt::AlignTop);
    b.nomor->setStyleSheet(QStringLiteral("color: %1; padding-top: 6px;").arg(theme::css(theme::warna::sekunder)));
    h->addWidget(b.nomor, 0, Qt::AlignTop);

    b.edit = new QTextEdit(b.wadah);
    b.edit->setObjectName(QStringLiteral("editMateri"));
    b.edit->setAcceptRichText(false);
    b.edit->setTabChangesFocus(true);
    b.edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    b.edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    b.edit->setLineWrapMode(QTextEdit::WidgetWidth);
    // Its height follows its text alone: a page with room to spare never stretches the rows.
    b.edit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The style's padding already keeps the text off the border; a small document margin keeps a one-line row as
    // tall as a one-line field.
    b.edit->document()->setDocumentMargin(kMarginDokumen);
    // Filled before the signals are connected, so the starting text is not reported as typing.
    b.edit->setPlainText(teks);
    h->addWidget(b.edit, 1);
    // The handlers capture the editor and look its index up when they run; a captured index would
    // be wrong after the first move, insertion or deletion.
    QTextEdit* edit = b.edit;
    connect(edit, &QTextEdit::textChanged, this, [this, edit] {
        if (mengisi_)
            return;
        sesuaikanTinggi(edit);
        const int i = indeks(edit);
        if (i >= 0)
            _ketik(i, edit->toPlainText());
    });
    // Runs even while mengisi_ mutes the handler above, so a row also shrinks when _ketik cuts its
    // text back to the first line.
    connect(edit->document(), &QTextDocument::contentsChanged, this, [this, edit] { sesuaikanTinggi(edit); });
    new TinggiMengikuti(edit, [this, edit] { sesuaikanTinggi(edit); });

    auto tombolKecil = [&](const QString& nama, const QString& tip, const char* objek) {
        QToolButton* t = tombol::ikon(nama, tip, b.wadah);
        t->setObjectName(QString::fromLatin1(objek));
        t->setIconSize(QSize(18, 18));
        h->addWidget(t, 0, Qt::AlignTop);
        return t;
    };
    b.naik = tombolKecil(QStringLiteral("arrow_upward"), QStringLiteral("Naikkan"), "naikMateri");
    b.turun = tombolKecil(QStringLiteral("arrow_downward"), QStringLiteral("Turunkan"), "turunMateri");
    b.hapus = tombolKecil(QStringLiteral("close"), QStringLiteral("Hapus"), "hapusMateri");
    b.hapus->setIcon(ikon::icon(QStringLiteral("close"), theme::c(theme::warna::galat), 18));
    connect(b.naik, &QToolButton::clicked, this, [this, edit] {
        const int i = indeks(edit);
        if (i > 0)
            _pindah(i, i - 1);
    });
    connect(b.turun, &QToolButton::clicked, this, [this, edit] {
        const int i = indeks(edit);
        if (i >= 0 && i + 1 < jumlah())
            _pindah(i, i + 1);
    });
    connect(b.hapus, &QToolButton::clicked, this, [this, edit] {
        const int i = indeks(edit);
        if (i >= 0)
            _hapus(i);
    });
    // A first estimate, made before the row is shown; the event filter asks again once it is.
    sesuaikanTinggi(edit);
    return b;
}

// Gives -1 for an editor that is not in baris_, such as one whose row _hapus has just taken out.
int DaftarMateri::indeks(const QTextEdit* edit) const
{
    for (int i = 0; i < jumlah(); ++i)
        if (baris_.at(i).edit == edit)
            return i;
    return -1;
}

// Wraps the text at the viewport's width and fixes the height to fit. With a text height of 37.2,
// a line spacing of 17 and a viewport that starts at y 7, it is max(38, 21) + 14 = 52. Rounding up
// keeps the last line from being cut.
void DaftarMateri::sesuaikanTinggi(QTextEdit* edit)
{
    // A viewport not laid out yet can be very narrow and would wrap the text into far too many
    // lines, hence the lower bound.
    const int lebar = std::max(edit->viewport()->width(), 120);
    edit->document()->setTextWidth(lebar);
    const int isi = static_cast<int>(std::ceil(edit->document()->size().height()));
    // The room around the text: as laid out once the editor is shown (frame, margins and the style's padding, the
    // same above and below the text), before that what the frame says (which counts some of it twice).
    int tepi = edit->frameWidth() * 2 + edit->contentsMargins().top() + edit->contentsMargins().bottom();
    if (edit->isVisible() && edit->viewport()->y() > 0)
        tepi = 2 * edit->viewport()->y();
    const int satuBaris = edit->fontMetrics().lineSpacing() + 2 * kMarginDokumen;
    edit->setFixedHeight(std::max(isi, satuBaris) + tepi);
}

// Needed after every change to the order or number of rows, as number, placeholder, label and
// arrows all follow from the index: row 0 shows "1." and "Materi 1" and cannot move up. A single
// row has both arrows off.
void DaftarMateri::segarkan()
{
    const int n = jumlah();
    for (int i = 0; i < n; ++i) {
        const Baris& b = baris_.at(i);
        const QString nomor = QString::number(i + 1);
        b.nomor->setText(nomor + QLatin1Char('.'));
        b.edit->setPlaceholderText(QStringLiteral("Materi ") + nomor);
        label_kit::tandai(b.edit, label_kit::Jenis::Kolom, QStringLiteral("Materi ") + nomor);
        b.naik->setEnabled(i > 0);
        b.turun->setEnabled(i + 1 < n);
        // Even the last remaining row can be deleted, because _hapus puts an empty one in its
        // place.
        b.hapus->setEnabled(true);
    }
}

// Enter or a pasted text brings line breaks, and each further line becomes its own row. "A", "B",
// an empty line and "C" pasted into row 0 leave "A" there and insert "B" and "C" as rows 1 and 2.
void DaftarMateri::_ketik(int i, const QString& teks)
{
    if (i < 0 || i >= jumlah())
        return;
    if (!teks.contains(QLatin1Char('\n'))) {
        _kabari();
        return;
    }
    static const QRegularExpression pemisah(QStringLiteral("\r?\n"));
    const QStringList bagian = teks.split(pemisah);
    QTextEdit* edit = baris_.at(i).edit;
    // setPlainText emits textChanged, which would call _ketik again in the middle of the split;
    // the flag mutes that. It also puts the cursor at the start, so it is moved back to the end.
    mengisi_ = true;
    edit->setPlainText(bagian.front());
    QTextCursor c = edit->textCursor();
    c.movePosition(QTextCursor::End);
    edit->setTextCursor(c);
    mengisi_ = false;
    QStringList baru;
    for (int k = 1; k < bagian.size(); ++k)
        if (const QString t = bagian.at(k).trimmed(); !t.isEmpty())
            baru << t;
    // Enter at the end of a row leaves nothing after the break, and still opens one empty row to
    // type in.
    if (baru.isEmpty())
        baru << QString();
    _sisip(i + 1, baru);
}

// Inserts the texts in order from index i, limited to 0 up to the row count, where the count
// itself means appending. The focus goes to the last new row.
void DaftarMateri::_sisip(int i, const QStringList& teks)
{
    i = std::clamp(i, 0, jumlah());
    QTextEdit* terakhir = nullptr;
    for (int k = 0; k < teks.size(); ++k) {
        Baris b = buatBaris(teks.at(k));
        kolom_->insertWidget(i + k, b.wadah);
        baris_.insert(i + k, b);
        terakhir = b.edit;
    }
    segarkan();
    _kabari();
    if (!terakhir)
        return;
    // After the list has been laid out again.
    QPointer<QTextEdit> fokus(terakhir);
    QTimer::singleShot(0, this, [fokus] {
        if (!fokus)
            return;
        fokus->setFocus(Qt::OtherFocusReason);
        QTextCursor c = fokus->textCursor();
        c.movePosition(QTextCursor::End);
        fokus->setTextCursor(c);
    });
}

// ke is the index the row has afterwards, once it has been taken out: moving 0 to 2 in A, B, C
// leaves B, C and then puts A at 2, giving B, C, A. The widget itself is kept, and its text with
// it.
void DaftarMateri::_pindah(int i, int ke)
{
    if (i < 0 || i >= jumlah() || ke < 0 || ke >= jumlah() || i == ke)
        return;
    const Baris b = baris_.takeAt(i);
    kolom_->removeWidget(b.wadah);
    baris_.insert(ke, b);
    kolom_->insertWidget(ke, b.wadah);
    segarkan();
    _kabari();
}

void DaftarMateri::_hapus(int i)
{
    if (i < 0 || i >= jumlah())
        return;
    const Baris b = baris_.takeAt(i);
    kolom_->removeWidget(b.wadah);
    // The call comes from the clicked signal of a button inside this widget, so deleting it here
    // would destroy the sender during its own signal. It is hidden at once and deleted from the
    // event loop.
    b.wadah->hide();
    b.wadah->deleteLater();
    if (baris_.isEmpty()) {
        Baris kosong = buatBaris(QString());
        kolom_->addWidget(kosong.wadah);
        baris_.append(kosong);
    }
    segarkan();
    _kabari();
}

// Passes the whole text, not the changed row, and does nothing when no callback was given.
void DaftarMateri::_kabari()
{
    if (saatBerubah_)
        saatBerubah_(teks());
}
