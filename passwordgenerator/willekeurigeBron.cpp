// The generator's random source: ANSI X9.17 over CAST-128.
//
// Each number: I = E(T), R = E(I xor V), V = E(R xor I), with T the time
// vector (two readings of the processor clock) and E CAST-128 under the
// source's key; the number is the first 32-bit word of R. Key and state V
// come from the system's cryptographic random generator at every seeding,
// so a password cannot be predicted from the time it was made.
#include "passwordgenerator/wachtwoordGenerator.h"
#include "passwordgenerator/generatorIntern.h"
#include "desktop/support/geheim.h"

#include <botan/block_cipher.h>
#include <botan/exceptn.h>
#include <botan/hash.h>
#include <botan/system_rng.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <exception>
#include <memory>

namespace WachtwoordGenerator {

namespace {

constexpr std::size_t sleutelLengte = 16;
constexpr std::size_t blokLengte = 8;

std::unique_ptr<Botan::BlockCipher> maakCast128() {
    return Botan::BlockCipher::create_or_throw("CAST-128");
}

// Sets a CAST-128 key as RFC 2144 wants it: keys shorter than 16 bytes
// are padded with zero bytes on the right. Only keys above 10 bytes use the
// 16 rounds that the library implements.
bool zetCastSleutel(Botan::BlockCipher& cipher, const std::uint8_t* sleutel, std::size_t lengte) {
    if (sleutel == nullptr || lengte < 11 || lengte > sleutelLengte) return false;
    std::uint8_t volledig[sleutelLengte] = {};
    std::memcpy(volledig, sleutel, lengte);
    cipher.set_key(volledig, sizeof volledig);
    Geheim::wisBytes(volledig, sizeof volledig);
    return true;
}

struct Bron {
    std::unique_ptr<Botan::BlockCipher> cipher = maakCast128();
    std::uint8_t v[blokLengte] = {};
    bool klaar = false;       // key and state are set
    bool vast = false;        // reproducible mode: counter instead of clock
    std::uint64_t teller = 0; // time vector in reproducible mode
};

// Never destroyed: the library's secure memory pool, which holds the key
// schedule, may already be gone when static objects are destroyed at exit.
Bron& bron() {
    static Bron* const b = new Bron;
    return *b;
}

void xorBlok(const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* uit) {
    for (std::size_t i = 0; i < blokLengte; ++i) uit[i] = a[i] ^ b[i];
}

// The two 32-bit words of the state, each XORed with the seed, in the
// machine's byte order.
void mengZaadIn(std::uint8_t v[blokLengte], std::uint32_t zaad) {
    for (int woord = 0; woord < 2; ++woord) {
        std::uint32_t w;
        std::memcpy(&w, v + 4 * woord, 4);
        w ^= zaad;
        std::memcpy(v + 4 * woord, &w, 4);
    }
}

bool zaaiUitSysteem(std::uint32_t zaad) {
    try {
        std::uint8_t sleutel[sleutelLengte];
        std::uint8_t v[blokLengte];
        Botan::System_RNG rng;
        rng.randomize(sleutel, sizeof sleutel);
        rng.randomize(v, sizeof v);
        Bron& b = bron();
        zetCastSleutel(*b.cipher, sleutel, sizeof sleutel);
        Geheim::wisBytes(sleutel, sizeof sleutel);
        mengZaadIn(v, zaad);
        std::memcpy(b.v, v, sizeof v);
        Geheim::wisBytes(v, sizeof v);
        b.klaar = true;
        b.vast = false;
        b.teller = 0;
        return true;
    } catch (const std::exception&) {
        // No system randomness: keep the previous key and state.
        return false;
    }
}

void tijdVector(Bron& b, std::uint8_t t[blokLengte]) {
    std::uint32_t woorden[2];
    if (b.vast) {
        woorden[0] = static_cast<std::uint32_t>(b.teller);
        woorden[1] = static_cast<std::uint32_t>(b.teller >> 32);
        ++b.teller;
    } else {
        woorden[0] = static_cast<std::uint32_t>(std::clock());
        woorden[1] = static_cast<std::uint32_t>(std::clock());
    }
    std::memcpy(t, woorden, blokLengte);
}

}  // namespace

namespace intern {

bool bronIsKlaar() {
    return bron().klaar || zaaiUitSysteem(0);
}

}  // namespace intern

int zetZaad(std::uint32_t zaad) {
    return zaaiUitSysteem(zaad) ? 0 : -1;
}

void zetVastZaad(std::uint32_t zaad) {
    // Key and state from SHA-256 of the seed: bytes 0-15 key, 16-23 state.
    const std::uint8_t invoer[4] = {
        static_cast<std::uint8_t>(zaad >> 24), static_cast<std::uint8_t>(zaad >> 16),
        static_cast<std::uint8_t>(zaad >> 8), static_cast<std::uint8_t>(zaad)};
    auto hash = Botan::HashFunction::create_or_throw("SHA-256");
    const Botan::secure_vector<std::uint8_t> afgeleid = hash->process(invoer, sizeof invoer);
    Bron& b = bron();
    zetCastSleutel(*b.cipher, afgeleid.data(), sleutelLengte);
    std::memcpy(b.v, afgeleid.data() + sleutelLengte, blokLengte);
    b.klaar = true;
    b.vast = true;
    b.teller = 0;
    intern::wisBewaardeEenheden();
}

std::uint32_t geefWillekeurigGetal(std::uint32_t n) {
    Bron& b = bron();
    if (!b.klaar && !zaaiUitSysteem(0)) {
        // Without system randomness there is nothing safe to return.
        throw Botan::PRNG_Unseeded("system random generator");
    }
    std::uint8_t t[blokLengte], i[blokLengte], r[blokLengte], x[blokLengte];
    tijdVector(b, t);
    b.cipher->encrypt(t, i);
    xorBlok(i, b.v, x);
    b.cipher->encrypt(x, r);
    xorBlok(r, i, x);
    b.cipher->encrypt(x, b.v);
    std::uint32_t getal;
    std::memcpy(&getal, r, 4);
    // The intermediate blocks would let the next numbers be computed.
    Geheim::wisBytes(i, sizeof i);
    Geheim::wisBytes(r, sizeof r);
    Geheim::wisBytes(x, sizeof x);
    return n == 0 ? 0 : getal % n;
}

namespace {
// The cipher behind zetSleutel and versleutelBlok, apart from the source's
// own so that no caller can change the source's key. Never destroyed, as
// the source.
Botan::BlockCipher& losseCipher() {
    static Botan::BlockCipher* const c = maakCast128().release();
    return *c;
}
bool losseCipherHeeftSleutel = false;
}  // namespace

int zetSleutel(const std::uint8_t* sleutel, std::size_t lengte) {
    if (!zetCastSleutel(losseCipher(), sleutel, lengte)) return -1;
    losseCipherHeeftSleutel = true;
    return 0;
}

int versleutelBlok(const std::uint8_t invoer[8], std::uint8_t uitvoer[8]) {
    if (!losseCipherHeeftSleutel) return -1;
    losseCipher().encrypt(invoer, uitvoer);
    return 0;
}

}  // namespace WachtwoordGenerator
