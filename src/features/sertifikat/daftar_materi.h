// DaftarMateri: the editable numbered list of training materials, one text row per material. Enter at a row
// opens a new row under it, and a pasted list is split into one row per non-blank line; rows move up and down
// and are removed with their own buttons. Every change hands the whole text (rows joined by line feeds,
// untrimmed, empty rows included) to the change callback.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QTextEdit;
class QToolButton;
class QVBoxLayout;

class DaftarMateri final : public QWidget {
    Q_OBJECT
public:
    using SaatBerubah = std::function<void(const QString& materi)>;

    // One row per line of awal whose trimmed text is not empty (kept untrimmed); one empty row when none.
    explicit DaftarMateri(const QString& awal, SaatBerubah saatBerubah, QWidget* parent = nullptr);
    ~DaftarMateri() override;

    int jumlah() const { return static_cast<int>(baris_.size()); }
    QStringList teksBaris() const;
    // The rows' texts joined by line feeds.
    QString teks() const;
    QTextEdit* editor(int i) const;
    QToolButton* tombolNaik(int i) const;
    QToolButton* tombolTurun(int i) const;
    QToolButton* tombolHapus(int i) const;
    QPushButton* tombolTambah() const { return tambah_; }

    // A row's text changed: a text with line breaks keeps its first part and makes rows of the rest.
    void _ketik(int i, const QString& teks);
    // Inserts rows with these texts from position i on; the focus goes to the last of them.
    void _sisip(int i, const QStringList& teks);
    // Moves row i to position ke.
    void _pindah(int i, int ke);
    // Removes row i; the last row gives way to one empty row.
    void _hapus(int i);

private:
    struct Baris {
        QWidget* wadah;
        QLabel* nomor;
        QTextEdit* edit;
        QToolButton* naik;
        QToolButton* turun;
        QToolButton* hapus;
    };
    Baris buatBaris(const QString& teks);
    int indeks(const QTextEdit* edit) const;
    void sesuaikanTinggi(QTextEdit* edit);
    void segarkan();
    void _kabari();

    SaatBerubah saatBerubah_;
    QVBoxLayout* kolom_;
    QPushButton* tambah_;
    QList<Baris> baris_;
    bool mengisi_ = false; // the editor's text is being set by the list itself
};
