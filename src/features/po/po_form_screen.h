// PoCreateScreen ("/po/buat"; pushed with {"noPo"} it edits that PO): vendor, requisition, payment term, VAT,
// the item rows and "Langsung ajukan untuk disetujui", beside the live preview of the PDF the server would make.
// A new PO made without a connection is queued and the form still closes with true.
#pragma once

#include "core/hasil_aksi.h"
#include "core/json.h"

#include <QString>
#include <QWidget>
#include <qcorotask.h>

#include <optional>

class BarisCentang;
class EditorBaris;
class HalamanForm;
class KolomAngka;
class KolomPilihan;
class KolomRupiahTersimpan;
class KolomTeks;
class Layanan;
class PoController;
class PratinjauPdf;

// One item row: description, quantity (decimals allowed) and unit price in rupiah.
class BarisItemPo final : public QWidget {
    Q_OBJECT
public:
    explicit BarisItemPo(QWidget* parent = nullptr);
    KolomTeks* deskripsi() const { return deskripsi_; }
    KolomAngka* qty() const { return qty_; }
    KolomRupiahTersimpan* harga() const { return harga_; }
    // Fills the row with a stored item: its description, quantity and unit price as they came.
    void setTersimpan(const Json& item);
    // A stored row the user has not changed: it goes back as it came, zero quantity or price included.
    bool utuh() const;

private:
    bool tersimpan_ = false;
    QString deskripsiAwal_;
    KolomTeks* deskripsi_;
    KolomAngka* qty_;
    KolomRupiahTersimpan* harga_;
};

class PoCreateScreen final : public QWidget {
    Q_OBJECT
public:
    // extra: null for a new PO; {"noPo": <number>} to edit that PO.
    PoCreateScreen(Layanan& layanan, const Json& extra = nullptr, QWidget* parent = nullptr);
    ~PoCreateScreen() override;

    bool modeEdit() const { return noPo_.has_value(); }
    bool memuat() const { return loading_; }
    HalamanForm* halaman() const { return halaman_; }
    KolomPilihan* vendor() const { return vendor_; }
    KolomTeks* requisition() const { return requisition_; }
    KolomTeks* term() const { return term_; }
    BarisCentang* kenaPpn() const { return ppn_; }
    BarisCentang* submit() const { return submit_; }
    EditorBaris* items() const { return items_; }
    BarisItemPo* item(int i) const;
    PratinjauPdf* pratinjau() const { return pratinjau_; }

    // The preview's body: {"form": every row as entered, unchecked, "noPo": the number or ""}.
    Json bodyPratinjau() const;
    // The rows that count: a trimmed description, a quantity above 0 and a unit price above 0.
    Json itemsTersimpan() const;

    // The save the button runs: checks, saves, shows the outcome; nothing when it went through (done or queued).
    QCoro::Task<HasilAksi> _submit();

private:
    QCoro::Task<> _muatVendor();
    QCoro::Task<> _muatExisting();
    QWidget* buatBaris();

    Layanan& layanan_;
    PoController& ctrl_;
    std::optional<QString> noPo_;
    QString status_ = QStringLiteral("Draft");
    bool loading_ = false;

    HalamanForm* halaman_;
    KolomPilihan* vendor_;
    KolomTeks* requisition_;
    KolomTeks* term_;
    BarisCentang* ppn_;
    EditorBaris* items_;
    BarisCentang* submit_;
    PratinjauPdf* pratinjau_;
};
