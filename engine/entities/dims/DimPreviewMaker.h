// Turns one sample of the dimension-style preview into an entity of the
// preview block through the block's creators (installed at start-up).
#pragma once

struct DrPreviewSample;
class DrDbBlock;
class DrDbDimStyle;
class DrDbEntity;

DrDbEntity* MakeDimPreviewSample(DrDbBlock* block, const DrPreviewSample& sample, DrDbDimStyle* style);
