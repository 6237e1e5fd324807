// Check rows, chips and tabs of the kit, labelled for the screen-feedback walk.
#pragma once

#include "core/json.h"
#include "shared/widgets/kolom_pilihan.h"

#include <QTabWidget>
#include <QWidget>

#include <optional>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QHBoxLayout;
class QLabel;

// BarisCentang: a row with a check box, its title and an optional grey subtitle.
class BarisCentang : public QWidget {
    Q_OBJECT
public:
    explicit BarisCentang(const QString& judul, const QString& subjudul = {}, QWidget* parent = nullptr);
    bool dicentang() const;
    void setDicentang(bool ya);
    // A stored flag: ticked when it is true, 1 or "1" (json::bendera), and kept to send back as it came.
    void setTersimpan(const Json& nilai);
    // The flag to send: the stored value itself while the box still says what it said, else true or false.
    Json kirim() const;
    QCheckBox* checkBox() const { return cek_; }

signals:
    void berubah(bool dicentang);

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QCheckBox* cek_;
    Json tersimpan_; // null: nothing stored
};

// BarisChip: a row of pill-shaped choice chips; one choice (or none) at a time, or several.
class BarisChip : public QWidget {
    Q_OBJECT
public:
    explicit BarisChip(const std::vector<OpsiPilihan>& opsi, bool banyak = false, QWidget* parent = nullptr);
    // The chosen codes in the order of the chips.
    QStringList terpilih() const;
    // The single choice (first chosen).
    std::optional<QString> kode() const;
    void pilih(const QStringList& kode);
    // Gives the chip of kode another label (a list card filled again for another row).
    void setNama(const QString& kode, const QString& nama);

signals:
    void berubah(const QStringList& terpilih);

private:
    std::vector<OpsiPilihan> opsi_;
    QButtonGroup* grup_;
    bool banyak_;
};

// Tab: the kit's tab strip over pages (indicator and selected label in the primary colour).
class Tab : public QTabWidget {
    Q_OBJECT
public:
    explicit Tab(QWidget* parent = nullptr);
};

// A 1-pixel divider line in the line colour.
QWidget* garisPemisah(QWidget* parent = nullptr);
