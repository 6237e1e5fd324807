/*
 * Keeps a table of open boxes under their lower-cased names and hands out shared pointers to them.
 * openBox checks the name, gets a backend from the manager, wraps it in a BoxImpl and registers
 * that only once it has loaded; box and isBoxOpen then find it until unregisterBox takes it out.
 * Call init before the first openBox, since each backend receives the home folder as it is set at
 * that moment.
 */
#include "boxstore/kopa_impl.h"

#include "boxstore/adapters.h"
#include "boxstore/backend_manager.h"
#include "boxstore/kopa_error.h"
#include "boxstore/secure_random.h"
#include "boxstore/storage_backend_vm.h"

#include <stdexcept>

namespace kopa {

namespace {
std::string toLowerAscii(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}
} // namespace

std::string normalizeBoxName(const std::string& name)
{
    const std::string lower = toLowerAscii(name);
    // The length of 4 is given because the set ends in a NUL character, which a plain literal
    // would lose. The limit counts bytes: 200 pass, 201 are refused.
    const bool unsafe = lower.empty() || lower == "." || lower == ".." || lower.size() > 200 ||
                        lower.find_first_of(std::string("/\\:\0", 4)) != std::string::npos;
    if (unsafe)
        throw KopaError("Invalid box name: a box name cannot be empty or contain path separators.");
    return lower;
}

KopaImpl& Kopa()
{
    static KopaImpl instance;
    return instance;
}

KopaImpl::KopaImpl()
{
    registerAdapter(std::make_shared<DateTimeWithTimezoneAdapter>());
    registerAdapter(std::make_shared<DateTimeAdapter>());
    registerAdapter(std::make_shared<BigIntAdapter>());
}

// Defined here because destroying manager_ needs the complete BackendManagerInterface, which the
// header only declares.
KopaImpl::~KopaImpl() = default;

void KopaImpl::init(std::filesystem::path home)
{
    home_ = std::move(home);
    manager_ = BackendManager::select();
}

BackendManagerInterface& KopaImpl::manager()
{
    if (!manager_)
        manager_ = BackendManager::select();
    return *manager_;
}

std::shared_ptr<BoxImpl> KopaImpl::openBox(const std::string& name, KopaAesCipher cipher)
{
    const std::string lower = normalizeBoxName(name);
    // For a box that is open already, the cipher passed in is dropped unused.
    if (isBoxOpen(lower))
        return box(lower);
    if (opening_.count(lower))
        throw KopaError("The box \"" + lower + "\" is being opened already.");
    opening_[lower] = true;
    // Clears the mark on return and on throw alike, so a failed opening can be tried again. It
    // refers to lower, which must be declared before it to outlive it.
    struct Done {
        std::map<std::string, bool>& opening;
        const std::string& name;
        ~Done() { opening.erase(name); }
    } done{opening_, lower};

    std::shared_ptr<BoxImpl> made;
    try {
        auto backend = manager().open(lower, home_, true, std::move(cipher));
        made = std::make_shared<BoxImpl>(lower, *this, std::move(backend));
        made->initialize();
        boxes_[lower] = made;
        return made;
    } catch (...) {
        // made is still null when the backend could not be opened. An error from close is
        // swallowed so that the caller gets the first one.
        if (made) {
            try {
                made->close();
            } catch (...) {
            }
        }
        throw;
    }
}

std::shared_ptr<BoxImpl> KopaImpl::box(const std::string& name) const
{
    const std::string lower = toLowerAscii(name);
    const auto it = boxes_.find(lower);
    if (it == boxes_.end())
        throw KopaError("Box not found. Did you forget to call Kopa.openBox()?");
    return it->second;
}

bool KopaImpl::isBoxOpen(const std::string& name) const
{
    // Only lower-cased, not checked: an invalid name gives false here instead of an error.
    const std::string lower = toLowerAscii(name);
    return boxes_.count(lower) > 0;
}

void KopaImpl::unregisterBox(const std::string& name)
{
    // The name is used as given, so it must already be in lower case.
    opening_.erase(name);
    const auto it = boxes_.find(name);
    if (it == boxes_.end())
        return;
    std::shared_ptr<BoxImpl> keep = std::move(it->second); // released after the map is consistent
    boxes_.erase(it);
}

std::vector<std::uint8_t> KopaImpl::generateSecureKey() const
{
    std::vector<std::uint8_t> key(32);
    secureRandom(key.data(), key.size());
    return key;
}

} // namespace kopa
