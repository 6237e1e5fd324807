// AsetListScreen: the fixed-asset register ("/aset"): search, filter chips, warranty and invoice warnings, the
// discussion room of an asset, and the way to the detail page and the creation form.
#pragma once

#include "core/json.h"
#include "features/aset/aset_provider.h"
#include "shared/widgets/kartu_baris.h"

#include <QWidget>
#include <qcorotask.h>

class AsetController;
class HalamanDaftar;
class KolomCari;
class Layanan;
class TombolMelayang;

class AsetListScreen final : public QWidget {
    Q_OBJECT
public:
    explicit AsetListScreen(Layanan& layanan, QWidget* parent = nullptr);
    ~AsetListScreen() override;

    HalamanDaftar* halaman() const { return halaman_; }
    KolomCari* cari() const { return cari_; }
    QString teksCari() const { return teksCari_; }
    aset::Filter filter() const { return filter_; }

    // Opens the detail page of a row, or the creation form; reloads the register when it closes with true.
    QCoro::Task<> bukaDetail(Json baris);
    QCoro::Task<> bukaBuat();

private:
    void tampilkan();
    KartuBaris kartu(const Json& baris);

    Layanan& layanan_;
    AsetController& controller_;
    HalamanDaftar* halaman_;
    KolomCari* cari_;
    TombolMelayang* fab_;
    QString teksCari_;
    aset::Filter filter_ = aset::Filter::Semua;
};
