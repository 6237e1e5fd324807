/*
 * Manages a column of form rows built by a caller's function, within a minimum and a maximum
 * count. tambahBaris wraps the made fields together with a delete button, and pantau ties their
 * edits to berubah(). baris_ holds the fields and bungkus_ the wrappers; both lists must change
 * together, as one index serves both. segarkan() has to follow a change of count to update the
 * buttons, and diam_ mutes berubah() while rows are changed in bulk.
 */
#include "shared/widgets/editor_baris.h"

#include "shared/widgets/tombol.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

// A negative minimum becomes 0, and a positive maximum is raised to the minimum: 3 and 2 give 3
// and 3. A maximum of 0 or less means no limit.
EditorBaris::EditorBaris(Pembuat pembuat, int minimal, int maksimal, const QString& teksTambah, QWidget* parent)
    : QWidget(parent)
    , pembuat_(std::move(pembuat))
    , minimal_(std::max(0, minimal))
    , maksimal_(maksimal > 0 ? std::max(maksimal, std::max(1, minimal)) : 0)
    , kolom_(new QVBoxLayout)
    , tambah_(tombol::buat(teksTambah, tombol::Gaya::Outlined, QStringLiteral("add")))
{
    setObjectName(QStringLiteral("editorBaris"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(8);
    kolom_->setContentsMargins(0, 0, 0, 0);
    kolom_->setSpacing(8);
    l->addLayout(kolom_);
    tambah_->setObjectName(QStringLiteral("tambahBaris"));
    l->addWidget(tambah_, 0, Qt::AlignLeft);
    connect(tambah_, &QPushButton::clicked, this, [this] { tambahBaris(); });
    diam_ = true;
    for (int i = 0; i < minimal_; ++i)
        tambahBaris();
    diam_ = false;
    segarkan();
}

QWidget* EditorBaris::baris(int i) const
{
    return i >= 0 && i < baris_.size() ? baris_[i] : nullptr;
}

QPushButton* EditorBaris::tombolHapus(int i) const
{
    return i >= 0 && i < bungkus_.size() ? bungkus_[i]->findChild<QPushButton*>(QStringLiteral("hapusBaris")) : nullptr;
}

QWidget* EditorBaris::tambahBaris()
{
    if ((maksimal_ > 0 && jumlah() >= maksimal_) || !pembuat_)
        return nullptr;
    // The maker gets the count before the row is added, so the first row receives 0. If it returns
    // null, nothing has been changed yet.
    QWidget* isi = pembuat_(jumlah());
    if (!isi)
        return nullptr;
    auto* bungkus = new QWidget(this);
    bungkus->setObjectName(QStringLiteral("barisEditor"));
    auto* l = new QHBoxLayout(bungkus);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(8);
    l->addWidget(isi, 1);
    auto* hapus = tombol::buat(QString(), tombol::Gaya::Text, QStringLiteral("delete"));
    hapus->setObjectName(QStringLiteral("hapusBaris"));
    hapus->setToolTip(QStringLiteral("Hapus baris"));
    tombol::setBahaya(hapus);
    l->addWidget(hapus, 0, Qt::AlignTop);
    // The position is looked up at the click, because removing an earlier row shifts the later
    // ones. A wrapper no longer in the list gives -1, which hapusBaris refuses.
    connect(hapus, &QPushButton::clicked, this,
            [this, bungkus] { hapusBaris(static_cast<int>(bungkus_.indexOf(bungkus))); });
    kolom_->addWidget(bungkus);
    baris_.append(isi);
    bungkus_.append(bungkus);
    pantau(isi);
    segarkan();
    if (!diam_)
        emit berubah();
    return isi;
}

bool EditorBaris::hapusBaris(int i)
{
    if (i < 0 || i >= jumlah() || jumlah() <= minimal_)
        return false;
    QWidget* bungkus = bungkus_.takeAt(i);
    baris_.removeAt(i);
    bungkus->hide();
    // Deletion is deferred because this can run inside the clicked signal of a button in that same
    // wrapper. The fields go with it as its children.
    bungkus->deleteLater();
    segarkan();
    if (!diam_)
        emit berubah();
    return true;
}

// With limits 1 and 5, asking for 9 gives 5 rows and asking for 0 gives 1. The lists are emptied
// first so that new rows are numbered from 0, and berubah() is emitted once at the end.
void EditorBaris::aturUlang(int n)
{
    diam_ = true;
    for (QWidget* b : bungkus_) {
        b->hide();
        b->deleteLater();
    }
    bungkus_.clear();
    baris_.clear();
    n = std::max(n, minimal_);
    if (maksimal_ > 0)
        n = std::min(n, maksimal_);
    for (int i = 0; i < n; ++i)
        tambahBaris();
    diam_ = false;
    segarkan();
    emit berubah();
}

// Connects the input fields found inside w at this moment; w itself is not among them, so a maker
// should return a container with its fields already in place.
void EditorBaris::pantau(QWidget* w)
{
    auto kabar = [this] {
        if (!diam_)
            emit berubah();
    };
    for (auto* e : w->findChildren<QLineEdit*>())
        connect(e, &QLineEdit::textChanged, this, kabar);
    for (auto* e : w->findChildren<QPlainTextEdit*>())
        connect(e, &QPlainTextEdit::textChanged, this, kabar);
    for (auto* c : w->findChildren<QComboBox*>())
        connect(c, &QComboBox::currentIndexChanged, this, kabar);
    for (auto* b : w->findChildren<QAbstractButton*>()) {
        // A button that is not checkable does not emit toggled, so ordinary push buttons are
        // passed over.
        if (b->isCheckable())
            connect(b, &QAbstractButton::toggled, this, kabar);
    }
}

void EditorBaris::segarkan()
{
    // At the minimum, the delete buttons of all rows are disabled together.
    const bool bolehHapus = jumlah() > minimal_;
    for (int i = 0; i < bungkus_.size(); ++i) {
        if (QPushButton* h = tombolHapus(i))
            h->setEnabled(bolehHapus);
    }
    tambah_->setEnabled(maksimal_ == 0 || jumlah() < maksimal_);
}
