// The display pane's linear equation system A x = b, filled by the linear
// solver window and shown in the pane's grid. The pane owns it for the whole
// run; the solver keeps a pointer to it.
#pragma once

#include <cstdint>
#include <vector>

struct LinearSystem {
    std::int32_t n = 3;                                     // equations and unknowns
    std::vector<double> rhs = std::vector<double>(3, 0.0);  // b; entry r belongs to equation r
    // A by rows: element c of row r is the coefficient of unknown c in equation r.
    std::vector<std::vector<double>> rows = std::vector<std::vector<double>>(3, std::vector<double>(3, 0.0));
    std::vector<double> solution = std::vector<double>(3, 0.0);  // x after the last solve
    std::vector<double> residual = std::vector<double>(3, 0.0);  // b - A x after the last solve
};

// The display pane's name for it.
using LinearSystemRecord = LinearSystem;
