// The interaction comparison table's numbers: 110 rows of 10 values, row r,
// column c at r * 10 + c, columns in the order of the table's keys (axial
// force and moment of the first implementation at the left and right
// tension sides, the same of the second, then the outside program's force
// pair).
#pragma once

inline constexpr int kInteractionComparisonRows = 110;
inline constexpr int kInteractionComparisonColumns = 10;

extern const double InteractionComparisonValues[kInteractionComparisonRows * kInteractionComparisonColumns];

// The chart builders' name for the same table.
inline constexpr const double (
    &InteractionComparisonTable)[kInteractionComparisonRows * kInteractionComparisonColumns] =
    InteractionComparisonValues;
