// DemoServer: the answers of kasora-demo-server, a stand-in for the finance server made of sample files
// (tests/fixtures): "<name>.json" answers the action <name>, and "files/" holds the documents and photos
// the sample replies link to, served at "/files/<name>". A reply of its own for one record or one filter lives in
// "<name>/<key>.json", where key is the first text of the request's body (a document number, a status; "/" in it
// written "_"). Certificate and outline PDFs are made from the record or form asked for.
#pragma once

#include "test_server.h"

#include <QHash>
#include <QString>

#include <optional>

class DemoServer {
public:
    explicit DemoServer(QString fixtures);

    // The answer to a request: the action's sample reply (login and logout keep a session with its
    // cookie and CSRF token), or for a GET outside "/api/" the file below "/files/".
    std::optional<TestServer::Balasan> jawab(const TestServer::Permintaan& p);

private:
    std::optional<Json> bacaFixture(const QString& aksi) const;
    // The action's reply for the body's first text, when the folder of the action holds one.
    std::optional<Json> fixtureVarian(const TestServer::Permintaan& p) const;
    // The certificate and outline PDFs, made from the record or the form the request names.
    std::optional<Json> pdfDibuat(const TestServer::Permintaan& p) const;
    static std::optional<QString> teksPertama(const Json& v);
    static void saringStatus(const Json& body, Json& balasan);
    static void pdfUntukPermintaan(const QString& aksi, const Json& body, Json& balasan);
    static std::optional<QString> bulatPertama(const Json& v);
    TestServer::Balasan login(const TestServer::Permintaan& p);
    std::optional<QString> sesiDari(const TestServer::Permintaan& p) const;
    TestServer::Balasan fileStatis(const TestServer::Permintaan& p) const;

    QString fixtures_;
    QHash<QString, QString> sesi_;     // session id -> CSRF token
    QHash<QString, QString> pengguna_; // session id -> the signed-in demo user
};
