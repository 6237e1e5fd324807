// The shared services of the whole run, made by main and handed to screens by reference.
#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <unordered_map>

class ApiClient;
class ConnectivityStatus;
class ConnectivityEvents;
class PreferencesStore;
class SecureStore;
class SessionStore;
class AntreanStore;
class Izin;

// A slot read before main filled it fails with its own message.
class LayananBelumDiisi : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class Layanan {
public:
    Layanan();
    ~Layanan();
    Layanan(const Layanan&) = delete;
    Layanan& operator=(const Layanan&) = delete;

    // Slots; the getters throw LayananBelumDiisi when empty.
    ApiClient& apiClient() const;             // "apiClientProvider belum di-override, lihat main()."
    SessionStore& session() const;            // "sessionProvider belum di-override, lihat main()."
    AntreanStore& antreanStore() const;       // "antreanStoreProvider belum di-override, lihat main()."
    ConnectivityStatus& connectivity() const; // has a default: a fresh status, offline false
    PreferencesStore& preferences() const;
    SecureStore& secureStore() const;
    ConnectivityEvents& connectivityEvents() const; // has a default that never reports
    // The signed-in user's permission keys (core/izin.h); always present, empty until the profile feeds it.
    Izin& izin() const;
    // Whether main gave the queue store (tests of single screens may run without one).
    bool adaAntreanStore() const { return antreanStore_ != nullptr; }

    // main (and tests) fill the slots; the container does not own what it is given.
    void setApiClient(ApiClient* v) { apiClient_ = v; }
    void setSession(SessionStore* v) { session_ = v; }
    void setAntreanStore(AntreanStore* v) { antreanStore_ = v; }
    void setConnectivity(ConnectivityStatus* v) { connectivity_ = v; }
    void setPreferences(PreferencesStore* v) { preferences_ = v; }
    void setSecureStore(SecureStore* v) { secureStore_ = v; }
    void setConnectivityEvents(ConnectivityEvents* v) { connectivityEvents_ = v; }

    // Controllers that live for the whole run, made on first use with (Layanan&), owned here.
    template <class T> T& kontroler()
    {
        auto it = kontroler_.find(std::type_index(typeid(T)));
        if (it == kontroler_.end()) {
            auto obj = std::make_shared<T>(*this);
            it = kontroler_.emplace(std::type_index(typeid(T)), std::shared_ptr<QObject>(obj, obj.get())).first;
        }
        return *static_cast<T*>(it->second.get());
    }

private:
    ApiClient* apiClient_ = nullptr;
    SessionStore* session_ = nullptr;
    AntreanStore* antreanStore_ = nullptr;
    ConnectivityStatus* connectivity_ = nullptr;
    PreferencesStore* preferences_ = nullptr;
    SecureStore* secureStore_ = nullptr;
    ConnectivityEvents* connectivityEvents_ = nullptr;
    mutable std::unique_ptr<ConnectivityStatus> connectivityBawaan_;
    mutable std::unique_ptr<ConnectivityEvents> eventsBawaan_;
    mutable std::unique_ptr<Izin> izin_;
    std::unordered_map<std::type_index, std::shared_ptr<QObject>> kontroler_;
};
