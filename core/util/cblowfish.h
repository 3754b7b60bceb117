// The Blowfish block cipher under one key, enciphering and deciphering 8-byte blocks on their
// own (electronic codebook), bytes read big-endian as the published test vectors do.
#pragma once

#include <cstddef>
#include <cstdint>
#include <nettle/blowfish.h>

class CBlowfish
{
public:
    // Keys of 1 to 56 bytes.
    CBlowfish(const uint8_t* key, size_t length);

    // length must be a multiple of 8.
    void encrypt(uint8_t* data, size_t length) const;
    void decrypt(uint8_t* data, size_t length) const;

private:
    blowfish_ctx m_context;
};
