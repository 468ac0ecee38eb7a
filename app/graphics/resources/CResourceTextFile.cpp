/*
 * Frees the text under the bytes' borrow flag, then lets the base close.
 */
#include "graphics/resources/CResourceTextFile.h"

#include <cstdlib>

CResourceTextFile::~CResourceTextFile() { CResourceTextFile::Close(); }

void CResourceTextFile::Close() {
    if (!m_bDoNotDeleteBuffer) std::free(m_pszText);
    m_pszText = nullptr;
    CResourceFile::Close();
}
