/*
 * Opens a resource through the base reader, then swaps the enciphered bytes for a deciphered
 * buffer that the object owns. Both buffers pass through m_pBytes, and the borrow flag tells
 * whether the replaced one is freed. A failure at either step of Open ends with the object closed.
 */
#include "graphics/resources/CResourceDecrypt.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/constants.h"
#include "graphics/cipher/FileCipher.h"
#include "support/TextForms.h"
#include "ui/msgbox.h"

namespace {

constexpr size_t kDecipheredTail = 16;

}  // namespace

CResourceDecrypt::~CResourceDecrypt() { CResourceDecrypt::Close(); }

int CResourceDecrypt::Decrypt(const uint8_t* bytes, int32_t length, const CipherKey* key) {
    if (!m_bIsOpen || !bytes || length <= 0 || !key) return 0;
    // Runs before ReleaseBytes because bytes may be m_pBytes itself, as it is when Open calls.
    const std::vector<uint8_t> plain = CipherBytes({bytes, size_t(length)}, *key, false);
    // With length 10 the blocks come to 16 bytes, so 32 are allocated while m_nBufLen stays 10.
    auto* own = static_cast<uint8_t*>(std::calloc(plain.size() + kDecipheredTail, 1));
    if (!own) return 0;
    std::copy(plain.begin(), plain.end(), own);
    // The old flag must still stand here: were it cleared first, borrowed bytes would be freed.
    ReleaseBytes();
    m_pBytes = own;
    m_bDoNotDeleteBuffer = 0;
    m_nBufLen = length;
    m_nPosition = 0;
    const std::string digits = std::to_string(length);
    const std::u16string text = u"End: CResourceDecrypt::Decrypt(... ) => m_nBufLen = " + Utf8ToWide(digits);
    os::MessageBox(nullptr, text.c_str(), u"End: CResourceDecrypt::Decrypt(... )", os::MB_OK | os::MB_ICONWARNING);
    return 1;
}

int CResourceDecrypt::Open(os::HMODULE module, os::ResourceKey resourceId, os::ResourceKey resourceType,
                           const CipherKey* key) {
    Close();
    if (!key || !CResourceFile::Open(module, resourceId, resourceType)) return 0;
    if (!Decrypt(GetByteBuffer(), GetLength(), key)) {
        Close();
        return 0;
    }
    os::MessageBox(nullptr, u"Inside if(rc) => After: Decrypt(GetByteBuffer(),... )", u"CResourceDecrypt::Open(... )",
                   os::MB_OK);
    return 1;
}
