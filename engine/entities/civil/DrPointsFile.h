// DrPointsFile: the reader of points text files. Lines are read in pieces of
// at most 249 characters and each piece is parsed on its own: a number is a
// maximal run of '-', '.' and digits (every other byte separates, the letter
// e included), and the first three numbers of a piece are x, y and z of one
// point. Pieces with fewer than three numbers give no point; numbers after
// the third are ignored.
#pragma once

#include <cstddef>

#include "support/IoFile.h"

class DrPointsFile {
public:
    // Characters of one piece of a line.
    static constexpr size_t kPieceLength = 249;

    DrPointsFile() = default;
    ~DrPointsFile() { Close(); }
    DrPointsFile(const DrPointsFile&) = delete;
    DrPointsFile& operator=(const DrPointsFile&) = delete;

    // Opens the file as text; false when it cannot be opened.
    bool Open(const char16_t* path);
    void Close();
    // The next point of the file; false at its end or when a read failed.
    bool NextPoint(double& x, double& y, double& z);
    // A read failed: the points given are only those before the failure.
    bool ReadFailed() const { return m_file.Error(); }

    // The numbers of one piece (at most three are written to out); returns
    // how many the piece holds, counting no further than three.
    static int ParsePiece(const char* piece, size_t length, double out[3]);

private:
    IoFile m_file;
    char m_piece[kPieceLength + 1] = {};
};
