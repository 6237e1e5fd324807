// LspScreen: the master of the certification partners (LSP) that BNSP payables name ("/hutang/lsp"): the list,
// and a sheet to add a partner or change one.
#pragma once

#include "core/json.h"
#include "shared/widgets/kartu_baris.h"

#include <QString>
#include <QWidget>
#include <qcorotask.h>

#include <optional>
#include <vector>

class MuatLayar;
class HalamanDaftar;
class HutangController;
class KolomTeks;
class Layanan;
class QCheckBox;
class TombolMelayang;

// The partner sheet's fields, filled from a partner row (or empty for a new one).
class FormLsp final : public QWidget {
    Q_OBJECT
public:
    explicit FormLsp(const Json& lsp, QWidget* parent = nullptr);

    bool ubah() const { return ubah_; }
    KolomTeks* kolom(const char* kunci) const;
    QCheckBox* potongPph23() const { return potong_; }
    // Nothing when code and name are filled, else the message.
    std::optional<QString> periksa() const;
    // The LSP form map: the ten keys in order, texts trimmed.
    Json formData() const;

private:
    bool ubah_;
    std::vector<std::pair<const char*, KolomTeks*>> kolom_;
    QCheckBox* potong_;
};

class LspScreen : public QWidget {
    Q_OBJECT
public:
    explicit LspScreen(Layanan& layanan, QWidget* parent = nullptr);
    ~LspScreen() override;

    HalamanDaftar* halaman() const { return halaman_; }
    TombolMelayang* tombolTambah() const { return fab_; }

    QCoro::Task<> _muat();
    // Opens the partner sheet (for lsp, or a new partner when lsp is no object); saves and reloads after a save.
    QCoro::Task<> _bukaForm(Json lsp);

private:
    KartuBaris _kartu(const Json& r);
    void tampilkan();

    HutangController& ctrl_;
    HalamanDaftar* halaman_;
    TombolMelayang* fab_;
    MuatLayar* muat_ = nullptr; // the newest load decides what the screen shows
};

namespace hutang {
// The subtitle of a partner's card: "<pic> · Potong PPh23|Tanpa PPh23", "NPWP <npwp>", "<bank> <rekening> a.n. <nama>".
QString subjudulLsp(const Json& r);
} // namespace hutang
