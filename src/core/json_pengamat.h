// A watch on the keys that the json readers look up, for tests that feed every key a screen reads odd values.
#pragma once

#include <string_view>

namespace json {

// Told every key that is looked up in an object through the json readers; nullptr for none.
using PengamatKunci = void (*)(std::string_view key);
void setPengamatKunci(PengamatKunci pengamat);

} // namespace json
