// The navigator of screen tests that stack pages without the program's router: pages stacked the way the
// router keeps them; push answers the value the page pops with. Compiled once in kasora_test_support.
#pragma once

#include "core/json.h"
#include "shared/navigasi.h"

#include <QHash>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

class QStackedWidget;
class QWidget;

class NavigatorTes final : public Navigator {
    Q_OBJECT
public:
    using Pembuat = std::function<QWidget*(const QString& path, const Json& extra)>;
    using PembuatTepat = std::function<QWidget*(const Json& extra)>;

    explicit NavigatorTes(QStackedWidget* layar);

    // Pages whose path begins with awalan (the first one registered that fits).
    void daftar(const QString& awalan, Pembuat p) { pembuat_.emplace_back(awalan, std::move(p)); }
    // The page of exactly this path; it goes before every prefix.
    void daftar(const QString& path, PembuatTepat p) { tepat_.insert(path, std::move(p)); }
    QStringList riwayat; // "push <path>" / "go <path>" / "pop"
    Json extraTerakhir;

    void go(const QString& path) override;
    QCoro::Task<Json> push(QString path, Json extra) override;
    void pop(Json nilai) override;
    QString lokasi() const override;
    bool bisaPop() const override { return tumpukan_.size() > 1; }
    QWidget* halamanAtas() const;
    int kedalaman() const { return static_cast<int>(tumpukan_.size()); }

signals:
    void halamanDitutup(QWidget* w);

private:
    QWidget* tambah(const QString& path, const Json& extra);
    void tutupAtas(Json nilai);

    QStackedWidget* layar_;
    std::vector<std::pair<QString, Pembuat>> pembuat_;
    QHash<QString, PembuatTepat> tepat_;
    std::vector<std::pair<QString, QPointer<QWidget>>> tumpukan_;
    QHash<QWidget*, Json> hasil_;
};
