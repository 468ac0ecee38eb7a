// Data Matrix (ECC 200) symbols as data: the symbol tables of both shapes,
// the encodation of a text in one scheme (ASCII, C40, TEXT, EDIFACT or
// Base256), the choice of the smallest symbol, pad and Reed-Solomon
// codewords and the module placement into a grid of MatrixSymbol.h.
//
// Everything works on the caller's data: no state outlives a call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Encodation schemes, as the generator's dataMode reports them.
enum DataMatrixScheme : int {
    kDataMatrixNone = 0,
    kDataMatrixBase256 = 1,
    kDataMatrixAscii = 2,
    kDataMatrixC40 = 3,
    kDataMatrixText = 4,
    kDataMatrixEdifact = 5,
};

// One symbol size of the ECC 200 table.
struct DataMatrixSize {
    int rows, columns;               // modules of the whole symbol
    int regionRows, regionColumns;   // modules of one data region
    int regionsDown, regionsAcross;  // data regions vertically and horizontally
    int mapRows, mapColumns;         // the mapping matrix
    int totalCodewords, dataCodewords, ecCodewords;
    int blocks, dataPerBlock, ecPerBlock;
};

// The symbol list of a shape (rectangular: 6 sizes from 8 x 18; square: 23
// sizes from 10 x 10 to 132 x 132) and its length.
const DataMatrixSize* GetDataMatrixSizes(bool rectangular, int& count);

// The smallest size of the list with at least dataCodewords data
// codewords, as a 0-based index; -1 when none holds them.
int FindDataMatrixSize(bool rectangular, int dataCodewords);

// Codewords of text (length UTF-16 units) in one scheme, without pads; the
// end of data is fitted to the symbols of the shape. False when the scheme
// cannot represent the text (control characters in C40 or TEXT, characters
// outside 32..94 in EDIFACT, anything above 127 except in Base256, an empty
// text in Base256) or when it needs more codewords than the largest symbol
// holds (out then holds a partial result).
bool EncodeDataMatrixScheme(DataMatrixScheme scheme, const char16_t* text, size_t length,
                            bool rectangular, std::vector<uint8_t>& out);

// The scheme of the generator for text: Base256 when any unit is above 127,
// else the one of ASCII, C40, TEXT and EDIFACT with the fewest codewords
// (ties to the earlier). kDataMatrixNone with out empty when none fits the
// largest symbol of the shape.
DataMatrixScheme ChooseDataMatrixScheme(const char16_t* text, size_t length, bool rectangular,
                                        std::vector<uint8_t>& out);

// Fills the data codewords after the used ones with pads (129 first, then
// 129 randomised by the 253-state rule for its 1-based position) and
// appends the EC codewords of the size, blocks interleaved. data holds at
// most size.dataCodewords codewords; afterwards size.totalCodewords.
void FinishDataMatrixCodewords(const DataMatrixSize& size, std::vector<uint8_t>& codewords);

// Module grid (size.rows x size.columns, MatrixSymbol.h flags, row 0 at the
// top) of the finished codewords: finder and clock patterns of every data
// region (function modules) and the mapping matrix placed into the regions.
std::vector<uint8_t> PlaceDataMatrixModules(const DataMatrixSize& size,
                                            const std::vector<uint8_t>& codewords);

// A whole symbol for a text.
struct DataMatrixSymbol {
    int sizeIndex = 0;  // 1-based number in the list of the shape
    const DataMatrixSize* size = nullptr;
    DataMatrixScheme scheme = kDataMatrixNone;
    int usedCodewords = 0;
    int padCodewords = 0;
    std::vector<uint8_t> codewords;  // data, pads, EC codewords
    std::vector<uint8_t> grid;
};

// Encodes text, chooses the size and, with build, finishes the codewords
// and places the modules. False (the text fits no symbol of the shape) for
// too much data.
bool BuildDataMatrixSymbol(const char16_t* text, size_t length, bool rectangular, bool build,
                           DataMatrixSymbol& out);
