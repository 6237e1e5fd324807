// IzinScreen ("/izin"): one expandable card per role with one switch per permission; each switch shows only the
// server's matrix and a change is visible after the reload that follows it.
#pragma once

#include "core/json.h"

#include <QString>
#include <QWidget>
#include <qcorotask.h>

class AksiBerjalan;
class HalamanDaftar;
class IzinController;
class Layanan;
class IzinScreen : public QWidget {
    Q_OBJECT
public:
    explicit IzinScreen(Layanan& layanan, QWidget* parent = nullptr);
    HalamanDaftar* halaman() const { return halaman_; }

private:
    void tampilkan();
    QWidget* _kartuRole(const Json& role);
    // Fills a card _kartuRole made (for another role) with role, closed; false for any other widget.
    bool _isiKartuRole(const Json& role, QWidget* w);
    QCoro::Task<> _toggle(QString role, QString key, bool boleh);

    IzinController& ctrl_;
    HalamanDaftar* halaman_;
    AksiBerjalan* berjalan_;
};
