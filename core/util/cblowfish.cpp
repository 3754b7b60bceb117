#include "cblowfish.h"

CBlowfish::CBlowfish(const uint8_t* key, size_t length)
{
    // Weak keys are reported by the return value but still usable; the keys are fixed anyway.
    blowfish_set_key(&m_context, length, key);
}

void CBlowfish::encrypt(uint8_t* data, size_t length) const
{
    blowfish_encrypt(&m_context, length, data, data);
}

void CBlowfish::decrypt(uint8_t* data, size_t length) const
{
    blowfish_decrypt(&m_context, length, data, data);
}
