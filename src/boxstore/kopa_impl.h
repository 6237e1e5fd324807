// The box store: its home folder, its open boxes, its type adapters and its key generator.
#pragma once

#include "boxstore/box_impl.h"
#include "boxstore/kopa_aes_cipher.h"
#include "boxstore/type_registry.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kopa {

class BackendManagerInterface;

class KopaImpl : public TypeRegistryImpl {
public:
    // Registers the three built-in adapters (ids 18, 16 and 17, in that order).
    KopaImpl();
    ~KopaImpl() override;
    KopaImpl(const KopaImpl&) = delete;
    KopaImpl& operator=(const KopaImpl&) = delete;

    // Sets the folder that holds the box files.
    void init(std::filesystem::path home);
    const std::optional<std::filesystem::path>& home() const { return home_; }

    // Opens the box (or returns it when it is open already) with every sound entry loaded.
    // A damaged tail, or a file written with another key, is cut off and kept in a side file.
    // Fails when another process holds the box.
    std::shared_ptr<BoxImpl> openBox(const std::string& name, KopaAesCipher cipher);
    // The open box of that name, or the KopaError "Box not found. Did you forget to call Kopa.openBox()?".
    std::shared_ptr<BoxImpl> box(const std::string& name) const;
    bool isBoxOpen(const std::string& name) const;
    void unregisterBox(const std::string& name);

    // 32 bytes from the cryptographically secure random source, for a KopaAesCipher.
    std::vector<std::uint8_t> generateSecureKey() const;

private:
    BackendManagerInterface& manager();

    std::map<std::string, std::shared_ptr<BoxImpl>> boxes_;
    std::map<std::string, bool> opening_;
    std::unique_ptr<BackendManagerInterface> manager_;
    std::optional<std::filesystem::path> home_;
};

// The process-wide store, made on first use.
KopaImpl& Kopa();

// Box names are lower-cased; names that would leave the home folder are refused.
std::string normalizeBoxName(const std::string& name);

} // namespace kopa
