#pragma once
// The crypto area: what the remote configuration's cipher is built from.
//   Rijndael256        the 256-bit-block Rijndael cipher (portable and AES-NI engines)
//   encrypt/decrypt_cbc_pkcs7   chaining mode with PKCS#7 padding
//   base64_encode/decode        strict standard Base64
//   pbkdf2_hmac_sha1   password-based key derivation
//   secure_random_bytes strong random bytes
#include "platform/crypto/base64.h"
#include "platform/crypto/cbc_pkcs7.h"
#include "platform/crypto/key_derivation.h"
#include "platform/crypto/rijndael256.h"
#include "platform/crypto/secure_random.h"
