// A small navigator for screen tests: pages stacked in a QStackedWidget the way the program's router keeps
// them (the lower pages stay alive and hidden), each made by a builder per path.
#pragma once

#include "shared/navigasi.h"

#include <QHash>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <vector>

class NavigatorUji final : public Navigator {
public:
    using Pembuat = std::function<QWidget*()>;

    NavigatorUji()
        : layar_(new QStackedWidget)
    {
        layar_->setObjectName(QStringLiteral("layarUji"));
        navigasi::pasang(layar_, this);
    }
    ~NavigatorUji() override { delete layar_.data(); }

    QStackedWidget* tampilan() const { return layar_; }
    void daftar(const QString& path, Pembuat p) { pembuat_.insert(path, std::move(p)); }

    void go(const QString& path) override
    {
        while (!tumpukan_.empty()) {
            delete tumpukan_.back().second.data();
            tumpukan_.pop_back();
        }
        tambah(path);
    }
    QCoro::Task<Json> push(QString path, Json = nullptr) override
    {
        tambah(path);
        co_return Json();
    }
    void pop(Json = nullptr) override
    {
        if (tumpukan_.size() < 2)
            return;
        delete tumpukan_.back().second.data();
        tumpukan_.pop_back();
        layar_->setCurrentWidget(tumpukan_.back().second);
        emit lokasiBerubah(lokasi());
    }
    QString lokasi() const override { return tumpukan_.empty() ? QStringLiteral("/") : tumpukan_.back().first; }
    bool bisaPop() const override { return tumpukan_.size() > 1; }
    QWidget* halamanAtas() const { return tumpukan_.empty() ? nullptr : tumpukan_.back().second.data(); }

private:
    void tambah(const QString& path)
    {
        const auto it = pembuat_.constFind(path);
        QWidget* w = it != pembuat_.constEnd() ? (*it)() : new QWidget;
        layar_->addWidget(w);
        layar_->setCurrentWidget(w);
        tumpukan_.emplace_back(path, w);
        emit lokasiBerubah(path);
    }

    QPointer<QStackedWidget> layar_;
    QHash<QString, Pembuat> pembuat_;
    std::vector<std::pair<QString, QPointer<QWidget>>> tumpukan_;
};

// A window holding the navigator's view (so dialogs and sheets have a window to cover).
struct JendelaUji {
    QWidget jendela;
    NavigatorUji nav;

    JendelaUji(QSize ukuran = QSize(900, 700))
    {
        jendela.setObjectName(QStringLiteral("jendelaUji"));
        auto* l = new QVBoxLayout(&jendela);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(nav.tampilan());
        jendela.resize(ukuran);
    }
    ~JendelaUji()
    {
        // The view belongs to the window's layout; the navigator must not delete it a second time.
        nav.tampilan()->setParent(nullptr);
    }
};
