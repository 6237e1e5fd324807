// The cookie store of the server client, kept in one private file so that sessions survive a restart.
#pragma once

#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QString>

class PersistentCookieJar : public QNetworkCookieJar {
    Q_OBJECT
public:
    // Reads the cookies kept in folder (made private to the user when missing); expired ones are dropped.
    explicit PersistentCookieJar(QString folder, QObject* parent = nullptr);

    bool setCookiesFromUrl(const QList<QNetworkCookie>& cookies, const QUrl& url) override;
    bool insertCookie(const QNetworkCookie& cookie) override;
    bool updateCookie(const QNetworkCookie& cookie) override;
    bool deleteCookie(const QNetworkCookie& cookie) override;

    // Deletes every cookie; false when the file could not be rewritten (the cookies are gone from memory).
    bool hapusSemua();
    // Every cookie held, expired ones included.
    QList<QNetworkCookie> semua() const { return allCookies(); }
    QString pathFile() const;

private:
    void muat();
    bool simpan();

    QString folder_;
    bool memuat_ = false;
};
