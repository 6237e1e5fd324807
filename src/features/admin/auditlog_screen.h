// AuditLogScreen ("/auditlog"): who did what to which record, as the server's audit trail lists it.
// EmailQueueScreen ("/emailqueue"): the server's outgoing e-mails with their delivery state; a failed one can be
// sent again.
#pragma once

#include "core/json.h"

#include <QColor>
#include <QWidget>
#include <qcorotask.h>

class AuditLogController;
class EmailQueueController;
class HalamanDaftar;
class Layanan;

class AuditLogScreen : public QWidget {
    Q_OBJECT
public:
    explicit AuditLogScreen(Layanan& layanan, QWidget* parent = nullptr);
    HalamanDaftar* halaman() const { return halaman_; }

    // The title and the lines under it of one audit row.
    static QString judul(const Json& row);
    static QStringList baris(const Json& row);

private:
    void tampilkan();

    AuditLogController& ctrl_;
    HalamanDaftar* halaman_;
};

class EmailQueueScreen : public QWidget {
    Q_OBJECT
public:
    explicit EmailQueueScreen(Layanan& layanan, QWidget* parent = nullptr);
    HalamanDaftar* halaman() const { return halaman_; }

    static QColor _warnaStatus(const QString& status);
    // Sends the row's e-mail again; its card's buttons stay disabled meanwhile.
    QCoro::Task<> _kirimUlang(Json row);

private:
    void tampilkan();
    QWidget* _kartu(const Json& row);
    bool _isiKartu(const Json& row, QWidget* w);

    EmailQueueController& ctrl_;
    HalamanDaftar* halaman_;
};
