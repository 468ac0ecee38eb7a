// Reed-Solomon error-correction codewords over GF(256) for the matrix
// barcodes. The field is built from a primitive polynomial (285 for QR code
// and Micro QR code, 301 for Data Matrix) with alpha = 2. QR generators have
// the roots alpha^0 .. alpha^(k-1), Data Matrix generators alpha^1 .. alpha^k.
#pragma once

#include <cstdint>

constexpr int kQrFieldPolynomial = 285;
constexpr int kDataMatrixFieldPolynomial = 301;

// Largest number of EC codewords of one block in any symbol.
constexpr int kMaxEcCodewords = 68;

// The ecCount EC codewords of data (dataCount codewords) for the generator
// with the roots alpha^1 .. alpha^ecCount in the field of polynomial, highest
// order first. False (out untouched) for an ecCount outside 1..kMaxEcCodewords
// or a polynomial that is not 285 or 301.
bool ComputeReedSolomonCodewords(const uint8_t* data, int dataCount, int ecCount, uint8_t* out,
                                 int polynomial);

// QR form: work holds the dataCount data codewords followed by ecCount
// further bytes; afterwards its first ecCount bytes are the EC codewords
// (generator roots alpha^0 .. alpha^(ecCount-1), field 285). Nothing for an
// ecCount outside 1..kMaxEcCodewords.
void ComputeQrEcCodewords(uint8_t* work, int dataCount, int ecCount);

// The QR generator polynomial for ecCount codewords in exponent form: out[j]
// is the exponent of the coefficient of x^(ecCount-1-j) (the leading
// coefficient 1 is left out). False for an ecCount outside 1..kMaxEcCodewords.
bool GetQrGeneratorExponents(int ecCount, uint8_t* out);
