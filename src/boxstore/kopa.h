// The box store's public face: everything the offline queue needs.
//
//   kopa::Kopa().init(documentsFolder);
//   auto key = kopa::Kopa().generateSecureKey();            // first start only; keep it secret
//   auto box = kopa::Kopa().openBox("antrean_offline", kopa::KopaAesCipher(key));
//   box->put("id", kopa::BoxMap{{"status", "menunggu"}});   // durable when it returns
//   box->get("id"); box->values(); box->keys(); box->deleteKey("id");
//
// Every call is synchronous and runs on the caller's thread; failures are exceptions
// (KopaError, RangeError, FormatError, ArgumentError, std::filesystem::filesystem_error).
#pragma once

#include "boxstore/box_impl.h"
#include "boxstore/box_key.h"
#include "boxstore/box_value.h"
#include "boxstore/kopa_aes_cipher.h"
#include "boxstore/kopa_error.h"
#include "boxstore/kopa_impl.h"
