// InvoiceCreateScreen: the form that raises a new customer invoice or edits a stored one (participants, extra
// items, VAT, dates, terms) beside the live preview of the server-made PDF.
#pragma once

#include <QStringList>

#include "core/hasil_aksi.h"
#include "core/json.h"
#include "shared/widgets/kolom_bulat.h"            // unit() hands the field out
#include "shared/widgets/kolom_rupiah_tersimpan.h" // hargaSatuan() hands the field out

#include <QString>
#include <QWidget>
#include <qcorotask.h>

#include <optional>

class EditorBaris;
class HalamanForm;
class InvoiceController;
class KolomPilihan;
class KolomRupiah;
class KolomTanggal;
class KolomBulat;
class KolomTeks;
class Layanan;
class PratinjauPdf;
class QCheckBox;
class QLabel;
class QStackedWidget;

// One extra item: its name, unit count and unit price.
namespace invoice {
// The kinds of training an invoice is for.
const QStringList& jenisKegiatan();
} // namespace invoice

class BarisItemInvoice : public QWidget {
    Q_OBJECT
public:
    explicit BarisItemInvoice(QWidget* parent = nullptr);
    KolomTeks* nama() const { return nama_; }
    KolomBulat* unit() const { return unit_; }
    KolomRupiahTersimpan* hargaSatuan() const { return harga_; }
    // The unit count as a whole number (the field refuses any other text before a save; 0 while empty) and the
    // unit price.
    qint64 unitBulat() const;
    // The unit count to send: a stored count left as it is goes back as it came.
    Json unitKirim() const;
    double hargaSatuanNilai() const;

private:
    KolomTeks* nama_;
    KolomBulat* unit_;
    KolomRupiahTersimpan* harga_;
};

class InvoiceCreateScreen : public QWidget {
    Q_OBJECT
public:
    // extra: {"noInvoice": the number of the invoice to edit}; anything else opens an empty form.
    InvoiceCreateScreen(Layanan& layanan, const Json& extra = nullptr, QWidget* parent = nullptr);
    ~InvoiceCreateScreen() override;

    bool modeEdit() const { return !noInvoice_.isEmpty(); }
    // The invoice as the server takes it ("tambah-invoice", "ubah-invoice" and the preview's "form").
    Json _formData() const;
    // Shown only while extra items exist: "Total sebelum PPN" and the price plus the items; nothing when it is past
    // the largest amount (the line says so and the save is refused).
    std::optional<double> totalSebelumPpn() const;
    bool memuat() const;
    HalamanForm* halaman() const { return hal_; }
    PratinjauPdf* pratinjau() const { return pratinjau_; }

private:
    void bangunIsi();
    void perbaruiItem();
    void perbaruiTotal();
    QCoro::Task<> _muatExisting();
    QCoro::Task<HasilAksi> _submit();
    std::optional<QString> periksa() const;

    Layanan& layanan_;
    InvoiceController& ctrl_;
    QString noInvoice_;
    QStackedWidget* tumpuk_;
    HalamanForm* hal_;
    PratinjauPdf* pratinjau_ = nullptr;
    KolomTeks* kodeSip_;
    KolomTeks* kegiatan_;
    KolomPilihan* jenis_;
    KolomTeks* perusahaan_;
    KolomTeks* alamat_;
    KolomTeks* lsp_;
    EditorBaris* peserta_;
    KolomRupiahTersimpan* harga_;
    EditorBaris* item_;
    QLabel* total_;
    QCheckBox* ppn_;
    KolomRupiah* dp_;
    QLabel* catatanTanggal_;
    KolomTanggal* mulai_;
    KolomTanggal* selesai_;
    KolomTeks* term_;
    KolomTeks* marketing_;
    KolomTeks* noPo_;
    KolomTanggal* jatuhTempo_;
    // Stored values the form does not show in a field of their own, sent back unchanged in an edit.
    std::optional<double> dpTersimpan_;
    // Stored dates as they came (an edit sends them back unless the user picked another date).
    std::optional<QString> mulaiTersimpan_;
    std::optional<QString> selesaiTersimpan_;
};
