// Reed-Solomon codewords: log and antilog tables per field, the generator
// polynomials and the shift-register division.
#include "entities/barcode/ReedSolomon.h"

#include <array>
#include <cstring>

#include "base/TextHelpers.h"

namespace {

struct GaloisField {
    std::array<int, 256> log{};
    std::array<int, 256> antilog{};

    explicit GaloisField(int polynomial) {
        int value = 1;
        for (int i = 0; i < 256; ++i) {
            antilog[i] = value;
            value <<= 1;
            if (value > 255) value ^= polynomial;
        }
        // antilog[255] is 1 again; log of 1 stays 0, which is 255 modulo 255.
        for (int i = 0; i < 255; ++i) log[antilog[i]] = i;
    }

    int Multiply(int a, int b) const { return GaloisMultiply(a, b, log, antilog, 256); }
};

const GaloisField& QrField() {
    static const GaloisField field(kQrFieldPolynomial);
    return field;
}

const GaloisField& DataMatrixField() {
    static const GaloisField field(kDataMatrixFieldPolynomial);
    return field;
}

// Coefficients g0 .. gk of (x + alpha^first)(x + alpha^(first+1)) ... for k
// factors; gk = 1.
void BuildGenerator(const GaloisField& field, int k, int first, int* g) {
    g[0] = 1;
    for (int i = 1; i <= k; ++i) g[i] = 0;
    for (int i = 0; i < k; ++i) {
        const int root = field.antilog[(first + i) % 255];
        // Multiply by (x + root): new g[j] = g[j-1] + root * g[j].
        for (int j = i + 1; j > 0; --j) g[j] = g[j - 1] ^ field.Multiply(g[j], root);
        g[0] = field.Multiply(g[0], root);
    }
}

}  // namespace

bool ComputeReedSolomonCodewords(const uint8_t* data, int dataCount, int ecCount, uint8_t* out,
                                 int polynomial) {
    if (ecCount < 1 || ecCount > kMaxEcCodewords) return false;
    const GaloisField* field = nullptr;
    if (polynomial == kQrFieldPolynomial) field = &QrField();
    else if (polynomial == kDataMatrixFieldPolynomial) field = &DataMatrixField();
    else return false;

    int g[kMaxEcCodewords + 1];
    BuildGenerator(*field, ecCount, 1, g);
    int r[kMaxEcCodewords + 1] = {};
    for (int i = 0; i < dataCount; ++i) {
        const int feedback = data[i] ^ r[0];
        for (int j = 0; j < ecCount; ++j) r[j] = r[j + 1] ^ field->Multiply(feedback, g[ecCount - 1 - j]);
    }
    for (int j = 0; j < ecCount; ++j) out[j] = uint8_t(r[j]);
    return true;
}

bool GetQrGeneratorExponents(int ecCount, uint8_t* out) {
    if (ecCount < 1 || ecCount > kMaxEcCodewords) return false;
    const GaloisField& field = QrField();
    int g[kMaxEcCodewords + 1];
    BuildGenerator(field, ecCount, 0, g);
    // No coefficient is 0: every one is a sum of distinct products of roots.
    for (int j = 0; j < ecCount; ++j) out[j] = uint8_t(field.log[g[ecCount - 1 - j]]);
    return true;
}

void ComputeQrEcCodewords(uint8_t* work, int dataCount, int ecCount) {
    uint8_t gen[kMaxEcCodewords];
    if (!GetQrGeneratorExponents(ecCount, gen)) return;
    const GaloisField& field = QrField();
    const int total = dataCount + ecCount;
    std::memset(work + dataCount, 0, size_t(ecCount));
    for (int i = 0; i < dataCount; ++i) {
        const int lead = work[0];
        // Drop the leading term and move the rest of the buffer up by one.
        std::memmove(work, work + 1, size_t(total - 1));
        work[total - 1] = 0;
        if (lead == 0) continue;
        const int f = field.log[lead];
        for (int j = 0; j < ecCount; ++j) work[j] ^= uint8_t(field.antilog[(gen[j] + f) % 255]);
    }
}
