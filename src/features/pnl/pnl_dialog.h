// The forms of the PnL detail's dialogs (header, unlock, petty-cash pot, budget line, realised amount): each
// collects the input and hands it back; the detail page sends it through the controller.
#pragma once

#include "core/json.h"
#include "shared/widgets/kolom_bulat.h" // the participants field is handed out

#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

class KolomAngka;
class KolomPilihan;
struct OpsiPilihan;
class KolomRupiahTersimpan;
class KolomTeks;

// "Ubah Header PNL": title, client and participants, filled with the stored values.
class FormHeaderPnl final : public QWidget {
    Q_OBJECT
public:
    explicit FormHeaderPnl(const Json& detail, QWidget* parent = nullptr);
    KolomTeks* judul() const { return judul_; }
    KolomTeks* klien() const { return klien_; }
    KolomBulat* peserta() const { return peserta_; }
    // The participants read as a whole number (0 when the text is none).
    // The participants to send: the stored count left as it is goes back as it came; else the count typed.
    Json jumlahPeserta() const;

private:
    KolomTeks* judul_;
    KolomTeks* klien_;
    KolomBulat* peserta_;
};

// "Buka Kunci PNL": an optional note.
class FormBukaKunci final : public QWidget {
    Q_OBJECT
public:
    explicit FormBukaKunci(QWidget* parent = nullptr);
    KolomTeks* catatan() const { return catatan_; }

private:
    KolomTeks* catatan_;
};

// "Buat Pot Petty Cash": the holder of the event's funds among the candidates ("nama (divisi)", valued by the
// candidate's userId as text). A recorded holder the candidates lack is offered as an option of its own and
// chosen, so it is never sent without being seen.
class FormBuatPot final : public QWidget {
    Q_OBJECT
public:
    FormBuatPot(const std::vector<Json>& calon, const QString& picTercatat, QWidget* parent = nullptr);
    KolomPilihan* pilihan() const { return pilihan_; }
    std::optional<QString> picUserId() const;
    // The options of the candidates (those without a userId are not offered), from the rows or a reply's "data".
    static std::vector<OpsiPilihan> opsiCalon(const std::vector<Json>& calon);
    static std::vector<OpsiPilihan> opsiCalon(const Json& reply);

private:
    KolomPilihan* pilihan_;
};

// "Tambah Pos" / "Ubah Pos": the type (new lines only), name, quantity (decimals with ".") and unit price in
// rupiah. An edited line shows its stored quantity and price with their own decimals and, untouched, hands
// them back unchanged.
class FormPos final : public QWidget {
    Q_OBJECT
public:
    // pos: the stored line, or nothing for a new one of type tipe.
    FormPos(const std::optional<Json>& pos, const QString& tipe, QWidget* parent = nullptr);
    KolomPilihan* tipe() const { return tipe_; }
    KolomTeks* nama() const { return nama_; }
    KolomAngka* qty() const { return qty_; }
    KolomRupiahTersimpan* harga() const { return harga_; }
    QString tipePos() const;
    QString namaPos() const;
    double nilaiQty() const;
    double nilaiHarga() const;

private:
    KolomPilihan* tipe_ = nullptr;
    QString tipeAwal_;
    KolomTeks* nama_;
    KolomAngka* qty_;
    KolomRupiahTersimpan* harga_;
};

// "Realisasi, <name>": the realised amount in rupiah, filled with the stored one (its decimals kept).
class FormRealisasi final : public QWidget {
    Q_OBJECT
public:
    explicit FormRealisasi(const Json& pos, QWidget* parent = nullptr);
    KolomRupiahTersimpan* nominal() const { return nominal_; }
    double nilai() const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    KolomRupiahTersimpan* nominal_;
};
