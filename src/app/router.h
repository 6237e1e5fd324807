// Our page router: path routes to page builders, a stack of pages, and a redirect run before every move.
#pragma once

#include "shared/navigasi.h"

#include <QHash>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QStackedWidget;
class QTimer;
class QWidget;

// What a route builder is given: the location that matched, its ":name" parameters and the extra value.
struct RuteCocok {
    QString lokasi;                // as navigated to, query included
    QHash<QString, QString> param; // ":id" in the pattern gives param["id"]
    Json extra;                    // handed along with a push; null otherwise
    // The widget the page is made in (the router's page stack). A page made inside it is styled once as it is
    // built; one made on its own and moved in afterwards would be styled again, whole.
    QWidget* induk = nullptr;

    // The parameter read as a whole number; 0 when absent or not one.
    qint64 angka(const QString& nama) const;
};

struct Rute {
    QString pola; // for example "/login" or "/pesan/:id"
    std::function<QWidget*(const RuteCocok&)> buat;
};

class Router final : public Navigator {
    Q_OBJECT
public:
    // The location to open instead of the one asked for; the same location (or empty) to stay.
    using Redirect = std::function<QString(const QString& lokasi)>;

    // How long navigation must rest after a page left before the freed memory is returned once more.
    static constexpr int kJedaKembalikanMemoriMs = 1500;

    // Opens `awal` at once; with an empty `awal` the owner opens the first page (go) when it is ready.
    Router(std::vector<Rute> rute, Redirect redirect, const QString& awal, QObject* parent = nullptr);
    ~Router() override;

    // The widget the pages are shown in; put it in a layout (the router stays in charge of it).
    QWidget* tampilan() const;

    void go(const QString& path) override;
    QCoro::Task<Json> push(QString path, Json extra = nullptr) override;
    void pop(Json nilai = nullptr) override;
    QString lokasi() const override;
    bool bisaPop() const override { return tumpukan_.size() > 1; }

    int kedalaman() const { return static_cast<int>(tumpukan_.size()); }
    QWidget* halamanAtas() const;

    // Runs the redirect again for the present location (the session changed).
    void segarkan();

private:
    class Penantian;
    struct Entri {
        QString lokasi;
        QPointer<QWidget> halaman;
        std::shared_ptr<Penantian> penantian; // set for pushed pages
    };

    QString arahkan(const QString& lokasi) const;
    QWidget* bangun(const QString& lokasi, const Json& extra);
    void tambah(const QString& lokasi, const Json& extra, std::shared_ptr<Penantian> penantian);
    void buang(Entri& e, const Json& nilai);
    // Returns the heap's free pages to the system once navigation has settled.
    void kembalikanMemoriNanti();

    std::vector<Rute> rute_;
    Redirect redirect_;
    QPointer<QStackedWidget> layar_;
    std::vector<Entri> tumpukan_;
    QTimer* kembalikanMemori_ = nullptr;
};

namespace router {
// The path part of a location (no query, no fragment).
QString jalurSaja(const QString& lokasi);
// Matches path against a pattern with ":name" segments; fills param on success.
bool cocok(const QString& pola, const QString& path, QHash<QString, QString>* param);
} // namespace router
